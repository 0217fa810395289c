// The actuator sheet: data rows, the force table whose hidden cells keep the
// column spacing, the drawings named by the item and the file real readers take.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "pdf/uPDFActuator.h"
#include "pdf/uPDFCombo.h"
#include "pdf/uPDFPagePictures.h"
#include "pdf_test_support.h"
#include "platform/uErrors.h"
#include "platform/uProgramFolders.h"

namespace {

using namespace pdftest;

constexpr const char* kQuote = R"(<quote><number>Q-17</number><items><item><tag>FV-101</tag>
<process><flowdirn>Over</flowdirn>
<units><pressure>bar(a)</pressure><pressuredrop>bar</pressuredrop><airsupply>bar(g)</airsupply>
<force>kN</force><distance>mm</distance></units>
<valve><name>G50-4x4</name></valve>
<management><actuatorreset>false</actuatorreset><actuatorrecalc>false</actuatorrecalc></management>
<actuator><type>Spring Return</type><model>SR-100</model><spring>Fail Closed</spring>
<failaction>Close</failaction><shutoff>Class IV</shutoff><seatmaterial>Metal</seatmaterial>
<packingmaterial>PTFE</packingmaterial><seatloading>7.1234</seatloading><pshutoff>40</pshutoff>
<psupply>5.5</psupply><balanced>false</balanced><stemdia>12.7</stemdia><seatdia>81.3</seatdia>
<sleevedia>90</sleevedia><precompression>12.345</precompression><springrate>0.5</springrate>
<packingfriction>0.9</packingfriction><stroke>51</stroke>
<imgclosed>actuators/sr_fc_closed.jpg</imgclosed><imgopen>actuators\sr_fc_open.jpg</imgopen>
<forces/></actuator></process></item></items></quote>)";

constexpr const char* kCases[7][2] = {{"closed", "airfailure"}, {"closed", "opening"},
                                      {"closed", "closing"},    {"open", "opening"},
                                      {"open", "closing"},      {"open", "airfailure"},
                                      {"mid", "modulating"}};
constexpr const char* kForces[6] = {"spring", "air", "packing", "line", "seat", "nett"};

class ActuatorSheet : public ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    SetProgramFolder(DORVIK_BIN_DIR);
    ASSERT_TRUE(document_.load_string(kQuote));
    // Every force visible, value 1.2345 × case number, pointing down, normal colour.
    pugi::xml_node forces = Actuator().child("forces");
    for (int c = 0; c < 7; ++c) {
      pugi::xml_node group = forces.child(kCases[c][0]) ? forces.child(kCases[c][0])
                                                         : forces.append_child(kCases[c][0]);
      pugi::xml_node loadCase = group.append_child(kCases[c][1]);
      for (const char* name : kForces) {
        pugi::xml_node force = loadCase.append_child(name);
        force.text() = std::to_string(1.2345 * (c + 1)).c_str();
        force.append_attribute("visible") = "true";
        force.append_attribute("dirn") = "down";
        force.append_attribute("colour") = "normal";
      }
    }
  }
  void TearDown() override {
    SetProgramFolder(DORVIK_BIN_DIR);
    ScratchFolder::TearDown();
  }
  pugi::xml_node Quote() { return document_.child("quote"); }
  pugi::xml_node Item() { return Quote().child("items").child("item"); }
  pugi::xml_node Actuator() { return Item().child("process").child("actuator"); }
  pugi::xml_node Force(int loadCase, const char* name) {
    return Actuator().child("forces").child(kCases[loadCase - 1][0]).child(kCases[loadCase - 1][1]).child(name);
  }
  /// The lines of the force cells: from the move to the first cell to the spec heading.
  std::vector<std::string> CellLines(const std::vector<std::string>& lines) {
    const auto first = std::find(lines.begin(), lines.end(), "45.84 0  TD");
    const auto last = std::find(lines.begin(), lines.end(), "-8.88 -60  TD");
    EXPECT_NE(first, lines.end());
    EXPECT_NE(last, lines.end());
    return {first + 1, last};
  }
  pugi::xml_document document_;
};

TEST_F(ActuatorSheet, GeneralRowsShowShutOffPressureAsADifference) {
  // 40 stored in bar(a) figures is a drop of 40 bar, as the datasheet prints it.
  const xPDFActuator sheet(Quote(), Item());
  EXPECT_EQ(sheet.HeaderValue[0], "Q-17");
  EXPECT_EQ(sheet.HeaderValue[1], "FV-101");
  EXPECT_EQ(sheet.GeneralField[10], "Shut Off Pressure");
  EXPECT_EQ(sheet.GeneralValue[10], "40 bar");
  EXPECT_EQ(sheet.GeneralValue[9], "7.12 kN/mm");
  EXPECT_EQ(sheet.GeneralValue[11], "5.5 bar(g)");
  EXPECT_EQ(sheet.GeneralValue[12], "No");
  const std::vector<std::string> lines = ContentLines(sheet.CreatePage(true, true, true));
  const std::vector<std::string> expected = {"BT", "90 675 TD", "/F3 9  Tf",
                                             "(Quote Number) Tj 240 0  TD",
                                             "(Tag Number) Tj -145 0  TD", "/F2 9  Tf",
                                             "(Q-17) Tj 240 0  TD", "(FV-101) Tj -335 -12  TD",
                                             "0 -12  TD", "/F3 9  Tf",
                                             "(Actuator Type) Tj 240 0  TD",
                                             "(Valve Model) Tj -145 0  TD"};
  ASSERT_GT(lines.size(), 15 + expected.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 15, lines.begin() + 15 + expected.size()),
            expected);
}

