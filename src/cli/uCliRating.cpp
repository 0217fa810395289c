// dorvik rating: the pressure rating a body material needs at a design
// temperature and pressure, as the valve specification page predicts it.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <ostream>

#include "cli/uCli.h"
#include "cli/uCliItems.h"
#include "platform/uErrors.h"
#include "reference/uDatabase.h"
#include "sizing/uPRPredictor.h"

namespace {
constexpr const char* kUsage = "Usage: dorvik rating MATERIAL T P [--json]  (T in K, P in kPa(a))";
}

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
  if (P <= 0) throw xError("P is an absolute pressure in kPa(a) and must be above 0: " + positional[2]);

  xDBConnection db(ReferenceDatabasePath());
  xPRPredictor predictor(db);
  const std::string rating = predictor.GetPrediction(material, T, P);
  const double safety = predictor.GetSafetyFactor(material, rating, T, P);
  if (json)
    context.out << CliJsonText({{"rating", rating}, {"safety", safety}}, -1) << "\n";
  else
    context.out << rating << "\nSafety factor: " << CliPercent(safety) << " %\n";
  return 0;
}
