#include "actuator/uActuatorPage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "actuator/uCalculation_Actuator.h"
#include "item/uItemDocument.h"
#include "item/uPageManagement.h"
#include "platform/uErrors.h"
#include "platform/uUserDialogs.h"
#include "reference/uConverters.h"
#include "sizing/uCalculation_Phase.h"

// ---------------------------------------------------------------------------
// Lists and rules

std::string xActuatorChoiceList::Text() const {
  return ItemIndex >= 0 && ItemIndex < static_cast<int>(Items.size())
             ? Items[static_cast<std::size_t>(ItemIndex)]
             : std::string();
}

int xActuatorChoiceList::IndexOf(const std::string& text) const {
  const auto it = std::find(Items.begin(), Items.end(), text);
  return it == Items.end() ? -1 : static_cast<int>(it - Items.begin());
}

bool xActuatorChoiceList::Select(const std::string& text) {
  ItemIndex = IndexOf(text);
  return ItemIndex >= 0;
}

void xActuatorChoiceList::SelectFirst() { ItemIndex = Items.empty() ? -1 : 0; }

rServiceLimits ServiceLimits(double Pbar, double TdegC) {
  rServiceLimits limits;
  limits.graphiteOnly = TdegC > 250;
  limits.noasme6 = TdegC > 200;
  // Soft seats lose their strength along this pressure-temperature line.
  if (360 - 1.7 * TdegC < Pbar) limits.nosoftseat = limits.noasme6 = true;
  return limits;
}

std::vector<std::string> SeatMaterialsOffered(bool nosoftseat,
                                              const std::vector<std::string>& catalogue) {
  std::vector<std::string> seats = catalogue;
  if (nosoftseat && !seats.empty()) seats.pop_back();
  return seats;
}

std::string ShutOffNumeral(const std::string& shutOffClass) {
  for (const char* prefix : {"ASME ", "Class "}) {
    const std::string p = prefix;
    if (shutOffClass.rfind(p, 0) == 0) return shutOffClass.substr(p.size());
  }
  return shutOffClass;
}

bool UnusualInput(bool balanced, const std::string& shutOffClass, double highestTempC) {
  return balanced && ShutOffNumeral(shutOffClass) == "II" && highestTempC >= 200;
}

bool Oversized(const std::vector<std::string>& sizes, const std::string& stdact, int selected) {
  const auto it = std::find(sizes.begin(), sizes.end(), stdact);
  if (it == sizes.end()) return true;
  return static_cast<int>(it - sizes.begin()) < selected;
}

std::string ActuatorNextPage(pugi::xml_node process) {
  const bool multiStage = ReadChildBoolean(process, "edtrim") ||
                          ReadChildBoolean(process, "zztrim") || ReadChildBoolean(process, "cctrim");
  return multiStage ? "TTrimDesignPage" : "TSpecSheetPage";
}

// ---------------------------------------------------------------------------
// Construction

xActuatorPage::xActuatorPage(const xPageArgs& args) : Args(args) {
  if (!Args.Management) {
    ownManagement_ = std::make_unique<xPageManagement>(Args.Item, nullptr);
    Args.Management = ownManagement_.get();
  }
  catalogue_ = std::make_unique<xQuery>(*Args.DBConnection);
  const pugi::xml_node process = Process();
  FilterLevel = 0;
  LabelPressUnit = Args.Units.Pressure->getDisplay(UnitOf("pressure"));
  Args.Units.Pressure->getList(LookupPressure.Items);
  FillServiceLists();
  ApplyServiceLimits();
  CreateCells();
  phase = ReadChildText(process, "phase");
  ValveName = ReadChildText(Valve(), "name");
  FlowDirection = ReadChildText(process, "flowdirn");
  MaxStroke = ReadChildFloat(Valve(), "stroke");
  ForceUnit = UnitOf("force");
  DistanceUnit = UnitOf("distance");
  RateUnit = ForceUnit + "/" + DistanceUnit;

  const bool noActuator = ReadChildText(process.child("actuator"), "type").empty();
  if (Management().ActuatorReset() || noActuator) {
    LoadInputs();
    ResetSizing();
  } else {
    if (Management().ActuatorRecalc()) {
      LoadInputs();
      Loading = true;
      RecalculateActuator();
      Loading = false;
    }
    LoadActuator();
    CheckUnusualInput();
  }
  SizeWithWhatIsShown();
}

