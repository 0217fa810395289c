// The specification sheet: its rules at their edges, locks, revisions, and
// the section it is kept in.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>

#include "platform/uProgramFolders.h"
#include "reference/uDatabase.h"
#include "sheets/uSpecSheet.h"

namespace fs = std::filesystem;
using Options = std::vector<std::string>;

namespace {

class SpecSheet : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    SetProgramFolder(DORVIK_BIN_DIR);
    db_ = std::make_unique<xDBConnection>(ReferenceDatabasePath());
  }
  static void TearDownTestSuite() { db_.reset(); }

  static xSpecContext Context() {
    xSpecContext c;
    c.pressure = 10;
    c.tmax = 100;
    c.tmin = 20;
    c.diameter = 100;
    c.size = "4\"";
    c.vlvtype = "Globe";
    c.prating = "ASME 300#";
    c.trim = "Standard";
    c.flowchar = "Linear";
    c.flowdirn = "Under";
    c.shutoff = "Class IV";
    c.packing = "Graphite Braid";
    c.actuatorType = "Spring Return Piston";
    c.actuatorModel = "PA-200";
    c.spring = "Medium";
    c.failAction = "Fail Closed";
    return c;
  }
  static xSpecSheet Sheet(const xSpecContext& c, pugi::xml_node section = {}) {
    xSpecSheet sheet = LoadSpecFields(*db_);
    ReadSpecSection(sheet, section);
    ApplySpecRules(*db_, sheet, c);
    return sheet;
  }
  static const xSpecField& Field(xSpecSheet& sheet, const char* tab, int k) {
    return *sheet.Tab(tab)->Field(k);
  }
  static inline std::unique_ptr<xDBConnection> db_;
};

// --- Pressure and temperature -----------------------------------------------

struct BonnetCase {
  const char* name;
  double pressure, tmax;
  Options guides;   // Bonnet field 3
  Options gaskets;  // Bonnet field 6
};

class BonnetLimits : public SpecSheet, public testing::WithParamInterface<BonnetCase> {};

TEST_P(BonnetLimits, PruneGuidesAndGaskets) {
  xSpecContext c = Context();
  c.pressure = GetParam().pressure;
  c.tmax = GetParam().tmax;
  xSpecSheet sheet = Sheet(c);
  EXPECT_EQ(Field(sheet, "Bonnet", 3).options, GetParam().guides);
  EXPECT_EQ(Field(sheet, "Bonnet", 6).options, GetParam().gaskets);
  EXPECT_EQ(Field(sheet, "Bonnet", 3).selected, 0);
}

const Options kAllGuides = {"PTFE Guide", "Stellite Guide", "Hardened StSt Guide"};
const Options kAllGaskets = {"PTFE", "Spiral Wound Graphite", "Metal Ring"};

// By hand: 310 °C: 100 − 0.65 × 310 = −101.5 < 20 and 360 − 1.7 × 310 = −167 < 20;
// 100 °C: 100 − 65 = 35, so 35 bar(a) keeps entry 1 and 35.1 does not.
INSTANTIATE_TEST_SUITE_P(
    Edges, BonnetLimits,
    testing::Values(
        BonnetCase{"HotAt310And20Bar", 20, 310, {"Stellite Guide"},
                   {"Spiral Wound Graphite", "Metal Ring"}},
        BonnetCase{"AtTheGuideLimit", 35, 100, kAllGuides, kAllGaskets},
        BonnetCase{"JustAboveTheGuideLimit", 35.1, 100, {"Stellite Guide", "Hardened StSt Guide"},
                   kAllGaskets},
        BonnetCase{"At300NothingHotIsRemoved", 1, 300, {"Stellite Guide", "Hardened StSt Guide"},
                   {"Spiral Wound Graphite", "Metal Ring"}}),
    [](const auto& row) { return std::string(row.param.name); });

// --- Diameter and rating ------------------------------------------------------

struct EndsCase {
  const char* name;
  double diameter;
  const char* rating;
  Options ends;  // Body field 5
};

class EndConnections : public SpecSheet, public testing::WithParamInterface<EndsCase> {};

TEST_P(EndConnections, FollowSizeAndRating) {
  xSpecContext c = Context();
  c.diameter = GetParam().diameter;
  c.prating = GetParam().rating;
  xSpecSheet sheet = Sheet(c);
  EXPECT_EQ(Field(sheet, "Body", 5).options, GetParam().ends);
  EXPECT_EQ(Field(sheet, "Body", 5).selected, 0);
}

const Options kAllEnds = {"Integral RF", "Separable", "Screwed", "Socket Weld"};

