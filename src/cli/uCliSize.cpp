// dorvik size: sizes the valves of a quote file or an item document as the
// results page does, prints the chosen valves and their results, and on
// request saves the document back.
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <ostream>
#include <sstream>

#include "cli/uCli.h"
#include "cli/uCliItems.h"
#include "platform/uErrors.h"
#include "platform/uNumberFormat.h"
#include "reference/uConverters.h"
#include "sizing/uCalculation_Phase.h"
#include "sizing/uCatalogueQuery.h"
#include "sizing/uSizingChecks.h"
#include "sizing/uSizingLimits.h"
#include "sizing/uValveChoice.h"
#include "item/uItemDocument.h"

namespace {

constexpr const char* kUsage =
    "Usage: dorvik size FILE [--item N] [--size TEXT [--cv VALUE]] [--write] [--json]\n"
    "(N counts the items from 1; TEXT a valve size as the valve list writes it, e.g. 3\"; VALUE\n"
    "in the item's flow-coefficient unit, as the list shows it)";

struct SizeRequest {
  std::string file;
  /// As given; checked against the file's items once they are known.
  std::optional<double> item;
  std::string itemText;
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
      r.itemText = value();
      r.item = CliArgumentNumber(r.itemText, "--item");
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

/// The sizes the catalogue offers the item, in catalogue order, each once,
/// as a list to read.
std::string OfferedSizes(xQuery& valves) {
  std::vector<std::string> sizes;
  for (valves.First(); !valves.Eof(); valves.Next()) {
    const std::string size = valves.FieldByName("VlvSizeDisplay").AsString();
    if (std::find(sizes.begin(), sizes.end(), size) == sizes.end()) sizes.push_back(size);
  }
  std::string list;
  for (const std::string& size : sizes) list += (list.empty() ? "" : ", ") + size;
  return list;
}

/// "No valves found." and, when the item lacks what the catalogue is
/// searched by, what that is.
std::string NoValvesFound(pugi::xml_node process) {
  std::string text = "No valves found.";
  if (ReadChildText(process, "vlvtype").empty()) text += " The item has no valve type (vlvtype).";
  if (ReadChildText(process, "prating").empty())
    text += " The item has no pressure rating (prating).";
  return text;
}

/// The results page's choice for the command's --size and --cv: the entry of
/// the size's flow-coefficient list that reads as `cv` (4 significant
/// figures in the item's unit, as the list shows them).
rValveChoice ChoiceOf(const xPageArgs& args, xQuery& valves, const SizeRequest& request) {
  if (!request.size) return {};
  rValveChoice choice{*request.size, ""};
  if (!request.cv) return choice;
  const std::vector<std::string> offered = OfferedCvs(valves, choice.Size);
  if (offered.empty()) return choice;  // the size is not offered: "No valves found."
  for (const std::string& maxCv : offered)
    if (CvDisplay(args, maxCv) == SigFigText(4, *request.cv)) {
      choice.MaxCv = maxCv;
      return choice;
    }
  throw xError("No " + choice.Size + " valve has a flow coefficient of " +
               CliNumber(*request.cv) + " " + PhaseItem::Unit(PhaseItem::Process(args), "vc") +
               ".");
}

/// The limits passed, each with its name, the results that show it and its sentence.
nlohmann::json LimitsJson(const std::vector<rLimitFlag>& flags) {
  nlohmann::json list = nlohmann::json::array();
  for (const rLimitFlag& flag : flags)
    list.push_back({{"limit", LimitName(flag.Limit)},
                    {"results", flag.Elements},
                    {"text", flag.Text}});
  return list;
}

nlohmann::json SizeItem(const xPageArgs& args, int number, const SizeRequest& request) {
  CheckSizingInputs(args);
  const pugi::xml_node process = PhaseItem::Process(args);
  const std::string phase = ReadChildText(process, "phase");
  const auto calculation = CreatePhaseCalculation(phase);
  // Without restriction plates the valve takes the whole drop, as the plates
  // page leaves it.
  if (!PhaseItem::PlatesFitted(process)) calculation->SelectNoDiffuser(args);

  xQuery valves(*args.DBConnection);
  OpenValveCatalogue(valves, phase, ReadValveSpecification(process));
  if (valves.RecordCount() == 0) throw xError(NoValvesFound(process));
  const rValveChoice choice = ChoiceOf(args, valves, request);
  if (!choice.Size.empty() && OfferedCvs(valves, choice.Size).empty())
    throw xError("No valves found. No " + choice.Size + " valve is offered; the sizes are " +
                 OfferedSizes(valves) + ".");
  ChooseValve(args, valves, choice);

  const pugi::xml_node valve = process.child("valve");
  nlohmann::json out = {{"item", number},
                        {"description", ReadChildText(args.Item, "description")},
                        {"phase", phase},
                        {"valve",
                         {{"name", ReadChildText(valve, "name")},
                          {"size", ReadChildText(valve, "size")},
                          {"vc", ReadChildFloat(valve, "vc")},
                          {"display", SigFigText(4, ReadChildFloat(valve, "vc"))},
                          {"unit", PhaseItem::Unit(process, "vc")},
                          {"warnings", LimitsJson(ValveLimitFlags(process))}}}};
  nlohmann::json conditions = nlohmann::json::array();
  for (pugi::xml_node condition : PhaseItem::Conditions(process)) {
    const auto limits = ConditionLimitFlags(args.Units, process, condition);
    nlohmann::json results = nlohmann::json::array();
    for (const ResultRow& row : ResultRows(phase)) {
      const pugi::xml_node element = condition.child(row.element);
      results.push_back({{"name", row.element},
                         {"caption", row.caption},
                         {"value", ReadChildFloat(condition, row.element)},
                         {"display", ReadChildDisplay(condition, row.element)},
                         {"unit", UnitText(args, process, row)},
                         {"error", element.attribute("error").as_bool() ||
                                       Flags(limits, row.element)}});
    }
    // The flow model's notes, as the page's "Notes" rows show them.
    nlohmann::json notes = nlohmann::json::array();
    for (const char* name : {"warning1", "warning2", "warning3"})
      if (!ReadChildText(condition, name).empty())
        notes.push_back(ReadChildText(condition, name));
    conditions.push_back({{"title", ReadChildText(condition, "title")},
                          {"results", results},
                          {"notes", notes},
                          {"warnings", LimitsJson(limits)}});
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
  for (const auto& warning : valve["warnings"])
    out << "Warning: " << warning["text"].get<std::string>() << "\n";
  for (const auto& condition : item["conditions"]) {
    out << "  " << condition["title"].get<std::string>() << "\n";
    for (const auto& result : condition["results"]) {
      const std::string display = result["display"].get<std::string>();
      out << "    " << result["caption"].get<std::string>() << ": " << display;
      // A result the model could not give has no unit either.
      if (!result["unit"].get<std::string>().empty() && display != "N/A")
        out << " " << result["unit"].get<std::string>();
      if (result["error"].get<bool>()) out << "  (!)";
      out << "\n";
    }
    for (const auto& note : condition["notes"])
      out << "    Note: " << note.get<std::string>() << "\n";
    for (const auto& warning : condition["warnings"])
      out << "    Warning: " << warning["text"].get<std::string>() << "\n";
  }
}

}  // namespace

int CliSize(const std::vector<std::string>& args, xCliContext& context) {
  const SizeRequest request = ParseSize(args);
  pugi::xml_document doc;
  LoadItemFile(request.file, doc);

  const std::vector<pugi::xml_node> items = ItemsOf(doc);
  if (items.empty()) throw xError("No items in " + request.file);
  const std::string count = std::to_string(items.size());
  if (request.item && (*request.item < 1 || *request.item != std::floor(*request.item)))
    throw xError("--item takes an item number from 1 to " + count + ".");
  if (request.item && *request.item > static_cast<double>(items.size()))
    throw xError("Item " + request.itemText + " does not exist: " + request.file +
                 " has " + count + " items.");
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (request.item && *request.item != static_cast<double>(i + 1)) continue;
    CheckConditionCount(items[i], static_cast<int>(i) + 1);
  }

  xDBConnection db(ReferenceDatabasePath());
  xPageArgs pageArgs;
  pageArgs.DBConnection = &db;
  pageArgs.Units = CreateUnits(db);

  nlohmann::json sized = nlohmann::json::array();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    if (request.item && *request.item != static_cast<double>(number)) continue;
    pageArgs.Item = items[i];
    sized.push_back(WorkOnItem(number, [&] { return SizeItem(pageArgs, number, request); }));
  }

  if (request.json)
    context.out << CliJsonText({{"file", request.file}, {"items", sized}}) << "\n";
  else
    for (const auto& item : sized) PrintItem(context.out, item);

  if (request.write) SaveItemFile(request.file, doc);
  return 0;
}
