// The valve specification sheet: tabs of fields, each chosen from the
// reference options, with the engineering rules that lock and prune them.
#pragma once

#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

class xDBConnection;
struct xPageArgs;

struct xSpecField {
  int number = 0;  ///< stored as specsheet/item<number>
  std::string label;
  std::vector<std::string> options;
  int selected = -1;  ///< index into options; -1: nothing selected
  bool disabled = false;
  bool custom = false;
  std::string customText;
  int rev = 0;  ///< 0: no revision mark

  std::string Text() const;  ///< the selected option, or ""
  /// Selects the option equal to `text` (case-insensitive); false when it is not listed.
  bool Select(const std::string& text);
  /// Selects entry k (from 1) when the list has it.
  void SelectEntry(int k);
  /// Removes entry k (from 1) when the list has it, keeping the choice when it stays.
  void RemoveEntry(int k);
  /// Selects `text` and disables the list; an unlisted text is added first, so
  /// the field never shows another entry as the engineering choice.
  void Lock(const std::string& text);
  /// Replaces the list, keeping the chosen text when the new list has it, else entry 1.
  void Replace(std::vector<std::string> options);
  void SelectFirstWhenNone();
};

struct xSpecTab {
  std::string caption;
  std::vector<xSpecField> fields;
  /// Field k (from 1); nothing when the tab is short of it.
  xSpecField* Field(int k);
};

struct xRevision {
  long long date = 0;  ///< day number
  std::string initials;
};

struct xSpecSheet {
  std::vector<xSpecTab> tabs;
  int revisionCount = 0;
  xRevision revisions[3];
  std::string notes[5];
  std::string percentFlash;

  xSpecTab* Tab(const std::string& caption);
  /// The highest revision that any field carries.
  int RevisionInUse() const;
};

/// The component tabs, in tab order.
const std::vector<std::string>& SpecTabCaptions();

/// The tabs, fields and options from the reference options, in their stored order.
xSpecSheet LoadSpecFields(const xDBConnection& db);

/// Reads the specsheet section into the sheet (choices, custom texts, locks, revisions, notes).
void ReadSpecSection(xSpecSheet& sheet, pugi::xml_node specsheet);
/// Writes the sheet to the specsheet section.
void WriteSpecSection(const xSpecSheet& sheet, pugi::xml_node specsheet);

/// Sets the number of revisions in use. Returns the refusal "Revision %d is in
/// use." (with the number) when a field carries a higher revision; the count
/// then becomes that revision.
std::optional<std::string> ChooseRevisionCount(xSpecSheet& sheet, int count);

/// What the earlier pages decided, in the units the rules use.
struct xSpecContext {
  double pressure = 0;  ///< design pressure, bar(a)
  double tmax = 20, tmin = 20;  ///< °C
  double diameter = 0;  ///< mm
  std::string size, vlvtype, prating, trim, flowchar, flowdirn, shutoff;
  bool balanced = false;
  std::string packing, actuatorType, actuatorModel, spring, failAction;
  bool oversized = false;
  std::vector<std::string> plateSizes;  ///< one per plate fitted
};

/// The item's decisions for the rules, pressure and temperatures converted.
xSpecContext SpecContextOf(const xPageArgs& args);

/// Applies the engineering rules to a freshly read sheet.
void ApplySpecRules(const xDBConnection& db, xSpecSheet& sheet, const xSpecContext& context);

/// Body fields 1, 5 and 6 name the face-to-face dimension shown in field 8:
/// the one stored dimension, else "N/A".
void UpdateFaceToFace(const xDBConnection& db, xSpecSheet& sheet);
/// Body field 7 (flange material) is free only for separable flanges.
void UpdateFlangeMaterial(xSpecSheet& sheet);
/// The positioner type decides the material, model and signal lists.
void UpdatePositionerType(xSpecSheet& sheet, bool loading);
/// The positioner material decides the model list.
void UpdatePositionerMaterial(xSpecSheet& sheet);
