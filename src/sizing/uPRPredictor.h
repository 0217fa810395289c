#pragma once
// The pressure-rating predictor: the lowest pressure rating of a body
// material whose allowed pressure at the design temperature exceeds the
// design pressure, the margin of a chosen rating, and the materials with
// their temperature limits.
#include <memory>
#include <string>
#include <vector>

#include "reference/uDatabase.h"

inline constexpr const char* kNotSuitable = "Not Suitable";

class xPRPredictor {
 public:
  explicit xPRPredictor(const xDBConnection& connection);

  /// The weakest rating of `material` whose allowed pressure at `T` [K] is
  /// greater than `P` [kPa(a)]; "Not Suitable" when none is, or for a material
  /// that is not in the reference database. Ratings are tried in ascending
  /// strength (PRating.ID).
  std::string GetPrediction(const std::string& material, double T, double P);
  /// (A − P) ÷ P × 100 [%], A the allowed pressure [kPa(a)] of `rating` for
  /// `material` at `T` [K]; 0 when P ≥ A, or when the material has no such rating.
  double GetSafetyFactor(const std::string& material, const std::string& rating, double T,
                         double P);
  /// Clears `list` and appends every body material, the default first.
  void getList(std::vector<std::string>& list);
  /// Highest service temperature [K]; −∞ for a material that is not listed,
  /// so that no temperature is suitable for it.
  double GetMaxTemp(const std::string& material);
  /// Lowest service temperature [K]; +∞ for a material that is not listed.
  double GetMinTemp(const std::string& material);

 private:
  std::unique_ptr<xQuery> query_;
};
