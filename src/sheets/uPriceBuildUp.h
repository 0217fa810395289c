// The price build-up of a valve: price lines from the chosen specification
// options, and the totals that discount, freight, duty, markup, currency and
// quantity make of them. Money is held in whole cents.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

class xDBConnection;
struct xPriceList;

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
  /// The price list has no price for this line: shown, warned, and left out
  /// of the totals unless the user gave it a price.
  bool missing = false;
  /// The user typed the Actual: it stands when the list price moves.
  bool overridden = false;
  /// The Default in force when the Actual was typed.
  xMoney setAgainst = 0;

  /// A typed Actual whose list price has moved since it was typed.
  bool Stale() const { return overridden && !missing && setAgainst != defaultPrice; }
  /// Whether the line counts in the actual total.
  bool Priced() const { return !missing || overridden; }
};

/// An amount for people to read: thousands grouped, cents only when there
/// are any ("37,520", "3,760.50"); the grouping mark is "," unless that is
/// the user's decimal separator, then ".".
std::string GroupedMoney(xMoney cents);

/// What the user is told of a stale line: "Valve body, A216 WCB: the list
/// price is now 37,520; your price 24,500 was set against 24,500."
std::string StaleLineMessage(const xPriceLine& line);

struct xPriceLines {
  std::vector<xPriceLine> lines;
  std::vector<std::string> warnings;
  /// What the lines were priced for: the option chosen in every priced
  /// field and the designed trim's counts: "Valve Size=4\" | Pressure Rating=ASME 300# | …".
  std::string pricedFor;
};

/// The option chosen for each specification field, by the field's number.
using xSpecChoices = std::map<int, std::string>;

/// A section of the item's trim design, with what the design page counts.
struct xDesignedSection {
  int number = 0;    ///< from 1
  std::string type;  ///< "zz", "ed" or "cc"
  long long stages = 0, disks = 0;  ///< a disk stack's; 0 until designed
  long long holes = 0;              ///< a cavitation-control section's; 0 until designed
};

/// The priced lines of the chosen options, in field order. Each priced option
/// row names its price table (else its tab's: Spec_DiffuserPrices for the
/// downstream devices, whose lines need exactly two key options, Spec_Prices
/// otherwise); a line is priced from the row that its own field's keys and
/// the other chosen options' keys on the remaining columns select. A chosen
/// option of a priced field that has no price row is a missing line. The
/// company's price list, when given, prices every entry it holds.
/// A trim design with a designed section prices the trim by its sections in
/// place of the trim type: a disk stack by valve size, stage count and the
/// band of its disk count, a cavitation-control section by size and the band
/// of its hole count; a section without counts, or counts without a row, is
/// a missing line.
xPriceLines BuildPriceLines(const xDBConnection& db, const xSpecChoices& choices,
                            const xPriceList* list = nullptr,
                            const std::vector<xDesignedSection>& trim = {});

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

/// The totals of the lines under the inputs: the Default total over the
/// listed lines, the Actual total over the priced ones.
xPriceResult CalculatePrice(const std::vector<xPriceLine>& lines, const xPriceInputs& inputs);
