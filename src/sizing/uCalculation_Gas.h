#pragma once
// Sizing of a gas duty with the compressible flow model (IEC 60534-2-1) and
// the aerodynamic noise prediction (IEC 60534-8-3).
#include "models/IEC60534_Gas.h"
#include "sizing/uCalculation_Phase.h"

class xCalculation_Gas : public xCalculation_Phase {
 public:
  void SelectValve(const xPageArgs& Args, xQuery& Valves) override;
  /// Second pass: no condition above Mach 0.3 at the outlet port.
  void SizeValve(const xPageArgs& Args, xQuery& Valves) override;
  void CalculateValve(const xPageArgs& Args) override;
  void SizeDiffuser(const xPageArgs& Args, xQuery& Diffusers, std::uint8_t Plates,
                    std::uint8_t Plate) override;
  void SelectDiffuser(const xPageArgs& Args, xQuery& Diffusers, std::uint8_t Plates,
                      std::uint8_t Plate) override;
};

/// The gas model's process record of `condition` as CalculateValve reads it
/// (pressures kPa(a) with the valve outlet p2, flow m³/h at 101.325 kPa(a)
/// and 288.15 K, temperature K).
IEC60534_Gas::IEC_CompressibleProcessData GasConditionRecord(const xPageArgs& Args,
                                                             pugi::xml_node process,
                                                             pugi::xml_node condition);
