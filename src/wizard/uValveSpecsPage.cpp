#include "wizard/uValveSpecsPage.h"

#include <algorithm>

#include "item/uItemDocument.h"
#include "item/uPageManagement.h"
#include "platform/uErrors.h"
#include "wizard/uCharEdit.h"
#include "wizard/uPage.h"

namespace {

/// A picture or description named by the catalogue; "<none>" and null are none.
std::string FileName(const xValue& value) {
  const std::string name = value.AsString();
  return name == "<none>" ? std::string() : name;
}

/// The phase's column prefix, from the three analysis types only (it goes
/// into the query text as a column name).
std::string SuitabilityPrefix(const std::string& phase) {
  if (phase == "Liquid" || phase == "Gas") return phase;
  if (phase == "Two Phase" || phase == "TwoPhase") return "TwoPhase";
  throw xError(kNoPhaseInformation);
}

}  // namespace

int xChoiceList::Find(const std::string& text) const {
  const auto it = std::find(Items.begin(), Items.end(), text);
  return it == Items.end() ? -1 : static_cast<int>(it - Items.begin());
}

void xChoiceList::SelectText(const std::string& text) {
  Index = Items.empty() ? -1 : std::max(0, Find(text));
}

xValveSpecsPage::xValveSpecsPage(const xPageArgs& args)
    : Args(args),
      predictor_(std::make_unique<xPRPredictor>(*args.DBConnection)),
      query_(std::make_unique<xQuery>(*args.DBConnection)) {
  predictor_->getList(Materials.Items);
  const std::string stored = FindOrAddChild(Process(), "phase", 0).text().get();
  if (stored.empty()) throw xError(kNoPhaseInformation);
  phase = SuitabilityPrefix(stored);
}

pugi::xml_node xValveSpecsPage::Process() const {
  const pugi::xml_node process = Args.Item.child("process");
  if (!process) throw xError(kNoPhaseInformation);
  return process;
}

void xValveSpecsPage::FillList(xChoiceList& list, const char* sql, const char* column,
                               std::vector<xValue> params) {
  std::string text = sql;
  text.replace(text.find("<S>"), 3, phase + "Suitable");
  query_->SetSQL(text);
  query_->Parameters = std::move(params);
  query_->Open();
  list.Items.clear();
  for (; !query_->Eof(); query_->Next()) list.Items.push_back(query_->FieldByName(column).AsString());
  list.Index = -1;
}

void xValveSpecsPage::Load() {
  {
    const xLoadingScope loading(Loading);
    FillList(Types, "select distinct VlvType, VlvTypeID from ValveSpecs where <S> = 1 order by VlvTypeID;",
             "VlvType", {});
    SelectType(0);
    query_->SetSQL("select * from PRating order by ID ;");
    query_->Parameters.clear();
    query_->Open();
    Ratings.Items.clear();
    for (; !query_->Eof(); query_->Next()) Ratings.Items.push_back(query_->FieldByName("Display").AsString());
    Ratings.SelectText("");

    const pugi::xml_node process = Process();
    const char* names[] = {"vlvtype", "trim", "flowdirn", "flowchar"};
    xChoiceList* lists[] = {&Types, &Trims, &FlowDirns, &Characteristics};
    for (int i = 0; i < 4; ++i) {
      lists[i]->SelectText(FindOrAddChild(process, names[i], i + 1).text().get());
      switch (i) {
        case 0: SelectType(Types.Index); break;
        case 1: SelectTrim(Trims.Index); break;
        case 2: SelectFlowDirn(FlowDirns.Index); break;
        default: SelectCharacteristic(Characteristics.Index); break;
      }
    }
    Ratings.SelectText(FindOrAddChild(process, "prating", 5).text().get());
    if (process.child("bodymaterial")) {
      Materials.Index = Materials.Find(ReadChildText(process, "bodymaterial"));
      Design = ItemDesignConditions(Args);
      RatePressure();
      ShowSafety();
    } else {
      FromConditions();
    }
  }
  try {
    xVlvSpecRecommendation().Recommend(Args, Recommendation);
    RecommendationNote.clear();
  } catch (const xError& error) {
    Recommendation = {};
    RecommendationNote = error.what();
  }
}

