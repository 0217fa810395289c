#pragma once
// Quote files and item documents as the commands that work on items read and
// save them.
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "item/uPageArgs.h"

/// The items of a quote file (quote/items/item), of an item list (items/item)
/// or of an item document (item under the document element).
std::vector<pugi::xml_node> ItemsOf(const pugi::xml_document& doc);

/// The item number of `--item`: a whole number from 1; xError otherwise.
int CliItemNumber(const std::string& text);

/// Loads `file` as every command that works on items reads it: whatever
/// encoding its declaration names, comments and processing instructions kept
/// for the save, elements nested at most kMaxXmlDepth deep, numbers in the
/// user's format. Throws xError "File not found: <file>", "Cannot read
/// <file>: <reason>" (a folder, a loop of links, permissions) or "Malformed
/// XML in <file>: <reason>" (also for a file nested too deeply), before
/// anything is worked out.
void LoadItemFile(const std::string& file, pugi::xml_document& doc);

/// Saves the document over `file` as every item command saves it: atomically,
/// UTF-8 under a UTF-8 declaration, with what LoadItemFile kept, and with the
/// owner and permissions of the file it replaces.
void SaveItemFile(const std::string& file, const pugi::xml_document& doc);

/// `json` as the commands print it, indented by `indent` (-1: one line).
/// Texts come from files as they are: bytes that are not UTF-8 are shown as
/// the replacement character rather than failing the output.
std::string CliJsonText(const nlohmann::json& json, int indent = 2);

/// Prints the "notices" of each of `items` (results of RunOnItems, each with
/// its "item" number; an item may have none) as "Item N: <notice>" lines.
void PrintNotices(std::ostream& out, const nlohmann::json& items);

/// Refuses an item whose process holds no operating condition, or more than
/// an item holds: xError "An item holds 1 to 9 operating conditions; item N
/// has M." An item without a process is left to the command to refuse.
void CheckConditionCount(pugi::xml_node item, int number);

/// Runs `work` for item `number` and gives its result. Its xError comes back
/// with "Item N: " in front; any other failure comes back as an xError
/// sentence that names the item, never as the library's own text.
nlohmann::json WorkOnItem(int number, const std::function<nlohmann::json()>& work);

/// Runs `work` on every item of `doc` (only item `only`, from 1, when given)
/// with page arguments on the reference database, and collects its results.
/// Throws xError when there is no such item, for an item whose conditions
/// CheckConditionCount refuses, and an item's failure as WorkOnItem gives it.
nlohmann::json RunOnItems(const pugi::xml_document& doc, const std::string& file,
                          std::optional<int> only,
                          const std::function<nlohmann::json(const xPageArgs&, int)>& work);

/// Loads `file` and returns its items (ItemsOf). Throws xError for a missing
/// or malformed file, a file without items, or an item number `only` beyond
/// the last item.
std::vector<pugi::xml_node> LoadItems(pugi::xml_document& doc, const std::string& file,
                                      std::optional<int> only);

/// What a command that works on the items of one file accepts besides
/// "FILE [--item N] [--json]".
struct rItemCommandSyntax {
  const char* usage;                    ///< the message for arguments it does not accept
  bool write = false;                   ///< accepts --write
  std::vector<std::string> valueNames;  ///< its own options that take a value ("--svg")
};

/// The arguments of such a command as given.
struct rItemCommandArgs {
  std::string file;
  std::optional<int> item;
  bool json = false;
  bool write = false;
  std::map<std::string, std::string> values;  ///< the value options given, by name

  /// The value of option `name`, empty when it was not given.
  std::string Value(const std::string& name) const;
};

/// The usage of an item command as its refusals print it: with what N counts
/// when the command takes --item N.
std::string ItemCommandUsage(const char* usage);

/// Reads the arguments of an item command. Throws xError with the usage for an
/// option the command does not take, a second file or no file, "Missing value
/// after X" for an option without its value, and CliItemNumber's message for
/// an item number that is not a whole number from 1.
rItemCommandArgs ParseItemCommand(const std::vector<std::string>& args,
                                  const rItemCommandSyntax& syntax);

/// A percentage for people to read: 3 significant figures, "." as separator.
std::string CliPercent(double value);

/// The arguments of a command on a whole quote: QUOTE.dqf OUT.pdf [--json].
struct rQuoteDocumentArgs {
  std::string quoteFile, outFile;
  bool json = false;
};
/// Reads them; xError with `usage` for anything else.
rQuoteDocumentArgs ParseQuoteDocumentArgs(const std::vector<std::string>& args, const char* usage);

/// Loads the quote file with numbers in the user's format and returns its
/// `quote` element. Throws xError for a missing or malformed file or one
/// without a quote.
pugi::xml_node LoadQuoteElement(pugi::xml_document& doc, const std::string& file);
