// dorvik installed: the installed flow characteristic of a valve in its line
// from a JSON object on standard input (flow, fraction of the full-travel
// flow, installed gain and valve drop at each travel, and the authority).
#include <array>
#include <filesystem>
#include <memory>
#include <utility>
#include <ostream>

#include "cli/uCli.h"
#include "cli/uCliItems.h"
#include "cli/uCliJson.h"
#include "item/uItemDocument.h"
#include "platform/uAtomicFile.h"
#include "platform/uNumberFormat.h"
#include "sizing/uInstalledFlow.h"
#include "sizing/uInstalledItem.h"
#include "platform/uChart.h"
#include "platform/uProgramFolders.h"
#include "reference/uDatabase.h"
#include "sizing/uInstalledAlternatives.h"
#include "sizing/uInstalledCharts.h"
#include "sizing/uInstalledRules.h"
#include "sizing/uInstalledVerdict.h"
#include "wizard/uSizingWizard.h"

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Three forms: a JSON case on standard input, the items of a file, or the rules subcommand.
constexpr const char* kUsage =
    "Usage: dorvik installed < INPUT.json | dorvik installed FILE [--item N] [--json] [--csv OUT] "
    "[--svg DIR] | dorvik installed rules show|set NAME VALUE|reset [NAME]";

// --csv and --svg are the options of the item form.
const rItemCommandSyntax kItemSyntax{kUsage, false, {"--csv", "--svg"}};

/// The core's refusal of a field's value, with the field named in front.
template <typename Read>
auto NamingField(const std::string& field, Read read) {
  try {
    return read();
  } catch (const xError& error) {
    // Only xError is renamed with the field path; other exceptions pass through unchanged.
    throw xError("Field " + field + ": " + error.what());
  }
}

/// `[[a, b], ...]` of numbers.
std::vector<std::array<double, 2>> ReadPairs(const json& value, const std::string& field) {
  if (!value.is_array()) throw xError("Field " + field + " must be a list of [number, number]");
  std::vector<std::array<double, 2>> pairs;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const json& pair = value[i];
    // Each entry must be a list of exactly two numbers; the index is named in the error, as in
    // table[3].
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number() || !pair[1].is_number())
      throw xError("Field " + field + "[" + std::to_string(i) + "] must be [number, number]");
    pairs.push_back({pair[0].get<double>(), pair[1].get<double>()});
  }
  return pairs;
}

xTravelFunction ReadCharacteristic(const json& value) {
  const std::string where = "valve.characteristic";
  const xJsonFields f(value, where, {"type", "R", "table"});
  if (f.Has("table")) {
    // A table and an ideal type are exclusive; with a table present, a type is refused.
    if (f.Has("type")) throw xError("Field " + where + " takes a type or a table, not both");
    const auto points = ReadPairs(value["table"], where + ".table");
    return NamingField(where + ".table", [&] { return TableCharacteristic(points); });
  }
  const std::string type = f.Text("type");
  // R defaults to 50 when absent and goes to IdealCharacteristic along with the type.
  const double R = f.Has("R") ? f.Number("R") : 50;
  return NamingField(where, [&] { return IdealCharacteristic(type, R); });
}

rInstalledValve ReadValve(const json& value, bool gas, bool choking) {
  const xJsonFields f(value, "valve", {"Cv", "characteristic", "FL", "xT", "Fp"});
  rInstalledValve valve;
  valve.Cv = f.Positive("Cv");
  if (!f.Has("characteristic")) throw xError("Missing field: valve.characteristic");
  valve.f = ReadCharacteristic(value["characteristic"]);
  // FL matters only where a liquid can choke; xT sets every gas flow.
  const double FL = choking || f.Has("FL") ? f.Positive("FL") : 1;
  const double xT = gas || f.Has("xT") ? f.Positive("xT") : 1;
  valve.FL = ConstantOverTravel(FL);
  valve.xT = ConstantOverTravel(xT);
  // Fp defaults to 1 when absent.
  valve.Fp = f.Has("Fp") ? f.Positive("Fp") : 1;
  return valve;
}

