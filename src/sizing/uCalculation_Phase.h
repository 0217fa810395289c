#pragma once
// The phase calculations: the choice of a catalogue valve for an item, the
// results of every operating condition, and the restriction plates
// (diffusers) downstream of the valve. The objects hold no data: the item
// document is the only state, read and written through the page arguments.
#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "reference/uDatabase.h"
#include "item/uItemDocument.h"
#include "item/uPageArgs.h"
#include "models/uCurves.h"
#include "models/uNoiseSpectrum.h"

class xCalculation_Phase {
 public:
  virtual ~xCalculation_Phase() = default;

  /// Copies the current row of `Valves` into the item's `valve` section, then
  /// CalculateValve.
  virtual void SelectValve(const xPageArgs& Args, xQuery& Valves) = 0;
  /// Chooses the valve: the first preferred (`UpStop`) row that no condition
  /// opens fully, then from that row on the first one that is also not too
  /// fast. Leaves `Valves` on the chosen row (on the last one calculated when
  /// none qualifies; at its end when no row was calculated) and that valve and
  /// its results in the item.
  virtual void SizeValve(const xPageArgs& Args, xQuery& Valves) = 0;
  /// Calculates every condition for the valve of the item's `valve` section
  /// and writes the results under each `condition`. Throws the converters'
  /// and the flow model's errors; results of earlier conditions stay.
  virtual void CalculateValve(const xPageArgs& Args) = 0;
  /// Chooses the diffuser of plate `Plate` of `Plates` among the rows of
  /// `Diffusers` (ascending Cv) and leaves it selected.
  virtual void SizeDiffuser(const xPageArgs& Args, xQuery& Diffusers, std::uint8_t Plates,
                            std::uint8_t Plate) = 0;
  /// Calculates the current diffuser row as plate `Plate` for every condition
  /// and writes the plate's data and the pressure before it.
  virtual void SelectDiffuser(const xPageArgs& Args, xQuery& Diffusers, std::uint8_t Plates,
                              std::uint8_t Plate) = 0;
  /// Without plates the valve outlet is the installation outlet: every
  /// condition's `p2` takes the text of its `pout`.
  virtual void SelectNoDiffuser(const xPageArgs& Args);

 protected:
  /// True when the item's results (just written) make the current row acceptable.
  using Acceptance = std::function<bool(pugi::xml_node process)>;
  /// The two passes of SizeValve; `secondPass` adds the phase's speed limit.
  void SizeValveInPasses(const xPageArgs& Args, xQuery& Valves, const Acceptance& secondPass);
  /// The plate sizing shared by the liquid and gas forms.
  void SizeDiffuserByPressure(const xPageArgs& Args, xQuery& Diffusers, std::uint8_t Plates,
                              std::uint8_t Plate);
};

/// The calculation of the item phase `phase` ("Liquid", "Gas", "Two Phase";
/// "TwoPhase" too). Throws xError for another text.
std::unique_ptr<xCalculation_Phase> CreatePhaseCalculation(const std::string& phase);

