// "Import Duties…" and "Export to Spreadsheet…" on the quote manager's item
// tool bar, drawn off screen: the preview with the items and every error of
// a duty list, the items it adds, and the workbook the quote is written to.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <memory>

#include "QuoteManagerDesk.h"
#include "exchange/uXlsxReader.h"
#include "platform/uNumberFormat.h"
#include "platform/uProgramFolders.h"
#include "quotes/fImportDuties.h"
#include "quotes/fQuoteManager.h"
#include "quotes/uStartup.h"

namespace {
// The quote opened before each test; every test works on a fresh copy of it.
constexpr const char* kExample = "orbit-chemicals-Q-2024-017.dqf";

// Three data rows and two tags. FV-501 has a minimum and a maximum condition, so it becomes one
// item with two conditions; PV-502 is a gas row whose flow is given as a mass.
const char* kGoodList =
    "Tag,Description,Condition,Phase,Fluid,P1 [bar(g)],P2 [bar(g)],T [°C],Q [m³/hr],Q [kg/hr],Line Size\n"
    "FV-501,Boiler feed,Minimum,Liquid,Water,40,25,105,20,,3\"\n"
    "FV-501,Boiler feed,Maximum,Liquid,Water,42,22,105,60,,3\"\n"
    "PV-502,Steam to header,Normal,Gas,Steam,20,8,250,,12000,DN150\n";
}  // namespace

class TestImportDuties : public QObject {
  Q_OBJECT

 private slots:
  // Opens the example quote; a test that fails to open it stops there.
  void init();
  void cleanup();
  void previewListsEveryErrorAndImportsNothing();
  void cleanListAddsItsItems();
  void quoteIsWrittenAsAWorkbook();
  void anotherSheetOfTheWorkbookIsReadWhenChosen();

 private:
  QAction* Act(const char* name) { return desk.Act(name); }
  // Counts the item elements in the quote's XML, which is what import adds to.
  std::size_t ItemCount() const {
    std::size_t n = 0;
    for ([[maybe_unused]] pugi::xml_node i :
         store->Quote().QuoteElement().child("items").children("item"))
      ++n;
    return n;
  }

  xQuoteManagerDesk desk;
  // These references bind to desk's members, so desk must stay declared above them and be
  // constructed first.
  std::unique_ptr<xTempFolder>& temp = desk.temp;
  std::unique_ptr<xScriptedDialogs>& scripted = desk.scripted;
  std::unique_ptr<xQuoteStore>& store = desk.store;
  std::unique_ptr<TfrmProjectManager>& window = desk.window;
};

void TestImportDuties::init() { QVERIFY(desk.Open(kExample)); }

// Every queued file choice must have been used, so a dialog the code never showed fails the test.
void TestImportDuties::cleanup() {
  QCOMPARE(scripted->Unused(), std::size_t{0});
  desk.Close();
}

// With the header as row 1, FV-503 lands on row 5 and FV-504 on row 6. P1 is column F and Fluid is
// column E, so the errors point to F5 and E6.
void TestImportDuties::previewListsEveryErrorAndImportsNothing() {
  const auto list = *temp / "Duties.csv";
  WriteFileText(list, std::string(kGoodList) +
                          "FV-503,Cooling water,Normal,Liquid,Water,abc,2,30,150,,6\"\n"
                          "FV-504,Condensate,Normal,Liquid,Watr,8,3,60,25,,2\"\n");
  const std::size_t before = ItemCount();
  const bool modified = store->Quote().Modified();
  bool shown = false;
  // The desk calls this hook with the parsed list, and its return value decides whether to import.
  // Each failed check returns false, so a mismatch shows up as an unchanged store with shown still
  // false, or a failed QVERIFY.
  window->DutyPreviewDialog = [&](xDutyPreview& preview) {
    TfrmImportDuties dialog(preview, window.get());
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog)) return false;
    shown = true;
    QDir().mkpath(QStringLiteral(DORVIK_ARTEFACTS_DIR));
    const QString file = QStringLiteral(DORVIK_ARTEFACTS_DIR "/import_preview.png");
    const QPixmap shot = dialog.grab();
    if (shot.isNull() || !shot.save(file)) return false;
    // The sound tags are shown with their conditions; the errors name their cells.
    if (dialog.treeItems->topLevelItemCount() != 2) return false;
    if (dialog.treeItems->topLevelItem(0)->childCount() != 2) return false;
    if (dialog.listErrors->count() != 2) return false;
    if (dialog.listErrors->item(0)->text() != QStringLiteral("Duties!F5: 'abc' is not a number (P1 [bar(g)])"))
      return false;
    if (dialog.listErrors->item(1)->text() != QStringLiteral("Duties!E6: 'Watr' is not a reference liquid (Fluid)"))
      return false;
    if (dialog.btnImport->isEnabled()) return false;
    return true;  // even a forced "Import" adds nothing while there are errors
  };
  scripted->Choose(list.string());
  Act("actImportDuties")->trigger();
  QVERIFY(shown);
  QVERIFY(QFileInfo(QStringLiteral(DORVIK_ARTEFACTS_DIR "/import_preview.png")).size() > 0);
  QCOMPARE(ItemCount(), before);
  QCOMPARE(store->Quote().Modified(), modified);
  // The only dialog shown is the file chooser, logged with its title and filter.
  const std::vector<std::string> log = scripted->Take();
  QCOMPARE(log.size(), std::size_t{1});
  QCOMPARE(QString::fromStdString(log[0]),
           QStringLiteral("Open: Import Duties | Spreadsheet|*.xlsx;*.csv"));
}

