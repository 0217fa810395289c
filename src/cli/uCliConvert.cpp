// dorvik convert / dorvik units: the unit converters from the command line.
#include <optional>
#include <ostream>

#include "cli/uCli.h"
#include "platform/uErrors.h"
#include "reference/uConverters.h"

namespace {

/// The converter of a quantity named on the command line.
xConverter& ConverterFor(xUnits& units, const std::string& quantity) {
  if (quantity == "temperature") return *units.Temp;
  // A pressure difference uses the pressure converter too; Convert sends it down the
  // convertDifferential path instead of plain convert.
  if (quantity == "pressure" || quantity == "pressure-difference") return *units.Pressure;
  if (quantity == "flow") return *units.Flow;
  if (quantity == "density") return *units.Rho;
  if (quantity == "viscosity") return *units.Nu;
  if (quantity == "power") return *units.Power;
  if (quantity == "velocity") return *units.Velocity;
  if (quantity == "flow-capacity") return *units.FlowCapacity;
  if (quantity == "distance") return *units.Distance;
  if (quantity == "force") return *units.Force;
  // Names are compared exactly, so a different spelling or case of a quantity is refused here.
  throw xError("Unknown quantity: " + quantity);
}

// Each option stays empty unless given. positional must end up holding exactly QUANTITY, FROM, TO
// and VALUE, in that order.
struct ConvertRequest {
  std::vector<std::string> positional;
  std::optional<double> rho, p, t;
  std::optional<std::pair<double, std::string>> atm;
};

ConvertRequest ParseConvert(const std::vector<std::string>& args) {
  ConvertRequest request;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Reads the next argument as a number and advances i past it, so the loop resumes after the
    // consumed value. A trailing option with nothing after it is refused.
    auto value = [&](const std::string& what) {
      if (i + 1 >= args.size()) throw xError("Missing value after " + arg);
      return CliArgumentNumber(args[++i], what);
    };
    if (arg == "--rho") {
      request.rho = value("--rho");
    } else if (arg == "--p") {
      request.p = value("--p");
    } else if (arg == "--t") {
      request.t = value("--t");
    } else if (arg == "--atm") {
      // --atm consumes two arguments: a number, then the unit it is given in.
      const double atm = value("--atm");
      if (i + 1 >= args.size()) throw xError("Missing unit after --atm");
      request.atm = std::make_pair(atm, args[++i]);
    } else if (arg.rfind("--", 0) == 0) {
      throw xError("Unknown option: " + arg);
    } else {
      request.positional.push_back(arg);
    }
  }
  if (request.positional.size() != 4)
    throw xError(
        "Usage: dorvik convert QUANTITY FROM TO VALUE [--rho R] [--p P] [--t T] [--atm VALUE "
        "UNIT]\n(VALUE in unit FROM, printed in unit TO; R in kg/m³, P in kPa(a), T in K; --atm "
        "VALUE in UNIT)");
  return request;
}

/// Refuses values no state can have: absolute pressures below 0,
/// temperatures below absolute zero, densities at or below 0, and an
/// atmosphere measured from itself.
void CheckPhysical(xUnits& units, const ConvertRequest& r, const std::string& quantity,
                   const std::string& from, double value) {
  if (r.atm) {
    // The atmosphere is what turns gauge readings into absolute ones, so it cannot itself be given
    // in a gauge unit.
    if (units.Pressure->IsGauge(r.atm->second))
      throw xError("--atm takes an absolute or differential unit, not the gauge unit " +
                   r.atm->second + ".");
    if (!(r.atm->first > 0)) throw xError("--atm must be above 0.");
  }
  if (r.rho && !(*r.rho > 0)) throw xError("--rho must be above 0 kg/m³.");
  if (r.p && !(*r.p > 0)) throw xError("--p must be above 0 kPa(a).");
  if (r.t && !(*r.t > 0)) throw xError("--t must be above 0 K.");
  // The value is converted to the calculation pressure unit (kPa(a) in the usage text) and refused
  // when below 0. This sees the --atm atmosphere because Convert sets it before calling.
  if (quantity == "pressure" && units.Pressure->convert(from, CalcUnit::Pressure, value) < 0)
    throw xError("An absolute pressure below 0 does not exist: " + CliNumber(value) + " " + from +
                 " is " + CliNumber(units.Pressure->convert(from, CalcUnit::Pressure, value)) +
                 " kPa(a).");
  if (quantity == "temperature" && units.Temp->convert(from, CalcUnit::Temp, value) < 0)
    throw xError("A temperature below absolute zero does not exist: " + CliNumber(value) + " " +
                 from + ".");
  // The sign of a density does not depend on its unit, so the raw VALUE is tested directly.
  if (quantity == "density" && !(value > 0)) throw xError("A density must be above 0.");
}

