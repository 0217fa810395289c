/*
 * Builds the rows and cells of the results grid for a phase, and drives which catalogue valve the
 * item uses. xResultsPage opens the catalogue query for the item's specification and collects its
 * distinct sizes once. It then narrows the query with a size filter or a size-and-MaxCv filter,
 * and FillCvList rebuilds the distinct MaxCv texts under the current filter. User choices call
 * ChooseValve and store the characteristic graph; SelectCurrent and Recalculate take a snapshot
 * with ValveBefore, run the phase calculation, then pass the snapshot to Calculated. ShowChoice
 * uses the management flags and the stored valve to decide whether to auto-size, reselect or only
 * show.
 */
#include "wizard/uResultsPage.h"

#include <algorithm>

#include "item/uItemDocument.h"
#include "platform/uErrors.h"
#include "platform/uNumberFormat.h"
#include "reference/uConverters.h"
#include "sizing/uCatalogueQuery.h"

namespace {

/// The specification elements, created where the specification page puts
/// them when an item lacks them.
void EnsureSpecification(pugi::xml_node process) {
  // Each name gets the next position, from 0 for "phase" to 5 for "prating", and is passed with it
  // to FindOrAddChild.
  int position = 0;
  for (const char* name : {"phase", "vlvtype", "trim", "flowdirn", "flowchar", "prating"})
    FindOrAddChild(process, name, position++);
}

}  // namespace

// Every phase gets the three common rows, then its own rows, then the flow-capacity row, "% Open"
// and three note rows; any phase other than "Liquid" or "Gas" gets the two-phase rows. Liquid and
// Gas give 3+9+2+3 = 17 rows; any other phase gives 3+13+2+3 = 21.
std::vector<rResultRow> ResultRows(const xPageArgs& args, const std::string& phase) {
  const pugi::xml_node process = PhaseItem::Process(args);
  const std::string pressure = PhaseItem::Unit(process, "pressure");
  // The pressure-drop rows show the display text of the pressure unit, while the pressure rows use
  // the unit text as stored.
  const std::string drop = args.Units.Pressure->getDisplay(pressure);
  const std::string temp = PhaseItem::Unit(process, "temp");
  const std::string power = PhaseItem::Unit(process, "power");
  const std::string velocity = PhaseItem::Unit(process, "velocity");
  const std::string vc = PhaseItem::Unit(process, "vc");
  const std::string liquidFlow = PhaseItem::Unit(process, "flow/liquid");
  const std::string gasFlow = PhaseItem::Unit(process, "flow/gas");
  std::vector<rResultRow> rows = {{"Inlet Pressure", "p1", pressure},
                                  {"Outlet Pressure", "p2", pressure},
                                  {"Temperature", "temp", temp}};
  if (phase == "Liquid") {
    rows.insert(rows.end(), {{"Flow Rate", "liquid/flow", liquidFlow},
                             {"Pressure Drop", "dp", drop},
                             {"ΔP for Choked Flow", "dpchoked", drop},
                             {"ΔP for Incipient Cavitation", "dpcavitation", drop},
                             {"Noise", "noise", "dBA"},
                             {"Power", "power", power},
                             {"Power Factor", "pf", ""},
                             {"Sigma", "sigma", ""},
                             {"Velocity", "velocity", velocity}});
  } else if (phase == "Gas") {
    rows.insert(rows.end(), {{"Flow Rate", "gas/flow", gasFlow},
                             {"Pressure Drop", "dp", drop},
                             {"ΔP for Choked Flow", "dpchoked", drop},
                             {"Noise", "noise", "dBA"},
                             {"Power", "power", power},
                             {"Power Factor", "pf", ""},
                             {"xt", "xt", ""},
                             {"Velocity", "mach", "mach"},
                             {"Velocity", "velocity", velocity}});
  } else {
    rows.insert(rows.end(), {{"Gas Flow Rate", "gas/flow", gasFlow},
                             {"Liquid Flow Rate", "liquid/flow", liquidFlow},
                             {"Pressure Drop", "dp", drop},
                             {"ΔP for Choked Gas Flow", "dpchokedgas", drop},
                             {"ΔP for Choked Liquid Flow", "dpchokedliquid", drop},
                             {"Noise", "noise", "dBA"},
                             {"Gas Power", "powergas", power},
                             {"Liquid Power", "powerliquid", power},
                             {"Total Power", "power", power},
                             {"Power Factor", "pf", ""},
                             {"Gas Velocity", "velocitygas", velocity},
                             {"Gas Velocity", "velocitymach", "mach"},
                             {"Liquid Velocity", "velocityliquid", velocity}});
  }
  // The item's flow-capacity unit text is both the caption and the unit of this row.
  rows.push_back({vc, "vc", vc});
  rows.push_back({"% Open", "percentopen", ""});
  // Notes rows are flagged so the grid treats their cells as text.
  for (const char* note : {"warning1", "warning2", "warning3"})
    rows.push_back({"Notes", note, "", true});
  return rows;
}