/// Line losses as {"k": kPa per flow unit²} or {"dp": kPa, "Q": flow}.
double ReadLoss(const xJsonFields& f, const std::string& where) {
  if (f.Has("k")) {
    // The two forms are exclusive. Without k, both dp and Q are required.
    if (f.Has("dp") || f.Has("Q")) throw xError("Field " + where + " takes k or dp and Q, not both");
    const double k = f.Number("k");
    if (!(k >= 0)) throw xError("Field " + where + ".k must not be negative");
    return k;
  }
  const double dp = f.Number("dp");
  if (!(dp >= 0)) throw xError("Field " + where + ".dp must not be negative");
  const double Q = f.Positive("Q");
  // A drop at a known flow gives the coefficient: dp = 40 kPa at Q = 100 gives k = 40 / 10000 =
  // 0.004.
  return dp / (Q * Q);
}

rLiquidSystem ReadLiquidSystem(const json& value) {
  const xJsonFields f(value, "system", {"supply", "static", "friction", "p1"});
  rLiquidSystem system;
  if (!f.Has("supply")) throw xError("Missing field: system.supply");
  const json& supply = value["supply"];
  const xJsonFields s(supply, "system.supply", {"dp", "pump"});
  // A pump curve takes precedence; only without one is dp read as a constant supply.
  if (s.Has("pump")) {
    const auto points = ReadPairs(supply["pump"], "system.supply.pump");
    system.supply = NamingField("system.supply.pump", [&] { return xSupplyCurve::Pump(points); });
  } else {
    system.supply = xSupplyCurve::Constant(s.Number("dp"));
  }
  // static and friction are optional; when absent, the struct's own values are left in place.
  if (f.Has("static")) system.staticHead = f.Number("static");
  if (f.Has("friction")) {
    const xJsonFields loss(value["friction"], "system.friction", {"k", "dp", "Q", "upstream"});
    system.k = ReadLoss(loss, "system.friction");
    if (loss.Has("upstream")) {
      const double part = loss.Number("upstream");
      if (!(part >= 0 && part <= 1))
        throw xError("Field system.friction.upstream must be a fraction from 0 to 1");
      // upstream is the part of the friction found before the valve. With part 0.25 and k = 0.004,
      // kUp = 0.001.
      system.kUp = part * system.k;
    }
  }
  // Giving p1 makes FL mandatory, because ReadFlow passes its presence to ReadValve as choking.
  if (f.Has("p1")) system.p1 = f.Positive("p1");
  return system;
}

rGasSystem ReadGasSystem(const json& value) {
  const xJsonFields f(value, "system", {"source", "sink", "upstream", "downstream"});
  rGasSystem system;
  system.source = f.Positive("source");
  system.sink = f.Positive("sink");
  // Flow needs a falling pressure, so source equal to sink is refused too.
  if (!(system.source > system.sink))
    throw xError("Field system.source must be above system.sink");
  // Each name is paired with the member it fills, written through the pointer. An absent name
  // leaves that loss untouched.
  for (const auto& [name, k] : {std::pair{"upstream", &system.kUp}, {"downstream", &system.kDn}}) {
    if (!f.Has(name)) continue;
    const std::string where = std::string("system.") + name;
    *k = ReadLoss(xJsonFields(value[name], where, {"k", "dp", "Q"}), where);
  }
  return system;
}

std::vector<double> ReadTravels(const json& input) {
  // Without a travel list the default travels are used. A given list must be non-empty, with each
  // entry from 0 to 100.
  if (!input.contains("travel")) return DefaultTravels();
  const json& list = input["travel"];
  if (!list.is_array() || list.empty()) throw xError("Field travel must be a list of percentages");
  std::vector<double> travels;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& t = list[i];
    if (!t.is_number() || !(t.get<double>() >= 0 && t.get<double>() <= 100))
      throw xError("Field travel[" + std::to_string(i) + "] must be a number from 0 to 100");
    travels.push_back(t.get<double>());
  }
  return travels;
}