INSTANTIATE_TEST_SUITE_P(
    Edges, EndConnections,
    testing::Values(EndsCase{"D100WithFourthRating", 100, "ASME 900#", {"Separable"}},
                    EndsCase{"D79KeepsAll", 79, "ASME 150#", kAllEnds},
                    EndsCase{"D80DropsScrewedEnds", 80, "ASME 150#", {"Integral RF", "Separable"}},
                    EndsCase{"D149WithThirdRating", 149, "ASME 600#", {"Integral RF", "Separable"}},
                    EndsCase{"D150DropsIntegral", 150, "ASME 150#", {"Separable"}},
                    EndsCase{"BespokeBore52_5", 52.5, "ASME 600#", kAllEnds}),
    [](const auto& row) { return std::string(row.param.name); });

// --- Locks ----------------------------------------------------------------------

TEST_F(SpecSheet, UnlistedRatingIsAddedAndLocked) {
  xSpecContext c = Context();
  c.prating = "ASME 4500#";
  xSpecSheet sheet = Sheet(c);
  const xSpecField& rating = Field(sheet, "Body", 4);
  EXPECT_EQ(rating.Text(), "ASME 4500#");
  EXPECT_TRUE(rating.disabled);
  EXPECT_EQ(rating.options.front(), "ASME 150#");  // the listed ratings stay
}

TEST_F(SpecSheet, FlangeMaterialIsFreeOnlyForSeparableFlanges) {
  xSpecSheet sheet = Sheet(Context());
  EXPECT_EQ(Field(sheet, "Body", 5).Text(), "Integral RF");
  EXPECT_TRUE(Field(sheet, "Body", 7).disabled);
  sheet.Tab("Body")->Field(5)->Select("Separable");
  UpdateFlangeMaterial(sheet);
  EXPECT_FALSE(Field(sheet, "Body", 7).disabled);
}

TEST_F(SpecSheet, ActuatorFailActionLocksItsEntry) {
  xSpecContext c = Context();
  c.failAction = "Fail Open";
  xSpecSheet sheet = Sheet(c);
  const xSpecField& fail = Field(sheet, "Actuator", 4);
  EXPECT_EQ(fail.options, (Options{"Fail Closed", "Fail Open"}));
  EXPECT_EQ(fail.Text(), "Fail Open");
  EXPECT_TRUE(fail.disabled);
}

TEST_F(SpecSheet, EdDiskStackOffersItsTwoForms) {
  xSpecContext c = Context();
  c.trim = "ED Disk Stack";
  xSpecSheet sheet = Sheet(c);
  EXPECT_EQ(Field(sheet, "Trim", 1).options,
            (Options{"ED Disk Stack - StSt", "ED Disk Stack - Bronze"}));
  EXPECT_FALSE(Field(sheet, "Trim", 1).disabled);
}

TEST_F(SpecSheet, NoPlatesLeaveTheDownstreamDevicesUnchosen) {
  xSpecSheet sheet = Sheet(Context());
  EXPECT_EQ(Field(sheet, "Downstream Devices", 1).Text(), "None");
  EXPECT_EQ(Field(sheet, "Downstream Devices", 2).Text(), "None");
}

TEST_F(SpecSheet, TwoPlatesLockTwoPlateFieldsAndLeaveTheThirdFree) {
  xSpecContext c = Context();
  c.plateSizes = {"4\"", "6\""};
  xSpecSheet sheet = Sheet(c);
  EXPECT_EQ(Field(sheet, "Downstream Devices", 1).Text(), "Diffuser Plate");
  EXPECT_EQ(Field(sheet, "Downstream Devices", 3).Text(), "4\"");
  EXPECT_TRUE(Field(sheet, "Downstream Devices", 3).disabled);
  EXPECT_EQ(Field(sheet, "Downstream Devices", 4).Text(), "6\"");
  EXPECT_FALSE(Field(sheet, "Downstream Devices", 5).disabled);
}

TEST_F(SpecSheet, PositionerNoneBlanksItsListsAndTakesTheLastAccessories) {
  pugi::xml_document doc;
  pugi::xml_node section = doc.append_child("specsheet");
  section.append_child("item32").text() = "None";  // Positioner type
  xSpecSheet sheet = Sheet(Context(), section);
  EXPECT_EQ(Field(sheet, "Positioner", 3).options, (Options{" "}));
  for (int k : {6, 7, 8}) {
    EXPECT_EQ(Field(sheet, "Positioner", k).Text(), "None") << "field " << k;
  }
}

// --- Face to face ---------------------------------------------------------------

TEST_F(SpecSheet, FaceToFaceShowsTheOneStoredDimensionElseNA) {
  xSpecContext c = Context();
  c.diameter = 50;  // screwed ends are offered up to 3"
  xSpecSheet sheet = Sheet(c);
  sheet.Tab("Body")->Field(6)->Select("ASME 300#");
  UpdateFaceToFace(*db_, sheet);
  EXPECT_EQ(Field(sheet, "Body", 8).Text(), "368 mm");  // 4" class 300 RF
  sheet.Tab("Body")->Field(5)->Select("Screwed");
  UpdateFaceToFace(*db_, sheet);
  EXPECT_EQ(Field(sheet, "Body", 8).options, (Options{"N/A"}));
}

