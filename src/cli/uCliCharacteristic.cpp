// dorvik characteristic: the characteristic picture of a sized item with the
// operating point of every condition, as the characteristic viewer shows it.
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <cmath>
#include <filesystem>
#include <optional>
#include <ostream>

#include "cli/uCli.h"
#include "cli/uCliItems.h"
#include "item/uItemDocument.h"
#include "platform/uErrors.h"
#include "platform/uNumberFormat.h"
#include "platform/uVectorPicture.h"
#include "sizing/uCalculation_Phase.h"
#include "sizing/uCharacteristic.h"

namespace {

// The same text goes to ParseItemCommand through kSyntax and comes back from ItemCommandUsage when
// --svg is missing.
constexpr const char* kUsage = "Usage: dorvik characteristic FILE [--item N] --svg OUT.svg [--json]";

const rItemCommandSyntax kSyntax{kUsage, false, {"--svg"}};

}  // namespace

int CliCharacteristic(const std::vector<std::string>& args, xCliContext& context) {
  const rItemCommandArgs request = ParseItemCommand(args, kSyntax);
  const std::string svg = request.Value("--svg");
  // Without a non-empty --svg path there is nowhere to draw the picture, so the command stops with
  // the usage text before any file is read.
  if (svg.empty()) throw xError(ItemCommandUsage(kUsage));
  // Items count from 1 and --item defaults to the first; number - 1 then indexes the list
  // LoadItems returns.
  const int number = request.item.value_or(1);
  pugi::xml_document doc;
  const std::vector<pugi::xml_node> items = LoadItems(doc, request.file, number);
  xPageArgs pageArgs;
  pageArgs.Item = items[static_cast<std::size_t>(number) - 1];
  CheckConditionCount(pageArgs.Item, number);
  const nlohmann::json out = WorkOnItem(number, [&] {
    const pugi::xml_node process = PhaseItem::Process(pageArgs);
    const pugi::xml_node valve = process.child("valve");
    // An empty characteristic text under the valve means the item was never sized, and it is
    // refused before any picture is drawn.
    if (ReadChildText(valve, "characteristic").empty())
      throw xError("the item has no sized valve: size it first (dorvik size --write).");

    const xCharacteristic characteristic(pageArgs);
    const auto points = characteristic.OperatingPoints();
    // The SVG is saved before the JSON summary is built, so the file already exists if a later
    // step throws.
    characteristic.makeEMFGraph()->SaveToFile(svg);

    const std::vector<pugi::xml_node> conditions = PhaseItem::Conditions(process);
    nlohmann::json list = nlohmann::json::array();
    // points[i] is paired with conditions[i] by position, so Conditions must yield at least as
    // many nodes as OperatingPoints does. V is stored times 100, so V = 0.45 becomes 45.
    for (std::size_t i = 0; i < points.size(); ++i)
      list.push_back({{"title", ReadChildText(conditions[i], "title")},
                      {"percentopen", 100 * points[i].V},
                      {"relativecv", points[i].W}});
    return nlohmann::json{{"file", request.file},
                          {"item", number},
                          {"valve", ReadChildText(valve, "name")},
                          {"size", ReadChildText(valve, "size")},
                          {"points", list},
                          {"svg", svg}};
  });
  const nlohmann::json& list = out["points"];
  if (request.json) {
    context.out << CliJsonText(out) << "\n";
    return 0;
  }
  context.out << "Item " << number << ": " << ReadChildText(pageArgs.Item, "description")
              << "\nValve: " << out["valve"].get<std::string>() << ", size "
              << out["size"].get<std::string>() << "\n";
  for (const auto& point : list)
    context.out << "  " << point["title"].get<std::string>() << ": "
                << SigFigText(3, point["percentopen"].get<double>()) << " % open, "
                << SigFigText(3, 100 * point["relativecv"].get<double>()) << " % of the rated Cv\n";
  context.out << "Picture written to " << svg << "\n";
  return 0;
}
