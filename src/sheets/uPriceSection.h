// The price build-up of an item as its page shows it: lines from the item's
// specification sheet, the stored line prices and inputs, and the totals,
// kept in the item's pricebuildup section.
#pragma once

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "sheets/uPriceBuildUp.h"

struct xPageArgs;

struct xPriceBuildUp {
  std::vector<xPriceLine> lines;  ///< priced lines, then the additional lines
  std::size_t additional = 0;     ///< how many of the lines are additional
  std::string localCurrency, foreignCurrency;
  xPriceInputs inputs;
  xPriceResult result;
  std::vector<std::string> warnings;
};

/// The item's specification sheet section; a default sheet (the engineering
/// rules applied to the reference options) is filled in when it has none.
pugi::xml_node SpecSheetOf(const xPageArgs& args);

/// The chosen option of every stored field, by field number: the option
/// behind a custom text, else the stored text.
xSpecChoices SpecChoicesOf(pugi::xml_node specsheet);

/// Builds the lines and inputs from the item and works out the totals.
xPriceBuildUp LoadPriceBuildUp(const xPageArgs& args);

/// Works the totals out again; the results in the section follow.
void Recalculate(xPriceBuildUp& price, pugi::xml_node section);

/// Writes the inputs, the lines and the results to the pricebuildup section.
void SavePriceBuildUp(const xPriceBuildUp& price, pugi::xml_node section);

/// The item's pricebuildup section, added when missing.
pugi::xml_node PriceSectionOf(const xPageArgs& args);