TEST(SpecFaceToFace, TwoStoredDimensionsShowNA) {
  const fs::path path =
      fs::temp_directory_path() / ("dorvik_f2f_" + std::to_string(::getpid()) + ".db");
  fs::remove(path);
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(raw,
                         "CREATE TABLE Spec_Face2face (VlvSize TEXT, Flange TEXT, Rating TEXT, "
                         "Value TEXT); INSERT INTO Spec_Face2face VALUES ('1\"','F','R','184 mm'), "
                         "('1\"','F','R','190 mm');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(raw);
  {
    xDBConnection db(path.string());
    xSpecSheet sheet;
    xSpecTab body{"Body", {}};
    for (int k = 1; k <= 8; ++k) {
      xSpecField field;
      field.number = k;
      field.options = {"x"};
      field.selected = 0;
      body.fields.push_back(field);
    }
    body.fields[0].options = {"1\""};
    body.fields[4].options = {"F"};
    body.fields[5].options = {"R"};
    sheet.tabs.push_back(body);
    UpdateFaceToFace(db, sheet);
    EXPECT_EQ(sheet.Tab("Body")->Field(8)->Text(), "N/A");
  }
  fs::remove(path);
}

// --- Stored section and revisions -------------------------------------------------

TEST_F(SpecSheet, ChoicesCustomTextsLocksAndRevisionsSurviveSaveAndLoad) {
  xSpecSheet sheet = Sheet(Context());
  xSpecField& packing = *sheet.Tab("Bonnet")->Field(5);
  packing.custom = true;
  packing.customText = "Graphite braid, anti-extrusion rings";
  packing.rev = 2;
  sheet.Tab("Other")->Field(1)->Select("Offshore System");
  sheet.revisionCount = 2;
  sheet.revisions[1] = {46000, "JK"};
  sheet.notes[4] = "Tag 'FV-101'";
  sheet.percentFlash = "12";

  pugi::xml_document doc;
  pugi::xml_node section = doc.append_child("specsheet");
  WriteSpecSection(sheet, section);
  xSpecSheet again = LoadSpecFields(*db_);
  ReadSpecSection(again, section);

  const xSpecField& read = *again.Tab("Bonnet")->Field(5);
  EXPECT_TRUE(read.custom);
  EXPECT_EQ(read.customText, "Graphite braid, anti-extrusion rings");
  EXPECT_EQ(read.Text(), "Graphite Braid");
  EXPECT_TRUE(read.disabled);
  EXPECT_EQ(read.rev, 2);
  EXPECT_EQ(again.Tab("Other")->Field(1)->Text(), "Offshore System");
  EXPECT_EQ(again.revisionCount, 2);
  EXPECT_EQ(again.revisions[1].date, 46000);
  EXPECT_EQ(again.revisions[1].initials, "JK");
  EXPECT_EQ(again.notes[4], "Tag 'FV-101'");
  EXPECT_EQ(again.percentFlash, "12");
}

TEST_F(SpecSheet, UnlistedStoredChoiceSelectsEntryOne) {
  pugi::xml_document doc;
  pugi::xml_node section = doc.append_child("specsheet");
  section.append_child("item67").text() = "Gold Leaf";  // Other: Painting
  xSpecSheet sheet = Sheet(Context(), section);
  EXPECT_EQ(Field(sheet, "Other", 1).Text(), "Standard Epoxy");
}

struct RevisionCase {
  const char* name;
  const char* tab;
  int rev;
  int chosen;
  int count;          // after the choice
  const char* refusal;  // "" when accepted
};

class RevisionChoice : public SpecSheet, public testing::WithParamInterface<RevisionCase> {};

TEST_P(RevisionChoice, KeepsRevisionsInUse) {
  xSpecSheet sheet = Sheet(Context());
  sheet.revisionCount = 3;
  sheet.Tab(GetParam().tab)->Field(1)->rev = GetParam().rev;
  const std::optional<std::string> refusal = ChooseRevisionCount(sheet, GetParam().chosen);
  EXPECT_EQ(refusal.value_or(""), GetParam().refusal);
  EXPECT_EQ(sheet.revisionCount, GetParam().count);
}

INSTANTIATE_TEST_SUITE_P(
    Revisions, RevisionChoice,
    testing::Values(RevisionCase{"NoneWhileTwoInUse", "Trim", 2, 0, 2, "Revision 2 is in use."},
                    RevisionCase{"OneWhileThreeInUse", "Body", 3, 1, 3, "Revision 3 is in use."},
                    RevisionCase{"DownstreamMarkCounts", "Downstream Devices", 1, 0, 1,
                                 "Revision 1 is in use."},
                    RevisionCase{"NoneWhenUnused", "Body", 0, 0, 0, ""},
                    RevisionCase{"RaisingIsFree", "Body", 1, 3, 3, ""}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
