// CSV as spreadsheet programs write it, an xlsx sheet as openpyxl writes it,
// cell names, and the pipe sizes a duty list may name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExchangeTestSupport.h"
#include "exchange/uCsvFile.h"
#include "exchange/uDutyColumns.h"
#include "exchange/uDutyItems.h"
#include "exchange/uXlsxReader.h"
#include "platform/uErrors.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

Rows Texts(const xSheet& sheet) {
  Rows rows;
  for (const auto& row : sheet.rows) {
    rows.emplace_back();
    for (const xSheetCell& cell : row) rows.back().push_back(CellText(cell));
  }
  return rows;
}

struct CsvCase {
  const char* name;
  std::string bytes;
  Rows rows;
  bool decimalComma;
};

class CsvReading : public testing::TestWithParam<CsvCase> {};

TEST_P(CsvReading, GivesTheFieldsAsTyped) {
  const CsvCase& c = GetParam();
  const xSheet sheet = ParseCsv(DecodeSpreadsheetText(c.bytes), "Duties");
  EXPECT_EQ(Texts(sheet), c.rows);
  EXPECT_EQ(sheet.decimalComma, c.decimalComma);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvReading,
    testing::Values(
        CsvCase{"CommaDialect", "Tag,P1\nA,1.5\n", {{"Tag", "P1"}, {"A", "1.5"}}, false},
        CsvCase{"SemicolonDialect", "Tag;P1\nA;1,5\n", {{"Tag", "P1"}, {"A", "1,5"}}, true},
        // The header decides: a comma inside a quoted header does not count.
        CsvCase{"QuotedCommaInSemicolonHeader", "\"Tag, plant\";P1\nA;1,5\n",
                {{"Tag, plant", "P1"}, {"A", "1,5"}}, true},
        CsvCase{"QuotedSeparatorQuoteAndLineBreak",
                "Tag,Description\nA,\"Feed, \"\"main\"\"\nline\"\n",
                {{"Tag", "Description"}, {"A", "Feed, \"main\"\nline"}}, false},
        CsvCase{"WindowsLineEndsAndNoLastLineEnd", "Tag,P1\r\nA,2\r\nB,3",
                {{"Tag", "P1"}, {"A", "2"}, {"B", "3"}}, false},
        CsvCase{"EmptyFieldsKept", "a,,c\n,,\n", {{"a", "", "c"}, {"", "", ""}}, false},
        CsvCase{"ByteOrderMarkDropped", "\xEF\xBB\xBFT [\xC2\xB0\x43]\n", {{"T [°C]"}}, false},
        // 0xB0 is "°" and 0xB3 "³" in Windows-1252; 0x80 is the euro sign.
        CsvCase{"Windows1252", "T [\xB0\x43];Q [m\xB3/hr];\x80\n", {{"T [°C]", "Q [m³/hr]", "€"}},
                true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(CsvField, QuotesOnlyWhatNeedsIt) {
  EXPECT_EQ(CsvField("FV-101"), "FV-101");
  EXPECT_EQ(CsvField("4\"-100mm"), "\"4\"\"-100mm\"");
  EXPECT_EQ(CsvField("a,b"), "\"a,b\"");
  EXPECT_EQ(CsvField("two\nlines"), "\"two\nlines\"");
  // Written and read back, every field is the same.
  const std::vector<std::string> fields = {"plain", "a,b", "say \"x\"", "two\nlines", " padded "};
  std::string line;
  for (const std::string& f : fields) line += (line.empty() ? "" : ",") + CsvField(f);
  EXPECT_EQ(Texts(ParseCsv(line + "\n", "S")), Rows{fields});
}

TEST(CellNames, AreSpreadsheetReferences) {
  EXPECT_EQ(ColumnLetters(0), "A");
  EXPECT_EQ(ColumnLetters(25), "Z");
  EXPECT_EQ(ColumnLetters(26), "AA");
  EXPECT_EQ(ColumnLetters(701), "ZZ");
  EXPECT_EQ(ColumnLetters(702), "AAA");
  EXPECT_EQ(ColumnOfLetters("AA"), 26u);
  EXPECT_EQ(ColumnOfLetters("e3"), std::nullopt);
  EXPECT_EQ(CellReference("Duties", 2, 4), "Duties!E3");
  EXPECT_EQ(CellReference("Plant list", 0, 0), "'Plant list'!A1");
  EXPECT_EQ(CellReference("O'Neil", 0, 0), "'O''Neil'!A1");
  EXPECT_EQ(RowReference("Duties", 0), "Duties!1:1");
}

TEST(CellNumbers, FollowTheSheetsDecimalForm) {
  xSheet comma, semicolon;
  semicolon.decimalComma = true;
  const auto text = [](const char* t) { return xSheetCell{t, std::nullopt, -1}; };
  EXPECT_EQ(CellNumber(comma, text("1.5")), 1.5);
  EXPECT_EQ(CellNumber(comma, text(" -2e3 ")), -2000);
  EXPECT_EQ(CellNumber(comma, text("1,5")), std::nullopt);
  EXPECT_EQ(CellNumber(semicolon, text("1,5")), 1.5);
  // "1.500" is a thousand and a half to a German sheet and 1.5 to ours: refused.
  EXPECT_EQ(CellNumber(semicolon, text("1.500")), std::nullopt);
  EXPECT_EQ(CellNumber(comma, text("abc")), std::nullopt);
  EXPECT_EQ(CellNumber(comma, text("inf")), std::nullopt);
  EXPECT_EQ(CellNumber(comma, xSheetCell{"", 12.25, -1}), 12.25);
}

TEST(CellFigures, ComeFromTheFormatOrTheDigits) {
  // 10.5 shown with "0.00" has four figures; written plainly, three (at least three).
  EXPECT_EQ(FiguresOfCell({"", 10.5, 2}, 10.5), 4);
  EXPECT_EQ(FiguresOfCell({"10.5", std::nullopt, -1}, 10.5), 3);
  EXPECT_EQ(FiguresOfCell({"12.345", std::nullopt, -1}, 12.345), 5);
  // More digits than the page shows are kept in the value, shown with five.
  EXPECT_EQ(FiguresOfCell({"3.14159", std::nullopt, -1}, 3.14159), 5);
  EXPECT_EQ(FiguresOfCell({"", 0.00123, 5}, 0.00123), 3);
}

TEST(XlsxReading, ReadsWhatOpenpyxlWrote) {
  xTempFolder folder;
  const auto file = folder / "list.xlsx";
  WriteWithOpenpyxl(file,
                    {{"sheets",
                      {{{"name", "Notes"}, {"rows", {{"x"}}}},
                       {{"name", "Duties"},
                        {"rows", {{"Tag", "P1 [bar(g)]", "Note"}, {"FV-1", 10.5, nullptr, "far"}}},
                        {"formats", {{"B2", "0.00"}}}}}}},
                    folder);
  EXPECT_EQ(XlsxSheetNames(file), (std::vector<std::string>{"Notes", "Duties"}));
  // Without a name the sheet "Duties" is read, not the first.
  const xSheet sheet = ReadXlsxSheet(file);
  EXPECT_EQ(sheet.name, "Duties");
  EXPECT_EQ(Texts(sheet), (Rows{{"Tag", "P1 [bar(g)]", "Note"}, {"FV-1", "10.5", "", "far"}}));
  ASSERT_TRUE(sheet.Cell(1, 1).number);
  EXPECT_EQ(sheet.Cell(1, 1).decimals, 2);
  EXPECT_EQ(ReadXlsxSheet(file, "notes").name, "Notes");
  try {
    ReadXlsxSheet(file, "Plant");
    ADD_FAILURE() << "read a sheet the workbook does not hold";
  } catch (const xError& error) {
    EXPECT_EQ(std::string(error.what()), file.string() + " has no sheet named Plant.");
  }
}

TEST(XlsxReading, RefusesWhatIsNoWorkbook) {
  xTempFolder folder;
  const auto file = folder / "list.xlsx";
  WriteFileText(file, "Tag,P1\n");
  EXPECT_THROW(ReadXlsxSheet(file), xError);
  EXPECT_THROW(ReadDutySheet(folder / "list.ods"), xError);
}

struct PipeCase {
  const char* name;
  const char* text;
  const char* size;
};

class PipeSizes : public ExchangeTest, public testing::WithParamInterface<PipeCase> {};

TEST_P(PipeSizes, AreFoundByInchesOrMillimetres) {
  const PipeCase& c = GetParam();
  EXPECT_EQ(MatchPipeSize(ReadPipeSizes(*db), c.text), c.size);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PipeSizes,
    testing::Values(PipeCase{"InchMark", "4\"", "4\"-100mm"}, PipeCase{"Inches", "4 in", "4\"-100mm"},
                    PipeCase{"Dn", "DN100", "4\"-100mm"}, PipeCase{"DnSpaced", "dn 150", "6\"-150mm"},
                    PipeCase{"Millimetres", "100 mm", "4\"-100mm"},
                    PipeCase{"OwnName", "4\"-100mm", "4\"-100mm"},
                    PipeCase{"HalfSign", "1½\"", "1½\"-40mm"},
                    PipeCase{"Fraction", "1-1/2\"", "1½\"-40mm"},
                    PipeCase{"Decimal", "1.5 inch", "1½\"-40mm"},
                    PipeCase{"QuarterBelowOne", "3/4 in", "¾\"-20mm"},
                    PipeCase{"NoSuchSize", "7 in", ""}, PipeCase{"NoUnit", "100", ""},
                    PipeCase{"Words", "line", ""}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
