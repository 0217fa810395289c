#include "reference/uConverters.h"

#include <exception>

#include "platform/uErrors.h"

namespace {
// Reference states of the flow units [K], [kPa(a)].
constexpr double StandardT = 288.15;
constexpr double NormalT = 273.15;
constexpr double ReferenceP = 101.325;
// The short flow forms convert at this state; note 273.0 K, not 273.15 K.
constexpr double ShortFormT = 273.0;
constexpr double ShortFormP = 101.325;

constexpr std::size_t kUnitsPerTable = 32;

std::string TableQuery(const char* table) {
  return std::string("select * from ") + table + " order by rowid ;";
}

}  // namespace

// ---- xConverter ---------------------------------------------------------

xConverter::xConverter(const xDBConnection& connection, const std::string& sql) {
  // Straight from the statement into the units: the table is read once.
  xRowReader data(connection, sql);
  // Columns by position, found once; one the table lacks reads null.
  const auto column = [&](const char* name) { return data.FieldIndex(name); };
  const int name = column("Name"), multiply = column("Multiply"), offset = column("Offset"),
            gauge = column("Gauge"), mass = column("MassFlow"),
            standard = column("StandardCondition"), normal = column("NormalCondition"),
            liquid = column("LiquidSuitable"), gas = column("GasSuitable"),
            differential = column("DifferentialName"), gaugeName = column("GaugeName");
  for (const char* required : {"Name", "Multiply"})
    if (column(required) < 0) throw xError(std::string("Field '") + required + "' not found");
  // A unit table holds a few dozen rows at most: room for them spares the
  // rows being moved as the list grows.
  units_.reserve(kUnitsPerTable);
  while (data.Next()) {
    xUnit& unit = units_.emplace_back();
    unit.Name = data.Text(name);
    unit.Multiply = data.Float(multiply);
    unit.Offset = data.Float(offset);
    unit.Gauge = data.Boolean(gauge);
    unit.MassFlow = data.Boolean(mass);
    unit.StandardCondition = data.Boolean(standard);
    unit.NormalCondition = data.Boolean(normal);
    unit.LiquidSuitable = data.Boolean(liquid);
    unit.GasSuitable = data.Boolean(gas);
    unit.DifferentialName = data.Text(differential);
    unit.GaugeName = data.Text(gaugeName);
  }
}

const xConverter::xUnit& xConverter::Find(const std::string& unit) {
  for (const std::size_t i : recent_)
    if (i < units_.size() && units_[i].Name == unit) return units_[i];
  for (std::size_t i = 0; i < units_.size(); ++i) {
    if (units_[i].Name != unit) continue;
    recent_[1] = recent_[0];
    recent_[0] = i;
    return units_[i];
  }
  throw xError(FormatMessage("Error finding unit: %s", unit));
}

double xConverter::convert(const std::string& from, const std::string& to, double val) {
  const double mf = Multiply(from);
  const double mt = Multiply(to);
  return val / mf * mt;
}

void xConverter::getList(std::vector<std::string>& list) {
  list.clear();
  for (const xUnit& unit : units_) list.push_back(unit.Name);
}

// ---- temperature --------------------------------------------------------

xTemperatureConverter::xTemperatureConverter(const xDBConnection& connection)
    : xConverter(connection, TableQuery("UnitsT")) {}

double xTemperatureConverter::convert(const std::string& from, const std::string& to, double val) {
  const xUnit& f = Find(from);
  const xUnit& t = Find(to);
  return (val * f.Multiply + f.Offset - t.Offset) / t.Multiply;
}

// ---- pressure -----------------------------------------------------------

xPressureConverter::xPressureConverter(const xDBConnection& connection)
    : xConverter(connection, TableQuery("UnitsP")) {}

double xPressureConverter::convert(const std::string& from, const std::string& to, double val) {
  const xUnit& f = Find(from);
  const double af = f.Gauge ? AtmPress : 0.0;
  const xUnit& t = Find(to);
  const double at = t.Gauge ? AtmPress : 0.0;
  return (val * f.Multiply + af - at) / t.Multiply;
}

double xPressureConverter::convertDifferential(const std::string& from, const std::string& to,
                                               double val) {
  const double mf = Multiply(from);
  const double mt = Multiply(to);
  return val * mf / mt;
}

void xPressureConverter::SetAtmPress(const std::string& unit, double value) {
  AtmPress = convertDifferential(unit, CalcUnit::Pressure, value);
}

std::string xPressureConverter::getDisplay(const std::string& unit) {
  return Find(unit).DifferentialName;
}