TEST_F(ActuatorSheet, ALongTagIsShortenedBeforeThePageEdgeAndSaidSo) {
  Item().child("tag").text() = std::string(2000, 'T').c_str();
  const xPDFActuator sheet(Quote(), Item());
  // The tag stands at x 425; 141 points take 24 T of 5.499 points (611/1000
  // of 9) and the ellipsis of 9: 131.98 + 9 = 140.98, a 25th would pass 141.
  EXPECT_EQ(sheet.HeaderValue[1], std::string(24, 'T') + "\u2026");
  EXPECT_EQ(sheet.Shortened, std::vector<std::string>{"The Tag Number is too long for its box on "
                                                      "the page and is printed shortened."});
  const fs::path pdf = dir_ / "long_tag.pdf";
  EXPECT_EQ(sheet.MakePDF(pdf), sheet.Shortened);
  ExpectQpdfClean(pdf);
}

TEST_F(ActuatorSheet, SpecificationRowsListTheSleeveOnlyWhenBalanced) {
  const xPDFActuator unbalanced(Quote(), Item());
  const std::vector<std::string> six = {"Stem Diameter",        "Seat Diameter",
                                        "Maximum Spring Force", "Spring Rate",
                                        "Packing Friction",     "Stroke"};
  EXPECT_EQ(unbalanced.SpecField, six);
  EXPECT_EQ(unbalanced.SpecValue[2], "12.3 kN");
  EXPECT_EQ(unbalanced.SpecValue[3], "0.5 kN/mm");
  Actuator().child("balanced").text() = "true";
  const xPDFActuator balanced(Quote(), Item());
  ASSERT_EQ(balanced.SpecField.size(), 7u);
  EXPECT_EQ(balanced.SpecField[2], "Sleeve Diameter");
  EXPECT_EQ(balanced.SpecValue[2], "90 mm");
  EXPECT_EQ(balanced.GeneralValue[12], "Yes");
}

TEST_F(ActuatorSheet, VisibleCellsShowArrowValueAndUnit) {
  Force(2, "spring").attribute("dirn") = "up";
  Force(3, "spring").attribute("colour") = "error";
  const std::vector<std::string> cells =
      CellLines(ContentLines(xPDFActuator(Quote(), Item()).CreatePage(true, true, true)));
  const std::vector<std::string> firstTwo = {
      "/F5 7  Tf", "(\\257) Tj 5 0  TD", "/F3 7  Tf", "(1.23 kN) Tj", "86.68 0  TD",
      "/F5 7  Tf", "(\\255) Tj 5 0  TD", "/F3 7  Tf", "(2.47 kN) Tj", "138.76 0  TD",
      "/F5 7  Tf", "(\\257) Tj 5 0  TD", "/F4 7  Tf", "(3.7 kN) Tj", "-96.68 0  TD"};
  ASSERT_GT(cells.size(), firstTwo.size());
  EXPECT_EQ(std::vector<std::string>(cells.begin(), cells.begin() + 15), firstTwo);
  // The seat row carries the rate unit.
  EXPECT_NE(std::find(cells.begin(), cells.end(), "(8.64 kN/mm) Tj"), cells.end());
  EXPECT_EQ(std::count(cells.begin(), cells.end(), "0 -19.44  TD"), 6);
}

TEST_F(ActuatorSheet, HiddenForcesLeaveTheirCellEmptyButKeepTheSpacing) {
  for (const char* name : kForces) Force(4, name).attribute("visible") = "false";
  Force(1, "spring").remove_attribute("visible");
  const std::vector<std::string> cells =
      CellLines(ContentLines(xPDFActuator(Quote(), Item()).CreatePage(true, true, true)));
  EXPECT_EQ(cells.front(), "91.68 0  TD") << "the first spring cell is empty";
  EXPECT_EQ(std::count(cells.begin(), cells.end(), "137.52 0  TD"), 6) << "load case 4 is empty";
  EXPECT_EQ(std::count(cells.begin(), cells.end(), "/F5 7  Tf"), 6 * 7 - 7);
  // Every row's moves add up to nothing, so each row ends where it started.
  double x = 0;
  for (const std::string& line : cells) {
    std::istringstream in(line);
    std::vector<std::string> tokens;
    for (std::string token; in >> token;) tokens.push_back(token);
    if (tokens.size() < 3 || tokens.back() != "TD") continue;
    const double dx = std::stod(tokens[tokens.size() - 3]);
    const double dy = std::stod(tokens[tokens.size() - 2]);
    if (dy != 0) {
      EXPECT_NEAR(x, 0, 1e-9) << "a row ended away from its start";
      x = 0;
      continue;
    }
    x += dx;
  }
}