xActuatorPage::~xActuatorPage() = default;

void xActuatorPage::FillServiceLists() {
  struct {
    const char* table;
    xActuatorChoiceList* list;
  } lists[] = {{"Act_FailAction", &listFailAction},
               {"Act_ShutOffClass", &listShutOffClass},
               {"Act_SeatMaterial", &listSeatMaterial},
               {"Act_PackingMaterial", &listPackingMaterial},
               {"Act_Type", &listActType}};
  for (const auto& l : lists) {
    xQuery q(*Args.DBConnection, std::string("select * from ") + l.table + " order by ID ;");
    q.Open();
    l.list->Items.clear();
    for (; !q.Eof(); q.Next()) l.list->Items.push_back(q.FieldByName("Display").AsString());
    l.list->SelectFirst();
  }
  seatCatalogue_ = listSeatMaterial.Items;
}

void xActuatorPage::ApplyServiceLimits() {
  const pugi::xml_node process = Process();
  const double P = Args.Units.Pressure->convert(UnitOf("pressure"), "bar(a)",
                                                ReadChildFloat(process, "maxp"));
  const double T = Args.Units.Temp->convert(UnitOf("temp"), "°C", ReadChildFloat(process, "maxt"));
  const rServiceLimits limits = ServiceLimits(P, T);
  if (limits.graphiteOnly) {
    listPackingMaterial.Items = {"Graphite Braid"};
    listPackingMaterial.SelectFirst();
  }
  noasme6 = limits.noasme6;
  nosoftseat = limits.nosoftseat;
  if (noasme6 && !listShutOffClass.Items.empty()) listShutOffClass.Items.pop_back();
  listSeatMaterial.Items = SeatMaterialsOffered(nosoftseat, seatCatalogue_);
  listShutOffClass.SelectFirst();
  listSeatMaterial.SelectFirst();
}

xGridObj* xActuatorPage::NewCell(bool editable, bool showchanged) {
  owned_.push_back(std::make_unique<xGridObj>(editable, showchanged));
  return owned_.back().get();
}

void xActuatorPage::CreateCells() {
  gridInput[0] = NewCell(true, false);
  gridInput[1] = NewCell(true, false);
  for (auto& cell : gridSpring) cell = NewCell(true, true);
  for (auto& cell : gridCylinder) cell = NewCell(true, true);
  for (int row = 2; row < 8; ++row) gridValve[row] = NewCell(false, true);
  gridValve[2]->editable = gridValve[3]->editable = true;
  gridValve[4]->editable = Args.EngUser;
}

std::unique_ptr<xGridObj> xActuatorPage::ReleaseCell(xGridObj* cell) {
  for (auto& owned : owned_)
    if (owned.get() == cell) return std::move(owned);
  return nullptr;
}

// ---------------------------------------------------------------------------
// Item access and units

xPageManagement& xActuatorPage::Management() { return *Args.Management; }
pugi::xml_node xActuatorPage::Process() const { return PhaseItem::Process(Args); }
pugi::xml_node xActuatorPage::Actuator() { return FindOrAddChild(Process(), "actuator"); }
pugi::xml_node xActuatorPage::Valve() const { return Process().child("valve"); }
std::string xActuatorPage::UnitOf(const char* name) const {
  return ReadChildText(Process().child("units"), name);
}
double xActuatorPage::ToDistance(double mm) const {
  return Args.Units.Distance->convert(CalcUnit::Distance, DistanceUnit, mm);
}
double xActuatorPage::FromDistance(double value) const {
  return Args.Units.Distance->convert(DistanceUnit, CalcUnit::Distance, value);
}
double xActuatorPage::ToForce(double N) const {
  return Args.Units.Force->convert(CalcUnit::Force, ForceUnit, N);
}
double xActuatorPage::FromForce(double value) const {
  return Args.Units.Force->convert(ForceUnit, CalcUnit::Force, value);
}

void xActuatorPage::SetCell(xGridObj* cell, double value) {
  cell->SetValue(value);
  cell->changed = false;
}

void xActuatorPage::Notify(const std::string& text, xMessageKind kind) {
  Notices.push_back(text);
  if (Args.Dialogs) Args.Dialogs->MessageBox(kind, text, {xDialogButton::Ok});
}

// ---------------------------------------------------------------------------
// Loading from the item