// Returns one of three kinds of cell: an empty element gives a non-number with empty text; text
// that does not parse gives a non-number carrying that text; a number carries its value with the
// element's sigfigs, error and text attributes.
rResultCell ResultCell(pugi::xml_node condition, const std::string& element) {
  rResultCell cell;
  // A path that matches nothing gives an empty node whose text is empty, so it takes the first
  // case below.
  const pugi::xml_node node = condition.first_element_by_path(element.c_str());
  const std::string raw = node.text().get();
  if (raw.empty()) {
    cell.IsNumber = false;
    return cell;
  }
  if (!TryTextToFloat(raw, cell.Value)) {
    cell.IsNumber = false;
    cell.Text = raw;
    return cell;
  }
  // SigFigs changes only when the attribute exists; an unparsable attribute gives 3.
  if (const auto sigfigs = node.attribute("sigfigs")) cell.SigFigs = sigfigs.as_int(3);
  cell.Error = node.attribute("error").as_bool();
  cell.Text = node.attribute("text").value();
  return cell;
}

xResultsPage::xResultsPage(const xPageArgs& args)
    : Args(args),
      Process(PhaseItem::Process(args)),
      Valves(*args.DBConnection),
      Characteristic(args) {
  // The specification elements must exist before the phase and the valve specification are read
  // from them.
  EnsureSpecification(Process);
  Phase = ReadChildText(Process, "phase");
  Calculation = CreatePhaseCalculation(Phase);
  OpenValveCatalogue(Valves, Phase, ReadValveSpecification(Process));
  // Sizes are collected in row order, without duplicates, over the unfiltered query; SizeList and
  // ShowChoice use this list for the whole life of the page.
  for (Valves.First(); !Valves.Eof(); Valves.Next()) {
    const std::string size = Valves.FieldByName("VlvSizeDisplay").AsString();
    if (std::find(sizes_.begin(), sizes_.end(), size) == sizes_.end()) sizes_.push_back(size);
  }
  // Leaves the query on its first row for later readers.
  Valves.First();
}

bool xResultsPage::NextEnabled() const {
  return ReadChildBoolean(Process, "linearactuator");
}

std::vector<std::string> xResultsPage::SizeList() const {
  // "Auto Size..." is always entry 0, so catalogue sizes start at index 1.
  std::vector<std::string> list = {kAutoSize};
  list.insert(list.end(), sizes_.begin(), sizes_.end());
  return list;
}

// cvValues_ follows CvList index for index; each value is converted from the calculation's
// flow-capacity unit to the item's unit and shown with 4 significant figures.
std::vector<std::string> xResultsPage::CvDisplay() const {
  const std::string unit = PhaseItem::Unit(Process, "vc");
  std::vector<std::string> list;
  for (double cv : cvValues_)
    list.push_back(
        SigFigText(4, Args.Units.FlowCapacity->convert(CalcUnit::FlowCapacity, unit, cv)));
  return list;
}

std::string xResultsPage::ModelName() const {
  return Valves.FieldByName("Name").AsString();
}

bool xResultsPage::Bespoke() const {
  return ReadChildBoolean(Process.child("valve"), "bespoke");
}

// Uses the wizard's management when the args carry one; otherwise creates, once, a management
// owned by the page with no navigation, and reuses it.
xPageManagement& xResultsPage::Management() {
  if (Args.Management) return *Args.Management;
  if (!ownManagement_) ownManagement_ = std::make_unique<xPageManagement>(Args.Item, nullptr);
  return *ownManagement_;
}

