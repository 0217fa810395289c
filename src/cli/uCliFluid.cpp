// dorvik fluid liquid|gas: the properties of a reference fluid at one state.
#include <nlohmann/json.hpp>

#include <cmath>
#include <ostream>

#include "cli/uCli.h"
#include "models/Compressibility.h"
#include "models/uFluids.h"
#include "platform/uErrors.h"
#include "reference/uDatabase.h"

namespace {

using nlohmann::ordered_json;

const char* const kUsage =
    "Usage: dorvik fluid liquid NAME T | dorvik fluid gas NAME T P  (T in K, P in kPa(a))";

/// The row of `table` named `name` (compared without case, as the pages do).
xQuery FindFluid(const xDBConnection& db, const std::string& table, const std::string& name) {
  // The table name is joined into the statement text and is only ever "Liquid" or "Gas" here; the
  // fluid name goes in as a parameter.
  xQuery query(db, "select * from " + table + " where Name = ? ;");
  query.Parameters = {name};
  query.Open();
  // An empty result means there is no fluid of that name. The message says liquid for the Liquid
  // table and gas for any other.
  if (query.Eof())
    throw xError("Unknown " + std::string(table == "Liquid" ? "liquid" : "gas") + ": " + name);
  return query;
}

/// A warning when `curve` holds an end value at `x` instead of interpolating.
void WarnOutside(nlohmann::ordered_json& warnings, const xInterpolateCurve* curve, double x,
                 const std::string& property, const std::string& state) {
  // No warning is given when the property has no curve or when x lies within the curve.
  if (!curve || curve->Covers(x)) return;
  const xInterpolateCurveSegment* first = curve->first();
  // The segments are walked to the last one to report the table's range, so first->x = 250 and
  // last->x = 400 give "(250 to 400)".
  const xInterpolateCurveSegment* last = first;
  while (last->next) last = last->next;
  warnings.push_back(state + " is outside the " + property + " table (" + CliNumber(first->x) +
                     " to " + CliNumber(last->x) + "): the value at its end is given.");
}

/// Refuses a state the fluid model cannot describe (a pressure or temperature so large that a
/// property overflows) rather than printing null or infinity as a property.
void RequireFinite(const ordered_json& out, const std::string& state) {
  // Every property already in out is checked, so this runs after all properties are set and before
  // the Warnings array is added.
  for (const auto& [name, value] : out.items())
    if (value.is_null() || (value.is_number_float() && !std::isfinite(value.get<double>())))
      throw xError(name + " cannot be worked out at " + state +
                   ": the state is beyond what the fluid model covers.");
}

}  // namespace

int CliFluid(const std::vector<std::string>& args, xCliContext& context) {
  if (args.empty()) throw xError(kUsage);
  const bool liquid = args[0] == "liquid";
  // liquid needs exactly NAME and T, and gas needs NAME, T and P. Anything else, including any
  // other phase word, gives the usage text.
  if (!(liquid && args.size() == 3) && !(args[0] == "gas" && args.size() == 4))
    throw xError(kUsage);
  const double T = CliArgumentNumber(args[2], "T");
  // Writing the test as !(T > 0) also refuses a NaN temperature.
  if (!(T > 0)) throw xError("T must be above 0 K (absolute zero).");
  xDBConnection db(ReferenceDatabasePath());
  ordered_json out;
  ordered_json warnings = ordered_json::array();
  const std::string atT = "T = " + CliNumber(T) + " K";
  if (liquid) {
    const xLiquid fluid(FindFluid(db, "Liquid", args[1]));
    const double rho = fluid.Density(T);
    out["Name"] = fluid.Name;
    out["T"] = T;
    out["CriticalT"] = fluid.CriticalT;
    out["CriticalP"] = fluid.CriticalP;
    out["Density"] = rho;
    out["DynamicViscosity"] = fluid.DynamicViscosity(T);
    // Kinematic viscosity is the dynamic viscosity divided by the density just found at the same
    // T.
    out["KinematicViscosity"] = fluid.DynamicViscosity(T) / rho;
    out["VapourPressure"] = fluid.VapourPressure(T);
    out["SoundSpeed"] = fluid.SoundSpeed(T);
    WarnOutside(warnings, &fluid.DensityCurve, T, "density", atT);
    WarnOutside(warnings, &fluid.DynViscCurve, T, "viscosity", atT);
    WarnOutside(warnings, &fluid.VapourPressCurve, T, "vapour pressure", atT);
    WarnOutside(warnings, &fluid.SoundSpeedCurve, T, "sound speed", atT);
  } else {
    const double P = CliArgumentNumber(args[3], "P");
    if (!(P > 0)) throw xError("P must be above 0 kPa(a).");
    const xGas fluid(FindFluid(db, "Gas", args[1]));
    // Z is found from T and P against the critical point and then feeds the gas density.
    const double Z = CompressibilityFactor(T, fluid.CriticalT, P, fluid.CriticalP);
    const double rho = fluid.Density(T, P, Z);
    out["Name"] = fluid.Name;
    out["T"] = T;
    out["P"] = P;
    out["CriticalT"] = fluid.CriticalT;
    out["CriticalP"] = fluid.CriticalP;
    out["k"] = fluid.k;
    out["M"] = fluid.M;
    out["Z"] = Z;
    out["Density"] = rho;
    out["DynamicViscosity"] = fluid.DynamicViscosity(T);
    out["KinematicViscosity"] = fluid.DynamicViscosity(T) / rho;
    out["VapourPressure"] = fluid.VapourPressure(T);
    out["SaturatedTemp"] = fluid.SaturatedTemp(P);
    WarnOutside(warnings, fluid.DynViscCurve.get(), T, "viscosity", atT);
    WarnOutside(warnings, fluid.VapourPressCurve.get(), T, "vapour pressure", atT);
    WarnOutside(warnings, fluid.SatTempCurve.get(), P, "saturation temperature",
                "P = " + CliNumber(P) + " kPa(a)");
    // For a gas the state text names both T and P; a liquid is checked after the branch with T
    // alone.
    RequireFinite(out, atT + ", P = " + CliNumber(P) + " kPa(a)");
  }
  if (liquid) RequireFinite(out, atT);
  out["Warnings"] = warnings;
  // ordered_json keeps insertion order, so the properties print in the order they were set, with
  // Warnings last.
  context.out << out.dump(2) << "\n";
  return 0;
}
