// The trim sheets: one page per section in order, the data rows of each kind,
// the stage table of seven or twelve columns, and the pressure profile drawn
// afresh from the stages rather than taken from the file.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "CliRunner.h"
#include "item/uItemDocument.h"
#include "pdf/uPDFCombo.h"
#include "pdf/uPDFTrim.h"
#include "pdf_test_support.h"
#include "platform/uErrors.h"
#include "platform/uProgramFolders.h"

namespace {

using namespace pdftest;

/// The multi-stage trim item with its sections designed by dorvik trim (a ZZ
/// section of three stages, then a CC section), inside a quote.
class TrimSheets : public ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    SetProgramFolder(DORVIK_BIN_DIR);
    const fs::path file = dir_ / "trim.xml";
    fs::copy_file(fs::path(DORVIK_FIXTURES_DIR) / "trim_liquid.xml", file);
    const CliRun run = RunCli({"trim", file.string(), "--write"});
    ASSERT_EQ(run.status, 0) << run.err;
    pugi::xml_document items;
    ASSERT_TRUE(items.load_file(file.c_str()));
    pugi::xml_node quote = document_.append_child("quote");
    quote.append_child("number").text() = "Q-17";
    quote.append_child("customer").text() = "Acme";
    quote.append_child("items").append_copy(items.child("items").child("item"));
  }
  void TearDown() override {
    SetProgramFolder(DORVIK_BIN_DIR);
    ScratchFolder::TearDown();
  }
  pugi::xml_node Quote() { return document_.child("quote"); }
  pugi::xml_node Item() { return Quote().child("items").child("item"); }
  pugi::xml_node Process() { return Item().child("process"); }
  pugi::xml_node Section(int n) {
    pugi::xml_node s = Process().child("trimdesign").child("sections").first_child();
    for (int i = 1; i < n; ++i) s = s.next_sibling();
    return s;
  }
  void SetEngineeringData(bool engUser, bool sectionAsks) {
    WriteBoolean(FindOrAddChild(Process(), "enguser"), engUser);
    WriteBoolean(FindOrAddChild(Section(1), "printengdata"), sectionAsks);
  }
  static bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  pugi::xml_document document_;
};

TEST_F(TrimSheets, SectionsPrintInOrderEachUnderItsOwnTitleAndHeading) {
  const std::vector<std::string> zz =
      ContentLines(MakeTrimPage("zz", Quote(), Item(), 3, 1)->CreatePage(true));
  EXPECT_TRUE(Has(zz, "38 -26.25  TD /F0 20.25  Tf"));
  EXPECT_TRUE(Has(zz, "-0.2504  Tc 0.4379  Tw (ZZ) Tj"));
  EXPECT_TRUE(Has(zz, "115.5 -14.5  TD (Section 1) Tj"));
  EXPECT_TRUE(Has(zz, "(3) Tj -378 -12 TD")) << "the item number in the header block";
  // A disk stack section second: the disk stack title, moved less.
  Section(2).attribute("type") = "ed";
  const std::vector<std::string> ed =
      ContentLines(MakeTrimPage("ed", Quote(), Item(), 3, 2)->CreatePage(true));
  EXPECT_TRUE(Has(ed, "18 -26.25  TD /F0 20.25  Tf"));
  EXPECT_TRUE(Has(ed, "-0.2504  Tc 0.4379  Tw (Disk Stack) Tj"));
  EXPECT_TRUE(Has(ed, "115.5 -14.5  TD (Section 2) Tj"));

  xPDFCombo combo(dir_ / "trim.pdf", 596, 842);
  Section(2).attribute("type") = "cc";
  MakeTrimDocuments(combo, Quote(), Item(), 1);
  EXPECT_EQ(combo.PageCount(), 2);
}

TEST_F(TrimSheets, DataRowsOfEachKind) {
  const auto zz = MakeTrimPage("zz", Quote(), Item(), 1, 1);
  EXPECT_EQ(zz->SideField[0], "Number of Stages :");
  EXPECT_EQ(zz->SideValue[0], "3");
  EXPECT_EQ(zz->SideField[10], "Cv for Section:");
  EXPECT_EQ(zz->SideField[12], "Passageways :");
  EXPECT_EQ(zz->SideValue[12], "12");
  EXPECT_EQ(zz->SideValue[1], "10000 kPa(a)");
  EXPECT_EQ(zz->SideValue[4], "5 %");
  EXPECT_EQ(zz->SideValue[6], "0.6");
  EXPECT_EQ(zz->SideValue[17], "269 kW");
  EXPECT_EQ(zz->SideField[13], "") << "a ZZ section has no disk thickness";

  const auto cc = MakeTrimPage("cc", Quote(), Item(), 1, 2);
  EXPECT_EQ(cc->SideField[0], "Holes Cv for Section:") << "the holes alone, as the page says";
  EXPECT_EQ(cc->SideValue[1], "25.5 mm");
  EXPECT_EQ(cc->SideField[3], "Number of holes :");
  EXPECT_EQ(cc->SideValue[3], "22");
  EXPECT_EQ(cc->SideValue[4], "5.986 mm");
  EXPECT_TRUE(std::all_of(cc->SideField.begin() + 10, cc->SideField.end(),
                          [](const std::string& f) { return f.empty(); }));
  const std::vector<std::string> lines = ContentLines(cc->CreatePage(true));
  EXPECT_FALSE(Has(lines, "/F2 9  Tf") && Has(lines, "(Stage) Tj 40 0  TD")) << "no stage table";
  EXPECT_FALSE(Has(lines, "1 0 0 1 75 75 cm")) << "no graph";
}

