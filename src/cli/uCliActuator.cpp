// dorvik actuator: sizes the actuator of each item as the actuator page does
// (a new sizing from the catalogue when the item has none), prints the forces
// on the stem in the seven situations and the required thrust, and on
// request saves the document back.
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <cmath>
#include <cstdio>
#include <optional>
#include <ostream>

#include "actuator/uActuatorPage.h"
#include "actuator/uLinearActuator.h"
#include "cli/uCli.h"
#include "cli/uCliItems.h"
#include "item/uItemDocument.h"
#include "platform/uErrors.h"
#include "reference/uConverters.h"

namespace {

constexpr const char* kUsage = "Usage: dorvik actuator FILE [--item N] [--write] [--json]";

const rItemCommandSyntax kSyntax{kUsage, true, {}};

/// The situations as the page heads them, with their model rows.
struct Situation {
  const char* position;
  const char* name;
  int row;
};
constexpr Situation kSituations[] = {
    {"Closed Position", "Air Failure", ForceRow::ClosedAirFailure},
    {"Closed Position", "Opening", ForceRow::ClosedOpening},
    {"Closed Position", "Closing", ForceRow::ClosedSeated},
    {"Open Position", "Opening", ForceRow::OpenOpening},
    {"Open Position", "Closing", ForceRow::OpenClosing},
    {"Open Position", "Air Failure", ForceRow::OpenAirFailure},
    {"Throttling", "", ForceRow::Throttling}};
constexpr const char* kComponents[] = {"Spring", "Air", "Packing", "Line", "Seat Loading",
                                       "Net Forces"};
constexpr const char* kComponentNames[] = {"spring", "air", "packing", "line", "seat", "nett"};
constexpr const char* kColours[] = {"normal", "solution", "error"};

nlohmann::json SizeItemActuator(const xPageArgs& args, int number) {
  const pugi::xml_node process = args.Item.child("process");
  if (ReadChildText(process.child("valve"), "name").empty())
    throw xError("No valve has been sized for this item: size it first (dorvik size).");
  xActuatorPage page(args);
  page.RecalculateActuator();

  const pugi::xml_node actuator = process.child("actuator");
  nlohmann::json situations = nlohmann::json::array();
  for (const Situation& s : kSituations) {
    nlohmann::json forces = nlohmann::json::array();
    for (int col = 1; col <= ForceCol::Count; ++col) {
      const rForceShown shown = page.ShownForce(s.row, col);
      if (!shown.visible) continue;
      forces.push_back({{"name", kComponentNames[col - 1]},
                        {"caption", kComponents[col - 1]},
                        {"value", shown.value},
                        {"display", shown.hint},
                        {"direction", shown.up ? "up" : "down"},
                        {"colour", kColours[shown.colour]}});
    }
    situations.push_back({{"position", s.position}, {"situation", s.name}, {"forces", forces}});
  }
  return {{"item", number},
          {"description", ReadChildText(args.Item, "description")},
          {"actuator",
           {{"model", ReadChildText(actuator, "model")},
            {"type", ReadChildText(actuator, "type")},
            {"size", ReadChildText(actuator, "size")},
            {"spring", ReadChildText(actuator, "spring")},
            {"failaction", ReadChildText(actuator, "failaction")},
            {"action", ReadChildText(actuator, "action")},
            {"oversized", ReadChildBoolean(actuator, "oversized")}}},
          {"units", {{"force", page.ForceUnit}, {"seat", page.RateUnit}}},
          {"situations", situations},
          {"thrust", page.RequiredThrust()},
          {"thrustdisplay", SigFigText(3, page.RequiredThrust())},
          {"warning", page.WarningVisible},
          {"notices", page.Notices}};
}

std::string Padded(const std::string& text, std::size_t width) {
  std::size_t shown = 0;  // characters, not bytes: units carry "²" and "°"
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++shown;
  return text + std::string(shown < width ? width - shown : 1, ' ');
}

void PrintItem(std::ostream& out, const nlohmann::json& item) {
  const auto& a = item["actuator"];
  out << "Item " << item["item"].get<int>() << ": " << item["description"].get<std::string>()
      << "\nActuator: " << a["model"].get<std::string>() << " (" << a["type"].get<std::string>()
      << ", " << a["size"].get<std::string>() << ", " << a["spring"].get<std::string>()
      << " spring), " << a["failaction"].get<std::string>() << ", "
      << a["action"].get<std::string>() << (a["oversized"].get<bool>() ? ", oversized" : "")
      << "\n";
  for (const auto& s : item["situations"]) {
    std::string heading = s["position"].get<std::string>();
    if (!s["situation"].get<std::string>().empty()) heading += ", " + s["situation"].get<std::string>();
    out << "  " << Padded(heading, 30);
    bool first = true;
    for (const auto& f : s["forces"]) {
      const std::string colour = f["colour"].get<std::string>();
      out << (first ? "" : "; ") << f["caption"].get<std::string>() << " "
          << f["display"].get<std::string>() << " " << f["direction"].get<std::string>()
          << (colour == "error" ? " (possible problem)" : colour == "solution" ? " (suggested solution)" : "");
      first = false;
    }
    out << "\n";
  }
  out << "  Required Thrust: " << item["thrustdisplay"].get<std::string>() << " "
      << item["units"]["force"].get<std::string>() << "\n";
  if (item["warning"].get<bool>())
    out << "  Unusual input: Try changing shut off or contact the factory.\n";
}

}  // namespace

int CliActuator(const std::vector<std::string>& args, xCliContext& context) {
  const rItemCommandArgs request = ParseItemCommand(args, kSyntax);
  pugi::xml_document doc;
  LoadItemFile(request.file, doc);
  const nlohmann::json sized = RunOnItems(doc, request.file, request.item, SizeItemActuator);
  PrintNotices(context.err, sized);
  if (request.json)
    context.out << CliJsonText({{"file", request.file}, {"items", sized}}) << "\n";
  else
    for (const auto& item : sized) PrintItem(context.out, item);
  if (request.write) SaveItemFile(request.file, doc);
  return 0;
}
