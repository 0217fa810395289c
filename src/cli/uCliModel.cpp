// dorvik model liquid / liquid-noise: one model run from a JSON object on
// standard input, every result as JSON on standard output. The gas and
// two-phase models have their own files.
#include <nlohmann/json.hpp>

#include <cmath>
#include <istream>
#include <ostream>
#include <set>

#include "cli/uCli.h"
#include "cli/uCliJson.h"
#include "models/IEC60534_8_4.h"
#include "models/IEC60534_8_4_2015.h"
#include "models/IEC60534_Liquid.h"
#include "platform/uErrors.h"

namespace {

using nlohmann::json;
using nlohmann::ordered_json;
using namespace IEC60534_Liquid;

IEC_ValveData ReadValve(const json& input, bool diffuser) {
  const xJsonFields f(input, "valve",
                      {"Style", "FlowDirection", "Cv", "Dnom", "D", "xtTable", "FlTable", "FdTable",
                       "FiFactor", "Characteristic", "stages", "kW", "EtaF", "DeltaLF",
                       "NoiseAttenuation", "NoiseDistance", "NoiseIEC", "PipeAtten", "PlateAtten",
                       "NoiseMethod"});
  const auto number = [&](const char* n) { return f.Number(n); };
  const auto text = [&](const char* n) { return f.Text(n); };
  const auto boolean = [&](const char* n) { return f.Boolean(n); };
  IEC_ValveData v;
  if (f.Has("Style"))
    v.Style = static_cast<IEC_ValveStyle>(
        f.Enumeration("Style", {"IEC_Globe", "IEC_Plug", "IEC_Butterfly", "IEC_Ball"}));
  if (f.Has("FlowDirection"))
    v.FlowDirection =
        static_cast<IEC_FlowDirection>(f.Enumeration("FlowDirection", {"IEC_Over", "IEC_Under"}));
  v.Cv = f.Positive("Cv");
  v.Dnom = f.Positive("Dnom");
  v.D = f.Positive("D");
  ReadIf(false, f, "xtTable", v.xtTable, text);
  v.FlTable = f.Text("FlTable");
  v.FdTable = f.Text("FdTable");
  v.FiFactor = f.Number("FiFactor");
  ReadIf(!diffuser, f, "Characteristic", v.Characteristic, text);
  v.stages = static_cast<std::uint8_t>(f.Integer("stages", 0, 255));
  v.kW = f.Number("kW");
  v.NoiseAttenuation = f.Number("NoiseAttenuation");
  v.NoiseDistance = f.Number("NoiseDistance");
  v.NoiseIEC = f.Boolean("NoiseIEC");
  ReadIf(v.NoiseIEC, f, "EtaF", v.EtaF, number);
  ReadIf(v.NoiseIEC, f, "DeltaLF", v.DeltaLF, text);
  ReadIf(!v.NoiseIEC, f, "PipeAtten", v.PipeAtten, number);
  ReadIf(!v.NoiseIEC, f, "PlateAtten", v.PlateAtten, boolean);
  v.NoiseMethod = ReadNoiseMethod(f, IEC60534_8_4_2015::kMethodName);
  return v;
}

IEC_IncompressibleProcessData ReadProcess(const json& input, bool diffuser, bool iecNoise) {
  const xJsonFields f(
      input, "process",
      {"Fluid", "T", "rho", "Pv", "Pc", "nu", "c", "p1", "p2", "Q", "di1", "di2", "do2",
       "PipeDensity", "PipeSoundSpeed"});
  const auto number = [&](const char* n) { return f.Number(n); };
  IEC_IncompressibleProcessData p;
  if (f.Has("Fluid")) p.Fluid = f.Text("Fluid");
  ReadIf(false, f, "T", p.T, number);
  p.rho = f.Number("rho");
  p.Pv = f.Number("Pv");
  p.Pc = f.Number("Pc");
  p.nu = f.Number("nu");
  ReadIf(iecNoise, f, "c", p.c, number);
  ReadIf(!diffuser, f, "p1", p.p1, number);
  p.p2 = f.Number("p2");
  p.Q = f.Number("Q");
  const auto positive = [&](const char* n) { return f.Positive(n); };
  ReadIf(!diffuser, f, "di1", p.di1, positive);
  ReadIf(!diffuser || iecNoise, f, "di2", p.di2, positive);
  ReadIf(iecNoise, f, "do2", p.do2, positive);
  ReadIf(false, f, "PipeDensity", p.PipeDensity, positive);
  ReadIf(false, f, "PipeSoundSpeed", p.PipeSoundSpeed, positive);
  return p;
}

ordered_json Results(const IEC_IncompressibleFlow& m) {
  ordered_json out;
  out["Cv"] = m.Cv;
  out["PercentOpen"] = m.PercentOpen;
  out["Noise"] = m.Noise;
  out["Velocity"] = m.Velocity;
  out["dp"] = m.dp;
  out["dpchoked"] = m.dpchoked;
  out["dpcavitation"] = m.dpcavitation;
  out["kWPower"] = m.kWPower;
  out["pf"] = m.pf;
  out["Sigma"] = m.Sigma;
  out["Fl"] = m.Fl;
  out["xfz"] = m.xfz;
  out["SumZeta"] = m.SumZeta;
  out["SumZeta1"] = m.SumZeta1;
  out["pf_flag"] = m.pf_flag;
  out["Warnings"] = m.Warnings;
  if (!m.Valve.NoiseMethod.empty()) out["Spectrum"] = SpectrumJson(m.Spectrum);
  return out;
}

int ModelLiquid(xCliContext& context) {
  const xModelInput m = ReadModelInput(context.in);
  const IEC_ValveData valve = ReadValve(m.input["valve"], m.diffuser);
  const IEC_IncompressibleProcessData process =
      ReadProcess(m.input["process"], m.diffuser, valve.NoiseIEC || !valve.NoiseMethod.empty());
  return PrintModelRun<IEC_IncompressibleFlow, IECLiquid_Diffuser>(
      context, m.diffuser, valve, process,
      [](const IEC_IncompressibleFlow& model) { return Results(model); });
}

int ModelLiquidNoise(xCliContext& context) {
  const json input = ReadInput(context.in);
  const xJsonFields f(input, "",
                      {"P1", "P2", "Q", "PV", "xfz", "EtaF", "DeltaLF", "dpchoked", "do2", "di2",
                       "c", "rho", "NoiseDistance", "NoiseAttenuation"});
  rIEC_LiquidNoise data;
  data.P1 = f.Number("P1");
  data.P2 = f.Number("P2");
  data.Q = f.Number("Q");
  data.PV = f.Number("PV");
  data.xfz = f.Number("xfz");
  data.EtaF = f.Number("EtaF");
  data.DeltaLF = f.Text("DeltaLF");
  data.dpchoked = f.Number("dpchoked");
  data.do2 = f.Positive("do2");
  data.di2 = f.Positive("di2");
  data.c = f.Positive("c");
  data.rho = f.Positive("rho");
  data.NoiseDistance = static_cast<int>(f.Integer("NoiseDistance", 0, 1000000));
  data.NoiseAttenuation = f.Number("NoiseAttenuation");
  xIEC_LiquidNoise noise(data);
  noise.Calculate();
  ordered_json out;
  out["Noise"] = noise.Noise;
  CheckFiniteOutput(out);
  context.out << out.dump(2) << "\n";
  return 0;
}

}  // namespace

int CliModel(const std::vector<std::string>& args, xCliContext& context) {
  if (args.size() == 1 && args[0] == "liquid") return ModelLiquid(context);
  if (args.size() == 1 && args[0] == "liquid-noise") return ModelLiquidNoise(context);
  if (args.size() == 1 && args[0] == "gas") return CliModelGas(context);
  if (args.size() == 1 && args[0] == "twophase") return CliModelTwoPhase(context);
  throw xError(
      "Usage: dorvik model liquid|liquid-noise|gas|twophase < INPUT.json   (every number in "
      "calculation units, as dorvik --help lists them)");
}
