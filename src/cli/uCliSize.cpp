// dorvik size: sizes the valves of a quote file or an item document as the
// results page does, prints the chosen valves and their results, and on
// request saves the document back.
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <cmath>
#include <filesystem>
#include <optional>
#include <ostream>
#include <sstream>

#include "cli/uCli.h"
#include "cli/uCliItems.h"
#include "platform/uAtomicFile.h"
#include "platform/uErrors.h"
#include "platform/uNumberFormat.h"
#include "reference/uConverters.h"
#include "sizing/uCalculation_Phase.h"
#include "sizing/uCatalogueQuery.h"
#include "item/uItemDocument.h"
#include "item/uPageManagement.h"

namespace {

constexpr const char* kUsage =
    "Usage: dorvik size FILE [--item N] [--size TEXT [--cv VALUE]] [--write] [--json]";

struct SizeRequest {
  std::string file;
  std::optional<int> item;
  std::optional<std::string> size;
  std::optional<double> cv;
  bool write = false;
  bool json = false;
};

SizeRequest ParseSize(const std::vector<std::string>& args) {
  SizeRequest r;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw xError("Missing value after " + arg);
      return args[++i];
    };
    if (arg == "--item") {
      r.item = CliItemNumber(value());
    } else if (arg == "--size") {
      r.size = value();
    } else if (arg == "--cv") {
      r.cv = CliArgumentNumber(value(), "--cv");
    } else if (arg == "--write") {
      r.write = true;
    } else if (arg == "--json") {
      r.json = true;
    } else if (arg.rfind("--", 0) == 0 || !r.file.empty()) {
      throw xError(kUsage);
    } else {
      r.file = arg;
    }
  }
  if (r.file.empty()) throw xError(kUsage);
  if (r.cv && !r.size) throw xError("--cv needs --size");
  return r;
}

/// One result row: element under `condition`, caption, and how its unit is named.
struct ResultRow {
  const char* element;
  const char* caption;
  const char* unit;  ///< a `units` path, "pressuredrop", or a fixed text after "="
};

const std::vector<ResultRow>& ResultRows(const std::string& phase) {
  static const std::vector<ResultRow> liquid = {
      {"dp", "Pressure Drop", "pressuredrop"},
      {"dpchoked", "ΔP for Choked Flow", "pressuredrop"},
      {"dpcavitation", "ΔP for Incipient Cavitation", "pressuredrop"},
      {"noise", "Noise", "=dBA"},
      {"power", "Power", "power"},
      {"pf", "Power Factor", "="},
      {"sigma", "Sigma", "="},
      {"velocity", "Velocity", "velocity"},
      {"vc", "Flow Coefficient", "vc"},
      {"percentopen", "% Open", "=%"}};
  static const std::vector<ResultRow> gas = {{"dp", "Pressure Drop", "pressuredrop"},
                                             {"dpchoked", "ΔP for Choked Flow", "pressuredrop"},
                                             {"noise", "Noise", "=dBA"},
                                             {"power", "Power", "power"},
                                             {"pf", "Power Factor", "="},
                                             {"xt", "xt", "="},
                                             {"mach", "Velocity", "=mach"},
                                             {"velocity", "Velocity", "velocity"},
                                             {"vc", "Flow Coefficient", "vc"},
                                             {"percentopen", "% Open", "=%"}};
  static const std::vector<ResultRow> twoPhase = {
      {"dp", "Pressure Drop", "pressuredrop"},
      {"dpchokedgas", "ΔP for Choked Gas Flow", "pressuredrop"},
      {"dpchokedliquid", "ΔP for Choked Liquid Flow", "pressuredrop"},
      {"noise", "Noise", "=dBA"},
      {"powergas", "Gas Power", "power"},
      {"powerliquid", "Liquid Power", "power"},
      {"power", "Total Power", "power"},
      {"pf", "Power Factor", "="},
      {"velocitygas", "Gas Velocity", "velocity"},
      {"velocitymach", "Gas Velocity", "=mach"},
      {"velocityliquid", "Liquid Velocity", "velocity"},
      {"vc", "Flow Coefficient", "vc"},
      {"percentopen", "% Open", "=%"}};
  if (phase == "Liquid") return liquid;
  if (phase == "Gas") return gas;
  return twoPhase;
}

std::string UnitText(const xPageArgs& args, pugi::xml_node process, const ResultRow& row) {
  const std::string unit = row.unit;
  if (unit[0] == '=') return unit.substr(1);
  if (unit == "pressuredrop")
    return args.Units.Pressure->getDisplay(PhaseItem::Unit(process, "pressure"));
  return PhaseItem::Unit(process, row.unit);
}

/// Chooses the first row of `size` whose Cv (in the item's unit) is `cv`, or its largest.
void ChooseValve(const xPageArgs& args, pugi::xml_node process, xQuery& valves,
                 const std::string& size, std::optional<double> cv) {
  valves.SetFilter(
      [size](const xQuery& q) { return q.FieldByName("VlvSizeDisplay").AsString() == size; });
  if (valves.RecordCount() == 0) throw xError("No valves found.");
  if (!cv) {
    // The size's last flow coefficient, taken by the first valve that has it:
    // a combination trim can limit several valves to the same coefficient.
    valves.MoveTo(valves.RecordCount() - 1);
    const std::string largest = valves.FieldByName("MaxCv").AsString();
    valves.First();
    while (valves.FieldByName("MaxCv").AsString() != largest) valves.Next();
    return;
  }
  const std::string unit = PhaseItem::Unit(process, "vc");
  for (valves.First(); !valves.Eof(); valves.Next()) {
    const double offered = args.Units.FlowCapacity->convert(CalcUnit::FlowCapacity, unit,
                                                            valves.FieldByName("MaxCv").AsFloat());
    // The results page lists the flow coefficients to 4 significant figures.
    if (SigFigText(4, offered) == SigFigText(4, *cv)) return;
  }
  throw xError("No " + size + " valve has a flow coefficient of " + CliNumber(*cv) + " " + unit +
               ".");
}

