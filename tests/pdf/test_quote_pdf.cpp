// The PDF of a quote: the valve datasheet and plate pages of its items, read
// back by real PDF readers, and the content lines the pages are made of.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "CliRunner.h"
#include "item/uItemDocument.h"
#include "pdf/uPDFCombo.h"
#include "pdf/uPDFCreator.h"
#include "pdf/uPDFValve.h"
#include "pdf_test_support.h"
#include "platform/uErrors.h"
#include "platform/uNumberFormat.h"
#include "platform/uProgramFolders.h"
#include "platform/uXmlFile.h"
#include "reference/uConverters.h"
#include "reference/uDatabase.h"
#include "sizing/uCharacteristic.h"
#include "trim/uPlatesPage.h"

namespace {

using namespace pdftest;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
  return lines;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string Serialised(pugi::xml_node node) {
  std::ostringstream out;
  node.print(out);
  return out.str();
}

/// The mixed quote as the user has it after working on it: item 1 a sized
/// liquid valve with notes printed; item 2 a sized gas valve with four
/// conditions and two restriction plates; item 3 a sized two-phase valve;
/// item 4 never sized; item 5 without PDF options. The sizing and the plates
/// are those of the program itself.
class QuotePdf : public ScratchFolder {
 public:
  static void SetUpTestSuite() {
    SetProgramFolder(DORVIK_BIN_DIR);
    prepared_ = fs::temp_directory_path() / ("dorvik_quote_pdf_" + std::to_string(::getpid()));
    fs::create_directories(prepared_);
    const fs::path file = prepared_ / "quote.dqf";
    fs::copy_file(fs::path(DORVIK_FIXTURES_DIR) / "quote_pdf.dqf", file,
                  fs::copy_options::overwrite_existing);
    for (const char* item : {"1", "2", "3"}) Size(file, item);
    FitTwoPlates(file, 2);
    Size(file, "2");
  }
  static void TearDownTestSuite() { fs::remove_all(prepared_); }

  void SetUp() override {
    ScratchFolder::SetUp();
    SetProgramFolder(DORVIK_BIN_DIR);
    ASSERT_TRUE(doc_.load_file((prepared_ / "quote.dqf").c_str()));
    LocaliseNumbers(doc_.document_element());
  }
  void TearDown() override {
    SetProgramFolder(DORVIK_BIN_DIR);
    ScratchFolder::TearDown();
  }

  pugi::xml_node Quote() { return doc_.child("dorvik").child("quote"); }
  pugi::xml_node Item(int number) {
    pugi::xml_node item = Quote().child("items").child("item");
    for (int i = 1; i < number; ++i) item = item.next_sibling("item");
    return item;
  }
  pugi::xml_node Process(int number) { return Item(number).child("process"); }

  /// The content lines of the item's datasheet page for conditions first..last.
  std::vector<std::string> PageLines(int number, int first, int last) {
    return Lines(xPDFValvePage(Quote(), Item(number), number, first, last).CreatePage());
  }

  static fs::path prepared_;
  pugi::xml_document doc_;

 private:
  static void Size(const fs::path& file, const char* item) {
    const CliRun run = RunCli({"size", file.string(), "--item", item, "--write"});
    ASSERT_EQ(run.status, 0) << run.err;
  }
  static void FitTwoPlates(const fs::path& file, int itemNumber) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(file.c_str()));
    LocaliseNumbers(doc.document_element());
    pugi::xml_node item = doc.child("dorvik").child("quote").child("items").child("item");
    for (int i = 1; i < itemNumber; ++i) item = item.next_sibling("item");
    xDBConnection db(ReferenceDatabasePath());
    xPageArgs args;
    args.DBConnection = &db;
    args.Units = CreateUnits(db);
    args.Item = item;
    xPlatesPage page(args);
    page.SetPlateCount(2);
    page.SaveData();
    SaveXmlFile(doc, file);
  }
};

fs::path QuotePdf::prepared_;