TEST_F(ActuatorSheet, DrawingsOfTheItemAreShownWithTheLogo) {
  const fs::path pdf = dir_ / "actuator.pdf";
  EXPECT_TRUE(xPDFActuator(Quote(), Item()).MakePDF(pdf).empty());
  ExpectQpdfClean(pdf);
  EXPECT_EQ(CheckCrossReference(ReadBytes(pdf)), 13) << "8 fixed, one page, two drawings, logo";
  const std::string text = PdfText(pdf);
  for (const char* expected : {"Actuator", "Closed Position", "Open Position", "Net Forces",
                               "Specification Data", "40 bar", "SR-100", "↓"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in:\n" << text;
  ExpectEveryPageDrawnWithLogo(pdf, 1, dir_);
  KeepArtefact(pdf, "actuator_sheet.pdf");
}

struct rPictureCase {
  const char* name;
  const char* imgclosed;
};

class ActuatorPictures : public ActuatorSheet,
                         public testing::WithParamInterface<rPictureCase> {};

TEST_P(ActuatorPictures, PictureThatCannotBeShownIsLeftOffAndReported) {
  Actuator().child("imgclosed").text() = GetParam().imgclosed;
  pugi::xml_document before;
  before.append_copy(Quote());
  const fs::path pdf = dir_ / "actuator.pdf";
  xPDFCombo combo(pdf, 596, 842);
  try {
    MakeActuatorDocument(combo, Quote(), Item(), 1);
    FAIL() << "expected the picture to be reported";
  } catch (const xError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().imgclosed), std::string::npos) << e.what();
  }
  ASSERT_EQ(combo.PageCount(), 1) << "the page stays, without the picture";
  combo.CreateFile();
  const std::string bytes = ReadBytes(pdf);
  EXPECT_EQ(bytes.find("/im1"), std::string::npos);
  EXPECT_NE(bytes.find("/im2 Do"), std::string::npos);
  ExpectQpdfClean(pdf);
  ExpectEveryPageDrawnWithLogo(pdf, 1, dir_);
  std::ostringstream was, is;
  before.save(was);
  Quote().print(is);
  EXPECT_EQ(is.str(), was.str().substr(was.str().find("<quote>"))) << "printing only reads";
}

INSTANTIATE_TEST_SUITE_P(
    Names, ActuatorPictures,
    testing::Values(rPictureCase{"Missing", "actuators/none.jpg"},
                    rPictureCase{"NotAJpeg", "dorvik.db"},
                    rPictureCase{"ClimbsOut", "../../etc/passwd"},
                    rPictureCase{"ClimbsOutBackslash", "actuators\\..\\..\\secret.jpg"},
                    rPictureCase{"Absolute", "/etc/passwd"},
                    rPictureCase{"Drive", "C:\\pictures\\closed.jpg"}),
    [](const testing::TestParamInfo<rPictureCase>& c) { return std::string(c.param.name); });

TEST(ProgramPictureFile, RelativeNamesStayInsideTheProgramFolder) {
  SetProgramFolder("/opt/dorvik");
  EXPECT_EQ(ProgramPictureFile("actuators/a.jpg"), fs::path("/opt/dorvik/actuators/a.jpg"));
  EXPECT_EQ(ProgramPictureFile("actuators\\a.jpg"), fs::path("/opt/dorvik/actuators/a.jpg"));
  EXPECT_EQ(ProgramPictureFile(""), std::nullopt);
  EXPECT_EQ(ProgramPictureFile("a/../../b.jpg"), std::nullopt);
  SetProgramFolder(DORVIK_BIN_DIR);
}

struct rFlagCase {
  const char* flag;
  const char* message;
};

class ActuatorFlags : public ActuatorSheet, public testing::WithParamInterface<rFlagCase> {};

TEST_P(ActuatorFlags, StaleActuatorIsNotPrinted) {
  Item().child("process").child("management").child(GetParam().flag).text() = "true";
  xPDFCombo combo(dir_ / "a.pdf", 596, 842);
  try {
    MakeActuatorDocument(combo, Quote(), Item(), 1);
    FAIL() << "expected an error";
  } catch (const xError& e) {
    EXPECT_STREQ(e.what(), GetParam().message);
  }
  EXPECT_EQ(combo.PageCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Names, ActuatorFlags,
                         testing::Values(rFlagCase{"actuatorreset", "Actuator needs resizing."},
                                         rFlagCase{"actuatorrecalc",
                                                   "Actuator needs recalculating."}),
                         [](const testing::TestParamInfo<rFlagCase>& c) {
                           return std::string(c.param.flag);
                         });

}  // namespace
