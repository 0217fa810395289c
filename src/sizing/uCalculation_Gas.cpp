#include "sizing/uCalculation_Gas.h"

#include <algorithm>

#include "models/IEC60534_8_3_2010.h"
#include "models/IEC60534_Gas.h"
#include "reference/uConverters.h"
#include "item/uItemDocument.h"
#include "sizing/uSizingChecks.h"

using namespace PhaseItem;
using namespace IEC60534_Gas;

namespace {

constexpr double kStandardP = 101.325;  ///< kPa(a)
constexpr double kStandardT = 288.15;   ///< K

struct GasSetting {
  double M, gamma, D1, D2, tp2, pa;
};

GasSetting ReadSetting(const xPageArgs& Args, pugi::xml_node process) {
  SetAtmosphere(Args, process);
  const pugi::xml_node gas = process.child("fluid").child("gas");
  const double id = ReadChildFloat(process, "pipeout_id");
  return {ReadChildFloat(gas, "mw"),
          ReadChildFloat(gas, "gamma"),
          ReadChildFloat(process, "pipein_id"),
          id,
          (ReadChildFloat(process, "pipeout_od") - id) / 2,
          Args.Units.Pressure->AtmPress};
}

IEC_CompressibleProcessData ReadCondition(const xPageArgs& Args, pugi::xml_node process,
                                          pugi::xml_node condition, const GasSetting& s,
                                          const char* outlet) {
  const pugi::xml_node gas = condition.child("gas");
  IEC_CompressibleProcessData p;
  p.Fluid = ReadChildText(process.child("fluid").child("gas"), "name");
  p.T = Args.Units.Temp->convert(Unit(process, "temp"), CalcUnit::Temp,
                                 ReadChildFloat(condition, "temp"));
  p.M = s.M;
  p.gamma = s.gamma;
  p.pa = s.pa;
  p.p1 = PressureKPa(Args, process, condition, "p1");
  p.p2 = PressureKPa(Args, process, condition, outlet);
  // The model takes volume at standard conditions (101.325 kPa, 288.15 K):
  // converted at that state, a standard volume passes unchanged, a normal
  // volume is corrected from 273.15 K and a mass flow is divided by the
  // standard density.
  const double rhoStandard = kStandardP * s.M / (8.314 * kStandardT);
  p.Q = Args.Units.Flow->convert(Unit(process, "flow/gas"), CalcUnit::LiquidFlow,
                                 ReadChildFloat(gas, "flow"), rhoStandard, kStandardP, kStandardT);
  p.Z = ReadChildFloat(gas, "z");
  p.nu = Args.Units.Nu->convert(Unit(process, "nu"), CalcUnit::Nu, ReadChildFloat(gas, "nu"));
  p.D1 = s.D1;
  p.D2 = s.D2;
  p.tp2 = s.tp2;
  return p;
}

}  // namespace

IEC_CompressibleProcessData GasConditionRecord(const xPageArgs& Args, pugi::xml_node process,
                                               pugi::xml_node condition) {
  return ReadCondition(Args, process, condition, ReadSetting(Args, process), "p2");
}

void xCalculation_Gas::SelectValve(const xPageArgs& Args, xQuery& Valves) {
  const pugi::xml_node process = Process(Args);
  const pugi::xml_node valve = FindOrAddChild(process, "valve");
  CopyCommonColumns(Args, process, valve, Valves, "VlvSizeNominal");
  CopyColumn(valve, "xt", Valves.FieldByName("xt"));
  CopyColumn(valve, "gaspower", Valves.FieldByName("GasPower"));
  CopyColumnOr(valve, "ldratio", Valves.FieldByName("ldRatio"), "0");
  CopyColumnOr(valve, "cn", Valves.FieldByName("Cn"), "");
  CopyColumnOr(valve, "fdn", Valves.FieldByName("Fdn"), "1");
  CopyColumnOr(valve, "fln", Valves.FieldByName("Fln"), "1");
  CopyColumnOr(valve, "dLwG", Valves.FieldByName("dLwG"), "0\\0\\1\\0\\");
  CalculateValve(Args);
}

void xCalculation_Gas::SizeValve(const xPageArgs& Args, xQuery& Valves) {
  SizeValveInPasses(Args, Valves, [](pugi::xml_node process) {
    for (pugi::xml_node condition : Conditions(process))
      if (ReadChildFloat(condition, "mach") > kMaxMach) return false;
    return true;
  });
}

