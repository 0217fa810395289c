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
class xDBConnection;

struct xPriceBuildUp {
  std::vector<xPriceLine> lines;  ///< priced lines, then the additional lines
  std::size_t additional = 0;     ///< how many of the lines are additional
  std::string localCurrency, foreignCurrency;
  /// The list that priced the lines.
  xPriceListInfo priceList;
  /// The list that prices items now: the company's, else the sample rows.
  xPriceListInfo listInUse;
  /// The options and trim counts the lines were priced for (xPriceLines).
  std::string pricedFor;
  xPriceInputs inputs;
  xPriceResult result;
  /// Lines without a list price and stored values clamped.
  std::vector<std::string> warnings;
  /// Stored values that cannot be priced with, each naming its field; the
  /// build-up uses the value the page starts from in their place.
  std::vector<std::string> refusals;

  /// Priced from a list other than the one in use: the lines are the ones
  /// saved, until the user reprices the item.
  bool ByAnotherList() const { return PricedByAnotherList(priceList, listInUse); }
};

/// The chosen option of every stored field, by field number: the option
/// behind a custom text, else the stored text.
xSpecChoices SpecChoicesOf(pugi::xml_node specsheet);

/// The sections of the item's trim design with what they count: a disk
/// stack its calculated stages and its disks, a cavitation-control section
/// its holes. Empty when the trim was never designed.
std::vector<xDesignedSection> DesignedTrimOf(pugi::xml_node process);

/// The company's price list in the user's data folder, or nothing when none
/// was imported. A list that cannot be read is a warning and prices nothing.
std::optional<xPriceList> UserPriceList(std::vector<std::string>& warnings);

/// The list that prices items now, read from the company's list's first
/// element alone (LoadPriceListInfo), else the sample rows; a list that
/// cannot be read leaves the sample rows, as it does on the price page.
xPriceListInfo PriceListInUse(const xDBConnection& db);

/// The list a saved build-up records; empty for build-ups saved before lists
/// were recorded.
xPriceListInfo StoredPriceList(pugi::xml_node section);

/// Whether a build-up saved under another price list keeps its saved lines
/// (what the user quoted stays until asked otherwise) or is priced again.
enum class xPricing { KeepOtherList, Reprice };

/// Builds the lines from the item's current specification sheet (written
/// back, so its locked fields follow the valve now chosen), reads the stored
/// prices and inputs, and works out the totals. A line keeps its stored
/// Actual only when the user typed it; the n-th line of a description takes
/// the n-th stored line of that description. A build-up saved under another
/// price list than the one in use keeps its saved lines unless repriced, or
/// unless the valve or its sheet changed since: prices follow the valve.
xPriceBuildUp LoadPriceBuildUp(const xPageArgs& args, xPricing pricing = xPricing::KeepOtherList);

/// Prices the page's build-up again from the list in use, typed prices kept
/// (and marked where their list price moved), and saves it under that list.
void Reprice(xPriceBuildUp& price, const xPageArgs& args, pugi::xml_node section);

/// What the page says of the list: "Price list: Acme 2027 (2026-12-18)", and
/// for an item priced by another list "Price list: Sample prices, not the
/// list in use (Acme 2027 (2026-12-18)): Reprice to price from it".
std::string PriceListCaption(const xPriceBuildUp& price);

/// What the user is told: the refused stored values, the warnings, and each
/// typed price whose list price has moved since it was typed.
std::vector<std::string> PriceWarnings(const xPriceBuildUp& price);

/// Works the totals out again; the results in the section follow.
void Recalculate(xPriceBuildUp& price, pugi::xml_node section);

/// Writes the inputs, the lines and the results to the pricebuildup section.
void SavePriceBuildUp(const xPriceBuildUp& price, pugi::xml_node section);

/// The item's pricebuildup section, added when missing.
pugi::xml_node PriceSectionOf(const xPageArgs& args);
