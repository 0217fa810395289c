#pragma once
// The process pages without their windows: the duty of every operating
// condition, the fluid, the units, the pipes and the noise settings of one
// item, read from and written into the item document. The three pages
// (liquid, gas, two-phase) share one design; a row layout tells what each
// grid row holds.
//
// The page keeps everything it shows, including the fluid's constants, in
// memory until SaveData: "< Back" does not save, so an item left that way
// keeps its old unit names together with values in those units.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "item/uPageArgs.h"

class xLiquid;
class xGas;

enum class xProcessKind { Liquid, Gas, TwoPhase };

/// What one grid row holds.
enum class xRowKind {
  Title,
  Pressure,      ///< `p1`, in the pressure unit
  PressureOut,   ///< `pout`, outlet pressure, or the drop when "Pressure Drop" is checked
  Temperature,   ///< `temp`
  LiquidFlow,    ///< in the liquid flow unit
  GasFlow,       ///< in the gas flow unit
  Density,       ///< in `units`/`rho`
  Viscosity,     ///< kinematic, in `units`/`nu`
  SoundSpeed,    ///< in `units`/`velocity`
  VapourPressure,///< in the pressure unit
  Compressibility,
  State,         ///< computed text "Liquid" or "Gas"
  Caption,       ///< a heading row without a value ("Liquid", "Gas")
};

/// One row of the conditions grid.
struct xProcessRow {
  int row;
  const char* caption;
  xRowKind kind;
  /// "" for the condition itself, else "liquid" or "gas".
  const char* section;
  /// Element under the section; nullptr for caption rows.
  const char* element;
  /// The `checkboxes` element that lets the user type this row; nullptr when
  /// the row is always typed (or never, see `computed`).
  const char* override;
  /// True for a row the page computes (editable only with its override).
  bool computed;
};

/// The rows of a page, in grid order, row 0 (the titles) first.
const std::vector<xProcessRow>& ProcessRows(xProcessKind kind);
/// The page class of a kind.
const char* ProcessPageClass(xProcessKind kind);

/// One numeric cell: the full value, its figures, and whether it holds a
/// value at all (a new condition's cells hold none).
struct xProcessValue {
  double val = 0;
  int sigfig = 3;
  bool set = false;
  bool editable = true;
};

/// One condition (a grid column).
struct xProcessColumn {
  std::string title;
  /// Indexed by grid row; unused for title, state and caption rows.
  std::vector<xProcessValue> cells;
  /// The state texts, indexed by grid row.
  std::vector<std::string> texts;
};

/// The fluid constants the page writes into `fluid`/`liquid` or `fluid`/`gas`.
struct xFluidRecord {
  std::string name;
  std::string base;
  double critt = 0;  ///< in the page's temperature unit
  double critp = 0;  ///< in the page's pressure unit
  double gamma = 0;  ///< gas only
  double mw = 0;     ///< gas only
  bool modified = false;
  /// True when the record holds a fluid (loaded from the item or chosen).
  bool present = false;
};

/// One fluid list of the page with its model.
struct xFluidChoice {
  /// The names of the reference fluids, in the order of the table query.
  std::vector<std::string> BaseNames;
  /// What the list offers: the reference names, plus a modified fluid's name.
  std::vector<std::string> Names;
  std::string Selected;
  xFluidRecord Record;
};

/// One end of the valve: nominal size, schedule, and the pipe data read for them.
struct xPipeChoice {
  std::string Size;
  std::string Schedule;
  std::vector<std::string> Schedules;
  double ID = 0;  ///< inside diameter [mm]
  double OD = 0;  ///< outside diameter [mm]
};

/// A failed "Next >" check: the cell to select and the message to show.
struct xProcessRefusal {
  int row;     ///< grid row; -1 when no cell is concerned
  int column;  ///< condition index; -1 when no cell is concerned
  std::string message;
};

inline constexpr const char* kVapourAtInlet =
    "At stated inlet pressure and temperature the fluid is a vapour - decrease temperature or "
    "increase pressure.";
