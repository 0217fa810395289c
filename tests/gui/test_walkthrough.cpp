// A whole quote, driven as an engineer drives it: a new customer and quote in
// the quote manager, three items (liquid, gas with a disk-stack trim and
// plates, two-phase) taken through the sizing wizard page by page, then the
// quote's PDF. Every step leaves a screenshot walkthrough_NN_<page>.png; the
// user guide shows them.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QCheckBox>
#include <QFile>
#include <QProcess>
#include <QTreeWidget>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>

#include "ScriptedDialogs.h"
#include "TempFolder.h"
#include "actuator/fActuatorPage.h"
#include "actuator/uLinearActuator.h"
#include "item/uItemDocument.h"
#include "platform/uNumberFormat.h"
#include "platform/uProgramFolders.h"
#include "platform/uXmlFile.h"
#include "quotes/fItemGrid.h"
#include "quotes/fPDFOptions.h"
#include "quotes/fQuoteManager.h"
#include "quotes/uQuoteDocument.h"
#include "quotes/uQuoteStore.h"
#include "quotes/uStartup.h"
#include "sheets/fPriceBuildUpPage.h"
#include "sheets/fSpecSheetPage.h"
#include "trim/fDiskStackDesignPage.h"
#include "trim/fPlatesPage.h"
#include "trim/fTrimDesignPage.h"
#include "wizard/fAnalysisTypePage.h"
#include "wizard/uAnalysisTypePage.h"
#include "wizard/fCellGrid.h"
#include "wizard/fFramePage.h"
#include "wizard/fProcessPage.h"
#include "wizard/fResultsPage.h"
#include "wizard/fSizingWizard.h"
#include "wizard/fValveSpecsPage.h"

namespace {

/// Selects the entry `text` of a drop-down list as a user does, with its
/// activation signal.
void Choose(QComboBox* box, const QString& text) {
  QVERIFY2(box, "no such list");
  const int index = box->findText(text);
  QStringList entries;
  for (int i = 0; i < box->count(); ++i) entries << box->itemText(i);
  QVERIFY2(index >= 0, qPrintable(box->objectName() + ": no entry " + text + " in " +
                                  entries.join(QStringLiteral(", "))));
  box->setCurrentIndex(index);
  emit box->activated(index);
  emit box->textActivated(text);
}

/// Types into a grid cell as the user does: enters it, then the editor stores the text.
void Type(TCellGrid* grid, int row, int column, const QString& text) {
  grid->setCurrentCell(row, column);
  grid->StoreTyped(row, column, text);
}

/// Runs one step of the road; after a failed step the road ends there.
#define WALK(step)                           \
  do {                                       \
    step;                                    \
    if (QTest::currentTestFailed()) return; \
  } while (false)

struct rToolRun {
  int status = -1;
  QString out;
  QString err;
};

/// Runs one of the PDF tools a reader would use, no shell involved.
rToolRun RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  rToolRun run;
  if (!process.waitForFinished(60000)) return run;
  run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out = QString::fromUtf8(process.readAllStandardOutput());
  run.err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

/// One operating condition of a process page, in the item's units.
struct rDuty {
  const char* p1;
  const char* p2;
  const char* temp;
  const char* flow;
};

}  // namespace

