#pragma once
// The valve specification sheet of an item: a numbered form with the chosen
// options of the body, bonnet, trim, actuator, positioner and downstream
// devices on the left, the process data of up to three conditions on the
// right, the notes and the revisions; one page per three conditions.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include <pugixml.hpp>

class xPDFCombo;
class xPDFContent;

/// The first and last numbered line of the process data.
constexpr int kFirstProcessLine = 39;
constexpr int kLastProcessLine = 61;
constexpr int kProcessLines = kLastProcessLine - kFirstProcessLine + 1;

class xPDFSpecSheetPage {
 public:
  /// The sheet of `item` of `quote` for its conditions `first` to `last`
  /// (from 1; none when `last` < `first`). Throws xError "Spec Sheet needs
  /// revisiting." when the item says so and "spec sheet not defined." when it
  /// has no sheet, and when a stored number is not a number.
  xPDFSpecSheetPage(pugi::xml_node quote, pugi::xml_node item, int first, int last);

  /// The page's content text: title block, the text of the form, the ruling.
  std::string CreatePage(bool showLogo) const;
  /// Adds the page and the logo; returns why the logo was left off.
  std::vector<std::string> MakePDF(xPDFCombo& combo) const;

  /// Lines 1 to 66 (index line − 1): label, value and revision mark.
  std::array<std::string, 66> Field, Value, Revision;
  std::array<std::string, 8> HeadField, HeadValue;
  /// A sentence for each head value shortened to fit its box.
  std::vector<std::string> Shortened;
  /// Per process line (39 to 61), its unit and its value per column.
  std::array<std::string, kProcessLines> Units;
  std::array<std::array<std::string, kProcessLines>, 3> ProcessValue;
  std::array<std::string, 5> Accessory;
  /// The dates of the revisions in use, then their numbers, then their initials.
  std::array<std::string, 9> Revisions;

 private:
  void FillItemLines(pugi::xml_node item, pugi::xml_node specsheet);
  void FillProcess(pugi::xml_node process, pugi::xml_node specsheet, int first, int last);
  void AddText(xPDFContent& content) const;
};

class xPDFSpecSheet {
 public:
  /// The sheet of `item`, number `itemNumber` of `quote` (the number names
  /// the item in a refusal).
  xPDFSpecSheet(pugi::xml_node quote, pugi::xml_node item, int itemNumber);
  /// Adds one page per group of three of the condition elements the item
  /// holds; returns why the logo was left off, each text shortened and a
  /// plate count brought into range. Throws xError "An item holds 1 to 9
  /// operating conditions; item N has M." for none or more than nine, and as
  /// the page does; either way no page is added.
  std::vector<std::string> MakePDF(xPDFCombo& combo) const;
  std::vector<std::string> MakePDF(const std::filesystem::path& file) const;

 private:
  pugi::xml_node quote_, item_;
  int itemNumber_;
};

/// The item as its spec sheet page shows it now: a copy in `scratch` whose
/// sheet has its locked fields following the valve, trim and actuator the
/// item has; the item itself when its sheet is missing or to be revisited.
pugi::xml_node CurrentSheetItem(pugi::xml_node item, pugi::xml_document& scratch);

/// Adds the current spec sheet (CurrentSheetItem) of an item to a quote's document. Throws xError with
/// the reason when it cannot be printed, or, once the pages are added, naming
/// what was left off them.
void MakeSpecSheetDocument(xPDFCombo& combo, pugi::xml_node quote, pugi::xml_node item,
                           int itemNumber);
