#pragma once
// The unit converters: each translates one quantity between the units of its
// reference table and the calculation unit of the models.
#include <memory>
#include <string>
#include <vector>

#include "reference/uDatabase.h"

/// Unit names the calculations work in.
namespace CalcUnit {
inline constexpr const char* Temp = "Kelvin";
inline constexpr const char* Pressure = "kPa(a)";
inline constexpr const char* LiquidFlow = "m³/hr";
inline constexpr const char* MassFlow = "kg/hr";
inline constexpr const char* Rho = "kg/m³";
inline constexpr const char* Nu = "m²/s";
inline constexpr const char* Power = "kW";
inline constexpr const char* Velocity = "m/s";
inline constexpr const char* FlowCapacity = "Cv";
inline constexpr const char* Distance = "mm";
inline constexpr const char* Force = "N";
}  // namespace CalcUnit

/// Base of the ten converters: reads its unit table once, when it opens, and
/// converts from the rows in memory; the database is not consulted again.
class xConverter {
 public:
  xConverter(const xDBConnection& connection, const std::string& sql);
  virtual ~xConverter() = default;
  xConverter(const xConverter&) = delete;
  xConverter& operator=(const xConverter&) = delete;

  /// Converts `val` from unit `from` to unit `to`. Generic form:
  /// val ÷ Multiply(from) × Multiply(to), Multiply being the number of the
  /// unit in one calculation unit. Throws xError "Error finding unit: %s".
  virtual double convert(const std::string& from, const std::string& to, double val);
  /// Clears `list` and appends every unit name in table order.
  virtual void getList(std::vector<std::string>& list);

 protected:
  /// One row of a unit table; a column the table lacks reads 0, false or "".
  /// Throws "Field 'Name' not found" (or 'Multiply') for a table without them.
  struct xUnit {
    std::string Name;
    double Multiply = 0;
    double Offset = 0;
    bool Gauge = false;
    bool MassFlow = false;
    bool StandardCondition = false;
    bool NormalCondition = false;
    bool LiquidSuitable = false;
    bool GasSuitable = false;
    std::string DifferentialName;
    std::string GaugeName;
  };

  /// The first row named `unit`, or throws "Error finding unit: %s".
  const xUnit& Find(const std::string& unit);
  double Multiply(const std::string& unit) { return Find(unit).Multiply; }

  std::vector<xUnit> units_;

 private:
  /// The rows found last, most recent first: a page converts between the
  /// same two units over and over.
  std::size_t recent_[2] = {0, 0};
};

/// Temperatures: K = value × Multiply + Offset.
class xTemperatureConverter : public xConverter {
 public:
  explicit xTemperatureConverter(const xDBConnection& connection);
  double convert(const std::string& from, const std::string& to, double val) override;
};

/// Pressures: kPa(a) = value × Multiply (+ AtmPress for a gauge unit).
class xPressureConverter : public xConverter {
 public:
  explicit xPressureConverter(const xDBConnection& connection);
  double convert(const std::string& from, const std::string& to, double val) override;
  /// A pressure difference: no atmospheric offset.
  double convertDifferential(const std::string& from, const std::string& to, double val);
  /// Sets the atmospheric pressure from a value in any pressure unit.
  void SetAtmPress(const std::string& unit, double value);
  /// The name under which a pressure difference in `unit` is shown.
  std::string getDisplay(const std::string& unit);
  /// The gauge form of `unit`.
  std::string getGaugeUnit(const std::string& unit);
  /// True for a unit measured from the atmosphere ("bar(g)").
  bool IsGauge(const std::string& unit);

  /// Atmospheric pressure [kPa].
  double AtmPress = 101.325;
};

/// Flow rates, volume and mass, at actual, standard (288.15 K) or normal
/// (273.15 K) conditions.
class xFlowRateConverter : public xConverter {
 public:
  explicit xFlowRateConverter(const xDBConnection& connection);
  using xConverter::getList;
  /// Converts with `Density` as the density.
  double convert(const std::string& from, const std::string& to, double val) override;
  /// Converts with density `rho` [kg/m³] at the reference state 273.0 K, 101.325 kPa.
  double convert(const std::string& from, const std::string& to, double val, double rho);
  /// The full conversion: density `rho` [kg/m³], pressure `P` [kPa(a)], temperature `T` [K].
  double convert(const std::string& from, const std::string& to, double val, double rho, double P,
                 double T);
  void SetDensity(double value) { Density = value; }
  /// True for a mass flow unit ("kg/hr"); converting between mass and
  /// volume takes a density.
  bool IsMassFlow(const std::string& unit);
  /// Clears `list` and appends the units offered for liquid (or gas) duties, in table order.
  void getList(std::vector<std::string>& list, bool Liquid);

  /// Density for the three-argument conversion [kg/m³].
  double Density = 1.0;
};

class xDensityConverter : public xConverter {
 public:
  explicit xDensityConverter(const xDBConnection& connection);
};
class xViscosityConverter : public xConverter {
 public:
  explicit xViscosityConverter(const xDBConnection& connection);
};
class xPowerConverter : public xConverter {
 public:
  explicit xPowerConverter(const xDBConnection& connection);
};
class xVelocityConverter : public xConverter {
 public:
  explicit xVelocityConverter(const xDBConnection& connection);
};
class xFlowCapacityConverter : public xConverter {
 public:
  explicit xFlowCapacityConverter(const xDBConnection& connection);
};
class xForceConverter : public xConverter {
 public:
  explicit xForceConverter(const xDBConnection& connection);
};
class xDistanceConverter : public xConverter {
 public:
  explicit xDistanceConverter(const xDBConnection& connection);
};

/// The ten converters of the program, created together on the open database.
struct xUnits {
  std::shared_ptr<xTemperatureConverter> Temp;
  std::shared_ptr<xPressureConverter> Pressure;
  std::shared_ptr<xFlowRateConverter> Flow;
  std::shared_ptr<xDensityConverter> Rho;
  std::shared_ptr<xViscosityConverter> Nu;
  std::shared_ptr<xPowerConverter> Power;
  std::shared_ptr<xVelocityConverter> Velocity;
  std::shared_ptr<xFlowCapacityConverter> FlowCapacity;
  std::shared_ptr<xDistanceConverter> Distance;
  std::shared_ptr<xForceConverter> Force;
};

/// Creates the ten converters in field order.
xUnits CreateUnits(const xDBConnection& connection);

/// The converters on the program's reference database, opened once (again
/// when the database path changed), for output that has no page arguments.
const xUnits& ReferenceDatabaseUnits();
/// As ReferenceDatabaseUnits; without converters when the database cannot be
/// opened, for a document that still prints without them.
const xUnits& ReferenceDatabaseUnitsOrNone();

/// The density unit of a liquid's specific gravity: relative to water at
/// 15 °C (999.10 kg/m³).
inline constexpr const char* kSpecificGravity = "SG";