class TestWalkthrough : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase();
  void wholeQuoteFromCustomerToPdf();

 private:
  void Shot(QWidget* widget, const QString& page);
  QAction* Act(const char* name) { return window->findChild<QAction*>(QString::fromLatin1(name)); }
  /// Opens item `row` of the quote in the sizing wizard and runs `road` on it.
  void EditItem(int row, const std::function<void(TfrmSizingWizard&)>& road);
  /// "Next >" and the heading the user then sees.
  void Next(TfrmSizingWizard& wizard, const QString& heading);
  template <class Page>
  Page* Current(TfrmSizingWizard& wizard) {
    auto* page = dynamic_cast<Page*>(wizard.CurrentFrame());
    if (!page) qWarning("unexpected page %s", qPrintable(wizard.CurrentFrame()->objectName()));
    return page;
  }
  void Analysis(TfrmSizingWizard& wizard, QRadioButton* TAnalysisTypePage::*phase, int conditions);
  void Process(TfrmSizingWizard& wizard, const QString& fluid, const std::vector<rDuty>& duties);
  void ValveSpecs(TfrmSizingWizard& wizard, const QString& type, const QString& trim,
                  const QString& characteristic = QStringLiteral("Equal Percentage"));
  /// Plates and results, then the actuator fail closed at the proposed size.
  void ResultsAndActuator(TfrmSizingWizard& wizard, const QString& plates);
  /// The spec sheet as the rules filled it; the price with a discount and,
  /// when `foreign`, in dollars too.
  void SheetAndPrice(TfrmSizingWizard& wizard, bool foreign);
  void LiquidRoad(TfrmSizingWizard& wizard);
  void GasRoad(TfrmSizingWizard& wizard);
  void TwoPhaseRoad(TfrmSizingWizard& wizard);
  /// Every document for every item, then Create PDF; returns the file opened.
  std::filesystem::path CreatePdf();
  /// The PDF as a reader sees it: qpdf finds nothing wrong, every page draws.
  void CheckPdf(const std::filesystem::path& pdf);
  /// The document's first page drawn by pdftoppm, kept as the next picture.
  void FirstPageShot(const std::filesystem::path& pdf, const QString& page);

  /// Every box shown so far, one per line: a walk without surprises shows none.
  QString LogText() {
    QString text;
    for (const std::string& line : scripted->Take()) text += QString::fromStdString(line) + "\n";
    return text;
  }
  pugi::xml_node Quote() { return store->Quote().QuoteElement(); }
  pugi::xml_node Item(int row) {
    pugi::xml_node item = Quote().child("items").first_child();
    for (int i = 0; i < row; ++i) item = item.next_sibling();
    return item;
  }

  std::unique_ptr<xTempFolder> temp;
  std::unique_ptr<xScriptedDialogs> scripted;
  xReferenceData reference;
  std::unique_ptr<xQuoteStore> store;
  std::unique_ptr<TfrmProjectManager> window;
  int shots = 0;
};

