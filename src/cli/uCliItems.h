#pragma once
// Reading the items of a quote file or an item document for a command.
#include <pugixml.hpp>

#include <optional>
#include <string>
#include <vector>

/// Loads `file` (numbers localised as the quote manager does) and returns its
/// items: quote/items/item, items/item or item under the document element.
/// Throws xError for a missing or malformed file, a file without items, or an
/// item number `only` beyond the last item.
std::vector<pugi::xml_node> LoadItems(pugi::xml_document& doc, const std::string& file,
                                      std::optional<int> only);

/// Reads "--item N" at args[i + 1]; throws xError unless N is a whole number from 1.
int CliItemNumber(const std::vector<std::string>& args, std::size_t& i);

/// A percentage for people to read: 3 significant figures, "." as separator.
std::string CliPercent(double value);
