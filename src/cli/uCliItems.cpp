#include "cli/uCliItems.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "cli/uCli.h"
#include "item/uItemDocument.h"
#include "platform/uErrors.h"

std::vector<pugi::xml_node> LoadItems(pugi::xml_document& doc, const std::string& file,
                                      std::optional<int> only) {
  if (!std::filesystem::is_regular_file(file)) throw xError("File not found: " + file);
  const pugi::xml_parse_result parsed = doc.load_file(file.c_str());
  if (!parsed) throw xError("Malformed XML in " + file + ": " + parsed.description());
  LocaliseNumbers(doc.document_element());
  const pugi::xml_node root = doc.document_element();
  pugi::xml_node parent = root.child("quote").child("items");
  if (!parent) parent = root.child("items");
  if (!parent) parent = root;
  std::vector<pugi::xml_node> items;
  for (pugi::xml_node item : parent.children("item")) items.push_back(item);
  if (items.empty()) throw xError("No items in " + file);
  if (only && *only > static_cast<int>(items.size()))
    throw xError("Item " + std::to_string(*only) + " does not exist: " + file + " has " +
                 std::to_string(items.size()) + " items.");
  return items;
}

int CliItemNumber(const std::vector<std::string>& args, std::size_t& i) {
  if (i + 1 >= args.size()) throw xError("Missing value after --item");
  const double n = CliArgumentNumber(args[++i], "--item");
  if (n < 1 || n != std::floor(n)) throw xError("--item takes an item number from 1");
  return static_cast<int>(n);
}

std::string CliPercent(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", value);
  return text;
}
