#include "sizing/uSizingChecks.h"

#include <iterator>

#include "item/uItemDocument.h"
#include "reference/uConverters.h"
#include "sizing/uCalculation_Phase.h"

namespace {

/// One value a condition must hold: where it is and what the user calls it.
struct Required {
  const char* section;  ///< "" for the condition itself, else "liquid" or "gas"
  const char* element;
  const char* caption;
};

void Require(pugi::xml_node parent, const Required& value) {
  if (ReadChildText(parent, value.element).empty())
    throw xError(std::string("The ") + value.caption + " (" + value.element + ") is missing.");
}

/// A number of `parent` that must be above 0 when it is given.
void PositiveIfGiven(pugi::xml_node parent, const char* element, const std::string& caption) {
  if (ReadChildText(parent, element).empty()) return;
  if (!(ReadChildFloat(parent, element) > 0))
    throw xError("The " + caption + " (" + element + ") must be above 0.");
}

void CheckCondition(const xPageArgs& args, pugi::xml_node process, pugi::xml_node condition,
                    bool liquid, bool gas) {
  static const Required kCommon[] = {{"", "p1", "inlet pressure"},
                                     {"", "pout", "outlet pressure"},
                                     {"", "temp", "temperature"}};
  for (const Required& value : kCommon) Require(condition, value);
  if (liquid) Require(condition.child("liquid"), {"liquid", "flow", "liquid flow"});
  if (gas) Require(condition.child("gas"), {"gas", "flow", "gas flow"});

  const double kelvin = args.Units.Temp->convert(PhaseItem::Unit(process, "temp"), CalcUnit::Temp,
                                                 ReadChildFloat(condition, "temp"));
  if (!(kelvin > 0)) throw xError("The temperature (temp) must be above absolute zero.");
  for (const char* section : {"liquid", "gas"}) {
    const pugi::xml_node fluid = condition.child(section);
    PositiveIfGiven(fluid, "rho", std::string(section) + " density");
    PositiveIfGiven(fluid, "nu", std::string(section) + " kinematic viscosity");
  }
}

}  // namespace

int HeldConditionCount(pugi::xml_node process, int itemNumber) {
  const auto conditions = process.child("conditions").children("condition");
  const auto held = std::distance(conditions.begin(), conditions.end());
  if (held < 1 || held > kMaxItemConditions)
    throw xError("An item holds 1 to " + std::to_string(kMaxItemConditions) +
                 " operating conditions; item " + std::to_string(itemNumber) + " has " +
                 std::to_string(held) + ".");
  return static_cast<int>(held);
}

std::string ConditionLabel(pugi::xml_node condition, int number) {
  const std::string title = ReadChildText(condition, "title");
  return "Condition " + std::to_string(number) + (title.empty() ? "" : " (" + title + ")");
}

void CheckSizingInputs(const xPageArgs& args) {
  const pugi::xml_node process = PhaseItem::Process(args);
  const std::string phase = ReadChildText(process, "phase");
  if (phase.empty())
    throw xError("The item has no phase: choose Liquid, Gas or Two Phase as its analysis type.");
  CreatePhaseCalculation(phase);  // refuses an unknown phase
  const bool liquid = phase != "Gas";
  const bool gas = phase != "Liquid";
  const pugi::xml_node fluid = process.child("fluid");
  if (liquid && !fluid.child("liquid"))
    throw xError("The item has no liquid: its fluid section (fluid/liquid) is missing.");
  if (gas && !fluid.child("gas"))
    throw xError("The item has no gas: its fluid section (fluid/gas) is missing.");

  PositiveIfGiven(process, "percentcv", "percentage of the rated Cv");
  PositiveIfGiven(process, "factorcv", "Cv factor");
  PositiveIfGiven(process, "atmpressure", "atmospheric pressure");

  ForEachCondition(process, [&](pugi::xml_node condition) {
    CheckCondition(args, process, condition, liquid, gas);
  });
}