TEST_F(QuotePdf, MixedQuotePrintsWhatItCanAndListsTheRest) {
  const std::string before = Serialised(Quote());
  const fs::path pdf = dir_ / "quote.pdf";
  const rQuotePDF made = xPDFCreator::MakeQuotePDF(Quote(), pdf);

  // 1 page for item 1, 2 datasheet pages and the plate page for item 2, 1 for item 3.
  EXPECT_EQ(made.Pages, 5);
  const std::vector<std::string> problems = {"item 4: Valve needs resizing.",
                                             "error finding pdf options in item 5"};
  EXPECT_EQ(made.Problems, problems);
  EXPECT_EQ(Serialised(Quote()), before) << "printing changes nothing in the quote";

  ExpectQpdfClean(pdf);
  EXPECT_EQ(CheckCrossReference(ReadBytes(pdf)), 8 + 2 * 5 + 1) << "one logo for all pages";
  ExpectEveryPageDrawnWithLogo(pdf, 5, dir_);
  const std::string text = PdfText(pdf);
  for (const char* expected :
       {"Dor Vik", "Plates", "Specifications", "Process Details", "Pressure Details",
        "Quote No :", "Q-2024-0117", "Plant (Phase 2)", "ENQ (7)", "TV-2101", "PV-3105",
        "LV-4410", "Condition 4", "m³/hr", "°C", "Calculation based on IEC standard 60534-2-1",
        "Percent Open", "Notes"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in:\n" << text;
  EXPECT_EQ(text.find("TV-2104"), std::string::npos) << "the unsized item prints nothing";
}

TEST_F(QuotePdf, TitleAndHeaderLinesCarryTheQuoteAndItemExactly) {
  const std::vector<std::string> lines = PageLines(1, 1, 3);
  ASSERT_GT(lines.size(), 40u);
  const std::vector<std::string> opening = {
      "BT", "239.25 801  TD", "0 0 0 rg", "/F0 9  Tf", "0.1442  Tc -0.1442  Tw () Tj",
      "41.25 -12  TD -0.166  Tc 0.166  Tw () Tj", "-32.25 -24.75  TD /F1 24  Tf",
      "-0.168  Tc 0  Tw (PELMAR) Tj", "18 -26.25  TD /F0 20.25  Tf",
      "-0.2504  Tc 0.4379  Tw (Dor Vik) Tj", "ET", "q", "75 0 0 75 100 730 cm", "/logo Do", "Q",
      "BT", "75 708 TD",
      "/F3 9  Tf", "(Quote No :) Tj 283.5 0  TD", "(Item No :) Tj -189  0  TD", "/F2 9  Tf",
      "(Q-2024-0117) Tj 283.5 0  TD", "(1) Tj -378 -12 TD",
      "/F3 9  Tf", "(Customer :) Tj 283.5 0  TD", "(Date :) Tj -189  0  TD", "/F2 9  Tf",
      "(Example Utilities) Tj 283.5 0  TD", "(" + FormatShortDate(45387) + ") Tj -378 -12 TD",
      "/F3 9  Tf", "(Project :) Tj 283.5 0  TD", "(Quoted By :) Tj -189  0  TD", "/F2 9  Tf",
      "(Plant \\(Phase 2\\)) Tj 283.5 0  TD", "(J. Smith) Tj -378 -12 TD",
      "/F3 9  Tf", "(Tag No :) Tj 283.5 0  TD", "(Enquiry No :) Tj -189  0  TD", "/F2 9  Tf",
      "(TV-2101) Tj 283.5 0  TD", "(ENQ \\(7\\)) Tj -378 -12 TD",
      "/F4 14.25 Tf", "115.5 -14.5  TD (Specifications) Tj", "-115.5 -14.25  TD"};
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + opening.size()), opening);
  // Inch sizes, degrees and cubic metres as the item holds them.
  for (const char* line :
       {"(4\" - ASME 150#) Tj 283.5 0  TD", "(4\"-100mm - Sched 40) Tj -378 -12 TD",
        "(°C) Tj -236.25 -12 TD", "(m³/hr) Tj -236.25 -12 TD", "(Valve Size :) Tj 283.5 0  TD",
        "(Valve Cv :) Tj 283.5 0  TD", "94.5 0  TD (Condition 1) Tj",
        "47.25 0  TD (Condition 3) Tj", "283.5 228 TD", "(Fluid :) Tj 94.5 0  TD",
        "(Water) Tj -94.5 -12  TD", "q", "1 0 0 1 75 50 cm", "350 30 TD",
        "(Calculation based on IEC standard 60534-2-1) Tj", "75 30 TD"})
    EXPECT_TRUE(HasLine(lines, line)) << line;
}

/// The labels and units of the Process Details rows of each phase.
struct PhaseRowsCase {
  const char* name;
  int item;
  std::vector<std::pair<std::string, std::string>> rows;
};

class ProcessRows : public QuotePdf, public testing::WithParamInterface<PhaseRowsCase> {};

TEST_P(ProcessRows, LabelsAndUnitsOfThePhase) {
  const PhaseRowsCase& c = GetParam();
  const xPDFValvePage page(Quote(), Item(c.item), c.item, 1, 3);
  for (std::size_t r = 0; r < 19; ++r) {
    const auto expected = r < c.rows.size() ? c.rows[r] : std::pair<std::string, std::string>();
    if (r >= 15) continue;  // notes: their own test
    EXPECT_EQ(page.ProcessField[r], expected.first) << "row " << r + 1;
    EXPECT_EQ(page.ProcessUnit[r], expected.second) << "row " << r + 1;
  }
  // The values are the display texts of the conditions' results.
  const pugi::xml_node condition2 = Process(c.item).child("conditions").child("condition").next_sibling();
  EXPECT_EQ(page.ProcessValue[1][0], ReadChildDisplay(condition2, "p1"));
  EXPECT_FALSE(page.ProcessValue[1][0].empty());
  EXPECT_EQ(page.ProcessValue[2][c.rows.size() - 1],
            ReadChildDisplay(condition2.next_sibling(), "percentopen"));
}

INSTANTIATE_TEST_SUITE_P(
    Phases, ProcessRows,
    testing::Values(
        PhaseRowsCase{"Liquid", 1,
                      {{"Inlet Pressure", "bar(g)"}, {"Outlet Pressure", "bar(g)"},
                       {"Temperature", "°C"}, {"Flow Rate", "m³/hr"}, {"Pressure Drop", "bar"},
                       {"Choke Drop", "bar"}, {"Incip Cav Drop", "bar"}, {"Noise", "dBA"},
                       {"Power", "kW"}, {"Power Factor", ""}, {"Sigma", ""}, {"Fl", ""},
                       {"Velocity", "m/s"}, {"Cv", ""}, {"% Open", "%"}}},
        PhaseRowsCase{"Gas", 2,
                      {{"Inlet Pressure", "bar(g)"}, {"Outlet Pressure", "bar(g)"},
                       {"Temperature", "°C"}, {"Flow Rate", "Sm³/hr"}, {"Pressure Drop", "bar"},
                       {"Choke Drop", "bar"}, {"Noise", "dBA"}, {"Power", "kW"},
                       {"Power Factor", ""}, {"xt", ""}, {"Velocity", "mach"}, {"", "m/s"},
                       {"Cv", ""}, {"% Open", "%"}}},
        PhaseRowsCase{"TwoPhase", 3,
                      {{"Inlet Pressure", "bar(g)"}, {"Outlet Pressure", "bar(g)"},
                       {"Temperature", "°C"}, {"Liquid Flow Rate", "m³/hr"},
                       {"Gas Flow Rate", "kg/hr"}, {"Pressure Drop", "bar"},
                       {"Liquid Choke Drop", "bar"}, {"Gas Choke Drop", "bar"}, {"Noise", "dBA"},
                       {"Total Power", "kW"}, {"Power Factor", ""}, {"Liquid Velocity", "m/s"},
                       {"Gas Velocity", "mach"}, {"Cv", ""}, {"% Open", "%"}}}),
    [](const testing::TestParamInfo<PhaseRowsCase>& param) { return std::string(param.param.name); });

