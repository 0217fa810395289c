// The valve specification page's work on the item: the cascading lists per
// phase, what SaveData writes, the rating proposal and the flags it raises.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "item/uItemDocument.h"
#include "item/uPageManagement.h"
#include "platform/uErrors.h"
#include "platform/uNumberFormat.h"
#include "reference/uConverters.h"
#include "sizing/uCalculation_Phase.h"
#include "sizing/uCatalogueQuery.h"
#include "sizing/uValveChoice.h"
#include "wizard/uValveSpecsPage.h"

namespace {

using Names = std::vector<std::string>;

class ValveSpecsTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    connection = std::make_unique<xDBConnection>(std::string(DORVIK_BIN_DIR) + "/dorvik.db");
    units = CreateUnits(*connection);
  }
  static void TearDownTestSuite() {
    units = {};
    connection.reset();
  }

  /// The liquid sizing fixture with `phase`; its valve results are valid.
  void Use(const char* phase = "Liquid") {
    ASSERT_TRUE(doc_.load_file((std::string(DORVIK_FIXTURES_DIR) + "/sizing_liquid.xml").c_str()));
    LocaliseNumbers(doc_.document_element());
    args_.Item = doc_.document_element().child("item");
    WriteText(Process().child("phase"), phase);
    args_.DBConnection = connection.get();
    args_.Units = units;
    management_ = std::make_unique<xPageManagement>(args_.Item, nullptr);
    args_.Management = management_.get();
    ClearFlags();
  }
  void ClearFlags() {
    management_->SetDiffuserReset(false);
    management_->SetValveReset(false);
    management_->SetActuatorReset(false);
    management_->SetTrimReset(false);
  }
  std::unique_ptr<xValveSpecsPage> Page() {
    auto page = std::make_unique<xValveSpecsPage>(args_);
    page->Load();
    return page;
  }
  pugi::xml_node Process() { return args_.Item.child("process"); }
  std::string Text(const char* name) { return ReadChildText(Process(), name); }

  static inline std::unique_ptr<xDBConnection> connection;
  static inline xUnits units;
  pugi::xml_document doc_;
  xPageArgs args_;
  std::unique_ptr<xPageManagement> management_;
};

