// dorvik specsheet: the specification sheet of each item as its page shows it
// (the stored choices, the engineering rules applied to the valve, trim and
// actuator the item has now, the flange rating following a new rating), and
// on request saved back as leaving the page saves it.
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <ostream>

#include "cli/uCli.h"
#include "cli/uCliItems.h"
#include "item/uItemDocument.h"
#include "platform/uErrors.h"
#include "sheets/uSpecSheetPage.h"
#include "sizing/uCalculation_Phase.h"

namespace {

constexpr const char* kUsage = "Usage: dorvik specsheet FILE [--item N] [--write] [--json]";

const rItemCommandSyntax kSyntax{kUsage, true, {}};

nlohmann::json SheetItem(const xPageArgs& args, int number) {
  if (ReadChildText(args.Item.child("process").child("valve"), "name").empty())
    throw xError("No valve has been sized for this item: size it first (dorvik size).");
  const xSpecSheet sheet = LoadSpecSheet(args);
  SaveSpecSheet(sheet, args);
  nlohmann::json tabs = nlohmann::json::array();
  for (const xSpecTab& tab : sheet.tabs) {
    nlohmann::json fields = nlohmann::json::array();
    for (const xSpecField& f : tab.fields)
      fields.push_back({{"number", f.number},
                        {"label", f.label},
                        {"value", f.custom ? f.customText : f.Text()},
                        {"locked", f.disabled}});
    tabs.push_back({{"caption", tab.caption}, {"fields", fields}});
  }
  nlohmann::json warnings = nlohmann::json::array();
  // The downstream device lines follow the plates the item is taken to have.
  if (std::string plates = PhaseItem::PlateCount(PhaseItem::Process(args)).Notice; !plates.empty())
    warnings.push_back(std::move(plates));
  return {{"item", number}, {"tabs", tabs}, {"warnings", warnings}};
}

void PrintItem(std::ostream& out, const nlohmann::json& item) {
  out << "Item " << item["item"].get<int>() << "\n";
  for (const auto& tab : item["tabs"]) {
    out << "  " << tab["caption"].get<std::string>() << "\n";
    for (const auto& f : tab["fields"])
      out << "    " << f["label"].get<std::string>() << ": " << f["value"].get<std::string>()
          << (f["locked"].get<bool>() ? "  (locked)" : "") << "\n";
  }
}

}  // namespace

int CliSpecSheet(const std::vector<std::string>& args, xCliContext& context) {
  const rItemCommandArgs request = ParseItemCommand(args, kSyntax);
  pugi::xml_document doc;
  LoadItemFile(request.file, doc);
  const nlohmann::json sheets = RunOnItems(doc, request.file, request.item, SheetItem);
  for (const auto& item : sheets)
    for (const auto& warning : item["warnings"])
      context.err << "Warning: item " << item["item"].get<int>() << ": "
                  << warning.get<std::string>() << "\n";
  if (request.json)
    context.out << nlohmann::json{{"file", request.file}, {"items", sheets}}.dump(
                       2, ' ', false, nlohmann::json::error_handler_t::replace)
                << "\n";
  else
    for (const auto& item : sheets) PrintItem(context.out, item);
  if (request.write) SaveItemFile(request.file, doc);
  return 0;
}
