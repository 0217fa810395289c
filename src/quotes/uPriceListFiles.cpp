#include "quotes/uPriceListFiles.h"

#include "exchange/uPriceListSheet.h"
#include "platform/uErrors.h"
#include "platform/uUserDialogs.h"
#include "quotes/uQuoteSpreadsheets.h"

void ImportPriceListFile(const xDBConnection& db, xUserDialogs& dialogs,
                         const xPriceListErrorsViewer& showErrors) {
  std::string path;
  if (!dialogs.OpenFile("Import Price List", kDutySheetFilter, path)) return;
  std::string name = std::filesystem::path(path).stem().string();
  if (!dialogs.InputBox("Import Price List", "Name of the price list", name)) return;
  xPriceListImport import;
  try {
    import = ImportPriceList(db, path, name);
  } catch (const xError& error) {
    dialogs.MessageBox(xMessageKind::Error, error.what(), {xDialogButton::Ok});
    return;
  }
  if (!import.Ok()) {
    showErrors(import.errors, ImportRefusal(import));
    return;
  }
  dialogs.MessageBox(xMessageKind::Information, ImportedMessage(import), {xDialogButton::Ok});
}

void ExportPriceListFile(const xDBConnection& db, xUserDialogs& dialogs,
                         const std::filesystem::path& folder) {
  std::string path = (folder / "Price list.xlsx").string();
  if (!dialogs.SaveFile("Export Price List", kExportSheetFilter, ".xlsx", path)) return;
  try {
    const xPriceListExport exported = ExportPriceList(db, path);
    for (const std::string& warning : exported.warnings)
      dialogs.MessageBox(xMessageKind::Warning, warning, {xDialogButton::Ok});
    dialogs.MessageBox(xMessageKind::Information, exported.Message(path), {xDialogButton::Ok});
  } catch (const xError& error) {
    dialogs.MessageBox(xMessageKind::Error, error.what(), {xDialogButton::Ok});
  }
}
