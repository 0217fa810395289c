// A quote written out as a spreadsheet and read back by openpyxl: the duties
// with their results, numbers shown with the item's figures, bold frozen
// headers, one data sheet per item, and the round trip through the import.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliRunner.h"
#include "ExchangeTestSupport.h"
#include "exchange/uQuoteExport.h"
#include "item/uItemDocument.h"
#include "platform/uErrors.h"
#include "platform/uProgramFolders.h"

namespace {

const std::string kSample = std::string(DORVIK_SOURCE_DIR) + "/examples/sample_quote.dqf";

std::vector<pugi::xml_node> QuoteItems(pugi::xml_document& doc, const std::string& file) {
  EXPECT_TRUE(doc.load_file(file.c_str()));
  LocaliseNumbers(doc.document_element());
  std::vector<pugi::xml_node> items;
  for (pugi::xml_node i : doc.document_element().child("quote").child("items").children("item"))
    items.push_back(i);
  return items;
}

/// The column of header `name` in a sheet read by openpyxl; -1 when absent.
int ColumnOf(const nlohmann::json& sheet, const std::string& name) {
  const auto& header = sheet["cells"][0];
  for (std::size_t c = 0; c < header.size(); ++c)
    if (header[c]["value"] == name) return static_cast<int>(c);
  return -1;
}

struct FormatCase {
  const char* name;
  double value;
  int figures;
  const char* format;
};

class FigureFormats : public testing::TestWithParam<FormatCase> {};

TEST_P(FigureFormats, ShowTheItemsFigures) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(FiguresFormat(c.value, c.figures), c.format);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FigureFormats,
    testing::Values(FormatCase{"ThreeFiguresOfNine", 9, 3, "0.00"},
                    FormatCase{"ThreeFiguresOfThousands", 1234.5, 3, "0"},
                    FormatCase{"FourFiguresOfTens", 12.5, 4, "0.00"},
                    FormatCase{"TwoFiguresOfHundredths", 0.012345, 2, "0.000"},
                    FormatCase{"NegativeBelowOne", -0.98, 3, "0.000"},
                    FormatCase{"Zero", 0, 3, "0"},
                    FormatCase{"TinyIsScientific", 1.5e-6, 3, "0.00E+00"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ExchangeTest, DutiesSheetReadByOpenpyxlHoldsNumbersWithTheirFigures) {
  pugi::xml_document doc;
  const std::vector<pugi::xml_node> items = QuoteItems(doc, kSample);
  const auto file = folder / "out.xlsx";
  ExportQuoteItems(items, args, file);
  const nlohmann::json book = ReadWithOpenpyxl(file, folder);
  ASSERT_EQ(book["sheets"].size(), items.size() + 1);
  const nlohmann::json& duties = book["sheets"][0];
  EXPECT_EQ(duties["name"], "Duties");
  EXPECT_EQ(duties["freeze"], "B2");
  for (const auto& cell : duties["cells"][0]) EXPECT_TRUE(cell["bold"].get<bool>()) << cell["value"];

  // One row per condition of every item.
  std::size_t conditions = 0;
  for (const pugi::xml_node item : items)
    for ([[maybe_unused]] pugi::xml_node c : item.child("process").child("conditions").children("condition"))
      ++conditions;
  EXPECT_EQ(duties["cells"].size(), conditions + 1);

  const pugi::xml_node first = items[0].child("process").child("conditions").child("condition");
  const nlohmann::json& row = duties["cells"][1];
  const int p1 = ColumnOf(duties, "P1 [bar(g)]");
  ASSERT_GE(p1, 0);
  EXPECT_TRUE(row[p1]["number"].get<bool>());
  EXPECT_EQ(row[p1]["value"].get<double>(), ReadChildFloat(first, "p1"));
  EXPECT_EQ(row[p1]["format"], FiguresFormat(ReadChildFloat(first, "p1"),
                                             first.child("p1").attribute("sigfigs").as_int()));
  EXPECT_EQ(row[ColumnOf(duties, "Tag")]["value"], ReadChildText(items[0], "tag"));
  for (const char* result : {"Valve Model", "Cv Required", "% Open", "Noise [dBA]",
                                    "Actuator Model", "Selling Price"})
    EXPECT_GE(ColumnOf(duties, result), 0) << result;
  // Wide enough for the longest text of each column.
  for (std::size_t c = 0; c < duties["cells"][0].size(); ++c) {
    std::size_t longest = 0;
    for (const auto& r : duties["cells"])
      if (c < r.size() && r[c]["value"].is_string())
        longest = std::max(longest, r[c]["value"].get<std::string>().size());
    const std::string letter = ColumnLetters(c);
    EXPECT_GE(duties["widths"][letter].get<double>(), std::min<double>(longest, 58) * 0.8) << letter;
  }
}

TEST_F(ExchangeTest, SizedResultsAreExported) {
  SetProgramFolder(DORVIK_BIN_DIR);
  const std::string quote = (folder / "q.dqf").string();
  std::filesystem::copy_file(kSample, quote);
  ASSERT_EQ(RunCli({"size", quote, "--write"}).status, 0);
  const auto file = folder / "sized.xlsx";
  const CliRun run = RunCli({"export", quote, file.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "3 items written to " + file.string() + ".\n");
  pugi::xml_document doc;
  const std::vector<pugi::xml_node> items = QuoteItems(doc, quote);
  const nlohmann::json duties = ReadWithOpenpyxl(file, folder)["sheets"][0];
  const pugi::xml_node process = items[0].child("process");
  const pugi::xml_node condition = process.child("conditions").child("condition");
  const nlohmann::json& row = duties["cells"][1];
  EXPECT_EQ(row[ColumnOf(duties, "Valve Model")]["value"], ReadChildText(process.child("valve"), "name"));
  EXPECT_EQ(row[ColumnOf(duties, "Rating")]["value"], ReadChildText(process, "prating"));
  // The item's flow coefficient unit is Cv: the value as stored, with its 3 figures.
  const nlohmann::json& cv = row[ColumnOf(duties, "Cv Required")];
  EXPECT_DOUBLE_EQ(cv["value"].get<double>(), ReadChildFloat(condition, "vc"));
  EXPECT_EQ(cv["format"], FiguresFormat(ReadChildFloat(condition, "vc"), 3));
  EXPECT_DOUBLE_EQ(row[ColumnOf(duties, "% Open")]["value"].get<double>(),
                   ReadChildFloat(condition, "percentopen"));
}

TEST_F(ExchangeTest, EachItemHasADataSheetInTheFormsOrder) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(R"(<quote><items>
      <item><tag>FV/101</tag><process><phase>Liquid</phase><bodymaterial>A351 CF8M</bodymaterial>
        <specsheet><item7>A216 WCB</item7><item16>PTFE V-Ring</item16></specsheet></process></item>
      <item><tag>fv101</tag><process><phase>Liquid</phase></process></item>
      <item><tag></tag><process><phase>Gas</phase></process></item>
      <item><tag>A tag far longer than any sheet name may be</tag><process><phase>Gas</phase></process></item>
      <item><tag>duties</tag><process><phase>Gas</phase></process></item>
    </items></quote>)"));
  std::vector<pugi::xml_node> items;
  for (pugi::xml_node i : doc.child("quote").child("items").children("item")) items.push_back(i);
  const std::vector<xExportSheet> sheets = QuoteSheets(items, args);
  std::vector<std::string> names;
  for (const xExportSheet& s : sheets) names.push_back(s.name);
  // "/" cannot stand in a sheet name; names are unique without letter case.
  EXPECT_EQ(names, (std::vector<std::string>{"Duties", "FV101", "fv101 (2)", "Item 3",
                                             "A tag far longer than any sheet", "duties (2)"}));
  std::vector<std::string> sections;
  for (const auto& row : sheets[1].rows)
    if (row.size() == 1 && row[0].bold) sections.push_back(row[0].text);
  EXPECT_EQ(sections, (std::vector<std::string>{"Service Conditions", "Valve Body and Bonnet", "Trim",
                                                "Actuator", "Positioner and Accessories"}));

  // The spec sheet's choices stand in their section; a field the item holds
  // itself (the body material) keeps the item's value and is not repeated.
  const auto rowsLabelled = [&](const std::string& label) {
    std::vector<std::string> values;
    for (const auto& row : sheets[1].rows)
      if (!row.empty() && row[0].text == label) values.push_back(row.size() > 2 ? row[2].text : "");
    return values;
  };
  EXPECT_EQ(rowsLabelled("Packing"), std::vector<std::string>{"PTFE V-Ring"});
  EXPECT_EQ(rowsLabelled("Body Material"), std::vector<std::string>{"A351 CF8M"});

  const auto file = folder / "names.xlsx";
  WriteSpreadsheet(sheets, file);
  const nlohmann::json book = ReadWithOpenpyxl(file, folder);
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(book["sheets"][i]["name"], names[i]);
}

struct RoundTripCase {
  const char* name;
  const char* file;
};

class RoundTrip : public ExchangeTest, public testing::WithParamInterface<RoundTripCase> {};

// Exported and imported into another quote, every item has the same duty.
TEST_P(RoundTrip, GivesTheSameDuties) {
  pugi::xml_document doc;
  const std::vector<pugi::xml_node> items = QuoteItems(doc, kSample);
  const auto file = folder / GetParam().file;
  ExportQuoteItems(items, args, file);
  xDutyImport import;
  ImportDuties(ReadDutySheet(file), args, templateItem, import);
  ASSERT_TRUE(import.Ok()) << import.errors.front();
  std::size_t n = 0;
  for (pugi::xml_node again : import.built.document_element().children("item")) {
    ASSERT_LT(n, items.size());
    const pugi::xml_node a = items[n++], b = again;
    SCOPED_TRACE(ReadChildText(a, "tag"));
    EXPECT_EQ(ReadChildText(b, "tag"), ReadChildText(a, "tag"));
    EXPECT_EQ(ReadChildText(b, "description"), ReadChildText(a, "description"));
    const pugi::xml_node pa = a.child("process"), pb = b.child("process");
    for (const char* name : {"phase", "pipein", "pipeout", "schedulein", "vlvtype", "trim", "flowchar"})
      EXPECT_EQ(ReadChildText(pb, name), ReadChildText(pa, name)) << name;
    EXPECT_EQ(ReadChildFloat(pb, "maxnoise"), ReadChildFloat(pa, "maxnoise"));
    for (const char* unit : {"pressure", "temp"})
      EXPECT_EQ(ReadChildText(pb.child("units"), unit), ReadChildText(pa.child("units"), unit));
    const std::string phase = ReadChildText(pa, "phase");
    for (const char* fluid : {"liquid", "gas"}) {
      if ((phase == "Liquid" && std::string(fluid) == "gas") || (phase == "Gas" && std::string(fluid) == "liquid"))
        continue;
      EXPECT_EQ(ReadChildText(pb.child("fluid").child(fluid), "name"),
                ReadChildText(pa.child("fluid").child(fluid), "name"));
      EXPECT_EQ(ReadChildText(pb.child("units").child("flow"), fluid),
                ReadChildText(pa.child("units").child("flow"), fluid));
    }
    pugi::xml_node cb = pb.child("conditions").child("condition");
    for (pugi::xml_node ca : pa.child("conditions").children("condition")) {
      ASSERT_TRUE(cb);
      EXPECT_EQ(ReadChildText(cb, "title"), ReadChildText(ca, "title"));
      for (const char* name : {"p1", "pout", "temp"})
        EXPECT_EQ(ReadChildFloat(cb, name), ReadChildFloat(ca, name)) << name;
      for (const char* fluid : {"liquid", "gas"}) {
        if (ca.child(fluid).child("flow")) {
          EXPECT_EQ(ReadChildFloat(cb.child(fluid), "flow"), ReadChildFloat(ca.child(fluid), "flow"));
        }
      }
      cb = cb.next_sibling("condition");
    }
    EXPECT_FALSE(cb) << "a condition more than the original";
  }
  EXPECT_EQ(n, items.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundTrip,
                         testing::Values(RoundTripCase{"Xlsx", "duties.xlsx"},
                                         RoundTripCase{"Csv", "Duties.csv"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ExchangeTest, ExportRefusesAnotherFileKindAndKeepsTheOldFile) {
  SetProgramFolder(DORVIK_BIN_DIR);
  const auto old = folder / "out.ods";
  WriteFileText(old, "old");
  const CliRun run = RunCli({"export", kSample, old.string()});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "Not a spreadsheet: " + old.string() + " (the export writes .xlsx or .csv).\n");
  EXPECT_EQ(ReadFileText(old), "old");
  EXPECT_EQ(RunCli({"export", kSample}).status, 2);
}

}  // namespace