struct rColumnsCase {
  const char* name;
  bool engUser, sectionAsks;
  std::size_t columns;
};

class TrimColumns : public TrimSheets, public testing::WithParamInterface<rColumnsCase> {};

TEST_P(TrimColumns, StageTableHasSevenColumnsUnlessEngineeringDataArePrinted) {
  SetEngineeringData(GetParam().engUser, GetParam().sectionAsks);
  const auto page = MakeTrimPage("zz", Quote(), Item(), 1, 1);
  const auto used = std::count_if(page->TableField.begin(), page->TableField.begin() + 12,
                                  [](const std::string& f) { return !f.empty(); });
  EXPECT_EQ(static_cast<std::size_t>(used), GetParam().columns);
  ASSERT_EQ(page->TableValue.size(), 3u);
  EXPECT_EQ(page->TableValue[0].size(), GetParam().columns);
  EXPECT_EQ(page->TableValue[2][0], "3");
  EXPECT_EQ(page->TableValue[0][1], "1.88");
  const bool velocityHead = page->SideField[8] == "Exit Velocity Head :";
  EXPECT_EQ(velocityHead, GetParam().columns == 12);
  if (velocityHead) {
    EXPECT_EQ(page->SideValue[8], "634 kPa ?") << "the last stage's velocity head";
    EXPECT_EQ(page->TableField[11], "Diameter");
    EXPECT_EQ(page->TableField[12 + 8], "[ mm² ]");
  }
  // Headings and units always fill twelve places (stage, ratio and the flow
  // coefficient have no unit); values only the used columns.
  const std::vector<std::string> lines = ContentLines(page->CreatePage(true));
  const long unused = 12 - static_cast<long>(GetParam().columns);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "() Tj 40 0  TD"), 2 * unused + 3);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "40 36 TD"),
            static_cast<long>(GetParam().columns));
  EXPECT_TRUE(Has(lines, "(1) Tj 0 -12  TD"));
}

INSTANTIATE_TEST_SUITE_P(Names, TrimColumns,
                         testing::Values(rColumnsCase{"Neither", false, false, 7},
                                         rColumnsCase{"EngineeringUserOnly", true, false, 7},
                                         rColumnsCase{"SectionOnly", false, true, 7},
                                         rColumnsCase{"Both", true, true, 12}),
                         [](const testing::TestParamInfo<rColumnsCase>& c) {
                           return std::string(c.param.name);
                         });

TEST_F(TrimSheets, GraphIsDrawnFromTheStagesNotPastedFromTheFile) {
  const auto drawn = MakeTrimPage("zz", Quote(), Item(), 1, 1);
  ASSERT_FALSE(drawn->graph.empty());
  Section(1).child("pdfgraph").text() = "Q Q ET (pasted) Tj";
  const auto page = MakeTrimPage("zz", Quote(), Item(), 1, 1);
  EXPECT_EQ(page->graph, drawn->graph);
  const std::string content = page->CreatePage(true);
  EXPECT_EQ(content.find("pasted"), std::string::npos);
  EXPECT_NE(content.find("q\r\n1 0 0 1 75 75 cm\r\n0.75 w\r\n"), std::string::npos);
  EXPECT_NE(content.find("(Pressure [kPa\\(a\\)]) Tj"), std::string::npos);
}

TEST_F(TrimSheets, AStagePressureTheGraphCannotHoldIsReportedNotWritten) {
  // 1e308 of the stage's pressure unit after stage 2 puts its bar's top
  // about 1e307 points up: the graph used to write it "1.3e+307".
  pugi::xml_node stage = Section(1).child("stagedata").child("stage").next_sibling("stage");
  ASSERT_TRUE(stage.child("p2"));
  stage.child("p2").text() = "1e308";
  const auto page = MakeTrimPage("zz", Quote(), Item(), 1, 1);
  EXPECT_TRUE(page->graph.empty());
  EXPECT_EQ(page->graphProblem,
            "Section 1 graph: The pressure after stage 2 lies outside the graph, above the "
            "section inlet pressure or below 0 kPa(a).");
  EXPECT_EQ(BadNumbers(page->CreatePage(true)), std::vector<std::string>{});
}

struct rFlagCase {
  const char* type;
  const char* flag;
  const char* message;
};

class TrimFlags : public TrimSheets, public testing::WithParamInterface<rFlagCase> {};