void xValveSpecsPage::SelectType(int index) {
  Types.Index = index;
  query_->SetSQL("select Actuator, Picture, Description from ValveType where Display = ?;");
  query_->Parameters = {Types.Text()};
  query_->Open();
  LinearActuator = query_->FieldByName("Actuator").AsString() == "Linear";
  TypePicture = FileName(query_->FieldByName("Picture"));
  TypeDescription = FileName(query_->FieldByName("Description"));
  FillList(Trims,
           "select distinct VlvTrim, VlvTrimID from ValveSpecs where <S> = 1 and VlvType = ? "
           "order by VlvTrimID;",
           "VlvTrim", {Types.Text()});
  if (!Loading) SelectTrim(Trims.Items.empty() ? -1 : 0);
}

void xValveSpecsPage::SelectTrim(int index) {
  Trims.Index = index;
  query_->SetSQL(
      "select ValveTrim.Description, ValveTrim.Picture from ValveTrim, ValveSpecs"
      " where ValveSpecs.VlvTrimID = ValveTrim.ID and " + phase +
      "Suitable = 1 and VlvType = ? and VlvTrim = ?;");
  query_->Parameters = {Types.Text(), Trims.Text()};
  query_->Open();
  TrimPicture = FileName(query_->FieldByName("Picture"));
  TrimDescription = FileName(query_->FieldByName("Description"));
  FillList(FlowDirns,
           "select distinct VlvFlowDirn, VlvFlowDirnID from ValveSpecs where <S> = 1 and "
           "VlvType = ? and VlvTrim = ? order by VlvFlowDirnID;",
           "VlvFlowDirn", {Types.Text(), Trims.Text()});
  SelectFlowDirn(FlowDirns.Items.empty() ? -1 : 0);
}

void xValveSpecsPage::SelectFlowDirn(int index) {
  FlowDirns.Index = index;
  FillList(Characteristics,
           "select distinct VlvChar, VlvCharID from ValveSpecs where <S> = 1 and VlvType = ? "
           "and VlvTrim = ? and VlvFlowDirn = ? order by VlvCharID;",
           "VlvChar", {Types.Text(), Trims.Text(), FlowDirns.Text()});
  SelectCharacteristic(Characteristics.Items.empty() ? -1 : 0);
  if (!Loading) SetStaleFlags();
}

void xValveSpecsPage::SelectCharacteristic(int index) {
  Characteristics.Index = index;
  ChooseCharacteristic();
}

void xValveSpecsPage::ChooseCharacteristic() {
  const std::string type = Types.Text();
  if ((type == "Globe" || type == "Angle") && Trims.Text() == "Standard") {
    // A plain plug is shown by its characteristic instead of a trim drawing.
    query_->SetSQL("select Picture from ValveChar where Display = ? and Obturator <= 3;");
    query_->Parameters = {Characteristics.Text()};
    query_->Open();
    TrimPicture = FileName(query_->FieldByName("Picture"));
  }
  CharEditable = false;
  query_->SetSQL(
      "select ValveChar.*, ValveSpecs.ComboTrim as Combo from ValveSpecs, ValveChar"
      " where ValveSpecs.VlvCharID = ValveChar.ID and " + phase +
      "Suitable = 1 and VlvType = ? and VlvTrim = ? and VlvFlowDirn = ? and VlvChar = ?;");
  query_->Parameters = {type, Trims.Text(), FlowDirns.Text(), Characteristics.Text()};
  query_->Open();
  if (query_->Eof()) return;
  CharEditable = query_->FieldByName("EditableChar").AsBoolean();
  if (!Loading) {
    const pugi::xml_node process = Process();
    WriteText(FindOrAddChild(process, "percentcv"), "100");
    WriteText(FindOrAddChild(process, "factorcv"), "1");
    WriteText(FindOrAddChild(process, "factorcc"), "1");
    WriteText(FindOrAddChild(process, "combotrim"), "0");
    WriteText(FindOrAddChild(process, "valvechar"), query_->FieldByName("DefaultChar").AsString());
    // The derived characteristic data exist at once, even if the editor is never opened.
    if (CharEditable) SaveCharEdit(Args, LoadCharEdit(Args));
    if (Args.Management) {
      Args.Management->SetValveReset(true);
      Args.Management->SetActuatorReset(true);
      Args.Management->SetTrimReset(true);
    }
  }
}

