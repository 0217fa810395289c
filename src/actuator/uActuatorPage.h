#pragma once
// What the actuator page does, without the window: the service and catalogue
// lists and their rules, the defaults of a new sizing, the seat loading and
// packing friction look-ups, saving the page into the item's actuator section
// and sizing it. The window (TActuatorPage) shows this state and forwards the
// user's changes to it; the `actuator` command runs the same steps.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actuator/uActuatorChoice.h"
#include "item/uGridObj.h"
#include "item/uPageArgs.h"
#include "platform/uUserDialogs.h"
#include "reference/uDatabase.h"

class xPageManagement;

/// A drop-down list of the page: its entries and the selected one.
struct xActuatorChoiceList {
  std::vector<std::string> Items;
  int ItemIndex = -1;  ///< -1: nothing selected

  /// The selected text; "" when nothing is selected.
  std::string Text() const;
  /// Selects `text`; false (and nothing selected) when it is not offered.
  bool Select(const std::string& text);
  /// Selects the first entry (nothing for an empty list).
  void SelectFirst();
  int IndexOf(const std::string& text) const;
};

/// What the service conditions rule out.
struct rServiceLimits {
  bool graphiteOnly = false;  ///< only "Graphite Braid" packing (above 250 °C)
  bool noasme6 = false;       ///< the tightest shut-off class is not offered
  bool nosoftseat = false;    ///< soft seats are not offered
};
/// The limits of a maximum design pressure `Pbar` [bar(a)] and temperature `TdegC` [°C].
rServiceLimits ServiceLimits(double Pbar, double TdegC);

/// The seat materials offered: the metal seats of the catalogue for every
/// shut-off class, and the soft seat unless `nosoftseat`. `catalogue` is the
/// seat material list of the reference data, soft seat last.
std::vector<std::string> SeatMaterialsOffered(bool nosoftseat,
                                              const std::vector<std::string>& catalogue);

/// The numeral of a shut-off class text: "VI" for "ASME VI" or "Class VI".
std::string ShutOffNumeral(const std::string& shutOffClass);

/// A balanced plug at class II and 200 °C or more is an unusual combination.
bool UnusualInput(bool balanced, const std::string& shutOffClass, double highestTempC);

/// True when the standard size `stdact` is not in `sizes`, or comes before
/// the selected entry.
bool Oversized(const std::vector<std::string>& sizes, const std::string& stdact, int selected);

/// The page after the actuator page: the trim design for a multi-stage trim.
std::string ActuatorNextPage(pugi::xml_node process);

/// How one force of the table is shown: an arrow, its colour and a hint.
struct rForceShown {
  bool visible = false;
  bool up = false;
  int colour = 0;  ///< 0 black (no problem), 1 blue (suggested solution), 2 red (possible problem)
  double value = 0;  ///< magnitude in the user's force (seat: force per distance) unit
  std::string hint;
};

class xActuatorPage {
 public:
  /// Fills the lists and cells from the item and the reference data, starting
  /// a new sizing when the item asks for one (`ActuatorReset`) or has no
  /// actuator yet, sizing the stored actuator again when `ActuatorRecalc` is
  /// set. Throws xError for an unreadable item or a database failure.
  explicit xActuatorPage(const xPageArgs& args);
  ~xActuatorPage();
  xActuatorPage(const xActuatorPage&) = delete;
  xActuatorPage& operator=(const xActuatorPage&) = delete;

  // Handlers of the page's controls.
  void FailActionChanged();
  void TypeChanged();
  void SizeChanged();
  void SpringChanged();
  void ShutOffClassChanged();
  void SeatMaterialChanged();
  void PackingMaterialChanged();
  void SupplyUnitChanged();
  void BalancedChanged();
  /// A cell was typed into; `strokeCell` for the valve's stroke.
  void CellEdited(bool strokeCell);
  void ResetSizing();
  /// "Size Actuator": of the selected type, the smallest size and within it
  /// the lightest spring whose force table has no possible problem is chosen
  /// and sized. When none suffices the largest is kept and a notice names its
  /// problems; when the type offers none for the valve's stroke, nothing
  /// changes and a notice says so.
  rActuatorChoice SizeFromCatalogue();