bool xActuatorPage::SelectFromChild(pugi::xml_node element, const char* name, xActuatorChoiceList& list,
                                    void (xActuatorPage::*changed)()) {
  const std::string stored = ReadChildText(element, name);
  const bool found = !stored.empty() && list.Select(stored);
  if (!found) list.SelectFirst();
  if (!stored.empty() && !found && !list.Items.empty())
    Notify("\"" + stored + "\" is no longer offered for this item; \"" + list.Text() +
           "\" is used instead.");
  if (changed) (this->*changed)();
  return found;
}

bool xActuatorPage::ReadGridValue(pugi::xml_node element, const char* name, xGridObj* cell) {
  const pugi::xml_node child = element.child(name);
  if (!child) return false;
  cell->SetValue(ReadChildFloat(element, name));
  if (pugi::xml_attribute changed = child.attribute("changed")) cell->changed = changed.as_bool();
  return true;
}

void xActuatorPage::LoadInputs() {
  const bool wasLoading = Loading;
  Loading = true;
  const pugi::xml_node actuator = Actuator();
  SelectFromChild(Process().child("units"), "airsupply", LookupPressure, nullptr);
  gridInput[0]->SetValue(actuator.child("pshutoff") ? ReadChildFloat(actuator, "pshutoff") : 0.0);
  gridInput[1]->SetValue(ReadChildFloat(actuator, "psupply"));
  // A stored choice that the list no longer offers was replaced.
  const auto replaced = [&](const char* name, xActuatorChoiceList& list, void (xActuatorPage::*changed)()) {
    return !SelectFromChild(actuator, name, list, changed) && !ReadChildText(actuator, name).empty();
  };
  if (replaced("shutoff", listShutOffClass, &xActuatorPage::ShutOffClassChanged)) seatRequery_ = true;
  if (replaced("seatmaterial", listSeatMaterial, nullptr)) seatRequery_ = true;
  if (replaced("packingmaterial", listPackingMaterial, nullptr)) packingRequery_ = true;
  SelectFromChild(actuator, "failaction", listFailAction, &xActuatorPage::FailActionChanged);
  Loading = wasLoading;
}

void xActuatorPage::LoadActuator() {
  Loading = true;
  LoadInputs();
  const pugi::xml_node actuator = Actuator();
  if (!listActType.Select(ReadChildText(actuator, "type"))) {
    // The stored type is gone: start a new sizing.
    Loading = false;
    ResetSizing();
    return;
  }
  TypeChanged();
  const std::string size = ReadChildText(actuator, "size");
  if (!listActSize.Select(size)) {
    listActSize.SelectFirst();
    Notify("\"" + size + "\" is no longer offered for this item; \"" + listActSize.Text() +
           "\" is used instead.");
    sizeRequery_ = true;
  }
  SizeChanged();
  const std::string spring = ReadChildText(actuator, "spring");
  if (!sizeRequery_ && !listActSpring.Select(spring)) {
    listActSpring.SelectFirst();
    Notify("\"" + spring + "\" is no longer offered for this item; \"" + listActSpring.Text() +
           "\" is used instead.");
    sizeRequery_ = true;
  }
  SpringChanged();
  ReadGridValue(actuator, "precompression", gridSpring[0]);
  ReadGridValue(actuator, "springrate", gridSpring[1]);
  PressureBalanced = ReadChildBoolean(actuator, "balanced");
  BalancedChanged();
  const char* valveNodes[] = {"seatloading", "packingfriction", "stroke",
                              "seatdia",     "stemdia",         "sleevedia"};
  for (int row = 2; row < 8; ++row) ReadGridValue(actuator, valveNodes[row - 2], gridValve[row]);
  Loading = false;
}

void xActuatorPage::SizeWithWhatIsShown() {
  // A stored choice that is no longer offered was replaced by what the list
  // shows: its catalogue values and look-ups follow, and the actuator is
  // sized with them.
  if (!seatRequery_ && !packingRequery_ && !sizeRequery_) return;
  if (sizeRequery_) SpringChanged();
  if (seatRequery_) QuerySeatLoading();
  if (packingRequery_) QueryPackingFriction();
  seatRequery_ = packingRequery_ = sizeRequery_ = false;
  RecalculateActuator();
}

// ---------------------------------------------------------------------------
// The catalogue

