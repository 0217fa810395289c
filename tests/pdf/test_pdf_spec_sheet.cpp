// The spec sheet: the numbered form filled from the item's chosen options and
// process data, one page per three conditions, and the file real readers take.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <unistd.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "CliRunner.h"
#include "item/uItemDocument.h"
#include "pdf/uPDFCombo.h"
#include "pdf/uPDFSpecSheet.h"
#include "pdf/uPDFValve.h"
#include "pdf_test_support.h"
#include "prepared_quote.h"
#include "platform/uErrors.h"
#include "platform/uProgramFolders.h"

namespace {

using namespace pdftest;

/// The sample quote, sized, with actuators and spec sheets filled in by the
/// dorvik commands: item 1 liquid, item 2 gas, item 3 two-phase.
class SpecSheet : public ScratchFolder {
 protected:
  static void SetUpTestSuite() {
    SetProgramFolder(DORVIK_BIN_DIR);
    const fs::path folder =
        fs::temp_directory_path() / ("dorvik_pdf_spec_sheet_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    prepared_ = ReadBytes(PreparedSampleQuote(folder));
    fs::remove_all(folder);
  }
  void SetUp() override {
    ScratchFolder::SetUp();
    SetProgramFolder(DORVIK_BIN_DIR);
    ASSERT_TRUE(document_.load_string(prepared_.c_str()));
  }
  void TearDown() override {
    SetProgramFolder(DORVIK_BIN_DIR);
    ScratchFolder::TearDown();
  }
  pugi::xml_node Quote() { return document_.child("dorvik").child("quote"); }
  pugi::xml_node Item(int n) {
    pugi::xml_node item = Quote().child("items").child("item");
    for (int i = 1; i < n; ++i) item = item.next_sibling("item");
    return item;
  }
  pugi::xml_node Sheet(int n) { return Item(n).child("process").child("specsheet"); }
  /// Gives item n `count` conditions (copies of its first) and states `stated`.
  void SetConditions(int n, int count, const char* stated) {
    pugi::xml_node conditions = Item(n).child("process").child("conditions");
    const pugi::xml_node first = conditions.child("condition");
    while (conditions.last_child() != first) conditions.remove_child(conditions.last_child());
    if (count == 0) conditions.remove_child(first);
    for (int k = 2; k <= count; ++k) {
      pugi::xml_node copy = conditions.append_copy(first);
      WriteFloat(copy.child("p1"), 1000 + k);
      copy.child("p1").remove_attribute("sigfigs");
    }
    conditions.attribute("number") = stated;
  }
  static std::string Process(const xPDFSpecSheetPage& page, int column, int line) {
    return page.ProcessValue[column - 1][line - kFirstProcessLine];
  }
  static std::string prepared_;
  pugi::xml_document document_;
};
std::string SpecSheet::prepared_;

TEST_F(SpecSheet, LiquidAndGasSheetsAreReadAndDrawnByRealReaders) {
  struct rCase {
    int item;
    const char* file;
    std::vector<std::string> lines;
  };
  const std::vector<rCase> cases = {
      {1, "spec_sheet_liquid.pdf", {"SG @ FT", "Vapour Pressure", "Viscosity", "m³/hr"}},
      {2, "spec_sheet_gas.pdf", {"Compressibility", "Molecular Weight", "Spec. Heat Ratio"}}};
  for (const rCase& c : cases) {
    SCOPED_TRACE(c.file);
    std::ostringstream before;
    Quote().print(before);
    const fs::path pdf = dir_ / c.file;
    EXPECT_TRUE(xPDFSpecSheet(Quote(), Item(c.item), c.item).MakePDF(pdf).empty());
    std::ostringstream after;
    Quote().print(after);
    EXPECT_EQ(after.str(), before.str()) << "printing only reads";
    ExpectQpdfClean(pdf);
    const std::string text = PdfText(pdf);
    std::vector<std::string> expected = {"BODY", "BONNET", "PROCESS DATA", "Face To Face",
                                         ReadChildText(Sheet(c.item), "item11"),
                                         "Pressure In - P1", "Pressure Out - P2", "Noise Level",
                                         ReadChildText(Item(c.item), "tag"), "Example Utilities"};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    for (const std::string& line : expected)
      EXPECT_NE(text.find(line), std::string::npos) << line << " in:\n" << text;
    ExpectEveryPageDrawnWithLogo(pdf, 1, dir_);
    KeepArtefact(pdf, c.file);
  }
}

TEST_F(SpecSheet, ALongCustomerIsShortenedToItsRuledBoxAndSaidSo) {
  std::string customer;
  while (customer.size() < 2000) customer += "Northern Refining Company ";
  Quote().child("customer").text() = customer.c_str();
  const fs::path pdf = dir_ / "long_customer.pdf";
  EXPECT_EQ(xPDFSpecSheet(Quote(), Item(1), 1).MakePDF(pdf),
            std::vector<std::string>{
                "The CUSTOMER is too long for its box on the page and is printed shortened."});
  ExpectQpdfClean(pdf);
  // The head's rows stand from y 700 down (about 135 to 180 points from the
  // top), its value column ruled from x 144 to 259.
  bool seen = false;
  for (const rPlacedWord& word : PlacedWords(pdf, dir_)) {
    if (word.x < 144 || word.x > 259 || word.top < 120 || word.top > 190) continue;
    seen = seen || word.text == "Northern";
    EXPECT_LT(word.right, 259) << word.text << " at " << word.x << ", " << word.top;
  }
  EXPECT_TRUE(seen);
}

TEST_F(SpecSheet, EveryLineOfTheFormShowsItsChosenOption) {
  // The reference options store each printed field under its line's number,
  // so a sheet filled from them leaves no line of the form empty.
  for (int item : {1, 2}) {
    const xPDFSpecSheetPage page(Quote(), Item(item), 1, 3);
    for (int line = 5; line <= 66; ++line) {
      if (line > 38 && line < 62) continue;  // the process data
      EXPECT_FALSE(page.Value[line - 1].empty())
          << "item " << item << ", line " << line << " " << page.Field[line - 1];
    }
  }
}

TEST_F(SpecSheet, FormTextFollowsTheNumberedLines) {
  const std::vector<std::string> lines =
      ContentLines(xPDFSpecSheetPage(Quote(), Item(1), 1, 3).CreatePage(true));
  const auto at = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
  };
  ASSERT_LT(at("(BODY) Tj -10 -12 TD"), static_cast<long>(lines.size()));
  EXPECT_EQ(lines[at("(BODY) Tj -10 -12 TD") + 1], "/F3 6.5  Tf");
  EXPECT_EQ(lines[at("(BODY) Tj -10 -12 TD") + 2], "(5) Tj 10 0  TD");
  EXPECT_EQ(lines[at("(BODY) Tj -10 -12 TD") + 3], "(Size) Tj 80 0  TD");
  EXPECT_EQ(lines[at("(11) Tj 10 0  TD") + 1], "(Face To Face) Tj 80 0  TD");
  EXPECT_EQ(lines[at("(11) Tj 10 0  TD") + 3],
            "(" + ReadChildText(Sheet(1), "item11") + ") Tj 118 0 TD");
  EXPECT_LT(at("(GENERAL) Tj 192 0 TD"), at("(BODY) Tj -10 -12 TD"));
  EXPECT_LT(at("(PROCESS DATA) Tj 222 0 TD"), at("(LIQUID) Tj -10 -12 TD"));
  EXPECT_LT(at("(LIQUID) Tj -10 -12 TD"), at("(GAS) Tj -10 -12 TD"));
  EXPECT_LT(at("(GAS) Tj -10 -12 TD"), at("(VALVE - Design Conditions) Tj -10 -12 TD"));
  EXPECT_LT(at("(CALCULATIONS) Tj -10 -12 TD"), at("(DOWNSTREAM DEVICES) Tj -10 -12 TD"));
  // The ruling follows the text: the first box is the head on the left.
  const auto ruling = at("0.5 w");
  ASSERT_LT(ruling, static_cast<long>(lines.size()));
  EXPECT_EQ(lines[ruling - 1], "ET");
  EXPECT_EQ(lines[ruling + 1], "64 709 m");
  EXPECT_EQ(lines[ruling + 2], "259 709 l");
  EXPECT_EQ(std::count(lines.begin() + ruling, lines.end(), "S"), 16) << "15 boxes, the revisions";
  EXPECT_NE(std::find(lines.begin() + ruling, lines.end(), "454 121 l"), lines.end());
  EXPECT_EQ(lines.back(), "S");
}

TEST_F(SpecSheet, GasFillsItsOwnLinesAndLeavesTheLiquidLinesEmpty) {
  const xPDFSpecSheetPage gas(Quote(), Item(2), 1, 3);
  for (int line = 44; line <= 48; ++line)
    for (int column = 1; column <= 3; ++column)
      EXPECT_EQ(Process(gas, column, line), "") << "line " << line;
  EXPECT_EQ(Process(gas, 2, 49), ReadChildDisplay(Item(2).child("process").child("fluid").child("gas"), "mw"));
  EXPECT_NE(Process(gas, 1, 50), "");
  EXPECT_NE(Process(gas, 2, 51), "");
  EXPECT_EQ(gas.Field[38], "Fluid");

  const xPDFSpecSheetPage liquid(Quote(), Item(1), 1, 3);
  EXPECT_NE(Process(liquid, 1, 44), "");
  EXPECT_NE(Process(liquid, 2, 47), "");
  for (int line = 49; line <= 51; ++line)
    for (int column = 1; column <= 3; ++column)
      EXPECT_EQ(Process(liquid, column, line), "") << "line " << line;
  EXPECT_EQ(liquid.Units[60 - kFirstProcessLine], "m/s");
}

TEST_F(SpecSheet, FluidFiguresSayWhatTheyAreAndReadTheSameOnTheDatasheet) {
  // "SG @ FT" is the specific gravity against water at 15 °C, 999.10 kg/m³:
  // 983.2 kg/m³ ÷ 999.10 = 0.98408, and 61.38 lb/ft³ × 16.0185 = 983.21
  // kg/m³, also 0.9841; both to the density's 4 figures.
  struct rCase {
    const char* unit;
    const char* rho;
  };
  const pugi::xml_node process = Item(1).child("process");
  for (const rCase& c : {rCase{"kg/m³", "983.2"}, rCase{"lb/ft³", "61.38"}}) {
    SCOPED_TRACE(c.unit);
    WriteText(process.child("units").child("rho"), c.unit);
    for (pugi::xml_node condition : process.child("conditions").children("condition")) {
      WriteText(condition.child("liquid").child("rho"), c.rho);
      condition.child("liquid").child("rho").attribute("sigfigs") = 4;
    }
    const xPDFSpecSheetPage page(Quote(), Item(1), 1, 3);
    EXPECT_EQ(page.Field[43], "SG @ FT");
    EXPECT_EQ(page.Units[44 - kFirstProcessLine], "");
    for (int column = 1; column <= 3; ++column) EXPECT_EQ(Process(page, column, 44), "0.9841");
  }

  // A critical pressure of 219.57 bar(g), stored without figures, reads by
  // the one display rule (4 figures) on both documents: 219.6.
  WriteText(process.child("fluid").child("liquid").child("critp"), "219.57");
  process.child("fluid").child("liquid").child("critp").remove_attribute("sigfigs");
  ASSERT_EQ(ReadChildText(process.child("units"), "pressure"), "bar(g)");
  const xPDFSpecSheetPage sheet(Quote(), Item(1), 1, 3);
  EXPECT_EQ(Process(sheet, 2, 47), "219.6");
  const xPDFValvePage datasheet(Quote(), Item(1), 1, 1, 3);
  EXPECT_EQ(datasheet.SideField[2], "Critical Pressure :");
  EXPECT_EQ(datasheet.SideValue[2], "219.6 bar(g)");

  // The shut-off pressure is a difference, named so on both documents.
  EXPECT_EQ(sheet.Field[52], "Shut Off Pressure");
  EXPECT_EQ(sheet.Units[53 - kFirstProcessLine], "bar");
  EXPECT_EQ(datasheet.SpecField[14], "Shut Off Pressure :");
  EXPECT_EQ(datasheet.SpecValue[14],
            ReadChildDisplay(process.child("actuator"), "pshutoff") + " bar");
}

TEST_F(SpecSheet, TwoPhaseRelabelsTheFluidLines) {
  const xPDFSpecSheetPage page(Quote(), Item(3), 1, 3);
  const std::vector<std::string> labels(page.Field.begin() + 38, page.Field.begin() + 52);
  const std::vector<std::string> expected = {
      "Liquid",  "Gas",     "Pressure In - P1", "Pressure Out - P2", "Temperature",
      "Flow",    "SG @ FT", "Vapour Pressure",  "Critical Pressure", "Viscosity",
      "Flow",    "Molecular Weight", "Spec. Heat Ratio", "Maximum P1"};
  EXPECT_EQ(labels, expected);
  EXPECT_EQ(page.Field[59], "Outlet Gas Velocity");
  EXPECT_EQ(page.Units[60 - kFirstProcessLine], "mach");
  EXPECT_NE(Process(page, 1, 60), "");
}

struct rGroupCase {
  const char* name;
  int conditions;      ///< condition elements the item holds
  const char* stated;  ///< the `number` attribute of `conditions`
  int pages;           ///< 0: the sheet is refused
};

class SpecSheetGroups : public SpecSheet, public testing::WithParamInterface<rGroupCase> {};

// The pages follow the condition elements held, whatever `number` says:
// three to a page, and none or more than nine refused with the item named,
// as the datasheet refuses them.
TEST_P(SpecSheetGroups, OnePagePerThreeConditionsHeld) {
  const rGroupCase& c = GetParam();
  SetConditions(1, c.conditions, c.stated);
  xPDFCombo combo(dir_ / "s.pdf", 596, 842);
  if (c.pages == 0) {
    try {
      MakeSpecSheetDocument(combo, Quote(), Item(1), 1);
      ADD_FAILURE() << "refused";
    } catch (const xError& error) {
      EXPECT_EQ(std::string(error.what()), "An item holds 1 to 9 operating conditions; item 1 has " +
                                               std::to_string(c.conditions) + ".");
    }
    EXPECT_EQ(combo.PageCount(), 0);
    return;
  }
  MakeSpecSheetDocument(combo, Quote(), Item(1), 1);
  EXPECT_EQ(combo.PageCount(), c.pages);
  // The last condition held heads its column, whatever the count said.
  const int last = c.conditions;
  const xPDFSpecSheetPage page(Quote(), Item(1), (last - 1) / 3 * 3 + 1, last);
  EXPECT_NE(Process(page, (last - 1) % 3 + 1, 40), "") << "condition " << last << " is printed";
}

INSTANTIATE_TEST_SUITE_P(Names, SpecSheetGroups,
                         testing::Values(rGroupCase{"One", 1, "1", 1},
                                         rGroupCase{"Three", 3, "3", 1},
                                         rGroupCase{"Four", 4, "4", 2},
                                         rGroupCase{"Nine", 9, "9", 3},
                                         rGroupCase{"NineStatedAsMore", 9, "12", 3},
                                         // A count below the conditions used to hide the rest.
                                         rGroupCase{"FiveStatedAsOne", 5, "1", 2},
                                         rGroupCase{"StatedBeyondTheConditions", 2, "7", 1},
                                         // A tenth condition used to be dropped without a word.
                                         rGroupCase{"TenHeld", 10, "10", 0},
                                         rGroupCase{"TwelveStatedAsNine", 12, "9", 0},
                                         // An item without conditions used to print an empty page.
                                         rGroupCase{"None", 0, "0", 0}),
                         [](const testing::TestParamInfo<rGroupCase>& c) {
                           return std::string(c.param.name);
                         });

// A count of four plates (an imported file): the sheet shows the three an
// item can hold, on Stage 1 to 3, and says what became of the count.
TEST_F(SpecSheet, APlateCountBeyondThreeShowsThreeAndIsReported) {
  pugi::xml_node process = Item(1).child("process");
  process.remove_child("plates");
  pugi::xml_node plates = process.append_child("plates");
  WriteText(plates.append_child("number"), "4");
  for (int n = 1; n <= 4; ++n)
    WriteText(plates.append_child(("plate" + std::to_string(n)).c_str()).append_child("size"),
              "RP-" + std::to_string(n));
  xPDFCombo combo(dir_ / "s.pdf", 596, 842);
  try {
    MakeSpecSheetDocument(combo, Quote(), Item(1), 1);
    ADD_FAILURE() << "the fourth plate was left out without a word";
  } catch (const xError& error) {
    EXPECT_EQ(std::string(error.what()),
              "The plate count (plates/number) is 4; an item has 0 to 3 restriction plates, so 3 "
              "are used.");
  }
  EXPECT_EQ(combo.PageCount(), 1) << "the sheet is printed";
  pugi::xml_document scratch;
  const xPDFSpecSheetPage page(Quote(), CurrentSheetItem(Item(1), scratch), 1, 3);
  EXPECT_EQ(page.Value[63], "RP-1");
  EXPECT_EQ(page.Value[64], "RP-2");
  EXPECT_EQ(page.Value[65], "RP-3");
}

TEST_F(SpecSheet, SecondPageOfFourConditionsShowsConditionFourOnly) {
  SetConditions(1, 4, "4");
  const xPDFSpecSheetPage page(Quote(), Item(1), 4, 6);
  EXPECT_EQ(Process(page, 1, 40), "1004");
  EXPECT_EQ(Process(page, 2, 40), "");
  EXPECT_EQ(Process(page, 3, 40), "");
}

TEST_F(SpecSheet, CustomTextPrintsWithItsRevisionAndRevisionsAreListed) {
  pugi::xml_node faceToFace = Sheet(1).child("item11");
  faceToFace.append_attribute("selected") = faceToFace.text().as_string();
  faceToFace.text() = "400 mm (special)";
  faceToFace.append_attribute("rev") = "2";
  pugi::xml_node revisions = Sheet(1).child("revisions");
  revisions.child("count").text() = "2";
  revisions.child("revision1").child("date").text() = "45387";
  revisions.child("revision1").child("initials").text() = "AB";
  revisions.child("revision2").child("date").text() = "0";
  revisions.child("revision2").child("initials").text() = "CD";
  const xPDFSpecSheetPage page(Quote(), Item(1), 1, 3);
  EXPECT_EQ(page.Value[10], "400 mm (special)");
  EXPECT_EQ(page.Revision[10], "2");
  EXPECT_NE(page.Revisions[0], "");
  EXPECT_NE(page.Revisions[0], "45387") << "a date, not a day number";
  EXPECT_EQ(page.Revisions[3], "1");
  EXPECT_EQ(page.Revisions[4], "2");
  EXPECT_EQ(page.Revisions[5], "");
  EXPECT_EQ(page.Revisions[1], "") << "never dated";
  EXPECT_EQ(page.Revisions[6], "AB");
  EXPECT_EQ(page.Revisions[7], "CD");
  const std::string content = page.CreatePage(true);
  EXPECT_NE(content.find("(400 mm \\(special\\)) Tj 118 0 TD\r\n(2) Tj -208 -12 TD"),
            std::string::npos);

  revisions.child("count").text() = "7";
  EXPECT_EQ(xPDFSpecSheetPage(Quote(), Item(1), 1, 3).Revisions[5], "3") << "at most three";
}

// A sheet saved before the valve and actuator changed: its locked size and
// actuator model print as the item has them now; the quote is left as it is.
TEST_F(SpecSheet, LockedFieldsPrintAsTheItemHasThemNow) {
  const pugi::xml_node process = Item(1).child("process");
  const std::string size = ReadChildText(process.child("valve"), "size");
  const std::string model = ReadChildText(process.child("actuator"), "model");
  ASSERT_FALSE(size.empty());
  ASSERT_FALSE(model.empty());
  const std::string staleSize = size == "1\"" ? "2\"" : "1\"";
  WriteText(Sheet(1).child("item5"), staleSize);
  WriteText(Sheet(1).child("item26"), "PA-0");
  pugi::xml_document scratch;
  const xPDFSpecSheetPage page(Quote(), CurrentSheetItem(Item(1), scratch), 1, 3);
  EXPECT_EQ(page.Value[4], size);
  EXPECT_EQ(page.Value[25], model);
  EXPECT_EQ(ReadChildText(Sheet(1), "item5"), staleSize);
  EXPECT_EQ(ReadChildText(Sheet(1), "item26"), "PA-0");
  xPDFCombo combo(dir_ / "s.pdf", 596, 842);
  MakeSpecSheetDocument(combo, Quote(), Item(1), 1);
  EXPECT_EQ(combo.PageCount(), 1);
}

TEST_F(SpecSheet, SheetThatCannotBePrintedAddsNoPage) {
  struct rCase {
    const char* message;
    void (*spoil)(pugi::xml_node process);
  };
  const rCase cases[] = {
      {"Spec Sheet needs revisiting.",
       [](pugi::xml_node process) {
         WriteBoolean(FindOrAddChild(process.child("management"), "specsheetreset"), true);
       }},
      {"spec sheet not defined.",
       [](pugi::xml_node process) { process.remove_child("specsheet"); }}};
  for (const rCase& c : cases) {
    SCOPED_TRACE(c.message);
    ASSERT_TRUE(document_.load_string(prepared_.c_str()));
    c.spoil(Item(1).child("process"));
    xPDFCombo combo(dir_ / "s.pdf", 596, 842);
    try {
      MakeSpecSheetDocument(combo, Quote(), Item(1), 1);
      ADD_FAILURE() << "expected an error";
    } catch (const xError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_EQ(combo.PageCount(), 0);
  }
}

TEST_F(SpecSheet, QuotePdfCarriesTheActuatorAndSpecSheetsItsItemsAskFor) {
  for (int n = 1; n <= 3; ++n) {
    pugi::xml_node options = Item(n).insert_child_before("pdfoptions", Item(n).child("process"));
    options.append_child("valve").text() = "false";
    options.append_child("actuator").text() = "true";
    options.append_child("trim").text() = "true";
    options.append_child("specsheet").text() = "true";
  }
  WriteBoolean(Item(3).child("process").child("management").child("actuatorreset"), true);
  const fs::path quote = dir_ / "quote.dqf";
  ASSERT_TRUE(document_.save_file(quote.c_str()));
  const fs::path pdf = dir_ / "quote.pdf";
  const CliRun run = RunCli({"pdf", quote.string(), pdf.string()});
  // Written with item 3's actuator sheet reported: status 1.
  ASSERT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("item 3: Actuator needs resizing."), std::string::npos) << run.err;
  ExpectQpdfClean(pdf);
  // Items 1 and 2: actuator and spec sheet; item 3: its spec sheet; no trim designs.
  ExpectEveryPageDrawnWithLogo(pdf, 5, dir_);
  const std::string text = PdfText(pdf);
  for (const char* expected : {"Actuator", "Spec Sheet", "Closed Position", "BODY", "TV-2101",
                               "PV-3105", "LV-4410"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in:\n" << text;
}

}  // namespace
