#pragma once
// The model duties of the tests as `dorvik model liquid|gas` read them.
#include <nlohmann/json.hpp>

#include "models/IEC60534_Gas.h"
#include "models/IEC60534_Liquid.h"

/// A liquid valve and duty as the command's JSON.
inline nlohmann::json LiquidModelJson(const IEC60534_Liquid::IEC_ValveData& v,
                                      const IEC60534_Liquid::IEC_IncompressibleProcessData& p) {
  return {{"valve",
           {{"Style", "IEC_Globe"},
            {"Cv", v.Cv},
            {"Dnom", v.Dnom},
            {"D", v.D},
            {"FlTable", v.FlTable},
            {"FdTable", v.FdTable},
            {"FiFactor", v.FiFactor},
            {"Characteristic", v.Characteristic},
            {"stages", v.stages},
            {"kW", v.kW},
            {"EtaF", v.EtaF},
            {"DeltaLF", v.DeltaLF},
            {"NoiseAttenuation", v.NoiseAttenuation},
            {"NoiseDistance", v.NoiseDistance},
            {"NoiseIEC", v.NoiseIEC},
            {"NoiseMethod", v.NoiseMethod}}},
          {"process",
           {{"Fluid", p.Fluid},
            {"T", p.T},
            {"rho", p.rho},
            {"Pv", p.Pv},
            {"Pc", p.Pc},
            {"nu", p.nu},
            {"c", p.c},
            {"p1", p.p1},
            {"p2", p.p2},
            {"Q", p.Q},
            {"di1", p.di1},
            {"di2", p.di2},
            {"do2", p.do2}}}};
}

/// A gas valve and duty as the command's JSON, without a diffuser.
inline nlohmann::json GasModelJson(const IEC60534_Gas::IEC_ValveData& v,
                                   const IEC60534_Gas::IEC_CompressibleProcessData& p) {
  return {{"valve",
           {{"Cv", v.Cv},
            {"Dnom", v.Dnom},
            {"D", v.D},
            {"xtTable", v.xtTable},
            {"FlTable", v.FlTable},
            {"FdTable", v.FdTable},
            {"FiFactor", v.FiFactor},
            {"Characteristic", v.Characteristic},
            {"stages", v.stages},
            {"kW", v.kW},
            {"ldratio", v.ldratio},
            {"Cn", v.Cn},
            {"Fdn", v.Fdn},
            {"Fln", v.Fln},
            {"dLwGTable", v.dLwGTable},
            {"NoiseAttenuation", v.NoiseAttenuation},
            {"NoiseDistance", v.NoiseDistance},
            {"NoiseIEC", v.NoiseIEC},
            {"NoiseMethod", v.NoiseMethod},
            {"PipeAtten", v.PipeAtten},
            {"PlateAtten", v.PlateAtten}}},
          {"process",
           {{"Fluid", p.Fluid},
            {"T", p.T},
            {"M", p.M},
            {"nu", p.nu},
            {"gamma", p.gamma},
            {"Z", p.Z},
            {"pa", p.pa},
            {"p1", p.p1},
            {"p2", p.p2},
            {"Q", p.Q},
            {"D1", p.D1},
            {"D2", p.D2},
            {"tp2", p.tp2}}},
          {"diffuser", false}};
}
