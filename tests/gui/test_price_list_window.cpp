// Reference Data › "Import Price List…" and "Export Price List…" of the quote
// manager, drawn off screen: the prices in force written to a workbook, a
// good sheet kept as the price list in use, and a bad one refused with every
// fault in a list, the list in use left as it was.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

#include "QuoteManagerDesk.h"
#include "exchange/uPriceListSheet.h"
#include "exchange/uXlsxReader.h"
#include "platform/uProgramFolders.h"
#include "quotes/fItemGrid.h"
#include "quotes/fPriceListErrors.h"
#include "quotes/uQuoteStore.h"
#include "sheets/uPriceList.h"

namespace {
constexpr const char* kExample = "orbit-chemicals-Q-2024-017.dqf";
constexpr const char* kHeader = "Table,Model,Entry,Price,Currency\n";
}  // namespace

class TestPriceListWindow : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void exportWritesThePricesInForce();
  void goodSheetBecomesThePriceListInUse();
  void badSheetListsEveryErrorAndKeepsNothing();
  void itemsPricedByAnotherListAreMarked();

 private:
  std::filesystem::path Stored() const { return PriceListFile(UserDataFolder()); }

  xQuoteManagerDesk desk;
  std::unique_ptr<xScriptedDialogs>& scripted = desk.scripted;
  std::unique_ptr<TfrmProjectManager>& window = desk.window;
};

void TestPriceListWindow::init() {
  QVERIFY(desk.Open(kExample));
  // A data folder of this test's own: the price list never reaches another test.
  ::setenv("XDG_DATA_HOME", (*desk.temp / "xdg").c_str(), 1);
}

void TestPriceListWindow::cleanup() {
  QCOMPARE(scripted->Unused(), std::size_t{0});
  desk.Close();
}

void TestPriceListWindow::exportWritesThePricesInForce() {
  const auto file = *desk.temp / "prices.xlsx";
  scripted->Choose(file.string());
  desk.Act("actExportPriceList")->trigger();
  const std::vector<std::string> log = scripted->Take();
  QCOMPARE(log.size(), std::size_t{2});
  QVERIFY(QString::fromStdString(log[0]).startsWith(QStringLiteral(
      "Save: Export Price List | Excel Workbook|*.xlsx|CSV (comma separated)|*.csv | .xlsx | ")));
  const std::size_t count = SamplePriceEntries(*desk.reference.DBConnection).size();
  QCOMPARE(QString::fromStdString(log[1]),
           QStringLiteral("Information: Wrote %1 prices of \"Sample prices\" to %2.")
               .arg(count)
               .arg(QString::fromStdString(file.string())));
  QCOMPARE(XlsxSheetNames(file), std::vector<std::string>{"Prices"});
}

void TestPriceListWindow::goodSheetBecomesThePriceListInUse() {
  const auto sheet = *desk.temp / "Acme prices.csv";
  WriteFileText(sheet, std::string(kHeader) + "Spec_ActuatorPrices,PA-200,Price,17000,ZAR\n");
  scripted->Choose(sheet.string());
  scripted->Type("Acme 2027");
  desk.Act("actImportPriceList")->trigger();
  const std::vector<std::string> log = scripted->Take();
  QCOMPARE(log.size(), std::size_t{3});
  QCOMPARE(QString::fromStdString(log[0]), QStringLiteral("Open: Import Price List | Spreadsheet|*.xlsx;*.csv"));
  // The name offered is the file's.
  QCOMPARE(QString::fromStdString(log[1]),
           QStringLiteral("Input: Import Price List | Name of the price list | Acme prices"));
  QCOMPARE(QString::fromStdString(log[2]),
           QStringLiteral("Information: Imported the price list \"Acme 2027\" (1 price in ZAR) into %1.")
               .arg(QString::fromStdString(Stored().string())));
  const std::optional<xPriceList> list = LoadPriceList(Stored());
  QVERIFY(list);
  QCOMPARE(QString::fromStdString(list->info.name), QStringLiteral("Acme 2027"));
  QCOMPARE(list->Find("Spec_ActuatorPrices", {{"Model", "pa-200"}}, "Price").value_or(0), 17000.0);
}