/// Gives the item `count` conditions (copies of its last one) and says so.
void SetConditions(pugi::xml_node process, int count, int held) {
  pugi::xml_node conditions = process.child("conditions");
  conditions.attribute("number").set_value(std::to_string(count).c_str());
  std::vector<pugi::xml_node> all;
  for (pugi::xml_node c : conditions.children("condition")) all.push_back(c);
  while (static_cast<int>(all.size()) > held) {
    conditions.remove_child(all.back());
    all.pop_back();
  }
  while (static_cast<int>(all.size()) < held) all.push_back(conditions.append_copy(all.back()));
}

struct ConditionPagesCase {
  const char* name;
  int count;  ///< the conditions' `number`
  int held;   ///< condition elements in the item
  int pages;  ///< 0: the datasheet is refused
  const char* lastHeading;  ///< the heading of the last condition printed
};

class ConditionPages : public QuotePdf, public testing::WithParamInterface<ConditionPagesCase> {};

// The pages follow the condition elements the item holds, whatever its
// `number` says: three to a page, and more than nine refused with the item named.
TEST_P(ConditionPages, OnePagePerThreeConditionsHeld) {
  const ConditionPagesCase& c = GetParam();
  SetConditions(Process(1), c.count, c.held);
  const fs::path pdf = dir_ / "datasheet.pdf";
  xPDFCombo combo(pdf, 596, 842);
  if (c.pages == 0) {
    try {
      MakeValveDatasheet(combo, Quote(), Item(1), 1);
      ADD_FAILURE() << "refused";
    } catch (const xError& error) {
      EXPECT_EQ(std::string(error.what()), "An item holds 1 to 9 operating conditions; item 1 has " +
                                               std::to_string(c.held) + ".");
    }
    EXPECT_EQ(combo.PageCount(), 0);
    return;
  }
  MakeValveDatasheet(combo, Quote(), Item(1), 1);
  EXPECT_EQ(combo.PageCount(), c.pages);
  combo.CreateFile();
  const std::string text = ExpectReadable(pdf, c.pages, dir_);
  EXPECT_NE(text.find(c.lastHeading), std::string::npos) << text;
  const std::string next = "Condition " + std::to_string(c.held + 1);
  EXPECT_EQ(text.find(next), std::string::npos) << "no empty column headed " << next;
}

INSTANTIATE_TEST_SUITE_P(
    Counts, ConditionPages,
    testing::Values(ConditionPagesCase{"One", 1, 1, 1, "Condition 1"},
                    ConditionPagesCase{"Three", 3, 3, 1, "Condition 3"},
                    ConditionPagesCase{"Four", 4, 4, 2, "Condition 4"},
                    ConditionPagesCase{"Six", 6, 6, 2, "Condition 6"},
                    ConditionPagesCase{"Seven", 7, 7, 3, "Condition 7"},
                    ConditionPagesCase{"Nine", 9, 9, 3, "Condition 9"},
                    // A count below the conditions held used to hide the rest.
                    ConditionPagesCase{"OneCountedTwoHeld", 1, 2, 1, "Condition 2"},
                    // A count above them used to print seven empty columns.
                    ConditionPagesCase{"NineCountedTwoHeld", 9, 2, 1, "Condition 2"},
                    ConditionPagesCase{"FourCountedThreeHeld", 4, 3, 1, "Condition 3"},
                    // A tenth condition used to be dropped without a word.
                    ConditionPagesCase{"TenHeld", 10, 10, 0, ""},
                    ConditionPagesCase{"TwelveHeldCountedNine", 9, 12, 0, ""}),
    [](const testing::TestParamInfo<ConditionPagesCase>& param) {
      return std::string(param.param.name);
    });

TEST_F(QuotePdf, SecondPageOfFourConditionsShowsConditionFourAlone) {
  const xPDFValvePage page(Quote(), Item(2), 2, 4, 4);
  EXPECT_EQ(page.ProcessHead, (std::array<std::string, 3>{"Condition 4", "", ""}));
  for (std::size_t column : {1u, 2u})
    for (const std::string& value : page.ProcessValue[column]) EXPECT_EQ(value, "");
  const pugi::xml_node fourth =
      Process(2).child("conditions").find_child([](pugi::xml_node c) {
        return std::string(c.child_value("title")) == "Start-up";
      });
  EXPECT_EQ(page.ProcessValue[0][0], ReadChildDisplay(fourth, "p1"));
  // The compressibility of the group is that condition's alone.
  EXPECT_EQ(page.SideValue[5], SigFigText(3, ReadChildFloat(fourth.child("gas"), "z")));
}

TEST_F(QuotePdf, ConditionCountAttributeIsNotNeededButConditionsAre) {
  const int held = static_cast<int>(std::distance(
      Process(1).child("conditions").children("condition").begin(),
      Process(1).child("conditions").children("condition").end()));
  for (const char* count : {"", "0", "three", "-2"}) {
    SCOPED_TRACE(count);
    Process(1).child("conditions").attribute("number").set_value(count);
    xPDFCombo combo(dir_ / "datasheet.pdf", 596, 842);
    MakeValveDatasheet(combo, Quote(), Item(1), 1);
    EXPECT_EQ(combo.PageCount(), (held + 2) / 3);
  }
  pugi::xml_node conditions = Process(1).child("conditions");
  while (conditions.child("condition")) conditions.remove_child("condition");
  xPDFCombo combo(dir_ / "datasheet.pdf", 596, 842);
  EXPECT_THROW(
      {
        try {
          MakeValveDatasheet(combo, Quote(), Item(1), 1);
        } catch (const xError& error) {
          EXPECT_STREQ(error.what(), "An item holds 1 to 9 operating conditions; item 1 has 0.");
          throw;
        }
      },
      xError);
  EXPECT_EQ(combo.PageCount(), 0);
}

