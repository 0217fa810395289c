#pragma once
// A customer's duty list read into new quote items: every tag becomes an item
// from the default item template with its duty typed in, its fluid
// properties computed as the process page computes them and its valve type,
// trim and rating chosen as the valve specification page recommends them, so
// that the items can be sized at once. Any error keeps every item out.
#include <pugixml.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "exchange/uSheetData.h"
#include "item/uPageArgs.h"

/// One new item as the preview shows it.
struct xImportedItem {
  std::string tag;
  std::string description;
  std::string phase;
  std::string fluid;  ///< "Water", or "Water / Steam" for a two-phase duty
  std::string pipe;   ///< the outlet pipe and its schedule
  std::string valveType, trim, characteristic, rating, bodyMaterial;
  /// One line per condition: "Maximum: P1 10 bar(g), P2 4 bar(g), T 25 °C, Q 120 m³/hr".
  std::vector<std::string> conditions;
};

struct xDutyImport {
  std::string sheetName;
  std::vector<xImportedItem> items;
  /// Every error, each naming its cell; nothing may be imported while there is one.
  std::vector<std::string> errors;
  /// Headers that are not part of the layout (their columns are read past).
  std::vector<std::string> ignored;
  /// The new `item` elements, children of the document element, in sheet order.
  pugi::xml_document built;

  bool Ok() const { return errors.empty(); }
};

/// Reads a duty sheet from an xlsx workbook (sheet `sheet`, or "Duties", or
/// the first) or a CSV file, told apart by the file's extension. Throws
/// xError for another extension and for a file that cannot be read.
xSheet ReadDutySheet(const std::filesystem::path& file, const std::string& sheet = {});

/// Reads the duties of `sheet` and builds their items on the reference
/// database and converters of `args` from `templateItem` (the default item).
void ImportDuties(const xSheet& sheet, const xPageArgs& args, pugi::xml_node templateItem,
                  xDutyImport& result);

/// Appends copies of the built items to `items` (a quote's `items`). Throws
/// xError when the import has errors, leaving `items` untouched.
void AddImportedItems(const xDutyImport& import, pugi::xml_node items);

/// Loads the default item template: the first `item` under its document
/// element, numbers in the user's format. Throws xError "Error finding
/// default file." or "Error with default file.".
pugi::xml_node LoadItemTemplate(const std::filesystem::path& file, pugi::xml_document& doc);

/// The preview as text: the items with their conditions, or every error.
std::string DutyImportText(const xDutyImport& import);
