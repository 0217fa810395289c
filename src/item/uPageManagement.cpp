#include "item/uPageManagement.h"

#include <string>

#include "item/uItemDocument.h"

namespace {
// Positions in the wizard's page sequence.
constexpr int RestrictionPlatesPage = 4;
constexpr int ResultsPage = 5;
constexpr int ActuatorPage = 6;
constexpr int TrimPage = 7;
}  // namespace

xPageManagement::xPageManagement(pugi::xml_node item, xNavigationButtons* buttons)
    : Buttons(buttons), Item(item) {
  const pugi::xml_node process = item.child("process");
  managementnode = FindOrAddChild(process, "management", -1);
  const pugi::xml_node valve = FindOrAddChild(process, "valve", -1);
  bespoke = ReadChildBoolean(valve, "bespoke");
}

bool xPageManagement::Flag(const char* name) const {
  if (!managementnode.child(name)) return true;
  return ReadChildBoolean(managementnode, name);
}

int xPageManagement::Pages() const {
  return static_cast<int>(ReadChildInteger(managementnode, "pagecount"));
}

void xPageManagement::WriteFlag(const char* name, bool value) {
  WriteBoolean(FindOrAddChild(managementnode, name, -1), value);
}

void xPageManagement::SetPages(int value) {
  WriteText(FindOrAddChild(managementnode, "pagecount", -1), std::to_string(value));
}

void xPageManagement::CutBackTo(int page) {
  if (Buttons && Buttons->Count() > page) Buttons->RemoveAfter(page);
  if (Pages() > page) SetPages(page);
}

void xPageManagement::ResetAllPages() {
  if (Buttons && Buttons->Count() > 1) Buttons->RemoveAfter(1);
  SetPages(1);
}

void xPageManagement::SetValveRecalc(bool value) {
  VlvRecalc = value;
  WriteFlag("valverecalc", value);
  if (value) CutBackTo(ResultsPage);
}

void xPageManagement::SetValveReset(bool value) {
  VlvReset = value;
  WriteFlag("valvereset", value);
  if (!value) return;
  SetActuatorReset(true);
  SetTrimReset(true);
  SetSpecSheetReset(true);
  CutBackTo(ResultsPage);
}

void xPageManagement::SetDiffuserRecalc(bool value) {
  DiffRecalc = value;
  WriteFlag("diffuserrecalc", value);
  if (value) CutBackTo(RestrictionPlatesPage);
}

void xPageManagement::SetDiffuserReset(bool value) {
  DiffReset = value;
  WriteFlag("diffuserreset", value);
  if (value) CutBackTo(RestrictionPlatesPage);
}

void xPageManagement::SetActuatorReset(bool value) {
  ActReset = value;
  WriteFlag("actuatorreset", value);
  if (value) CutBackTo(ActuatorPage);
}

void xPageManagement::SetActuatorRecalc(bool value) {
  ActRecalc = value;
  WriteFlag("actuatorrecalc", value);
}

void xPageManagement::SetTrimReset(bool value) {
  TrReset = value;
  WriteFlag("trimreset", value);
  if (value) CutBackTo(TrimPage);
}

void xPageManagement::SetTrimRecalc(bool value) {
  TrRecalc = value;
  WriteFlag("trimrecalc", value);
}

void xPageManagement::SetSpecSheetReset(bool value) {
  SSReset = value;
  WriteFlag("specsheetreset", value);
}
