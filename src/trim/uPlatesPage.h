#pragma once
// The restriction plates page without its window: up to three plates
// (catalogue diffusers) in the outlet line behind the valve, their sizes and
// flow coefficients, and the pressures between valve and plates. The phase
// calculation sizes and calculates each plate and writes the plate data and
// the intermediate pressures into the item.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "item/uPageArgs.h"
#include "item/uPageManagement.h"
#include "reference/uDatabase.h"
#include "sizing/uCalculation_Phase.h"

inline constexpr const char* kP1GreaterThanP2 = "P1 must be greater than P2.";
inline constexpr int kMaxPlates = PhaseItem::kMaxItemPlates;

/// A plate size offered in a size list: its text and the line size it fits.
struct rPlateSize {
  std::string Display;
  double LineSize = 0;
};

/// The rows of one plate's column.
struct rPlateData {
  std::string Size;
  double Cv = 0;
  double MaxPressureRatio = 0;
  double MaxVelocity = 0;
  double MaxNoise = 0;
  /// The plate is louder than the process allows.
  bool NoiseError = false;
  std::string Comment;
  double CvMultiplier = 1;
  double ModifiedCv = 0;
};

/// Plates are offered for gas and for liquid that does not flash (vapour
/// pressure above the outlet pressure in any condition); not for two-phase.
bool PlatesAllowed(pugi::xml_node process);

class xPlatesPage {
 public:
  /// Opens the diffuser catalogue and the outlet pipe's nominal size, then
  /// loads the plates by the management flags (the page's initialisation).
  explicit xPlatesPage(const xPageArgs& args);

  /// Plates for this item at all (the list is disabled otherwise).
  bool Allowed() const { return allowed_; }
  int Plates() const { return plates_; }
  const std::vector<rPlateSize>& SizeList(int plate) const { return sizeLists_.at(plate - 1); }
  /// The flow coefficients offered for the plate's size, ascending.
  const std::vector<double>& CvList(int plate) const { return cvLists_.at(plate - 1); }
  rPlateData PlateData(int plate) const;
  /// One row per condition: title, p1, the pressures between valve and
  /// plates (p2 …), pout, as shown.
  std::vector<std::vector<std::string>> PressureRows() const;

  /// The number of plates changed (0 to 3): every plate takes its largest
  /// size and is sized for it.
  void SetPlateCount(int count);
  /// A plate's size changed: the neighbours' lists follow and the plate is sized.
  void ChoosePlateSize(int plate, const std::string& size);
  /// A plate's flow coefficient changed.
  void ChoosePlateCv(int plate, double cv);
  /// A plate's Cv multiplier was typed.
  void SetCvMultiplier(int plate, double multiplier);

  /// Writes the number of plates, the multipliers and the figures of `p2`.
  void SaveData();
  /// Every condition still has a drop across the valve.
  bool CheckPressures() const;
  /// Before the page is left either way: throws "P1 must be greater than
  /// P2." when a plate takes the valve's whole drop or more.
  void CheckBeforeLeaving() const;

  xPageArgs Args;

 private:
  xPageManagement& Management();
  void LoadPlates();
  void FillSizeList(int plate, double low, double high);
  double LineSizeOf(int plate) const;
  void PlateSizeChanged(int plate);
  void RecalculatePlates();
  void ReadPlate(int plate);
  void ChangeCount(int count);
  void MarkValveStale();

  pugi::xml_node process_;
  std::string phase_;
  bool allowed_ = true;
  bool loading_ = false;
  int plates_ = 0;
  double nomPipeSize_ = 0;
  double maxNoise_ = 0;
  xQuery diffusers_;
  std::unique_ptr<xCalculation_Phase> calculation_;
  std::array<std::vector<rPlateSize>, kMaxPlates> sizeLists_;
  std::array<std::vector<double>, kMaxPlates> cvLists_;
  std::array<std::string, kMaxPlates> size_;
  std::array<double, kMaxPlates> cv_{};
  std::array<double, kMaxPlates> multiplier_{1, 1, 1};
  std::unique_ptr<xPageManagement> ownManagement_;
  /// Line size of every plate size of the catalogue.
  std::vector<rPlateSize> allSizes_;
};
