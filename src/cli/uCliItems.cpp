// The items of a file given on the command line.
#include <filesystem>

#include "cli/uCli.h"
#include "item/uItemDocument.h"
#include "platform/uErrors.h"

std::vector<pugi::xml_node> CliLoadItems(const std::string& file, pugi::xml_document& doc) {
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
  return items;
}
