#include "wizard/uFluidProperties.h"

#include "item/uItemDocument.h"
#include "platform/uErrors.h"
#include "platform/uNumberFormat.h"
#include "reference/uConverters.h"
#include "reference/uDatabase.h"

namespace {

std::string Title(const char* quantity, const std::string& unit) {
  return std::string(quantity) + " [" + unit + "]";
}

xQuery FluidRow(const xPageArgs& args, const char* table, const std::string& name) {
  xQuery query(*args.DBConnection, std::string("select * from ") + table + " where Name = ? ;");
  query.Parameters = {name};
  query.Open();
  if (query.Eof())
    throw xError(std::string(table == std::string("Gas") ? "Unknown gas: " : "Unknown liquid: ") + name);
  return query;
}

/// A constant property as a curve text over 0 K to 1000 K.
std::string LevelCurve(double value) {
  const std::string v = FloatToTextC(value);
  return "0\\" + v + "\\1000\\" + v + "\\";
}

}  // namespace

xFluidConstants FluidConstants(const xFluidChoice& fluid) {
  const xFluidRecord& r = fluid.Record;
  return {fluid.Selected, r.critt, r.critp, r.gamma, r.mw};
}

std::string CheckFluidConstants(const xFluidChoice& fluid, const xFluidConstants& constants,
                                const std::string& tempUnit, const std::string& pressUnit,
                                const xUnits& units) {
  if (constants.name.find_first_not_of(" \t") == std::string::npos) return kFluidNameMissing;
  if (SameFluidName(fluid.BaseNames, constants.name) &&
      !SameFluidName({fluid.Record.base}, constants.name)) {
    std::string message = kFluidNameTaken;
    return message.replace(message.find("%s"), 2, constants.name);
  }
  if (!(units.Temp->convert(tempUnit, CalcUnit::Temp, constants.critt) > 0))
    return kCriticalTemperatureAboveZero;
  if (!(units.Pressure->convert(pressUnit, CalcUnit::Pressure, constants.critp) > 0))
    return kCriticalPressureAboveZero;
  return {};
}

xFluidRecord ModifiedFluid(const xFluidChoice& fluid, const xFluidConstants& constants) {
  xFluidRecord record = fluid.Record;
  record.name = constants.name;
  record.critt = constants.critt;
  record.critp = constants.critp;
  record.gamma = constants.gamma;
  record.mw = constants.mw;
  record.modified = true;
  record.present = true;
  return record;
}

std::vector<std::pair<double, double>> PlotTable(const std::string& text, xTemperatureConverter& temp,
                                                 const std::string& tempUnit, xConverter* converter,
                                                 const std::string& fromUnit,
                                                 const std::string& toUnit) {
  std::vector<double> numbers;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\\', start)) != std::string::npos; start = end + 1)
    numbers.push_back(TextToFloat(text.substr(start, end - start), '.'));
  if (text.find_first_not_of(" \t\r\n", start) != std::string::npos || numbers.size() % 2 != 0 ||
      numbers.empty())
    throw xError("Malformed curve.");
  std::vector<std::pair<double, double>> points;
  for (std::size_t i = 0; i < numbers.size(); i += 2) {
    const double x = temp.convert(CalcUnit::Temp, tempUnit, numbers[i]);
    const double y = converter ? converter->convert(fromUnit, toUnit, numbers[i + 1]) : numbers[i + 1];
    points.emplace_back(x, y);
  }
  return points;
}

std::vector<xPropertyChart> LiquidCharts(const xPageArgs& args, const std::string& base,
                                         const std::string& pressUnit, const std::string& tempUnit) {
  const xQuery row = FluidRow(args, "Liquid", base);
  const pugi::xml_node units = args.Item.child("process").child("units");
  const std::string rho = ReadChildText(units, "rho");
  const std::string velocity = ReadChildText(units, "velocity");
  const std::string x = Title("Temperature", tempUnit);
  xTemperatureConverter& t = *args.Units.Temp;
  const auto table = [&](const char* column) { return row.FieldByName(column).AsString(); };
  return {
      {"Density", x, Title("Density", rho),
       PlotTable(table("DensityTable"), t, tempUnit, args.Units.Rho.get(), CalcUnit::Rho, rho)},
      {"Vapour Pressure", x, Title("Vapour Pressure", pressUnit),
       PlotTable(table("VapourPressTable"), t, tempUnit, args.Units.Pressure.get(), CalcUnit::Pressure,
                 pressUnit)},
      {"Dynamic Viscosity", x, Title("Dynamic Viscosity", "Pa.s"),
       PlotTable(table("DynViscTable"), t, tempUnit, nullptr, {}, {})},
      {"Speed of Sound", x, Title("Speed of Sound", velocity),
       PlotTable(table("SoundSpeedTable"), t, tempUnit, args.Units.Velocity.get(), CalcUnit::Velocity,
                 velocity)},
  };
}

std::vector<xPropertyChart> GasCharts(const xPageArgs& args, const std::string& base,
                                      const std::string& pressUnit, const std::string& tempUnit) {
  const xQuery row = FluidRow(args, "Gas", base);
  const std::string x = Title("Temperature", tempUnit);
  xTemperatureConverter& t = *args.Units.Temp;
  const auto curve = [&](const char* flag, const char* table, const char* value) {
    return row.FieldByName(flag).AsFloat() != 0 ? row.FieldByName(table).AsString()
                                                : LevelCurve(row.FieldByName(value).AsFloat());
  };
  return {
      {"Vapour Pressure", x, Title("Vapour Pressure", pressUnit),
       PlotTable(curve("VapourPressFlag", "VapourPressTable", "VapourPressValue"), t, tempUnit,
                 args.Units.Pressure.get(), CalcUnit::Pressure, pressUnit)},
      {"Dynamic Viscosity", x, Title("Dynamic Viscosity", "Pa.s"),
       PlotTable(curve("DynViscFlag", "DynViscTable", "DynViscValue"), t, tempUnit, nullptr, {}, {})},
  };
}
