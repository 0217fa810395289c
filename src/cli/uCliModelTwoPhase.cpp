// dorvik model twophase: one two-phase flow model run (or restriction-plate
// diffuser) from a JSON object on standard input, every result as JSON on
// standard output.
#include "cli/uCli.h"
#include "cli/uCliJson.h"
#include "models/Varnhold_TwoPhase.h"

namespace {

using nlohmann::json;
using nlohmann::ordered_json;
using namespace Varnhold_TwoPhase;

IEC_ValveData ReadValve(const json& input, bool diffuser) {
  const xJsonFields f(
      input, "valve",
      {"Style", "FlowDirection", "Cv", "Dnom", "D", "xtTable", "FlTable", "FdTable", "FiFactor",
       "Characteristic", "stages", "kW", "EtaF", "DeltaLF", "NoiseAttenuation", "NoiseDistance"});
  const auto number = [&](const char* n) { return f.Number(n); };
  const auto text = [&](const char* n) { return f.Text(n); };
  IEC_ValveData v;
  if (f.Has("Style"))
    v.Style = static_cast<IEC_ValveStyle>(
        f.Enumeration("Style", {"IEC_Globe", "IEC_Plug", "IEC_Butterfly", "IEC_Ball"}));
  if (f.Has("FlowDirection"))
    v.FlowDirection =
        static_cast<IEC_FlowDirection>(f.Enumeration("FlowDirection", {"IEC_Over", "IEC_Under"}));
  const auto positive = [&](const char* n) { return f.Positive(n); };
  v.Cv = f.Positive("Cv");
  ReadIf(false, f, "Dnom", v.Dnom, positive);
  ReadIf(!diffuser, f, "D", v.D, positive);
  ReadIf(false, f, "xtTable", v.xtTable, text);
  v.FlTable = f.Text("FlTable");
  ReadIf(false, f, "FdTable", v.FdTable, text);
  ReadIf(false, f, "FiFactor", v.FiFactor, number);
  ReadIf(!diffuser, f, "Characteristic", v.Characteristic, text);
  if (f.Has("stages")) v.stages = static_cast<std::uint8_t>(f.Integer("stages", 0, 255));
  ReadIf(!diffuser, f, "kW", v.kW, number);
  ReadIf(false, f, "EtaF", v.EtaF, number);
  ReadIf(false, f, "DeltaLF", v.DeltaLF, text);
  ReadIf(false, f, "NoiseAttenuation", v.NoiseAttenuation, number);
  ReadIf(false, f, "NoiseDistance", v.NoiseDistance, number);
  return v;
}

VH_TwoPhaseProcessData ReadProcess(const json& input, bool diffuser) {
  const xJsonFields f(
      input, "process",
      {"p1", "p2", "T", "Wl", "Wg", "Pvl", "Pcl", "rhol", "M", "gamma", "Z", "di2"});
  const auto number = [&](const char* n) { return f.Number(n); };
  VH_TwoPhaseProcessData p;
  ReadIf(!diffuser, f, "p1", p.p1, number);
  p.p2 = f.Number("p2");
  p.T = f.Number("T");
  p.Wl = f.Number("Wl");
  p.Wg = f.Number("Wg");
  p.Pvl = f.Number("Pvl");
  p.Pcl = f.Number("Pcl");
  p.rhol = f.Number("rhol");
  p.M = f.Number("M");
  p.gamma = f.Number("gamma");
  p.Z = f.Number("Z");
  ReadIf(false, f, "di2", p.di2, number);
  return p;
}

ordered_json Results(const VH_TwoPhaseFlow& m) {
  ordered_json out;
  out["Cv"] = m.Cv;
  out["PercentOpen"] = m.PercentOpen;
  out["Noise"] = m.Noise;
  out["Velocityl"] = m.Velocityl;
  out["Velocityg"] = m.Velocityg;
  out["VelocityMach"] = m.VelocityMach;
  out["dp"] = m.dp;
  out["dpchokedliquid"] = m.dpchokedliquid;
  out["dpchokedgas"] = m.dpchokedgas;
  out["kWPowerl"] = m.kWPowerl;
  out["kWPowerg"] = m.kWPowerg;
  out["kWPower"] = m.kWPower;
  out["pf"] = m.pf;
  out["X"] = m.X;
  out["Warnings"] = m.Warnings;
  return out;
}

}  // namespace

int CliModelTwoPhase(xCliContext& context) {
  const xModelInput request = ReadModelInput(context.in);
  const IEC_ValveData valve = ReadValve(request.valve(), request.diffuser);
  const VH_TwoPhaseProcessData process = ReadProcess(request.process(), request.diffuser);
  return PrintModelRun<VH_TwoPhaseFlow, VHTwoPhase_Diffuser>(context, request.diffuser, valve,
                                                             process, Results);
}
