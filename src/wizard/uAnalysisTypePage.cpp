#include "wizard/uAnalysisTypePage.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "platform/uNumberFormat.h"
#include "platform/uUserDialogs.h"
#include "reference/uConverters.h"
#include "sizing/uSizingChecks.h"
#include "item/uItemDocument.h"
#include "wizard/uPage.h"
#include "item/uPageManagement.h"

namespace {

constexpr int kProposedConditions = 3;

/// Converts the `element` values of every condition's liquid and gas from the
/// stored unit into `unit`, then stores the unit's name.
void ChangeStoredUnit(pugi::xml_node process, pugi::xml_node units, const char* element,
                      const std::string& unit, xConverter& converter) {
  if (unit.empty()) return;
  const pugi::xml_node stored = FindOrAddChild(units, element);
  const std::string old = stored.text().get();
  if (!old.empty() && old != unit) {
    for (pugi::xml_node condition : process.child("conditions").children("condition")) {
      for (const char* phase : {"liquid", "gas"}) {
        const pugi::xml_node values = condition.child(phase);
        if (ReadChildText(values, element).empty()) continue;
        WriteFloat(values.child(element),
                   converter.convert(old, unit, ReadChildFloat(values, element)));
      }
    }
  }
  WriteText(stored, unit);
}

}  // namespace

xAnalysisTypeInput LoadAnalysisType(const xPageArgs& args) {
  xAnalysisTypeInput input;
  const xUnits& units = args.Units;
  const struct {
    const char* description;
    const char* element;
    xConverter* converter;
  } rows[] = {
      {"Valve Co-efficient", "vc", units.FlowCapacity.get()}, {"Density", "rho", units.Rho.get()},
      {"Kinematic Viscosity", "nu", units.Nu.get()},          {"Power", "power", units.Power.get()},
      {"Velocity", "velocity", units.Velocity.get()},         {"Force", "force", units.Force.get()},
      {"Distance", "distance", units.Distance.get()}};
  for (const auto& row : rows) {
    xUnitPreference preference{row.description, row.element, {}, {}};
    if (row.converter) row.converter->getList(preference.Names);
    if (!preference.Names.empty()) preference.Value = preference.Names.front();
    input.Units.push_back(std::move(preference));
  }

  const pugi::xml_node process = args.Item.child("process");
  const std::string phase = ReadChildText(process, "phase");
  if (phase == "Gas" || phase == "Liquid" || phase == "Two Phase") input.Phase = phase;

  const pugi::xml_node conditions = FindOrAddChild(process, "conditions");
  if (const pugi::xml_attribute number = conditions.attribute("number")) {
    input.LoadedConditions = static_cast<int>(TextToInteger(number.value()));
    input.Conditions = std::clamp(input.LoadedConditions, 1, kMaxItemConditions);
  } else {
    input.LoadedConditions = 0;
    input.Conditions = kProposedConditions;
  }

  const pugi::xml_node stored = process.child("units");
  for (xUnitPreference& preference : input.Units) {
    const std::string unit = ReadChildText(stored, preference.Element);
    if (!unit.empty()) preference.Value = unit;
  }

  if (!process.child("iecnoise")) WriteBoolean(FindOrAddChild(process, "iecnoise"), true);
  input.IECNoise = ReadChildBoolean(process, "iecnoise");
  return input;
}

