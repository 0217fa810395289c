// The force model: every variant, flow direction, plug and piston piping as
// one matrix checked against the forces worked out physically, and hand
// calculations of the seat force, the required thrust and the spring.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <ostream>
#include <string>

#include "actuator/uLinearActuator.h"

namespace {

constexpr double kPi = std::numbers::pi;

double AreaCm2(double dMm) { return kPi * dMm * dMm / 400.0; }

/// 10 bar in, 4 bar out, 8 bar shut-off (more than the process drop), 5 bar
/// supply, 20 mm stem, 50 mm seat, 56 mm sleeve, 300/310 cm² piston, 500 N
/// packing, 7 N/mm seat load, 30 mm stroke, spring 20 kN at 100 N/mm.
rActuatorData Base() {
  rActuatorData d;
  d.P1 = 1000;
  d.P2 = 400;
  d.maxDP = 800;
  d.SupplyPress = 5;
  d.StemDia = 20;
  d.SeatDia = 50;
  d.SleeveDia = 56;
  d.CylinderAreaUnder = 300;
  d.CylinderAreaOver = 310;
  d.PackingFriction = 500;
  d.SeatLoading = 7;
  d.Stroke = 30;
  d.Precompression = 20000;
  d.SpringRate = 100;
  return d;
}

struct MatrixCase {
  std::string fail;
  bool flowOver;
  bool balanced;
  bool doubleActing;
};

void PrintTo(const MatrixCase& c, std::ostream* os) {
  *os << c.fail << (c.flowOver ? ", flow over" : ", flow under")
      << (c.balanced ? ", balanced" : ", unbalanced") << (c.doubleActing ? ", double" : ", single");
}

std::string CaseName(const testing::TestParamInfo<MatrixCase>& info) {
  const MatrixCase& c = info.param;
  std::string name = c.fail == "Fail Closed" ? "FC" : c.fail == "Fail Open" ? "FO" : "FN";
  name += c.flowOver ? "_Over" : "_Under";
  name += c.balanced ? "_Balanced" : "_Unbalanced";
  name += c.doubleActing ? "_Double" : "_Single";
  return name;
}

/// Signed expected forces (N; seat N/mm); an absent entry is not shown.
using Expected = std::map<std::pair<int, int>, double>;

/// The forces of one case worked out from the physics of each situation,
/// not from the model's own formulas.
Expected WorkedOut(const MatrixCase& c, const rActuatorData& d) {
  const bool fc = c.fail == "Fail Closed", fo = c.fail == "Fail Open", fn = !fc && !fo;
  const double Au = (fo && !c.doubleActing) ? 0 : d.CylinderAreaUnder;
  const double Ao = (fc && !c.doubleActing) ? 0 : d.CylinderAreaOver;
  const double Se = AreaCm2(d.SeatDia), St = AreaCm2(d.StemDia), Sl = AreaCm2(d.SleeveDia);
  // Shut-off: 10 bar inlet, 8 bar difference, so 2 bar on the outlet side.
  const double p1 = 10, p2 = 2, dp = p1 - p2;
  double closedLine;
  if (!c.balanced)
    closedLine = c.flowOver ? 10 * (dp * Se - p1 * St) : -10 * (dp * Se + p2 * St);
  else
    closedLine = c.flowOver ? -10 * (dp * (Sl - Se) + p2 * St) : 10 * (dp * (Sl - Se) - p1 * St);
  // Open: the stem sees the inlet with flow over or a balanced plug, else the outlet (4 bar).
  const double openLine = -10 * St * ((c.flowOver || c.balanced) ? 10 : 4);
  const double throttleArea = !c.balanced ? Se : (c.flowOver ? Sl - Se : Sl - Se - St);
  const double throttleLine = 10 * 6 * throttleArea;
  const double ext = d.Precompression - d.Stroke * d.SpringRate, comp = d.Precompression;
  const double F = d.PackingFriction, Ps = d.SupplyPress;

  // spring by position: closed rows 1, 2, 6; open rows 3, 4, 5.
  auto spring = [&](bool closed) { return fc ? (closed ? ext : comp) : fo ? -(closed ? comp : ext) : 0; };
  Expected e;
  auto put = [&](int row, int col, double v) {
    if (v != 0) e[{row, col}] = v;
  };
  const double airUp = -10 * Ps * Au, airDown = 10 * Ps * Ao;
  const double rowAir[5] = {0, airUp, airDown, airDown, airUp};
  const double rowPacking[5] = {0, F, -F, -F, F};
  const double rowLine[5] = {0, closedLine, closedLine, openLine, openLine};
  for (int row = 1; row <= 4; ++row) {
    const double s = spring(row <= 2);
    put(row, 1, s);
    put(row, 2, rowAir[row]);
    put(row, 3, rowPacking[row]);
    put(row, 4, rowLine[row]);
    put(row, 6, s + rowAir[row] + rowPacking[row] + rowLine[row]);
  }
  const double nett2 = spring(true) + airDown - F + closedLine;
  put(2, 5, nett2 / (kPi * d.SeatDia));
  if (!fn) {
    // Air failure: the spring moves the plug, friction opposes it.
    const double packing = fc ? -F : F;
    put(5, 1, spring(false));
    put(5, 3, packing);
    put(5, 4, openLine);
    put(5, 6, spring(false) + packing + openLine);
    put(6, 1, spring(true));
    put(6, 3, packing);
    put(6, 4, closedLine);
    put(6, 6, spring(true) + packing + closedLine);
    if (fc) put(6, 5, (spring(true) + packing + closedLine) / (kPi * d.SeatDia));
  }
  put(7, 4, throttleLine);
  const double throttleAir = fc ? 10 * Au * (Ps - 1) * 0.87 : 10 * Ao * (0.4 * Ps + 0.25);
  put(7, 2, -throttleAir);
  return e;
}

class ForceMatrix : public testing::TestWithParam<MatrixCase> {};

TEST_P(ForceMatrix, EntriesDirectionsAndVisibilityMatchTheWorkedOutForces) {
  const MatrixCase& c = GetParam();
  rActuatorData d = Base();
  d.FlowOver = c.flowOver;
  d.PressBal = c.balanced;
  d.DoubleActing = c.doubleActing;
  const auto model = CreateLinearActuator(c.fail, d);
  model->Calculate();
  const Expected expected = WorkedOut(c, d);
  for (int row = 1; row <= 7; ++row)
    for (int col = 1; col <= 6; ++col) {
      SCOPED_TRACE("row " + std::to_string(row) + " column " + std::to_string(col));
      const xForceAttrib& f = model->Force(row, col);
      const auto it = expected.find({row, col});
      if (it == expected.end()) {
        EXPECT_FALSE(f.visible);
        continue;
      }
      EXPECT_TRUE(f.visible);
      EXPECT_NEAR(f.value, std::fabs(it->second), 1e-6 * std::max(1.0, std::fabs(it->second)));
      EXPECT_EQ(f.direction, it->second < 0 ? 0 : 1);
    }
}

/// The failure test of each row and its remedy per variant (0: none).
struct FailureRule {
  int row, col;
  bool (*fails)(double value, double seatLoading);
  int remedy[3];  // FC, FO, FN
};
bool Positive(double v, double) { return v > 0; }
bool Negative(double v, double) { return v < 0; }
bool BelowSeatLoad(double v, double sl) { return v < sl; }

TEST_P(ForceMatrix, EachFailingEntryIsRedAndItsRemedyBlue) {
  const MatrixCase& c = GetParam();
  rActuatorData d = Base();
  d.FlowOver = c.flowOver;
  d.PressBal = c.balanced;
  d.DoubleActing = c.doubleActing;
  const auto model = CreateLinearActuator(c.fail, d);
  model->Calculate();
  const int variant = c.fail == "Fail Closed" ? 0 : c.fail == "Fail Open" ? 1 : 2;
  const Expected e = WorkedOut(c, d);
  auto signedValue = [&](int row, int col) {
    const auto it = e.find({row, col});
    return it == e.end() ? 0.0 : it->second;
  };
  // Spring 1, air 2, nett 6, seat 5; -1 marks a rule the variant does not have.
  const FailureRule rules[] = {
      {1, 6, Positive, {2, 2, 2}},      {2, 5, BelowSeatLoad, {1, 2, 0}},
      {3, 6, Negative, {1, 2, 0}},      {4, 6, Positive, {2, 2, 2}},
      {5, 6, Negative, {1, -1, -1}},    {6, 5, BelowSeatLoad, {1, -1, -1}},
      {6, 6, Positive, {-1, 1, -1}}};
  std::map<std::pair<int, int>, int> colours;
  for (const FailureRule& r : rules) {
    if (r.remedy[variant] < 0 || !r.fails(signedValue(r.row, r.col), d.SeatLoading)) continue;
    colours[{r.row, r.col}] = ForceColour::Error;
    if (r.remedy[variant]) colours[{r.row, r.remedy[variant]}] = ForceColour::Solution;
  }
  if (std::fabs(signedValue(7, 2)) < std::fabs(signedValue(7, 4))) colours[{7, 2}] = ForceColour::Error;
  for (int row = 1; row <= 7; ++row)
    for (int col = 1; col <= 6; ++col) {
      SCOPED_TRACE("row " + std::to_string(row) + " column " + std::to_string(col));
      const auto it = colours.find({row, col});
      EXPECT_EQ(model->Force(row, col).colour, it == colours.end() ? ForceColour::Normal : it->second);
    }
}

std::vector<MatrixCase> AllCases() {
  std::vector<MatrixCase> cases;
  for (const char* fail : {"Fail Closed", "Fail Open", "Fail None"})
    for (bool over : {false, true})
      for (bool balanced : {false, true})
        for (bool dbl : {false, true}) cases.push_back({fail, over, balanced, dbl});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(VariantFlowPlugPiping, ForceMatrix, testing::ValuesIn(AllCases()), CaseName);

// ---------------------------------------------------------------------------
// Hand calculations. Seat 50 mm: 19.635 cm²; stem 20 mm: 3.1416 cm².

rActuatorData HandCase(bool flowOver) {
  rActuatorData d = Base();
  d.maxDP = 0;  // the process drop governs: 10 bar in, 4 bar out
  d.FlowOver = flowOver;
  return d;
}

TEST(ActuatorHandCalculation, ClosedUnbalancedFlowUnderSeatForceIsDpTimesSeatPlusP2TimesStem) {
  // 6 bar × 19.635 cm² + 4 bar × 3.1416 cm² = 130.376 bar·cm² = 1303.76 N, upward.
  xLinearFNActuator model(HandCase(false));
  model.Calculate();
  EXPECT_NEAR(model.Force(1, ForceCol::Line).value, 1303.76, 0.01);
  EXPECT_EQ(model.Force(1, ForceCol::Line).direction, 0);
}

TEST(ActuatorHandCalculation, ClosedUnbalancedFlowOverSeatForceIsDpTimesSeatMinusP1TimesStem) {
  // 6 bar × 19.635 cm² − 10 bar × 3.1416 cm² = 86.394 bar·cm² = 863.94 N, downward.
  xLinearFNActuator model(HandCase(true));
  model.Calculate();
  EXPECT_NEAR(model.Force(1, ForceCol::Line).value, 863.94, 0.01);
  EXPECT_EQ(model.Force(1, ForceCol::Line).direction, 1);
}

TEST(ActuatorHandCalculation, WithoutFrictionOrSeatLoadTheRequiredThrustIsTheLineForce) {
  // Flow under: closed 1303.76 N; open, the stem under 4 bar: 125.66 N.
  rActuatorData d = HandCase(false);
  d.PackingFriction = 0;
  d.SeatLoading = 0;
  for (const char* fail : {"Fail Closed", "Fail Open", "Fail None"}) {
    SCOPED_TRACE(fail);
    const auto model = CreateLinearActuator(fail, d);
    model->Calculate();
    EXPECT_NEAR(model->RequiredThrust, 1303.76, 0.01);
  }
}

TEST(ActuatorHandCalculation, RequiredThrustAddsFrictionAndSeatLoadToTheLineForce) {
  // Row 2: |−500 − 1303.76 − π·50 mm·7 N/mm (1099.56)| = 2903.32 N.
  xLinearFCActuator model(HandCase(false));
  model.Calculate();
  EXPECT_NEAR(model.RequiredThrust, 2903.32, 0.01);
}

TEST(ActuatorHandCalculation, FailClosedSpringAtTheClosedPositionHoldsLineSeatLoadAndFriction) {
  // The extended spring must give 1303.76 + 1099.56 + 500 = 2903.32 N.
  struct Case {
    double springAtClosed;
    std::uint8_t seatColour, springColour;
  } cases[] = {{2903.32, ForceColour::Normal, ForceColour::Normal},
               {2903.32 * 1.01, ForceColour::Normal, ForceColour::Normal},
               {2903.32 * 0.99, ForceColour::Error, ForceColour::Solution}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.springAtClosed);
    rActuatorData d = HandCase(false);
    d.Precompression = c.springAtClosed + d.Stroke * d.SpringRate;
    xLinearFCActuator model(d);
    model.Calculate();
    // Seat: (spring − 500 − 1303.76) ÷ (π × 50 mm).
    EXPECT_NEAR(model.Force(6, ForceCol::Seat).value, (c.springAtClosed - 1803.76) / (kPi * 50), 1e-3);
    EXPECT_EQ(model.Force(6, ForceCol::Seat).colour, c.seatColour);
    EXPECT_EQ(model.Force(6, ForceCol::Spring).colour, c.springColour);
  }
}

TEST(ActuatorShutOffPressures, TheShutOffDifferenceNeverFallsBelowTheProcessDifference) {
  struct Case {
    double maxDP, maxP, minP;
  } cases[] = {{300, 10, 4},    // smaller than the 6 bar process drop: p1, p2
               {600, 10, 4},    // equal
               {800, 10, 2},    // larger: p1 and p1 − d
               {1200, 12, 0}};  // larger than p1: d and 0
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxDP);
    rActuatorData d = Base();
    d.maxDP = c.maxDP;
    xLinearFNActuator model(d);
    EXPECT_DOUBLE_EQ(model.maxP, c.maxP);
    EXPECT_NEAR(model.minP, c.minP, 1e-12);
  }
}

