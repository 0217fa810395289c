#pragma once
// A quote written out as a spreadsheet: the sheet "Duties" in the layout the
// duty import reads, followed by the results, and one data sheet per item in
// the order of the common control-valve data sheet forms. Numbers stay
// numbers, shown with the item's significant figures.
#include <pugixml.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "item/uPageArgs.h"

struct xExportCell {
  std::string text;
  std::optional<double> number;
  /// The number format, for example "0.00"; "" for General.
  std::string format;
  bool bold = false;
};

struct xExportSheet {
  std::string name;
  std::vector<std::vector<xExportCell>> rows;
  /// Rows and columns kept in view when scrolling.
  int frozenRows = 0, frozenColumns = 0;
};

/// The number format that shows `value` with `figures` significant figures.
std::string FiguresFormat(double value, int figures);

/// The "Duties" sheet of the items: one row per condition.
xExportSheet DutiesSheet(const std::vector<pugi::xml_node>& items, const xPageArgs& args);

/// Every sheet of the workbook: "Duties", then one data sheet per item named
/// after its tag (made unique and fit for a sheet name).
std::vector<xExportSheet> QuoteSheets(const std::vector<pugi::xml_node>& items, const xPageArgs& args);

/// Writes the sheets as xlsx (every sheet) or CSV (the first sheet alone,
/// comma-separated, UTF-8 with a byte-order mark), told apart by the
/// extension; the file is replaced atomically. Throws xError for another
/// extension and for a failed write.
void WriteSpreadsheet(const std::vector<xExportSheet>& sheets, const std::filesystem::path& file);

/// The items of a quote exported to `file` (the quote manager's "Export to
/// Spreadsheet…" and `dorvik export`).
void ExportQuoteItems(const std::vector<pugi::xml_node>& items, const xPageArgs& args,
                      const std::filesystem::path& file);