inline constexpr const char* kLiquidAtInlet =
    "At stated inlet pressure and temperature the fluid is a liquid - increase temperature or "
    "decrease pressure.";
inline constexpr const char* kLiquidPhaseVapour =
    "At stated inlet pressure and temperature the liquid phase is a vapour - decrease temperature "
    "or increase pressure.";
inline constexpr const char* kGasPhaseLiquid =
    "At stated inlet pressure and temperature the gas phase is a liquid - increase temperature or "
    "decrease pressure.";
inline constexpr const char* kInletAboveOutlet = "Inlet pressure must be greater than the outlet pressure.";
inline constexpr const char* kInletAboveVacuum = "Inlet pressure must be greater than absolute zero.";
inline constexpr const char* kOutletAboveVacuum = "Outlet pressure must be greater than absolute zero.";
inline constexpr const char* kTemperatureAboveZero = "Temperature must be greater than absolute zero.";
inline constexpr const char* kFlowAboveZero = "Flow rate must be greater than zero.";
inline constexpr const char* kNoInletPipe =
    "Choose an inlet pipe size and schedule for which the pipe data are known.";
inline constexpr const char* kNoOutletPipe =
    "Choose an outlet pipe size and schedule for which the pipe data are known.";

/// The page's work. Construct it on the page arguments (it loads the item at
/// once, exactly as the page opens), change it through its operations, and
/// call SaveData when the user moves on.
class xProcessDetails {
 public:
  /// Loads the item: fills the lists from the reference database and the
  /// converters, takes the item's values, proposes defaults for what the
  /// item lacks, builds the fluid models and computes the properties. Writes
  /// nothing into the item. Throws xError for a broken reference row or an
  /// unknown unit.
  xProcessDetails(const xPageArgs& args, xProcessKind kind);
  ~xProcessDetails();
  xProcessDetails(const xProcessDetails&) = delete;
  xProcessDetails& operator=(const xProcessDetails&) = delete;

  xProcessKind Kind() const { return kind_; }
  const std::vector<xProcessRow>& Rows() const { return *rows_; }
  const xProcessRow* Row(int row) const;

  // --- what the page shows -------------------------------------------------
  std::vector<xProcessColumn> Columns;
  /// The override and option boxes by their `checkboxes` element.
  bool Check(const std::string& element) const;
  /// The unit lists and their choices.
  std::vector<std::string> PressureUnits, TempUnits, LiquidFlowUnits, GasFlowUnits;
  std::string UnitPress, UnitTemp, UnitLiquidFlow, UnitGasFlow;
  /// The fixed units of the properties, from `units`.
  std::string UnitRho, UnitNu, UnitVelocity;
  /// Fluids: `Liquid` on the liquid and two-phase pages, `Gas` on the gas and two-phase pages.
  xFluidChoice Liquid, Gas;
  /// The nominal pipe sizes, by nominal diameter.
  std::vector<std::string> PipeSizes;
  xPipeChoice PipeIn, PipeOut;
  double PipeAtten = 0;
  /// Noise and atmosphere.
  xProcessValue MaxNoise, NoiseAttenuation, AtmPressure;
  /// 1 to 4 metres.
  int NoiseDist = 1;
  /// The noise method, one of NoiseMethods().
  std::string NoiseMethod = "Standard";
  /// "Standard" (the described method) and, for liquid and gas, the current
  /// IEC edition of that phase; two-phase offers "Standard" only.
  std::vector<std::string> NoiseMethods() const;

  /// The grid cell of condition `column`, row `row`.
  xProcessValue& Cell(int row, int column) { return Columns.at(column).cells.at(row); }
  const xProcessValue& Cell(int row, int column) const { return Columns.at(column).cells.at(row); }
  /// The caption of row 2: "Pressure Drop" or "Pressure Out".
  std::string OutletCaption() const;
  /// The unit shown beside row 2 and the atmospheric pressure.
  std::string OutletUnit() const;
  std::string AtmUnit() const;

