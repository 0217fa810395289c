#pragma once
// The duties of the current IEC noise editions' worked examples, shared by
// the model tests and the benchmarks.
#include "GasExamples.h"
#include "models/IEC60534_8_3_2010.h"
#include "models/IEC60534_8_4_2015.h"

/// The gas of IEC 60534-8-3:2010 Annex A (p1 = 1000 kPa, T1 = 450 K,
/// ρ1 = 5.3 kg/m³ through Z, γ = 1.22, M = 19.8) through its ported cage
/// valve (FLP ÷ FP = 0.792 ÷ 0.984, Fd = 0.30, Aη = −3.8) into a steel pipe
/// with an 8 mm wall.
inline IEC60534_8_3_2010::rAerodynamicNoiseInputs AnnexA(double m, double p2, double C, double d,
                                                         double Di) {
  IEC60534_8_3_2010::rAerodynamicNoiseInputs in;
  in.m = m;
  in.p1 = 1000;
  in.p2 = p2;
  in.T1 = 450;
  in.gamma = 1.22;
  in.M = 19.8;
  in.Z = 1000 * 19.8 / (5.3 * 8.314 * 450);
  in.Cv = C;
  in.FL = kAnnexAFL;
  in.Fd = 0.30;
  in.d = d;
  in.Di = Di;
  in.ts = 8;
  in.Aeta = -3.8;
  return in;
}

/// Water at 20 °C through a 100 mm valve (Cv 90, FL 0.92, Fd 0.42) into a
/// 107.1 mm steel pipe of 3.6 mm wall: p1 = 1000 kPa, 40 kg/s.
inline IEC60534_8_4_2015::rHydrodynamicNoiseInputs Water(double p2, double xFz) {
  IEC60534_8_4_2015::rHydrodynamicNoiseInputs in;
  in.m = 40;
  in.p1 = 1000;
  in.p2 = p2;
  in.pv = 2.32;
  in.rho = 997;
  in.c = 1400;
  in.Cv = 90;
  in.FL = 0.92;
  in.Fd = 0.42;
  in.xFz = xFz;
  in.d = 100;
  in.Di = 107.1;
  in.ts = 3.6;
  return in;
}
