// The installed flow characteristic: the valve in its line, solved at each
// travel. Checked against the closed form of a constant supply with Q² line
// losses, gas and choked cases worked by hand, and inputs that must be
// refused in words rather than hang or return nonsense.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "models/IEC60534_Liquid.h"
#include "platform/uErrors.h"
#include "sizing/uInstalledFlow.h"

namespace {

rInstalledValve Valve(double Cv, xTravelFunction f, double FL = 0.9, double xT = 0.7) {
  rInstalledValve valve;
  valve.Cv = Cv;
  valve.f = std::move(f);
  valve.FL = ConstantOverTravel(FL);
  valve.xT = ConstantOverTravel(xT);
  return valve;
}

rInstalledLiquid Water() { return {999, 0, 0}; }

rLiquidSystem ConstantSupply(double dp, double k) {
  rLiquidSystem system;
  system.supply = xSupplyCurve::Constant(dp);
  system.k = k;
  return system;
}

struct CharacteristicCase {
  const char* name;
  std::function<xTravelFunction()> make;
  double (*derivative)(double h);  ///< df/dh of the ideal law
};

double One(double) { return 1; }
double EqualPercentageSlope(double h) { return std::log(50.0) * std::pow(50.0, h - 1); }
double QuickOpeningSlope(double h) { return 0.5 / std::sqrt(h); }

TEST(InstalledLiquidFlow, ConstantSupplyFollowsTheClosedForm) {
  // Q = c·f·√(Δp0 − k·Q²) with c = N1·Cv (water, FP = 1) gives
  // Q² = c²f²Δp0 ÷ (1 + c²k f²); with N = 1 ÷ (1 + c²k) the fraction of the
  // full-travel flow is f ÷ √(N + (1 − N) f²) and Qopen = c·√(N·Δp0). Its
  // slope is N·f′ ÷ (N + (1 − N) f²)^(3/2).
  const CharacteristicCase characteristics[] = {
      {"linear", [] { return IdealCharacteristic("linear"); }, One},
      {"equal percentage R 50", [] { return IdealCharacteristic("equal percentage", 50); },
       EqualPercentageSlope},
      {"quick opening", [] { return IdealCharacteristic("quick opening"); }, QuickOpeningSlope},
      {"table", [] { return TableCharacteristic({{0, 0}, {20, 5}, {60, 40}, {100, 100}}); },
       nullptr},
  };
  const double authorities[] = {1.0, 0.5, 0.25, 0.1, 0.02};
  const double Cv = 120, dp0 = 400, c = IEC60534_Liquid::N1 * Cv;
  for (const auto& characteristic : characteristics) {
    for (const double N : authorities) {
      SCOPED_TRACE(std::string(characteristic.name) + ", N " + std::to_string(N));
      const xTravelFunction f = characteristic.make();
      const double k = (1 - N) / (N * c * c);
      const xInstalledLiquidFlow flow(Valve(Cv, f), Water(), ConstantSupply(dp0, k));
      const rInstalledCurve curve = flow.Curve(DefaultTravels());
      EXPECT_NEAR(curve.Qopen, c * std::sqrt(N * dp0), 1e-9 * curve.Qopen);
      EXPECT_NEAR(curve.authority, N, 1e-9);
      for (const rInstalledPoint& point : curve.points) {
        const double h = point.travel / 100, fh = f(h);
        const double denominator = N + (1 - N) * fh * fh;
        EXPECT_NEAR(point.fraction, fh / std::sqrt(denominator), 1e-9) << point.travel << " %";
        EXPECT_NEAR(point.dp, dp0 - k * point.Q * point.Q, 1e-9 * dp0);
        if (characteristic.derivative && h > 0) {
          const double slope = N * characteristic.derivative(h) / std::pow(denominator, 1.5);
          EXPECT_NEAR(point.gain, slope, 1e-5 * std::max(1.0, slope)) << point.travel << " %";
        }
      }
    }
  }
}

TEST(InstalledLiquidFlow, PumpCurveFlowSatisfiesValveAndLine) {
  // A pump falling from 600 to 150 kPa over 300 m³/h, 80 kPa static head and
  // losses of 150 kPa at 200 m³/h: the flow found at each travel must pass the
  // valve at the drop the line leaves at that same flow.
  rLiquidSystem system;
  system.supply = xSupplyCurve::Pump({{0, 600}, {100, 560}, {200, 450}, {300, 150}});
  system.staticHead = 80;
  system.k = 150.0 / (200 * 200);
  const xTravelFunction f = IdealCharacteristic("equal percentage", 30);
  const xInstalledLiquidFlow flow(Valve(250, f), {850, 0, 0}, system);
  for (const double travel : {10.0, 35.0, 60.0, 85.0, 100.0}) {
    SCOPED_TRACE(travel);
    const double Q = flow.Flow(travel / 100);
    const double drop = system.supply(Q) - 80 - system.k * Q * Q;
    EXPECT_NEAR(Q, IEC60534_Liquid::N1 * 250 * f(travel / 100) * std::sqrt(drop / (850 / 999.0)),
                1e-9 * Q);
    EXPECT_NEAR(flow.ValveDrop(Q), drop, 1e-9);
    EXPECT_NEAR(flow.Flow(flow.TravelForFlow(Q)), Q, 1e-7 * Q);
  }
}

TEST(InstalledLiquidFlow, ChokedAtTheLimitOfTheInletPressure) {
  // p1 = 500 kPa(a), pv = 100, pc = 22064: FF = 0.96 − 0.28·√(100/22064)
  // = 0.94115; with FL 0.9 the choked drop is 0.81·(500 − 94.115) = 328.77 kPa,
  // below the 400 kPa the line gives, so at full travel
  // Q = 0.0865·100·√328.77 = 156.84 m³/h and the valve is choked.
  rLiquidSystem system = ConstantSupply(400, 0);
  system.p1 = 500;
  const xInstalledLiquidFlow choked(Valve(100, IdealCharacteristic("linear")), {999, 100, 22064},
                                    system);
  EXPECT_NEAR(choked.Flow(1), 156.841, 1e-3);
  const rInstalledCurve curve = choked.Curve({50, 100});
  EXPECT_TRUE(curve.points[1].choked);
  EXPECT_NEAR(curve.points[0].fraction, 0.5, 1e-12);

  // At a higher inlet pressure the same line does not choke: Q = 8.65·√400 = 173.
  system.p1 = 1500;
  const xInstalledLiquidFlow open(Valve(100, IdealCharacteristic("linear")), {999, 100, 22064},
                                  system);
  EXPECT_NEAR(open.Flow(1), 173.0, 1e-9);
  EXPECT_FALSE(open.Curve({100}).points[0].choked);
}

TEST(InstalledGasFlow, OneConditionWorkedByHand) {
  // Air (M 28.97, γ 1.4, Z 1, 293.15 K), Cv 100 linear at 50 % travel: C = 50,
  // xT 0.7. Chosen to land on p1 = 500, p2 = 400 kPa(a): x = 0.2,
  // Y = 1 − 0.2/(3·0.7) = 0.904762, ρ1 = 500·28.97/(8.314·293.15) = 5.94318 kg/m³,
  // W = N6·C·Y·√(x·p1·ρ1) = 2.73·50·0.904762·√(0.2·500·5.94318)
  //   = 123.500·24.3786 = 3010.76 kg/h.
  // The source 600 and sink 300 kPa(a) lose 100 kPa each at that flow:
  // kUp = kDn = 100/3010.76².
  const double W = 3010.7608;
  rGasSystem system{600, 300, 100 / (W * W), 100 / (W * W)};
  const xInstalledGasFlow flow(Valve(100, IdealCharacteristic("linear"), 0.9, 0.7),
                               {28.97, 1.4, 1, 293.15}, system);
  EXPECT_NEAR(flow.Flow(0.5), W, 1e-3);
  EXPECT_NEAR(flow.ValveDrop(W), 100, 1e-3);
  EXPECT_FALSE(flow.Choked(0.5, W));
}

TEST(InstalledGasFlow, ChokedWorkedByHand) {
  // The same valve and gas with γ 1.3 between 500 and 100 kPa(a), no losses:
  // Fγ = 1.3/1.4 = 0.928571, x = 0.8 beyond Fγ·xT = 0.65, so Y = 2/3 and
  // W = 2.73·50·(2/3)·√(0.65·500·5.94318) = 91.000·43.9492 = 3999.38 kg/h.
  const xInstalledGasFlow flow(Valve(100, IdealCharacteristic("linear"), 0.9, 0.7),
                               {28.97, 1.3, 1, 293.15}, {500, 100, 0, 0});
  EXPECT_NEAR(flow.Flow(0.5), 3999.377, 1e-2);
  EXPECT_TRUE(flow.Choked(0.5, 3999.377));
  EXPECT_NEAR(flow.Curve({50}).authority, 1.0, 1e-12);
}

TEST(SupplyCurve, PumpTableIsMonotoneThroughItsPoints) {
  const xSupplyCurve pump = xSupplyCurve::Pump({{0, 500}, {50, 500}, {100, 420}, {150, 100}});
  const double points[][2] = {{0, 500}, {50, 500}, {100, 420}, {150, 100}};
  for (const auto& p : points) EXPECT_DOUBLE_EQ(pump(p[0]), p[1]);
  // Flat between the first two points (no overshoot above 500), falling after.
  double previous = pump(0);
  for (double Q = 1; Q <= 200; Q += 1) {
    SCOPED_TRACE(Q);
    EXPECT_LE(pump(Q), previous + 1e-12);
    EXPECT_LE(pump(Q), 500 + 1e-9);
    previous = pump(Q);
  }
  EXPECT_DOUBLE_EQ(pump(200), 100 - 320.0);  // along the last secant, −6.4 kPa per m³/h
}

struct RefusalCase {
  const char* name;
  std::function<void()> build;
  const char* message;
};

TEST(InstalledFlowRefusals, BadInputIsRefusedInWords) {
  const double nan = std::nan("");
  const auto linear = [] { return IdealCharacteristic("linear"); };
  const auto liquid = [](rInstalledValve valve, rInstalledLiquid fluid, rLiquidSystem system) {
    xInstalledLiquidFlow flow(std::move(valve), fluid, std::move(system));
    flow.Curve(DefaultTravels());
  };
  const RefusalCase cases[] = {
      {"Cv NaN", [&] { liquid(Valve(nan, linear()), Water(), ConstantSupply(100, 0)); },
       "The rated Cv must be above 0."},
      {"Cv zero", [&] { liquid(Valve(0, linear()), Water(), ConstantSupply(100, 0)); },
       "The rated Cv must be above 0."},
      {"Cv negative", [&] { liquid(Valve(-5, linear()), Water(), ConstantSupply(100, 0)); },
       "The rated Cv must be above 0."},
      {"density negative", [&] { liquid(Valve(10, linear()), {-1, 0, 0}, ConstantSupply(100, 0)); },
       "The liquid density must be above 0."},
      {"losses negative", [&] { liquid(Valve(10, linear()), Water(), ConstantSupply(100, -1)); },
       "The line losses must not be negative."},
      {"supply NaN", [&] { liquid(Valve(10, linear()), Water(), ConstantSupply(nan, 0)); },
       "The supply pressure difference must be a number."},
      {"static above supply",
       [&] {
         rLiquidSystem s = ConstantSupply(100, 0);
         s.staticHead = 100;
         liquid(Valve(10, linear()), Water(), s);
       },
       "The line leaves the valve no pressure drop at no flow."},
      {"vapour pressure without critical",
       [&] { liquid(Valve(10, linear()), {999, 50, 0}, ConstantSupply(100, 0)); },
       "A vapour pressure needs a critical pressure above it."},
      {"empty table", [] { TableCharacteristic({}); },
       "A characteristic table needs at least two points."},
      {"table falling", [] { TableCharacteristic({{0, 0}, {50, 60}, {100, 40}}); },
       "The Cv of a characteristic table must not fall with travel."},
      {"table travel not rising", [] { TableCharacteristic({{0, 0}, {50, 10}, {50, 20}, {100, 100}}); },
       "The travels of a characteristic table must rise."},
      {"table NaN", [&] { TableCharacteristic({{0, 0}, {50, nan}, {100, 100}}); },
       "A characteristic table holds travel and Cv from 0 to 100 %."},
      {"table short of full travel", [] { TableCharacteristic({{0, 0}, {90, 100}}); },
       "A characteristic table runs from 0 to 100 % travel."},
      {"rangeability 1", [] { IdealCharacteristic("equal percentage", 1); },
       "The rangeability R of an equal percentage characteristic must be above 1."},
      {"unknown type", [] { IdealCharacteristic("butterfly"); },
       "Unknown characteristic \"butterfly\": linear, equal percentage or quick opening."},
      {"empty pump", [] { xSupplyCurve::Pump({}); }, "A pump curve needs at least two points."},
      {"pump rising", [] { xSupplyCurve::Pump({{0, 300}, {10, 320}}); },
       "The pressure rise of a pump curve must not go up with flow."},
      {"pump flows falling", [] { xSupplyCurve::Pump({{0, 300}, {20, 250}, {10, 200}}); },
       "The flows of a pump curve must rise."},
      {"pump NaN", [&] { xSupplyCurve::Pump({{0, 300}, {nan, 250}}); },
       "A pump curve holds flows not below 0 and numbers only."},
      {"gas source below sink",
       [&] { xInstalledGasFlow(Valve(10, linear()), {28.97, 1.4, 1, 293}, {100, 200, 0, 0}); },
       "The source pressure must be above the sink pressure."},
      {"gas temperature NaN",
       [&] { xInstalledGasFlow(Valve(10, linear()), {28.97, 1.4, 1, nan}, {300, 200, 0, 0}); },
       "The temperature must be above 0 K."},
      {"travel beyond 100",
       [&] {
         xInstalledLiquidFlow(Valve(10, linear()), Water(), ConstantSupply(100, 0)).Curve({120});
       },
       "Travels lie from 0 to 100 %."},
      {"closed valve",
       [&] { liquid(Valve(10, TableCharacteristic({{0, 0}, {100, 0}})), Water(), ConstantSupply(100, 0)); },
       "A characteristic table must open at full travel."},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.build();
      ADD_FAILURE() << "accepted";
    } catch (const xError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

TEST(InstalledFlowRefusals, ExtremeButValidLinesReturnFiniteFlows) {
  // Sizes and pressures far outside any plant still settle within the
  // bounded root search to the flow of the closed form.
  struct Extreme {
    const char* name;
    double Cv, dp, k;
  };
  const Extreme cases[] = {
      {"huge valve", 1e12, 100, 0},       {"tiny valve", 1e-12, 100, 0},
      {"huge drop", 100, 1e200, 0},       {"tiny drop", 100, 1e-200, 0},
      {"huge losses", 100, 100, 1e200},   {"tiny losses", 100, 100, 1e-200},
  };
  for (const Extreme& c : cases) {
    SCOPED_TRACE(c.name);
    const xInstalledLiquidFlow flow(Valve(c.Cv, IdealCharacteristic("equal percentage")), Water(),
                                    ConstantSupply(c.dp, c.k));
    const double Q = flow.Flow(0.7);
    ASSERT_TRUE(std::isfinite(Q));
    // Q = c·f·√(Δp − k·Q²) solved for Q: c·f·√(Δp ÷ (1 + (c·f)²·k)).
    const double cf = IEC60534_Liquid::N1 * c.Cv * std::pow(50.0, -0.3);
    const double expected = cf * std::sqrt(c.dp / (1 + cf * cf * c.k));
    EXPECT_NEAR(Q, expected, 1e-9 * std::max(Q, 1e-300));
  }
}

}  // namespace
