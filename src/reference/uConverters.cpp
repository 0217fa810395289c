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

std::string TableQuery(const char* table) {
  return std::string("select * from ") + table + " order by rowid ;";
}

/// The columns of one flow unit that the conversion needs.
struct FlowUnit {
  double multiply;
  bool mass;
  bool standard;
  bool normal;
};
}  // namespace

// ---- xConverter ---------------------------------------------------------

xConverter::xConverter(const xDBConnection& connection, const std::string& sql)
    : data(std::make_unique<xQuery>(connection, sql)) {
  data->Open();
}

const xQuery& xConverter::Find(const std::string& unit) {
  if (!data->Locate("Name", {xValue(unit)}))
    throw xError(FormatMessage("Error finding unit: %s", unit));
  return *data;
}

double xConverter::convert(const std::string& from, const std::string& to, double val) {
  const double mf = Multiply(from);
  const double mt = Multiply(to);
  return val / mf * mt;
}

void xConverter::getList(std::vector<std::string>& list) {
  list.clear();
  for (data->First(); !data->Eof(); data->Next())
    list.push_back(data->FieldByName("Name").AsString());
}

// ---- temperature --------------------------------------------------------

xTemperatureConverter::xTemperatureConverter(const xDBConnection& connection)
    : xConverter(connection, TableQuery("UnitsT")) {}

double xTemperatureConverter::convert(const std::string& from, const std::string& to, double val) {
  const auto& f = Find(from);
  const double mf = f.FieldByName("Multiply").AsFloat();
  const double of = f.FieldByName("Offset").AsFloat();
  const auto& t = Find(to);
  const double mt = t.FieldByName("Multiply").AsFloat();
  const double ot = t.FieldByName("Offset").AsFloat();
  return (val * mf + of - ot) / mt;
}

// ---- pressure -----------------------------------------------------------

xPressureConverter::xPressureConverter(const xDBConnection& connection)
    : xConverter(connection, TableQuery("UnitsP")) {}

double xPressureConverter::convert(const std::string& from, const std::string& to, double val) {
  const auto& f = Find(from);
  const double mf = f.FieldByName("Multiply").AsFloat();
  const double af = f.FieldByName("Gauge").AsBoolean() ? AtmPress : 0.0;
  const auto& t = Find(to);
  const double mt = t.FieldByName("Multiply").AsFloat();
  const double at = t.FieldByName("Gauge").AsBoolean() ? AtmPress : 0.0;
  return (val * mf + af - at) / mt;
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
  return Find(unit).FieldByName("DifferentialName").AsString();
}

std::string xPressureConverter::getGaugeUnit(const std::string& unit) {
  return Find(unit).FieldByName("GaugeName").AsString();
}

bool xPressureConverter::IsGauge(const std::string& unit) {
  return Find(unit).FieldByName("Gauge").AsBoolean();
}

// ---- flow rate ----------------------------------------------------------

bool xFlowRateConverter::IsMassFlow(const std::string& unit) {
  return Find(unit).FieldByName("MassFlow").AsBoolean();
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
  auto read = [this](const std::string& unit) {
    const auto& row = Find(unit);
    return FlowUnit{row.FieldByName("Multiply").AsFloat(), row.FieldByName("MassFlow").AsBoolean(),
                    row.FieldByName("StandardCondition").AsBoolean(),
                    row.FieldByName("NormalCondition").AsBoolean()};
  };
  const FlowUnit f = read(from);
  const FlowUnit t = read(to);

  // Into actual volume flow [m³/hr] at (P, T).
  double q = val * (f.mass ? f.multiply / rho : f.multiply);
  if (f.standard) q = q * (ReferenceP * T) / (StandardT * P);
  if (f.normal) q = q * (ReferenceP * T) / (NormalT * P);
  // Out of actual volume flow into the target unit.
  q = q / (t.mass ? t.multiply / rho : t.multiply);
  if (t.standard) q = q * (StandardT * P) / (ReferenceP * T);
  if (t.normal) q = q * (NormalT * P) / (ReferenceP * T);
  return q;
}

void xFlowRateConverter::getList(std::vector<std::string>& list, bool Liquid) {
  list.clear();
  const char* column = Liquid ? "LiquidSuitable" : "GasSuitable";
  for (data->First(); !data->Eof(); data->Next())
    if (data->FieldByName(column).AsBoolean()) list.push_back(data->FieldByName("Name").AsString());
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