double Convert(xUnits& units, const ConvertRequest& r) {
  const std::string& quantity = r.positional[0];
  const std::string& from = r.positional[1];
  const std::string& to = r.positional[2];
  // VALUE is parsed here, after ParseConvert has checked the argument count, so a wrong count is
  // reported before a bad number.
  const double value = CliArgumentNumber(r.positional[3], "VALUE");
  // The quantity is looked up first, so an unknown name is refused before any value check.
  xConverter& converter = ConverterFor(units, quantity);
  // Setting the atmosphere before CheckPhysical lets the negative-pressure check and the
  // conversion itself use it.
  if (r.atm) units.Pressure->SetAtmPress(r.atm->second, r.atm->first);
  CheckPhysical(units, r, quantity, from, value);

  if (quantity == "pressure-difference")
    return units.Pressure->convertDifferential(from, to, value);
  if (quantity != "flow") {
    if (r.rho || r.p || r.t) throw xError("--rho, --p and --t apply to flow only");
    return converter.convert(from, to, value);
  }
  // Flow has three cases. --p or --t asks for the full conversion and needs all three options.
  // --rho alone uses the density form. With no option, both units must be mass flows or both
  // volume flows.
  if (r.p || r.t) {
    if (!(r.rho && r.p && r.t))
      throw xError("The full flow conversion needs --rho, --p and --t together");
    return units.Flow->convert(from, to, value, *r.rho, *r.p, *r.t);
  }
  if (r.rho) return units.Flow->convert(from, to, value, *r.rho);
  // Between a mass and a volume flow the density decides the answer.
  if (units.Flow->IsMassFlow(from) != units.Flow->IsMassFlow(to))
    throw xError("Converting between a mass flow and a volume flow needs --rho (kg/m³).");
  return units.Flow->convert(from, to, value);
}

}  // namespace

// Arguments are parsed before the reference database is opened, so usage errors need no database.
int CliConvert(const std::vector<std::string>& args, xCliContext& context) {
  const ConvertRequest request = ParseConvert(args);
  xDBConnection db(ReferenceDatabasePath());
  xUnits units = CreateUnits(db);
  context.out << CliNumber(Convert(units, request)) << "\n";
  return 0;
}

int CliUnits(const std::vector<std::string>& args, xCliContext& context) {
  std::optional<std::string> quantity;
  std::optional<bool> liquid;
  for (const auto& arg : args) {
    // Of --liquid and --gas, the last one given decides.
    if (arg == "--liquid" || arg == "--gas") {
      liquid = arg == "--liquid";
    } else if (arg.rfind("--", 0) == 0 || quantity) {
      throw xError("Usage: dorvik units QUANTITY [--liquid|--gas]");
    } else {
      quantity = arg;
    }
  }
  if (!quantity) throw xError("Usage: dorvik units QUANTITY [--liquid|--gas]");
  xDBConnection db(ReferenceDatabasePath());
  xUnits units = CreateUnits(db);
  // The converter is looked up even for flow, so an unknown quantity is refused before the
  // --liquid and --gas check.
  xConverter& converter = ConverterFor(units, *quantity);
  std::vector<std::string> names;
  if (liquid) {
    if (*quantity != "flow") throw xError("--liquid and --gas apply to flow only");
    // The flag's value goes to getList as its second argument: true for --liquid, false for --gas.
    units.Flow->getList(names, *liquid);
  } else {
    converter.getList(names);
  }
  for (const auto& name : names) context.out << name << "\n";
  return 0;
}
