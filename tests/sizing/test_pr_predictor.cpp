// The pressure-rating predictor against the ASME B16.34 Standard Class tables
// (data/facts/ratings.csv): curves hold allowed pressure in kPa(a) over K,
// that is bar(g) × 100 + 101.325 at °C + 273.15.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SizingTestSupport.h"
#include "sizing/uPRPredictor.h"
#include "sizing/uVlvSpecRecommendation.h"

namespace {

constexpr double kAtm = 101.325;
double KPaA(double barG) { return barG * 100 + kAtm; }
double Kelvin(double celsius) { return celsius + 273.15; }

class PRPredictorTest : public SizingTest {
 protected:
  void SetUp() override { predictor_ = std::make_unique<xPRPredictor>(*db_); }
  std::unique_ptr<xPRPredictor> predictor_;
};

TEST_F(PRPredictorTest, WCBAt200CAnd40BarGaugeNeedsClass300With927PercentByHand) {
  // Class 150 allows 13.8 bar(g) at 200 °C, class 300 43.8 bar(g):
  // (4481.325 − 4101.325) ÷ 4101.325 = 9.265 %.
  const double T = Kelvin(200), P = KPaA(40);
  EXPECT_EQ(predictor_->GetPrediction("A216 WCB", T, P), "ASME 300#");
  EXPECT_NEAR(predictor_->GetSafetyFactor("A216 WCB", "ASME 300#", T, P), 9.2653, 5e-4);
}

TEST_F(PRPredictorTest, ExactlyAtTheAllowedPressureTheNextClassIsProposedAndTheMarginIsNil) {
  const double T = 473.15, P = 4481.325;  // class 300 at 200 °C, exactly
  EXPECT_EQ(predictor_->GetPrediction("A216 WCB", T, P), "ASME 600#");
  EXPECT_EQ(predictor_->GetSafetyFactor("A216 WCB", "ASME 300#", T, P), 0);
  EXPECT_EQ(predictor_->GetSafetyFactor("A216 WCB", "ASME 300#", T, P + 50), 0);
}

TEST_F(PRPredictorTest, InterpolatesLinearlyBetweenTableTemperaturesByHand) {
  // Class 300, group 1.1: 43.8 bar(g) at 200 °C, 41.9 at 250 °C; at 225 °C
  // 42.85 bar(g) = 4386.325 kPa(a); at 4000 kPa(a) the margin is 9.658 %.
  EXPECT_NEAR(predictor_->GetSafetyFactor("A216 WCB", "ASME 300#", Kelvin(225), 4000),
              (4386.325 - 4000) / 4000 * 100, 1e-6);
}

TEST_F(PRPredictorTest, UnknownMaterialIsNotSuitableWithNoMargin) {
  EXPECT_EQ(predictor_->GetPrediction("Cast iron", 300, 200), kNotSuitable);
  EXPECT_EQ(predictor_->GetSafetyFactor("Cast iron", "ASME 150#", 300, 200), 0);
  EXPECT_EQ(predictor_->GetSafetyFactor("A216 WCB", "ASME 400#", 300, 200), 0);
}

TEST_F(PRPredictorTest, ProposalsFromTheTables) {
  struct Case {
    const char* material;
    double celsius, barG;
    const char* rating;
  };
  const Case cases[] = {
      {"A216 WCB", 20, 0, "ASME 150#"},           // the weakest class first
      {"A216 WCB", 20, 425.4, "ASME 2500#"},      // 425.5 bar(g) allowed
      {"A216 WCB", 20, 425.5, kNotSuitable},      // beyond every class
      {"A216 WCB", 600, 0.5, kNotSuitable},       // group 1.1 is rated to 538 °C only
      {"A351 CF8M", 600, 10, "ASME 300#"},        // 150 allows 1.4 bar(g), 300 19.9
      {"A217 WC9", 650, 5.6, "ASME 600#"},        // 150 ends at 538 °C, 300 allows 2.8, 600 5.7
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.material) + " at " + std::to_string(c.celsius) + " °C, " +
                 std::to_string(c.barG) + " bar(g)");
    EXPECT_EQ(predictor_->GetPrediction(c.material, Kelvin(c.celsius), KPaA(c.barG)), c.rating);
  }
}

TEST_F(PRPredictorTest, WeakestRatingWinsWhateverOrderTheRowsAreStoredIn) {
  // Strongest classes stored first: only an ordered query still proposes class 300.
  const auto db = ChangedCatalogue(
      "UPDATE BodyMatRating SET ID = (7 - PRating_Ref) * 100 + BodyMatGroup_Ref + 10000;");
  xPRPredictor predictor(*db);
  EXPECT_EQ(predictor.GetPrediction("A216 WCB", Kelvin(200), KPaA(40)), "ASME 300#");
}

TEST_F(PRPredictorTest, MaterialsAndTheirTemperatureLimits) {
  std::vector<std::string> list;
  predictor_->getList(list);
  EXPECT_EQ(list, (std::vector<std::string>{"A216 WCB", "A216 WCC", "A352 LCB", "A217 WC6",
                                            "A217 WC9", "A351 CF8", "A351 CF8M"}));
  EXPECT_DOUBLE_EQ(predictor_->GetMinTemp("A216 WCB"), Kelvin(-29));
  EXPECT_DOUBLE_EQ(predictor_->GetMaxTemp("A216 WCB"), Kelvin(425));
  EXPECT_DOUBLE_EQ(predictor_->GetMaxTemp("a352 lcb"), Kelvin(340));  // names as Jet compares them
  // A material that is not listed suits no temperature.
  EXPECT_GT(predictor_->GetMinTemp("Cast iron"), 1e9);
  EXPECT_LT(predictor_->GetMaxTemp("Cast iron"), -1e9);
}

/// The highest rating the catalogue builds a valve type in.
int HighestRatingOf(const xDBConnection& db, const char* type) {
  xQuery q(db,
           "select max(Valves.PRatingID) as Top from Valves, ValveType"
           " where Valves.VlvTypeID = ValveType.ID and ValveType.Display = ?;");
  q.Parameters = {type};
  q.Open();
  return static_cast<int>(q.FieldByName("Top").AsInteger());
}

int RatingID(const xDBConnection& db, const std::string& display) {
  xQuery q(db, "select ID from PRating where Display = ?;");
  q.Parameters = {display};
  q.Open();
  return q.Eof() ? 1000 : static_cast<int>(q.FieldByName("ID").AsInteger());
}

TEST_F(PRPredictorTest, ButterflyAndDiskLimitsStayInsideTheCatalogueRatingsOfEveryMaterial) {
  // Just below each limit and temperature where the type rules still offer
  // the type, every material must find a rating the type is built in.
  struct Case {
    const char* type;
    double P, T;
  };
  const Case cases[] = {
      {"Butterfly", VlvSpecLimit::PB, VlvSpecLimit::LiquidButterflyTemp},
      {"Butterfly", VlvSpecLimit::PD, VlvSpecLimit::GasButterflyTemp},
      {"Disk", VlvSpecLimit::PH, VlvSpecLimit::DiskTemp},
  };
  std::vector<std::string> materials;
  predictor_->getList(materials);
  for (const Case& c : cases) {
    const int highest = HighestRatingOf(*db_, c.type);
    ASSERT_GT(highest, 0) << c.type;
    for (const std::string& material : materials) {
      SCOPED_TRACE(std::string(c.type) + ", " + material);
      EXPECT_LE(RatingID(*db_, predictor_->GetPrediction(material, c.T - 1e-6, c.P - 1e-6)),
                highest);
    }
  }
}

}  // namespace
