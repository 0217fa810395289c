#include "actuator/uActuatorChoice.h"

#include <algorithm>
#include <numeric>

std::string SituationHeading(const rForceSituation& situation) {
  std::string heading = situation.position;
  if (*situation.name) heading += std::string(", ") + situation.name;
  return heading;
}

std::vector<std::string> ForceProblems(const xLinearActuator& model) {
  std::vector<std::string> problems;
  for (const rForceSituation& s : kForceSituations)
    for (int col = 1; col <= ForceCol::Count; ++col)
      if (model.Force(s.row, col).colour == ForceColour::Error)
        problems.push_back(SituationHeading(s) + ": " + kForceComponents[col - 1]);
  return problems;
}

std::vector<std::string> CandidateProblems(const std::string& failAction, rActuatorData service,
                                           const rCatalogueActuator& candidate) {
  service.CylinderAreaOver = candidate.areaAbove;
  service.CylinderAreaUnder = candidate.areaBelow;
  service.Precompression = candidate.springForce;
  service.SpringRate = candidate.springRate;
  service.DoubleActing = candidate.doubleActing;
  const auto model = CreateLinearActuator(failAction, service);
  model->Calculate();
  return ForceProblems(*model);
}

rActuatorChoice ChooseActuator(const std::string& failAction, const rActuatorData& service,
                               const std::vector<rCatalogueActuator>& candidates) {
  rActuatorChoice choice;
  if (candidates.empty()) return choice;
  std::vector<int> order(candidates.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const rCatalogueActuator &x = candidates[static_cast<std::size_t>(a)],
                             &y = candidates[static_cast<std::size_t>(b)];
    if (x.pistonArea != y.pistonArea) return x.pistonArea < y.pistonArea;
    return x.springForce < y.springForce;
  });
  for (int index : order) {
    choice.problems = CandidateProblems(failAction, service, candidates[static_cast<std::size_t>(index)]);
    choice.chosen = index;
    if (choice.problems.empty()) {
      choice.suffices = true;
      return choice;
    }
  }
  // The loop ended on the largest size's heaviest spring: it is kept, with its problems.
  return choice;
}
