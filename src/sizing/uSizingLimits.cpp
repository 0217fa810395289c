#include "sizing/uSizingLimits.h"

#include <algorithm>
#include <optional>

#include "item/uItemDocument.h"
#include "platform/uErrors.h"
#include "platform/uNumberFormat.h"
#include "sizing/uCalculation_Phase.h"
#include "sizing/uSizingChecks.h"
#include "sizing/uVlvSpecRecommendation.h"

namespace {

/// A result figure as calculated; none when the element is absent, not a
/// number, or stands for a figure the model could not give ("N/A", "<70").
std::optional<double> Figure(pugi::xml_node condition, const char* element) {
  const pugi::xml_node node = condition.child(element);
  double value = 0;
  if (!TryTextToFloat(node.text().get(), value)) return std::nullopt;
  const std::string text = node.attribute("text").value();
  if (text == "N/A" || text.rfind('<', 0) == 0) return std::nullopt;
  return value;
}

/// The figure as the item shows it, with its unit.
std::string Shown(pugi::xml_node condition, const char* element, const std::string& unit) {
  const std::string display = ReadChildDisplay(condition, element);
  return unit.empty() ? display : display + " " + unit;
}

void CheckNoise(pugi::xml_node process, pugi::xml_node condition,
                std::vector<rLimitFlag>& flags) {
  const auto noise = Figure(condition, "noise");
  const double maximum = PhaseItem::MaxNoise(process);
  if (!noise || !(*noise > maximum)) return;
  const std::string limit = "the maximum noise of " + SigFigText(3, maximum) + " dBA";
  flags.push_back({eLimit::Noise, {"noise"},
                   "Noise " + Shown(condition, "noise", "dBA") + " is above " + limit + ".",
                   "Noise above " + limit});
}

void CheckOpening(pugi::xml_node condition, std::vector<rLimitFlag>& flags) {
  const auto open = Figure(condition, "percentopen");
  if (!open) return;
  const std::string shown = "% Open " + Shown(condition, "percentopen", "%");
  const std::string high = SigFigText(3, kMaxOpeningPercent) + " %";
  const std::string low = SigFigText(3, kMinOpeningPercent) + " %";
  if (*open > kMaxOpeningPercent)
    flags.push_back({eLimit::OpeningHigh, {"percentopen"},
                     shown + " is above " + high + ": no margin is left to open for more flow.",
                     "% Open above " + high + ": no margin left"});
  // A closed valve (no flow in this condition) is not a control problem.
  else if (*open > 0 && *open < kMinOpeningPercent)
    flags.push_back({eLimit::OpeningLow, {"percentopen"},
                     shown + " is below " + low +
                         ": the plug controls poorly this close to its seat.",
                     "% Open below " + low + ": poor control"});
}

/// A velocity in the item's unit against a limit in m/s.
void CheckVelocity(const xUnits& units, pugi::xml_node process, pugi::xml_node condition,
                   const char* element, const char* caption, const char* fluid,
                   std::vector<rLimitFlag>& flags) {
  const auto velocity = Figure(condition, element);
  if (!velocity) return;
  const std::string unit = PhaseItem::Unit(process, "velocity");
  const bool metric = unit == CalcUnit::Velocity;
  bool above = false;
  if (metric)
    above = *velocity > PhaseItem::kMaxLiquidVelocity;
  else if (units.Velocity)
    above = units.Velocity->convert(unit, CalcUnit::Velocity, *velocity) >
            PhaseItem::kMaxLiquidVelocity;
  else  // no unit table: the calculation's own mark, made against the same limit in m/s
    above = condition.child(element).attribute("error").as_bool();
  if (!above) return;
  std::string limit = SigFigText(3, PhaseItem::kMaxLiquidVelocity) + " m/s";
  if (!metric && units.Velocity)
    limit = SigFigText(3, units.Velocity->convert(CalcUnit::Velocity, unit,
                                                  PhaseItem::kMaxLiquidVelocity)) +
            " " + unit + " (" + limit + ")";
  flags.push_back({eLimit::Velocity, {element},
                   std::string(caption) + " " + Shown(condition, element, unit) +
                       " is above the limit of " + limit + " for " + fluid +
                       " at the valve outlet.",
                   std::string(caption) + " above " + limit});
}

/// A Mach number against the gas limit; `velocity` shows the same speed.
void CheckMach(pugi::xml_node condition, const char* mach, const char* velocity,
               std::vector<rLimitFlag>& flags) {
  const auto number = Figure(condition, mach);
  if (!number || !(*number > PhaseItem::kMaxMach)) return;
  const std::string limit = SigFigText(3, PhaseItem::kMaxMach);
  flags.push_back({eLimit::Velocity, {mach, velocity},
                   "Outlet Mach number " + ReadChildDisplay(condition, mach) +
                       " is above the limit of " + limit + " for a gas at the valve outlet.",
                   "Outlet Mach number above " + limit});
}

}  // namespace