TEST_F(QuotePdf, PlatePageHasAPressureColumnPerPlateAndOneMore) {
  const std::vector<std::string> lines =
      Lines(xPDFPlatePage(Quote(), Item(2), 2).CreatePage());
  const auto first = std::find(lines.begin(), lines.end(), "(Condition 1) Tj 60 0 TD");
  ASSERT_NE(first, lines.end());
  const pugi::xml_node condition = Process(2).child("conditions").child("condition");
  const std::vector<std::string> row = {
      "(Condition 1) Tj 60 0 TD",
      "(" + ReadChildDisplay(condition, "p1") + ") Tj 82.5 0 TD",
      "(" + ReadChildDisplay(condition, "p2") + ") Tj 69 0 TD",
      "(" + ReadChildDisplay(condition, "p3") + ") Tj 69 0 TD",
      "(" + ReadChildDisplay(condition, "pout") + ") Tj 69 0 TD",
      "-39 0 TD (bar\\(g\\)) Tj",
      "-310.5 -11.25 TD"};
  EXPECT_EQ(std::vector<std::string>(first, first + static_cast<long>(row.size())), row);
  EXPECT_TRUE(HasLine(lines, "(Condition 4) Tj 60 0 TD"));
  EXPECT_FALSE(HasLine(lines, "(Condition 5) Tj 60 0 TD"));
  EXPECT_TRUE(HasLine(lines, "150 -11.25 TD"));
  EXPECT_TRUE(HasLine(lines, "(Max Velocity :) Tj 90 0 TD"));
  EXPECT_TRUE(HasLine(lines, "-30 0 TD (m/s) Tj"));
  EXPECT_TRUE(HasLine(lines, "-198 -11.25 TD"));
  // Engineering rows only for an engineering user's item.
  EXPECT_FALSE(HasLine(lines, "(Cv Multiplier :) Tj 90 0 TD"));
  WriteBoolean(FindOrAddChild(Process(2), "enguser"), true);
  EXPECT_TRUE(HasLine(Lines(xPDFPlatePage(Quote(), Item(2), 2).CreatePage()),
                      "(Cv Multiplier :) Tj 90 0 TD"));
}

TEST_F(QuotePdf, ImportedItemWithTooManyPlatesIsClampedAndTooManyConditionsRefused) {
  pugi::xml_node plates = Process(2).child("plates");
  WriteText(plates.child("number"), "5");
  for (int p = 3; p <= 5; ++p)
    plates.append_copy(plates.child("plate1")).set_name(("plate" + std::to_string(p)).c_str());
  SetConditions(Process(2), 11, 11);
  const xPDFPlatePage page(Quote(), Item(2), 2);
  EXPECT_EQ(page.Plates, 3);
  EXPECT_EQ(page.Conditions, 9);
  const std::vector<std::string> lines = Lines(page.CreatePage());
  EXPECT_TRUE(HasLine(lines, "-379.5 -11.25 TD"));
  EXPECT_TRUE(HasLine(lines, "(Condition 9) Tj 60 0 TD"));
  EXPECT_FALSE(HasLine(lines, "(Condition 10) Tj 60 0 TD"));

  const fs::path pdf = dir_ / "clamped.pdf";
  xPDFCombo combo(pdf, 596, 842);
  EXPECT_THROW(MakeValveDatasheet(combo, Quote(), Item(2), 2), xError);
  EXPECT_EQ(combo.PageCount(), 0) << "eleven conditions are refused before any page";
  SetConditions(Process(2), 11, 9);
  // The pages are made, and the plates left out are reported.
  try {
    MakeValveDatasheet(combo, Quote(), Item(2), 2);
    ADD_FAILURE() << "two plates were left out without a word";
  } catch (const xError& e) {
    EXPECT_THAT(e.what(), testing::HasSubstr("The plate count (plates/number) is 5; an item has 0 "
                                             "to 3 restriction plates, so 3 are used."));
  }
  EXPECT_EQ(combo.PageCount(), 4) << "three datasheet pages and the plate page";
  combo.CreateFile();
  ExpectReadable(pdf, 4, dir_);
}

TEST_F(QuotePdf, NoPlatePageWithoutPlates) {
  for (const char* number : {"0", ""}) {
    WriteText(Process(2).child("plates").child("number"), number);
    xPDFCombo combo(dir_ / "datasheet.pdf", 596, 842);
    MakeValveDatasheet(combo, Quote(), Item(2), 2);
    EXPECT_EQ(combo.PageCount(), 2) << "plates " << number;
  }
}

TEST_F(QuotePdf, SaturatedGasIsNamedSo) {
  WriteBoolean(FindOrAddChild(FindOrAddChild(Process(2), "checkboxes"), "saturated"), true);
  WriteBoolean(FindOrAddChild(FindOrAddChild(Process(3), "checkboxes"), "saturated"), true);
  const xPDFValvePage gas(Quote(), Item(2), 2, 1, 3);
  EXPECT_EQ(gas.SideField[0], "Fluid :");
  EXPECT_EQ(gas.SideValue[0],
            "Saturated " + ReadChildText(Process(2).child("fluid").child("gas"), "name"));
  const xPDFValvePage twoPhase(Quote(), Item(3), 3, 1, 3);
  EXPECT_EQ(twoPhase.SideField[4], "Gas :");
  EXPECT_EQ(twoPhase.SideValue[4].rfind("Saturated ", 0), 0u) << twoPhase.SideValue[4];
}

TEST_F(QuotePdf, NotesOnlyWhenTheItemAsksForThem) {
  const pugi::xml_node first = Process(1).child("conditions").child("condition");
  ASSERT_FALSE(ReadChildText(first, "warning1").empty()) << "the fixture's liquid cavitates";
  const xPDFValvePage with(Quote(), Item(1), 1, 1, 3);
  EXPECT_EQ(with.ProcessField[15], "Notes");
  EXPECT_EQ(with.ProcessValue[0][15], ReadChildText(first, "warning1"));

  WriteBoolean(Process(1).child("pdfwarnings"), false);
  const xPDFValvePage without(Quote(), Item(1), 1, 1, 3);
  for (std::size_t row = 15; row < 19; ++row) {
    EXPECT_EQ(without.ProcessField[row], "");
    for (const auto& column : without.ProcessValue) EXPECT_EQ(column[row], "");
  }
}

struct NotesFitCase {
  const char* name;
  std::vector<std::string> notes;  ///< warning1 to warning3 of every condition
  const char* shortened;           ///< the report for condition 1; "" for none
};

class NotesFit : public QuotePdf, public testing::WithParamInterface<NotesFitCase> {};

