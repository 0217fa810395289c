// Trim sections in the item document: building them from the trim flags,
// their defaults, the ZZ and ED calculations, the cavitation-control holes and
// the refusals that keep stale stages out of the documents.
#include <cmath>
#include <ostream>

#include "TrimTestSupport.h"
#include "item/uPageManagement.h"
#include "item/uTrimTypes.h"
#include "reference/uConverters.h"
#include "trim/uCalculation_ED.h"
#include "trim/uTrimDesign.h"

namespace {

struct TypesCase {
  friend std::ostream& operator<<(std::ostream& out, const TypesCase& c) { return out << c.name; }
  const char* name;
  bool cc, ed, zz;
  long long combo;
  int sections;
  std::vector<std::string> expected;
};

class SectionTypesTable : public testing::TestWithParam<TypesCase> {};

TEST_P(SectionTypesTable, FollowTheTrimFlags) {
  const TypesCase& c = GetParam();
  EXPECT_EQ(TrimSectionTypes(c.cc, c.ed, c.zz, c.combo, c.sections), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SectionTypesTable,
    testing::Values(
        TypesCase{"ZZWithCombinationFromSectionTwo", false, false, true, 2, 2, {"zz", "cc"}},
        TypesCase{"EDThroughout", false, true, false, 0, 3, {"ed", "ed", "ed"}},
        TypesCase{"ZZOverridesED", false, true, true, 0, 2, {"zz", "zz"}},
        TypesCase{"CavitationControlOverridesAll", true, true, true, 0, 2, {"cc", "cc"}},
        TypesCase{"CombinationFromSectionThree", false, true, false, 3, 4, {"ed", "ed", "cc", "cc"}},
        TypesCase{"NoTrimFlag", false, false, false, 0, 1, {""}}),
    [](const testing::TestParamInfo<TypesCase>& test) { return test.param.name; });

}  // namespace

class TrimSections : public TrimTest {};

TEST_F(TrimSections, BuildOneSectionPerSegmentAndClearTheTrimFlags) {
  const xPageArgs args = Load();
  EXPECT_TRUE(TrimDesign::NeedsBuild(args));
  TrimDesign::BuildSections(args);
  EXPECT_EQ(TrimDesign::SectionType(args, 1), "zz");
  EXPECT_EQ(TrimDesign::SectionType(args, 2), "cc");
  EXPECT_FALSE(Section(args, 3));
  EXPECT_FALSE(TrimDesign::NeedsBuild(args));
  xPageManagement management(args.Item, nullptr);
  EXPECT_FALSE(management.TrimReset());
  EXPECT_FALSE(management.TrimRecalc());
}

TEST_F(TrimSections, ZZResetTakesTheGoverningConditionAndTheDiskDefaults) {
  const xPageArgs args = Load();
  TrimDesign::BuildSections(args);
  TrimDesign::ResetDiskSection(args, 1, false);
  pugi::xml_node s = Section(args, 1);
  EXPECT_EQ(ReadChildInteger(s, "number"), 1);
  EXPECT_EQ(ReadChildInteger(s, "condition"), 1);  // 9500 kPa beats 7600 kPa
  EXPECT_EQ(ReadChildFloat(s, "p1"), 10000);
  EXPECT_EQ(ReadChildFloat(s, "p2"), 500);
  EXPECT_DOUBLE_EQ(ReadChildFloat(s, "vc"), 12);      // 0.3 of 40 Cv
  EXPECT_DOUBLE_EQ(ReadChildFloat(s, "stroke"), 25.5);  // half of 51 mm
  EXPECT_EQ(ReadChildInteger(s, "disks"), 17);          // 25.5 mm of 1.5 mm disks
  EXPECT_DOUBLE_EQ(ReadChildFloat(s, "diskthickness"), 1.5);
  EXPECT_EQ(ReadChildFloat(s, "od"), 97);
  EXPECT_EQ(ReadChildInteger(s, "passages"), 12);
  EXPECT_STREQ(s.child("passages").attribute("max").value(), "20");
  EXPECT_STREQ(s.child("ratio1").attribute("max").value(), "35");
  // By hand from 10000 to 500 kPa(a), drops above 3000 kPa eased by 0.6: ratio 4
  // gives 5200, 1840, 460 kPa(a), so 3 stages; the ZZ maximum is capped at 10.
  EXPECT_EQ(ReadChildInteger(s, "stages"), 3);
  EXPECT_STREQ(s.child("stages").attribute("min").value(), "3");
  EXPECT_STREQ(s.child("stages").attribute("max").value(), "10");
  EXPECT_EQ(std::distance(s.child("stagedata").children("stage").begin(),
                          s.child("stagedata").children("stage").end()),
            3);
  EXPECT_FALSE(ReadChildText(s, "pdfgraph").empty());
}

TEST_F(TrimSections, ZZDisksStayAsTheResetSetThemWhenThePageSaves) {
  const xPageArgs args = Load();
  TrimDesign::BuildSections(args);
  TrimDesign::ResetDiskSection(args, 1, false);
  pugi::xml_node s = Section(args, 1);
  const std::string power = ReadChildText(s, "totalpower");
  TrimDesign::SaveSectionInputs(args, 1, TrimDesign::ReadSectionInputs(args, 1));
  TrimDesign::CalculateSection(args, 1);
  EXPECT_EQ(ReadChildInteger(s, "disks"), 17);
  EXPECT_DOUBLE_EQ(ReadChildFloat(s, "thickness"), 1.5);
  EXPECT_EQ(ReadChildText(s, "totalpower"), power);
}

TEST_F(TrimSections, ZZWidthAndDiameterOfEachStageFromItsArea) {
  const xPageArgs args = Load();
  TrimDesign::BuildSections(args);
  TrimDesign::ResetDiskSection(args, 1, false);
  for (pugi::xml_node stage : Section(args, 1).child("stagedata").children("stage")) {
    const double area = ReadChildFloat(stage, "area");
    EXPECT_EQ(ReadChildFloat(stage, "width"), std::floor(std::sqrt(area)) + 1);
    EXPECT_NEAR(ReadChildFloat(stage, "diameter"), std::sqrt(area / 0.7853981633974483), 1e-9);
    EXPECT_NEAR(ReadChildFloat(stage, "height"), area / ReadChildFloat(stage, "width"), 1e-9);
    EXPECT_NEAR(ReadChildFloat(stage, "dp"),
                ReadChildFloat(stage, "p1") - ReadChildFloat(stage, "p2"), 1e-9);
  }
}

TEST_F(TrimSections, CavitationControlHolesByHand) {
  // 10 Cv: 10 ÷ 30 in² = 215.05 mm², 7.6 holes of 6 mm → 8, each 5.85 mm.
  const double area = TrimDesign::CCHoleArea(10);
  EXPECT_NEAR(area, 215.05, 0.005);
  EXPECT_EQ(TrimDesign::CCHoleCount(area), 8);
  EXPECT_NEAR(TrimDesign::CCHoleDiameter(area, 8), 5.85, 0.005);
  // A section too small for half a hole still gets one, of its whole area.
  EXPECT_EQ(TrimDesign::CCHoleCount(TrimDesign::CCHoleArea(0.5)), 1);
  EXPECT_NEAR(TrimDesign::CCHoleDiameter(10.752, 1), 3.700, 0.001);
}

TEST_F(TrimSections, CavitationControlResetWithTheSeatInSeriesByHand) {
  // Seat 81.3 mm: Cs = 19.63·3.2008² = 201.16 Cv; the trim share between 0.3
  // and 1.0 of 40 Cv is 1/√(1/40² − 1/Cs²) − 1/√(1/12² − 1/Cs²) = 28.794 Cv,
  // 619.2 mm² of holes: 22 holes of 5.986 mm.
  const xPageArgs args = Load();
  TrimDesign::BuildSections(args);
  TrimDesign::ResetCCSection(args, 2);
  pugi::xml_node s = Section(args, 2);
  EXPECT_NEAR(ReadChildFloat(s, "vc"), 28.794, 0.001);
  EXPECT_DOUBLE_EQ(ReadChildFloat(s, "stroke"), 25.5);
  EXPECT_EQ(ReadChildInteger(s, "holes"), 22);
  EXPECT_NEAR(ReadChildFloat(s, "holedia"), 5.986, 0.001);
  TrimDesign::SetCCHoles(args, 2, 0);
  EXPECT_EQ(ReadChildInteger(s, "holes"), 1);
  EXPECT_NEAR(ReadChildFloat(s, "holedia"), 2 * std::sqrt(619.22 / 3.14159265), 0.01);
}

TEST_F(TrimSections, CavitationControlProfileSaysWhatEachFlowCoefficientIs) {
  // Valve 40 Cv, seat 81.3 mm: Cs = 201.16 Cv. The holes and the seat in
  // series pass C with 1/C² = 1/Ch² + 1/Cs², so at the section's top opening
  // the holes take (C/Ch)² of the drop. Start-up 10000 → 500 kPa(a) governs.
  struct Case {
    const char* name;
    const char* valvechar;  ///< "" keeps the fixture's two segments
    int section;
    double valveCv, holesCv, share, afterHoles;
  };
  // Whole travel: C = 40, Ch = 1/√(1/40² − 1/201.16²) = 40.815, share
  // (40/40.815)² = 0.96046, after the holes 10000 − 0.96046 × 9500 = 875.6 kPa(a).
  // Section 2 of 0.3 to 1: valve 0.7 × 40 = 28 Cv, holes 40.815 − 12.021 =
  // 28.794 Cv; the top opening is the valve's full one, so the same share.
  const Case cases[] = {
      {"one section over the whole travel", "0\\0\\0.333333\\0.333333\\0.666667\\0.666667\\1\\1\\", 1,
       40, 40.815, 0.96046, 875.63},
      {"upper section of a combination", "", 2, 28, 28.794, 0.96046, 875.63}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const xPageArgs args = Load();
    pugi::xml_node process = args.Item.child("process");
    if (*c.valvechar) {
      WriteText(process.child("valvechar"), c.valvechar);
      WriteText(process.child("cctrim"), "true");
      WriteText(process.child("combotrim"), "0");
    }
    TrimDesign::BuildSections(args);
    TrimDesign::ResetCCSection(args, c.section);
    EXPECT_NEAR(ReadChildFloat(Section(args, c.section), "vc"), c.holesCv, 0.001);
    const TrimDesign::rCCProfile p = TrimDesign::CCProfile(args, c.section);
    EXPECT_NEAR(p.ValveCv, c.valveCv, 1e-9);
    EXPECT_NEAR(p.SeatCv, 201.161, 0.001);
    EXPECT_EQ(p.Condition, 1);
    EXPECT_NEAR(p.HolesShare, c.share, 1e-5);
    EXPECT_NEAR(p.P1, 10000, 1e-6);
    EXPECT_NEAR(p.PHoles, c.afterHoles, 0.01);
    EXPECT_NEAR(p.P2, 500, 1e-6);
  }
}

TEST_F(TrimSections, EDResetConvertsAFlowCoefficientInKv) {
  const xPageArgs args = Load();
  pugi::xml_node process = Process(args);
  Set(process, "zztrim", "false");
  Set(process, "edtrim", "true");
  Set(process, "combotrim", "0");
  Set(process, "units/vc", "Kv");
  WriteFloat(process.child("valve").child("vc"),
             args.Units.FlowCapacity->convert("Cv", "Kv", 40));
  TrimDesign::BuildSections(args);
  TrimDesign::ResetDiskSection(args, 1, true);
  // Trim share of 0 to 0.3 of 40 Cv with the 201.16 Cv seat: 12.021 Cv.
  const double vc = ReadChildFloat(Section(args, 1), "vc");
  EXPECT_NEAR(args.Units.FlowCapacity->convert("Kv", "Cv", vc), 12.0214, 0.0001);
}

TEST_F(TrimSections, EDWidthsFromTheDiskThickness) {
  const xPageArgs args = Load();
  Set(Process(args), "zztrim", "false");
  Set(Process(args), "edtrim", "true");
  TrimDesign::BuildSections(args);
  TrimDesign::ResetDiskSection(args, 1, true);
  pugi::xml_node s = Section(args, 1);
  const double thickness = ReadChildFloat(s, "thickness");
  EXPECT_DOUBLE_EQ(thickness, 1.5);
  // The default ED count from a first ratio of 1.5 is 6 stages, by hand.
  EXPECT_EQ(ReadChildInteger(s, "stages"), 6);
  double powers = 0;
  for (pugi::xml_node stage : s.child("stagedata").children("stage")) {
    EXPECT_EQ(ReadChildFloat(stage, "width"),
              std::floor(2 * ReadChildFloat(stage, "area") / thickness));
    powers += ReadChildFloat(stage, "power");
  }
  EXPECT_NEAR(powers, ReadChildFloat(s, "totalpowerperpassage"), 1e-9);
}

TEST_F(TrimSections, EDRatiosOnTheSeatForFlowOverAndOnTheDiskForFlowUnder) {
  // Widths 15, 10, 8 mm with 4 passages, seat 80 mm, disks 100 mm:
  // A1 = (225 + 100 + 64) ÷ 1.5 = 259.33, A2 = (17² + 12²)·π/4 = 340.08,
  // annulus = (100² − 80²)·π/4 = 2827.4 mm², ratio 2 = 84.80 %;
  // ratio 1 = 8·4 ÷ (π·80) = 12.73 % over, 8·4 ÷ (π·100) = 10.19 % under.
  struct Case {
    const char* flow;
    double ratio1;
  };
  for (const Case c : {Case{"Over", 12.732}, Case{"Under", 10.186}}) {
    SCOPED_TRACE(c.flow);
    const xPageArgs args = Load();
    pugi::xml_node process = Process(args);
    Set(process, "flowdirn", c.flow);
    Set(process, "actuator/seatdia", "80");
    TrimDesign::BuildSections(args);
    pugi::xml_node s = Section(args, 1);
    Set(s, "od", "100");
    Set(s, "passages", "4");
    pugi::xml_node stagedata = s.append_child("stagedata");
    for (const char* w : {"15", "10", "8"}) {
      pugi::xml_node stage = stagedata.append_child("stage");
      Set(stage, "area", "30");
      Set(stage, "width", w);
    }
    xCalculation_ED().CalculateDiskRatios(args, 1);
    EXPECT_NEAR(ReadChildFloat(s, "ratio1"), c.ratio1, 0.001);
    EXPECT_NEAR(ReadChildFloat(s, "ratio2"), 84.799, 0.001);
    EXPECT_EQ(ReadChildFloat(stagedata.first_child(), "height"), 2);  // 30 mm² over 15 mm
  }
}

TEST_F(TrimSections, EDRatioWithoutAnnulusIsShownAsAnError) {
  const xPageArgs args = Load();
  Set(Process(args), "actuator/seatdia", "80");
  TrimDesign::BuildSections(args);
  pugi::xml_node s = Section(args, 1);
  Set(s, "od", "80");
  Set(s, "passages", "4");
  Set(s, "stagedata/stage/width", "8");
  s.append_child("ratio2").append_attribute("max").set_value("60");
  xCalculation_ED().CalculateDiskRatios(args, 1);
  EXPECT_STREQ(s.child("ratio2").attribute("text").value(), "n/a");
  EXPECT_STREQ(s.child("ratio2").attribute("max").value(), "60");
  EXPECT_TRUE(TrimDesign::RatioAboveLimit(s.child("ratio2")));
}

TEST_F(TrimSections, RefusedSectionsKeepNoStagesOfOldPressures) {
  struct Case {
    const char* element;
    const char* value;
    const char* message;
  };
  for (const Case c : {Case{"p2", "12000", "P1 must be greater than P2."},
                       Case{"p2", "10000", "P1 must be greater than P2."},
                       Case{"factor", "-0.1", "The factor must not be negative."}}) {
    SCOPED_TRACE(c.element + std::string("=") + c.value);
    const xPageArgs args = Load();
    TrimDesign::BuildSections(args);
    TrimDesign::ResetDiskSection(args, 1, false);
    pugi::xml_node s = Section(args, 1);
    Set(s, c.element, c.value);
    EXPECT_EQ(Message([&] { TrimDesign::CalculateSection(args, 1); }), c.message);
    EXPECT_FALSE(s.child("stagedata").first_child());
    EXPECT_FALSE(s.child("pdfgraph"));
    EXPECT_FALSE(s.child("totalpower"));
  }
}

TEST_F(TrimSections, FactorZeroIsThePureRatioLaw) {
  const xPageArgs args = Load();
  TrimDesign::BuildSections(args);
  TrimDesign::ResetDiskSection(args, 1, false);
  pugi::xml_node s = Section(args, 1);
  Set(s, "factor", "0");
  Set(s, "stages", "4");
  const auto stages = TrimDesign::CalculateSection(args, 1);
  ASSERT_EQ(stages.size(), 4u);
  // Without easing every drop is p − p ÷ r, the ratios growing by 5 %.
  for (std::size_t i = 1; i < stages.size(); ++i)
    EXPECT_NEAR(stages[i].Ratio, stages[i - 1].Ratio * 1.05, 1e-9);
}

TEST_F(TrimSections, ResetWithoutAPositiveDropRefusesWithTheMessage) {
  const xPageArgs args = Load();
  for (pugi::xml_node c : Process(args).child("conditions").children("condition"))
    Set(c, "p2", ReadChildText(c, "p1"));
  TrimDesign::BuildSections(args);
  EXPECT_EQ(Message([&] { TrimDesign::ResetDiskSection(args, 1, false); }),
            "P1 must be greater than P2.");
  EXPECT_EQ(ReadChildInteger(Section(args, 1), "condition"), 1);
}

TEST_F(TrimSections, EDWithoutStrokeRefusesTheZeroThickness) {
  const xPageArgs args = Load();
  Set(Process(args), "zztrim", "false");
  Set(Process(args), "edtrim", "true");
  Set(Process(args), "actuator/stroke", "0");
  TrimDesign::BuildSections(args);
  EXPECT_EQ(Message([&] { TrimDesign::ResetDiskSection(args, 1, true); }),
            "The disk thickness must be greater than 0.");
  EXPECT_EQ(ReadChildInteger(Section(args, 1), "disks"), 1);
}

TEST_F(TrimSections, ManyDisksAreCountedWithoutWrapping) {
  const xPageArgs args = Load();
  TrimDesign::BuildSections(args);
  TrimDesign::ResetDiskSection(args, 1, false);
  pugi::xml_node s = Section(args, 1);
  Set(s, "disks", "300");
  TrimDesign::CalculateSection(args, 1);
  EXPECT_DOUBLE_EQ(ReadChildFloat(s, "thickness"), 25.5 / 300);
}

TEST_F(TrimSections, MissingDiskRowNamesTheValveSize) {
  const xPageArgs args = Load();
  Set(Process(args), "valve/size", "36\"");
  TrimDesign::BuildSections(args);
  EXPECT_EQ(Message([&] { TrimDesign::ResetDiskSection(args, 1, false); }),
            "No trim disk data for the valve size 36\".");
}

TEST_F(TrimSections, GasFlowRateInStandardVolumeIsTheMassOverTheStandardDensity) {
  // The trim flow is a standard volume (288.15 K, 101.325 kPa): in Sm³/hr it
  // times the standard density of nitrogen (1.1848 kg/m³) is the flow in kg/hr.
  auto flowIn = [this](const char* unit) {
    const xPageArgs args = Load();
    pugi::xml_node process = Process(args);
    Set(process, "phase", "Gas");
    Set(process, "zztrim", "false");
    Set(process, "edtrim", "true");
    Set(process, "units/flow/gas", unit);
    for (pugi::xml_node c : process.child("conditions").children("condition")) {
      Set(c, "temp", "15");
      Set(c, "gas/z", "1");
    }
    TrimDesign::BuildSections(args);
    TrimDesign::ResetDiskSection(args, 1, true);
    return ReadChildFloat(Section(args, 1), "flowrate");
  };
  const double standard = flowIn("Sm³/hr");
  const double mass = flowIn("kg/hr");
  EXPECT_NEAR(standard * 1.18483, mass, 1e-4 * mass);
}

TEST_F(TrimSections, RatioLabelsGiveTheLimitToTwoFigures) {
  EXPECT_EQ(TrimDesign::RatioLabel(1, 35), "Outlet Width Ratio (<35%)");
  EXPECT_EQ(TrimDesign::RatioLabel(2, 0.1234), "Disk Area Ratio (<0.12%)");
}

TEST_F(TrimSections, RatioAboveItsLimitIsMarked) {
  pugi::xml_document doc;
  pugi::xml_node ratio = doc.append_child("ratio1");
  ratio.append_attribute("max").set_value("35");
  for (const auto& [text, above] : std::vector<std::pair<const char*, bool>>{
           {"34.9", false}, {"35", false}, {"35.1", true}, {"", false}}) {
    ratio.text().set(text);
    EXPECT_EQ(TrimDesign::RatioAboveLimit(ratio), above) << text;
  }
}
