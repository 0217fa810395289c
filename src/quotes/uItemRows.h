#pragma once
// What the quote manager's item grid shows of an item, and the item's PDF
// options: which documents it contributes to the quote's PDF.
#include <pugixml.hpp>

#include <array>
#include <string>
#include <vector>

#include "sheets/uPriceList.h"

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
inline constexpr std::array<const char*, 11> kItemColumns = {
    "Items",       "Description", "Tag",         "Status",        "Fluid",      "Valve Type",
    "Valve Model", "Valve Size",  "Required Cv", "Selling Price", "PDF Options"};
/// Column widths of the item grid [pixels].
inline constexpr std::array<int, 11> kItemColumnWidths = {40, 133, 63, 120, 66, 71,
                                                          90, 78,  80, 95,  205};
/// Where the grid shows what of an item.
namespace ItemColumn {
inline constexpr int Number = 0;
inline constexpr int Description = 1;
inline constexpr int Tag = 2;
inline constexpr int Status = 3;
inline constexpr int Fluid = 4;
inline constexpr int ValveType = 5;
inline constexpr int ValveModel = 6;
inline constexpr int ValveSize = 7;
inline constexpr int RequiredCv = 8;
inline constexpr int SellingPrice = 9;
inline constexpr int PdfOptions = 10;
}  // namespace ItemColumn
using xItemCells = std::array<std::string, kItemColumns.size()>;

/// Where an item stands, from the flags of its management section.
enum class xItemStatus {
  Sized,
  NotSized,       ///< no valve chosen yet
  Incomplete,     ///< kept half-entered with "Save and close"
  NeedsResizing,  ///< the valve choice or its results are out of date
  ActuatorToRevisit,
  SpecSheetToRevisit,
  ActuatorAndSpecSheetToRevisit,
};
/// The status of `item`: incomplete before anything else, then the valve,
/// then the actuator and the specification sheet. The trim and plate flags do
/// not count: they stay set on items that have no trim design or plates. A
/// missing or unreadable flag counts as set, as the pages that test it do.
xItemStatus ItemStatusOf(pugi::xml_node item);
/// The status in words, as the grid shows it.
const char* ItemStatusText(xItemStatus status);

/// The required flow coefficient of the governing condition (the first with
/// the largest drop `p1` - `p2` above 0, as stored) as its results show it,
/// followed by the unit when that is not Cv; "" when no condition has a drop
/// or a result.
std::string RequiredCvText(pugi::xml_node process);
/// The stored selling price of the item's price build-up with its local
/// currency symbol ("R 13,819.50"); "" when the item has not been priced.
std::string SellingPriceText(pugi::xml_node process);

/// What the Selling Price cell says of an item priced by another list than
/// `inUse`: "Priced by the price list "Sample prices"; the list in use is
/// "Acme 2027 (2026-12-18 04:31)". Reprice on the price page updates it."
/// "" when the item has no selling price or was priced by the list in use
/// (a build-up saved before lists were recorded counts as priced by it).
std::string OtherPriceListNote(pugi::xml_node process, const xPriceListInfo& inUse);

/// The fluid of a `process` as the grid shows it: the liquid or gas name (gas
/// names of saturated items preceded by "Saturated "), "liquid/gas" for two
/// phase, "N/A" for an unknown phase, "" when no phase is set, and
/// "Unselected" when the fluid cannot be read.
std::string ItemFluidText(pugi::xml_node process);
/// The names of the true PDF options in the order Valve, Actuator, Trim,
/// SpecSheet, Installed, joined by " | ".
std::string PdfOptionsText(pugi::xml_node item);
/// The cells of the grid row of `item`, numbered `number` from 1, read from
/// what the item stores (nothing is recalculated). Creates an empty `process`
/// when the item has none; `createdProcess` tells.
xItemCells ItemRowCells(pugi::xml_node item, int number, bool& createdProcess);

/// Rows (numbered from 1) whose tags are the same, one group per tag, in the
/// order of their first row. Tags are compared without surrounding spaces and
/// without regard to case; empty tags are never duplicates.
std::vector<std::vector<int>> DuplicateTagGroups(const std::vector<std::string>& tags);
/// The question before saving a quote with duplicate tags, naming each tag and its items.
std::string DuplicateTagsQuestion(const std::vector<std::vector<int>>& groups,
                                  const std::vector<std::string>& tags);