// The notes stand in their condition's column, 47.25 points wide from x 169.5
// (75 + 94.5), 216.75 and 264, and no note runs over another; a note such as
// "Incipient Cavitation." (about 95 points in Helvetica-Bold 9) used to print
// across its neighbours.
TEST_P(NotesFit, NotesStayInTheirColumnsWithoutOverlapping) {
  const NotesFitCase& c = GetParam();
  for (int item = 2; item <= 5; ++item)
    WriteBoolean(Item(item).child("pdfoptions").child("valve"), false);
  for (pugi::xml_node condition : Process(1).child("conditions").children("condition"))
    for (std::size_t w = 0; w < 3; ++w)
      WriteText(FindOrAddChild(condition, ("warning" + std::to_string(w + 1)).c_str()),
                w < c.notes.size() ? c.notes[w] : "");
  const fs::path pdf = dir_ / (std::string(c.name) + ".pdf");
  const rQuotePDF made = xPDFCreator::MakeQuotePDF(Quote(), pdf);
  std::vector<std::string> expected;
  if (*c.shortened) expected.push_back(std::string("item 1: ") + c.shortened);
  expected.push_back("error finding pdf options in item 5");
  EXPECT_EQ(made.Problems, expected);
  ExpectReadable(pdf, 1, dir_);
  KeepArtefact(pdf, std::string("datasheet_notes_") + c.name + ".pdf");

  const std::vector<rPlacedWord> words = PlacedWords(pdf, dir_);
  const auto label = std::find_if(words.begin(), words.end(),
                                  [](const rPlacedWord& w) { return w.text == "Notes"; });
  ASSERT_NE(label, words.end());
  // The notes: below the label's top, in the three condition columns.
  std::vector<rPlacedWord> notes;
  for (const rPlacedWord& word : words)
    if (word.top >= label->top - 1 && word.top < label->top + 48 && word.x >= 169 &&
        word.x < 311.25)
      notes.push_back(word);
  ASSERT_FALSE(notes.empty());
  std::string printed;
  for (const rPlacedWord& word : notes) {
    printed += word.text + " ";
    const int column = static_cast<int>((word.x - 169.5) / 47.25);
    EXPECT_LE(word.right, 169.5 + 47.25 * (column + 1)) << word.text << " stays in its column";
  }
  for (std::size_t i = 0; i < notes.size(); ++i)
    for (std::size_t j = i + 1; j < notes.size(); ++j) {
      const rPlacedWord &a = notes[i], &b = notes[j];
      const bool apart = a.right <= b.x + 0.5 || b.right <= a.x + 0.5 ||
                         a.bottom <= b.top + 0.5 || b.bottom <= a.top + 0.5;
      EXPECT_TRUE(apart) << a.text << " and " << b.text << " overlap";
    }
  if (!*c.shortened)
    for (const std::string& note : c.notes)
      for (std::size_t start = 0; start < note.size();) {
        const std::size_t end = std::min(note.find(' ', start), note.size());
        EXPECT_NE(printed.find(note.substr(start, end - start)), std::string::npos)
            << note << " in: " << printed;
        start = end + 1;
      }
}

INSTANTIATE_TEST_SUITE_P(
    Notes, NotesFit,
    testing::Values(
        NotesFitCase{"ThreeOfTheModels", {"Incipient Cavitation.", "Choked flow.", "Laminar flow."}, ""},
        NotesFitCase{"OneLong",
                     {"Incipient Cavitation.", std::string(40, 'W') + " " + std::string(200, 'x')},
                     "The notes of condition 1 are too long for their column on the page and "
                     "are printed shortened. The notes of condition 2 are too long for their "
                     "column on the page and are printed shortened. The notes of condition 3 "
                     "are too long for their column on the page and are printed shortened."}),
    [](const testing::TestParamInfo<NotesFitCase>& param) { return std::string(param.param.name); });

TEST_F(QuotePdf, ANoiseByACurrentEditionIsNamedBeneathItsFigures) {
  struct Case {
    int item;
    const char* method;
    std::size_t noiseRow;
    const char* beneath;  // the first column of the line under the noise figures
  };
  for (const Case& c : {Case{1, "IEC 60534-8-4:2015", 7, "by IEC 60534-8-4:2015"},
                        Case{2, "IEC 60534-8-3:2010", 6, "by IEC 60534-8-3:2010"},
                        Case{1, "Standard", 7, nullptr},
                        Case{2, "IEC 60534-8-4:2015", 6, nullptr}}) {
    SCOPED_TRACE(std::to_string(c.item) + " " + c.method);
    FindOrAddChild(Process(c.item), "noisemethod").text().set(c.method);
    const xPDFValvePage page(Quote(), Item(c.item), c.item, 1, 3);
    ASSERT_EQ(page.ProcessField[c.noiseRow], "Noise");
    if (c.beneath) {
      EXPECT_EQ(page.ProcessField[c.noiseRow + 1], "");
      EXPECT_EQ(page.ProcessValue[0][c.noiseRow + 1], c.beneath);
      EXPECT_EQ(page.ProcessField[c.noiseRow + 2], "Power") << "the rows below move down one";
    } else {
      EXPECT_EQ(page.ProcessField[c.noiseRow + 1], "Power");
    }
  }
}

TEST_F(QuotePdf, NotesMoveBelowTheNoiseMethodLine) {
  // The liquid fills 15 lines; its method line makes 16, and the notes follow.
  FindOrAddChild(Process(1), "noisemethod").text().set("IEC 60534-8-4:2015");
  const pugi::xml_node first = Process(1).child("conditions").child("condition");
  const xPDFValvePage page(Quote(), Item(1), 1, 1, 3);
  EXPECT_EQ(page.ProcessField[15], "% Open");
  EXPECT_EQ(page.ProcessField[16], "Notes");
  EXPECT_EQ(page.ProcessValue[0][16], ReadChildText(first, "warning1"));
}