std::unique_ptr<xInstalledFlow> ReadFlow(const json& input) {
  const xJsonFields top(input, "", {"phase", "fluid", "valve", "system", "travel"});
  // The index follows the list order: 0 for liquid, 1 for gas.
  const int phase = top.Enumeration("phase", {"liquid", "gas"});
  for (const char* part : {"fluid", "valve", "system"})
    if (!top.Has(part)) throw xError(std::string("Missing field: ") + part);
  const json& fluid = input["fluid"];
  if (phase == 1) {
    const xJsonFields g(fluid, "fluid", {"M", "gamma", "Z", "T"});
    const rInstalledGas gas{g.Positive("M"), g.Positive("gamma"),
                            g.Has("Z") ? g.Positive("Z") : 1, g.Positive("T")};
    rInstalledValve valve = ReadValve(input["valve"], true, false);
    return std::make_unique<xInstalledGasFlow>(std::move(valve), gas,
                                               ReadGasSystem(input["system"]));
  }
  const xJsonFields l(fluid, "fluid", {"rho", "pv", "pc"});
  rInstalledLiquid liquid;
  liquid.rho = l.Positive("rho");
  // pv is optional, but once given, pc must also be given and lie above pv.
  if (l.Has("pv")) {
    liquid.pv = l.Number("pv");
    if (!(liquid.pv >= 0)) throw xError("Field fluid.pv must not be negative");
    liquid.pc = l.Positive("pc");
    if (!(liquid.pc > liquid.pv)) throw xError("Field fluid.pc must be above fluid.pv");
  }
  // The liquid system is read before the valve, because whether p1 is present decides whether FL
  // is required.
  rLiquidSystem system = ReadLiquidSystem(input["system"]);
  rInstalledValve valve = ReadValve(input["valve"], false, system.p1.has_value());
  return std::make_unique<xInstalledLiquidFlow>(std::move(valve), liquid, std::move(system));
}

// points[i] and conditions[i] are read at the same index, and, when the line was fitted, so are
// both residual arrays.
ordered_json ItemJson(const rInstalledItem& item, const rInstalledVerdict& verdict) {
  ordered_json conditions = ordered_json::array();
  for (std::size_t i = 0; i < item.points.size(); ++i) {
    const rInstalledConditionPoint& p = item.points[i];
    ordered_json condition{{"condition", p.label},
                           {"Q", p.Q},
                           {"travel", p.travel},
                           {"gain", p.gain},
                           {"flowstep", p.flowStep},
                           {"flowsteppercent", p.flowStepPercent},
                           {"p1", item.conditions[i].p1},
                           {"p2", item.conditions[i].p2}};
    if (item.fitted) {
      condition["p1residual"] = item.fit.inletResidual[i];
      condition["p2residual"] = item.fit.outletResidual[i];
    }
    conditions.push_back(condition);
  }
  ordered_json curve = ordered_json::array();
  for (const rInstalledPoint& p : item.curve.points)
    curve.push_back({{"travel", p.travel}, {"Q", p.Q}, {"fraction", p.fraction}, {"gain", p.gain},
                     {"dp", p.dp}});
  ordered_json characteriser = ordered_json::array();
  for (const rCharacteriserPoint& c : item.characteriser)
    characteriser.push_back({{"signal", c.signal}, {"travel", c.travel}});
  ordered_json systemCurve = ordered_json::array();
  for (const rSystemCurvePoint& p : item.systemCurve)
    systemCurve.push_back(
        {{"Q", p.Q}, {"supply", p.supply}, {"losses", p.losses}, {"valvedrop", p.valveDrop}});
  ordered_json system{{"from", InstalledSystemText(item.inputs.system)}};
  // The fitted line's coefficients are added only for a fit. PrintItem tests for "a" to choose
  // between the fitted line and the item's own.
  if (item.fitted)
    system.update({{"a", item.fit.a}, {"Rup", item.fit.Rup}, {"b", item.fit.b}, {"Rdn", item.fit.Rdn}});
  return {{"phase", item.gas ? "gas" : "liquid"},
          {"system", system},
          {"conditions", conditions},
          {"Qopen", item.curve.Qopen},
          {"authority", item.curve.authority},
          {"gainmin", item.gainMin},
          {"gainmax", item.gainMax},
          {"gainratio", item.gainMax / item.gainMin},
          {"verdict", {{"broken", verdict.broken}, {"warnings", verdict.warnings}}},
          {"characteriser", characteriser},
          {"systemcurve", systemCurve},
          {"points", curve}};
}

// A refused alternative carries only its refusal; the others carry their verdict and travel range.
// PrintItem branches on the refusal key the same way.
json AlternativesJson(const std::vector<rInstalledAlternative>& alternatives) {
  json list = json::array();
  for (const rInstalledAlternative& a : alternatives) {
    json row{{"name", a.name}, {"size", a.size}, {"Cv", a.Cv}, {"chosen", a.chosen}};
    if (!a.refusal.empty()) {
      row["refusal"] = a.refusal;
    } else {
      row["broken"] = a.verdict.broken;
      row["warnings"] = a.verdict.warnings;
      row["gainmin"] = a.gainMin;
      row["gainmax"] = a.gainMax;
      row["travelatmaxflow"] = a.travelAtMaxFlow;
      row["travelatminflow"] = a.travelAtMinFlow;
    }
    list.push_back(row);
  }
  return list;
}

