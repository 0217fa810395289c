#pragma once
// The valve datasheet of a quote item: one page per group of up to three
// operating conditions (specifications, process details, fluid data and the
// characteristic graph), and a plate page when restriction plates are fitted.
// Every value comes from the item document and its quote; nothing is
// calculated, and nothing is added to the document.
#include <pugixml.hpp>

#include <array>
#include <string>
#include <vector>

#include "sizing/uSizingLimits.h"

class xPDFCombo;
class xPDFContent;

/// Most conditions and plates an item holds; an imported item with more
/// conditions is refused, one with more plates printed with these many.
inline constexpr int kPDFMaxConditions = 9;
inline constexpr int kPDFMaxPlates = 3;

/// One datasheet page: the conditions `first` to `last` (from 1) of the item.
class xPDFValvePage {
 public:
  /// Fills the page from the item. Throws xError "Valve needs resizing." or
  /// "Valve needs recalculating." when the item's valve is out of date (a
  /// missing flag counts as set).
  xPDFValvePage(pugi::xml_node quote, pugi::xml_node item, int itemNumber, int first, int last);

  /// The page's content text; without `showLogo` the title block leaves the
  /// logo out.
  std::string CreatePage(bool showLogo = true) const;
  /// Adds the page, with the logo, to `combo`; returns "" or why the logo is
  /// missing. The characteristic graph is drawn afresh from the item when the
  /// page is filled; when it cannot be drawn the page goes without it and
  /// GraphProblem tells why.
  std::string MakePDF(xPDFCombo& combo) const;

  // Specifications: left column 0 to 9, right column 10 to 19.
  std::array<std::string, 20> SpecField, SpecValue;
  // Process Details: row labels and units, column headings, values per column.
  std::array<std::string, 19> ProcessField, ProcessUnit;
  std::array<std::string, 3> ProcessHead;
  std::array<std::array<std::string, 19>, 3> ProcessValue;
  /// Process Details figures beyond an engineering limit, printed in red.
  std::array<std::array<bool, 19>, 3> ProcessRed{};
  /// The valve size beyond its limit (a body larger than its inlet line).
  bool SizeRed = false;
  // The fluid block; the first 12 rows are printed.
  std::array<std::string, 16> SideField, SideValue;
  /// The limits the page's figures pass, one note each ("Condition 2: Noise
  /// above the maximum noise of 85 dBA"), printed whatever the notes setting.
  std::vector<std::string> LimitNotes;
  /// The notes of each condition column as printed: each note on lines of
  /// its own, broken to the column's width in a smaller face; empty without
  /// notes. NotesRow is the Process Details row they start on.
  std::array<std::vector<std::string>, 3> NoteLines;
  std::size_t NotesRow = 0;
  /// A sentence for each condition whose notes did not fit their column.
  std::vector<std::string> Shortened;
  /// The characteristic graph's content text, drawn from the item; empty when
  /// it cannot be drawn.
  std::string chargraph;
  /// Why the graph, or a condition's marker on it, could not be drawn; empty
  /// when all of it was.
  std::string GraphProblem;

 private:
  void FillSpecifications(pugi::xml_node process);
  void FillProcess(pugi::xml_node process, int first, int last);
  void FillFluid(pugi::xml_node process, int first, int last);
  void FillLimits(pugi::xml_node process, int first, int last);
  /// Adds the limit notes beneath the fluid block, wrapped to its width.
  void AddLimitNotes(xPDFContent& content) const;
  void FitNotes(const std::vector<pugi::xml_node>& group, int first);
  void AddNotes(xPDFContent& content) const;
  void DrawGraph(pugi::xml_node item);

  pugi::xml_node quote_;
  pugi::xml_node item_;
  int itemNumber_;
  /// The limits each condition of the group passes (its column's flags).
  std::array<std::vector<rLimitFlag>, 3> groupLimits_;
};

/// The pressures through the valve and its restriction plates, and the plates.
class xPDFPlatePage {
 public:
  /// Fills the page from the item; at most kPDFMaxPlates plates and
  /// kPDFMaxConditions conditions are printed.
  xPDFPlatePage(pugi::xml_node quote, pugi::xml_node item, int itemNumber);

  std::string CreatePage(bool showLogo = true) const;
  /// Adds the page, with the logo, to `combo`; returns "" or why the logo is
  /// missing.
  std::string MakePDF(xPDFCombo& combo) const;

  std::array<std::string, kPDFMaxConditions> PressureField;
  /// Per pressure column (p1 … p<Plates+1>, pout), per condition.
  std::array<std::array<std::string, kPDFMaxConditions>, kPDFMaxPlates + 2> PressureValue;
  std::string PressureUnit;
  std::array<std::string, 8> PlateField;
  std::array<std::array<std::string, 8>, kPDFMaxPlates> PlateValue;
  std::array<std::string, 8> PlateUnit;
  int Plates = 0;
  int Conditions = 0;

 private:
  pugi::xml_node quote_;
  pugi::xml_node item_;
  int itemNumber_;
};

/// The number of restriction plates of `process`/`plates`/`number`, at most
/// kPDFMaxPlates; 0 when there is none. Throws xError for a number that is
/// not a whole number.
int DatasheetPlateCount(pugi::xml_node process);
/// What DatasheetPlateCount could not keep of the stored count
/// (PhaseItem::PlateCount's notice); empty when the count is kept.
std::string DatasheetPlateCountNotice(pugi::xml_node process);

/// The valve datasheet of one item: a page per three of the conditions it
/// holds (HeldConditionCount: more than nine, or none, are refused before any
/// page is added), then the plate page when plates are fitted. Throws xError with the reason when a page cannot be
/// made; the pages added before stay. A graph or picture that cannot be drawn
/// leaves its page without it, and is reported by an xError after all pages
/// have been added.
void MakeValveDatasheet(xPDFCombo& combo, pugi::xml_node quote, pugi::xml_node item,
                        int itemNumber);
