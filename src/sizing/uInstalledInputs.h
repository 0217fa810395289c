#pragma once
// The item's `installed` section (under `process`): the line the engineer
// chose for the installed analysis, the positioner resolution, and the
// summary of the last verdict. The section is optional: an item without it is
// analysed in the line fitted from its own conditions.
//
//   <installed>
//     <system>conditions | supply | pump | line</system>
//     <supply unit="bar">4</supply>                 liquid: constant pressure difference
//     <pump><point><flow unit="m³/hr">0</flow><rise unit="bar">6</rise></point>…</pump>
//     <static unit="bar">0.5</static>               elevation and back pressure
//     <lineloss><k>0.002</k></lineloss>             or <dp unit=…>…</dp><flow unit=…>…</flow>
//     <source unit="bar(g)">…</source><sink …>…</sink>   gas: pressures either end of the line
//     <upstream>…</upstream><downstream>…</downstream>   gas: losses either side, as lineloss
//     <resolution>0.5</resolution>                  positioner resolution [% of travel]
//     <verdict>…</verdict>                          the last verdict, see rInstalledSummary
//   </installed>
//
// Pressures and flows are written in the item's units (differences in its
// pressure unit without the atmospheric offset, as the conditions' drops) and
// each element keeps the unit it was written in (attribute `unit`), so a later
// change of the item's units leaves them true. A loss given as k is in kPa per (m³/h)² for
// a liquid and kPa per (kg/h)² for a gas.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "item/uPageArgs.h"

/// Where the line of the analysis comes from.
enum class eInstalledSystem {
  Conditions,  ///< fitted through the item's conditions
  Supply,      ///< liquid: a constant supply pressure difference
  Pump,        ///< liquid: a pump table
  Line,        ///< gas: a source and a sink pressure
};

/// "conditions", "supply", "pump", "line": the stored texts.
const char* InstalledSystemText(eInstalledSystem system);

/// Line losses as k, or as the drop at a stated flow.
struct rLineLoss {
  bool atFlow = false;    ///< given as `dp` at `Q` instead of as `k`
  double k = 0;           ///< [kPa per flow unit²]
  double dp = 0, Q = 0;   ///< [kPa] at [m³/h or kg/h]
  /// k, worked out from the drop at a flow when given so. Throws xError for a
  /// negative k or drop, or a flow that is not above 0.
  double K() const;
};

/// The engineer's inputs, in calculation units (kPa, kPa(a), m³/h for a
/// liquid and kg/h for a gas).
struct rInstalledInputs {
  eInstalledSystem system = eInstalledSystem::Conditions;
  double supply = 0;                        ///< constant supply [kPa]
  std::vector<std::array<double, 2>> pump;  ///< (flow, pressure rise [kPa])
  double staticHead = 0;                    ///< [kPa]
  rLineLoss loss;                           ///< liquid line losses
  double source = 0, sink = 0;              ///< gas line ends [kPa(a)]
  rLineLoss upstream, downstream;           ///< gas losses either side of the valve
  std::optional<double> resolution;         ///< [% of travel]; the rule's default without it
};

/// The verdict the engineer saw last, kept for the quote.
struct rInstalledSummary {
  std::string valve;  ///< "<name> <size>" of the valve analysed
  bool passes = false;
  std::vector<std::string> broken, warnings;
  double gainMin = 0, gainMax = 0, authority = 0;
};

/// The item's stored inputs in calculation units; the defaults (from the
/// conditions) when the item has no `installed` section. Throws xError
/// naming the element for a value that is not a number, an unknown system, a
/// unit the converters do not know, or a system that does not suit the
/// item's phase (a pump for a gas, a source and sink for a liquid).
rInstalledInputs ReadInstalledInputs(const xPageArgs& Args);
/// Writes `inputs` into the item's `installed` section in the item's units,
/// replacing the inputs stored before and keeping the verdict.
void WriteInstalledInputs(const xPageArgs& Args, const rInstalledInputs& inputs);

/// The stored verdict; empty (valve "") when the item has none.
rInstalledSummary ReadInstalledSummary(const xPageArgs& Args);
void WriteInstalledSummary(const xPageArgs& Args, const rInstalledSummary& summary);

/// Converts flows between a unit of the item and the analysis' unit: m³/h
/// for a liquid (mass units at the conditions' mean density), kg/h for a gas
/// (volumes at standard conditions, 101.325 kPa(a) and 288.15 K, with the
/// gas's molar mass).
class xInstalledFlowUnit {
 public:
  explicit xInstalledFlowUnit(const xPageArgs& Args);
  bool Gas() const { return gas_; }
  /// The item's flow unit.
  const std::string& Name() const { return unit_; }
  /// The analysis' unit: "m³/hr" or "kg/hr".
  const char* CalcName() const;
  double ToCalc(const std::string& unit, double value) const;
  /// From the analysis' unit into the item's flow unit.
  double FromCalc(double value) const;

 private:
  xPageArgs args_;
  bool gas_ = false;
  double rho_ = 1;  ///< liquid density, or the gas's standard density [kg/m³]
  std::string unit_;
};
