#include "sheets/uSpecSheetPage.h"

#include "item/uItemDocument.h"
#include "item/uPageArgs.h"
#include "item/uPageManagement.h"
#include "sizing/uCalculation_Phase.h"

namespace {

// A new or re-sized valve: the flange is rated as the body, which the valve
// page has just chosen.
void ResetRating(const xPageArgs& args, xSpecSheet& sheet) {
  xPageManagement local(args.Item, nullptr);
  xPageManagement& management = args.Management ? *args.Management : local;
  if (!management.SpecSheetReset()) return;
  xSpecTab* body = sheet.Tab("Body");
  if (xSpecField* flangeRating = body ? body->Field(6) : nullptr) {
    flangeRating->Select(ReadChildText(PhaseItem::Process(args), "prating"));
    UpdateFaceToFace(*args.DBConnection, sheet);
  }
  management.SetSpecSheetReset(false);
}

}  // namespace

xSpecSheet CurrentSpecSheet(const xPageArgs& args) {
  xSpecSheet sheet = LoadSpecFields(*args.DBConnection);
  ReadSpecSection(sheet, PhaseItem::Process(args).child("specsheet"));
  ApplySpecRules(*args.DBConnection, sheet, SpecContextOf(args));
  return sheet;
}

xSpecSheet LoadSpecSheet(const xPageArgs& args) {
  xSpecSheet sheet = CurrentSpecSheet(args);
  ResetRating(args, sheet);
  return sheet;
}

pugi::xml_node RefreshSpecSheet(const xPageArgs& args) {
  SaveSpecSheet(CurrentSpecSheet(args), args);
  return PhaseItem::Process(args).child("specsheet");
}

void DateUnusedRevisions(xSpecSheet& sheet, long long today) {
  for (int r = sheet.revisionCount; r < 3; ++r) sheet.revisions[r].date = today;
}

void SaveSpecSheet(const xSpecSheet& sheet, const xPageArgs& args) {
  WriteSpecSection(sheet, FindOrAddChild(PhaseItem::Process(args), "specsheet"));
}

void SpecFieldChanged(const xDBConnection& db, xSpecSheet& sheet, const std::string& tab, int k) {
  if (tab == "Body" && (k == 1 || k == 5 || k == 6)) UpdateFaceToFace(db, sheet);
  if (tab == "Body" && k == 5) UpdateFlangeMaterial(sheet);
  if (tab == "Positioner" && k == 1) UpdatePositionerType(sheet, false);
  if (tab == "Positioner" && k == 2) UpdatePositionerMaterial(sheet);
}

void SetSpecCustomText(xSpecField& field, bool custom) {
  if (custom && !field.custom) field.customText = field.Text();
  field.custom = custom;
}

std::vector<std::string> RevisionEntries(int count) {
  std::vector<std::string> entries = {""};
  for (int r = 1; r <= count && r <= 3; ++r) entries.push_back(std::to_string(r));
  return entries;
}