const char* LimitName(eLimit limit) {
  switch (limit) {
    case eLimit::Noise: return "noise";
    case eLimit::OpeningHigh: return "opening-high";
    case eLimit::OpeningLow: return "opening-low";
    case eLimit::Velocity: return "velocity";
    case eLimit::BodyLargerThanLine: return "body-size";
  }
  return "";
}

std::vector<rLimitFlag> ConditionLimitFlags(const xUnits& units, pugi::xml_node process,
                                            pugi::xml_node condition) {
  std::vector<rLimitFlag> flags;
  CheckNoise(process, condition, flags);
  CheckOpening(condition, flags);
  const std::string phase = ReadChildText(process, "phase");
  if (phase == "Liquid") {
    CheckVelocity(units, process, condition, "velocity", "Velocity", "a liquid", flags);
  } else if (phase == "Gas") {
    CheckMach(condition, "mach", "velocity", flags);
  } else {
    CheckVelocity(units, process, condition, "velocityliquid", "Liquid velocity",
                  "the liquid", flags);
    CheckMach(condition, "velocitymach", "velocitygas", flags);
  }
  return flags;
}

std::vector<rLimitFlag> ValveLimitFlags(pugi::xml_node process) {
  const pugi::xml_node valve = process.child("valve");
  const std::string line = ReadChildText(process, "pipein");
  double body = 0;
  if (line.empty() || !TryTextToFloat(ReadChildText(valve, "diameter"), body)) return {};
  double lineSize = 0;
  try {
    lineSize = PipeNominalSize(line);
  } catch (const xError&) {
    return {};  // a line without a nominal size cannot be compared
  }
  if (!(body > lineSize)) return {};
  const std::string size = ReadChildText(valve, "size");
  return {{eLimit::BodyLargerThanLine, {},
           "Valve size " + size + " (" + SigFigText(4, body) +
               " mm) is larger than the inlet line " + line + ".",
           "Valve size " + size + " larger than the inlet line " + line}};
}

std::vector<std::string> LimitLines(const xUnits& units, pugi::xml_node process) {
  std::vector<std::string> lines;
  for (const rLimitFlag& flag : ValveLimitFlags(process)) lines.push_back(flag.Text);
  int number = 0;
  for (pugi::xml_node condition : PhaseItem::Conditions(process)) {
    const std::string label = ConditionLabel(condition, ++number) + ": ";
    for (const rLimitFlag& flag : ConditionLimitFlags(units, process, condition))
      lines.push_back(label + flag.Text);
  }
  return lines;
}

bool Flags(const std::vector<rLimitFlag>& flags, const std::string& element) {
  return std::any_of(flags.begin(), flags.end(), [&](const rLimitFlag& flag) {
    return std::find(flag.Elements.begin(), flag.Elements.end(), element) != flag.Elements.end();
  });
}
