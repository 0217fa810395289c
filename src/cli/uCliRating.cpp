// dorvik rating: the pressure rating a body material needs at a design
// temperature and pressure, as the valve specification page predicts it.
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <ostream>

#include "cli/uCli.h"
#include "cli/uCliItems.h"
#include "platform/uErrors.h"
#include "reference/uDatabase.h"
#include "sizing/uPRPredictor.h"

namespace {

constexpr const char* kUsage =
    "Usage: dorvik rating MATERIAL T P [--json]  (T in K, P in kPa(a))";
/// Below this the safety factor (A − P) ÷ P loses all meaning, and near zero
/// it overflows: no valve body is rated for a design pressure under 1 kPa(a).
constexpr double kLowestPressure = 1;

/// A temperature in whole or tenth degrees Celsius, with a true minus sign.
std::string Celsius(double kelvin) {
  const double c = std::round((kelvin - 273.15) * 10) / 10;
  char text[32];
  std::snprintf(text, sizeof text, c == std::floor(c) ? "%.0f" : "%.1f", std::fabs(c));
  return (c < 0 ? "\u2212" : "") + std::string(text) + " \u00b0C";
}

void RefuseUnknownMaterial(xPRPredictor& predictor, const std::string& material) {
  std::vector<std::string> known;
  predictor.getList(known);
  std::string list;
  for (const std::string& name : known) list += (list.empty() ? "" : ", ") + name;
  throw xError("Unknown body material \"" + material + "\"; the materials are " + list + ".");
}

/// Why `material` cannot be used at T [K] at all, or empty when it can.
std::string TemperatureReason(xPRPredictor& predictor, const std::string& material, double T) {
  const double lowest = predictor.GetMinTemp(material);
  const double highest = predictor.GetMaxTemp(material);
  if (T < lowest) return "below the minimum temperature of " + material + ", " + Celsius(lowest);
  if (T > highest) return "above the maximum temperature of " + material + ", " + Celsius(highest);
  return {};
}

}  // namespace

int CliRating(const std::vector<std::string>& args, xCliContext& context) {
  std::vector<std::string> positional;
  bool json = false;
  for (const std::string& arg : args) {
    if (arg == "--json")
      json = true;
    else if (arg.rfind("--", 0) == 0)
      throw xError(kUsage);
    else
      positional.push_back(arg);
  }
  if (positional.size() != 3) throw xError(kUsage);
  const std::string& material = positional[0];
  const double T = CliArgumentNumber(positional[1], "T");
  const double P = CliArgumentNumber(positional[2], "P");
  if (T <= 0) throw xError("T is an absolute temperature in K and must be above 0: " + positional[1]);
  if (P < kLowestPressure)
    throw xError("P is an absolute pressure in kPa(a) and must be at least 1 kPa(a): " +
                 positional[2]);

  xDBConnection db(ReferenceDatabasePath());
  xPRPredictor predictor(db);
  if (std::isinf(predictor.GetMinTemp(material))) RefuseUnknownMaterial(predictor, material);

  std::string reason = TemperatureReason(predictor, material, T);
  std::string rating = kNotSuitable;
  double safety = 0;
  if (reason.empty()) {
    rating = predictor.GetPrediction(material, T, P);
    safety = predictor.GetSafetyFactor(material, rating, T, P);
    if (rating == kNotSuitable)
      reason = "no rating of " + material + " allows " + CliNumber(P) + " kPa(a) at " +
               CliNumber(T) + " K";
  }
  if (json) {
    nlohmann::json out{{"rating", rating}, {"safety", safety}};
    if (!reason.empty()) out["reason"] = reason;
    context.out << CliJsonText(out, -1) << "\n";
  } else {
    context.out << rating << "\n";
    if (!reason.empty()) context.out << "Reason: " << reason << "\n";
    context.out << "Safety factor: " << CliPercent(safety) << " %\n";
  }
  return 0;
}