void TestWalkthrough::initTestCase() {
  // Only this run's steps: the guide shows them in order.
  QDir artefacts(QStringLiteral(DORVIK_ARTEFACTS_DIR));
  for (const QString& old : artefacts.entryList({QStringLiteral("walkthrough_*.png")}))
    artefacts.remove(old);
  SetFormatSettings({});
  temp = std::make_unique<xTempFolder>();
  const auto program = *temp / "program";
  std::filesystem::create_directories(program);
  for (const char* name : {"blankquote.xml", "defaultitem.xml"})
    std::filesystem::copy_file(std::filesystem::path(DORVIK_BIN_DIR) / name, program / name);
  SetProgramFolder(DORVIK_BIN_DIR);
  PrepareDataFolder(*temp / "data");
  reference = OpenReferenceData(std::string(DORVIK_BIN_DIR) + "/dorvik.db");
  scripted = std::make_unique<xScriptedDialogs>();
  store = std::make_unique<xQuoteStore>(xStoreFolders{program, *temp / "data"}, *scripted);
  window = std::make_unique<TfrmProjectManager>(*store, *scripted, reference.DBConnection.get(),
                                                reference.Units);
  window->resize(1280, 800);
  window->show();
  QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestWalkthrough::cleanupTestCase() {
  window.reset();
  store.reset();
  temp.reset();
}

void TestWalkthrough::Shot(QWidget* widget, const QString& page) {
  QDir().mkpath(QStringLiteral(DORVIK_ARTEFACTS_DIR));
  QTest::qWait(20);
  const QString name =
      QStringLiteral("walkthrough_%1_%2.png").arg(++shots, 2, 10, QLatin1Char('0')).arg(page);
  QVERIFY(widget->grab().save(QStringLiteral(DORVIK_ARTEFACTS_DIR "/") + name));
}

void TestWalkthrough::EditItem(int row, const std::function<void(TfrmSizingWizard&)>& road) {
  bool walked = false;
  window->ItemEditor = [&](pugi::xml_node item) {
    TfrmSizingWizard wizard(window.get(), item, reference.DBConnection.get(), reference.Units,
                            *scripted, [this] { store->SaveQuote(); });
    // A first run opens the wizard maximized, on this test's small screen
    // below its smallest size: the guide shows it at a desktop's size.
    wizard.setWindowState(Qt::WindowNoState);
    wizard.resize(1280, 800);
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    road(wizard);
    // Save the item on leaving; a road that changed nothing is not asked.
    if (wizard.Wizard().Changed()) scripted->Answer(xDialogButton::Save);
    QTest::mouseClick(wizard.FinishButton(), Qt::LeftButton);
    walked = true;
  };
  window->griditems->clearSelection();
  window->griditems->selectRow(row);
  QTest::mouseClick(window->btnEdit, Qt::LeftButton);
  QVERIFY2(walked, qPrintable("the wizard did not open:\n" + LogText()));
}

void TestWalkthrough::Next(TfrmSizingWizard& wizard, const QString& heading) {
  QTest::mouseClick(wizard.NextButton(), Qt::LeftButton);
  QCOMPARE(wizard.LabelHeader()->text(), heading);
}

void TestWalkthrough::Analysis(TfrmSizingWizard& wizard, QRadioButton* TAnalysisTypePage::*phase,
                               int conditions) {
  auto* page = Current<TAnalysisTypePage>(wizard);
  QVERIFY(page);
  if (!(page->*phase)->isChecked()) {
    // A new item holds no process data yet: its phase changes without a question.
    (page->*phase)->click();
    QCOMPARE(LogText(), QString());
  }
  page->edtConditions->setValue(conditions);
  WALK(Shot(&wizard, QStringLiteral("analysis")));
}

void TestWalkthrough::Process(TfrmSizingWizard& wizard, const QString& fluid,
                              const std::vector<rDuty>& duties) {
  auto* page = Current<TProcessPage>(wizard);
  QVERIFY(page);
  if (!fluid.isEmpty()) Choose(page->LookupFluid, fluid);
  WALK(Choose(page->LookupPipeIn, QStringLiteral("4\"-100mm")));
  WALK(Choose(page->LookupPipeOut, QStringLiteral("6\"-150mm")));
  TCellGrid* grid = page->GridConditions;
  const int first = 3;  // captions, units and override boxes come first
  for (int c = 0; c < static_cast<int>(duties.size()); ++c) {
    Type(grid, 1, first + c, QString::fromLatin1(duties[c].p1));
    Type(grid, 2, first + c, QString::fromLatin1(duties[c].p2));
    Type(grid, 3, first + c, QString::fromLatin1(duties[c].temp));
    Type(grid, 4, first + c, QString::fromLatin1(duties[c].flow));
  }
  WALK(Shot(&wizard, QStringLiteral("process")));
}

void TestWalkthrough::ValveSpecs(TfrmSizingWizard& wizard, const QString& type,
                                 const QString& trim, const QString& characteristic) {
  auto* page = Current<TValveSpecsPage>(wizard);
  QVERIFY(page);
  WALK(Choose(page->listValveType, type));
  WALK(Choose(page->listValveTrim, trim));
  WALK(Choose(page->listCharacteristic, characteristic));
  WALK(Choose(page->listMaterial, QStringLiteral("A216 WCB")));
  // The engineer takes the rating the page proposes for the design conditions.
  const QString proposed = page->labelRecPRating->text();
  QVERIFY2(!proposed.isEmpty(), "no proposed rating");
  WALK(Choose(page->listPRating, proposed));
  WALK(Shot(&wizard, QStringLiteral("valve_specification")));
}

void TestWalkthrough::ResultsAndActuator(TfrmSizingWizard& wizard, const QString& plates) {
  WALK(Next(wizard, QStringLiteral("Downstream Plates")));
  auto* platesPage = Current<TPlatesPage>(wizard);
  QVERIFY(platesPage);
  WALK(Choose(platesPage->listNumberofPlates, plates));
  WALK(Shot(&wizard, QStringLiteral("plates")));
  WALK(Next(wizard, QStringLiteral("Valve Results")));
  auto* results = Current<TResultsPage>(wizard);
  QVERIFY(results);
  // Entering the page sizes the valve from the catalogue ("Auto Size...").
  const pugi::xml_node valve = wizard.Wizard().Item().child("process").child("valve");
  QVERIFY(!ReadChildText(valve, "name").empty());
  QCOMPARE(results->listValveSize->currentText().toStdString(), ReadChildText(valve, "size"));
  QCOMPARE(results->DBTextModel->text().toStdString(), ReadChildText(valve, "name"));
  WALK(Shot(&wizard, QStringLiteral("results")));
  WALK(Next(wizard, QStringLiteral("Actuator")));
  auto* actuator = Current<TActuatorPage>(wizard);
  QVERIFY(actuator);
  WALK(Choose(actuator->listFailAction, QStringLiteral("Fail Closed")));
  // Size Actuator: the smallest actuator that holds the valve shut on air failure.
  actuator->btnSizeActuator->click();
  QVERIFY(actuator->Logic().Notices.empty());
  QVERIFY(actuator->ForceValue[ForceRow::ClosedAirFailure][ForceCol::Nett]->text().endsWith(QStringLiteral(" N")));
  QVERIFY(!actuator->listActSize->currentText().isEmpty());
  QVERIFY(actuator->gridThrust->Cell(0, 0)->val > 0);
  WALK(Shot(&wizard, QStringLiteral("actuator")));
}

void TestWalkthrough::SheetAndPrice(TfrmSizingWizard& wizard, bool foreign) {
  WALK(Next(wizard, QStringLiteral("Spec Sheet")));
  QVERIFY(Current<TSpecSheetPage>(wizard));
  WALK(Shot(&wizard, QStringLiteral("spec_sheet")));
  WALK(Next(wizard, QStringLiteral("Price Build Up")));
  // The sheet is kept on leaving its page.
  QVERIFY(wizard.Wizard().Item().child("process").child("specsheet"));
  auto* price = Current<TPriceBuildUpPage>(wizard);
  QVERIFY(price);
  QVERIFY(price->lvBuildUp->topLevelItemCount() > 1);
  Type(price->gridInput, 1, 0, QStringLiteral("10"));  // 10 % discount
  if (foreign) {
    price->chkForeign->click();
    WALK(Choose(price->listForeignCurrency, QStringLiteral("$")));
    Type(price->gridForeign, 1, 0, QStringLiteral("18.5"));  // rand per dollar
  }
  // The totals by hand from the lines the page shows.
  double lines = 0;
  for (int i = 0; i < price->lvBuildUp->topLevelItemCount(); ++i)
    lines += price->lvBuildUp->topLevelItem(i)->text(2).toDouble();
  QVERIFY(lines > 0);
  QCOMPARE(price->gridTotal->Cell(0, 1)->val, lines);
  QVERIFY(std::abs(price->gridResults->Cell(0, 0)->val - 0.9 * lines) <= 0.01);
  if (foreign) {
    const double exchange = price->gridForeign->Cell(1, 0)->val;
    QCOMPARE(exchange, 18.5);
    QVERIFY(std::abs(price->gridForeignResults->Cell(0, 0)->val -
                     price->gridResults->Cell(3, 0)->val / exchange) <= 0.01);
  }
  WALK(Shot(&wizard, QStringLiteral("price_buildup")));
}

void TestWalkthrough::LiquidRoad(TfrmSizingWizard& wizard) {
  WALK(Analysis(wizard, &TAnalysisTypePage::Liquid, 3));
  WALK(Next(wizard, QStringLiteral("Process Details")));
  WALK(Process(wizard, QStringLiteral("Water"),
          {{"9", "5.5", "40", "180"}, {"9.8", "4.8", "40", "120"}, {"10.5", "3", "40", "40"}}));
  WALK(Next(wizard, QStringLiteral("Valve Specification")));
  WALK(ValveSpecs(wizard, QStringLiteral("Globe"), QStringLiteral("Standard")));
  WALK(ResultsAndActuator(wizard, QStringLiteral("None")));
  WALK(SheetAndPrice(wizard, true));
}

void TestWalkthrough::GasRoad(TfrmSizingWizard& wizard) {
  WALK(Analysis(wizard, &TAnalysisTypePage::Gas, 3));
  WALK(Next(wizard, QStringLiteral("Process Details")));
  WALK(Process(wizard, QStringLiteral("Steam"),
          {{"99", "60", "400", "20000"}, {"99", "50", "400", "15000"}, {"99", "40", "400", "10000"}}));
  WALK(Next(wizard, QStringLiteral("Valve Specification")));
  WALK(ValveSpecs(wizard, QStringLiteral("Globe"), QStringLiteral("ED Disk Stack"),
                        QStringLiteral("Characterised")));
  WALK(ResultsAndActuator(wizard, QStringLiteral("One")));
  QCOMPARE(ReadChildText(wizard.Wizard().Item().child("process").child("plates"), "number"),
           std::string("1"));
  WALK(Next(wizard, QStringLiteral("Trim Design")));
  auto* trim = Current<TTrimDesignPage>(wizard);
  QVERIFY(trim);
  auto* ed = dynamic_cast<TEDDesignPage*>(trim->CurrentPage);
  QVERIFY(ed);
  QVERIFY(ed->edtStages->value() >= 1);
  QCOMPARE(ed->gridStages->rowCount(), ed->edtStages->value());
  WALK(Shot(&wizard, QStringLiteral("trim_design")));
  WALK(SheetAndPrice(wizard, false));
}

void TestWalkthrough::TwoPhaseRoad(TfrmSizingWizard& wizard) {
  WALK(Analysis(wizard, &TAnalysisTypePage::TwoPhase, 2));
  WALK(Next(wizard, QStringLiteral("Process Details")));
  auto* page = Current<TProcessPage>(wizard);
  QVERIFY(page);
  WALK(Choose(page->LookupPipeIn, QStringLiteral("4\"-100mm")));
  WALK(Choose(page->LookupPipeOut, QStringLiteral("6\"-150mm")));
  WALK(Choose(page->LookupGas, QStringLiteral("Air")));
  // Water with air: pressures, temperature, then the liquid and the gas flow.
  TCellGrid* grid = page->GridConditions;
  const int first = 3;
  const std::array<int, 5> rows = {1, 2, 3, 5, 12};
  const std::vector<std::array<const char*, 5>> duties = {{"10", "4", "30", "80", "400"},
                                                          {"10", "5", "30", "60", "300"}};
  for (int c = 0; c < 2; ++c)
    for (std::size_t r = 0; r < rows.size(); ++r)
      Type(grid, rows[r], first + c, QString::fromLatin1(duties[c][r]));
  WALK(Shot(&wizard, QStringLiteral("process")));
  WALK(Next(wizard, QStringLiteral("Valve Specification")));
  WALK(ValveSpecs(wizard, QStringLiteral("Globe"), QStringLiteral("Standard")));
  WALK(ResultsAndActuator(wizard, QStringLiteral("None")));
  WALK(SheetAndPrice(wizard, false));
}

std::filesystem::path TestWalkthrough::CreatePdf() {
  window->griditems->selectAll();
  window->PdfOptionsDialog = [this](int& options) {
    TPDFOptions dialog(window.get());
    dialog.Options = options;
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog)) return false;
    if (!dialog.chkInclude->isChecked()) dialog.chkInclude->click();
    for (QCheckBox* box : {dialog.chkValve, dialog.chkActuator, dialog.chkTrim, dialog.chkSpecSheet})
      if (!box->isChecked()) box->click();
    Shot(&dialog, QStringLiteral("pdf_options"));
    QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
    options = dialog.Options;
    return dialog.result() == QDialog::Accepted;
  };
  Act("actChangePDFOptions")->trigger();
  for (int row = 0; row < 3; ++row)
    if (window->griditems->item(row, 6)->text().isEmpty()) return {};
  Act("actSaveQuote")->trigger();

  std::filesystem::path opened;
  window->OpenDocument = [&opened](const std::filesystem::path& file) {
    opened = file;
    return true;
  };
  Act("actCreatePDF")->trigger();
  Shot(window.get(), QStringLiteral("create_pdf"));
  return opened;
}