std::string N3(double value) { return SigFigText(3, value); }

// Reads the keys ItemJson writes, plus resolution and alternatives, which CliInstalledItems adds
// afterwards.
void PrintItem(std::ostream& out, int number, const std::string& description, const json& item) {
  const json& s = item["system"];
  // Gas flows are shown as mass (kg/h) and liquid flows as volume (m3/h).
  const std::string unit = item["phase"] == "gas" ? "kg/h" : "m3/h";
  out << "Item " << number << ": " << description << "\n";
  if (s.contains("a"))
    out << "Line from the conditions: p1 = " << N3(s["a"]) << " - " << N3(s["Rup"])
        << " Q^2, p2 = " << N3(s["b"]) << " + " << N3(s["Rdn"]) << " Q^2 (kPa(a), Q in " << unit
        << ")\n";
  else
    out << "Line as the item gives it (" << s["from"].get<std::string>() << ")\n";
  for (const json& c : item["conditions"]) {
    out << "  " << c["condition"].get<std::string>() << ": " << N3(c["Q"]) << " " << unit
        << " at " << N3(c["travel"]) << " % travel, gain " << N3(c["gain"]) << ", a "
        << CliNumber(item["resolution"].get<double>()) << " % travel step moves "
        << N3(c["flowsteppercent"]) << " % of the flow (" << N3(c["flowstep"]) << " " << unit << ")";
    if (c.contains("p1residual"))
      out << "; fit off by " << N3(c["p1residual"]) << " kPa at the inlet, "
          << N3(c["p2residual"]) << " kPa at the outlet";
    out << "\n";
  }
  out << "Authority: " << N3(item["authority"]) << "\nGain over the conditions: "
      << N3(item["gainmin"]) << " to " << N3(item["gainmax"]) << ", ratio "
      << N3(item["gainratio"]) << "\nCharacteriser (signal % -> travel %):";
  for (const json& c : item["characteriser"])
    out << " " << N3(c["signal"]) << "->" << N3(c["travel"]);
  out << "\n";
  const json& verdict = item["verdict"];
  // An empty broken list prints the all-clear line, and the loop that follows prints nothing.
  if (verdict["broken"].empty()) out << "Verdict: every rule holds.\n";
  for (const json& sentence : verdict["broken"]) out << sentence.get<std::string>() << "\n";
  for (const json& sentence : verdict["warnings"])
    out << "Warning: " << sentence.get<std::string>() << "\n";
  out << "Alternatives, best first:\n";
  for (const json& a : item["alternatives"]) {
    out << "  " << a["name"].get<std::string>() << ", size " << a["size"].get<std::string>()
        << ", Cv " << N3(a["Cv"]) << (a["chosen"].get<bool>() ? " (chosen)" : "") << ": ";
    if (a.contains("refusal")) {
      out << a["refusal"].get<std::string>() << "\n";
      continue;
    }
    out << N3(a["travelatminflow"]) << " to " << N3(a["travelatmaxflow"]) << " % travel, gain "
        << N3(a["gainmin"]) << " to " << N3(a["gainmax"]) << ", "
        << (a["broken"].empty() ? std::string("every rule holds")
                                : std::to_string(a["broken"].size()) + " rule(s) broken")
        << "\n";
  }
}

/// The graphs of item `number` as SVG files in `folder`: item-N-flow.svg,
/// item-N-gain.svg and item-N-system.svg. Returns the files written.
std::vector<std::string> WriteItemCharts(const std::filesystem::path& folder, int number,
                                         const rInstalledCharts& charts) {
  // Three files per item, each 480 by 360, written atomically. Item 2 gives item-2-flow.svg,
  // item-2-gain.svg and item-2-system.svg.
  std::vector<std::string> written;
  const std::string stem = "item-" + std::to_string(number) + "-";
  for (const auto& [name, chart] : {std::pair{"flow", &charts.flow}, {"gain", &charts.gain},
                                    {"system", &charts.system}}) {
    const std::filesystem::path file = folder / (stem + name + ".svg");
    WriteFileAtomic(file, ChartSVG(*chart, 480, 360));
    written.push_back(file.string());
  }
  return written;
}

