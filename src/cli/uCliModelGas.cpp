// dorvik model gas: one gas flow model run (or restriction-plate diffuser)
// from a JSON object on standard input, every result, the noise regime and
// the acoustic working as JSON on standard output.
#include "cli/uCli.h"
#include "cli/uCliJson.h"
#include "models/IEC60534_8_3_2010.h"
#include "models/IEC60534_Gas.h"

namespace {

using nlohmann::json;
using nlohmann::ordered_json;
using namespace IEC60534_Gas;

IEC_ValveData ReadValve(const json& input, bool diffuser) {
  const xJsonFields f(input, "valve",
                      {"Cv",
                       "Dnom",
                       "D",
                       "xtTable",
                       "FlTable",
                       "FdTable",
                       "FiFactor",
                       "Characteristic",
                       "stages",
                       "kW",
                       "ldratio",
                       "Cn",
                       "Fdn",
                       "Fln",
                       "dLwGTable",
                       "NoiseAttenuation",
                       "NoiseDistance",
                       "NoiseIEC",
                       "PipeAtten",
                       "PlateAtten",
                       "NoiseMethod"});
  const auto number = [&](const char* n) { return f.Number(n); };
  const auto text = [&](const char* n) { return f.Text(n); };
  const auto boolean = [&](const char* n) { return f.Boolean(n); };
  IEC_ValveData v;
  v.Cv = f.Positive("Cv");
  v.Dnom = f.Positive("Dnom");
  v.D = f.Positive("D");
  v.xtTable = f.Text("xtTable");
  v.FlTable = f.Text("FlTable");
  v.FdTable = f.Text("FdTable");
  ReadIf(false, f, "FiFactor", v.FiFactor, number);
  ReadIf(!diffuser, f, "Characteristic", v.Characteristic, text);
  v.stages = static_cast<std::uint8_t>(f.Integer("stages", 0, 255));
  ReadIf(!diffuser, f, "kW", v.kW, number);
  ReadIf(v.stages == 1, f, "ldratio", v.ldratio, number);
  ReadIf(false, f, "Cn", v.Cn, text);
  ReadIf(false, f, "Fdn", v.Fdn, number);
  ReadIf(false, f, "Fln", v.Fln, number);
  ReadIf(!diffuser, f, "dLwGTable", v.dLwGTable, text);
  v.NoiseAttenuation = f.Number("NoiseAttenuation");
  v.NoiseDistance = f.Number("NoiseDistance");
  v.NoiseIEC = f.Boolean("NoiseIEC");
  ReadIf(!v.NoiseIEC, f, "PipeAtten", v.PipeAtten, number);
  ReadIf(!v.NoiseIEC, f, "PlateAtten", v.PlateAtten, boolean);
  v.NoiseMethod = ReadNoiseMethod(f, IEC60534_8_3_2010::kMethodName);
  return v;
}

IEC_CompressibleProcessData ReadProcess(const json& input, bool diffuser) {
  const xJsonFields f(
      input, "process",
      {"Fluid", "T", "M", "nu", "gamma", "Z", "pa", "p1", "p2", "Q", "D1", "D2", "tp2",
       "PipeDensity", "PipeSoundSpeed"});
  const auto number = [&](const char* n) { return f.Number(n); };
  IEC_CompressibleProcessData p;
  if (f.Has("Fluid")) p.Fluid = f.Text("Fluid");
  p.T = f.Number("T");
  p.M = f.Number("M");
  p.nu = f.Number("nu");
  p.gamma = f.Number("gamma");
  p.Z = f.Number("Z");
  p.pa = f.Number("pa");
  ReadIf(!diffuser, f, "p1", p.p1, number);
  p.p2 = f.Number("p2");
  p.Q = f.Number("Q");
  ReadIf(!diffuser, f, "D1", p.D1, number);
  p.D2 = f.Number("D2");
  p.tp2 = f.Number("tp2");
  const auto positive = [&](const char* n) { return f.Positive(n); };
  ReadIf(false, f, "PipeDensity", p.PipeDensity, positive);
  ReadIf(false, f, "PipeSoundSpeed", p.PipeSoundSpeed, positive);
  return p;
}

ordered_json Results(const IEC_CompressibleFlow& m) {
  ordered_json out;
  out["Cv"] = m.Cv;
  out["PercentOpen"] = m.PercentOpen;
  out["Noise"] = m.Noise;
  out["Velocity"] = m.Velocity;
  out["Mach"] = m.Mach;
  out["dp"] = m.dp;
  out["dpchoked"] = m.dpchoked;
  out["kWPower"] = m.kWPower;
  out["pf"] = m.pf;
  out["xt"] = m.xt;
  out["SumZeta"] = m.SumZeta;
  out["SumZeta1"] = m.SumZeta1;
  out["pf_flag"] = m.pf_flag;
  out["MultiStage"] = m.MultiStage;
  out["Warnings"] = m.Warnings;
  out["regime"] = m.regime;
  out["eta"] = m.eta;
  out["Wa"] = m.Wa;
  out["fp"] = m.fp;
  out["Lpi"] = m.Lpi;
  out["TL"] = m.TL;
  if (!m.Valve.NoiseMethod.empty()) out["Spectrum"] = SpectrumJson(m.Spectrum);
  return out;
}

}  // namespace

int CliModelGas(xCliContext& context) {
  const xModelInput request = ReadModelInput(context.in);
  const IEC_ValveData valve = ReadValve(request.valve(), request.diffuser);
  const IEC_CompressibleProcessData process = ReadProcess(request.process(), request.diffuser);
  return PrintModelRun<IEC_CompressibleFlow, IECGas_Diffuser>(context, request.diffuser, valve,
                                                              process, Results);
}