std::string xPressureConverter::getGaugeUnit(const std::string& unit) {
  return Find(unit).GaugeName;
}

bool xPressureConverter::IsGauge(const std::string& unit) {
  return Find(unit).Gauge;
}

// ---- flow rate ----------------------------------------------------------

bool xFlowRateConverter::IsMassFlow(const std::string& unit) {
  return Find(unit).MassFlow;
}

xFlowRateConverter::xFlowRateConverter(const xDBConnection& connection)
    : xConverter(connection, TableQuery("UnitsQ")) {}

double xFlowRateConverter::convert(const std::string& from, const std::string& to, double val) {
  return convert(from, to, val, Density);
}

double xFlowRateConverter::convert(const std::string& from, const std::string& to, double val,
                                   double rho) {
  return convert(from, to, val, rho, ShortFormP, ShortFormT);
}

double xFlowRateConverter::convert(const std::string& from, const std::string& to, double val,
                                   double rho, double P, double T) {
  const xUnit& f = Find(from);
  const xUnit& t = Find(to);

  // Into actual volume flow [m³/hr] at (P, T).
  double q = val * (f.MassFlow ? f.Multiply / rho : f.Multiply);
  if (f.StandardCondition) q = q * (ReferenceP * T) / (StandardT * P);
  if (f.NormalCondition) q = q * (ReferenceP * T) / (NormalT * P);
  // Out of actual volume flow into the target unit.
  q = q / (t.MassFlow ? t.Multiply / rho : t.Multiply);
  if (t.StandardCondition) q = q * (StandardT * P) / (ReferenceP * T);
  if (t.NormalCondition) q = q * (NormalT * P) / (ReferenceP * T);
  return q;
}

void xFlowRateConverter::getList(std::vector<std::string>& list, bool Liquid) {
  list.clear();
  for (const xUnit& unit : units_)
    if (Liquid ? unit.LiquidSuitable : unit.GasSuitable) list.push_back(unit.Name);
}

// ---- generic converters -------------------------------------------------

xDensityConverter::xDensityConverter(const xDBConnection& c)
    : xConverter(c, TableQuery("UnitsRho")) {}
xViscosityConverter::xViscosityConverter(const xDBConnection& c)
    : xConverter(c, TableQuery("UnitsNu")) {}
xPowerConverter::xPowerConverter(const xDBConnection& c)
    : xConverter(c, TableQuery("UnitsPower")) {}
xVelocityConverter::xVelocityConverter(const xDBConnection& c)
    : xConverter(c, TableQuery("UnitsVelocity")) {}
xFlowCapacityConverter::xFlowCapacityConverter(const xDBConnection& c)
    : xConverter(c, TableQuery("UnitsFlowCapacity")) {}
xForceConverter::xForceConverter(const xDBConnection& c)
    : xConverter(c, TableQuery("UnitsForce")) {}
xDistanceConverter::xDistanceConverter(const xDBConnection& c)
    : xConverter(c, TableQuery("UnitsDist")) {}

xUnits CreateUnits(const xDBConnection& connection) {
  const xReadTransaction snapshot(connection);  // ten small tables, one file lock
  xUnits units;
  units.Temp = std::make_shared<xTemperatureConverter>(connection);
  units.Pressure = std::make_shared<xPressureConverter>(connection);
  units.Flow = std::make_shared<xFlowRateConverter>(connection);
  units.Rho = std::make_shared<xDensityConverter>(connection);
  units.Nu = std::make_shared<xViscosityConverter>(connection);
  units.Power = std::make_shared<xPowerConverter>(connection);
  units.Velocity = std::make_shared<xVelocityConverter>(connection);
  units.FlowCapacity = std::make_shared<xFlowCapacityConverter>(connection);
  units.Distance = std::make_shared<xDistanceConverter>(connection);
  units.Force = std::make_shared<xForceConverter>(connection);
  return units;
}

const xUnits& ReferenceDatabaseUnits() {
  static std::string path;
  static std::unique_ptr<xDBConnection> db;
  static xUnits units;
  const std::string wanted = ReferenceDatabasePath();
  if (!db || path != wanted) {
    auto opened = std::make_unique<xDBConnection>(wanted);
    units = CreateUnits(*opened);
    db = std::move(opened);
    path = wanted;
  }
  return units;
}

const xUnits& ReferenceDatabaseUnitsOrNone() {
  static const xUnits none;
  try {
    return ReferenceDatabaseUnits();
  } catch (const std::exception&) {
    return none;
  }
}