  /// Writes the page into `process`/`actuator` (and `units`/`airsupply`).
  void SaveData();
  /// Saves unless loading, sizes the actuator and clears the item's
  /// ActuatorReset and ActuatorRecalc flags. Nothing while defaults are set.
  void RecalculateActuator();

  /// The force of model row `row` (1..7) and column `col` (1..6) as stored in the item.
  rForceShown ShownForce(int row, int col) const;
  /// `actuator`/`thrust` in the user's force unit.
  double RequiredThrust() const;

  /// Hands a cell to the grid that shows it; the page keeps using it.
  std::unique_ptr<xGridObj> ReleaseCell(xGridObj* cell);

  xPageArgs Args;
  xActuatorChoiceList LookupPressure, listFailAction, listShutOffClass, listSeatMaterial,
      listPackingMaterial, listActType, listActSize, listActSpring;
  /// `gridInput`: shut-off pressure, supply pressure.
  xGridObj* gridInput[2] = {};
  /// `gridValve` rows 2..7: seat loading, packing friction, stroke, seat,
  /// stem and sleeve diameter; rows 0 and 1 are the texts below.
  xGridObj* gridValve[8] = {};
  std::string ValveName, FlowDirection;
  xGridObj* gridSpring[2] = {};    ///< maximum spring force, spring rate
  xGridObj* gridCylinder[2] = {};  ///< piston area above, below [cm²]
  bool PressureBalanced = false;
  bool WarningVisible = false;
  std::string ActModel, ActAction;
  std::string LabelPressUnit, ForceUnit, RateUnit, DistanceUnit;
  std::string ImgClosedLocation, ImgOpenLocation;

  bool Loading = false;
  bool SettingDefaults = false;
  int FilterLevel = 0;
  std::string phase;
  double MaxStroke = 0;  ///< [mm]
  bool nosoftseat = false;
  bool noasme6 = false;

  /// Called when the drawings' locations have changed.
  std::function<void()> OnPicturesChanged;
  /// What the page told the user, in order (also shown through Args.Dialogs).
  std::vector<std::string> Notices;

 private:
  void FillServiceLists();
  void ApplyServiceLimits();
  void CreateCells();
  void LoadInputs();
  void LoadActuator();
  bool SelectFromChild(pugi::xml_node element, const char* name, xActuatorChoiceList& list,
                       void (xActuatorPage::*changed)());
  bool ReadGridValue(pugi::xml_node element, const char* name, xGridObj* cell);
  void OpenCatalogue();
  void FilterActuators(int level);
  std::vector<std::string> CatalogueColumn(const char* column);
  std::vector<rCatalogueActuator> CatalogueOfType();
  void LookUpPictures();
  void SelectSizeOrFirst(const std::string& size);
  void QuerySeatLoading();
  void QueryPackingFriction();
  void CheckUnusualInput();
  void SizeWithWhatIsShown();
  /// Sets the trim reset when the saved actuator stroke is no longer `before`.
  void StrokeSaved(const std::string& before);
  void Notify(const std::string& text, xMessageKind kind = xMessageKind::Information);
  void SetCell(xGridObj* cell, double value);
  double ToDistance(double mm) const;
  double FromDistance(double value) const;
  double ToForce(double N) const;
  double FromForce(double value) const;
  xPageManagement& Management();
  pugi::xml_node Process() const;
  pugi::xml_node Actuator();
  pugi::xml_node Valve() const;
  std::string UnitOf(const char* name) const;

  xGridObj* NewCell(bool editable, bool showchanged);
  std::vector<std::unique_ptr<xGridObj>> owned_;
  std::unique_ptr<xPageManagement> ownManagement_;
  std::unique_ptr<xQuery> catalogue_;
  std::vector<std::string> seatCatalogue_;
  bool seatRequery_ = false, packingRequery_ = false, sizeRequery_ = false;
};
