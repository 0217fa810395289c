// The item's `installed` section (the line the engineer chose, kept in the
// item's units) and the item analysis it drives: a liquid in a given line,
// and a gas item worked by hand.
#include <cmath>
#include <string>

#include "SizingTestSupport.h"
#include "models/IEC60534_Liquid.h"
#include "platform/uErrors.h"
#include "sizing/uCalculation_Phase.h"
#include "sizing/uInstalledItem.h"

namespace {

class InstalledInputs : public SizingTest {
 protected:
  pugi::xml_node Section(const xPageArgs& args) { return Process(args).child("installed"); }
};

TEST_F(InstalledInputs, AnItemWithoutTheSectionIsAnalysedFromItsConditions) {
  const xPageArgs args = Load("sizing_liquid.xml");
  Calculation(args)->SizeValve(args, *Catalogue(args));
  ASSERT_FALSE(Section(args));
  const rInstalledInputs inputs = ReadInstalledInputs(args);
  EXPECT_EQ(inputs.system, eInstalledSystem::Conditions);
  EXPECT_FALSE(inputs.resolution);
  const rInstalledItem item = AnalyseInstalledItem(args);
  EXPECT_TRUE(item.fitted);
  EXPECT_FALSE(item.gas);
  EXPECT_EQ(item.resolution, kDefaultPositionerResolution);
  // Reading changes nothing: an older item stays as it was.
  EXPECT_FALSE(Section(args));
}

TEST_F(InstalledInputs, WrittenInTheItemsUnitsAndReadBack) {
  const xPageArgs args = Load("sizing_liquid.xml");  // bar(g), bar, m³/hr
  struct Case {
    const char* name;
    rInstalledInputs inputs;
  };
  rInstalledInputs supply;
  supply.system = eInstalledSystem::Supply;
  supply.supply = 400;  // kPa: "4" bar
  supply.staticHead = 50;
  supply.loss.k = 0.002;
  supply.resolution = 0.25;
  rInstalledInputs pump;
  pump.system = eInstalledSystem::Pump;
  pump.pump = {{0, 600}, {100, 550}, {200, 400}};
  pump.staticHead = 20;
  pump.loss = {true, 0, 150, 180};  // 150 kPa at 180 m³/h
  const Case cases[] = {{"constant supply", supply}, {"pump table", pump}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteInstalledInputs(args, c.inputs);
    const rInstalledInputs back = ReadInstalledInputs(args);
    EXPECT_EQ(back.system, c.inputs.system);
    EXPECT_NEAR(back.supply, c.inputs.supply, 1e-9);
    ASSERT_EQ(back.pump.size(), c.inputs.pump.size());
    for (std::size_t i = 0; i < back.pump.size(); ++i) {
      EXPECT_NEAR(back.pump[i][0], c.inputs.pump[i][0], 1e-9);
      EXPECT_NEAR(back.pump[i][1], c.inputs.pump[i][1], 1e-9);
    }
    EXPECT_NEAR(back.staticHead, c.inputs.staticHead, 1e-9);
    EXPECT_EQ(back.loss.atFlow, c.inputs.loss.atFlow);
    EXPECT_NEAR(back.loss.K(), c.inputs.loss.K(), 1e-15);
    EXPECT_EQ(back.resolution, c.inputs.resolution);
  }
  // The last write replaced the first: one pump table, no supply left over,
  // and the numbers are the item's: 150 kPa is 1.5 bar.
  const pugi::xml_node section = Section(args);
  EXPECT_FALSE(section.child("supply"));
  EXPECT_EQ(std::distance(section.children("pump").begin(), section.children("pump").end()), 1);
  EXPECT_EQ(ReadChildText(section, "system"), "pump");
  EXPECT_DOUBLE_EQ(ReadChildFloat(section.child("lineloss"), "dp"), 1.5);
  EXPECT_STREQ(section.child("lineloss").child("dp").attribute("unit").value(), "bar(g)");
  EXPECT_STREQ(section.child("lineloss").child("flow").attribute("unit").value(), "m³/hr");
}

TEST_F(InstalledInputs, ValuesKeepTheUnitTheyWereWrittenIn) {
  const xPageArgs args = Load("sizing_liquid.xml");
  rInstalledInputs supply;
  supply.system = eInstalledSystem::Supply;
  supply.supply = 400;
  WriteInstalledInputs(args, supply);
  // The engineer then shows pressures in psi: the stored "4" bar stays 400 kPa.
  WriteText(Process(args).child("units").child("pressure"), "psi(g)");
  EXPECT_NEAR(ReadInstalledInputs(args).supply, 400, 1e-9);
}

TEST_F(InstalledInputs, TheVerdictStaysBesideNewInputs) {
  const xPageArgs args = Load("sizing_liquid.xml");
  rInstalledSummary summary;
  summary.valve = "G10-4x4 4\"";
  summary.broken = {"Oversized: at the minimum flow the valve is 8 % open with a gain of 3.4."};
  summary.warnings = {"Low authority."};
  summary.gainMin = 0.8;
  summary.gainMax = 3.4;
  summary.authority = 0.2;
  WriteInstalledSummary(args, summary);
  rInstalledInputs supply;
  supply.system = eInstalledSystem::Supply;
  supply.supply = 300;
  WriteInstalledInputs(args, supply);
  const rInstalledSummary back = ReadInstalledSummary(args);
  EXPECT_EQ(back.valve, summary.valve);
  EXPECT_FALSE(back.passes);
  EXPECT_EQ(back.broken, summary.broken);
  EXPECT_EQ(back.warnings, summary.warnings);
  EXPECT_DOUBLE_EQ(back.gainMax, 3.4);
  EXPECT_DOUBLE_EQ(back.authority, 0.2);
  EXPECT_STREQ(Section(args).last_child().name(), "verdict");
}

TEST_F(InstalledInputs, StoredInputsThatCannotBeUsedAreRefusedInWords) {
  struct Case {
    const char* name;
    const char* fixture;
    const char* section;
    const char* message;
  };
  const Case cases[] = {
      {"unknown system", "sizing_liquid.xml", "<system>tank</system>",
       "process/installed/system holds 'tank', which is not conditions, supply, pump or line."},
      {"pump for a gas", "sizing_gas.xml", "<system>pump</system>",
       "A gas item's line is given by its source and sink pressures"},
      {"source and sink for a liquid", "sizing_liquid.xml", "<system>line</system>",
       "A liquid item's line is given by a supply or a pump table"},
      {"not a number", "sizing_liquid.xml", "<system>supply</system><supply>lots</supply>",
       "process/installed/supply holds 'lots', which is not a number."},
      {"unknown unit", "sizing_liquid.xml",
       "<system>supply</system><supply unit=\"furlong\">4</supply>",
       "process/installed/supply: Error finding unit: furlong"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const xPageArgs args = Load(c.fixture);
    pugi::xml_document section;
    ASSERT_TRUE(section.load_string((std::string("<installed>") + c.section + "</installed>").c_str()));
    Process(args).append_copy(section.first_child());
    try {
      ReadInstalledInputs(args);
      ADD_FAILURE() << "accepted";
    } catch (const xError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

TEST_F(InstalledInputs, APositionerResolutionOutsideTheTravelIsRefused) {
  const xPageArgs args = Load("sizing_liquid.xml");
  Calculation(args)->SizeValve(args, *Catalogue(args));
  for (const double resolution : {0.0, -1.0, 150.0}) {
    SCOPED_TRACE(resolution);
    rInstalledInputs inputs;
    inputs.resolution = resolution;
    WriteInstalledInputs(args, inputs);
    try {
      AnalyseInstalledItem(args);
      ADD_FAILURE() << "accepted";
    } catch (const xError& error) {
      EXPECT_STREQ(error.what(), "The positioner resolution lies above 0 and at most 100 % of travel.");
    }
  }
  // The stored resolution sets the flow steps: a step four times as long
  // moves about four times the flow on a smooth curve.
  const auto stepAt = [&](double resolution) {
    rInstalledInputs inputs;
    inputs.resolution = resolution;
    WriteInstalledInputs(args, inputs);
    const rInstalledItem item = AnalyseInstalledItem(args);
    EXPECT_EQ(item.resolution, resolution);
    return item.points[1].flowStep;
  };
  EXPECT_NEAR(stepAt(2) / stepAt(0.5), 4, 0.2);
}

TEST_F(InstalledInputs, LiquidOnAGivenSupplyByTheClosedForm) {
  // A constant supply D = 500 kPa less a static 100 kPa and line losses
  // k·Q² with k = 0.01 kPa/(m³/h)²: at full travel (f = 1, no choking without
  // an inlet pressure) Q = c·√((D − s − k·Q²)/SG), c = N1·Cv, so
  // Q = c·√((D − s)/SG) ÷ √(1 + c²·k/SG), and the authority is
  // (D − s − k·Q²)/(D − s).
  const xPageArgs args = Load("sizing_liquid.xml");
  Calculation(args)->SizeValve(args, *Catalogue(args));
  rInstalledInputs inputs;
  inputs.system = eInstalledSystem::Supply;
  inputs.supply = 500;
  inputs.staticHead = 100;
  inputs.loss.k = 0.01;
  WriteInstalledInputs(args, inputs);
  const rInstalledItem item = AnalyseInstalledItem(args);
  EXPECT_FALSE(item.fitted);
  const double Cv = ReadChildFloat(Process(args).child("valve"), "maxcv");
  double rho = 0;
  for (pugi::xml_node condition : PhaseItem::Conditions(Process(args)))
    rho += ReadChildFloat(condition.child("liquid"), "rho");  // kg/m³ in the fixture
  const double SG = rho / static_cast<double>(item.conditions.size()) / IEC60534_Liquid::rho0;
  const double c = IEC60534_Liquid::N1 * Cv;
  const double Q = c * std::sqrt(400 / SG) / std::sqrt(1 + c * c * 0.01 / SG);
  EXPECT_NEAR(item.curve.Qopen, Q, 1e-9 * Q);
  EXPECT_NEAR(item.curve.authority, (400 - 0.01 * Q * Q) / 400, 1e-9);
  // The system curves: supply less static, losses k·Q², the rest on the valve.
  ASSERT_EQ(item.systemCurve.size(), 41u);
  for (const rSystemCurvePoint& p : item.systemCurve) {
    EXPECT_DOUBLE_EQ(p.supply, 400);
    EXPECT_NEAR(p.losses, 0.01 * p.Q * p.Q, 1e-9);
    EXPECT_NEAR(p.valveDrop, 400 - p.losses, 1e-9);
  }
  EXPECT_GE(item.systemCurve.back().Q, item.curve.Qopen);
}

/// A gas item worked by hand: air in kPa(a) and kg/hr through a linear valve
/// of Cv 100 with xT 0.7, at two conditions on one line.
class InstalledGasItem : public SizingTest {
 protected:
  xPageArgs Air() {
    const xPageArgs args = Load("sizing_gas.xml");
    pugi::xml_node process = Process(args);
    WriteText(process.child("units").child("pressure"), "kPa(a)");
    WriteText(process.child("units").child("flow").child("gas"), "kg/hr");
    const pugi::xml_node gas = process.child("fluid").child("gas");
    Set(gas, "mw", 28.97);
    Set(gas, "gamma", 1.4);
    pugi::xml_node conditions = process.child("conditions");
    conditions.remove_child(conditions.last_child());
    conditions.attribute("number").set_value("2");
    // Condition 1 at W1 = 3010.7608 kg/h between 500 and 400 kPa(a),
    // condition 2 at W1/2 between 575 and 325 kPa(a): the line
    // p1 = 600 − k·W², p2 = 300 + k·W² with k = 100/W1².
    const double rows[2][3] = {{3010.7608, 500, 400}, {1505.3804, 575, 325}};
    int i = 0;
    for (pugi::xml_node condition : conditions.children("condition")) {
      Set(condition, "p1", rows[i][1]);
      WriteFloat(FindOrAddChild(condition, "p2"), rows[i][2]);
      Set(condition, "temp", 20);
      Set(condition, "gas/flow", rows[i][0]);
      Set(condition, "gas/z", 1);
      ++i;
    }
    pugi::xml_node valve = process.append_child("valve");
    WriteText(valve.append_child("name"), "Hand");
    WriteText(valve.append_child("size"), "2\"");
    WriteFloat(valve.append_child("maxcv"), 100);
    WriteText(valve.append_child("characteristic"), "0\\0\\0.25\\0.25\\0.75\\0.75\\1\\1\\");
    WriteText(valve.append_child("xt"), PhaseItem::ConstantCurve(0.7));
    WriteText(valve.append_child("fl"), PhaseItem::ConstantCurve(0.9));
    return args;
  }
};

TEST_F(InstalledGasItem, FromItsConditionsInMassFlow) {
  const xPageArgs args = Air();
  const rInstalledItem item = AnalyseInstalledItem(args);
  EXPECT_TRUE(item.gas);
  ASSERT_TRUE(item.fitted);
  // The two conditions give back their own line: a = 600, b = 300 kPa(a),
  // Rup = Rdn = 100/3010.7608² = 1.10320e-5 kPa/(kg/h)².
  const double k = 100 / (3010.7608 * 3010.7608);
  EXPECT_NEAR(item.fit.a, 600, 1e-6);
  EXPECT_NEAR(item.fit.b, 300, 1e-6);
  EXPECT_NEAR(item.fit.Rup, k, 1e-12);
  EXPECT_NEAR(item.fit.Rdn, k, 1e-12);
  ASSERT_EQ(item.points.size(), 2u);
  // Condition 1: ρ1 = 500·28.97/(8.314·293.15) = 5.94318 kg/m³, x = 0.2,
  // Y = 1 − 0.2/2.1 = 0.904762: W = 2.73·100·h·0.904762·√(0.2·500·5.94318)
  // = 6021.52·h, so W1 sits at h = 50 %.
  EXPECT_NEAR(item.points[0].travel, 50, 1e-4);
  // Condition 2: ρ1 = 6.83466, x = 250/575 = 0.434783, Y = 0.792961:
  // W = 2.73·100·h·0.792961·√(0.434783·575·6.83466) = 8948.4·h, so
  // h = 1505.38/8948.4 = 16.823 %.
  EXPECT_NEAR(item.points[1].travel, 16.823, 1e-3);
  // Full travel: W = 6021.52·… solved on the line by bisection by hand:
  // 3488.52 kg/h at 465.745 → 434.255 kPa(a); authority 31.491/300 = 0.104970.
  EXPECT_NEAR(item.curve.Qopen, 3488.516, 1e-2);
  EXPECT_NEAR(item.curve.authority, 0.104970, 1e-5);
  EXPECT_NEAR(item.systemCurve.front().supply, 300, 1e-6);
}

TEST_F(InstalledGasItem, InAGivenLineBetweenASourceAndASink) {
  // The same line typed in instead: 600 and 300 kPa(a), 100 kPa lost either
  // side at 3010.7608 kg/h. The analysis is the fitted one.
  const xPageArgs args = Air();
  const rInstalledItem fitted = AnalyseInstalledItem(args);
  rInstalledInputs inputs;
  inputs.system = eInstalledSystem::Line;
  inputs.source = 600;
  inputs.sink = 300;
  inputs.upstream = inputs.downstream = {true, 0, 100, 3010.7608};
  WriteInstalledInputs(args, inputs);
  const rInstalledItem given = AnalyseInstalledItem(args);
  EXPECT_FALSE(given.fitted);
  EXPECT_NEAR(given.curve.Qopen, fitted.curve.Qopen, 1e-6);
  EXPECT_NEAR(given.points[1].travel, fitted.points[1].travel, 1e-6);
}

TEST_F(InstalledGasItem, TwoPhaseIsRefusedInWords) {
  const xPageArgs args = Load("sizing_twophase.xml");
  try {
    AnalyseInstalledItem(args);
    ADD_FAILURE() << "accepted";
  } catch (const xError& error) {
    EXPECT_STREQ(error.what(),
                 "The installed characteristic is worked out for liquid and gas items, not for "
                 "two-phase ones.");
  }
}

}  // namespace