TEST(ActuatorThrottling, SingleActingFailClosedThrottlesWithTheAirBelowThePiston) {
  // 10 × 300 cm² × (5 − 1) bar × 0.87 = 10440 N against 6 bar × 19.635 cm² = 1178.1 N.
  rActuatorData d = Base();
  d.DoubleActing = false;
  xLinearFCActuator model(d);
  model.Calculate();
  EXPECT_TRUE(model.Force(7, ForceCol::Air).visible);
  EXPECT_NEAR(model.Force(7, ForceCol::Air).value, 10440, 1e-6);
  EXPECT_EQ(model.Force(7, ForceCol::Air).direction, 0);
  EXPECT_EQ(model.Force(7, ForceCol::Air).colour, ForceColour::Normal);
  // Its air down entries (no area above the piston) are hidden.
  EXPECT_FALSE(model.Force(2, ForceCol::Air).visible);
  EXPECT_FALSE(model.Force(3, ForceCol::Air).visible);
}

TEST(ActuatorThrottling, AnAirForceSmallerThanTheLineForceIsAPossibleProblem) {
  rActuatorData d = Base();
  d.SupplyPress = 1.05;  // 10 × 300 × 0.05 × 0.87 = 130.5 N < 1178.1 N
  xLinearFCActuator model(d);
  model.Calculate();
  EXPECT_EQ(model.Force(7, ForceCol::Air).colour, ForceColour::Error);
  // At 1 bar(g) nothing is left to throttle with: the zero is the problem and is shown.
  d.SupplyPress = 1;
  xLinearFCActuator none(d);
  none.Calculate();
  EXPECT_EQ(none.Force(7, ForceCol::Air).value, 0);
  EXPECT_EQ(none.Force(7, ForceCol::Air).colour, ForceColour::Error);
  EXPECT_TRUE(none.Force(7, ForceCol::Air).visible);
}

