// The price build-up of an item as its page shows it: lines from the item's
// specification sheet, the stored line prices and inputs, and the totals,
// kept in the item's pricebuildup section.
#pragma once

#include <pugixml.hpp>
#include <optional>
#include <string>
#include <vector>

#include "sheets/uPriceBuildUp.h"
#include "sheets/uPriceList.h"

struct xPageArgs;

struct xPriceBuildUp {
  std::vector<xPriceLine> lines;  ///< priced lines, then the additional lines
  std::size_t additional = 0;     ///< how many of the lines are additional
  std::string localCurrency, foreignCurrency;
  /// The list that priced the lines.
  xPriceListInfo priceList;
  /// The list that priced the build-up when it was last saved; empty for
  /// build-ups saved before lists were recorded.
  xPriceListInfo savedPriceList;
  xPriceInputs inputs;
  xPriceResult result;
  /// Lines without a list price and stored values clamped.
  std::vector<std::string> warnings;
  /// Stored values that cannot be priced with, each naming its field; the
  /// build-up uses the value the page starts from in their place.
  std::vector<std::string> refusals;
};

/// The chosen option of every stored field, by field number: the option
/// behind a custom text, else the stored text.
xSpecChoices SpecChoicesOf(pugi::xml_node specsheet);

/// The company's price list in the user's data folder, or nothing when none
/// was imported. A list that cannot be read is a warning and prices nothing.
std::optional<xPriceList> UserPriceList(std::vector<std::string>& warnings);

/// The list a saved build-up records; empty for build-ups saved before lists
/// were recorded.
xPriceListInfo StoredPriceList(pugi::xml_node section);

/// Builds the lines from the item's current specification sheet (written
/// back, so its locked fields follow the valve now chosen), reads the stored
/// prices and inputs, and works out the totals. A line keeps its stored
/// Actual only when the user typed it; the n-th line of a description takes
/// the n-th stored line of that description.
xPriceBuildUp LoadPriceBuildUp(const xPageArgs& args);

/// What the user is told: the refused stored values, the warnings, and each
/// typed price whose list price has moved since it was typed.
std::vector<std::string> PriceWarnings(const xPriceBuildUp& price);

/// Works the totals out again; the results in the section follow.
void Recalculate(xPriceBuildUp& price, pugi::xml_node section);

/// Writes the inputs, the lines and the results to the pricebuildup section.
void SavePriceBuildUp(const xPriceBuildUp& price, pugi::xml_node section);

/// The item's pricebuildup section, added when missing.
pugi::xml_node PriceSectionOf(const xPageArgs& args);