void xCalculation_Gas::CalculateValve(const xPageArgs& Args) {
  const pugi::xml_node process = Process(Args);
  const GasSetting setting = ReadSetting(Args, process);
  const pugi::xml_node v = process.child("valve");
  IEC_ValveData valve;
  ReadValveCore(process, v, valve);
  valve.xtTable = ReadChildText(v, "xt");
  valve.kW = ReadChildFloat(v, "gaspower");
  valve.ldratio = ReadChildFloat(v, "ldratio");
  valve.Cn = ReadChildText(v, "cn");
  valve.Fdn = ReadChildText(v, "fdn").empty() ? 1.0 : ReadChildFloat(v, "fdn");
  valve.Fln = ReadChildText(v, "fln").empty() ? 1.0 : ReadChildFloat(v, "fln");
  valve.dLwGTable = ReadChildText(v, "dLwG");
  if (valve.dLwGTable.empty()) valve.dLwGTable = "0\\0\\1\\0\\";
  ReadNoiseSettings(process, valve);
  valve.NoiseMethod = NoiseMethod(process, IEC60534_8_3_2010::kMethodName);
  valve.PlateAtten = PlatesFitted(process);

  const double maxNoise = MaxNoise(process);
  ForEachCondition(process, [&](pugi::xml_node condition) {
    IEC_CompressibleFlow model(valve, ReadCondition(Args, process, condition, setting, "p2"));
    model.Calculate();
    const bool fast = model.Mach > kMaxMach;
    WriteCommonResults(Args, process, condition, model.Cv, model.PercentOpen, model.Noise, maxNoise,
                       model.dp);
    WriteNoiseSpectrum(condition, model.Spectrum);
    WriteResultTo(condition, "dpchoked", PressureDifference(Args, process, model.dpchoked));
    WriteResultTo(
        condition, "power",
        Args.Units.Power->convert(CalcUnit::Power, Unit(process, "power"), model.kWPower));
    WriteResultTo(condition, "pf", model.pf);
    WriteResultTo(condition, "xt", model.xt);
    WriteResultTo(
        condition, "velocity",
        Args.Units.Velocity->convert(CalcUnit::Velocity, Unit(process, "velocity"), model.Velocity),
        fast);
    WriteResultTo(condition, "mach", model.Mach, fast);
    WriteWarnings(condition, model.Warnings);
  });
}

void xCalculation_Gas::SizeDiffuser(const xPageArgs& Args, xQuery& Diffusers, std::uint8_t Plates,
                                    std::uint8_t Plate) {
  SizeDiffuserByPressure(Args, Diffusers, Plates, Plate);
}

void xCalculation_Gas::SelectDiffuser(const xPageArgs& Args, xQuery& Diffusers, std::uint8_t Plates,
                                      std::uint8_t Plate) {
  const pugi::xml_node process = Process(Args);
  const pugi::xml_node plate = PlateElement(process, Plate);
  const double multiplier = PlateMultiplier(plate);
  GasSetting setting = ReadSetting(Args, process);

  IEC_ValveData valve;
  valve.Cv = Diffusers.FieldByName("Cv").AsFloat() * multiplier;
  valve.Dnom = valve.D = setting.D1;
  valve.xtTable = ConstantCurve(Diffusers.FieldByName("Xt").AsFloat());
  valve.FlTable = ConstantCurve(Diffusers.FieldByName("Fl").AsFloat());
  valve.FdTable = ConstantCurve(Diffusers.FieldByName("Fd").AsFloat());
  valve.stages = 0;
  valve.kW = 1e12;
  valve.FiFactor = 0;
  ReadNoiseSettings(process, valve);
  valve.NoiseMethod = NoiseMethod(process, IEC60534_8_3_2010::kMethodName);
  valve.PlateAtten = false;
  // The plate sits in the outlet line on both sides.
  setting.D1 = setting.D2;

  const std::string outlet = PlateOutletName(Plates, Plate);
  const std::string unit = Unit(process, "pressure");
  double maxPr = 0, maxNoise = 0, maxVelocity = 0;
  ForEachCondition(process, [&](pugi::xml_node condition) {
    IECGas_Diffuser model(valve, ReadCondition(Args, process, condition, setting, outlet.c_str()));
    model.Calculate();
    WritePressureKeepingAttributes(
        FindOrAddChild(condition, PlatePressureName(Plate)),
        Args.Units.Pressure->convert(CalcUnit::Pressure, unit, model.p1));
    maxPr = std::max(maxPr, model.pr);
    maxNoise = std::max(maxNoise, model.Noise);
    maxVelocity = std::max(maxVelocity, model.Velocity);
  });
  WritePlate(Args, process, plate, Diffusers, valve.Cv, maxPr, maxNoise, maxVelocity);
}
