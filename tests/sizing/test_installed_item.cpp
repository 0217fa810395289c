// The line fitted from an item's operating conditions and the installed
// analysis of its sized valve, in the core and through `dorvik installed FILE`.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "CliRunner.h"
#include "SampleGasLine.h"
#include "TempFolder.h"
#include "platform/uErrors.h"
#include "platform/uProgramFolders.h"
#include "sizing/uInstalledItem.h"

namespace {

using nlohmann::json;

TEST(SystemFit, TwoConditionsAreReproducedExactly) {
  // 50 m³/h at 900 → 300 kPa(a) and 150 m³/h at 820 → 340 kPa(a):
  // Rup = 80/(150² − 50²) = 80/20000 = 0.004, a = 900 + 0.004·2500 = 910;
  // Rdn = 40/20000 = 0.002, b = 300 − 0.002·2500 = 295.
  const std::vector<rConditionPressures> conditions = {{50, 900, 300}, {150, 820, 340}};
  const rSystemFit fit = FitSystem(conditions);
  EXPECT_NEAR(fit.a, 910, 1e-9);
  EXPECT_NEAR(fit.Rup, 0.004, 1e-12);
  EXPECT_NEAR(fit.b, 295, 1e-9);
  EXPECT_NEAR(fit.Rdn, 0.002, 1e-12);
  for (std::size_t i = 0; i < conditions.size(); ++i) {
    const double Q2 = conditions[i].Q * conditions[i].Q;
    EXPECT_NEAR(fit.a - fit.Rup * Q2, conditions[i].p1, 1e-9);
    EXPECT_NEAR(fit.b + fit.Rdn * Q2, conditions[i].p2, 1e-9);
    EXPECT_NEAR(fit.inletResidual[i], 0, 1e-9);
    EXPECT_NEAR(fit.outletResidual[i], 0, 1e-9);
  }
}

TEST(SystemFit, ScatteredConditionsLeaveResidualsThatBalance) {
  // Least squares over Q² leaves residuals summing to zero and uncorrelated with Q².
  const std::vector<rConditionPressures> conditions = {
      {40, 1000, 200}, {90, 975, 212}, {130, 930, 236}, {170, 890, 250}};
  const rSystemFit fit = FitSystem(conditions);
  double sum1 = 0, sum2 = 0, moment1 = 0, moment2 = 0;
  for (std::size_t i = 0; i < conditions.size(); ++i) {
    const double Q2 = conditions[i].Q * conditions[i].Q;
    sum1 += fit.inletResidual[i];
    sum2 += fit.outletResidual[i];
    moment1 += fit.inletResidual[i] * Q2;
    moment2 += fit.outletResidual[i] * Q2;
  }
  EXPECT_NEAR(sum1, 0, 1e-9);
  EXPECT_NEAR(sum2, 0, 1e-9);
  EXPECT_NEAR(moment1, 0, 1e-5);
  EXPECT_NEAR(moment2, 0, 1e-5);
  EXPECT_GT(fit.Rup, 0);
  EXPECT_GT(fit.Rdn, 0);
}

TEST(SystemFit, ConditionsThatCannotDescribeALineAreRefusedInWords) {
  const char* give = ", so the line cannot be fitted from them; give the system: supply or pump "
                     "table, static head and line loss.";
  struct Case {
    const char* name;
    std::vector<rConditionPressures> conditions;
    std::string message;
  };
  const Case cases[] = {
      {"one condition", {{100, 900, 300}}, "The conditions hold fewer than two different flows"},
      {"the same flow twice", {{100, 900, 300}, {100, 880, 310}},
       "The conditions hold fewer than two different flows"},
      {"inlet rising", {{50, 800, 300}, {150, 900, 340}},
       "The inlet pressure rises with the flow across the conditions (a negative upstream "
       "resistance)"},
      {"outlet falling", {{50, 900, 340}, {150, 820, 300}},
       "The outlet pressure falls with the flow across the conditions (a negative downstream "
       "resistance)"},
      {"not a number", {{50, std::nan(""), 300}, {150, 820, 340}},
       "A condition's flow or pressures are not numbers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      FitSystem(c.conditions);
      ADD_FAILURE() << "accepted";
    } catch (const xError& error) {
      EXPECT_EQ(error.what(), c.message + give);
    }
  }
  // A gas line is given by its ends and its losses, not by a pump.
  try {
    FitSystem({{100, 900, 300}}, true);
    ADD_FAILURE() << "accepted";
  } catch (const xError& error) {
    EXPECT_STREQ(error.what(),
                 "The conditions hold fewer than two different flows, so the line cannot be "
                 "fitted from them; give the system: source and sink pressures and the line "
                 "losses either side of the valve.");
  }
}

TEST(Characteriser, LinearValveOnAConstantSupplyByTheClosedForm) {
  // Q/Qopen = h ÷ √(N + (1 − N)·h²) solved for h at fraction s:
  // h = s·√N ÷ √(1 − (1 − N)·s²). With N = 0.25 at s = 50 %:
  // h = 0.5·0.5 ÷ √(1 − 0.75·0.25) = 0.25 ÷ 0.901388 = 27.735 %.
  const double N = 0.25, c = 0.0865 * 100;
  rLiquidSystem system;
  system.supply = xSupplyCurve::Constant(300);
  system.k = (1 - N) / (N * c * c);
  rInstalledValve valve;
  valve.Cv = 100;
  valve.f = IdealCharacteristic("linear");
  valve.FL = valve.xT = ConstantOverTravel(1);
  const xInstalledLiquidFlow flow(valve, {999, 0, 0}, system);
  const auto table = CharacteriserTable(flow, flow.Flow(1));
  ASSERT_EQ(table.size(), 11u);
  EXPECT_NEAR(table[5].travel, 27.735, 1e-3);
  for (const rCharacteriserPoint& row : table) {
    SCOPED_TRACE(row.signal);
    const double s = row.signal / 100;
    EXPECT_NEAR(row.travel, 100 * s * std::sqrt(N) / std::sqrt(1 - (1 - N) * s * s), 1e-7);
  }
}

class InstalledItemCommand : public testing::Test {
 protected:
  void SetUp() override {
    SetProgramFolder(DORVIK_BIN_DIR);
    quote_ = (folder_ / "quote.dqf").string();
    std::filesystem::copy_file(std::string(DORVIK_SOURCE_DIR) + "/examples/sample_quote.dqf",
                               quote_);
  }
  xTempFolder folder_;
  std::string quote_;
};

TEST_F(InstalledItemCommand, SizedLiquidItemFromItsConditions) {
  ASSERT_EQ(RunCli({"size", quote_, "--write"}).status, 0);
  const std::string csv = (folder_ / "characteriser.csv").string();
  const CliRun run = RunCli({"installed", quote_, "--item", "1", "--json", "--csv", csv});
  ASSERT_EQ(run.status, 0) << run.err;
  const json item = json::parse(run.out).at("items").at(0);
  // The three conditions (180, 120 and 45 m³/h) rise in travel with flow and
  // the installed flow at full travel lies beyond the largest.
  const json& conditions = item["conditions"];
  ASSERT_EQ(conditions.size(), 3u);
  EXPECT_GT(conditions[0]["travel"].get<double>(), conditions[1]["travel"].get<double>());
  EXPECT_GT(conditions[1]["travel"].get<double>(), conditions[2]["travel"].get<double>());
  EXPECT_GT(item["Qopen"].get<double>(), 180);
  EXPECT_EQ(item["points"].size(), 101u);
  double sum = 0;
  for (const json& c : conditions) sum += c["p1residual"].get<double>();
  EXPECT_NEAR(sum, 0, 1e-9);
  EXPECT_NEAR(item["gainratio"].get<double>(),
              item["gainmax"].get<double>() / item["gainmin"].get<double>(), 1e-12);
  // The verdict follows the figures: the first condition (the largest flow)
  // beyond 80 % travel is undersized, a ratio above 2 varies too much.
  const double travel = conditions[0]["travel"].get<double>();
  const std::vector<std::string> broken = item["verdict"]["broken"];
  EXPECT_EQ(travel > 80, !broken.empty() && broken[0].starts_with("Undersized: at the maximum flow"));
  EXPECT_EQ(item["gainratio"].get<double>() > 2,
            std::any_of(broken.begin(), broken.end(),
                        [](const std::string& s) { return s.starts_with("Gain varies too much"); }));

  // The alternatives: the chosen 4" valve's other trims and the 3" body, best
  // first: those that pass the largest flow at all, then fewer broken rules;
  // the chosen one marked with its own verdict.
  const json& alternatives = item["alternatives"];
  ASSERT_GE(alternatives.size(), 2u);
  int chosen = 0;
  std::size_t previous = 0;
  bool tooSmallBefore = false;
  for (const json& a : alternatives) {
    SCOPED_TRACE(a["name"].get<std::string>());
    EXPECT_TRUE(a["size"] == "4\"" || a["size"] == "3\"");
    ASSERT_FALSE(a.contains("refusal"));
    const bool tooSmall =
        !a["broken"].empty() && a["broken"][0].get<std::string>().starts_with("Too small:");
    EXPECT_TRUE(tooSmall || !tooSmallBefore) << "a valve that passes the flow after one that cannot";
    if (tooSmall && !tooSmallBefore) previous = 0;
    tooSmallBefore = tooSmall;
    EXPECT_GE(a["broken"].size(), previous);
    previous = a["broken"].size();
    if (a["chosen"].get<bool>()) {
      ++chosen;
      EXPECT_EQ(a["broken"], item["verdict"]["broken"]);
      EXPECT_NEAR(a["travelatmaxflow"].get<double>(), travel, 1e-6);
    }
  }
  EXPECT_EQ(chosen, 1);

  // Over the whole quote the items that cannot be analysed are named with
  // the reason and passed over: the gas item's inlet pressure rises with its
  // flow (40, 38, 36 bar(g) at 30000, 20000, 8000 Sm³/h), the third is two-phase.
  const CliRun every = RunCli({"installed", quote_, "--json"});
  ASSERT_EQ(every.status, 0) << every.err;
  EXPECT_EQ(json::parse(every.out).at("items").size(), 1u);
  EXPECT_EQ(every.err,
            "Item 2: not analysed: The inlet pressure rises with the flow across the conditions (a "
            "negative upstream resistance), so the line cannot be fitted from them; give the "
            "system: source and sink pressures and the line losses either side of the valve.\n"
            "Item 3: not analysed: The installed characteristic is worked out for liquid and gas "
            "items, not for two-phase ones.\n");

  // The characteriser: 11 rows, travel rising from 0 to 100 %.
  const json& table = item["characteriser"];
  ASSERT_EQ(table.size(), 11u);
  EXPECT_EQ(table[0]["travel"].get<double>(), 0);
  EXPECT_EQ(table[10]["travel"].get<double>(), 100);
  for (std::size_t i = 1; i < table.size(); ++i)
    EXPECT_GT(table[i]["travel"].get<double>(), table[i - 1]["travel"].get<double>());
  std::ifstream file(csv);
  std::stringstream text;
  text << file.rdbuf();
  const std::string rows = text.str();
  EXPECT_EQ(rows.substr(0, 22), "signal %,travel %\n0,0\n");
  EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 12);
}

