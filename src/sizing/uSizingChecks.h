#pragma once
// What an item must hold before its valve can be sized, checked up front so
// that a bad item is refused with the value named instead of giving a
// plainly wrong valve or a model's error about something else.
#include <pugixml.hpp>

#include <string>

#include "item/uPageArgs.h"
#include "platform/uErrors.h"

/// The largest number of operating conditions an item holds.
inline constexpr int kMaxItemConditions = 9;

/// The number of `condition` elements of `process`/`conditions`, whatever its
/// `number` attribute says. Throws xError "An item holds 1 to 9 operating
/// conditions; item <itemNumber> has <n>." for none or more than nine.
int HeldConditionCount(pugi::xml_node process, int itemNumber);

/// Throws xError naming what is missing or impossible: no phase, no fluid
/// section for the phase, a Cv percentage or factor at or below 0, an
/// atmospheric pressure at or below 0, and per condition (named by
/// ConditionLabel) a missing inlet or outlet pressure, temperature or flow, a
/// temperature at or below absolute zero, a density or kinematic viscosity at
/// or below 0. The condition count is the caller's (its message names the item).
void CheckSizingInputs(const xPageArgs& args);

/// "Condition 2 (Normal)", or "Condition 2" for a condition without a title.
std::string ConditionLabel(pugi::xml_node condition, int number);

/// Runs `calculate(condition)` for every condition of `process`; an error
/// is thrown again with the condition's label in front.
template <typename Calculate>
void ForEachCondition(pugi::xml_node process, Calculate calculate) {
  int number = 0;
  for (pugi::xml_node condition : process.child("conditions").children("condition")) {
    ++number;
    try {
      calculate(condition);
    } catch (const xError& error) {
      throw xError(ConditionLabel(condition, number) + ": " + error.what());
    }
  }
}
