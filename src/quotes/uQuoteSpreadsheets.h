#pragma once
// The quote manager's "Import Duties…" and "Export to Spreadsheet…": a
// customer's duty list read into the loaded quote after a preview, and the
// loaded quote written out as a workbook or CSV.
#include <functional>
#include <string>
#include <vector>

#include "exchange/uDutyImport.h"
#include "item/uPageArgs.h"
#include "quotes/uQuoteStore.h"

inline constexpr const char* kDutySheetFilter = "Spreadsheet|*.xlsx;*.csv";
inline constexpr const char* kExportSheetFilter = "Excel Workbook|*.xlsx|CSV (comma separated)|*.csv";

/// What the preview shows and may change: the import, the sheets of a
/// workbook, and the reading of another of them.
struct xDutyPreview {
  std::string file;
  xDutyImport import;
  /// The workbook's sheets; empty for a CSV file.
  std::vector<std::string> sheets;
  /// Reads the duties of another sheet of the workbook into `import`.
  std::function<void(const std::string& sheet)> chooseSheet;
};

/// Shows the preview; true when the user imports. The items are added only
/// when the import has no error.
using xDutyPreviewer = std::function<bool(xDutyPreview&)>;

/// Asks for the duty list, reads it, shows the preview and, on its consent,
/// adds the items to the loaded quote. A list that cannot be read is shown
/// as an error and changes nothing.
void ImportDutiesIntoQuote(xQuoteStore& store, const xPageArgs& args, xUserDialogs& dialogs,
                           const xDutyPreviewer& preview);

/// Asks where to write the loaded quote's spreadsheet and writes it; a
/// failed write is shown as an error.
void ExportQuoteSpreadsheet(xQuoteStore& store, const xPageArgs& args, xUserDialogs& dialogs);
