#pragma once
// Choosing an actuator from the catalogue: the smallest size, and within it
// the lightest spring, whose force table shows no possible problem, so that
// the fail position is held with the seat loading met and the supply air
// strokes the valve.
#include <string>
#include <vector>

#include "actuator/uLinearActuator.h"

/// A column of the force field as the page and the actuator command head it.
struct rForceSituation {
  const char* position;  ///< "Closed Position", "Open Position", "Throttling"
  const char* name;      ///< "Air Failure", "Opening", "Closing"; "" for throttling
  int row;               ///< the model row standing under the heading
};
/// The force field's columns in the order they are shown.
inline constexpr rForceSituation kForceSituations[] = {
    {"Closed Position", "Air Failure", ForceRow::ClosedAirFailure},
    {"Closed Position", "Opening", ForceRow::ClosedOpening},
    {"Closed Position", "Closing", ForceRow::ClosedSeated},
    {"Open Position", "Opening", ForceRow::OpenOpening},
    {"Open Position", "Closing", ForceRow::OpenClosing},
    {"Open Position", "Air Failure", ForceRow::OpenAirFailure},
    {"Throttling", "", ForceRow::Throttling}};
/// Captions of the force components in column order 1..6.
inline constexpr const char* kForceComponents[] = {"Spring", "Air",          "Packing",
                                                   "Line",   "Seat Loading", "Net Forces"};

/// "Closed Position, Air Failure"; "Throttling" alone.
std::string SituationHeading(const rForceSituation& situation);

/// One catalogue actuator of the chosen type, as the force model needs it.
struct rCatalogueActuator {
  std::string size;          ///< `Act_Sizes.Display`
  std::string spring;        ///< `Act_Springs.Display`
  double pistonArea = 0;     ///< [cm²]; orders the sizes
  double areaAbove = 0;      ///< [cm²]
  double areaBelow = 0;      ///< [cm²]
  double springForce = 0;    ///< maximum spring force [N]; orders the springs of a size
  double springRate = 0;     ///< [N/mm]
  bool doubleActing = false;
};

/// The possible problems (error entries) of a calculated force table, in the
/// order the page shows them: "Closed Position, Air Failure: Seat Loading".
std::vector<std::string> ForceProblems(const xLinearActuator& model);

/// The possible problems of `candidate` on the item's service: `service` is
/// the item's force-model input, whose piston areas, spring and piping are
/// replaced by the candidate's; `failAction` chooses the model.
std::vector<std::string> CandidateProblems(const std::string& failAction, rActuatorData service,
                                           const rCatalogueActuator& candidate);

/// What "Size Actuator" chose.
struct rActuatorChoice {
  int chosen = -1;         ///< index into the candidates; -1 when there were none
  bool suffices = false;   ///< its force table has no possible problem
  std::vector<std::string> problems;  ///< of the chosen actuator; empty when it suffices
};

/// The smallest size (by piston area), and within it the lightest spring (by
/// maximum spring force), whose force table has no possible problem; ties keep
/// the catalogue's order. When none suffices, the largest size with its
/// heaviest spring, with its problems.
rActuatorChoice ChooseActuator(const std::string& failAction, const rActuatorData& service,
                               const std::vector<rCatalogueActuator>& candidates);
