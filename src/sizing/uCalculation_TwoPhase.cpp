#include "sizing/uCalculation_TwoPhase.h"

#include "models/Varnhold_TwoPhase.h"
#include "platform/uErrors.h"
#include "reference/uConverters.h"
#include "item/uItemDocument.h"
#include "sizing/uSizingChecks.h"

using namespace PhaseItem;
using namespace Varnhold_TwoPhase;

void xCalculation_TwoPhase::SelectValve(const xPageArgs& Args, xQuery& Valves) {
  const pugi::xml_node process = Process(Args);
  const pugi::xml_node valve = FindOrAddChild(process, "valve");
  CopyCommonColumns(Args, process, valve, Valves, "Diameter");
  CopyColumn(valve, "liquidpower", Valves.FieldByName("LiquidPower"));
  CopyColumn(valve, "gaspower", Valves.FieldByName("GasPower"));
  CopyColumn(valve, "etaf", Valves.FieldByName("EtaF"));
  CopyColumn(valve, "deltalf", Valves.FieldByName("DeltaLF"));
  CalculateValve(Args);
}

void xCalculation_TwoPhase::SizeValve(const xPageArgs& Args, xQuery& Valves) {
  SizeValveInPasses(Args, Valves, [](pugi::xml_node process) {
    for (pugi::xml_node condition : Conditions(process)) {
      if (condition.child("velocityliquid").attribute("error").as_bool()) return false;
      if (ReadChildFloat(condition, "velocitymach") > kMaxMach) return false;
    }
    return true;
  });
}

void xCalculation_TwoPhase::CalculateValve(const xPageArgs& Args) {
  const pugi::xml_node process = Process(Args);
  SetAtmosphere(Args, process);
  const pugi::xml_node fluid = process.child("fluid");
  const double Pcl = PressureKPa(Args, process, fluid.child("liquid"), "critp");
  const double M = ReadChildFloat(fluid.child("gas"), "mw");
  const double gamma = ReadChildFloat(fluid.child("gas"), "gamma");
  const double di2 = ReadChildFloat(process, "pipeout_id");

  const pugi::xml_node v = process.child("valve");
  IEC_ValveData valve;
  ReadValveCore(process, v, valve);
  valve.kW = ReadChildFloat(v, "gaspower");
  valve.EtaF = ReadChildFloat(v, "etaf");
  valve.DeltaLF = ReadChildText(v, "deltalf");
  valve.NoiseDistance = NoiseDistance(process);
  valve.NoiseAttenuation = NoiseAttenuation(process);

  const auto& units = Args.Units;
  const double maxNoise = MaxNoise(process);
  ForEachCondition(process, [&](pugi::xml_node condition) {
    const pugi::xml_node liquid = condition.child("liquid");
    const pugi::xml_node gas = condition.child("gas");
    VH_TwoPhaseProcessData p;
    p.p1 = PressureKPa(Args, process, condition, "p1");
    p.p2 = PressureKPa(Args, process, condition, "p2");
    p.T = units.Temp->convert(Unit(process, "temp"), CalcUnit::Temp,
                              ReadChildFloat(condition, "temp"));
    p.Pvl = PressureKPa(Args, process, liquid, "vp");
    p.Pcl = Pcl;
    p.rhol = units.Rho->convert(Unit(process, "rho"), CalcUnit::Rho, ReadChildFloat(liquid, "rho"));
    p.Wl = units.Flow->convert(Unit(process, "flow/liquid"), CalcUnit::MassFlow,
                               ReadChildFloat(liquid, "flow"), p.rhol);
    p.M = M;
    p.gamma = gamma;
    p.Z = ReadChildFloat(gas, "z");
    // Gas inlet density from the gas law with the compressibility factor.
    const double rhog1 = p.p1 * M / (p.Z * 8.314 * p.T);
    p.Wg = units.Flow->convert(Unit(process, "flow/gas"), CalcUnit::MassFlow,
                               ReadChildFloat(gas, "flow"), rhog1, p.p1, p.T);
    p.di2 = di2;

    VH_TwoPhaseFlow model(valve, p);
    model.Calculate();
    const std::string power = Unit(process, "power");
    const std::string velocity = Unit(process, "velocity");
    const bool overPower = model.pf > 1;
    const bool fastGas = model.VelocityMach > kMaxMach;
    WriteCommonResults(Args, process, condition, model.Cv, model.PercentOpen, model.Noise, maxNoise,
                       model.dp);
    WriteResultTo(condition, "dpchokedgas", PressureDifference(Args, process, model.dpchokedgas));
    WriteResultTo(condition, "dpchokedliquid",
                  PressureDifference(Args, process, model.dpchokedliquid));
    WriteResultTo(condition, "powergas",
                  units.Power->convert(CalcUnit::Power, power, model.kWPowerg));
    WriteResultTo(condition, "powerliquid",
                  units.Power->convert(CalcUnit::Power, power, model.kWPowerl));
    WriteResultTo(condition, "power", units.Power->convert(CalcUnit::Power, power, model.kWPower),
                  overPower);
    WriteResultTo(condition, "pf", model.pf, overPower);
    WriteResultTo(condition, "velocitygas",
                  units.Velocity->convert(CalcUnit::Velocity, velocity, model.Velocityg), fastGas);
    WriteResultTo(condition, "velocityliquid",
                  units.Velocity->convert(CalcUnit::Velocity, velocity, model.Velocityl),
                  model.Velocityl > kMaxLiquidVelocity);
    WriteResultTo(condition, "velocitymach", model.VelocityMach, fastGas);
    WriteWarnings(condition, model.Warnings);
  });
}

void xCalculation_TwoPhase::SizeDiffuser(const xPageArgs&, xQuery&, std::uint8_t, std::uint8_t) {
  throw xError(kNoTwoPhasePlates);
}

void xCalculation_TwoPhase::SelectDiffuser(const xPageArgs&, xQuery&, std::uint8_t, std::uint8_t) {
  throw xError(kNoTwoPhasePlates);
}
