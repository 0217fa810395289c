#include "wizard/uProcessPage.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "item/uItemDocument.h"
#include "item/uPageManagement.h"
#include "models/Compressibility.h"
#include "models/IEC60534_8_3_2010.h"
#include "models/IEC60534_8_4_2015.h"
#include "models/uFluids.h"
#include "platform/uErrors.h"
#include "platform/uNumberFormat.h"
#include "reference/uConverters.h"
#include "reference/uDatabase.h"
#include "wizard/uPage.h"

namespace {

using K = xRowKind;

const std::vector<xProcessRow> kLiquidRows = {
    {0, "", K::Title, "", "title", nullptr, false},
    {1, "Pressure In", K::Pressure, "", "p1", nullptr, false},
    {2, "Pressure Out", K::PressureOut, "", "pout", nullptr, false},
    {3, "Temperature", K::Temperature, "", "temp", nullptr, false},
    {4, "Flow Rate", K::LiquidFlow, "liquid", "flow", nullptr, false},
    {5, "Density", K::Density, "liquid", "rho", "rhol", true},
    {6, "Kinematic Viscosity", K::Viscosity, "liquid", "nu", "nul", true},
    {7, "Speed of Sound", K::SoundSpeed, "liquid", "c", "c", true},
    {8, "Vapour Pressure", K::VapourPressure, "liquid", "vp", "vpl", true},
    {9, "State", K::State, "liquid", "state", nullptr, true},
};

const std::vector<xProcessRow> kGasRows = {
    {0, "", K::Title, "", "title", nullptr, false},
    {1, "Pressure In", K::Pressure, "", "p1", nullptr, false},
    {2, "Pressure Out", K::PressureOut, "", "pout", nullptr, false},
    {3, "Temperature", K::Temperature, "", "temp", nullptr, false},
    {4, "Flow Rate", K::GasFlow, "gas", "flow", nullptr, false},
    {5, "Compressibility", K::Compressibility, "gas", "z", "z", true},
    {6, "Density", K::Density, "gas", "rho", nullptr, true},
    {7, "Kinematic Viscosity", K::Viscosity, "gas", "nu", "nug", true},
    {8, "Vapour Pressure", K::VapourPressure, "gas", "vp", "vpg", true},
    {9, "State", K::State, "gas", "state", nullptr, true},
};

const std::vector<xProcessRow> kTwoPhaseRows = {
    {0, "", K::Title, "", "title", nullptr, false},
    {1, "Pressure In", K::Pressure, "", "p1", nullptr, false},
    {2, "Pressure Out", K::PressureOut, "", "pout", nullptr, false},
    {3, "Temperature", K::Temperature, "", "temp", nullptr, false},
    {4, "Liquid", K::Caption, "", nullptr, nullptr, false},
    {5, "Flow Rate", K::LiquidFlow, "liquid", "flow", nullptr, false},
    {6, "Density", K::Density, "liquid", "rho", "rhol", true},
    {7, "Kinematic Viscosity", K::Viscosity, "liquid", "nu", "nul", true},
    {8, "Speed of Sound", K::SoundSpeed, "liquid", "c", "c", true},
    {9, "Vapour Pressure", K::VapourPressure, "liquid", "vp", "vpl", true},
    {10, "State", K::State, "liquid", "state", nullptr, true},
    {11, "Gas", K::Caption, "", nullptr, nullptr, false},
    {12, "Flow Rate", K::GasFlow, "gas", "flow", nullptr, false},
    {13, "Compressibility", K::Compressibility, "gas", "z", "z", true},
    {14, "Density", K::Density, "gas", "rho", nullptr, true},
    {15, "Kinematic Viscosity", K::Viscosity, "gas", "nu", "nug", true},
    {16, "Vapour Pressure", K::VapourPressure, "gas", "vp", "vpg", true},
    {17, "State", K::State, "gas", "state", nullptr, true},
};

const std::vector<std::string>& CheckNames(xProcessKind kind) {
  static const std::vector<std::string> liquid = {"rhol", "nul", "c", "vpl", "pressuredrop", "convert"};
  static const std::vector<std::string> gas = {"z", "nug", "vpg", "pressuredrop", "convert", "saturated"};
  static const std::vector<std::string> two = {"rhol", "nul", "c",           "vpl",    "z",
                                               "nug",  "vpg", "pressuredrop", "convert"};
  return kind == xProcessKind::Liquid ? liquid : kind == xProcessKind::Gas ? gas : two;
}

bool HasValue(const xRowKind kind) {
  return kind != K::Title && kind != K::State && kind != K::Caption;
}

/// A row the user always types (not a fluid property).
bool Typed(const xProcessRow& row) {
  return HasValue(row.kind) && !row.computed;
}

int FiguresOf(pugi::xml_node element) {
  const pugi::xml_attribute figures = element.attribute("sigfigs");
  return figures ? std::clamp(figures.as_int(3), 1, 15) : 3;
}

/// The value of `parent`/`name`; unset when the element holds no number.
xProcessValue ReadValue(pugi::xml_node parent, const char* name) {
  xProcessValue value;
  const pugi::xml_node element = parent.child(name);
  if (ReadChildText(parent, name).empty()) return value;
  value.val = ReadChildFloat(parent, name);
  value.sigfig = FiguresOf(element);
  value.set = true;
  return value;
}

/// Writes `parent`/`name`. Saving a value as it was read changes nothing: an
/// unset value adds no element, and the figures a missing `sigfigs` reads as
/// add no attribute.
void WriteValue(pugi::xml_node parent, const char* name, const xProcessValue& value) {
  if (!value.set) {
    WriteText(parent.child(name), "");
    return;
  }
  pugi::xml_node element = FindOrAddChild(parent, name);
  WriteFloat(element, value.val);
  pugi::xml_attribute figures = element.attribute("sigfigs");
  if (!figures && value.sigfig == FiguresOf(element)) return;
  if (!figures) figures = element.append_attribute("sigfigs");
  figures.set_value(value.sigfig);
}

void Computed(xProcessValue& cell, double value) {
  cell.val = value;
  cell.sigfig = 3;
  cell.set = true;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

/// The entry of `names` equal to `name` without letter case, or "".
std::string FindName(const std::vector<std::string>& names, const std::string& name) {
  for (const std::string& entry : names)
    if (Lower(entry) == Lower(name)) return entry;
  return {};
}

/// `wanted` when the list has it, else `fallback` when it has that, else its first entry.
std::string Choose(const std::vector<std::string>& list, const std::string& wanted,
                   const std::string& fallback = {}) {
  if (std::find(list.begin(), list.end(), wanted) != list.end()) return wanted;
  if (!fallback.empty() && std::find(list.begin(), list.end(), fallback) != list.end())
    return fallback;
  return list.empty() ? std::string() : list.front();
}

std::vector<std::string> Column(const xDBConnection& db, const std::string& sql,
                                const char* field, std::vector<std::string> parameters = {}) {
  xQuery query(db, sql);
  query.Parameters.assign(parameters.begin(), parameters.end());
  query.Open();
  std::vector<std::string> out;
  for (; !query.Eof(); query.Next()) out.push_back(query.FieldByName(field).AsString());
  return out;
}

const char* kPipeJoin =
    " from pipe_data inner join pipe_sizes on pipe_data.pipesizeid = pipe_sizes.id"
    " inner join pipe_schedules on pipe_data.scheduleid = pipe_schedules.id";

}  // namespace

bool SameFluidName(const std::vector<std::string>& names, const std::string& name) {
  return !FindName(names, name).empty();
}

const std::vector<xProcessRow>& ProcessRows(xProcessKind kind) {
  return kind == xProcessKind::Liquid ? kLiquidRows
         : kind == xProcessKind::Gas  ? kGasRows
                                      : kTwoPhaseRows;
}

const char* ProcessPageClass(xProcessKind kind) {
  return kind == xProcessKind::Liquid ? PageClass::ProcessLiquid
         : kind == xProcessKind::Gas  ? PageClass::ProcessGas
                                      : PageClass::ProcessTwoPhase;
}

// ---- loading ---------------------------------------------------------------

xProcessDetails::xProcessDetails(const xPageArgs& args, xProcessKind kind)
    : args_(args), kind_(kind), rows_(&ProcessRows(kind)) {
  if (!args_.DBConnection) throw xError("No reference database.");
  loading_ = true;
  const pugi::xml_node process = FindOrAddChild(args_.Item, "process");
  const pugi::xml_node units = process.child("units");
  LoadLists();
  if (kind_ != xProcessKind::Gas) LoadFluid(Liquid, false);
  if (kind_ != xProcessKind::Liquid) LoadFluid(Gas, true);

  UnitPress = Choose(PressureUnits, ReadChildText(units, "pressure"));
  UnitTemp = Choose(TempUnits, ReadChildText(units, "temp"));
  UnitLiquidFlow = Choose(LiquidFlowUnits, ReadChildText(units.child("flow"), "liquid"));
  UnitGasFlow = Choose(GasFlowUnits, ReadChildText(units.child("flow"), "gas"));
  UnitRho = ReadChildText(units, "rho");
  UnitNu = ReadChildText(units, "nu");
  UnitVelocity = ReadChildText(units, "velocity");

  const pugi::xml_node boxes = process.child("checkboxes");
  for (const std::string& name : CheckNames(kind_))
    checks_.emplace_back(name, ReadChildBoolean(boxes, name));

  MaxNoise = ReadValue(process, "maxnoise");
  if (!MaxNoise.set) MaxNoise = {85, 3, true, true};
  NoiseAttenuation = ReadValue(process, "noiseattenuation");
  if (!NoiseAttenuation.set) NoiseAttenuation = {0, 3, true, true};
  NoiseDist = ReadChildText(process, "noisedist").empty()
                  ? 1
                  : static_cast<int>(std::clamp(ReadChildInteger(process, "noisedist"), 1LL, 4LL));
  NoiseMethod = "Standard";
  SetNoiseMethod(ReadChildText(process, "noisemethod"));
  AtmPressure = ReadValue(process, "atmpressure");
  if (!AtmPressure.set) {
    AtmPressure = {args_.Units.Pressure->convertDifferential(CalcUnit::Pressure, UnitPress, 101.325),
                   3, true, true};
  }
  LoadConditions();
  LoadPipes();
  if (kind_ != xProcessKind::Gas) ChangeFluid(false, Liquid.Selected);
  if (kind_ != xProcessKind::Liquid) ChangeFluid(true, Gas.Selected);
  loading_ = false;
  // A new item has no pipe data yet: read those of the preselected pipes.
  if (PipeIn.ID == 0) {
    ReadPipeData(PipeIn, false);
    ReadPipeData(PipeOut, true);
  }
}

xProcessDetails::~xProcessDetails() = default;

void xProcessDetails::LoadLists() {
  args_.Units.Pressure->getList(PressureUnits);
  args_.Units.Temp->getList(TempUnits);
  args_.Units.Flow->getList(LiquidFlowUnits, true);
  args_.Units.Flow->getList(GasFlowUnits, false);
  PipeSizes = Column(*args_.DBConnection, "select * from Pipe_Sizes order by Nominal ;", "Display");
}

void xProcessDetails::LoadFluid(xFluidChoice& choice, bool gas) {
  choice.BaseNames = Column(*args_.DBConnection,
                            gas ? "select * from Gas order by Name ;" : "select * from Liquid order by Name ;",
                            "Name");
  const pugi::xml_node stored =
      args_.Item.child("process").child("fluid").child(gas ? "gas" : "liquid");
  xFluidRecord& record = choice.Record;
  record.name = ReadChildText(stored, "name");
  record.base = ReadChildText(stored, "base");
  record.modified = ReadChildBoolean(stored, "modified");
  record.critt = ReadChildFloat(stored, "critt");
  record.critp = ReadChildFloat(stored, "critp");
  record.gamma = ReadChildFloat(stored, "gamma");
  record.mw = ReadChildFloat(stored, "mw");
  choice.Names = choice.BaseNames;
  if (!record.name.empty()) {
    record.present = true;
    const std::string listed = FindName(choice.BaseNames, record.name);
    if (listed.empty()) choice.Names.push_back(record.name);
    choice.Selected = listed.empty() ? record.name : listed;
  } else {
    // A new item: the default fluid, whose constants the fluid change fills in.
    choice.Selected = gas ? "Steam" : "Water";
    record.base = choice.Selected;
    record.name = "nothing";
  }
}

void xProcessDetails::LoadConditions() {
  const pugi::xml_node conditions =
      FindOrAddChild(args_.Item.child("process"), "conditions");
  const bool drop = Check("pressuredrop");
  for (const pugi::xml_node condition : conditions.children("condition")) {
    xProcessColumn column;
    column.title = ReadChildText(condition, "title");
    column.cells.resize(rows_->size());
    column.texts.resize(rows_->size());
    for (const xProcessRow& row : *rows_) {
      if (!row.element) continue;
      const pugi::xml_node parent = *row.section ? condition.child(row.section) : condition;
      if (row.kind == K::State)
        column.texts[row.row] = ReadChildText(parent, row.element);
      else if (HasValue(row.kind))
        column.cells[row.row] = ReadValue(parent, row.element);
    }
    xProcessValue& out = column.cells[2];
    if (drop && out.set) out.val = column.cells[1].val - out.val;
    Columns.push_back(std::move(column));
  }
  if (Columns.empty()) {
    xProcessColumn column;
    column.title = "Condition 1";
    column.cells.resize(rows_->size());
    column.texts.resize(rows_->size());
    Columns.push_back(std::move(column));
  }
  ApplyOverrides();
}

void xProcessDetails::LoadPipes() {
  const pugi::xml_node process = args_.Item.child("process");
  const std::string first = PipeSizes.empty() ? std::string() : PipeSizes.front();
  const std::string in = ReadChildText(process, "pipein");
  const std::string out = ReadChildText(process, "pipeout");
  PipeIn.Size = in.empty() ? first : Choose(PipeSizes, in);
  PipeOut.Size = out.empty() ? PipeIn.Size : Choose(PipeSizes, out);
  ReadSchedules(PipeIn, PipeIn.Size);
  PipeIn.Schedule = Choose(PipeIn.Schedules, ReadChildText(process, "schedulein"), "Sched 40");
  ReadSchedules(PipeOut, PipeOut.Size);
  PipeOut.Schedule = Choose(PipeOut.Schedules, ReadChildText(process, "scheduleout"), "Sched 40");
  PipeIn.ID = ReadChildFloat(process, "pipein_id");
  PipeIn.OD = ReadChildFloat(process, "pipein_od");
  PipeOut.ID = ReadChildFloat(process, "pipeout_id");
  PipeOut.OD = ReadChildFloat(process, "pipeout_od");
  if (kind_ != xProcessKind::TwoPhase) PipeAtten = ReadChildFloat(process, "pipeatten");
}

// ---- small helpers ---------------------------------------------------------

bool xProcessDetails::Check(const std::string& element) const {
  for (const auto& [name, value] : checks_)
    if (name == element) return value;
  return false;
}

const xProcessRow* xProcessDetails::Row(int row) const {
  return row >= 0 && row < static_cast<int>(rows_->size()) ? &(*rows_)[row] : nullptr;
}

int xProcessDetails::RowOf(xRowKind kind, const char* section) const {
  for (const xProcessRow& row : *rows_)
    if (row.kind == kind && (!section || std::string(row.section) == section)) return row.row;
  return -1;
}

bool xProcessDetails::Overridden(const xProcessRow& row) const {
  return row.override && Check(row.override);
}

std::string xProcessDetails::OutletCaption() const {
  return Check("pressuredrop") ? "Pressure Drop" : "Pressure Out";
}

std::string xProcessDetails::OutletUnit() const {
  return Check("pressuredrop") ? args_.Units.Pressure->getDisplay(UnitPress) : UnitPress;
}

std::string xProcessDetails::AtmUnit() const {
  return args_.Units.Pressure->getDisplay(UnitPress);
}

void xProcessDetails::Flag(bool valveReset, bool actuatorReset, bool diffuserReset,
                           bool diffuserRecalc, bool valveRecalc) const {
  xPageManagement* m = args_.Management;
  if (!m) return;
  if (valveReset) m->SetValveReset(true);
  if (actuatorReset) m->SetActuatorReset(true);
  if (diffuserReset) m->SetDiffuserReset(true);
  if (diffuserRecalc) m->SetDiffuserRecalc(true);
  if (valveRecalc) m->SetValveRecalc(true);
}

void xProcessDetails::ApplyOverrides() {
  for (xProcessColumn& column : Columns)
    for (const xProcessRow& row : *rows_)
      if (HasValue(row.kind)) column.cells[row.row].editable = !row.computed || Overridden(row);
}

// ---- fluids ----------------------------------------------------------------

void xProcessDetails::BuildModel(bool gas) {
  const xFluidChoice& choice = gas ? Gas : Liquid;
  const std::string name =
      SameFluidName(choice.BaseNames, choice.Selected) ? choice.Selected : choice.Record.base;
  xQuery query(*args_.DBConnection,
               gas ? "select * from Gas where Name = ? ;" : "select * from Liquid where Name = ? ;");
  query.Parameters = {name};
  query.Open();
  if (query.Eof()) throw xError((gas ? "Unknown gas: " : "Unknown liquid: ") + name);
  if (gas)
    gasModel_ = std::make_unique<xGas>(query);
  else
    liquidModel_ = std::make_unique<xLiquid>(query);
}

void xProcessDetails::ChangeFluid(bool gas, const std::string& name) {
  xFluidChoice& choice = gas ? Gas : Liquid;
  const std::string listed = FindName(choice.BaseNames, name);
  if (listed.empty()) {
    // A modified fluid: its tables are those of its base.
    choice.Selected = name;
    BuildModel(gas);
  } else {
    choice.Names = choice.BaseNames;
    choice.Selected = listed;
    BuildModel(gas);
    xFluidRecord& record = choice.Record;
    if (record.name != listed) {
      const double Tc = gas ? gasModel_->CriticalT : liquidModel_->CriticalT;
      const double Pc = gas ? gasModel_->CriticalP : liquidModel_->CriticalP;
      record.name = record.base = gas ? gasModel_->Name : liquidModel_->Name;
      record.critt = args_.Units.Temp->convert(CalcUnit::Temp, UnitTemp, Tc);
      record.critp = args_.Units.Pressure->convert(CalcUnit::Pressure, UnitPress, Pc);
      if (gas) {
        record.gamma = gasModel_->k;
        record.mw = gasModel_->M;
      }
      record.modified = false;
      record.present = true;
    }
  }
  if (loading_) return;
  if (kind_ == xProcessKind::Liquid) Flag(true, true, true, false);
  ComputeProperties();
}

void xProcessDetails::FluidEdited(bool gas, const xFluidRecord& record) {
  xFluidChoice& choice = gas ? Gas : Liquid;
  choice.Record = record;
  choice.Record.present = true;
  if (record.name != choice.Selected) {
    choice.Names = choice.BaseNames;
    if (!SameFluidName(choice.BaseNames, record.name)) choice.Names.push_back(record.name);
  }
  ChangeFluid(gas, record.name);
}

// ---- properties ------------------------------------------------------------

void xProcessDetails::ComputeProperties() {
  for (xProcessColumn& column : Columns) {
    if (kind_ == xProcessKind::Liquid) ComputeLiquid(column, 5);
    if (kind_ == xProcessKind::Gas) ComputeGas(column, 5, false);
    if (kind_ == xProcessKind::TwoPhase) {
      ComputeLiquid(column, 6);
      ComputeGas(column, 13, true);
    }
  }
  Flag(true, true, false, true);
}

// Rows from `first`: density, viscosity, speed of sound, vapour pressure, state.
void xProcessDetails::ComputeLiquid(xProcessColumn& column, int first) {
  const xUnits& u = args_.Units;
  const xLiquid& liquid = *liquidModel_;
  const double T = u.Temp->convert(UnitTemp, CalcUnit::Temp, column.cells[3].val);
  const double mu = liquid.DynamicViscosity(T);
  xProcessValue& rhoCell = column.cells[first];
  double rho, nu;
  if (Check("rhol")) {
    rho = u.Rho->convert(UnitRho, CalcUnit::Rho, rhoCell.val);
    nu = rho > 0 ? mu / rho : 0;
  } else {
    rho = liquid.Density(T);
    nu = mu / rho;
    Computed(rhoCell, u.Rho->convert(CalcUnit::Rho, UnitRho, rho));
  }
  if (!Check("nul")) Computed(column.cells[first + 1], u.Nu->convert(CalcUnit::Nu, UnitNu, nu));
  if (!Check("c"))
    Computed(column.cells[first + 2],
             u.Velocity->convert(CalcUnit::Velocity, UnitVelocity, liquid.SoundSpeed(T)));
  xProcessValue& vpCell = column.cells[first + 3];
  if (!Check("vpl"))
    Computed(vpCell, u.Pressure->convert(CalcUnit::Pressure, UnitPress, liquid.VapourPressure(T)));
  column.texts[first + 4] = column.cells[1].val >= vpCell.val ? "Liquid" : "Gas";
}

// Rows from `first`: compressibility, density, viscosity, vapour pressure, state.
void xProcessDetails::ComputeGas(xProcessColumn& column, int first, bool twoPhase) {
  const xUnits& u = args_.Units;
  const xGas& gas = *gasModel_;
  const double P = u.Pressure->convert(UnitPress, CalcUnit::Pressure, column.cells[1].val);
  double T;
  if (!twoPhase && Check("saturated")) {
    // One whole kelvin above saturation, so that the gas is a vapour.
    T = std::ceil(gas.SaturatedTemp(P));
    Computed(column.cells[3], u.Temp->convert(CalcUnit::Temp, UnitTemp, T));
  } else {
    T = u.Temp->convert(UnitTemp, CalcUnit::Temp, column.cells[3].val);
  }
  xProcessValue& zCell = column.cells[first];
  if (!Check("z")) Computed(zCell, CompressibilityFactor(T, gas.CriticalT, P, gas.CriticalP));
  // The density follows the compressibility the page shows, computed or typed.
  const double rho = gas.Density(T, P, zCell.val);
  Computed(column.cells[first + 1], u.Rho->convert(CalcUnit::Rho, UnitRho, rho));
  if (!Check("nug")) {
    const double nu = rho == 0 ? 1.0e12 : gas.DynamicViscosity(T) / rho;
    Computed(column.cells[first + 2], rho == 0 ? nu : u.Nu->convert(CalcUnit::Nu, UnitNu, nu));
  }
  xProcessValue& vpCell = column.cells[first + 3];
  if (!Check("vpg"))
    Computed(vpCell, u.Pressure->convert(CalcUnit::Pressure, UnitPress, gas.VapourPressure(T)));
  column.texts[first + 4] =
      T > gas.CriticalT || column.cells[1].val < vpCell.val ? "Gas" : "Liquid";
}

// ---- grid ------------------------------------------------------------------

bool xProcessDetails::EnterCell(int row, int column) {
  const xProcessRow* r = Row(row);
  if (!r || !HasValue(r->kind) || column <= 0 || column >= static_cast<int>(Columns.size()))
    return false;
  xProcessValue& cell = Cell(row, column);
  const xProcessValue& left = Cell(row, column - 1);
  if (cell.set || !left.set) return false;
  cell.val = left.val;
  cell.sigfig = left.sigfig;
  cell.set = true;
  ComputeProperties();
  return true;
}

bool xProcessDetails::TypeCell(int row, int column, const std::string& text) {
  const xProcessRow* r = Row(row);
  if (!r || !HasValue(r->kind) || column < 0 || column >= static_cast<int>(Columns.size()))
    return false;
  xProcessValue& cell = Cell(row, column);
  double value;
  if (!cell.editable || !TryTextToFloat(text, value)) return false;
  cell.val = value;
  cell.set = true;
  Flag(true, true, false, true);
  // The outlet pressure and the flows feed no property.
  if (r->kind != K::PressureOut && r->kind != K::LiquidFlow && r->kind != K::GasFlow)
    ComputeProperties();
  return true;
}

bool xProcessDetails::TypeNoise(int row, const std::string& text) {
  double value;
  if ((row != 0 && row != 1) || !TryTextToFloat(text, value)) return false;
  xProcessValue& cell = row == 0 ? MaxNoise : NoiseAttenuation;
  cell.val = value;
  cell.set = true;
  Flag(false, false, false, false, true);
  return true;
}

bool xProcessDetails::TypeAtmPressure(const std::string& text) {
  double value;
  if (!TryTextToFloat(text, value)) return false;
  AtmPressure.val = value;
  AtmPressure.set = true;
  return true;
}

bool xProcessDetails::CanChangeFigures(int row, int column, int step) const {
  const xProcessRow* r = Row(row);
  if (!r || !HasValue(r->kind) || column < 0 || column >= static_cast<int>(Columns.size()))
    return false;
  const int figures = Cell(row, column).sigfig;
  return step > 0 ? figures < 5 : figures > 2;
}

void xProcessDetails::ChangeFigures(int row, int column, int step) {
  if (!CanChangeFigures(row, column, step)) return;
  xProcessValue& cell = Cell(row, column);
  cell.sigfig = std::clamp(cell.sigfig + step, 2, 5);
}

bool xProcessDetails::CanCopyRight(int row, int column) const {
  const xProcessRow* r = Row(row);
  return CanCopyAllRight(column) && r && (Typed(*r) || Overridden(*r));
}

bool xProcessDetails::CanCopyAllRight(int column) const {
  return column >= 0 && column + 1 < static_cast<int>(Columns.size());
}

void xProcessDetails::CopyRight(int row, int column) {
  if (!CanCopyRight(row, column)) return;
  const xProcessValue source = Cell(row, column);
  for (std::size_t c = column + 1; c < Columns.size(); ++c) {
    xProcessValue& cell = Columns[c].cells[row];
    cell.val = source.val;
    cell.sigfig = source.sigfig;
    cell.set = source.set;
  }
  ComputeProperties();
}

void xProcessDetails::CopyAllRight(int column) {
  if (!CanCopyAllRight(column)) return;
  for (const xProcessRow& row : *rows_) {
    if (!CanCopyRight(row.row, column)) continue;
    const xProcessValue source = Cell(row.row, column);
    for (std::size_t c = column + 1; c < Columns.size(); ++c) {
      xProcessValue& cell = Columns[c].cells[row.row];
      cell.val = source.val;
      cell.sigfig = source.sigfig;
      cell.set = source.set;
    }
  }
  ComputeProperties();
}

// ---- boxes -----------------------------------------------------------------

void xProcessDetails::SetOverride(const std::string& element, bool checked) {
  for (auto& [name, value] : checks_)
    if (name == element) value = checked;
  ApplyOverrides();
  if (!loading_) ComputeProperties();
}

void xProcessDetails::SetPressureDrop(bool checked) {
  if (checked == Check("pressuredrop")) return;
  for (auto& [name, value] : checks_)
    if (name == "pressuredrop") value = checked;
  if (loading_) return;
  if (Check("convert")) {
    // Drop = inlet − outlet and outlet = inlet − drop: the same subtraction.
    for (xProcessColumn& column : Columns)
      if (column.cells[2].set) column.cells[2].val = column.cells[1].val - column.cells[2].val;
  }
  ChangePressureUnit(UnitPress);
}

void xProcessDetails::SetConvert(bool checked) {
  for (auto& [name, value] : checks_)
    if (name == "convert") value = checked;
}

void xProcessDetails::SetSaturated(bool checked) {
  for (auto& [name, value] : checks_)
    if (name == "saturated") value = checked;
  if (!loading_) ComputeProperties();
}

void xProcessDetails::SetNoiseDistance(int metres) {
  NoiseDist = std::clamp(metres, 1, 4);
  if (loading_) return;
  Flag(false, false, false, false, true);
  ChangePressureUnit(UnitPress);
}

std::vector<std::string> xProcessDetails::NoiseMethods() const {
  switch (kind_) {
    case xProcessKind::Liquid:
      return {"Standard", IEC60534_8_4_2015::kMethodName};
    case xProcessKind::Gas:
      return {"Standard", IEC60534_8_3_2010::kMethodName};
    default:
      return {"Standard"};  // the two-phase model predicts no noise
  }
}

void xProcessDetails::SetNoiseMethod(const std::string& method) {
  const auto offered = NoiseMethods();
  const std::string chosen =
      std::find(offered.begin(), offered.end(), method) != offered.end() ? method : "Standard";
  if (chosen == NoiseMethod) return;
  NoiseMethod = chosen;
  if (!loading_) Flag(false, false, false, false, true);
}

// ---- units -----------------------------------------------------------------

void xProcessDetails::ChangePressureUnit(const std::string& unit) {
  xPressureConverter& p = *args_.Units.Pressure;
  if (!loading_) {
    for (xFluidChoice* choice : {&Liquid, &Gas})
      if (choice->Record.present) choice->Record.critp = p.convert(UnitPress, unit, choice->Record.critp);
    AtmPressure.val = p.convertDifferential(UnitPress, unit, AtmPressure.val);
    if (Check("convert")) {
      p.SetAtmPress(unit, AtmPressure.val);
      const bool drop = Check("pressuredrop");
      for (xProcessColumn& column : Columns) {
        for (const xProcessRow& row : *rows_) {
          xProcessValue& cell = column.cells[row.row];
          if (!cell.set) continue;
          // Typed vapour pressures are pressures too; computed ones are redone below.
          if (row.kind == K::Pressure || row.kind == K::VapourPressure ||
              (row.kind == K::PressureOut && !drop))
            cell.val = p.convert(UnitPress, unit, cell.val);
          else if (row.kind == K::PressureOut)
            cell.val = p.convertDifferential(UnitPress, unit, cell.val);
        }
      }
    }
    UnitPress = unit;
    ComputeProperties();
  }
  UnitPress = unit;
}

void xProcessDetails::ChangeTempUnit(const std::string& unit) {
  xTemperatureConverter& t = *args_.Units.Temp;
  if (!loading_) {
    for (xFluidChoice* choice : {&Liquid, &Gas})
      if (choice->Record.present) choice->Record.critt = t.convert(UnitTemp, unit, choice->Record.critt);
    if (Check("convert"))
      for (xProcessColumn& column : Columns)
        if (column.cells[3].set) column.cells[3].val = t.convert(UnitTemp, unit, column.cells[3].val);
    UnitTemp = unit;
    ComputeProperties();
  }
  UnitTemp = unit;
}

void xProcessDetails::ConvertFlowRows(xRowKind kind, const std::string& from,
                                      const std::string& to) {
  const xUnits& u = args_.Units;
  const int flowRow = RowOf(kind);
  const int rhoRow = RowOf(K::Density, kind == K::LiquidFlow ? "liquid" : "gas");
  for (xProcessColumn& column : Columns) {
    xProcessValue& cell = column.cells[flowRow];
    if (!cell.set) continue;
    const double rho = u.Rho->convert(UnitRho, CalcUnit::Rho, column.cells[rhoRow].val);
    const double P = u.Pressure->convert(UnitPress, CalcUnit::Pressure, column.cells[1].val);
    const double T = u.Temp->convert(UnitTemp, CalcUnit::Temp, column.cells[3].val);
    cell.val = u.Flow->convert(from, to, cell.val, rho, P, T);
  }
}

void xProcessDetails::ChangeLiquidFlowUnit(const std::string& unit) {
  if (!loading_) {
    if (Check("convert")) ConvertFlowRows(K::LiquidFlow, UnitLiquidFlow, unit);
    UnitLiquidFlow = unit;
    ComputeProperties();
  }
  UnitLiquidFlow = unit;
}

void xProcessDetails::ChangeGasFlowUnit(const std::string& unit) {
  if (!loading_) {
    if (Check("convert")) ConvertFlowRows(K::GasFlow, UnitGasFlow, unit);
    UnitGasFlow = unit;
    ComputeProperties();
  }
  UnitGasFlow = unit;
}

// ---- pipes -----------------------------------------------------------------

void xProcessDetails::ReadSchedules(xPipeChoice& pipe, const std::string& size) {
  pipe.Size = size;
  pipe.Schedules = Column(*args_.DBConnection,
                          std::string("select pipe_schedules.display as display") + kPipeJoin +
                              " where pipe_sizes.display = ? order by pipe_schedules.id ;",
                          "display", {size});
}

void xProcessDetails::ReadPipeData(xPipeChoice& pipe, bool outlet) {
  xQuery query(*args_.DBConnection, std::string("select pipe_data.*") + kPipeJoin +
                                        " where pipe_sizes.display = ? and pipe_schedules.display = ? ;");
  query.Parameters = {pipe.Size, pipe.Schedule};
  query.Open();
  // No row: no diameters, which "Next >" refuses.
  pipe.ID = query.Eof() ? 0 : query.FieldByName("InsideDiameter").AsFloat();
  pipe.OD = query.Eof() ? 0 : query.FieldByName("OutsideDiameter").AsFloat();
  if (outlet && kind_ != xProcessKind::TwoPhase && !query.Eof())
    PipeAtten = query.FieldByName(kind_ == xProcessKind::Gas ? "PipeAtten_Gas" : "PipeAtten_Liq").AsFloat();
}

void xProcessDetails::ChangePipeInSize(const std::string& size) {
  const std::string previous = PipeIn.Schedule;
  ReadSchedules(PipeIn, size);
  if (loading_) return;
  ChangePipeInSchedule(Choose(PipeIn.Schedules, previous, "Sched 40"));
  ChangePipeOutSize(size);
}

void xProcessDetails::ChangePipeInSchedule(const std::string& schedule) {
  PipeIn.Schedule = schedule;
  if (loading_) return;
  ReadPipeData(PipeIn, false);
  Flag(true, true, false, false);
}

void xProcessDetails::ChangePipeOutSize(const std::string& size) {
  const std::string previous = PipeOut.Schedule;
  ReadSchedules(PipeOut, size);
  if (loading_) return;
  ChangePipeOutSchedule(Choose(PipeOut.Schedules, previous, "Sched 40"));
  Flag(false, false, true, false);
}

void xProcessDetails::ChangePipeOutSchedule(const std::string& schedule) {
  PipeOut.Schedule = schedule;
  if (loading_) return;
  ReadPipeData(PipeOut, true);
  Flag(true, true, false, false);
}

// ---- leaving ---------------------------------------------------------------

double xProcessDetails::OutletPressure(const xProcessColumn& column) const {
  const double shown = column.cells[2].val;
  return Check("pressuredrop") ? column.cells[1].val - shown : shown;
}

std::optional<xProcessRefusal> xProcessDetails::CheckNext() const {
  const xUnits& u = args_.Units;
  const int n = static_cast<int>(Columns.size());
  // Each check over every condition before the next check.
  const auto first = [&](int row, const char* message,
                         const auto& fails) -> std::optional<xProcessRefusal> {
    for (int c = 0; c < n; ++c)
      if (fails(Columns[c])) return xProcessRefusal{row, c, message};
    return std::nullopt;
  };
  std::vector<std::optional<xProcessRefusal>> checks;
  const auto stateIs = [](int row, const char* state) {
    return [row, state](const xProcessColumn& c) { return c.texts[row] != state; };
  };
  if (kind_ == xProcessKind::Liquid) checks.push_back(first(1, kVapourAtInlet, stateIs(9, "Liquid")));
  if (kind_ == xProcessKind::Gas) checks.push_back(first(1, kLiquidAtInlet, stateIs(9, "Gas")));
  if (kind_ == xProcessKind::TwoPhase) {
    checks.push_back(first(1, kLiquidPhaseVapour, stateIs(10, "Liquid")));
    checks.push_back(first(1, kGasPhaseLiquid, stateIs(17, "Gas")));
  }
  for (const auto& check : checks)
    if (check) return check;
  if (auto r = first(1, kInletAboveOutlet,
                     [](const xProcessColumn& c) { return !(c.cells[1].val > c.cells[2].val); }))
    return r;
  const auto absolute = [&](double value) {
    return u.Pressure->convert(UnitPress, CalcUnit::Pressure, value);
  };
  if (auto r = first(1, kInletAboveVacuum,
                     [&](const xProcessColumn& c) { return absolute(c.cells[1].val) <= 0; }))
    return r;
  if (auto r = first(2, kOutletAboveVacuum,
                     [&](const xProcessColumn& c) { return absolute(OutletPressure(c)) <= 0; }))
    return r;
  if (auto r = first(1, kTemperatureAboveZero, [&](const xProcessColumn& c) {
        return u.Temp->convert(UnitTemp, CalcUnit::Temp, c.cells[3].val) <= 0;
      }))
    return r;
  for (const xProcessRow& row : *rows_) {
    if (row.kind != K::LiquidFlow && row.kind != K::GasFlow) continue;
    const int index = row.row;
    if (auto r = first(index, kFlowAboveZero,
                       [index](const xProcessColumn& c) { return !(c.cells[index].val > 0); }))
      return r;
  }
  if (PipeIn.Size.empty() || PipeIn.Schedule.empty() || !(PipeIn.ID > 0))
    return xProcessRefusal{-1, -1, kNoInletPipe};
  if (PipeOut.Size.empty() || PipeOut.Schedule.empty() || !(PipeOut.ID > 0))
    return xProcessRefusal{-1, -1, kNoOutletPipe};
  return std::nullopt;
}

void xProcessDetails::SaveData() {
  const pugi::xml_node process = FindOrAddChild(args_.Item, "process");
  pugi::xml_node conditions = FindOrAddChild(process, "conditions");
  pugi::xml_node condition = conditions.child("condition");
  const bool drop = Check("pressuredrop");
  for (const xProcessColumn& column : Columns) {
    if (!condition) condition = conditions.append_child("condition");
    for (const xProcessRow& row : *rows_) {
      if (!row.element) continue;
      // A fluid section is added only for something to write into it.
      const bool held = row.kind == K::Title   ? !column.title.empty()
                        : row.kind == K::State ? !column.texts[row.row].empty()
                                               : column.cells[row.row].set;
      pugi::xml_node parent = *row.section ? condition.child(row.section) : condition;
      if (!parent && !held) continue;
      if (!parent) parent = condition.append_child(row.section);
      if (row.kind == K::Title) {
        WriteChildText(parent, row.element, column.title);
      } else if (row.kind == K::State) {
        WriteChildText(parent, row.element, column.texts[row.row]);
      } else if (row.kind == K::PressureOut && drop) {
        // The document always holds the outlet pressure.
        xProcessValue out = column.cells[row.row];
        if (out.set) out.val = column.cells[1].val - out.val;
        WriteValue(parent, row.element, out);
      } else {
        WriteValue(parent, row.element, column.cells[row.row]);
      }
    }
    condition = condition.next_sibling("condition");
  }

  const pugi::xml_node fluid = FindOrAddChild(process, "fluid");
  for (const bool gas : {false, true}) {
    if (gas ? kind_ == xProcessKind::Liquid : kind_ == xProcessKind::Gas) continue;
    const xFluidChoice& choice = gas ? Gas : Liquid;
    const pugi::xml_node stored = FindOrAddChild(fluid, gas ? "gas" : "liquid");
    WriteText(FindOrAddChild(stored, "name"), choice.Selected);
    WriteText(FindOrAddChild(stored, "base"), choice.Record.base);
    WriteFloat(FindOrAddChild(stored, "critt"), choice.Record.critt);
    WriteFloat(FindOrAddChild(stored, "critp"), choice.Record.critp);
    if (gas) {
      WriteFloat(FindOrAddChild(stored, "gamma"), choice.Record.gamma);
      WriteFloat(FindOrAddChild(stored, "mw"), choice.Record.mw);
    }
    WriteBoolean(FindOrAddChild(stored, "modified"), choice.Record.modified);
  }

  const pugi::xml_node units = FindOrAddChild(process, "units");
  WriteText(FindOrAddChild(units, "pressure"), UnitPress);
  WriteText(FindOrAddChild(units, "temp"), UnitTemp);
  const pugi::xml_node flow = FindOrAddChild(units, "flow");
  if (kind_ != xProcessKind::Gas) WriteText(FindOrAddChild(flow, "liquid"), UnitLiquidFlow);
  if (kind_ != xProcessKind::Liquid) WriteText(FindOrAddChild(flow, "gas"), UnitGasFlow);
  WriteText(FindOrAddChild(units, "pressuredrop"), args_.Units.Pressure->getDisplay(UnitPress));

  WriteText(FindOrAddChild(process, "pipein"), PipeIn.Size);
  WriteText(FindOrAddChild(process, "schedulein"), PipeIn.Schedule);
  WriteFloat(FindOrAddChild(process, "pipein_id"), PipeIn.ID);
  WriteFloat(FindOrAddChild(process, "pipein_od"), PipeIn.OD);
  WriteText(FindOrAddChild(process, "pipeout"), PipeOut.Size);
  WriteText(FindOrAddChild(process, "scheduleout"), PipeOut.Schedule);
  WriteFloat(FindOrAddChild(process, "pipeout_id"), PipeOut.ID);
  WriteFloat(FindOrAddChild(process, "pipeout_od"), PipeOut.OD);
  if (kind_ != xProcessKind::TwoPhase) WriteFloat(FindOrAddChild(process, "pipeatten"), PipeAtten);

  const pugi::xml_node boxes = FindOrAddChild(process, "checkboxes");
  for (const auto& [name, value] : checks_) WriteBoolean(FindOrAddChild(boxes, name), value);

  WriteValue(process, "maxnoise", MaxNoise);
  WriteValue(process, "noiseattenuation", NoiseAttenuation);
  WriteText(FindOrAddChild(process, "noisedist"), std::to_string(NoiseDist));
  WriteChildText(process, "noisemethod", NoiseMethod, "Standard");
  WriteValue(process, "atmpressure", AtmPressure);
}