void xValveSpecsPage::SelectRating(int index) {
  Ratings.Index = index;
  ShowSafety();
  if (!Loading) {
    SetAutoRating(false);
    SetStaleFlags();
  }
}

void xValveSpecsPage::SelectMaterial(int index) {
  Materials.Index = index;
  if (!Loading) {
    SetAutoRating(true);
    RatePressure();
  }
}

void xValveSpecsPage::SetDesignValue(int cell, double value) {
  (cell == 0 ? Design.maxp : cell == 1 ? Design.maxt : Design.mint) = value;
  SetAutoRating(true);
  RatePressure();
}

void xValveSpecsPage::FromConditions() {
  SetAutoRating(true);
  Design = DesignFromConditions(Args);
  Materials.Index = Materials.Items.empty() ? -1 : 0;
  RatePressure();
}

void xValveSpecsPage::RatePressure() {
  const xLoadingScope loading(Loading);
  const double P = DesignPressureKPa(Args, Design.maxp);
  const double T = DesignTemperatureK(Args, Design.maxt);
  const std::string predicted = predictor_->GetPrediction(Materials.Text(), T, P);
  const bool listed = Ratings.Find(predicted) >= 0;
  RecRating = listed ? predicted : kNotSuitable;
  RecRatingRed = !listed;
  if (AutoRating() && !Ratings.Items.empty()) {
    const std::string before = Ratings.Text();
    Ratings.Index = listed ? Ratings.Find(predicted) : static_cast<int>(Ratings.Items.size()) - 1;
    // Valve names repeat across ratings: a new rating needs a new valve and bore.
    if (Ratings.Text() != before) SetStaleFlags();
  }
  MaxTempCheck = TemperatureCheck(T);
  MinTempCheck = TemperatureCheck(DesignTemperatureK(Args, Design.mint));
  ShowSafety();
}

std::string xValveSpecsPage::TemperatureCheck(double T) {
  if (predictor_->GetMinTemp(Materials.Text()) > T) return kTooLow;
  if (predictor_->GetMaxTemp(Materials.Text()) < T) return kTooHigh;
  return kSuitable;
}

void xValveSpecsPage::ShowSafety() {
  const int recommended = Ratings.Find(RecRating);
  RecRatingRed = recommended < 0 || Ratings.Index < recommended;
  Safety = predictor_->GetSafetyFactor(Materials.Text(), Ratings.Text(),
                                       DesignTemperatureK(Args, Design.maxt),
                                       DesignPressureKPa(Args, Design.maxp));
}

void xValveSpecsPage::SaveData() {
  const pugi::xml_node process = Process();
  const char* names[] = {"vlvtype", "trim", "flowdirn", "flowchar", "prating"};
  const xChoiceList* lists[] = {&Types, &Trims, &FlowDirns, &Characteristics, &Ratings};
  for (int i = 0; i < 5; ++i) WriteText(FindOrAddChild(process, names[i], i + 1), lists[i]->Text());
  const std::string trim = Trims.Text();
  WriteBoolean(FindOrAddChild(process, "edtrim"), trim == "ED Disk Stack");
  WriteBoolean(FindOrAddChild(process, "zztrim"), trim == "ZZ");
  WriteBoolean(FindOrAddChild(process, "cctrim"), trim == "Cav Control");
  WriteBoolean(FindOrAddChild(process, "linearactuator"), LinearActuator);
  WriteText(FindOrAddChild(process, "bodymaterial"), Materials.Text());
  WriteFloat(FindOrAddChild(process, "maxp"), Design.maxp);
  WriteFloat(FindOrAddChild(process, "maxt"), Design.maxt);
  WriteFloat(FindOrAddChild(process, "mint"), Design.mint);
  WriteFloat(FindOrAddChild(process, "safty"), Safety);
}

void xValveSpecsPage::SetStaleFlags() {
  if (!Args.Management) return;
  Args.Management->SetDiffuserReset(true);
  Args.Management->SetValveReset(true);
  Args.Management->SetActuatorReset(true);
}

bool xValveSpecsPage::AutoRating() const { return ReadChildBoolean(Process(), "autoprating"); }

void xValveSpecsPage::SetAutoRating(bool value) {
  WriteBoolean(FindOrAddChild(Process(), "autoprating"), value);
}
