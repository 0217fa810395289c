// The price build-up of a valve: price lines from the chosen specification
// options, and the totals that discount, freight, duty, markup, currency and
// quantity make of them. Money is held in whole cents.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

class xDBConnection;

/// An amount of money in cents of its currency.
using xMoney = long long;

/// The largest amount held, in cents (ten million million currency units):
/// far above any quote, and far from the 64-bit limit so sums cannot overflow.
constexpr xMoney kMoneyLimit = 1'000'000'000'000'000LL;

/// Cents of an amount in currency units; nothing when it is not a number or
/// beyond the limit.
std::optional<xMoney> MoneyFromUnits(double units);
double MoneyToUnits(xMoney cents);

struct xPriceLine {
  std::string description;
  xMoney defaultPrice = 0;
  xMoney actualPrice = 0;
  /// The price list has no price for this line: shown, warned, left out of the totals.
  bool missing = false;
};

struct xPriceLines {
  std::vector<xPriceLine> lines;
  std::vector<std::string> warnings;
};

/// The option chosen for each specification field, by the field's number.
using xSpecChoices = std::map<int, std::string>;

/// The priced lines of the chosen options: the valve lines from Spec_Prices,
/// then the downstream device lines from Spec_DiffuserPrices (those only
/// when exactly two key options were chosen).
xPriceLines BuildPriceLines(const xDBConnection& db, const xSpecChoices& choices);

/// A stored line price as the page keeps it: a whole number, halves to even.
/// Negative and non-finite amounts are not prices and give nothing.
std::optional<xMoney> StoredActual(double units);

/// An Actual typed by the user: a number read in the user's format, whole or
/// not; credits (negative) and amounts beyond the limit are refused.
std::optional<xMoney> TypedActual(const std::string& text);

struct xPriceInputs {
  double discount = 0;  ///< %
  xMoney freight = 0;
  double duty = 0;    ///< %
  double markup = 0;  ///< %
  bool foreign = false;
  double exchange = 1;  ///< local units per foreign unit
  int quantity = 1;
};

struct xPriceTotals {
  xMoney totalDefault = 0, totalActual = 0, totalDiscount = 0, totalCif = 0, totalDuty = 0;
  xMoney sellingPrice = 0, extSellingPrice = 0;
  xMoney foreignSellingPrice = 0, foreignLandedCost = 0, foreignExtSellingPrice = 0;
};

struct xPriceResult {
  xPriceTotals totals;
  /// Empty when every result was worked out. Otherwise the reason; the local
  /// results are valid when `foreignRefused` is set, none are otherwise.
  std::string error;
  bool foreignRefused = false;
};

/// The totals of the lines (missing lines excluded) under the inputs.
xPriceResult CalculatePrice(const std::vector<xPriceLine>& lines, const xPriceInputs& inputs);
