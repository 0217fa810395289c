#pragma once
// What the quote manager's item grid shows of an item, and the item's PDF
// options: which documents it contributes to the quote's PDF.
#include <pugixml.hpp>

#include <array>
#include <string>
#include <vector>

/// Bits of the PDF options byte, one per document an item can contribute.
namespace PdfOption {
inline constexpr int Valve = 1;
inline constexpr int Actuator = 2;
inline constexpr int Trim = 4;
inline constexpr int SpecSheet = 8;
inline constexpr int Installed = 16;
}  // namespace PdfOption

/// The item's `pdfoptions` as bits; 0 when it has none. A flag that is not a
/// boolean counts as off, and so does a missing one (`installed` is absent
/// from items saved before the installed-performance page).
int ReadPdfOptions(pugi::xml_node item);
/// Writes the five flags of `pdfoptions` ("true"/"false"), creating it when missing.
void WritePdfOptions(pugi::xml_node item, int options);

/// Column headings of the item grid.
inline constexpr std::array<const char*, 7> kItemColumns = {
    "Items", "Description", "Tag", "Fluid", "Valve Type", "Valve Size", "PDF Options"};
/// Column widths of the item grid [pixels].
inline constexpr std::array<int, 7> kItemColumnWidths = {40, 133, 63, 66, 71, 78, 205};

/// The fluid of a `process` as the grid shows it: the liquid or gas name (gas
/// names of saturated items preceded by "Saturated "), "liquid/gas" for two
/// phase, "N/A" for an unknown phase, "" when no phase is set, and
/// "Unselected" when the fluid cannot be read.
std::string ItemFluidText(pugi::xml_node process);
/// The names of the true PDF options in the order Valve, Actuator, Trim,
/// SpecSheet, Installed, joined by " | ".
std::string PdfOptionsText(pugi::xml_node item);
/// The seven cells of the grid row of `item`, numbered `number` from 1.
/// Creates an empty `process` when the item has none; `createdProcess` tells.
std::array<std::string, 7> ItemRowCells(pugi::xml_node item, int number, bool& createdProcess);

/// Rows (numbered from 1) whose tags are the same, one group per tag, in the
/// order of their first row. Tags are compared without surrounding spaces and
/// without regard to case; empty tags are never duplicates.
std::vector<std::vector<int>> DuplicateTagGroups(const std::vector<std::string>& tags);
/// The question before saving a quote with duplicate tags, naming each tag and its items.
std::string DuplicateTagsQuestion(const std::vector<std::vector<int>>& groups,
                                  const std::vector<std::string>& tags);
