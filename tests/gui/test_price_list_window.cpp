// Reference Data › "Import Price List…" and "Export Price List…" of the quote
// manager, drawn off screen: the prices in force written to a workbook, a
// good sheet kept as the price list in use, and a bad one refused with every
// fault in a list, the list in use left as it was.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "QuoteManagerDesk.h"
#include "exchange/uPriceListSheet.h"
#include "exchange/uXlsxReader.h"
#include "platform/uProgramFolders.h"
#include "quotes/fPriceListErrors.h"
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

QTEST_MAIN(TestPriceListWindow)
#include "test_price_list_window.moc"