void TestPriceListWindow::badSheetListsEveryErrorAndKeepsNothing() {
  // The list in use before: it stays as it was.
  const auto good = *desk.temp / "good.csv";
  WriteFileText(good, std::string(kHeader) + "Spec_ActuatorPrices,PA-200,Price,17000,ZAR\n");
  QVERIFY(ImportPriceList(*desk.reference.DBConnection, good, "Acme 2027").Ok());
  const std::string before = ReadFileText(Stored());
  const auto sheet = *desk.temp / "Prices.csv";
  WriteFileText(sheet, std::string(kHeader) +
                           "Spec_ActuatorPrices,PA-200,Price,abc,ZAR\n"
                           "Spec_ActuatorPrices,PA-999,Price,100,ZAR\n"
                           "Spec_ActuatorPrices,PA-250,Price,-5,ZAR\n");
  bool shown = false;
  window->PriceListErrorsDialog = [&](const std::vector<std::string>& errors, const std::string& summary) {
    TfrmPriceListErrors dialog(errors, summary, window.get());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QDir().mkpath(QStringLiteral(DORVIK_ARTEFACTS_DIR));
    QVERIFY(dialog.grab().save(QStringLiteral(DORVIK_ARTEFACTS_DIR "/price_list_errors.png")));
    QCOMPARE(dialog.listErrors->count(), 3);
    QCOMPARE(dialog.listErrors->item(0)->text(), QStringLiteral("Prices!D2: 'abc' is not a number (Price)"));
    QCOMPARE(dialog.listErrors->item(1)->text(),
             QStringLiteral("Prices!B3: Spec_ActuatorPrices has no row of these keys (Model)"));
    QCOMPARE(dialog.listErrors->item(2)->text(), QStringLiteral("Prices!D4: '-5' is negative (Price)"));
    QCOMPARE(dialog.lblSummary->text(),
             QStringLiteral("3 errors: nothing imported, the price list in use is unchanged."));
    shown = true;
  };
  scripted->Choose(sheet.string());
  scripted->Type("Prices");
  desk.Act("actImportPriceList")->trigger();
  QVERIFY(shown);
  QCOMPARE(scripted->Take().size(), std::size_t{2});  // the file and the name, no message
  QCOMPARE(ReadFileText(Stored()), before);
  QVERIFY(QFileInfo(QStringLiteral(DORVIK_ARTEFACTS_DIR "/price_list_errors.png")).size() > 0);
}

// The grid marks each selling price worked out from another list than the one
// in use, and says which; an item repriced is no longer marked, until the list
// is imported again under its own name on the same day.
void TestPriceListWindow::itemsPricedByAnotherListAreMarked() {
  TItemGrid* grid = window->griditems;
  const auto marked = [grid](int row) {
    const QTableWidgetItem* cell = grid->item(row, ItemColumn::SellingPrice);
    return cell->foreground().color() == QColor(176, 96, 0) && cell->font().bold() && !cell->toolTip().isEmpty();
  };
  const auto tip = [grid](int row) { return grid->item(row, ItemColumn::SellingPrice)->toolTip(); };
  // The example's items were priced by the sample rows, the list in use here.
  desk.store->MarkPriceLists();
  window->Render();
  QCOMPARE(grid->rowCount(), 3);
  for (int row = 0; row < 3; ++row) QVERIFY2(!marked(row), qPrintable(tip(row)));

  const auto import = [&](const char* price) {
    const auto sheet = *desk.temp / "Acme prices.csv";
    WriteFileText(sheet, std::string(kHeader) + "Spec_ActuatorPrices,PA-200,Price," + price + ",ZAR\n");
    scripted->Choose(sheet.string());
    scripted->Type("Acme 2027");
    desk.Act("actImportPriceList")->trigger();
    return scripted->Take().size();  // the file, the name, the message
  };
  QCOMPARE(import("17000"), std::size_t{3});
  const xPriceListInfo morning = LoadPriceList(Stored())->info;
  const QString acme = QStringLiteral("Acme 2027 (%1)").arg(QString::fromStdString(ImportStampText(morning.imported)));
  for (int row = 0; row < 3; ++row) {
    QVERIFY(marked(row));
    QCOMPARE(tip(row), QStringLiteral("Priced by the price list \"Sample prices\"; the list in use is \"%1\". "
                                      "Reprice on the price page updates it.").arg(acme));
    // Only the price: the model beside it is as it was.
    QVERIFY(grid->item(row, ItemColumn::ValveModel)->foreground().color() != QColor(176, 96, 0));
  }

  // The first item repriced on its price page records the list in use.
  window->ItemEditor = [&](pugi::xml_node item) {
    pugi::xml_node list = item.child("process").child("pricebuildup").child("pricelist");
    list.attribute("name") = morning.name.c_str();
    list.append_attribute("imported") = morning.imported.c_str();
    list.attribute("currency") = morning.currency.c_str();
    desk.store->SaveQuote();
  };
  grid->clearSelection();
  grid->selectRow(0);
  QTest::mouseClick(window->btnEdit, Qt::LeftButton);
  QVERIFY2(!marked(0), qPrintable(tip(0)));
  QVERIFY(marked(1) && marked(2));
  grid->selectRow(0);
  QDir().mkpath(QStringLiteral(DORVIK_ARTEFACTS_DIR));
  QVERIFY(window->grab().save(QStringLiteral(DORVIK_ARTEFACTS_DIR "/quote_manager_other_price_list.png")));

  // The same name again later the same day: the first item is marked again.
  while (ImportStamp(std::time(nullptr)) == morning.imported) QTest::qWait(50);
  QCOMPARE(import("17500"), std::size_t{3});
  const xPriceListInfo afternoon = LoadPriceList(Stored())->info;
  QVERIFY(afternoon.imported != morning.imported);
  QVERIFY(marked(0));
  QCOMPARE(tip(0), QStringLiteral("Priced by the price list \"%1\"; the list in use is \"Acme 2027 (%2)\". "
                                  "Reprice on the price page updates it.")
                       .arg(acme, QString::fromStdString(ImportStampText(afternoon.imported))));
}

QTEST_MAIN(TestPriceListWindow)
#include "test_price_list_window.moc"