void SaveAnalysisType(const xPageArgs& args, const xAnalysisTypeInput& input) {
  const pugi::xml_node process = args.Item.child("process");
  const pugi::xml_node units = FindOrAddChild(process, "units");
  for (const xUnitPreference& preference : input.Units) {
    if (preference.Element == "rho") {
      ChangeStoredUnit(process, units, "rho", preference.Value, *args.Units.Rho);
    } else if (preference.Element == "nu") {
      ChangeStoredUnit(process, units, "nu", preference.Value, *args.Units.Nu);
    } else {
      WriteText(FindOrAddChild(units, preference.Element), preference.Value);
    }
  }

  if (!input.Phase.empty()) WriteText(FindOrAddChild(process, "phase", 0), input.Phase);

  const int count = std::clamp(input.Conditions, 1, kMaxItemConditions);
  pugi::xml_node conditions = FindOrAddChild(process, "conditions");
  pugi::xml_attribute number = conditions.attribute("number");
  if (!number) number = conditions.append_attribute("number");
  number.set_value(count);
  pugi::xml_node condition = conditions.child("condition");
  pugi::xml_node last;
  for (int position = 1; position <= count; ++position) {
    if (condition) {
      last = condition;
      condition = condition.next_sibling("condition");
    } else {
      last = conditions.append_child("condition");
      WriteText(last.append_child("title"), "Condition " + std::to_string(position));
    }
  }
  while (last.next_sibling()) conditions.remove_child(last.next_sibling());

  WriteChildText(process, "enguser", args.EngUser ? "true" : "false", "false");
  WriteBoolean(FindOrAddChild(process, "iecnoise"), input.IECNoise);
}

namespace {
bool HoldsText(pugi::xml_node element, const char* except = nullptr) {
  for (pugi::xml_node child : element.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      if (std::string_view(child.value()).find_first_not_of(" \t\r\n") != std::string_view::npos)
        return true;
    } else if (child.type() == pugi::node_element &&
               (!except || std::string_view(child.name()) != except) && HoldsText(child)) {
      return true;
    }
  }
  return false;
}
}  // namespace

bool HoldsProcessData(pugi::xml_node item) {
  const pugi::xml_node process = item.child("process");
  if (HoldsText(process.child("fluid"))) return true;
  for (pugi::xml_node condition : process.child("conditions").children("condition"))
    if (HoldsText(condition, "title")) return true;
  return false;
}

bool ChangeAnalysisType(const xPageArgs& args) {
  if (args.Dialogs && HoldsProcessData(args.Item) &&
      args.Dialogs->MessageBox(xMessageKind::Confirmation, kChangeAnalysisQuestion,
                               {xDialogButton::Ok, xDialogButton::Cancel}) != xDialogButton::Ok)
    return false;
  if (args.Management) args.Management->ResetAllPages();
  pugi::xml_node process = args.Item.child("process");
  pugi::xml_node fluid = process.child("fluid");
  while (fluid.first_child()) fluid.remove_child(fluid.first_child());
  process.remove_child("conditions");
  return true;
}

bool ChangeConditionCount(const xPageArgs& args, int count, int loadedConditions) {
  if (count < loadedConditions && args.Dialogs &&
      args.Dialogs->MessageBox(xMessageKind::Warning, kRemoveConditionsQuestion,
                               {xDialogButton::Yes, xDialogButton::No}) != xDialogButton::Yes)
    return false;
  if (args.Management) {
    args.Management->SetDiffuserRecalc(true);
    args.Management->SetValveRecalc(true);
    args.Management->SetActuatorRecalc(true);
  }
  return true;
}

bool ConfirmConditionCount(const xPageArgs& args, xAnalysisTypeInput& input) {
  const pugi::xml_node conditions = args.Item.child("process").child("conditions");
  const auto held = std::distance(conditions.children("condition").begin(),
                                  conditions.children("condition").end());
  if (input.RemovalAgreed || held <= input.Conditions) return true;
  if (args.Dialogs &&
      args.Dialogs->MessageBox(xMessageKind::Warning, kRemoveConditionsQuestion,
                               {xDialogButton::Yes, xDialogButton::No}) != xDialogButton::Yes)
    return false;
  input.RemovalAgreed = true;
  return true;
}

void UnitPreferenceChanged(const xPageArgs& args) {
  if (!args.Management) return;
  args.Management->SetValveRecalc(true);
  args.Management->SetActuatorRecalc(true);
}

std::string ProcessPageFor(const std::string& phase) {
  if (phase == "Gas") return PageClass::ProcessGas;
  if (phase == "Liquid") return PageClass::ProcessLiquid;
  if (phase == "Two Phase") return PageClass::ProcessTwoPhase;
  return {};
}
