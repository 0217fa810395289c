#include "trim/uPlatesPage.h"

#include "item/uItemDocument.h"
#include "platform/uErrors.h"
#include "platform/uNumberFormat.h"
#include "platform/uUserDialogs.h"

namespace {

constexpr const char* kDiffusersSQL =
    "select * from Diffusers, Pipe_Sizes where Diffusers.PipeSizeID=Pipe_Sizes.ID "
    "order by LineSize, Cv;";

double OutletPipeNominal(const xDBConnection& db, pugi::xml_node process) {
  xQuery q(db, "select Nominal from Pipe_Sizes where Display = ? ;");
  q.Parameters = {xValue(ReadChildText(process, "pipeout"))};
  q.Open();
  return q.FieldByName("Nominal").AsFloat();
}

}  // namespace

bool PlatesAllowed(pugi::xml_node process) {
  const std::string phase = ReadChildText(process, "phase");
  if (phase == "TwoPhase" || phase == "Two Phase") return false;
  if (phase != "Liquid") return true;
  for (pugi::xml_node condition : PhaseItem::Conditions(process))
    if (ReadChildFloat(condition.child("liquid"), "vp") > ReadChildFloat(condition, "pout"))
      return false;
  return true;
}

xPlatesPage::xPlatesPage(const xPageArgs& args)
    : Args(args), process_(PhaseItem::Process(args)), diffusers_(*args.DBConnection, kDiffusersSQL) {
  phase_ = ReadChildText(process_, "phase");
  maxNoise_ = ReadChildFloat(process_, "maxnoise");
  calculation_ = CreatePhaseCalculation(phase_);
  diffusers_.Open();
  for (; !diffusers_.Eof(); diffusers_.Next()) {
    const std::string display = diffusers_.FieldByName("Display").AsString();
    if (allSizes_.empty() || allSizes_.back().Display != display)
      allSizes_.push_back({display, diffusers_.FieldByName("LineSize").AsFloat()});
  }
  nomPipeSize_ = OutletPipeNominal(*args.DBConnection, process_);
  for (int k = 1; k <= kMaxPlates; ++k) FillSizeList(k, 0, nomPipeSize_);
  allowed_ = PlatesAllowed(process_);
  const PhaseItem::rPlateCount stored = PhaseItem::PlateCount(process_);
  plates_ = stored.Count;
  if (!stored.Notice.empty()) {
    // The columns hold three plates: the page works on those and says so.
    WriteText(process_.child("plates").child("number"), std::to_string(plates_));
    if (args.Dialogs)
      args.Dialogs->MessageBox(xMessageKind::Warning, stored.Notice, {xDialogButton::Ok});
  }

  if (!allowed_) {
    ChangeCount(0);
  } else if (Management().DiffuserReset()) {
    pugi::xml_node plates = process_.child("plates");
    while (plates.first_child()) plates.remove_child(plates.first_child());
    ChangeCount(0);
  } else {
    LoadPlates();
    RecalculatePlates();
  }
}

xPageManagement& xPlatesPage::Management() {
  if (Args.Management) return *Args.Management;
  if (!ownManagement_) ownManagement_ = std::make_unique<xPageManagement>(Args.Item, nullptr);
  return *ownManagement_;
}

void xPlatesPage::FillSizeList(int plate, double low, double high) {
  auto& list = sizeLists_.at(plate - 1);
  list.clear();
  for (const rPlateSize& size : allSizes_)
    if (size.LineSize >= low && size.LineSize <= high) list.push_back(size);
}

double xPlatesPage::LineSizeOf(int plate) const {
  for (const rPlateSize& size : allSizes_)
    if (size.Display == size_.at(plate - 1)) return size.LineSize;
  return 0;
}

void xPlatesPage::LoadPlates() {
  loading_ = true;
  for (int k = 1; k <= plates_; ++k) ReadPlate(k);
  for (int k = plates_; k >= 1; --k) PlateSizeChanged(k);
  loading_ = false;
}

void xPlatesPage::ReadPlate(int plate) {
  const pugi::xml_node element = PhaseItem::PlateElement(process_, plate);
  size_.at(plate - 1) = ReadChildText(element, "size");
  cv_.at(plate - 1) = ReadChildFloat(element, "vc");
  const pugi::xml_node multiplier = FindOrAddChild(element, "cvmultiplier");
  if (std::string(multiplier.text().get()).empty()) WriteFloat(multiplier, 1);
  multiplier_.at(plate - 1) = ReadChildFloat(element, "cvmultiplier");
}

void xPlatesPage::PlateSizeChanged(int plate) {
  // Plate sizes never decrease along the flow.
  if (plate > 1) FillSizeList(plate - 1, plate == 3 ? LineSizeOf(1) : 0, LineSizeOf(plate));
  if (plate < plates_)
    FillSizeList(plate + 1, LineSizeOf(plate),
                 plate == 1 && plates_ == 3 ? LineSizeOf(3) : nomPipeSize_);
  const std::string size = size_.at(plate - 1);
  diffusers_.SetFilter([size](const xQuery& q) { return q.FieldByName("Display").AsString() == size; });
  auto& cvs = cvLists_.at(plate - 1);
  cvs.clear();
  for (; !diffusers_.Eof(); diffusers_.Next()) cvs.push_back(diffusers_.FieldByName("Cv").AsFloat());
  diffusers_.First();
  if (loading_) return;
  calculation_->SizeDiffuser(Args, diffusers_, static_cast<std::uint8_t>(plates_),
                             static_cast<std::uint8_t>(plate));
  ReadPlate(plate);
}

