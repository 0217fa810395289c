#include "cli/uCliItems.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <new>
#include <ostream>
#include <sstream>
#include <string_view>

#include "cli/uCli.h"
#include "item/uItemDocument.h"
#include "platform/uXmlFile.h"
#include "platform/uErrors.h"
#include "reference/uConverters.h"
#include "sizing/uSizingChecks.h"

std::vector<pugi::xml_node> ItemsOf(const pugi::xml_document& doc) {
  const pugi::xml_node root = doc.document_element();
  pugi::xml_node parent = root.child("quote").child("items");
  if (!parent) parent = root.child("items");
  if (!parent) parent = root;
  std::vector<pugi::xml_node> items;
  for (pugi::xml_node item : parent.children("item")) items.push_back(item);
  return items;
}

int CliItemNumber(const std::string& text) {
  const double n = CliArgumentNumber(text, "--item");
  // Bounded before the conversion: a number beyond int is no item and must
  // not reach the cast.
  if (n < 1 || n != std::floor(n) || n > 1e6) throw xError("--item takes an item number from 1");
  return static_cast<int>(n);
}

void LoadItemFile(const std::string& file, pugi::xml_document& doc) {
  LoadXmlFileOrThrow(file, doc);
  LocaliseNumbers(doc.document_element());
}

void SaveItemFile(const std::string& file, const pugi::xml_document& doc) {
  SaveXmlFile(doc, file);
}

std::string CliJsonText(const nlohmann::json& json, int indent) {
  return json.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

nlohmann::json RunOnItems(const pugi::xml_document& doc, const std::string& file,
                          std::optional<int> only,
                          const std::function<nlohmann::json(const xPageArgs&, int)>& work) {
  const std::vector<pugi::xml_node> items = ItemsOf(doc);
  if (items.empty()) throw xError("No items in " + file);
  if (only && *only > static_cast<int>(items.size()))
    throw xError("Item " + std::to_string(*only) + " does not exist: " + file + " has " +
                 std::to_string(items.size()) + " items.");
  xDBConnection db(ReferenceDatabasePath());
  xPageArgs pageArgs;
  pageArgs.DBConnection = &db;
  pageArgs.Units = CreateUnits(db);
  nlohmann::json results = nlohmann::json::array();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    if (only && *only != number) continue;
    pageArgs.Item = items[i];
    CheckConditionCount(items[i], number);
    results.push_back(WorkOnItem(number, [&] { return work(pageArgs, number); }));
  }
  return results;
}

void PrintNotices(std::ostream& out, const nlohmann::json& items) {
  for (const auto& item : items)
    for (const auto& notice : item.value("notices", nlohmann::json::array()))
      out << "Item " << item["item"].get<int>() << ": " << notice.get<std::string>() << "\n";
}

void CheckConditionCount(pugi::xml_node item, int number) {
  if (!item.child("process")) return;
  HeldConditionCount(item.child("process"), number);
}

nlohmann::json WorkOnItem(int number, const std::function<nlohmann::json()>& work) {
  const std::string item = "Item " + std::to_string(number);
  try {
    return work();
  } catch (const xError& error) {
    throw xError(item + ": " + error.what());
  } catch (const std::bad_alloc&) {
    throw xError(item + ": there is not enough memory to work it out.");
  } catch (const std::exception&) {
    // A library's own words (an index out of range, a type it did not
    // expect) say nothing to an engineer; what he can act on is that this
    // item holds something the commands cannot work with.
    throw xError(item + " holds data that cannot be worked out; check its values against "
                        "the pages of the desktop program.");
  }
}

std::vector<pugi::xml_node> CliLoadItems(const std::string& file, pugi::xml_document& doc) {
  LoadItemFile(file, doc);
  std::vector<pugi::xml_node> items = ItemsOf(doc);
  if (items.empty()) throw xError("No items in " + file);
  return items;
}

std::vector<pugi::xml_node> LoadItems(pugi::xml_document& doc, const std::string& file,
                                      std::optional<int> only) {
  std::vector<pugi::xml_node> items = CliLoadItems(file, doc);
  if (only && *only > static_cast<int>(items.size()))
    throw xError("Item " + std::to_string(*only) + " does not exist: " + file + " has " +
                 std::to_string(items.size()) + " items.");
  return items;
}

std::string rItemCommandArgs::Value(const std::string& name) const {
  const auto found = values.find(name);
  return found == values.end() ? std::string() : found->second;
}

std::string ItemCommandUsage(const char* usage) {
  std::string text = usage;
  if (text.find("--item N") != std::string::npos) text += "\n(N counts the items of the file from 1)";
  return text;
}

rItemCommandArgs ParseItemCommand(const std::vector<std::string>& args,
                                  const rItemCommandSyntax& syntax) {
  rItemCommandArgs r;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size() || args[i + 1].empty()) throw xError("Missing value after " + arg);
      return args[++i];
    };
    const bool ownValue = std::find(syntax.valueNames.begin(), syntax.valueNames.end(), arg) !=
                          syntax.valueNames.end();
    if (arg == "--item") {
      r.item = CliItemNumber(value());
    } else if (ownValue) {
      r.values[arg] = value();
    } else if (arg == "--json") {
      r.json = true;
    } else if (arg == "--write" && syntax.write) {
      r.write = true;
    } else if (arg.rfind("--", 0) == 0 || !r.file.empty()) {
      throw xError(ItemCommandUsage(syntax.usage));
    } else {
      r.file = arg;
    }
  }
  if (r.file.empty()) throw xError(ItemCommandUsage(syntax.usage));
  return r;
}

std::string CliPercent(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", value);
  return text;
}

rQuoteDocumentArgs ParseQuoteDocumentArgs(const std::vector<std::string>& args, const char* usage) {
  rQuoteDocumentArgs parsed;
  std::vector<std::string> files;
  for (const std::string& arg : args) {
    if (arg == "--json")
      parsed.json = true;
    else if (arg.rfind("--", 0) == 0 || arg.empty())
      throw xError(usage);
    else
      files.push_back(arg);
  }
  if (files.size() != 2) throw xError(usage);
  parsed.quoteFile = files[0];
  parsed.outFile = files[1];
  return parsed;
}

pugi::xml_node LoadQuoteElement(pugi::xml_document& doc, const std::string& file) {
  LoadItemFile(file, doc);
  pugi::xml_node quote = doc.document_element();
  if (std::string_view(quote.name()) != "quote") quote = quote.child("quote");
  if (!quote) throw xError("No quote in " + file + ".");
  return quote;
}