void xActuatorPage::OpenCatalogue() {
  catalogue_->SetSQL(
      "select Actuators.*, Act_Sizes.*, Act_Springs.*, Actuators.Display as ActModel, "
      "Act_Type.Display as ActType, Act_Type.Action as Action, Act_Sizes.Display as ActSize, "
      "Act_Springs.Display as ActSpring from Actuators "
      "join Act_Type on Actuators.ActTypeId = Act_Type.Id "
      "join Act_Sizes on Actuators.ActSizeId = Act_Sizes.Id "
      "join Act_Springs on Actuators.SpringId = Act_Springs.Id "
      "join Act_FailAction on Actuators.FailActionId = Act_FailAction.Id "
      "where Act_FailAction.Display = ? and Act_Sizes.MaxStroke >= ? order by Actuators.ID ;");
  catalogue_->Parameters = {xValue(listFailAction.Text()), xValue(MaxStroke)};
  catalogue_->Open();
}

void xActuatorPage::FilterActuators(int level) {
  FilterLevel = level;
  if (level == 0) {
    catalogue_->ClearFilter();
    return;
  }
  const std::string type = listActType.Text(), size = listActSize.Text(),
                    spring = listActSpring.Text();
  catalogue_->SetFilter([level, type, size, spring](const xQuery& q) {
    if (q.FieldByName("ActType").AsString() != type) return false;
    if (level >= 2 && q.FieldByName("ActSize").AsString() != size) return false;
    return level < 3 || q.FieldByName("ActSpring").AsString() == spring;
  });
}

std::vector<std::string> xActuatorPage::CatalogueColumn(const char* column) {
  std::vector<std::string> values;
  for (catalogue_->First(); !catalogue_->Eof(); catalogue_->Next()) {
    const std::string v = catalogue_->FieldByName(column).AsString();
    if (std::find(values.begin(), values.end(), v) == values.end()) values.push_back(v);
  }
  catalogue_->First();
  return values;
}

void xActuatorPage::SelectSizeOrFirst(const std::string& size) {
  // A size the type does not offer falls back to its first size, so that a
  // size and its springs are always shown and sized.
  if (!listActSize.Select(size)) listActSize.SelectFirst();
}

void xActuatorPage::FailActionChanged() {
  FilterActuators(0);
  OpenCatalogue();
  listActType.Items = CatalogueColumn("ActType");
  if (Loading) return;
  listActType.SelectFirst();
  const std::string size = listActSize.Text();
  TypeChanged();
  SelectSizeOrFirst(size);
  SizeChanged();
}

void xActuatorPage::TypeChanged() {
  FilterActuators(1);
  listActSize.Items = CatalogueColumn("ActSize");
  listActSize.SelectFirst();
  SizeChanged();
  LookUpPictures();
}

void xActuatorPage::LookUpPictures() {
  try {
    xQuery q(*Args.DBConnection,
             "select closed.Location as ClosedLocation, opened.Location as OpenLocation "
             "from Act_Images join Act_Type on Act_Images.ActTypeID = Act_Type.ID "
             "join Act_FailAction on Act_Images.FailActionID = Act_FailAction.ID "
             "join Act_Pictures closed on Act_Images.ClosedPictureID = closed.ID "
             "join Act_Pictures opened on Act_Images.OpenPictureID = opened.ID "
             "where Act_Type.Display = ? and Act_FailAction.Display = ? ;");
    q.Parameters = {xValue(listActType.Text()), xValue(listFailAction.Text())};
    q.Open();
    ImgClosedLocation = q.FieldByName("ClosedLocation").AsString();
    ImgOpenLocation = q.FieldByName("OpenLocation").AsString();
  } catch (const xError&) {
    Notify("Error loading pictures.", xMessageKind::Error);
    return;
  }
  if (OnPicturesChanged) OnPicturesChanged();
}

void xActuatorPage::SizeChanged() {
  FilterActuators(2);
  listActSpring.Items = CatalogueColumn("ActSpring");
  listActSpring.SelectFirst();
  SpringChanged();
}