TEST_F(InstalledItemCommand, RefusesWhatItCannotAnalyse) {
  ASSERT_EQ(RunCli({"size", quote_, "--write"}).status, 0);
  // A copy whose first item has lost its valve.
  const std::string unsized = (folder_ / "unsized.dqf").string();
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(quote_.c_str()));
  pugi::xml_node process = doc.first_element_by_path("dorvik/quote/items/item/process");
  ASSERT_TRUE(process.remove_child("valve"));
  ASSERT_TRUE(doc.save_file(unsized.c_str()));
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {"not sized", unsized, {"--item", "1"}, "Item 1: The item has no sized valve: size it first."},
      {"two-phase item", quote_, {"--item", "3"},
       "Item 3: The installed characteristic is worked out for liquid and gas items, not for "
       "two-phase ones."},
      {"csv of many items", quote_, {"--csv", "x.csv"},
       "--csv writes the characteriser of one item: name it with --item N."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"installed", c.file};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliRun run = RunCli(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

TEST_F(InstalledItemCommand, GasItemInTheLineItsSectionGives) {
  ASSERT_EQ(RunCli({"size", quote_, "--write"}).status, 0);
  // The gas item's conditions cannot give its line, so the engineer gave it:
  // from 42 bar(g) to a 19 bar(g) sink, 1 bar lost upstream at 30000 Sm³/h.
  ASSERT_TRUE(GiveSampleGasItemItsLine(quote_));

  const CliRun run = RunCli({"installed", quote_, "--item", "2", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const json item = json::parse(run.out).at("items").at(0);
  EXPECT_EQ(item["phase"], "gas");
  EXPECT_EQ(item["system"]["from"], "line");
  EXPECT_FALSE(item["system"].contains("a"));
  EXPECT_EQ(item["resolution"].get<double>(), 1);
  // Mass flow: 30000 Sm³/h × 101.325·17.74/(8.314·288.15) kg/m³ = 30000 × 0.750311
  // = 22509.3 kg/h.
  const json& conditions = item["conditions"];
  ASSERT_EQ(conditions.size(), 3u);
  EXPECT_NEAR(conditions[0]["Q"].get<double>(), 22509.34, 0.01);
  EXPECT_FALSE(conditions[0].contains("p1residual"));
  EXPECT_GT(conditions[0]["travel"].get<double>(), conditions[1]["travel"].get<double>());
  EXPECT_GT(conditions[1]["travel"].get<double>(), conditions[2]["travel"].get<double>());
  // Authority: the valve's share of the 2300 kPa between source and sink at full travel.
  const double Qopen = item["Qopen"].get<double>();
  const double k = 100 / (22509.34 * 22509.34);
  EXPECT_NEAR(item["authority"].get<double>(), (2300 - k * Qopen * Qopen) / 2300, 1e-4);
  EXPECT_FALSE(item["alternatives"].empty());

  const CliRun text = RunCli({"installed", quote_, "--item", "2"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("Line as the item gives it (line)"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find(" kg/h at "), std::string::npos) << text.out;
}

}  // namespace

namespace {

/// The points of an SVG polyline's `points` attribute.
std::vector<std::pair<double, double>> PolylinePoints(const char* text) {
  std::vector<std::pair<double, double>> points;
  std::istringstream in(text);
  for (std::string pair; in >> pair;) {
    const auto comma = pair.find(',');
    points.emplace_back(std::stod(pair.substr(0, comma)), std::stod(pair.substr(comma + 1)));
  }
  return points;
}

/// Largest distance of `drawn` from the straight-line map of `data` through
/// the points of its smallest and its largest value: a drawing that holds
/// the data has none beyond rounding.
double OffTheMap(const std::vector<double>& data, const std::vector<double>& drawn) {
  const auto [low, high] = std::minmax_element(data.begin(), data.end());
  const std::size_t i = static_cast<std::size_t>(low - data.begin());
  const std::size_t j = static_cast<std::size_t>(high - data.begin());
  const double scale = (drawn[j] - drawn[i]) / (data[j] - data[i]);
  double off = 0;
  for (std::size_t k = 0; k < data.size(); ++k)
    off = std::max(off, std::fabs(drawn[i] + (data[k] - data[i]) * scale - drawn[k]));
  return off;
}

}  // namespace

TEST_F(InstalledItemCommand, GraphsAreWrittenAsSvgHoldingTheCurvesPoints) {
  ASSERT_EQ(RunCli({"size", quote_, "--write"}).status, 0);
  const std::filesystem::path folder = folder_ / "graphs";
  const CliRun run = RunCli({"installed", quote_, "--item", "1", "--json", "--svg", folder.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const json item = json::parse(run.out).at("items").at(0);
  ASSERT_EQ(item["svg"].size(), 3u);
  struct Graph {
    const char* file;
    const char* list;  ///< the list of points drawn
    const char* x;     ///< the point's field along the x axis
    const char* y;     ///< and up the y axis
    double yScale;
  };
  for (const Graph& g : {Graph{"item-1-flow.svg", "points", "travel", "fraction", 100},
                         Graph{"item-1-gain.svg", "points", "travel", "gain", 1},
                         Graph{"item-1-system.svg", "systemcurve", "Q", "valvedrop", 1}}) {
    SCOPED_TRACE(g.file);
    const std::filesystem::path file = folder / g.file;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(file.c_str())) << "not XML";
    // The installed curve (the valve drop on the system graph): the
    // polyline of every point, in the installed curve's blue.
    const pugi::xml_node curve = doc.child("svg").find_child([](pugi::xml_node n) {
      return std::string(n.name()) == "polyline" &&
             std::string(n.attribute("stroke").as_string()) == "#0046aa" &&
             PolylinePoints(n.attribute("points").as_string()).size() > 2;
    });
    ASSERT_TRUE(curve);
    const auto drawn = PolylinePoints(curve.attribute("points").as_string());
    const json& points = item[g.list];
    ASSERT_EQ(drawn.size(), points.size());
    std::vector<double> x, y, dx, dy;
    for (std::size_t k = 0; k < drawn.size(); ++k) {
      x.push_back(points[k][g.x].get<double>());
      y.push_back(g.yScale * points[k][g.y].get<double>());
      dx.push_back(drawn[k].first);
      dy.push_back(drawn[k].second);
    }
    EXPECT_LT(OffTheMap(x, dx), 1e-6);
    EXPECT_LT(OffTheMap(y, dy), 1e-6);
  }
  // The system graph marks each condition; the gain graph shades its band.
  pugi::xml_document gain;
  ASSERT_TRUE(gain.load_file((folder / "item-1-gain.svg").c_str()));
  EXPECT_TRUE(gain.child("svg").find_child_by_attribute("rect", "fill", "#cdeed4"));
  EXPECT_EQ(std::distance(gain.child("svg").children("ellipse").begin(),
                          gain.child("svg").children("ellipse").end()),
            3);

  const CliRun onFile = RunCli({"installed", quote_, "--item", "1", "--svg", quote_});
  EXPECT_EQ(onFile.status, 2);
  EXPECT_NE(onFile.err.find("--svg needs a folder to write the graphs into: " + quote_ +
                            " is not one."),
            std::string::npos)
      << onFile.err;
}