  // --- grid ----------------------------------------------------------------
  /// The user entered a cell: a cell that holds no value takes the value of
  /// the same row of the condition to its left (a real 0 stays). True when
  /// the cell changed.
  bool EnterCell(int row, int column);
  /// The user typed `text` into a cell; a non-number leaves it unchanged.
  /// Recomputes the properties where the row feeds them and marks the valve,
  /// actuator and diffuser stale. False when nothing was stored.
  bool TypeCell(int row, int column, const std::string& text);
  /// Typing into the noise grid (row 0 highest noise, 1 attenuation) and the
  /// atmospheric pressure.
  bool TypeNoise(int row, const std::string& text);
  bool TypeAtmPressure(const std::string& text);
  /// Significant figures of a grid cell, 2 to 5.
  bool CanChangeFigures(int row, int column, int step) const;
  void ChangeFigures(int row, int column, int step);
  /// "Copy Right" / "Copy All Right".
  bool CanCopyRight(int row, int column) const;
  bool CanCopyAllRight(int column) const;
  void CopyRight(int row, int column);
  void CopyAllRight(int column);

  // --- boxes and lists -----------------------------------------------------
  /// An override box: its row becomes editable or computed.
  void SetOverride(const std::string& element, bool checked);
  void SetPressureDrop(bool checked);
  void SetConvert(bool checked);
  void SetSaturated(bool checked);
  void SetNoiseDistance(int metres);
  /// Another noise method; one not offered for the phase keeps "Standard".
  void SetNoiseMethod(const std::string& method);
  void ChangePressureUnit(const std::string& unit);
  void ChangeTempUnit(const std::string& unit);
  void ChangeLiquidFlowUnit(const std::string& unit);
  void ChangeGasFlowUnit(const std::string& unit);
  /// Another fluid chosen from a list (`gas` false: the liquid list).
  void ChangeFluid(bool gas, const std::string& name);
  /// The property dialog confirmed a changed record for the fluid.
  void FluidEdited(bool gas, const xFluidRecord& record);
  void ChangePipeInSize(const std::string& size);
  void ChangePipeInSchedule(const std::string& schedule);
  void ChangePipeOutSize(const std::string& size);
  void ChangePipeOutSchedule(const std::string& schedule);

  /// Fills the property rows of every condition from the fluid models unless
  /// overridden, and the state rows.
  void ComputeProperties();

  // --- leaving -------------------------------------------------------------
  /// The "Next >" checks in their order; nothing when all pass.
  std::optional<xProcessRefusal> CheckNext() const;
  /// Writes everything the page shows into the item.
  void SaveData();

  /// The models of the chosen fluids (null where the page has none).
  const xLiquid* LiquidModel() const { return liquidModel_.get(); }
  const xGas* GasModel() const { return gasModel_.get(); }

 private:
  void LoadLists();
  void LoadFluid(xFluidChoice& choice, bool gas);
  void LoadConditions();
  void LoadPipes();
  void ApplyOverrides();
  void BuildModel(bool gas);
  void ComputeLiquid(xProcessColumn& column, int first);
  void ComputeGas(xProcessColumn& column, int first, bool twoPhase);
  void ConvertFlowRows(xRowKind kind, const std::string& from, const std::string& to);
  int RowOf(xRowKind kind, const char* section = nullptr) const;
  std::vector<int> RecomputeRows() const;
  bool Overridden(const xProcessRow& row) const;
  void Flag(bool valveReset, bool actuatorReset, bool diffuserReset, bool diffuserRecalc,
            bool valveRecalc = false) const;
  void ReadSchedules(xPipeChoice& pipe, const std::string& size);
  void ReadPipeData(xPipeChoice& pipe, bool outlet);
  double OutletPressure(const xProcessColumn& column) const;

  xPageArgs args_;
  xProcessKind kind_;
  const std::vector<xProcessRow>* rows_;
  std::vector<std::pair<std::string, bool>> checks_;
  bool loading_ = false;
  std::unique_ptr<xLiquid> liquidModel_;
  std::unique_ptr<xGas> gasModel_;
};

/// True when `name` is one of `names`, compared without letter case as the
/// reference database compares fluid names.
bool SameFluidName(const std::vector<std::string>& names, const std::string& name);