void TestWalkthrough::CheckPdf(const std::filesystem::path& pdf) {
  const QString file = QString::fromStdString(pdf.string());
  const rToolRun check = RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), file});
  QVERIFY2(check.status == 0 && !check.out.contains(QStringLiteral("WARNING")),
           qPrintable(check.out + check.err));
  WALK(FirstPageShot(pdf, QStringLiteral("pdf_datasheet")));
}

void TestWalkthrough::FirstPageShot(const std::filesystem::path& pdf, const QString& page) {
  const QString file = QString::fromStdString(pdf.string());
  const QString pages = QString::fromStdString((temp->Path() / "page").string());
  const rToolRun draw = RunTool(QStringLiteral("pdftoppm"),
                                {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                 QStringLiteral("1"), QStringLiteral("-r"), QStringLiteral("60"),
                                 QStringLiteral("-png"), QStringLiteral("-singlefile"), file, pages});
  QVERIFY2(draw.status == 0 && draw.err.isEmpty(), qPrintable(draw.err));
  // The first page, as the customer sees it.
  const QString first = pages + QStringLiteral(".png");
  QVERIFY2(QFile::exists(first), "pdftoppm drew no first page");
  const QString name = QStringLiteral("walkthrough_%1_%2.png").arg(++shots, 2, 10, QLatin1Char('0')).arg(page);
  QFile::remove(QStringLiteral(DORVIK_ARTEFACTS_DIR "/") + name);
  QVERIFY(QFile::copy(first, QStringLiteral(DORVIK_ARTEFACTS_DIR "/") + name));
  QFile::remove(first);
}