void xResultsPage::SizeFilter() {
  const std::string size = SelectedSize;
  // The size is captured by value, so the filter keeps the size current at this call even if
  // SelectedSize changes later.
  Valves.SetFilter(
      [size](const xQuery& q) { return q.FieldByName("VlvSizeDisplay").AsString() == size; });
}

void xResultsPage::ValveFilter() {
  const std::string size = SelectedSize;
  // An out-of-range SelectedCv gives an empty text, which matches only rows whose MaxCv text is
  // empty.
  const std::string cv =
      SelectedCv >= 0 && SelectedCv < static_cast<int>(CvList.size()) ? CvList[SelectedCv] : "";
  Valves.SetFilter([size, cv](const xQuery& q) {
    return q.FieldByName("VlvSizeDisplay").AsString() == size &&
           q.FieldByName("MaxCv").AsString() == cv;
  });
}

// Takes the distinct MaxCv texts of the rows under the current filter, in row order. A MaxCv text
// already listed is skipped, so CvList and cvValues_ keep the same length and index.
void xResultsPage::FillCvList() {
  CvList.clear();
  cvValues_.clear();
  for (Valves.First(); !Valves.Eof(); Valves.Next()) {
    const std::string cv = Valves.FieldByName("MaxCv").AsString();
    if (std::find(CvList.begin(), CvList.end(), cv) != CvList.end()) continue;
    CvList.push_back(cv);
    cvValues_.push_back(Valves.FieldByName("MaxCv").AsFloat());
  }
  // Rewinds the query so the current row is the filter's first.
  Valves.First();
}

void xResultsPage::ChooseSize(const std::string& size, bool byUser) {
  // The filter is cleared first so the new filter applies to the whole catalogue.
  Valves.ClearFilter();
  if (size != kAutoSize) {
    SelectedSize = size;
    SizeFilter();
    FillCvList();
    // A chosen size starts on its last Cv: with three Cvs, index 2 is chosen. With none, index -1
    // reaches ChooseCv, which throws when the change is the user's.
    ChooseCv(static_cast<int>(CvList.size()) - 1, byUser);
    return;
  }
  SelectedSize = kAutoSize;
  // Sized as `dorvik size` sizes; when nothing could be calculated the item's
  // valve is what it was and stays marked for sizing.
  ChooseValve(Args, Valves, {kAutoSize, ""});
  // ChooseValve leaves the chosen catalogue row current; its name, MaxCv and size are read before
  // the filters move the query.
  const std::string name = Valves.FieldByName("Name").AsString();
  const std::string maxCv = Valves.FieldByName("MaxCv").AsString();
  SelectedSize = Valves.FieldByName("VlvSizeDisplay").AsString();
  SizeFilter();
  FillCvList();
  // This gives the Cv's index, or CvList.size() when the text is absent, which ValveFilter then
  // treats as empty.
  SelectedCv = static_cast<int>(std::find(CvList.begin(), CvList.end(), maxCv) - CvList.begin());
  ValveFilter();
  // After filtering, the row ChooseValve chose is made current again.
  Valves.Locate("Name", {xValue(name)});
  StoreGraph();
}

// The filter is applied before the index is checked. A change not made by the user only filters,
// with no check and no calculation.
void xResultsPage::ChooseCv(int index, bool byUser) {
  Valves.ClearFilter();
  SelectedCv = index;
  ValveFilter();
  if (!byUser) return;
  if (index < 0 || index >= static_cast<int>(CvList.size())) throw xError(kNoValvesFound);
  ChooseValve(Args, Valves, {SelectedSize, CvList[index]});
  StoreGraph();
}

void xResultsPage::ChooseCatalogueValve(const std::string& size, const std::string& maxCv) {
  Valves.ClearFilter();
  SelectedSize = size;
  SizeFilter();
  FillCvList();
  const auto found = std::find(CvList.begin(), CvList.end(), maxCv);
  if (found == CvList.end()) throw xError(kNoValvesFound);
  // ChooseCv runs as a user choice here, so the valve is calculated.
  ChooseCv(static_cast<int>(found - CvList.begin()));
}

