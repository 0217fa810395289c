// What the user does on the price build-up: edit, add and remove lines, set
// the inputs and choose the currencies. Each change works the totals out again
// and keeps the item's pricebuildup section up to date.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "sheets/uPriceSection.h"

class xDBConnection;

/// A currency of the price list.
struct xCurrency {
  std::string code, symbol, name;
  double exchange = 1;  ///< units of the price list's currency per unit of this one
  bool base = false;    ///< the price list's own currency
};

/// The currencies of the price list, its own first.
std::vector<xCurrency> LoadCurrencies(const xDBConnection& db);

/// Local units per foreign unit between two currencies of the list, by
/// symbol; nothing when either is not in the list.
std::optional<double> ExchangeRate(const std::vector<xCurrency>& currencies,
                                   const std::string& local, const std::string& foreign);

/// The price list's own currency, or nothing when the list names none.
const xCurrency* BaseCurrency(const std::vector<xCurrency>& currencies);
/// An item that never chose its local currency is priced in the list's own.
void DefaultLocalCurrency(xPriceBuildUp& price, const std::vector<xCurrency>& currencies);

/// The most additional lines a build-up holds.
constexpr std::size_t kMaxAdditionalLines = 5;

/// Index of the first additional line.
std::size_t FirstAdditional(const xPriceBuildUp& price);

/// The inputs a user types, by their label on the page.
enum class xPriceInput { Discount, Freight, Duty, Markup, Exchange };

/// A message for the user when the change was refused, else nothing.
using xRefusal = std::optional<std::string>;

/// A typed Actual of line `index`: a number becomes the Actual, kept from then
/// on against the line's present Default; other text, a credit or an amount
/// too large is refused and leaves it.
xRefusal EditLineActual(xPriceBuildUp& price, std::size_t index, const std::string& typed,
                        pugi::xml_node section);
/// Adds an additional line before "More ..."; empty text adds nothing.
xRefusal AddAdditionalLine(xPriceBuildUp& price, const std::string& text, pugi::xml_node section);
/// Removes additional line `index`; false for a priced line or no line.
bool RemoveAdditionalLine(xPriceBuildUp& price, std::size_t index, pugi::xml_node section);
/// Every line's Actual back to its Default, none of them typed any more.
xRefusal ResetDefaults(xPriceBuildUp& price, pugi::xml_node section);
/// A typed input: numbers only; a discount from 0 to 100 %, an exchange rate
/// above 0 and an amount within the limit.
xRefusal SetPriceInput(xPriceBuildUp& price, xPriceInput input, const std::string& typed,
                       pugi::xml_node section);
/// The local currency symbol.
void SetLocalCurrency(xPriceBuildUp& price, const std::string& symbol, pugi::xml_node section);
/// The foreign currency symbol; a currency of the price list also brings
/// its exchange rate against the local currency.
xRefusal SetForeignCurrency(xPriceBuildUp& price, const std::vector<xCurrency>& currencies,
                        const std::string& symbol, pugi::xml_node section);
xRefusal SetForeign(xPriceBuildUp& price, bool foreign, pugi::xml_node section);
xRefusal SetQuantity(xPriceBuildUp& price, int quantity, pugi::xml_node section);

/// Works the totals out and saves the section; the reason when a result
/// could not be worked out.
xRefusal PriceChanged(xPriceBuildUp& price, pugi::xml_node section);
