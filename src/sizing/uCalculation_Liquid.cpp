#include "sizing/uCalculation_Liquid.h"

#include <algorithm>

#include "models/IEC60534_8_4_2015.h"
#include "models/IEC60534_Liquid.h"
#include "reference/uConverters.h"
#include "item/uItemDocument.h"
#include "sizing/uSizingChecks.h"

using namespace PhaseItem;
using namespace IEC60534_Liquid;

namespace {

/// What every condition of one item shares: pipes, fluid limit and units.
struct LiquidSetting {
  double Pc, di1, di2, do2;
};

LiquidSetting ReadSetting(const xPageArgs& Args, pugi::xml_node process) {
  SetAtmosphere(Args, process);
  return {PressureKPa(Args, process, process.child("fluid").child("liquid"), "critp"),
          ReadChildFloat(process, "pipein_id"), ReadChildFloat(process, "pipeout_id"),
          ReadChildFloat(process, "pipeout_od")};
}

/// The process record of one condition; `outlet` names its outlet pressure.
IEC_IncompressibleProcessData ReadCondition(const xPageArgs& Args, pugi::xml_node process,
                                            pugi::xml_node condition, const LiquidSetting& s,
                                            const char* outlet) {
  const pugi::xml_node liquid = condition.child("liquid");
  IEC_IncompressibleProcessData p;
  p.Fluid = ReadChildText(process.child("fluid").child("liquid"), "name");
  p.p1 = PressureKPa(Args, process, condition, "p1");
  p.p2 = PressureKPa(Args, process, condition, outlet);
  p.Pv = PressureKPa(Args, process, liquid, "vp");
  p.T = Args.Units.Temp->convert(Unit(process, "temp"), CalcUnit::Temp,
                                 ReadChildFloat(condition, "temp"));
  p.rho =
      Args.Units.Rho->convert(Unit(process, "rho"), CalcUnit::Rho, ReadChildFloat(liquid, "rho"));
  p.Q = Args.Units.Flow->convert(Unit(process, "flow/liquid"), CalcUnit::LiquidFlow,
                                 ReadChildFloat(liquid, "flow"), p.rho);
  p.nu = Args.Units.Nu->convert(Unit(process, "nu"), CalcUnit::Nu, ReadChildFloat(liquid, "nu"));
  p.c = Args.Units.Velocity->convert(Unit(process, "velocity"), CalcUnit::Velocity,
                                     ReadChildFloat(liquid, "c"));
  p.Pc = s.Pc;
  p.di1 = s.di1;
  p.di2 = s.di2;
  p.do2 = s.do2;
  return p;
}

}  // namespace

IEC_IncompressibleProcessData LiquidConditionRecord(const xPageArgs& Args, pugi::xml_node process,
                                                    pugi::xml_node condition) {
  return ReadCondition(Args, process, condition, ReadSetting(Args, process), "p2");
}

void xCalculation_Liquid::SelectValve(const xPageArgs& Args, xQuery& Valves) {
  const pugi::xml_node process = Process(Args);
  const pugi::xml_node valve = FindOrAddChild(process, "valve");
  CopyCommonColumns(Args, process, valve, Valves, "VlvSizeNominal");
  CopyLiquidColumns(valve, Valves);
  CalculateValve(Args);
}

void xCalculation_Liquid::SizeValve(const xPageArgs& Args, xQuery& Valves) {
  SizeValveInPasses(Args, Valves, [](pugi::xml_node process) {
    for (pugi::xml_node condition : Conditions(process))
      if (condition.child("velocity").attribute("error").as_bool()) return false;
    return true;
  });
}

void xCalculation_Liquid::CalculateValve(const xPageArgs& Args) {
  const pugi::xml_node process = Process(Args);
  const LiquidSetting setting = ReadSetting(Args, process);
  const pugi::xml_node v = process.child("valve");
  IEC_ValveData valve;
  ReadValveCore(process, v, valve);
  valve.kW = ReadChildFloat(v, "liquidpower");
  valve.EtaF = ReadChildFloat(v, "etaf");
  valve.DeltaLF = ReadChildText(v, "deltalf");
  ReadNoiseSettings(process, valve);
  valve.NoiseMethod = NoiseMethod(process, IEC60534_8_4_2015::kMethodName);
  valve.PlateAtten = PlatesFitted(process);

  const std::string pressureUnit = Unit(process, "pressure");
  const double maxNoise = MaxNoise(process);
  ForEachCondition(process, [&](pugi::xml_node condition) {
    IEC_IncompressibleFlow model(valve, ReadCondition(Args, process, condition, setting, "p2"));
    model.Calculate();
    WriteCommonResults(Args, process, condition, model.Cv, model.PercentOpen, model.Noise, maxNoise,
                       model.dp);
    WriteNoiseSpectrum(condition, model.Spectrum);
    WriteResultTo(condition, "dpchoked", PressureDifference(Args, process, model.dpchoked));
    WriteResultTo(condition, "dpcavitation", PressureDifference(Args, process, model.dpcavitation));
    WriteResultTo(
        condition, "power",
        Args.Units.Power->convert(CalcUnit::Power, Unit(process, "power"), model.kWPower));
    WriteResultTo(condition, "pf", model.pf);
    WriteResultTo(condition, "sigma", model.Sigma);
    WriteResultTo(condition, "fl", model.Fl);
    WriteResultTo(
        condition, "velocity",
        Args.Units.Velocity->convert(CalcUnit::Velocity, Unit(process, "velocity"), model.Velocity),
        model.Velocity > kMaxLiquidVelocity);
    WriteWarnings(condition, model.Warnings);
  });
}

void xCalculation_Liquid::SizeDiffuser(const xPageArgs& Args, xQuery& Diffusers,
                                       std::uint8_t Plates, std::uint8_t Plate) {
  SizeDiffuserByPressure(Args, Diffusers, Plates, Plate);
}

void xCalculation_Liquid::SelectDiffuser(const xPageArgs& Args, xQuery& Diffusers,
                                         std::uint8_t Plates, std::uint8_t Plate) {
  const pugi::xml_node process = Process(Args);
  const pugi::xml_node plate = PlateElement(process, Plate);
  const double multiplier = PlateMultiplier(plate);
  const LiquidSetting setting = ReadSetting(Args, process);

  IEC_ValveData valve;
  valve.Cv = Diffusers.FieldByName("Cv").AsFloat() * multiplier;
  valve.Dnom = valve.D = setting.di1;
  valve.FlTable = ConstantCurve(Diffusers.FieldByName("Fl").AsFloat());
  valve.FdTable = ConstantCurve(0.98);
  valve.FiFactor = 0.9;
  valve.stages = 0;
  valve.kW = 1e12;
  valve.EtaF = 1e-8;
  valve.DeltaLF = "0\\0\\1\\0\\";
  ReadNoiseSettings(process, valve);
  valve.NoiseMethod = NoiseMethod(process, IEC60534_8_4_2015::kMethodName);
  valve.PlateAtten = false;

  const std::string outlet = PlateOutletName(Plates, Plate);
  const std::string unit = Unit(process, "pressure");
  double maxPr = 0, maxNoise = 0, maxVelocity = 0;
  ForEachCondition(process, [&](pugi::xml_node condition) {
    IECLiquid_Diffuser model(valve,
                             ReadCondition(Args, process, condition, setting, outlet.c_str()));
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