void TestImportDuties::cleanListAddsItsItems() {
  const auto list = *temp / "enquiry.csv";
  WriteFileText(list, kGoodList);
  const std::size_t before = ItemCount();
  // Imports only when the preview allows it and lists no errors.
  window->DutyPreviewDialog = [](xDutyPreview& preview) {
    TfrmImportDuties dialog(preview);
    return dialog.btnImport->isEnabled() && dialog.listErrors->count() == 0;
  };
  scripted->Choose(list.string());
  Act("actImportDuties")->trigger();
  // Discards the file chooser's log entry, which cleanListAddsItsItems does not check.
  scripted->Take();
  // Two items, not three: the two FV-501 rows form one item, and the items keep the order of the
  // list.
  QCOMPARE(ItemCount(), before + 2);
  QVERIFY(store->Quote().Modified());
  QCOMPARE(store->Items().size(), before + 2);
  // Column 2 of an item's cells holds its tag.
  QCOMPARE(QString::fromStdString(store->Items()[before].Cells[2]), QStringLiteral("FV-501"));
  QCOMPARE(QString::fromStdString(store->Items()[before + 1].Cells[2]), QStringLiteral("PV-502"));
  // Steam at 250 °C (523 K, above the gas butterfly's 393 K) in a 150 mm line with a
  // pressure ratio of 21 / 9 = 2.3: the recommendation is a disk valve.
  QCOMPARE(QString::fromStdString(store->Items()[before + 1].Cells[ItemColumn::ValveType]),
           QStringLiteral("Disk"));
}

// Exports the opened quote; the file chooser supplies the path.
void TestImportDuties::quoteIsWrittenAsAWorkbook() {
  const auto file = *temp / "orbit.xlsx";
  scripted->Choose(file.string());
  Act("actExportSpreadsheet")->trigger();
  const std::vector<std::string> log = scripted->Take();
  QCOMPARE(log.size(), std::size_t{1});
  // Only the title, the filters and the default extension are compared; the rest of the log entry
  // is left unchecked.
  QVERIFY(QString::fromStdString(log[0]).startsWith(
      QStringLiteral("Save: Export to Spreadsheet | Excel Workbook|*.xlsx|CSV (comma separated)|*.csv | .xlsx | ")));
  const std::vector<std::string> sheets = XlsxSheetNames(file);
  // One sheet per item plus the "Duties" sheet, which comes first.
  QCOMPARE(sheets.size(), ItemCount() + 1);
  QCOMPARE(QString::fromStdString(sheets[0]), QStringLiteral("Duties"));
  QVERIFY(ReadXlsxSheet(file).rows.size() > ItemCount());
}

// The export writes the workbook, and importing it again reads that same file.
void TestImportDuties::anotherSheetOfTheWorkbookIsReadWhenChosen() {
  const auto file = *temp / "orbit.xlsx";
  scripted->Choose(file.string());
  Act("actExportSpreadsheet")->trigger();
  const std::size_t before = ItemCount();
  QStringList seen;
  window->DutyPreviewDialog = [&](xDutyPreview& preview) {
    TfrmImportDuties dialog(preview);
    // The workbook's "Duties" sheet is read first; an item's data sheet is no duty list.
    seen << dialog.cmbSheet->currentText() << QString::number(dialog.listErrors->count());
    // An item's data sheet cannot be read as a duty list, so Import is disabled there (recorded as
    // 0).
    dialog.cmbSheet->setCurrentIndex(1);
    seen << dialog.cmbSheet->currentText() << QString::number(dialog.btnImport->isEnabled());
    // Back on "Duties", each exported item is listed as one tag and Import is enabled again.
    dialog.cmbSheet->setCurrentIndex(0);
    seen << QString::number(dialog.treeItems->topLevelItemCount()) << QString::number(dialog.btnImport->isEnabled());
    return dialog.btnImport->isEnabled();
  };
  scripted->Choose(file.string());
  Act("actImportDuties")->trigger();
  scripted->Take();
  const std::vector<std::string> sheets = XlsxSheetNames(file);
  QCOMPARE(seen, (QStringList{QStringLiteral("Duties"), QStringLiteral("0"), QString::fromStdString(sheets[1]),
                              QStringLiteral("0"), QString::number(before), QStringLiteral("1")}));
  // Exported and imported again: every item once more.
  QCOMPARE(ItemCount(), 2 * before);
}

QTEST_MAIN(TestImportDuties)
#include "test_import_duties.moc"