nlohmann::json SizeItem(const xPageArgs& args, int number, const SizeRequest& request) {
  const pugi::xml_node process = PhaseItem::Process(args);
  const std::string phase = ReadChildText(process, "phase");
  const auto calculation = CreatePhaseCalculation(phase);
  // Without restriction plates the valve takes the whole drop, as the plates
  // page leaves it.
  if (!PhaseItem::PlatesFitted(process)) calculation->SelectNoDiffuser(args);

  xQuery valves(*args.DBConnection);
  OpenValveCatalogue(valves, phase, ReadValveSpecification(process));
  if (valves.RecordCount() == 0) throw xError("No valves found.");
  // The management flags change as the results page changes them.
  xPageManagement management(args.Item, nullptr);
  const bool twoPhase = phase != "Liquid" && phase != "Gas";
  if (request.size) {
    ChooseValve(args, process, valves, *request.size, request.cv);
    calculation->SelectValve(args, valves);
    if (!twoPhase) management.SetActuatorReset(true);
  } else {
    calculation->SizeValve(args, valves);
    if (valves.Eof())
      throw xError("No valve could be sized: the catalogue offers no preferred valve.");
  }
  if (!twoPhase || !request.size) {
    management.SetValveReset(false);
    management.SetValveRecalc(false);
  }
  if (!twoPhase) management.SetTrimReset(true);

  const pugi::xml_node valve = process.child("valve");
  nlohmann::json out = {{"item", number},
                        {"description", ReadChildText(args.Item, "description")},
                        {"phase", phase},
                        {"valve",
                         {{"name", ReadChildText(valve, "name")},
                          {"size", ReadChildText(valve, "size")},
                          {"vc", ReadChildFloat(valve, "vc")},
                          {"display", SigFigText(4, ReadChildFloat(valve, "vc"))},
                          {"unit", PhaseItem::Unit(process, "vc")}}}};
  nlohmann::json conditions = nlohmann::json::array();
  for (pugi::xml_node condition : PhaseItem::Conditions(process)) {
    nlohmann::json results = nlohmann::json::array();
    for (const ResultRow& row : ResultRows(phase)) {
      const pugi::xml_node element = condition.child(row.element);
      results.push_back({{"name", row.element},
                         {"caption", row.caption},
                         {"value", ReadChildFloat(condition, row.element)},
                         {"display", ReadChildDisplay(condition, row.element)},
                         {"unit", UnitText(args, process, row)},
                         {"error", element.attribute("error").as_bool()}});
    }
    nlohmann::json warnings = nlohmann::json::array();
    for (const char* name : {"warning1", "warning2", "warning3"})
      if (!ReadChildText(condition, name).empty())
        warnings.push_back(ReadChildText(condition, name));
    conditions.push_back({{"title", ReadChildText(condition, "title")},
                          {"results", results},
                          {"warnings", warnings}});
  }
  out["conditions"] = conditions;
  return out;
}

void PrintItem(std::ostream& out, const nlohmann::json& item) {
  const auto& valve = item["valve"];
  out << "Item " << item["item"].get<int>() << ": " << item["description"].get<std::string>()
      << " (" << item["phase"].get<std::string>() << ")\n"
      << "Valve: " << valve["name"].get<std::string>() << ", size "
      << valve["size"].get<std::string>() << ", " << valve["display"].get<std::string>() << " "
      << valve["unit"].get<std::string>() << "\n";
  for (const auto& condition : item["conditions"]) {
    out << "  " << condition["title"].get<std::string>() << "\n";
    for (const auto& result : condition["results"]) {
      out << "    " << result["caption"].get<std::string>() << ": "
          << result["display"].get<std::string>();
      if (!result["unit"].get<std::string>().empty())
        out << " " << result["unit"].get<std::string>();
      if (result["error"].get<bool>()) out << "  (!)";
      out << "\n";
    }
    for (const auto& warning : condition["warnings"])
      out << "    Note: " << warning.get<std::string>() << "\n";
  }
}

}  // namespace

int CliSize(const std::vector<std::string>& args, xCliContext& context) {
  const SizeRequest request = ParseSize(args);
  pugi::xml_document doc;
  LoadItemFile(request.file, doc);

  const nlohmann::json sized =
      RunOnItems(doc, request.file, request.item, [&](const xPageArgs& itemArgs, int number) {
        return SizeItem(itemArgs, number, request);
      });

  if (request.json)
    context.out << nlohmann::json{{"file", request.file}, {"items", sized}}.dump(2) << "\n";
  else
    for (const auto& item : sized) PrintItem(context.out, item);

  if (request.write) SaveItemFile(request.file, doc);
  return 0;
}