void xResultsPage::SelectCurrent() {
  if (Valves.RecordCount() == 0) throw xError(kNoValvesFound);
  // The snapshot is taken before the calculation, so Calculated can compare against it.
  const rValveBefore before = ValveBefore(Process, Management());
  Calculation->SelectValve(Args, Valves);
  Calculated(before);
}

void xResultsPage::Recalculate() {
  const rValveBefore before = ValveBefore(Process, Management());
  Calculation->CalculateValve(Args);
  Calculated(before);
}

void xResultsPage::StoreGraph() {
  WriteText(FindOrAddChild(Process, "characteristicgraph"), Characteristic.makePDFGraph());
}

void xResultsPage::Calculated(const rValveBefore& before) {
  StoreGraph();
  MarkValveCalculated(Management(), Process, before, false);
}

void xResultsPage::BespokeEdited() {
  Recalculate();
  // The summary wrote the edited data before the calculation: a change of
  // the valve the snapshot cannot see.
  Management().SetTrimReset(true);
  Management().SetActuatorReset(true);
}

void xResultsPage::SetBespoke(bool on) {
  // Clearing the box first sizes the valve automatically, and only then writes the flag as false.
  if (!on) ChooseSize(kAutoSize);
  WriteBoolean(FindOrAddChild(Process.child("valve"), "bespoke"), on);
  Management().bespoke = on;
}

eShowChoice xResultsPage::ShowChoice() {
  const pugi::xml_node valve = Process.child("valve");
  // Both flags are read once, before any choice below runs.
  const bool valveReset = Management().ValveReset();
  const bool valveRecalc = Management().ValveRecalc();
  // A valve element with no children means no valve has been chosen yet.
  if (!valve.first_child()) {
    ChooseSize(kAutoSize);
    return eShowChoice::AutoSized;
  }
  if (Bespoke()) {
    Management().bespoke = true;
    if (!valveReset && !valveRecalc) return eShowChoice::BespokeShown;
    Recalculate();
    return eShowChoice::BespokeRecalculated;
  }
  const std::string size = ReadChildText(valve, "size");
  const std::string name = ReadChildText(valve, "name");
  // A process change, or a stored valve the catalogue no longer offers
  // (its size or its model gone): the valve is sized anew.
  if (valveReset || std::find(sizes_.begin(), sizes_.end(), size) == sizes_.end()) {
    ChooseSize(kAutoSize);
    return eShowChoice::AutoSized;
  }
  // Not a user choice, so this only filters to the size and its last Cv.
  ChooseSize(size, false);
  // Widens back to the size filter so the stored name can be found under any of the size's Cvs.
  SizeFilter();
  if (!Valves.Locate("Name", {xValue(name)})) {
    ChooseSize(kAutoSize);
    return eShowChoice::AutoSized;
  }
  // The found row's MaxCv decides the Cv index; ChooseCv narrows the filter to that Cv, and the
  // name is located again in the narrower filter.
  const auto cv = std::find(CvList.begin(), CvList.end(), Valves.FieldByName("MaxCv").AsString());
  ChooseCv(static_cast<int>(cv - CvList.begin()), false);
  Valves.Locate("Name", {xValue(name)});
  if (!valveRecalc) return eShowChoice::CatalogueShown;
  // The characteristic or its factors changed: the row's usable Cv is copied
  // again before the conditions are calculated.
  SelectCurrent();
  return eShowChoice::CatalogueRecalculated;
}

std::string NoiseMethodCaption(pugi::xml_node process, const std::string& phase) {
  const std::string method = PhaseItem::NoiseMethodUsed(process, phase);
  // An empty method text is shown as "Standard".
  return "Noise method: " + (method.empty() ? std::string("Standard") : method);
}

std::vector<rSpectrumBand> ConditionSpectrum(pugi::xml_node process, int index) {
  const auto conditions = PhaseItem::Conditions(process);
  // An index outside the conditions gives an empty spectrum.
  if (index < 0 || index >= static_cast<int>(conditions.size())) return {};
  return PhaseItem::ReadNoiseSpectrum(conditions[static_cast<std::size_t>(index)]);
}