TEST_F(ValveSpecsTest, ListsOfferTheCombinationsSuitableForThePhase) {
  struct Case {
    const char* phase;
    Names types, globeTrims;
  };
  const Case cases[] = {
      {"Liquid", {"Globe", "Angle", "Butterfly", "Disk"}, {"Standard", "Cav Control", "ED Disk Stack", "ZZ"}},
      {"Gas",
       {"Globe", "Angle", "Butterfly", "Disk"},
       {"Standard", "Low Noise - 1 Stage", "Low Noise - 2 Stage", "Low Noise - 3 Stage", "ED Disk Stack"}},
      {"Two Phase", {"Globe", "Angle"}, {"Standard"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    Use(c.phase);
    WriteText(Process().child("vlvtype"), "Globe");
    const auto page = Page();
    EXPECT_EQ(page->Types.Items, c.types);
    EXPECT_EQ(page->Trims.Items, c.globeTrims);
  }
}

TEST_F(ValveSpecsTest, LoadSelectsTheItemsChoicesAndRaisesNoFlags) {
  Use();
  const auto page = Page();
  EXPECT_EQ(page->Types.Text(), "Globe");
  EXPECT_EQ(page->Trims.Text(), "Standard");
  EXPECT_EQ(page->FlowDirns.Items, (Names{"Over", "Under"}));
  EXPECT_EQ(page->FlowDirns.Text(), "Under");
  EXPECT_EQ(page->Characteristics.Text(), "Equal Percentage");
  EXPECT_EQ(page->Ratings.Text(), "ASME 150#");
  EXPECT_TRUE(page->LinearActuator);
  EXPECT_EQ(page->TypePicture, "pictures/type_globe.svg");
  // A standard plug shows its characteristic instead of a trim drawing.
  EXPECT_EQ(page->TrimPicture, "pictures/characteristic_2.svg");
  EXPECT_EQ(page->TrimDescription, "pictures/trim_standard.html");
  EXPECT_FALSE(management_->ValveReset());
  EXPECT_FALSE(management_->DiffuserReset());
  EXPECT_EQ(page->Recommendation.vlvtype, "Globe");
  EXPECT_EQ(page->Recommendation.vlvtrim, "Standard");
}

TEST_F(ValveSpecsTest, ItemWithoutPhaseCannotBeLoaded) {
  Use();
  WriteText(Process().child("phase"), "");
  try {
    xValveSpecsPage page(args_);
    FAIL() << "loaded without a phase";
  } catch (const xError& e) {
    EXPECT_STREQ(e.what(), "Error finding phase information.");
  }
}

TEST_F(ValveSpecsTest, AnotherTypeStartsAgainFromItsFirstTrimDirectionAndCharacteristic) {
  Use();
  const auto page = Page();
  page->SelectType(page->Types.Find("Butterfly"));
  EXPECT_EQ(page->Trims.Text(), "Standard");
  EXPECT_EQ(page->FlowDirns.Text(), "Either");
  EXPECT_EQ(page->Characteristics.Text(), "Equal Percentage");
  EXPECT_FALSE(page->LinearActuator);
  EXPECT_TRUE(management_->ValveReset());
  page->SelectType(page->Types.Find("Globe"));
  page->SelectTrim(page->Trims.Find("Cav Control"));
  EXPECT_EQ(page->FlowDirns.Text(), "Over");
  EXPECT_EQ(page->Characteristics.Text(), "Characterised");
  EXPECT_EQ(page->TrimPicture, "pictures/trim_cav_control.svg");
}

TEST_F(ValveSpecsTest, ChoosingACharacteristicStoresItsDefaultCurveAndResetsItsData) {
  Use();
  WriteText(FindOrAddChild(Process(), "percentcv"), "60");
  WriteText(FindOrAddChild(Process(), "combotrim"), "2");
  const auto page = Page();
  page->SelectType(page->Types.Find("Globe"));
  page->SelectTrim(page->Trims.Find("ZZ"));
  page->SelectCharacteristic(page->Characteristics.Find("Characterised - 2 Section"));
  EXPECT_TRUE(page->CharEditable);
  EXPECT_EQ(Text("valvechar"), "0\\0\\0\\0\\0.3\\0.1\\0.3\\0.1\\0.3\\0.1\\0.3\\0.1\\1\\1\\1\\1\\");
  EXPECT_EQ(Text("percentcv"), "100");
  EXPECT_EQ(Text("combotrim"), "0");
  // The editor's factors are written at once: slopes 1/3 and 9/7, 1 ÷ 9/7.
  EXPECT_NEAR(ReadChildFloat(Process(), "factorcv"), 7.0 / 9, 1e-12);
  EXPECT_EQ(Text("factorcc"), "1");
  EXPECT_TRUE(management_->TrimReset());
}

TEST_F(ValveSpecsTest, SaveDataSetsExactlyOneTrimFlagAndTheActuatorKind) {
  struct Case {
    const char* type;
    const char* trim;
    const char *edtrim, *zztrim, *cctrim, *linear;
  };
  const Case cases[] = {
      {"Globe", "Standard", "false", "false", "false", "true"},
      {"Globe", "ED Disk Stack", "true", "false", "false", "true"},
      {"Globe", "ZZ", "false", "true", "false", "true"},
      {"Angle", "Cav Control", "false", "false", "true", "true"},
      {"Disk", "Standard", "false", "false", "false", "false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.trim);
    Use();
    const auto page = Page();
    page->SelectType(page->Types.Find(c.type));
    page->SelectTrim(page->Trims.Find(c.trim));
    page->SaveData();
    EXPECT_EQ(Text("vlvtype"), c.type);
    EXPECT_EQ(Text("trim"), c.trim);
    EXPECT_EQ(Text("edtrim"), c.edtrim);
    EXPECT_EQ(Text("zztrim"), c.zztrim);
    EXPECT_EQ(Text("cctrim"), c.cctrim);
    EXPECT_EQ(Text("linearactuator"), c.linear);
    EXPECT_EQ(Text("bodymaterial"), "A216 WCB");
  }
}

TEST_F(ValveSpecsTest, HigherDesignPressureMovesTheRatingAndInvalidatesTheValve) {
  Use();
  const auto page = Page();
  ASSERT_EQ(page->Ratings.Text(), "ASME 150#");
  // 15 bar(g) at 40 °C still fits class 150 (19.5 bar(g)): no new valve needed.
  page->SetDesignValue(0, 15);
  EXPECT_EQ(page->Ratings.Text(), "ASME 150#");
  EXPECT_FALSE(management_->ValveReset());
  // 40 bar(g) needs class 300 (50.9 bar(g) allowed at 40 °C by interpolation).
  page->SetDesignValue(0, 40);
  EXPECT_EQ(page->Ratings.Text(), "ASME 300#");
  EXPECT_EQ(page->RecRating, "ASME 300#");
  EXPECT_TRUE(management_->ValveReset());
  EXPECT_TRUE(management_->DiffuserReset());
  EXPECT_TRUE(management_->ActuatorReset());
  page->SaveData();
  EXPECT_EQ(Text("prating"), "ASME 300#");
  EXPECT_EQ(Text("maxp"), "40");
}

TEST_F(ValveSpecsTest, RatingChosenByHandStaysAndShowsItsMargin) {
  Use();
  const auto page = Page();
  page->SelectRating(page->Ratings.Find("ASME 600#"));
  EXPECT_EQ(Text("autoprating"), "false");
  EXPECT_TRUE(management_->ValveReset());
  // Class 600 at 40 °C allows 101.8 bar(g) by interpolation (102.1 at 38, 100.2 at 50).
  const double allowed = (102.1 + (100.2 - 102.1) * 2 / 12) * 100 + 101.325;
  EXPECT_NEAR(page->Safety, (allowed - 1131.325) / 1131.325 * 100, 1e-6);
  EXPECT_FALSE(page->RecRatingRed);
  // Any design value typed afterwards hands the rating back to the proposal.
  page->SetDesignValue(2, -10);
  EXPECT_EQ(Text("autoprating"), "true");
  EXPECT_EQ(page->Ratings.Text(), "ASME 150#");
}

TEST_F(ValveSpecsTest, UnsuitableMaterialShowsNotSuitableAndTakesTheHighestRating) {
  Use();
  const auto page = Page();
  page->SetDesignValue(0, 500);  // beyond class 2500 of every material
  EXPECT_EQ(page->RecRating, "Not Suitable");
  EXPECT_TRUE(page->RecRatingRed);
  EXPECT_EQ(page->Ratings.Text(), "ASME 2500#");
}

TEST_F(ValveSpecsTest, TemperatureChecksAgainstTheMaterialLimits) {
  Use();
  const auto page = Page();
  EXPECT_EQ(page->MaxTempCheck, "Suitable");
  page->SetDesignValue(1, 450);  // A216 WCB is used up to 425 °C
  EXPECT_EQ(page->MaxTempCheck, "Too High");
  page->SetDesignValue(2, -40);  // and down to -29 °C
  EXPECT_EQ(page->MinTempCheck, "Too Low");
  page->SelectMaterial(page->Materials.Find("A351 CF8M"));
  EXPECT_EQ(page->MaxTempCheck, "Suitable");
  EXPECT_EQ(page->MinTempCheck, "Suitable");
}

TEST_F(ValveSpecsTest, FromConditionsStartsTheMinimumTemperatureAtFreezingInTheItemsUnit) {
  struct Case {
    const char* unit;
    double temp;  // every condition
    double mint;
  };
  const Case cases[] = {{"°C", 40, 0}, {"Kelvin", 313.15, 273.15}, {"°F", 104, 32}, {"°C", -5, -5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    Use();
    WriteText(Process().child("units").child("temp"), c.unit);
    for (pugi::xml_node condition : Process().child("conditions").children("condition"))
      WriteFloat(condition.child("temp"), c.temp);
    const auto page = Page();
    EXPECT_NEAR(page->Design.mint, c.mint, 1e-9);
    EXPECT_NEAR(page->Design.maxt, c.temp, 1e-9);
    EXPECT_NEAR(page->Design.maxp, 10.3, 1e-12);
    EXPECT_EQ(page->MinTempCheck, "Suitable");
  }
}

TEST_F(ValveSpecsTest, OutletPipeWithoutSizeLeavesThePageUsableWithoutRecommendation) {
  Use();
  WriteText(Process().child("pipeout"), "Special");
  const auto page = Page();
  EXPECT_EQ(page->Recommendation.vlvtype, "");
  EXPECT_EQ(page->RecommendationNote,
            "The outlet pipe size is not known, so no valve type is recommended.");
  EXPECT_EQ(page->Types.Text(), "Globe");
}

TEST_F(ValveSpecsTest, StoredDesignConditionsAreReadBackOnceAMaterialWasChosen) {
  Use();
  {
    const auto page = Page();
    page->SelectMaterial(page->Materials.Find("A217 WC9"));
    page->SetDesignValue(0, 60);
    page->SaveData();
  }
  ClearFlags();
  const auto page = Page();
  EXPECT_EQ(page->Materials.Text(), "A217 WC9");
  EXPECT_EQ(page->Design.maxp, 60);
  EXPECT_EQ(page->Ratings.Text(), "ASME 600#");
  EXPECT_FALSE(management_->ValveReset());
}

TEST_F(ValveSpecsTest, AnItemAndItsPastedCopyGetTheSameRecommendationSizedOrNot) {
  // Feedwater 150 m³/h, 60 → 45 bar(g) at 150 °C in a 6" line: ratio 1.33 in a
  // line above 100 mm, too hot for a butterfly (373 K), within the disk's
  // limits: a disk. The copy is appended as Paste does.
  ASSERT_TRUE(doc_.load_file((std::string(DORVIK_FIXTURES_DIR) + "/feedwater_pair.dqf").c_str()));
  LocaliseNumbers(doc_.document_element());
  pugi::xml_node items = doc_.document_element().child("quote").child("items");
  pugi::xml_node original = items.first_child();
  items.remove_child(original.next_sibling());
  args_.DBConnection = connection.get();
  args_.Units = units;
  auto recommended = [&](pugi::xml_node item) {
    xPageArgs args = args_;
    args.Item = item;
    xPageManagement management(item, nullptr);
    args.Management = &management;
    xValveSpecsPage page(args);
    page.Load();
    page.SaveData();
    return page.Recommendation.vlvtype + " / " + page.Recommendation.vlvtrim;
  };
  EXPECT_EQ(recommended(original), "Disk / Standard");

  // Size the original without plates, as the results page does: its valve
  // results are now valid (a 3" globe of 43 Cv).
  xPageArgs sized = args_;
  sized.Item = original;
  xPageManagement management(original, nullptr);
  sized.Management = &management;
  CreatePhaseCalculation("Liquid")->SelectNoDiffuser(sized);
  xQuery catalogue(*connection);
  OpenValveCatalogue(catalogue, "Liquid", ReadValveSpecification(original.child("process")));
  ChooseValve(sized, catalogue, {});
  ASSERT_FALSE(management.ValveReset());
  ASSERT_GT(ReadChildFloat(original.first_element_by_path("process/conditions/condition"), "vc"), 40);

  const pugi::xml_node copy = items.append_copy(original);
  EXPECT_EQ(recommended(original), "Disk / Standard");
  EXPECT_EQ(recommended(copy), "Disk / Standard");
}

}  // namespace
