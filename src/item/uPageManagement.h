#pragma once
// Which stages of an item must be recalculated or redone, kept in the item's
// management section, and the wizard's navigation buttons that go with them.
#include <pugixml.hpp>

/// The wizard's navigation buttons, one per page reached (the window implements it).
class xNavigationButtons {
 public:
  virtual ~xNavigationButtons() = default;
  virtual int Count() const = 0;
  /// Removes every button after the first `keep`.
  virtual void RemoveAfter(int keep) = 0;
};

class xPageManagement {
 public:
  /// Keeps the item and buttons; creates `process/management` and
  /// `process/valve` when missing.
  xPageManagement(pugi::xml_node item, xNavigationButtons* buttons);

  bool ValveReset() const { return Flag("valvereset"); }
  bool ValveRecalc() const { return Flag("valverecalc"); }
  bool ActuatorReset() const { return Flag("actuatorreset"); }
  bool ActuatorRecalc() const { return Flag("actuatorrecalc"); }
  bool DiffuserReset() const { return Flag("diffuserreset"); }
  bool DiffuserRecalc() const { return Flag("diffuserrecalc"); }
  bool TrimReset() const { return Flag("trimreset"); }
  bool TrimRecalc() const { return Flag("trimrecalc"); }
  bool SpecSheetReset() const { return Flag("specsheetreset"); }
  /// Pages reached (`pagecount`), 1 when missing.
  int Pages() const;

  void SetValveReset(bool value);
  void SetValveRecalc(bool value);
  void SetActuatorReset(bool value);
  void SetActuatorRecalc(bool value);
  void SetDiffuserReset(bool value);
  void SetDiffuserRecalc(bool value);
  void SetTrimReset(bool value);
  void SetTrimRecalc(bool value);
  void SetSpecSheetReset(bool value);
  void SetPages(int value);

  /// Back to the first page: every button but the first removed, `Pages` 1.
  void ResetAllPages();

  bool bespoke = false;
  xNavigationButtons* Buttons;
  pugi::xml_node Item;
  pugi::xml_node managementnode;
  bool VlvReset = false, VlvRecalc = false, ActReset = false, ActRecalc = false, DiffReset = false,
       DiffRecalc = false, TrReset = false, TrRecalc = false, SSReset = false;

 private:
  bool Flag(const char* name) const;
  void WriteFlag(const char* name, bool value);
  /// Removes the buttons after page `page` and lowers `Pages` to it.
  void CutBackTo(int page);
};