TEST_F(QuotePdf, ShutOffPressureIsNamedSoAndPrintedAsADifference) {
  // The shut-off pressure is a difference (the actuator sizes against it as
  // one) stored in the figures of the pressure unit, bar(g): it reads
  // "12.5 bar", in the unit of the pressure drops; the air supply is a gauge pressure.
  pugi::xml_node actuator = FindOrAddChild(Process(1), "actuator");
  WriteResult(FindOrAddChild(actuator, "pshutoff"), 12.5);
  WriteResult(FindOrAddChild(actuator, "psupply"), 5.5);
  WriteText(FindOrAddChild(FindOrAddChild(Process(1), "units"), "airsupply"), "psi(g)");
  ASSERT_EQ(ReadChildText(Process(1).child("units"), "pressure"), "bar(g)");
  const xPDFValvePage page(Quote(), Item(1), 1, 1, 3);
  EXPECT_EQ(page.SpecField[14], "Shut Off Pressure :");
  EXPECT_EQ(page.SpecValue[14], "12.5 bar");
  EXPECT_EQ(page.SpecValue[15], "5.5 psi(g)");
}

TEST_F(QuotePdf, FiguresBeyondTheirLimitsArePrintedRedAndTheNotesNameTheLimits) {
  // Item 1 (liquid, maximum noise 85 dBA, velocity in m/s) with results set
  // by hand: condition 1 makes 92.3 dBA (above 85); condition 2 opens 6.2 %
  // (below 10 %); condition 3 runs at 10.5 m/s (above 10 m/s for a liquid).
  // The inlet line is made 2"-50mm, smaller than the valve body.
  const auto conditions = Process(1).child("conditions").children("condition");
  std::vector<pugi::xml_node> c(conditions.begin(), conditions.end());
  ASSERT_EQ(c.size(), 3u);
  for (pugi::xml_node condition : c) {
    WriteResult(condition.child("noise"), 80);
    WriteResult(condition.child("percentopen"), 50);
    WriteResult(condition.child("velocity"), 4);
  }
  WriteResult(c[0].child("noise"), 92.3);
  WriteResult(c[1].child("percentopen"), 6.2);
  WriteResult(c[2].child("velocity"), 10.5);
  WriteText(Process(1).child("pipein"), "2\"-50mm");
  const std::string size = ReadChildText(Process(1).child("valve"), "size");

  for (const bool notes : {true, false}) {
    SCOPED_TRACE(notes ? "notes on the PDF" : "no notes on the PDF");
    WriteBoolean(Process(1).child("pdfwarnings"), notes);
    const xPDFValvePage page(Quote(), Item(1), 1, 1, 3);
    const std::vector<std::string> expected = {
        "Valve size " + size + " larger than the inlet line 2\"-50mm",
        "Condition 1: Noise above the maximum noise of 85 dBA",
        "Condition 2: % Open below 10 %: poor control",
        "Condition 3: Velocity above 10 m/s"};
    EXPECT_EQ(page.LimitNotes, expected);
    EXPECT_TRUE(page.SizeRed);
    // Rows 8 (Noise), 13 (Velocity) and 15 (% Open) of the liquid table.
    ASSERT_EQ(page.ProcessField[7], "Noise");
    ASSERT_EQ(page.ProcessField[12], "Velocity");
    ASSERT_EQ(page.ProcessField[14], "% Open");
    for (std::size_t column = 0; column < 3; ++column)
      for (std::size_t row = 0; row < 19; ++row)
        EXPECT_EQ(page.ProcessRed[column][row],
                  (column == 0 && row == 7) || (column == 1 && row == 14) ||
                      (column == 2 && row == 12))
            << column << " " << row;

    const std::vector<std::string> lines = Lines(page.CreatePage());
    EXPECT_TRUE(HasLine(lines, "1 0 0 rg (92.3) Tj 0 0 0 rg 47.25 0  TD"));
    EXPECT_TRUE(HasLine(lines, "1 0 0 rg (6.2) Tj 0 0 0 rg 47.25 0 TD"));
    EXPECT_TRUE(HasLine(lines, "1 0 0 rg (10.5) Tj 0 0 0 rg 47.25 0 TD"));
    EXPECT_TRUE(HasLine(lines, "(80) Tj 47.25 0 TD")) << "figures within their limits stay black";
    EXPECT_TRUE(HasLine(lines, "(Limits :) Tj 0 -12 TD"));
    EXPECT_TRUE(HasLine(lines, "(Condition 2: % Open below 10 %: poor control) Tj 0 -9 TD"));
  }

  // Drawn by a real reader: red ink in the process table, the notes as text.
  const fs::path pdf = dir_ / "limits.pdf";
  xPDFCombo combo(pdf, 596, 842);
  MakeValveDatasheet(combo, Quote(), Item(1), 1);
  combo.CreateFile();
  KeepArtefact(pdf, "datasheet_limits.pdf");
  const std::string text = ExpectReadable(pdf, 1, dir_);
  EXPECT_NE(text.find("Condition 1: Noise above the maximum noise of 85 dBA"), std::string::npos)
      << text;
  ASSERT_EQ(RunTool({"pdftoppm", "-r", "72", pdf.string(), (dir_ / "limits").string()}).status, 0);
  const Picture drawn = ReadPpm(dir_ / "limits-1.ppm");
  const auto red = [](int r, int g, int b) { return r > 200 && g < 80 && b < 80; };
  // The noise figure of condition 1 stands at x 169.5, 7 rows below the table's first row.
  EXPECT_TRUE(drawn.Any(165, 440, 215, 480, red)) << "the noise figure is red";
}

TEST_F(QuotePdf, GraphIsDrawnFromTheItemNeverPastedFromTheFile) {
  WriteText(FindOrAddChild(Process(1), "characteristicgraph"), "BT (Stored graph) Tj ET");
  const std::vector<std::string> lines = PageLines(1, 1, 3);
  EXPECT_FALSE(HasLine(lines, "BT (Stored graph) Tj ET"));
  xPageArgs args;
  args.Item = Item(1);
  const std::string drawn = xCharacteristic(args).makePDFGraph();
  const auto graph = std::find(lines.begin(), lines.end(), "1 0 0 1 75 50 cm");
  ASSERT_NE(graph, lines.end());
  EXPECT_EQ(*(graph + 1), drawn.substr(0, drawn.find('\n')));
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.ends_with("(Percent Open) Tj");
  }));
}