void xActuatorPage::SpringChanged() {
  FilterActuators(3);
  if (catalogue_->Eof()) return;  // no actuator offered: the shown values stay
  const xQuery& row = *catalogue_;
  ActModel = row.FieldByName("ActModel").AsString();
  ActAction = row.FieldByName("Action").AsString() + " Acting";
  gridCylinder[0]->SetValue(row.FieldByName("AreaAbove").AsFloat());
  gridCylinder[1]->SetValue(row.FieldByName("AreaBelow").AsFloat());
  if (Loading) return;
  SetCell(gridSpring[0], ToForce(row.FieldByName("Force").AsFloat()));
  SetCell(gridSpring[1],
          RateFromNPerMm(Args.Units, ForceUnit, DistanceUnit, row.FieldByName("Rate").AsFloat()));
  RecalculateActuator();
}

std::vector<rCatalogueActuator> xActuatorPage::CatalogueOfType() {
  FilterActuators(1);
  std::vector<rCatalogueActuator> actuators;
  for (catalogue_->First(); !catalogue_->Eof(); catalogue_->Next()) {
    const xQuery& row = *catalogue_;
    actuators.push_back({row.FieldByName("ActSize").AsString(), row.FieldByName("ActSpring").AsString(),
                         row.FieldByName("PistonArea").AsFloat(), row.FieldByName("AreaAbove").AsFloat(),
                         row.FieldByName("AreaBelow").AsFloat(), row.FieldByName("Force").AsFloat(),
                         row.FieldByName("Rate").AsFloat(), row.FieldByName("Action").AsString() == "Double"});
  }
  return actuators;
}

rActuatorChoice xActuatorPage::SizeFromCatalogue() {
  const std::vector<rCatalogueActuator> catalogue = CatalogueOfType();
  const std::string type = listActType.Text();
  if (catalogue.empty()) {
    FilterActuators(3);
    Notify("No " + (type.empty() ? std::string() : type + " ") +
           "actuator of the catalogue is offered for this valve's stroke.",
           xMessageKind::Warning);
    return {};
  }
  SaveData();
  const rActuatorChoice choice = ChooseActuator(listFailAction.Text(), ReadActuatorData(Args), catalogue);
  const rCatalogueActuator& chosen = catalogue[static_cast<std::size_t>(choice.chosen)];
  {
    // The lists follow the choice; the actuator is sized once, with its
    // spring, and sizing resumes even when a look-up fails on the way.
    struct rResume {
      bool& settingDefaults;
      ~rResume() { settingDefaults = false; }
    } resume{SettingDefaults};
    SettingDefaults = true;
    listActSize.Select(chosen.size);
    SizeChanged();
    listActSpring.Select(chosen.spring);
    SpringChanged();
  }
  RecalculateActuator();
  if (!choice.suffices) {
    std::string problems;
    for (const std::string& p : choice.problems) problems += (problems.empty() ? "" : "; ") + p;
    Notify("No " + type + " actuator of the catalogue holds this valve without a possible problem; "
           "the largest, " + chosen.size + " with the " + chosen.spring + " spring, is kept. "
           "Possible problems: " + problems + ".",
           xMessageKind::Warning);
  }
  return choice;
}

// ---------------------------------------------------------------------------
// Defaults and look-ups

void xActuatorPage::ResetSizing() {
  SettingDefaults = true;
  const pugi::xml_node process = Process();
  PhaseItem::SetAtmosphere(Args, process);
  double p1 = 0;
  for (pugi::xml_node c : PhaseItem::Conditions(process)) p1 = std::max(p1, ReadChildFloat(c, "p1"));
  const std::string pressure = UnitOf("pressure");
  const std::string gauge = Args.Units.Pressure->getGaugeUnit(pressure);
  gridInput[0]->SetValue(Args.Units.Pressure->convert(pressure, gauge, p1));

  const std::string stdact = ReadChildText(Valve(), "stdact");
  FilterActuators(0);
  if (!catalogue_->Locate("ActSize", {xValue(stdact)})) catalogue_->First();
  if (!catalogue_->Eof()) listActType.Select(catalogue_->FieldByName("ActType").AsString());
  TypeChanged();
  SelectSizeOrFirst(stdact);
  SizeChanged();

  ValveName = ReadChildText(Valve(), "name");
  FlowDirection = ReadChildText(process, "flowdirn");
  SetCell(gridValve[4], ToDistance(ReadChildFloat(Valve(), "stroke")));
  SetCell(gridValve[5], ToDistance(ReadChildFloat(Valve(), "seatdia")));
  PressureBalanced = false;
  BalancedChanged();
  QuerySeatLoading();
  QueryPackingFriction();
  SettingDefaults = false;
  const std::string strokeBefore = ReadChildText(Process().child("actuator"), "stroke");
  RecalculateActuator();
  StrokeSaved(strokeBefore);
}

