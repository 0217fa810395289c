/*
 * Names the installed-gain rules and ties each name to its field, reads their default values from
 * the reference database, and judges an analysed item against a set of rules. InstalledVerdict
 * sorts its findings into two lists: broken holds limits the item breaks, and warnings holds
 * advice only. The item's own units and labels are used in the text, with travels rounded the way
 * a travel indicator reads.
 */
#include "sizing/uInstalledVerdict.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/uErrors.h"
#include "item/uItemDocument.h"
#include "platform/uNumberFormat.h"
#include "reference/uDatabase.h"

namespace {

std::string N2(double value) { return SigFigText(2, value); }

/// A flow in the analysis's own units.
std::string Flow(double Q, bool gas) { return SigFigText(3, Q) + (gas ? " kg/h" : " m³/h"); }

/// "8 %": travels in whole percent, as a travel indicator is read.
std::string Travel(double travel) { return std::to_string(std::lround(travel)) + " %"; }

}  // namespace

// The pointers point into the rules passed in and are valid only while that object lives. This
// order sets the order of the rule rows and of the names listed in refusals.
std::vector<std::pair<const char*, double*>> InstalledRuleFields(rInstalledRules& rules) {
  return {{"GainLow", &rules.gainLow},
          {"GainHigh", &rules.gainHigh},
          {"GainPreferred", &rules.gainPreferred},
          {"GainRatioMax", &rules.gainRatioMax},
          {"TravelAtMaxFlowMax", &rules.travelAtMaxFlowMax},
          {"TravelAtMinFlowMin", &rules.travelAtMinFlowMin},
          {"AuthorityMin", &rules.authorityMin},
          {"PositionerResolution", &rules.positionerResolution}};
}

rInstalledRules ReadInstalledRules(const xDBConnection& db) {
  xQuery query(db, "select Name, Value from InstalledRules ;");
  query.Open();
  rInstalledRules rules;
  for (const auto& [name, target] : InstalledRuleFields(rules)) {
    // Every rule the program knows must have a row, but rows the program does not know are
    // ignored.
    if (!query.Locate("Name", {xValue(std::string(name))}))
      throw xError(std::string("The reference database has no installed-gain rule ") + name + ".");
    *target = query.FieldByName("Value").AsFloat();
  }
  return rules;
}

rInstalledVerdict InstalledVerdict(const rInstalledItem& item, const rInstalledRules& rules) {
  rInstalledVerdict verdict;
  // With no points there is nothing to judge, so both lists stay empty.
  if (item.points.empty()) return verdict;
  const auto byFlow = [](const rInstalledConditionPoint& a, const rInstalledConditionPoint& b) {
    return a.Q < b.Q;
  };
  const auto [smallest, largest] = std::minmax_element(item.points.begin(), item.points.end(), byFlow);
  // A valve too small for the line sits at full travel short of the flow; its
  // travel of 100 % would understate that, so the shortfall is said instead.
  verdict.tooSmall = largest->Q > item.curve.Qopen * (1 + 1e-9);
  if (verdict.tooSmall)
    verdict.broken.push_back("Too small: fully open in this line the valve passes " +
                             Flow(item.curve.Qopen, item.gas) + ", less than the " +
                             Flow(largest->Q, item.gas) + " of " + largest->label + ".");
  else if (largest->travel > rules.travelAtMaxFlowMax)
    verdict.broken.push_back("Undersized: at the maximum flow the valve is " +
                             Travel(largest->travel) + " open, above " +
                             Travel(rules.travelAtMaxFlowMax) + ".");
  if (smallest->travel < rules.travelAtMinFlowMin)
    verdict.broken.push_back("Oversized: at the minimum flow the valve is " +
                             Travel(smallest->travel) + " open with a gain of " +
                             N2(smallest->gain) + ".");
  for (const rInstalledConditionPoint& p : item.points) {
    if (p.gain > rules.gainHigh)
      verdict.broken.push_back("Gain too high: at " + p.label + " the gain is " + N2(p.gain) +
                               ", above " + N2(rules.gainHigh) + ".");
    if (p.gain < rules.gainLow)
      verdict.broken.push_back("Gain too low: at " + p.label + " the gain is " + N2(p.gain) +
                               ", below " + N2(rules.gainLow) + ".");
  }
  // A gainMin of 0 makes the ratio infinite, or NaN when gainMax is also 0, and the negated test
  // refuses both. For example, gains from 0.5 to 2 give a ratio of 4, which breaks a maximum of 3.
  const double ratio = item.gainMax / item.gainMin;
  if (!(ratio <= rules.gainRatioMax))
    verdict.broken.push_back("Gain varies too much: from " + N2(item.gainMin) + " to " +
                             N2(item.gainMax) + " over the conditions, a ratio of " + N2(ratio) +
                             " (at most " + N2(rules.gainRatioMax) + ").");
  // Low authority is only a warning and never counts as broken.
  if (item.curve.authority < rules.authorityMin)
    verdict.warnings.push_back("Low authority: the valve takes " + N2(item.curve.authority) +
                               " of the line's drop at full travel, below " +
                               N2(rules.authorityMin) + ".");
  return verdict;
}