struct rOpeningCase {
  const char* name;
  const char* percentOpen;  ///< stored in the first condition of item 1
  bool marked;              ///< the condition's marker is drawn on the graph
};

class OpeningOnGraph : public QuotePdf, public testing::WithParamInterface<rOpeningCase> {};

// The graph's box is 400 × 175 points with the plot 343.2 points wide from
// x 50: an opening of 100 % stands at x 393.2, 101 % at 396.6, 150 % at 564.8
// (outside), and 1e6 % at 3 432 050, which used to be written "3.43205e+06".
TEST_P(OpeningOnGraph, AMarkerOffTheGraphIsReportedAndEveryNumberIsFixedPoint) {
  const rOpeningCase& c = GetParam();
  pugi::xml_node condition = Process(1).child("conditions").child("condition");
  condition.child("percentopen").text() = c.percentOpen;
  const xPDFValvePage page(Quote(), Item(1), 1, 1, 3);
  ASSERT_FALSE(page.chargraph.empty()) << page.GraphProblem;
  const std::string content = page.CreatePage();
  EXPECT_EQ(BadNumbers(content), std::vector<std::string>{});
  const std::string note = "Condition 1 at " + ReadChildDisplay(condition, "percentopen") +
                           " % open lies off the characteristic graph and is not marked.";
  EXPECT_EQ(page.GraphProblem, c.marked ? "" : note);
  EXPECT_EQ(page.chargraph.find("(1) Tj ET") != std::string::npos, c.marked);

  const fs::path pdf = dir_ / "opening.pdf";
  xPDFCombo combo(pdf, 596, 842);
  if (c.marked) {
    MakeValveDatasheet(combo, Quote(), Item(1), 1);
  } else {
    try {
      MakeValveDatasheet(combo, Quote(), Item(1), 1);
      ADD_FAILURE() << "the marker left out is reported";
    } catch (const xError& error) {
      EXPECT_EQ(error.what(), note);
    }
  }
  EXPECT_EQ(combo.PageCount(), 1) << "the page is printed either way";
  combo.CreateFile();
  ExpectReadable(pdf, 1, dir_);
}

INSTANTIATE_TEST_SUITE_P(
    Openings, OpeningOnGraph,
    testing::Values(rOpeningCase{"Half", "50", true}, rOpeningCase{"Full", "100", true},
                    rOpeningCase{"JustPastFull", "101", true},
                    rOpeningCase{"HalfAgainPastFull", "150", false},
                    rOpeningCase{"Million", "1e6", false},
                    rOpeningCase{"NearLargestDouble", "1e308", false},
                    rOpeningCase{"Negative", "-50", false}),
    [](const testing::TestParamInfo<rOpeningCase>& param) { return std::string(param.param.name); });

TEST_F(QuotePdf, ALongCustomerAndTagAreShortenedToTheirBoxesAndSaidSo) {
  for (int item = 2; item <= 5; ++item)
    WriteBoolean(Item(item).child("pdfoptions").child("valve"), false);
  std::string customer;
  while (customer.size() < 2000) customer += "Northern Refining Company ";
  Quote().child("customer").text() = customer.c_str();
  Item(1).child("tag").text() = std::string(2000, 'T').c_str();
  const fs::path pdf = dir_ / "long.pdf";
  const rQuotePDF made = xPDFCreator::MakeQuotePDF(Quote(), pdf);
  EXPECT_EQ(made.Problems,
            (std::vector<std::string>{
                "item 1: The Customer is too long for its box on the page and is printed "
                "shortened. The Tag No is too long for its box on the page and is printed "
                "shortened.",
                "error finding pdf options in item 5"}));
  ExpectReadable(pdf, 1, dir_);
  KeepArtefact(pdf, "datasheet_long_texts.pdf");
  // The header rows stand 134 to 180 points from the top; the left values
  // start at x 169.5 and end before the right labels at 358.5.
  bool sawCustomer = false, sawTag = false;
  for (const rPlacedWord& word : PlacedWords(pdf, dir_)) {
    EXPECT_LE(word.right, 596) << word.text << " stays on the page";
    if (word.text.starts_with("TTTT")) {
      sawTag = true;
      EXPECT_LT(word.right, 358.5) << word.text;
      EXPECT_TRUE(word.text.ends_with("\u2026")) << word.text;
    }
    if (word.x >= 169 && word.x < 358.5 && word.top < 200 && word.text == "Northern")
      sawCustomer = true;
    if (word.x >= 169 && word.x < 358.5 && word.top < 200) {
      EXPECT_LT(word.right, 358.5) << word.text;
    }
  }
  EXPECT_TRUE(sawCustomer);
  EXPECT_TRUE(sawTag);
}

TEST_F(QuotePdf, ACustomerAndTagInGreekCyrillicAndChinesePrintAsWritten) {
  for (int item = 2; item <= 5; ++item)
    WriteBoolean(Item(item).child("pdfoptions").child("valve"), false);
  Quote().child("customer").text() = "ΔΕΗ Θεσσαλονίκης";
  Quote().child("project").text() = "Установка № 3";
  Item(1).child("tag").text() = "调节阀 FV-101";
  const fs::path pdf = dir_ / "scripts.pdf";
  const rQuotePDF made = xPDFCreator::MakeQuotePDF(Quote(), pdf);
  EXPECT_EQ(made.Problems, std::vector<std::string>{"error finding pdf options in item 5"});
  const std::string text = ExpectReadable(pdf, 1, dir_);
  KeepArtefact(pdf, "datasheet_scripts.pdf");
  for (const char* written :
       {"ΔΕΗ Θεσσαλονίκης",
        "Установка № 3", "调节阀 FV-101"})
    EXPECT_NE(text.find(written), std::string::npos) << written << " in:\n" << text;
  EXPECT_EQ(text.find("???"), std::string::npos);
}

