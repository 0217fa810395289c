#pragma once
// Sizing of a liquid duty with the incompressible flow model (IEC 60534-2-1)
// and the hydrodynamic noise prediction.
#include "models/IEC60534_Liquid.h"
#include "sizing/uCalculation_Phase.h"

class xCalculation_Liquid : public xCalculation_Phase {
 public:
  void SelectValve(const xPageArgs& Args, xQuery& Valves) override;
  /// Second pass: no condition above 10 m/s at the outlet port.
  void SizeValve(const xPageArgs& Args, xQuery& Valves) override;
  void CalculateValve(const xPageArgs& Args) override;
  void SizeDiffuser(const xPageArgs& Args, xQuery& Diffusers, std::uint8_t Plates,
                    std::uint8_t Plate) override;
  void SelectDiffuser(const xPageArgs& Args, xQuery& Diffusers, std::uint8_t Plates,
                      std::uint8_t Plate) override;
};

/// The liquid model's process record of `condition` as CalculateValve reads
/// it (pressures kPa(a) with the valve outlet p2, flow m³/h, density kg/m³).
IEC60534_Liquid::IEC_IncompressibleProcessData LiquidConditionRecord(const xPageArgs& Args,
                                                                     pugi::xml_node process,
                                                                     pugi::xml_node condition);
