// dorvik actuator: sizes the actuator of each item as the actuator page does
// (a new sizing from the catalogue when the item has none), prints the forces
// on the stem in the seven situations and the required thrust, and on
// request saves the document back.
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <ostream>

#include "actuator/uActuatorChoice.h"
#include "actuator/uActuatorPage.h"
#include "actuator/uLinearActuator.h"
#include "cli/uCli.h"
#include "cli/uCliItems.h"
#include "item/uItemDocument.h"
#include "platform/uErrors.h"
#include "reference/uConverters.h"

namespace {

constexpr const char* kUsage =
    "Usage: dorvik actuator FILE [--item N] [--size] [--write] [--json]";

constexpr const char* kHelp =
    "Usage: dorvik actuator FILE [--item N] [--size] [--write] [--json]\n"
    "Sizes the actuator of every item (only item N, counted from 1, with --item) as the\n"
    "actuator page does, a new sizing from the valve's standard actuator when the item\n"
    "asks for one, and prints the forces on the stem in the seven situations and the\n"
    "required thrust.\n"
    "  --size   Size Actuator: of the item's actuator type, the smallest size and within it\n"
    "           the lightest spring whose forces show no possible problem (the fail\n"
    "           position held with the seat loading met, the valve stroked by the supply\n"
    "           air). When none suffices the largest is kept and its problems are listed.\n"
    "  --write  saves the file with the sized actuator.\n"
    "  --json   the same results as JSON; with --size each item adds \"sizing\"\n"
    "           (\"suffices\" and its \"problems\").\n"
    "Units are the item's own: forces, net forces and the required thrust in its force\n"
    "unit (e.g. N); seat loading in its force unit per its distance unit (e.g. N/mm);\n"
    "the JSON names both under \"units\". Directions are up or down along the stem.\n"
    "Exit status: 0 done; 1 when --size found no catalogue actuator without a possible\n"
    "problem (the file is still written with --write); 2 bad input.\n";

const rItemCommandSyntax kSyntax{kUsage, true, {}};

constexpr const char* kComponentNames[] = {"spring", "air", "packing", "line", "seat", "nett"};
constexpr const char* kColours[] = {"normal", "solution", "error"};

nlohmann::json SizeItemActuator(const xPageArgs& args, int number, bool fromCatalogue) {
  const pugi::xml_node process = args.Item.child("process");
  if (ReadChildText(process.child("valve"), "name").empty())
    throw xError("No valve has been sized for this item: size it first (dorvik size).");
  xActuatorPage page(args);
  nlohmann::json sizing;
  if (fromCatalogue) {
    const rActuatorChoice choice = page.SizeFromCatalogue();
    sizing = {{"offered", choice.chosen >= 0}, {"suffices", choice.suffices},
              {"problems", choice.problems}};
  } else {
    page.RecalculateActuator();
  }

  const pugi::xml_node actuator = process.child("actuator");
  nlohmann::json situations = nlohmann::json::array();
  for (const rForceSituation& s : kForceSituations) {
    nlohmann::json forces = nlohmann::json::array();
    for (int col = 1; col <= ForceCol::Count; ++col) {
      const rForceShown shown = page.ShownForce(s.row, col);
      if (!shown.visible) continue;
      forces.push_back({{"name", kComponentNames[col - 1]},
                        {"caption", kForceComponents[col - 1]},
                        {"value", shown.value},
                        {"display", shown.hint},
                        {"direction", shown.up ? "up" : "down"},
                        {"colour", kColours[shown.colour]}});
    }
    situations.push_back({{"position", s.position}, {"situation", s.name}, {"forces", forces}});
  }
  nlohmann::json item = {{"item", number},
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
  if (fromCatalogue) item["sizing"] = sizing;
  return item;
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
  if (!item.contains("sizing")) return;
  const auto& sizing = item["sizing"];
  if (sizing["suffices"].get<bool>())
    out << "  Size Actuator: " << a["size"].get<std::string>() << " with the "
        << a["spring"].get<std::string>()
        << " spring, the smallest with no possible problem.\n";
  else if (sizing["offered"].get<bool>())
    out << "  Size Actuator: no catalogue actuator of this type suffices; the largest is kept.\n";
}

/// Takes the flag `--size` out of `args`; true when it was there.
bool TakeFlag(std::vector<std::string>& args, const char* flag) {
  const auto it = std::find(args.begin(), args.end(), flag);
  if (it == args.end()) return false;
  args.erase(it);
  return true;
}

}  // namespace

int CliActuator(const std::vector<std::string>& args, xCliContext& context) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    context.out << kHelp;
    return 0;
  }
  std::vector<std::string> rest = args;
  const bool fromCatalogue = TakeFlag(rest, "--size");
  const rItemCommandArgs request = ParseItemCommand(rest, kSyntax);
  pugi::xml_document doc;
  LoadItemFile(request.file, doc);
  const nlohmann::json sized =
      RunOnItems(doc, request.file, request.item, [fromCatalogue](const xPageArgs& a, int n) {
        return SizeItemActuator(a, n, fromCatalogue);
      });
  PrintNotices(context.err, sized);
  if (request.json)
    context.out << CliJsonText({{"file", request.file}, {"items", sized}}) << "\n";
  else
    for (const auto& item : sized) PrintItem(context.out, item);
  if (request.write) SaveItemFile(request.file, doc);
  for (const auto& item : sized)
    if (item.contains("sizing") && !item["sizing"]["suffices"].get<bool>()) return 1;
  return 0;
}