TEST_F(QuotePdf, ValveWithoutCharacteristicPrintsWithoutGraphAndSaysWhy) {
  for (int item = 2; item <= 5; ++item) WriteBoolean(Item(item).child("pdfoptions").child("valve"), false);
  WriteText(Process(1).child("valve").child("characteristic"), "");
  const fs::path pdf = dir_ / "nograph.pdf";
  const rQuotePDF made = xPDFCreator::MakeQuotePDF(Quote(), pdf);
  EXPECT_EQ(made.Pages, 1);
  ASSERT_EQ(made.Problems.size(), 2u);
  EXPECT_EQ(made.Problems[0].rfind("item 1: The characteristic graph cannot be drawn: ", 0), 0u)
      << made.Problems[0];
  EXPECT_EQ(made.Problems[1], "error finding pdf options in item 5");
  const std::string text = ExpectReadable(pdf, 1, dir_);
  EXPECT_EQ(text.find("Percent Open"), std::string::npos);
  EXPECT_NE(text.find("Process Details"), std::string::npos);
}

TEST_F(QuotePdf, MissingLogoLeavesThePagesWithoutItAndIsReported) {
  SetProgramFolder(dir_ / "program");
  const fs::path pdf = dir_ / "nologo.pdf";
  const rQuotePDF made = xPDFCreator::MakeQuotePDF(Quote(), pdf);
  EXPECT_EQ(made.Pages, 5);
  const std::string missing = "Error loading picture " + (dir_ / "program" / "data" / "pelmar.jpg").string();
  for (const int item : {1, 2, 3})
    EXPECT_TRUE(std::any_of(made.Problems.begin(), made.Problems.end(),
                            [&](const std::string& problem) {
                              return problem.rfind("item " + std::to_string(item) + ": " + missing, 0) == 0;
                            }))
        << "item " << item;
  ExpectReadable(pdf, 5, dir_);
  const std::string bytes = ReadBytes(pdf);
  EXPECT_EQ(bytes.find("/logo"), std::string::npos) << "no page refers to a picture it lacks";
}

TEST_F(QuotePdf, NothingPrintableWritesNoFile) {
  const fs::path pdf = dir_ / "kept.pdf";
  WriteBytes(pdf, "an older document");
  for (int item = 1; item <= 3; ++item)
    WriteBoolean(Process(item).child("management").child("valvereset"), true);
  const rQuotePDF made = xPDFCreator::MakeQuotePDF(Quote(), pdf);
  EXPECT_EQ(made.Pages, 0);
  const std::vector<std::string> problems = {
      "item 1: Valve needs resizing.", "item 2: Valve needs resizing.",
      "item 3: Valve needs resizing.", "item 4: Valve needs resizing.",
      "error finding pdf options in item 5"};
  EXPECT_EQ(made.Problems, problems);
  EXPECT_EQ(ReadBytes(pdf), "an older document");

  for (int item = 1; item <= 4; ++item)
    WriteBoolean(Item(item).child("pdfoptions").child("valve"), false);
  Quote().child("items").remove_child(Item(5));
  const rQuotePDF none = xPDFCreator::MakeQuotePDF(Quote(), dir_ / "none.pdf");
  EXPECT_EQ(none.Pages, 0);
  EXPECT_EQ(none.Problems, std::vector<std::string>{kNothingToPrint});
  EXPECT_FALSE(fs::exists(dir_ / "none.pdf"));
}

TEST_F(QuotePdf, CommandWritesTheSameDocumentAndReportsTheProblems) {
  const fs::path made = dir_ / "made.pdf", command = dir_ / "command.pdf";
  xPDFCreator::MakeQuotePDF(Quote(), made);
  const CliRun run = RunCli({"pdf", (prepared_ / "quote.dqf").string(), command.string()});
  // Written, but two items' documents reported problems.
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.out, "Wrote " + command.string() + " (5 pages)\n");
  EXPECT_EQ(run.err, "item 4: Valve needs resizing.\nerror finding pdf options in item 5\n");
  EXPECT_EQ(ReadBytes(command), ReadBytes(made));
  ExpectReadable(command, 5, dir_);

  const CliRun json =
      RunCli({"pdf", (prepared_ / "quote.dqf").string(), command.string(), "--json"});
  EXPECT_EQ(json.status, 1);
  EXPECT_NE(json.out.find("\"pages\": 5"), std::string::npos) << json.out;
}

TEST_F(QuotePdf, CommandExitsZeroOnlyWhenEveryTickedDocumentPrintedCleanly) {
  // Without the never-sized item 4 and item 5 without options, every ticked
  // document of the three sized items prints.
  Quote().child("items").remove_child(Item(5));
  Quote().child("items").remove_child(Item(4));
  const fs::path quote = dir_ / "clean.dqf", pdf = dir_ / "clean.pdf";
  SaveXmlFile(doc_, quote);
  const CliRun clean = RunCli({"pdf", quote.string(), pdf.string()});
  EXPECT_EQ(clean.status, 0) << clean.err;
  EXPECT_EQ(clean.err, "");
  ExpectReadable(pdf, 5, dir_);

  // The same quote with item 2 stale: still written, status 1, item 2 named.
  WriteBoolean(Process(2).child("management").child("valvereset"), true);
  SaveXmlFile(doc_, quote);
  const CliRun partly = RunCli({"pdf", quote.string(), pdf.string()});
  EXPECT_EQ(partly.status, 1);
  EXPECT_EQ(partly.err, "item 2: Valve needs resizing.\n");
  EXPECT_TRUE(fs::exists(pdf));
}

TEST_F(QuotePdf, CommandWithNothingToPrintFailsAndWritesNothing) {
  for (int item = 1; item <= 3; ++item)
    WriteBoolean(Process(item).child("management").child("valvereset"), true);
  const fs::path quote = dir_ / "stale.dqf", pdf = dir_ / "stale.pdf";
  SaveXmlFile(doc_, quote);
  const CliRun run = RunCli({"pdf", quote.string(), pdf.string()});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("item 1: Valve needs resizing.\n"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Nothing could be printed; " + pdf.string() + " was not written.\n"),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(fs::exists(pdf));

  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"pdf", quote.string()},
        std::vector<std::string>{"pdf", (dir_ / "absent.dqf").string(), pdf.string()},
        std::vector<std::string>{"pdf", quote.string(), pdf.string(), "--write"}}) {
    const CliRun failed = RunCli(bad);
    EXPECT_EQ(failed.status, 2) << bad.size();
    EXPECT_FALSE(failed.err.empty());
  }
}

}  // namespace