/// The folder the graphs go to, made when missing; refused when it is a file.
std::filesystem::path ChartFolder(const std::string& dir) {
  const std::filesystem::path folder(dir);
  std::error_code error;
  // The error_code forms keep these calls from throwing. A failed create is caught by the
  // is_directory test that follows.
  std::filesystem::create_directories(folder, error);
  if (!std::filesystem::is_directory(folder, error))
    throw xError("--svg needs a folder to write the graphs into: " + dir + " is not one.");
  return folder;
}

std::string CharacteriserCsv(const json& item) {
  // A header row, then one signal,travel row per characteriser point.
  std::string text = "signal %,travel %\n";
  for (const json& c : item["characteriser"])
    text += CliNumber(c["signal"]) + "," + CliNumber(c["travel"]) + "\n";
  return text;
}

int CliInstalledItems(const std::vector<std::string>& args, xCliContext& context) {
  const rItemCommandArgs request = ParseItemCommand(args, kItemSyntax);
  pugi::xml_document doc;
  const std::vector<pugi::xml_node> items = LoadItems(doc, request.file, request.item);
  const std::string csv = request.Value("--csv");
  // Without --item, --csv is allowed only when the file holds exactly one item.
  if (!csv.empty() && !request.item && items.size() != 1)
    throw xError("--csv writes the characteriser of one item: name it with --item N.");
  const bool every = !request.item;
  const std::string svg = request.Value("--svg");
  // The folder is made before any analysis, so a bad --svg fails before any work is done.
  const std::filesystem::path svgFolder = svg.empty() ? std::filesystem::path() : ChartFolder(svg);
  const json results = RunOnItems(doc, request.file, request.item, [&](const xPageArgs& a, int n) {
    // Over every item of a quote, the items that cannot be analysed are
    // named and passed over; an item asked for by number is refused.
    const rInstalledRules rules = InstalledRulesInForce(*a.DBConnection);
    rInstalledItem analysis;
    try {
      analysis = AnalyseInstalledItem(a, 101, rules.positionerResolution);
    } catch (const xError& error) {
      // An item asked for by number rethrows. Over all items, a notice is returned instead, and it
      // lacks the system key.
      if (!every) throw;
      return json{{"item", n}, {"notices", {std::string("not analysed: ") + error.what()}}};
    }
    json item = ItemJson(analysis, InstalledVerdict(analysis, rules));
    if (!svg.empty())
      item["svg"] = WriteItemCharts(
          svgFolder, n, InstalledCharts(analysis, InherentFractions(a, analysis.curve), rules));
    // resolution and alternatives are added after ItemJson because PrintItem reads them.
    item["resolution"] = analysis.resolution;
    item["alternatives"] = AlternativesJson(InstalledAlternatives(a, rules));
    item["item"] = n;
    item["description"] = ReadChildText(a.Item, "description");
    return item;
  });
  PrintNotices(context.err, results);
  json analysed = json::array();
  for (const json& item : results)
    if (item.contains("system")) analysed.push_back(item);
  if (!csv.empty()) {
    if (analysed.empty()) throw xError("No item was analysed, so no characteriser is written.");
    // The CSV takes the first analysed item, which is the only one when --item or a one-item file
    // is used.
    WriteFileAtomic(csv, CharacteriserCsv(analysed.front()));
  }
  // With --json the file-written lines are not printed; the svg lists stay inside each item.
  if (request.json) {
    context.out << CliJsonText({{"file", request.file}, {"items", analysed}}) << "\n";
    return 0;
  }
  for (const json& item : analysed)
    PrintItem(context.out, item["item"].get<int>(), item["description"].get<std::string>(), item);
  if (!csv.empty()) context.out << "Characteriser written to " << csv << "\n";
  for (const json& item : analysed)
    for (const json& file : item.value("svg", json::array()))
      context.out << "Graph written to " << file.get<std::string>() << "\n";
  return 0;
}

// dorvik installed rules: the limits the verdict checks, where each comes
// from, and an engineering user's own limits over the reference defaults.
constexpr const char* kRulesUsage =
    "Usage: dorvik installed rules show [--json] | dorvik installed rules set NAME VALUE | "
    "dorvik installed rules reset [NAME]";