void xActuatorPage::StrokeSaved(const std::string& before) {
  // The trim sections divide the actuator's stroke: only another stroke
  // makes them to be designed again.
  if (ReadChildText(Process().child("actuator"), "stroke") != before)
    Management().SetTrimReset(true);
}

void xActuatorPage::BalancedChanged() {
  gridValve[7]->editable = Args.EngUser && PressureBalanced;
  if (Loading) return;
  const pugi::xml_node valve = Valve();
  SetCell(gridValve[6], ToDistance(ReadChildFloat(valve, PressureBalanced ? "pbstemdia" : "stemdia")));
  SetCell(gridValve[7], PressureBalanced ? ToDistance(ReadChildFloat(valve, "pbsleevedia")) : 0.0);
  RecalculateActuator();
  CheckUnusualInput();
}

void xActuatorPage::ShutOffClassChanged() {
  const std::string previous = listSeatMaterial.Text();
  listSeatMaterial.Items = SeatMaterialsOffered(nosoftseat, seatCatalogue_);
  if (!listSeatMaterial.Select(previous)) listSeatMaterial.SelectFirst();
  if (Loading) return;
  QuerySeatLoading();
  RecalculateActuator();
  CheckUnusualInput();
}

void xActuatorPage::SeatMaterialChanged() {
  if (Loading) return;
  QuerySeatLoading();
  RecalculateActuator();
}

void xActuatorPage::PackingMaterialChanged() {
  if (Loading) return;
  QueryPackingFriction();
  RecalculateActuator();
}

void xActuatorPage::SupplyUnitChanged() {
  if (!Loading) RecalculateActuator();
}

void xActuatorPage::CellEdited(bool strokeCell) {
  const std::string strokeBefore = ReadChildText(Process().child("actuator"), "stroke");
  RecalculateActuator();
  if (strokeCell) StrokeSaved(strokeBefore);
}

void xActuatorPage::QuerySeatLoading() {
  double lowest = 9999;
  for (pugi::xml_node c : PhaseItem::Conditions(Process()))
    lowest = std::min(lowest, ReadChildFloat(c, "temp"));
  const double T = Args.Units.Temp->convert(UnitOf("temp"), CalcUnit::Temp, lowest);
  xQuery q(*Args.DBConnection,
           "select Act_SeatLoading.Value * Act_ShutOffClass.SL * Act_PRating.SR * Act_ST.Factor * "
           "Act_SeatMaterial.SM * Act_VlvSize.SS as SeatLoading "
           "from Act_SeatLoading, Act_ShutOffClass, Act_ST, Act_SeatMaterial, "
           "Act_PRating join PRating on Act_PRating.ID = PRating.ID, "
           "Act_VlvSize join VlvSize on Act_VlvSize.ID = VlvSize.ID "
           "where Act_ShutOffClass.Display = ? and PRating.Display = ? and Act_ST.TempMin < ? "
           "and Act_ST.TempMax > ? and Act_SeatMaterial.Display = ? and VlvSize.Display = ? ;");
  q.Parameters = {xValue(listShutOffClass.Text()), xValue(ReadChildText(Process(), "prating")),
                  xValue(T), xValue(T), xValue(listSeatMaterial.Text()),
                  xValue(ReadChildText(Valve(), "size"))};
  q.Open();
  if (q.Eof())
    Notify("No seat loading is listed for this valve and service; enter the required seat loading.");
  SetCell(gridValve[2], RateFromNPerMm(Args.Units, ForceUnit, DistanceUnit,
                                       q.FieldByName("SeatLoading").AsFloat()));
}

void xActuatorPage::QueryPackingFriction() {
  xQuery q(*Args.DBConnection,
           "select Act_PackingFriction.Value * Act_PRating.FR * Act_PackingMaterial.FM as "
           "PackingFriction from Act_PackingFriction, Act_PackingMaterial, "
           "Act_PRating join PRating on Act_PRating.ID = PRating.ID "
           "where PRating.Display = ? and Act_PackingMaterial.Display = ? ;");
  q.Parameters = {xValue(ReadChildText(Process(), "prating")), xValue(listPackingMaterial.Text())};
  q.Open();
  if (q.Eof())
    Notify("No packing friction is listed for this rating; enter the packing friction.");
  const double perMm = q.FieldByName("PackingFriction").AsFloat();
  SetCell(gridValve[3], ToForce(perMm * FromDistance(gridValve[6]->val)));
}