// Item-document helpers shared by the three phase calculations.
namespace PhaseItem {

/// The item's `process` element; xError when the item has none.
pugi::xml_node Process(const xPageArgs& Args);
/// The `condition` elements in document order.
std::vector<pugi::xml_node> Conditions(pugi::xml_node process);
/// A unit name of `process`/`units` (path such as "pressure" or "flow/gas").
std::string Unit(pugi::xml_node process, const char* path);
/// Sets the converter's atmospheric pressure from `atmpressure` (standard
/// atmosphere when the item has none).
void SetAtmosphere(const xPageArgs& Args, pugi::xml_node process);
/// A pressure of `parent` in the item's unit, converted into kPa(a).
double PressureKPa(const xPageArgs& Args, pugi::xml_node process, pugi::xml_node parent,
                   const char* name);
/// A pressure difference [kPa] in the item's pressure unit.
double PressureDifference(const xPageArgs& Args, pugi::xml_node process, double kPa);
/// Writes a column value into `valve`/`name` as it is: text, number in the
/// user's format, or empty for null.
void CopyColumn(pugi::xml_node valve, const char* name, const xValue& value);
/// As CopyColumn, with `fallback` written for a null column.
void CopyColumnOr(pugi::xml_node valve, const char* name, const xValue& value,
                  const std::string& fallback);
/// The valve section columns every phase copies the same way; `diameter`
/// comes from the column `diameterColumn`.
void CopyCommonColumns(const xPageArgs& Args, pugi::xml_node process, pugi::xml_node valve,
                       const xQuery& Valves, const char* diameterColumn);
/// The liquid power and noise columns: liquidpower, etaf, deltalf.
void CopyLiquidColumns(pugi::xml_node valve, const xQuery& Valves);
/// The characteristic to calculate with: `valve`/`characteristic`, or the
/// item's own `valvechar` for "<user defined>".
std::string Characteristic(pugi::xml_node process, pugi::xml_node valve);
/// Characteristic(process, valve) as a curve of the opening. Throws xError
/// naming the element the curve is held in when it is missing or cannot be
/// read ("The valve characteristic (valve/characteristic) is missing.").
xBezierCurve CharacteristicCurve(pugi::xml_node process, pugi::xml_node valve);
/// The item's own characteristic (`valvechar`), which the trim sections
/// follow, as a curve; refused as CharacteristicCurve refuses.
xBezierCurve ItemCharacteristicCurve(pugi::xml_node process);
/// `valve`/`stages` as a whole number, 0 when missing.
int Stages(pugi::xml_node valve);
/// The valve record fields every flow model reads the same way from `valve`.
template <class ValveData>
void ReadValveCore(pugi::xml_node process, pugi::xml_node v, ValveData& valve) {
  valve.Cv = ReadChildFloat(v, "maxcv");
  valve.Dnom = ReadChildFloat(v, "diameter");
  valve.D = ReadChildFloat(v, "actualdiameter");
  valve.FlTable = ReadChildText(v, "fl");
  valve.FdTable = ReadChildText(v, "fd");
  valve.FiFactor = ReadChildFloat(v, "fifactor");
  CharacteristicCurve(process, v);  // refused here, where the element can be named
  valve.Characteristic = Characteristic(process, v);
  valve.stages = static_cast<std::uint8_t>(Stages(v));
}
/// The item's noise settings, with the defaults its pages create.
bool NoiseIEC(pugi::xml_node process);
double MaxNoise(pugi::xml_node process);
bool PlatesFitted(pugi::xml_node process);
/// The most restriction plates an item holds.
inline constexpr int kMaxItemPlates = 3;
/// The restriction plates of `plates`/`number` (0 when missing), brought into
/// 0 to kMaxItemPlates, with what became of a stored count outside: "The
/// plate count (plates/number) is 4; an item has 0 to 3 restriction plates,
/// so 3 are used." Throws xError naming the element for a text that is not
/// a number.
struct rPlateCount {
  int Count = 0;
  std::string Notice;  ///< empty when the stored count was kept
};
rPlateCount PlateCount(pugi::xml_node process);

// Result writers (all clear the attributes and write sigfigs 3).
void WriteResultTo(pugi::xml_node condition, const char* name, double value, bool error = false);
void WritePercentOpen(pugi::xml_node condition, double percentOpen);
void WriteNoise(pugi::xml_node condition, double noise, double maxNoise);
void WriteWarnings(pugi::xml_node condition, const std::vector<std::string>& warnings);
/// The first results of every phase: vc, percentopen, noise and dp [Cv, %, dB(A), kPa].
void WriteCommonResults(const xPageArgs& Args, pugi::xml_node process, pugi::xml_node condition,
                        double Cv, double percentOpen, double noise, double maxNoise, double dp);
/// Writes `value` as the element's text and sets `sigfigs` 3, other attributes untouched.
void WritePressureKeepingAttributes(pugi::xml_node element, double value);

/// The noise method the item chose (process/noisemethod), when it is
/// `edition`, the current edition for the phase being sized; otherwise empty:
/// "Standard", absent or another phase's edition keep the described method.
std::string NoiseMethod(pugi::xml_node process, const char* edition);
/// The current edition sizing uses for `phase` ("Liquid" or "Gas") when the
/// item chose it; empty when the described method gives the noise.
std::string NoiseMethodUsed(pugi::xml_node process, const std::string& phase);
/// Writes the condition's third-octave noise spectrum as `noisespectrum`:
/// frequency and level pairs, each number followed by a backslash, with "."
/// decimals; removes it when there is none.
void WriteNoiseSpectrum(pugi::xml_node condition, const std::vector<rSpectrumBand>& spectrum);
/// The spectrum WriteNoiseSpectrum wrote; empty when there is none or the
/// text is not a list of number pairs.
std::vector<rSpectrumBand> ReadNoiseSpectrum(pugi::xml_node condition);

/// The noise settings of `process` into a valve record of any phase.
double NoiseDistance(pugi::xml_node process);
double NoiseAttenuation(pugi::xml_node process);
double PipeAtten(pugi::xml_node process);
template <class ValveData>
void ReadNoiseSettings(pugi::xml_node process, ValveData& valve) {
  valve.NoiseDistance = NoiseDistance(process);
  valve.NoiseAttenuation = NoiseAttenuation(process);
  valve.NoiseIEC = NoiseIEC(process);
  valve.PipeAtten = PipeAtten(process);
}

/// The plate's Cv multiplier, 1 when it has none.
double PlateMultiplier(pugi::xml_node plate);
/// The plate's data after its conditions were calculated: catalogue row,
/// modified Cv and the largest pressure ratio, noise and velocity [m/s].
void WritePlate(const xPageArgs& Args, pugi::xml_node process, pugi::xml_node plate,
                const xQuery& Diffusers, double cvModified, double maxPr, double maxNoise,
                double maxVelocity);

/// `process`/`plates`/"plate%d".
pugi::xml_node PlateElement(pugi::xml_node process, int plate);
/// The name of the pressure after plate k-1: "p%d" with k + 1.
std::string PlatePressureName(int k);
/// The outlet of plate `Plate` of `Plates`: `pout` for the last plate.
std::string PlateOutletName(int Plates, int Plate);
/// A constant Bézier curve at `value` over the whole opening.
std::string ConstantCurve(double value);

inline constexpr double kMaxLiquidVelocity = 10.0;  ///< m/s at the outlet port
inline constexpr double kMaxMach = 0.3;             ///< outlet port Mach number

}  // namespace PhaseItem