TEST_P(TrimFlags, StaleTrimIsNotPrinted) {
  Process().child("management").child(GetParam().flag).text() = "true";
  try {
    MakeTrimPage(GetParam().type, Quote(), Item(), 1, 1);
    FAIL() << "expected an error";
  } catch (const xError& e) {
    EXPECT_STREQ(e.what(), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, TrimFlags,
    testing::Values(rFlagCase{"ed", "trimreset", "Disk Stack needs resizing."},
                    rFlagCase{"ed", "trimrecalc", "Disk Stack needs recalculating."},
                    rFlagCase{"zz", "trimreset", "ZZ needs resizing."},
                    rFlagCase{"zz", "trimrecalc", "ZZ needs recalculating."},
                    rFlagCase{"cc", "trimreset", "CC needs resizing."},
                    rFlagCase{"cc", "trimrecalc", "CC needs recalculating."}),
    [](const testing::TestParamInfo<rFlagCase>& c) {
      return std::string(c.param.type) + "_" + c.param.flag;
    });

TEST_F(TrimSheets, MissingSectionOrUnknownTypeEndsTheDocumentKeepingEarlierPages) {
  Section(2).child("number").text() = "7";
  xPDFCombo combo(dir_ / "trim.pdf", 596, 842);
  try {
    MakeTrimDocuments(combo, Quote(), Item(), 1);
    FAIL() << "expected an error";
  } catch (const xError& e) {
    EXPECT_STREQ(e.what(), "Error loading section data.");
  }
  EXPECT_EQ(combo.PageCount(), 1);
  EXPECT_THROW(MakeTrimPage("xx", Quote(), Item(), 1, 1), xError);
}

TEST_F(TrimSheets, WrittenSheetsAreReadAndDrawnByRealReadersAndTheItemIsUnchanged) {
  std::ostringstream before;
  Quote().print(before);
  const fs::path pdf = dir_ / "trim.pdf";
  EXPECT_TRUE(xPDFTrim(Quote(), Item(), 1).MakePDF(pdf).empty());
  std::ostringstream after;
  Quote().print(after);
  EXPECT_EQ(after.str(), before.str()) << "printing only reads";
  ExpectQpdfClean(pdf);
  EXPECT_EQ(CheckCrossReference(ReadBytes(pdf)), 13) << "8 fixed, two pages, one logo";
  const std::string text = PdfText(pdf);
  for (const char* expected : {"ZZ", "CC", "Section 1", "Section 2", "Number of Stages :",
                               "Number of holes :", "deltaP", "Stages", "Pressure [kPa(a)]"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in:\n" << text;
  ExpectEveryPageDrawnWithLogo(pdf, 2, dir_);
  KeepArtefact(pdf, "trim_sheets.pdf");
}

TEST_F(TrimSheets, ALongStageTableRunsOnOverPagesAndLeavesTheGraphClear) {
  struct rCase {
    int stages;
    std::size_t pages;
  };
  pugi::xml_node stages = Section(1).child("stagedata");
  const pugi::xml_node first = stages.child("stage");
  for (const rCase& c : {rCase{16, 1}, rCase{20, 2}, rCase{40, 2}, rCase{75, 3}}) {
    SCOPED_TRACE(c.stages);
    while (stages.last_child() != first) stages.remove_child(stages.last_child());
    for (int n = 2; n <= c.stages; ++n) stages.append_copy(first);
    const auto page = MakeTrimPage("zz", Quote(), Item(), 1, 1);
    ASSERT_EQ(page->Pages().size(), c.pages);
    const fs::path pdf = dir_ / ("trim_" + std::to_string(c.stages) + ".pdf");
    {
      xPDFCombo combo(pdf, 596, 842);
      EXPECT_TRUE(page->MakePDF(combo).empty());
      combo.CreateFile();
    }
    ExpectQpdfClean(pdf);

    // Every stage number once in the Stage column, and on the one page with
    // the graph every row above the graph's top (its axis title).
    const std::vector<rPlacedWord> words = PlacedWords(pdf, dir_);
    std::vector<int> printed;
    int graphPage = 0;
    double graphTop = 0;
    for (const rPlacedWord& w : words) {
      if (w.text != "Pressure" || w.x < 80) continue;  // the graph's axis title
      EXPECT_EQ(graphPage, 0) << "one graph";
      graphPage = w.page;
      graphTop = w.top;
    }
    ASSERT_GT(graphPage, 0);
    for (const rPlacedWord& w : words) {
      if (std::abs(w.x - 75) > 0.5 || w.text.find_first_not_of("0123456789") != std::string::npos)
        continue;
      printed.push_back(std::stoi(w.text));
      EXPECT_LT(w.bottom, 842);
      if (w.page == graphPage) {
        EXPECT_LT(w.bottom, graphTop) << "row " << w.text << " runs into the graph";
      }
    }
    std::sort(printed.begin(), printed.end());
    std::vector<int> expected(static_cast<std::size_t>(c.stages));
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(printed, expected);
    if (c.stages == 40) KeepArtefact(pdf, "trim_long_table.pdf");
  }
}

TEST_F(TrimSheets, ItemWithoutTrimDesignHasNoTrimSheets) {
  Process().remove_child("trimdesign");
  xPDFCombo combo(dir_ / "trim.pdf", 596, 842);
  MakeTrimDocuments(combo, Quote(), Item(), 1);
  EXPECT_EQ(combo.PageCount(), 0);
}

}  // namespace