TEST(ActuatorEdgeCases, NoFailActionHidesTheSpringAndTheAirFailureRows) {
  xLinearFNActuator model(Base());
  model.Calculate();
  EXPECT_EQ(model.Name, "No Fail Action");
  for (int row = 1; row <= 7; ++row) EXPECT_FALSE(model.Force(row, ForceCol::Spring).visible);
  for (int row : {5, 6})
    for (int col = 1; col <= 6; ++col) EXPECT_FALSE(model.Force(row, col).visible);
}

TEST(ActuatorEdgeCases, ANettOfExactlyZeroIsNeitherAnErrorNorShown) {
  // Row 1 of a springless actuator without line force: 10 × 5 bar × 20 cm²
  // of air up against 1000 N of packing.
  rActuatorData d = HandCase(true);
  d.SeatDia = d.StemDia = d.SleeveDia = 0;
  d.PackingFriction = 1000;
  d.CylinderAreaUnder = 20;
  xLinearFNActuator model(d);
  model.Calculate();
  EXPECT_NEAR(model.Force(1, ForceCol::Nett).value, 0, 1e-9);
  EXPECT_EQ(model.Force(1, ForceCol::Nett).colour, ForceColour::Normal);
}

TEST(ActuatorEdgeCases, ASeatDiameterOfZeroGivesNoSeatLoadInsteadOfADivisionByZero) {
  rActuatorData d = Base();
  d.SeatDia = 0;
  xLinearFCActuator model(d);
  model.Calculate();
  EXPECT_EQ(model.Force(2, ForceCol::Seat).value, 0);
  // No seat load is the problem itself: it is shown, in red.
  EXPECT_TRUE(model.Force(2, ForceCol::Seat).visible);
  EXPECT_EQ(model.Force(2, ForceCol::Seat).colour, ForceColour::Error);
  EXPECT_TRUE(std::isfinite(model.RequiredThrust));
}

}  // namespace