void TestWalkthrough::wholeQuoteFromCustomerToPdf() {
  WALK(Shot(window.get(), QStringLiteral("quote_manager")));
  scripted->Type("Harbour Power Station");
  Act("actNewCustomer")->trigger();
  scripted->Type("HPS-2026-041");
  Act("actAddQuote")->trigger();
  QCOMPARE(QString::fromStdString(ReadChildText(Quote(), "number")), QStringLiteral("HPS-2026-041"));
  QCOMPARE(window->griditems->rowCount(), 1);  // a new quote starts with one item
  window->griditems->item(0, 1)->setText(QStringLiteral("Cooling water, temperature control"));
  window->griditems->item(0, 2)->setText(QStringLiteral("FV-101"));
  Act("actSaveQuote")->trigger();
  WALK(Shot(window.get(), QStringLiteral("new_quote")));

  WALK(EditItem(0, [this](TfrmSizingWizard& wizard) { LiquidRoad(wizard); }));
  QCOMPARE(LogText(), QString());

  Act("actNewItem")->trigger();
  window->griditems->item(1, 1)->setText(QStringLiteral("High-pressure steam letdown"));
  window->griditems->item(1, 2)->setText(QStringLiteral("PV-201"));
  Act("actSaveQuote")->trigger();
  WALK(EditItem(1, [this](TfrmSizingWizard& wizard) { GasRoad(wizard); }));
  QCOMPARE(LogText(), QString());

  Act("actNewItem")->trigger();
  window->griditems->item(2, 1)->setText(QStringLiteral("Water with air, level control"));
  window->griditems->item(2, 2)->setText(QStringLiteral("LV-301"));
  Act("actSaveQuote")->trigger();
  WALK(EditItem(2, [this](TfrmSizingWizard& wizard) { TwoPhaseRoad(wizard); }));
  QCOMPARE(LogText(), QString());

  const std::filesystem::path pdf = CreatePdf();
  QCOMPARE(LogText(), QString());
  QCOMPARE(pdf, store->Folders().Data / "pdf" / "Harbour Power Station - HPS-2026-041.pdf");
  WALK(CheckPdf(pdf));
  const rToolRun text = RunTool(QStringLiteral("pdftotext"),
                                {QStringLiteral("-layout"), QString::fromStdString(pdf.string()),
                                 QStringLiteral("-")});
  QCOMPARE(text.status, 0);
  // Each item's tag, valve, size and rating, and actuator; the actuator sheet's
  // force table; the spec sheet's numbered form.
  for (int row = 0; row < 3; ++row) {
    const pugi::xml_node process = Item(row).child("process");
    const pugi::xml_node valve = process.child("valve");
    for (const std::string& shown :
         {ReadChildText(Item(row), "tag"), ReadChildText(valve, "name"),
          ReadChildText(valve, "size") + " - " + ReadChildText(process, "prating"),
          ReadChildText(process.child("actuator"), "model")})
      QVERIFY2(!shown.empty() && text.out.contains(QString::fromStdString(shown)), shown.c_str());
  }
  for (const char* shown : {"Net Forces", "Seat Loading", "BODY", "Face To Face", "Flange Rating",
                            "PROCESS DATA", "Disk Stack", "Pressure Details"})
    QVERIFY2(text.out.contains(QLatin1String(shown)), shown);

  // What was saved is what the engineer sees: the file reloads to the same quote.
  QVERIFY(!store->Quote().Modified());
  xQuoteDocument reloaded;
  reloaded.Load(store->Quote().File());
  QCOMPARE(QString::fromStdString(XmlText(reloaded.Document())),
           QString::fromStdString(XmlText(store->Quote().Document())));
  const pugi::xml_node items = reloaded.QuoteElement().child("items");
  QCOMPARE(items.select_nodes("item").size(), std::size_t(3));
  for (const pugi::xml_node item : items.children("item"))
    QVERIFY(!ReadChildText(item.child("process").child("valve"), "name").empty());

  // The quote as the walkthrough leaves it is the example of a whole quote
  // (`make docs` copies it into examples/ beside the pictures).
  const std::filesystem::path example = DORVIK_ARTEFACTS_DIR "/walkthrough_quote.dqf";
  std::filesystem::remove(example);
  QVERIFY(std::filesystem::copy_file(store->Quote().File(), example));

  // The quotation the customer receives closes the walkthrough: every item
  // priced, the liquid item with its actuator.
  std::filesystem::path quotation;
  window->OpenDocument = [&quotation](const std::filesystem::path& file) {
    quotation = file;
    return true;
  };
  Act("actCreateQuotation")->trigger();
  QCOMPARE(LogText(), QString());
  QCOMPARE(quotation,
           store->Folders().Data / "pdf" / "Harbour Power Station - HPS-2026-041 Quotation.pdf");
  const rToolRun quoted = RunTool(QStringLiteral("pdftotext"),
                                  {QStringLiteral("-layout"),
                                   QString::fromStdString(quotation.string()), QStringLiteral("-")});
  QCOMPARE(quoted.status, 0);
  QVERIFY(!quoted.out.contains(QStringLiteral("Price on request")));
  for (int row = 0; row < 3; ++row)
    QVERIFY(quoted.out.contains(QString::fromStdString(ReadChildText(Item(row), "tag"))));
  const pugi::xml_node liquid = Item(0).child("process").child("pricebuildup").child("items");
  bool actuatorPriced = false;
  for (const pugi::xml_node line : liquid.children("item"))
    actuatorPriced = actuatorPriced || (std::string(line.text().as_string()).rfind("Actuator, ", 0) == 0 &&
                                        line.attribute("actual").as_double() > 0);
  QVERIFY(actuatorPriced);
  WALK(FirstPageShot(quotation, QStringLiteral("quotation")));
}

QTEST_MAIN(TestWalkthrough)
#include "test_walkthrough.moc"