void xPlatesPage::RecalculatePlates() {
  for (int k = plates_; k >= 1; --k) {
    diffusers_.ClearFilter();
    if (!diffusers_.Locate("Display;Cv", {xValue(size_.at(k - 1)), xValue(cv_.at(k - 1))}))
      throw xError("Restriction plate " + std::to_string(k) + " (" + size_.at(k - 1) + ", Cv " +
                   FloatToText(cv_.at(k - 1)) + ") is not in the catalogue.");
    calculation_->SelectDiffuser(Args, diffusers_, static_cast<std::uint8_t>(plates_),
                                 static_cast<std::uint8_t>(k));
  }
  if (plates_ == 0) calculation_->SelectNoDiffuser(Args);
  Management().SetDiffuserReset(false);
  Management().SetDiffuserRecalc(false);
  for (int k = 1; k <= plates_; ++k) ReadPlate(k);
}

void xPlatesPage::ChangeCount(int count) {
  const bool changed = count != plates_;
  plates_ = count;
  WriteText(FindOrAddChild(FindOrAddChild(process_, "plates"), "number", 0), std::to_string(count));
  for (int k = 1; k <= kMaxPlates; ++k) FillSizeList(k, 0, nomPipeSize_);
  for (int k = 1; k <= count; ++k) size_.at(k - 1) = sizeLists_.at(k - 1).back().Display;
  for (int k = count; k >= 1; --k) PlateSizeChanged(k);
  RecalculatePlates();
  // Only a different number of plates changes the valve's duty.
  if (changed) MarkValveStale();
}

void xPlatesPage::MarkValveStale() {
  Management().SetValveReset(true);
  Management().SetActuatorReset(true);
  Management().SetTrimReset(true);
}

void xPlatesPage::SetPlateCount(int count) {
  if (count < 0 || count > kMaxPlates || (!allowed_ && count != 0))
    throw xError("Restriction plates are not offered for this item.");
  ChangeCount(count);
}

void xPlatesPage::ChoosePlateSize(int plate, const std::string& size) {
  size_.at(plate - 1) = size;
  PlateSizeChanged(plate);
  RecalculatePlates();
  MarkValveStale();
}

void xPlatesPage::ChoosePlateCv(int plate, double cv) {
  cv_.at(plate - 1) = cv;
  RecalculatePlates();
  MarkValveStale();
}

void xPlatesPage::SetCvMultiplier(int plate, double multiplier) {
  multiplier_.at(plate - 1) = multiplier;
  SaveData();
  RecalculatePlates();
  MarkValveStale();
}

rPlateData xPlatesPage::PlateData(int plate) const {
  const pugi::xml_node e = PhaseItem::PlateElement(process_, plate);
  rPlateData d;
  d.Size = ReadChildText(e, "size");
  d.Cv = ReadChildFloat(e, "vc");
  d.MaxPressureRatio = ReadChildFloat(e, "maxpr");
  d.MaxVelocity = ReadChildFloat(e, "maxvelocity");
  d.MaxNoise = ReadChildFloat(e, "maxnoise");
  d.NoiseError = d.MaxNoise > maxNoise_;
  d.Comment = ReadChildText(e, "comment");
  d.CvMultiplier = multiplier_.at(plate - 1);
  d.ModifiedCv = ReadChildFloat(e, "cvmodified");
  return d;
}

std::vector<std::vector<std::string>> xPlatesPage::PressureRows() const {
  std::vector<std::vector<std::string>> rows;
  for (pugi::xml_node condition : PhaseItem::Conditions(process_)) {
    std::vector<std::string> row = {ReadChildText(condition, "title"),
                                    ReadChildDisplay(condition, "p1")};
    for (int k = 1; k <= plates_; ++k)
      row.push_back(ReadChildDisplay(condition, PhaseItem::PlatePressureName(k)));
    row.push_back(ReadChildDisplay(condition, "pout"));
    rows.push_back(std::move(row));
  }
  return rows;
}

void xPlatesPage::SaveData() {
  WriteText(FindOrAddChild(FindOrAddChild(process_, "plates"), "number", 0),
            std::to_string(plates_));
  for (int k = 1; k <= plates_; ++k) {
    double& m = multiplier_.at(k - 1);
    // Only engineering users may enlarge a plate's flow coefficient.
    if (m > 1 && !Args.EngUser) m = 1;
    WriteFloat(FindOrAddChild(PhaseItem::PlateElement(process_, k), "cvmultiplier"), m);
  }
  for (pugi::xml_node condition : PhaseItem::Conditions(process_)) {
    pugi::xml_node p2 = FindOrAddChild(condition, "p2");
    const pugi::xml_attribute figures = condition.child("pout").attribute("sigfigs");
    if (!figures) continue;
    pugi::xml_attribute own = p2.attribute("sigfigs");
    if (!own) own = p2.append_attribute("sigfigs");
    own.set_value(figures.value());
  }
}

bool xPlatesPage::CheckPressures() const {
  for (pugi::xml_node condition : PhaseItem::Conditions(process_))
    if (!(ReadChildFloat(condition, "p1") > ReadChildFloat(condition, "p2"))) return false;
  return true;
}

void xPlatesPage::CheckBeforeLeaving() const {
  if (!CheckPressures()) throw xError(kP1GreaterThanP2);
}
