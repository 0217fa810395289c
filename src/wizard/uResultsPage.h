#pragma once
// The results page without its window: the catalogue valves that fit the
// item's specification, the choice among them (automatic sizing, a size and
// one of its flow coefficients, or a bespoke valve) and the results every
// condition shows. Every choice runs the phase calculation, which writes the
// `valve` section and the condition results into the item.
#include <memory>
#include <string>
#include <vector>

#include "item/uPageArgs.h"
#include "item/uPageManagement.h"
#include "reference/uDatabase.h"
#include "sizing/uCalculation_Phase.h"
#include "sizing/uCharacteristic.h"
#include "sizing/uValveChoice.h"

inline constexpr const char* kNoValvesFound = "No valves found.";
inline constexpr const char* kBespokeLostQuestion =
    "Are you sure you want to continue? Bespoke valve data will be lost.";

/// What ShowChoice did when the page opened.
enum class eShowChoice {
  AutoSized,              ///< no valve yet, a process change, or a stored valve the catalogue no longer offers
  BespokeRecalculated,    ///< a bespoke valve after a change
  BespokeShown,           ///< a bespoke valve, nothing changed
  CatalogueRecalculated,  ///< the stored catalogue valve, selected again after a change
  CatalogueShown,         ///< the stored catalogue valve, nothing changed
};

/// One row of the results grid: caption, element under `condition`, and the
/// unit shown beside it.
struct rResultRow {
  std::string Caption;
  std::string Element;
  std::string Unit;
  /// Notes are plain texts; the other rows hold numbers.
  bool Note = false;
};

/// What one grid cell shows for a condition.
struct rResultCell {
  double Value = 0;
  int SigFigs = 3;
  bool Error = false;
  /// Shown instead of the number (">100", "<70", "N/A"; or the raw text of
  /// an element that is not a number).
  std::string Text;
  bool IsNumber = true;
};

/// The rows of the results grid after the title row, for `phase`.
std::vector<rResultRow> ResultRows(const xPageArgs& args, const std::string& phase);
/// The cell of `element` (a path such as "liquid/flow") under `condition`.
rResultCell ResultCell(pugi::xml_node condition, const std::string& element);

/// "Noise method: " and the method the item's noise results come from:
/// the current IEC edition of the phase when the item chose it, else "Standard".
std::string NoiseMethodCaption(pugi::xml_node process, const std::string& phase);
/// The third-octave noise spectrum of condition `index` (0 first); empty
/// when the condition has none (the described method, a flashing outlet).
std::vector<rSpectrumBand> ConditionSpectrum(pugi::xml_node process, int index);

class xResultsPage {
 public:
  /// Reads the specification (creating missing elements where the
  /// specification page puts them) and opens the catalogue query.
  explicit xResultsPage(const xPageArgs& args);

  /// The catalogue offers no valve for the specification.
  bool NoValves() const { return Valves.RecordCount() == 0 && !Valves.Filtered(); }
  /// "Next >" leads to the actuator page only for a linear-actuator valve.
  bool NextEnabled() const;
  /// "Auto Size..." followed by every valve size of the catalogue in row order.
  std::vector<std::string> SizeList() const;
  /// The flow coefficients offered for the chosen size, in the item's unit (4 figures).
  std::vector<std::string> CvDisplay() const;
  /// The catalogue model of the current row (the valve filter's first).
  std::string ModelName() const;
  bool Bespoke() const;

  /// Runs what the page does when it opens, by the management flags.
  eShowChoice ShowChoice();
  /// The size list changed to `size` ("Auto Size..." sizes automatically).
  /// `byUser`: the user made the change, so the valve is calculated.
  void ChooseSize(const std::string& size, bool byUser = true);
  /// The flow coefficient at `index` of the Cv list was chosen.
  void ChooseCv(int index, bool byUser = true);
  /// The catalogue row of `size` with the flow coefficient `maxCv` (a
  /// `MaxCv` text) chosen as the user chooses them in the two lists, from
  /// the installed performance's alternatives. Throws xError "No valves
  /// found." when the size does not offer that coefficient.
  void ChooseCatalogueValve(const std::string& size, const std::string& maxCv);
  /// Calculates the valve the item describes (a bespoke valve's edited data).
  void Recalculate();
  /// The valve summary closed with OK.
  void BespokeEdited();
  /// The "Bespoke Valve" box changed (after the user confirmed a clearing):
  /// a cleared box brings back the automatically sized catalogue valve.
  void SetBespoke(bool on);

  xPageArgs Args;
  pugi::xml_node Process;
  std::string Phase;
  xQuery Valves;
  std::unique_ptr<xCalculation_Phase> Calculation;
  xCharacteristic Characteristic;
  /// The size list's selection ("Auto Size..." or a size).
  std::string SelectedSize = kAutoSize;
  /// The distinct MaxCv texts of the chosen size, ascending, and the one chosen.
  std::vector<std::string> CvList;
  int SelectedCv = -1;

 private:
  xPageManagement& Management();
  void SizeFilter();
  void ValveFilter();
  void FillCvList();
  void SelectCurrent();
  /// Characteristic graph stored, valve and results no longer stale, the
  /// trim to redo when the valve or the process changed since `before`.
  void Calculated(const rValveBefore& before);
  /// The characteristic graph of the valve now in the item, for the datasheet.
  void StoreGraph();

  std::unique_ptr<xPageManagement> ownManagement_;
  std::vector<std::string> sizes_;
  std::vector<double> cvValues_;
};