void PrintRules(std::ostream& out, const std::vector<rInstalledRuleRow>& rows,
                const std::filesystem::path& file) {
  for (const rInstalledRuleRow& row : rows) {
    // The value shown is row.Value(); the default and its source appear on the next line.
    out << row.name << " = " << CliNumber(row.Value()) << " (" << row.kind << ": "
        << row.quantity << ")\n";
    if (row.userValue)
      out << "  set by an engineering user in " << file.string() << "; default "
          << CliNumber(row.defaultValue) << " from " << row.source << "\n";
    else
      out << "  default, from " << row.source << "\n";
  }
}

json RulesJson(const std::vector<rInstalledRuleRow>& rows) {
  json list = json::array();
  for (const rInstalledRuleRow& row : rows) {
    json rule{{"name", row.name},         {"value", row.Value()},   {"default", row.defaultValue},
              {"kind", row.kind},         {"quantity", row.quantity}, {"source", row.source},
              {"overridden", row.userValue.has_value()}};
    list.push_back(rule);
  }
  return list;
}

/// Only a computer registered to an engineering user changes the rules.
void CheckEngineeringUser(const xDBConnection& db) {
  const std::string computer = ComputerName();
  if (!IsEngineeringUser(db, computer))
    throw xError("Only an engineering user may change the installed-gain rules: this computer (" +
                 (computer.empty() ? std::string("no name") : computer) +
                 ") is not registered to one in the reference database.");
}

int CliInstalledRules(const std::vector<std::string>& args, xCliContext& context) {
  // args[0] is "rules", so the action is the second word; an empty action falls through to the
  // usage text.
  const std::string action = args.size() > 1 ? args[1] : "";
  const xDBConnection db(ReferenceDatabasePath());
  const std::filesystem::path file = InstalledRulesFile(UserDataFolder());
  // show accepts --json as its only extra word.
  if (action == "show" && (args.size() == 2 || (args.size() == 3 && args[2] == "--json"))) {
    const std::vector<rInstalledRuleRow> rows = InstalledRuleRows(db, file);
    if (args.size() == 3) context.out << CliJsonText(RulesJson(rows)) << "\n";
    else PrintRules(context.out, rows, file);
    return 0;
  }
  if (action == "set" && args.size() == 4) {
    double value = 0;
    try {
      // The number is parsed with '.' as the decimal separator before the user is checked, so a
      // bad value is reported to anyone.
      value = TextToFloat(args[3], '.');
    } catch (const xError&) {
      throw xError("The value of " + args[2] + " must be a number: " + args[3]);
    }
    CheckEngineeringUser(db);
    // The name printed is the one SetInstalledRule returns, not the word typed.
    const std::string name = SetInstalledRule(db, file, args[2], value);
    context.out << name << " = " << CliNumber(value) << " is kept in " << file.string() << ".\n";
    return 0;
  }
  if (action == "reset" && args.size() <= 3) {
    CheckEngineeringUser(db);
    // Without a NAME, an empty name is passed and every rule is reset.
    const std::string name = args.size() == 3 ? args[2] : "";
    ResetInstalledRules(db, file, name);
    context.out << (name.empty() ? std::string("Every installed-gain rule") : name)
                << " is back to the reference default.\n";
    return 0;
  }
  throw xError(kRulesUsage);
}

}  // namespace

int CliInstalled(const std::vector<std::string>& args, xCliContext& context) {
  // Any arguments pick the rules or file form; with none, the case is read as JSON from standard
  // input.
  if (!args.empty() && args[0] == "rules") return CliInstalledRules(args, context);
  if (!args.empty()) return CliInstalledItems(args, context);
  const json input = ReadInput(context.in);
  const std::unique_ptr<xInstalledFlow> flow = ReadFlow(input);
  // The curve is worked out at the given travels, or at the default ones.
  const rInstalledCurve curve = flow->Curve(ReadTravels(input));
  ordered_json points = ordered_json::array();
  for (const rInstalledPoint& p : curve.points)
    points.push_back({{"travel", p.travel},
                      {"Q", p.Q},
                      {"fraction", p.fraction},
                      {"gain", p.gain},
                      {"dp", p.dp},
                      {"choked", p.choked}});
  ordered_json out{{"points", points}, {"Qopen", curve.Qopen}, {"authority", curve.authority}};
  // The output is checked before printing, so a non-finite result does not reach standard output.
  CheckFiniteOutput(out);
  context.out << out.dump(2) << "\n";
  return 0;
}
