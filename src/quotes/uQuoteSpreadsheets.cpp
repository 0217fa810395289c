#include "quotes/uQuoteSpreadsheets.h"

#include "exchange/uQuoteExport.h"
#include "exchange/uXlsxReader.h"
#include "item/uItemDocument.h"
#include "platform/uErrors.h"
#include "platform/uXmlFile.h"

void ImportDutiesIntoQuote(xQuoteStore& store, const xPageArgs& args, xUserDialogs& dialogs,
                           const xDutyPreviewer& preview) {
  if (!store.Quote().Loaded()) return;
  std::string path;
  if (!dialogs.OpenFile("Import Duties", kDutySheetFilter, path)) return;
  try {
    pugi::xml_document defaults;
    const pugi::xml_node templateItem = LoadItemTemplate(store.DefaultItemFile(), defaults);
    xDutyPreview shown;
    shown.file = path;
    const bool workbook = LowerText(std::filesystem::path(path).extension().string()) == ".xlsx";
    if (workbook) shown.sheets = XlsxSheetNames(path);
    shown.chooseSheet = [&](const std::string& sheet) {
      ImportDuties(ReadDutySheet(path, sheet), args, templateItem, shown.import);
    };
    shown.chooseSheet({});
    if (!preview(shown) || !shown.import.Ok()) return;
    store.AppendItems(shown.import.built.document_element());
  } catch (const xError& error) {
    dialogs.MessageBox(xMessageKind::Error, error.what(), {xDialogButton::Ok});
  }
}

void ExportQuoteSpreadsheet(xQuoteStore& store, const xPageArgs& args, xUserDialogs& dialogs) {
  const pugi::xml_node quote = store.Quote().QuoteElement();
  if (!quote) return;
  std::string path = (store.Folders().Data / (ReadChildText(quote, "customer") + " - " +
                                              ReadChildText(quote, "number") + ".xlsx"))
                         .string();
  if (!dialogs.SaveFile("Export to Spreadsheet", kExportSheetFilter, ".xlsx", path)) return;
  std::vector<pugi::xml_node> items;
  for (pugi::xml_node item : quote.child("items").children("item")) items.push_back(item);
  try {
    ExportQuoteItems(items, args, path);
  } catch (const xError& error) {
    dialogs.MessageBox(xMessageKind::Error, error.what(), {xDialogButton::Ok});
  }
}