void xActuatorPage::CheckUnusualInput() {
  double highest = 0;
  for (pugi::xml_node c : PhaseItem::Conditions(Process()))
    highest = std::max(highest, ReadChildFloat(c, "temp"));
  const double T = Args.Units.Temp->convert(UnitOf("temp"), "°C", highest);
  WarningVisible = UnusualInput(PressureBalanced, listShutOffClass.Text(), T);
}

// ---------------------------------------------------------------------------
// Saving and sizing

void xActuatorPage::SaveData() {
  const pugi::xml_node process = Process();
  WriteText(FindOrAddChild(FindOrAddChild(process, "units"), "airsupply"), LookupPressure.Text());
  const pugi::xml_node a = Actuator();
  auto text = [&](const char* name, const std::string& value) {
    WriteText(FindOrAddChild(a, name), value);
  };
  auto number = [&](const char* name, const xGridObj* cell, bool withChanged) {
    pugi::xml_node node = FindOrAddChild(a, name);
    WriteFloat(node, cell->val);
    if (!withChanged) return;
    pugi::xml_attribute at = node.attribute("changed");
    (at ? at : node.append_attribute("changed")).set_value(cell->changed ? "true" : "false");
  };
  number("pshutoff", gridInput[0], false);
  number("psupply", gridInput[1], false);
  text("failaction", listFailAction.Text());
  text("shutoff", listShutOffClass.Text());
  text("seatmaterial", listSeatMaterial.Text());
  text("packingmaterial", listPackingMaterial.Text());
  text("type", listActType.Text());
  text("size", listActSize.Text());
  text("spring", listActSpring.Text());
  number("precompression", gridSpring[0], true);
  number("springrate", gridSpring[1], true);
  number("areaabove", gridCylinder[0], true);
  number("areabelow", gridCylinder[1], true);
  text("model", ActModel);
  text("action", ActAction);
  WriteBoolean(FindOrAddChild(a, "balanced"), PressureBalanced);
  const char* valveNodes[] = {"seatloading", "packingfriction", "stroke",
                              "seatdia",     "stemdia",         "sleevedia"};
  for (int row = 2; row < 8; ++row) number(valveNodes[row - 2], gridValve[row], true);
  text("imgclosed", ImgClosedLocation);
  text("imgopen", ImgOpenLocation);
  WriteBoolean(FindOrAddChild(a, "oversized"),
               Oversized(listActSize.Items, ReadChildText(Valve(), "stdact"), listActSize.ItemIndex));
}

void xActuatorPage::RecalculateActuator() {
  if (SettingDefaults) return;
  if (!Loading) SaveData();
  xCalculation_Actuator calculation;
  calculation.SizeActuator(Args);
  Management().SetActuatorReset(false);
  Management().SetActuatorRecalc(false);
}

rForceShown xActuatorPage::ShownForce(int row, int col) const {
  rForceShown shown;
  const pugi::xml_node forces = Process().child("actuator").child("forces");
  for (const rForceRowNode& r : kForceRowNodes) {
    if (r.row != row) continue;
    const pugi::xml_node node =
        forces.child(r.group).child(r.node).child(kForceColumnNodes[col - 1]);
    if (!node) return shown;
    shown.visible = node.attribute("visible").as_bool();
    shown.up = std::string(node.attribute("dirn").value()) == "up";
    const std::string colour = node.attribute("colour").value();
    shown.colour = colour == "solution" ? 1 : colour == "error" ? 2 : 0;
    shown.value = ReadChildFloat(node.parent(), node.name());
    // What the unit conversions leave of a zero force (a gauge supply of
    // exactly 1 bar(g) taken through the atmosphere) is shown as 0.
    if (std::fabs(shown.value) < 1e-9) shown.value = 0;
    shown.hint = SigFigText(3, shown.value) + " " +
                 (col == ForceCol::Seat ? RateUnit : ForceUnit);
  }
  return shown;
}

double xActuatorPage::RequiredThrust() const {
  return ReadChildFloat(Process().child("actuator"), "thrust");
}
