// The spec sheet and price build-up pages drawn off screen on a sized 4"
// globe valve: locks and change rules, revisions, custom text, the price
// lines, their menu and inputs, and the pictures of both pages.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <cstdlib>
#include <memory>
#include <pugixml.hpp>

#include "ScriptedDialogs.h"
#include "TempFolder.h"
#include "exchange/uPriceListSheet.h"
#include "item/uItemDocument.h"
#include "item/uPageManagement.h"
#include "platform/uProgramFolders.h"
#include "reference/uConverters.h"
#include "reference/uDatabase.h"
#include "sheets/fPriceBuildUpPage.h"
#include "sheets/fSpecSheetPage.h"
#include "wizard/fCellGrid.h"

namespace {

// Kept as plain literals: the meta-object compiler reads this file.
const char* kItem =
    "<xml><item><process>\n"
    "  <phase>Liquid</phase><vlvtype>Globe</vlvtype><prating>ASME 300#</prating>\n"
    "  <trim>Standard</trim><flowchar>Linear</flowchar><flowdirn>Under</flowdirn>\n"
    "  <maxp>20</maxp><maxt>120</maxt><mint>10</mint>\n"
    "  <units><pressure>bar(a)</pressure><temp>°C</temp></units>\n"
    "  <valve><size>4\"</size><diameter>100</diameter></valve>\n"
    "  <actuator><shutoff>Class IV</shutoff><packingmaterial>PTFE Double</packingmaterial>\n"
    "    <type>Spring Return Piston</type><model>PA-200-SRFC-M</model><spring>Medium</spring>\n"
    "    <failaction>Fail Closed</failaction></actuator>\n"
    "  <management><specsheetreset>true</specsheetreset></management>\n"
    "</process></item></xml>\n";

// Shorthand that turns the std::string values read from the item into QString for QCOMPARE.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// The line of the build-up with this description.
QTreeWidgetItem* LineNamed(QTreeWidget* lines, const char* description) {
  // Scans only the top-level lines and compares column 0 exactly. It returns the first match, or
  // nullptr when no line has that description.
  for (int i = 0; i < lines->topLevelItemCount(); ++i)
    if (lines->topLevelItem(i)->text(0) == QLatin1String(description)) return lines->topLevelItem(i);
  return nullptr;
}

// The match is exact. When the text is missing, QVERIFY2 records a failure with the text as its
// message and returns from Choose only, leaving the selection unchanged.
void Choose(QComboBox* combo, const QString& text) {
  const int index = combo->findText(text);
  QVERIFY2(index >= 0, qPrintable(text));
  combo->setCurrentIndex(index);
  // setCurrentIndex alone does not emit activated, so the signal is emitted to run the page's
  // handler as a user choice would.
  emit combo->activated(index);
}

// mkpath also succeeds when the folder already exists. grab renders the widget into a pixmap, and
// save takes the image format from the .png extension.
void Screenshot(QWidget& widget, const char* name) {
  QDir().mkpath(QStringLiteral(DORVIK_ARTEFACTS_DIR));
  QVERIFY(widget.grab().save(QStringLiteral(DORVIK_ARTEFACTS_DIR "/") + QLatin1String(name)));
}

}  // namespace

class TestSheetPages : public QObject {
  Q_OBJECT

 private slots:
  // Runs once before all tests: the program folder is set before the reference database is opened,
  // and the one connection is shared by every test.
  void initTestCase() {
    SetProgramFolder(DORVIK_BIN_DIR);
    db_ = std::make_unique<xDBConnection>(ReferenceDatabasePath());
  }
  // Runs before each test. Reloading kItem replaces the whole document, so each test starts from
  // the same item whatever the last one saved. Item must be set before xPageManagement is built on
  // it.
  void init() {
    QVERIFY(doc_.load_string(kItem));
    LocaliseNumbers(doc_.document_element());
    dialogs_ = std::make_unique<xScriptedDialogs>();
    args_.DBConnection = db_.get();
    args_.Units = CreateUnits(*db_);
    args_.Item = doc_.document_element().child("item");
    management_ = std::make_unique<xPageManagement>(args_.Item, nullptr);
    args_.Management = management_.get();
    args_.Dialogs = dialogs_.get();
  }

  void specSheetShowsTheLockedDecisions();
  void flangeChoiceFollowsTheRules();
  void positionerTypeRebuildsItsLists();
  void revisionsInUseCannotBeDropped();
  void customTextIsSavedBesideTheOption();
  void specSheetScreenshot();
  void priceLinesComeFromTheSheet();
  void lineMenuFollowsTheLine();
  void editingAndAddingLinesWorkTheTotalsOut();
  void foreignCurrencyFromTheList();
  void exchangeOfZeroIsRefused();
  void createPdfWritesThePriceSheetWhereTheUserSays();
  void priceScreenshot();
  void resizedValveMarksATypedPrice();
  void repriceTakesTheListInUse();
  void designedTrimIsPricedBySection();

 private:
  pugi::xml_node Process() { return args_.Item.child("process"); }
  // tab is 0-based and k is 1-based, so Row(page, 0, 1) is Rows[0][0]; there is no bounds check.
  TSpecSheetPage::TFieldRow& Row(TSpecSheetPage& page, int tab, int k) {
    return page.Rows[static_cast<std::size_t>(tab)][static_cast<std::size_t>(k - 1)];
  }

  // db_ lives for the whole run, while the other members are rebuilt by init for each test.
  std::unique_ptr<xDBConnection> db_;
  pugi::xml_document doc_;
  // Holds raw pointers to db_, management_ and dialogs_ and a node inside doc_, so all four must
  // outlive every page built from it.
  xPageArgs args_;
  std::unique_ptr<xPageManagement> management_;
  std::unique_ptr<xScriptedDialogs> dialogs_;
};

// Tabs in order: Body 0, Bonnet 1, Trim 2, Actuator 3, Positioner 4, Downstream 5, Other 6.
void TestSheetPages::specSheetShowsTheLockedDecisions() {
  TSpecSheetPage page(nullptr, args_);
  // Seven part tabs plus the Revisions tab at index 7.
  QCOMPARE(page.TabControl->count(), 8);
  QCOMPARE(page.TabControl->tabText(7), QStringLiteral("Revisions"));
  QCOMPARE(page.pPage, std::string(PageClass::Actuator));
  QCOMPARE(Row(page, 0, 1).list->currentText(), QStringLiteral("4\""));
  QVERIFY(!Row(page, 0, 1).list->isEnabled());
  // The reset step rates the flange as the body; 4" class 300 RF is 368 mm.
  QCOMPARE(Row(page, 0, 6).list->currentText(), QStringLiteral("ASME 300#"));
  QCOMPARE(Row(page, 0, 8).list->currentText(), QStringLiteral("368 mm"));
  // The item starts with specsheetreset true, and building the page clears it after rating the
  // flange from the body.
  QVERIFY(!management_->SpecSheetReset());
  QCOMPARE(Row(page, 1, 5).list->currentText(), QStringLiteral("PTFE Double"));
  QVERIFY(!Row(page, 1, 5).list->isEnabled());
  QCOMPARE(Row(page, 1, 5).label->text(), QStringLiteral("Packing"));
  // The custom text box stays hidden until the row's custom option is clicked.
  QVERIFY(Row(page, 1, 5).text->isHidden());
  QVERIFY(dialogs_->Log().empty());
}

void TestSheetPages::flangeChoiceFollowsTheRules() {
  TSpecSheetPage page(nullptr, args_);
  // The row 7 list is disabled until row 5 is set to Separable.
  QVERIFY(!Row(page, 0, 7).list->isEnabled());
  Choose(Row(page, 0, 5).list, QStringLiteral("Separable"));
  QVERIFY(Row(page, 0, 7).list->isEnabled());
  Choose(Row(page, 0, 6).list, QStringLiteral("ASME 600#"));
  QCOMPARE(Row(page, 0, 8).list->currentText(), QStringLiteral("394 mm"));  // 4" class 600
  // SaveData writes the tab into process/specsheet. In these checks the tab 0 row k is stored as
  // item k+3: row 5 as item8, row 6 as item9, row 8 as item11.
  page.SaveData();
  const pugi::xml_node sheet = Process().child("specsheet");
  QCOMPARE(Q(ReadChildText(sheet, "item8")), QStringLiteral("Separable"));
  QCOMPARE(Q(ReadChildText(sheet, "item9")), QStringLiteral("ASME 600#"));
  QCOMPARE(Q(ReadChildText(sheet, "item11")), QStringLiteral("394 mm"));
  // Once enabled, item10 is saved without a disabled attribute, while item5 is saved with disabled
  // true.
  QVERIFY(!sheet.child("item10").attribute("disabled"));
  QVERIFY(sheet.child("item5").attribute("disabled").as_bool());
}

void TestSheetPages::positionerTypeRebuildsItsLists() {
  TSpecSheetPage page(nullptr, args_);
  // Choosing the positioner type rebuilds rows 3 and 4. Fieldbus leaves Profibus first and a
  // single entry in row 4.
  Choose(Row(page, 4, 1).list, QStringLiteral("Smart - Fieldbus"));
  QCOMPARE(Row(page, 4, 3).list->itemText(0), QStringLiteral("Profibus"));
  QCOMPARE(Row(page, 4, 4).list->count(), 1);
  // After switching back to Pneumatic and choosing StSt in row 2, row 3 has one entry and row 4
  // starts at 100kPa.
  Choose(Row(page, 4, 1).list, QStringLiteral("Pneumatic"));
  Choose(Row(page, 4, 2).list, QStringLiteral("StSt"));
  QCOMPARE(Row(page, 4, 3).list->count(), 1);
  QCOMPARE(Row(page, 4, 4).list->itemText(0), QStringLiteral("100kPa"));
}

void TestSheetPages::revisionsInUseCannotBeDropped() {
  TSpecSheetPage page(nullptr, args_);
  // Before any revision exists, the row's revision list holds only its empty entry.
  QCOMPARE(Row(page, 2, 3).rev->count(), 1);  // no revisions: the empty entry only
  // Clicking button 2 gives the row's list three entries (empty, 1 and 2). The date of revision 1
  // becomes editable, while the date of revision 2 does not.
  page.RevisionButtons[2]->click();
  QVERIFY(page.RevisionDates[1]->isEnabled());
  QVERIFY(!page.RevisionDates[2]->isEnabled());
  QCOMPARE(Row(page, 2, 3).rev->count(), 3);
  Row(page, 2, 3).rev->setCurrentIndex(2);
  emit Row(page, 2, 3).rev->activated(2);
  // Button 0 would drop the revisions, but revision 2 is selected on a row, so the page shows an
  // information message and button 2 stays checked.
  page.RevisionButtons[0]->click();
  QCOMPARE(dialogs_->Take(), std::vector<std::string>{"Information: Revision 2 is in use."});
  QVERIFY(page.RevisionButtons[2]->isChecked());
  QCOMPARE(Row(page, 2, 3).rev->currentText(), QStringLiteral("2"));
}

void TestSheetPages::customTextIsSavedBesideTheOption() {
  TSpecSheetPage page(nullptr, args_);
  TSpecSheetPage::TFieldRow& testing = Row(page, 6, 3);
  // Clicking custom shows the text box, seeded with the option currently chosen in the list.
  testing.custom->click();
  QVERIFY(!testing.text->isHidden());
  QCOMPARE(testing.text->text(), testing.list->currentText());
  // Selecting all first makes the typed keys replace the seeded text rather than append to it.
  testing.text->selectAll();
  QTest::keyClicks(testing.text, "Hydrotest to 1.5 x rating");
  page.SaveData();
  // The custom text is saved as the node's text, and the option chosen in the list is saved in its
  // selected attribute.
  const pugi::xml_node item = Process().child("specsheet").child("item69");
  QCOMPARE(QString::fromUtf8(item.text().as_string()), QStringLiteral("Hydrotest to 1.5 x rating"));
  QCOMPARE(QString::fromUtf8(item.attribute("selected").as_string()), testing.list->currentText());
  // Read back by a new visit of the page.
  TSpecSheetPage again(nullptr, args_);
  QVERIFY(Row(again, 6, 3).custom->isChecked());
  QCOMPARE(Row(again, 6, 3).text->text(), QStringLiteral("Hydrotest to 1.5 x rating"));
}

void TestSheetPages::specSheetScreenshot() {
  TSpecSheetPage page(nullptr, args_);
  Choose(Row(page, 0, 5).list, QStringLiteral("Separable"));
  page.resize(900, 420);
  // The page is shown and exposed before the grab, so the picture reflects the real layout rather
  // than the size before show.
  page.show();
  QVERIFY(QTest::qWaitForWindowExposed(&page));
  Screenshot(page, "spec_sheet.png");
}

// The default sheet of a 4" class 300 valve in A216 WCB, Standard trim, with
// a PA-200 actuator and the sheet's pneumatic positioner. Sample list: body
// 10900 × 1.15 = 12535; standard bonnet × 0.12 = 1504.2, listed 1504; PTFE
// double packing × 0.06 = 752.1, listed 752; trim × 0.3 = 3760.5, listed 3760;
// PA-200 spring return, medium spring, fail closed 15800 × 1.05 = 16590;
// positioner 6200, air filter regulator 1450, gauges 680. Total 43471.
void TestSheetPages::priceLinesComeFromTheSheet() {
  TPriceBuildUpPage page(nullptr, args_);
  QCOMPARE(page.pPage, std::string(PageClass::SpecSheet));
  QTreeWidget* lines = page.lvBuildUp;
  const std::vector<std::pair<QString, QString>> expected = {
      {"Valve body, A216 WCB", "12535"}, {"Standard bonnet", "1504"},
      {"Packing, PTFE Double", "752"},   {"Trim, Standard", "3760"},
      {"Actuator, PA-200-SRFC-M", "16590"},     {"Positioner, Pneumatic", "6200"},
      {"Air filter regulator", "1450"},  {"Gauges", "680"},
      {"More ...", ""}};
  // Eight priced lines plus the closing "More ..." line, which has no price. Column 0 holds the
  // description and column 2 the actual price.
  QCOMPARE(lines->topLevelItemCount(), static_cast<int>(expected.size()));
  for (int i = 0; i < lines->topLevelItemCount(); ++i) {
    QCOMPARE(lines->topLevelItem(i)->text(0), expected[i].first);
    QCOMPARE(lines->topLevelItem(i)->text(2), expected[i].second);
  }
  // Cell (0, 1) is the actual total; cell (0, 0) is the default total, as the repricing test
  // shows.
  QCOMPARE(Q(page.gridTotal->Cell(0, 1)->Display()), QStringLiteral("R43471"));
  QVERIFY(page.lblWarnings->isHidden());
}

void TestSheetPages::lineMenuFollowsTheLine() {
  TPriceBuildUpPage page(nullptr, args_);
  // With no line selected the menu is not prepared and nullptr is returned.
  QVERIFY(page.PrepareLineMenu() == nullptr);  // nothing selected
  QTreeWidget* lines = page.lvBuildUp;
  lines->setCurrentItem(lines->topLevelItem(0));
  QVERIFY(page.PrepareLineMenu());
  QVERIFY(page.actEdit->isEnabled());
  // A priced line can be edited but neither added nor removed.
  QVERIFY(!page.actAdd->isVisible() && !page.actRemove->isVisible());
  // On "More ..." editing and removing are disabled and only adding is offered.
  lines->setCurrentItem(lines->topLevelItem(lines->topLevelItemCount() - 1));  // "More ..."
  QVERIFY(page.PrepareLineMenu());
  QVERIFY(!page.actEdit->isEnabled());
  QVERIFY(!page.actRemove->isEnabled());
  QVERIFY(page.actAdd->isVisible());
}

// Body at 12000 and a survey of 500: 43471 - 12535 + 12000 + 500 = 43436.
void TestSheetPages::editingAndAddingLinesWorkTheTotalsOut() {
  TPriceBuildUpPage page(nullptr, args_);
  // Type queues the answer for the next input dialog, so each Type must come just before the call
  // that asks.
  dialogs_->Type("12000");
  page.EditLine(0);
  dialogs_->Type("Site survey");
  // The new line goes in before "More ...", so it becomes index 8 and the list grows to 10 lines.
  page.AddLine();
  const int survey = 8;  // after the eight priced lines
  dialogs_->Type("500");
  page.EditLine(survey);
  QCOMPARE(page.lvBuildUp->topLevelItemCount(), survey + 2);
  QCOMPARE(page.lvBuildUp->topLevelItem(survey)->text(0), QStringLiteral("Site survey"));
  QCOMPARE(Q(page.gridTotal->Cell(0, 1)->Display()), QStringLiteral("R43436"));
  // Each input dialog is seeded with the line's current price: 12535 for the body, empty text for
  // the new line and 0 for its price.
  QCOMPARE(dialogs_->Take(), (std::vector<std::string>{"Input: Edit Price | Enter the price | 12535",
                                                       "Input: Additional Price | Enter text | ",
                                                       "Input: Edit Price | Enter the price | 0"}));
  // A negative price is refused with an error, and the line keeps 500.
  dialogs_->Type("-50");
  page.EditLine(survey);
  QCOMPARE(page.lvBuildUp->topLevelItem(survey)->text(2), QStringLiteral("500"));
  QCOMPARE(dialogs_->Take().back(),
           std::string("Error: A price cannot be negative: give a credit as a discount."));
  // Text that is not a number is refused, the line keeps 500, and the message names the line.
  dialogs_->Type("5oo");
  page.EditLine(survey);
  QCOMPARE(page.lvBuildUp->topLevelItem(survey)->text(2), QStringLiteral("500"));
  QCOMPARE(dialogs_->Take().back(),
           std::string("Error: Site survey: '5oo' is not a number. The value stays 500."));
  // Removing the survey gives 43436 - 500 = 42936, and the item's pricebuildup holds the same
  // actual total.
  page.RemoveLine(survey);
  QCOMPARE(Q(page.gridTotal->Cell(0, 1)->Display()), QStringLiteral("R42936"));
  const pugi::xml_node section = Process().child("pricebuildup");
  QCOMPARE(ReadChildFloat(section, "totalactual"), 42936.0);
}

// 43471 at R18.5 per dollar: 2349.78; two off 4699.56.
void TestSheetPages::foreignCurrencyFromTheList() {
  TPriceBuildUpPage page(nullptr, args_);
  // The foreign currency grid is disabled until the checkbox is ticked.
  QVERIFY(!page.gridForeign->isEnabled());
  page.chkForeign->click();
  QVERIFY(page.gridForeign->isEnabled());
  page.listForeignCurrency->setCurrentText(QStringLiteral("$"));
  page.spinQuantity->setValue(2);
  // Choosing "$" loads its rate of 18.5 into cell (1, 0) of the grid.
  QCOMPARE(page.gridForeign->Cell(1, 0)->val, 18.5);
  // The display rounds to whole units: 2349.78 shows as $2350, and two off (4699.56) show as
  // $4700. The item stores the unrounded 4699.56.
  QCOMPARE(Q(page.gridForeignResults->Cell(0, 0)->Display()), QStringLiteral("$2350"));
  QCOMPARE(Q(page.gridForeignResults->Cell(2, 0)->Display()), QStringLiteral("$4700"));
  const pugi::xml_node section = Process().child("pricebuildup");
  QCOMPARE(ReadChildFloat(section, "foreignextsellingprice"), 4699.56);
  QVERIFY(dialogs_->Log().empty());
}

void TestSheetPages::exchangeOfZeroIsRefused() {
  TPriceBuildUpPage page(nullptr, args_);
  page.chkForeign->click();
  // A rate of 0 raises one error, and the cell keeps 1.0.
  page.gridForeign->StoreTyped(1, 0, QStringLiteral("0"));
  QCOMPARE(dialogs_->Take(),
           std::vector<std::string>{"Error: The exchange rate must be a number greater than 0."});
  QCOMPARE(page.gridForeign->Cell(1, 0)->val, 1.0);
}

void TestSheetPages::createPdfWritesThePriceSheetWhereTheUserSays() {
  TPriceBuildUpPage page(nullptr, args_);
  std::vector<std::string> opened;
  // OpenDocument is replaced with a recorder, so no viewer is launched and each opened path can be
  // checked.
  page.OpenDocument = [&opened](const std::string& path) { opened.push_back(path); };
  QTemporaryDir folder;
  const std::string path = (folder.path() + QStringLiteral("/FV-101 price.pdf")).toStdString();
  // The first save dialog is cancelled: nothing is written or opened.
  dialogs_->Cancel();
  page.btnCreatePdf->click();
  QVERIFY(opened.empty());
  dialogs_->Choose(path);
  page.btnCreatePdf->click();
  QCOMPARE(opened, std::vector<std::string>{path});
  QFile pdf(Q(path));
  QVERIFY(pdf.open(QIODevice::ReadOnly));
  // The first five bytes of a PDF file are "%PDF-".
  QVERIFY(pdf.read(5) == "%PDF-");
  // The build-up is saved before it is printed.
  QVERIFY(Process().child("pricebuildup").child("items").child("item"));
  // A folder that is not there: the reason is shown and nothing is opened.
  dialogs_->Choose((folder.path() + QStringLiteral("/missing/price.pdf")).toStdString());
  page.btnCreatePdf->click();
  // The failed write opens nothing more, so only the first path is recorded. rfind with position 0
  // tests that the last message starts with "Error: ".
  QCOMPARE(opened.size(), std::size_t{1});
  const std::vector<std::string> log = dialogs_->Take();
  QVERIFY(!log.empty());
  QVERIFY2(log.back().rfind("Error: ", 0) == 0, log.back().c_str());
}

void TestSheetPages::priceScreenshot() {
  TPriceBuildUpPage page(nullptr, args_);
  dialogs_->Type("Site survey");
  page.AddLine();
  page.chkForeign->click();
  page.listForeignCurrency->setCurrentText(QStringLiteral("$"));
  page.gridInput->StoreTyped(1, 0, QStringLiteral("10"));
  page.resize(900, 520);
  page.show();
  QVERIFY(QTest::qWaitForWindowExposed(&page));
  Screenshot(page, "price_buildup.png");
}

// Typed 12000 for the 4" body (list 12535), then the valve resized to 6":
// list 20125 for the body; the lines never typed follow: bonnet 2415, packing
// 1207.5 listed 1208, trim 6037.5 listed 6038, the actuator, positioner and
// accessories as before (16590 + 6200 + 1450 + 680). Total 12000 + 2415 +
// 1208 + 6038 + 24920 = 46581.
void TestSheetPages::resizedValveMarksATypedPrice() {
  {
    // The first page lives in its own scope, so the typed 12000 is saved and the page is gone
    // before the valve is resized.
    TPriceBuildUpPage page(nullptr, args_);
    dialogs_->Type("12000");
    page.EditLine(0);
    page.SaveData();
  }
  WriteText(Process().child("valve").child("size"), "6\"");
  WriteText(Process().child("valve").child("diameter"), "150");
  TPriceBuildUpPage page(nullptr, args_);
  QTreeWidgetItem* body = page.lvBuildUp->topLevelItem(0);
  // Column 1 now shows the 6" list price of 20125, while column 2 keeps the typed 12000.
  QCOMPARE(body->text(1), QStringLiteral("20125"));
  QCOMPARE(body->text(2), QStringLiteral("12000"));
  QTreeWidgetItem* trim = LineNamed(page.lvBuildUp, "Trim, Standard");
  QVERIFY(trim);
  // The trim was never typed, so it follows the new list: 6037.5 shows as 6038.
  QCOMPARE(trim->text(2), QStringLiteral("6038"));
  const QString message = QStringLiteral(
      "Valve body, A216 WCB: the list price is now 20,125; your price 12,000 was set against 12,535.");
  QCOMPARE(body->toolTip(2), message);
  // Only the typed line that was set against an older list price gets the warning icon.
  QVERIFY(!body->icon(2).isNull());
  QVERIFY(trim->icon(2).isNull());
  QVERIFY(!page.lblWarnings->isHidden());
  QCOMPARE(page.lblWarnings->text(), message);
  QCOMPARE(Q(page.gridTotal->Cell(0, 1)->Display()), QStringLiteral("R46581"));
  page.resize(900, 520);
  page.show();
  QVERIFY(QTest::qWaitForWindowExposed(&page));
  Screenshot(page, "price_buildup_stale.png");
  // Typed again, the price is set against the list price now in force.
  dialogs_->Type("19000");
  // Typing 19000 against the current list price clears the icon and hides the warnings label.
  page.EditLine(0);
  QVERIFY(page.lvBuildUp->topLevelItem(0)->icon(2).isNull());
  QVERIFY(page.lblWarnings->isHidden());
}

// The item saved under the sample prices with the bonnet typed at 1600 (list
// 1504): Actual total 43471 - 1504 + 1600 = 43567. The company's list then
// imported with the body at 13000 (sample 12535). Reopened, the page keeps
// the saved prices and marks the list; repriced, Default total 43471 - 12535
// + 13000 = 43936 and, the typed bonnet kept, Actual total 43936 - 1504 +
// 1600 = 44032.
void TestSheetPages::repriceTakesTheListInUse() {
  xTempFolder data;
  // An unset XDG_DATA_HOME is kept as an empty string. setenv with overwrite 1 points it at the
  // temporary folder, so the imported list lands there.
  const std::string before = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  ::setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
  // Its destructor runs however the test leaves, even after an early return from a failed
  // QCOMPARE, and writes the previous value back.
  struct xRestore {
    std::string value;
    ~xRestore() { ::setenv("XDG_DATA_HOME", value.c_str(), 1); }
  } restore{before};
  {
    TPriceBuildUpPage page(nullptr, args_);
    QCOMPARE(page.lblPriceList->text(), QStringLiteral("Price list: Sample prices"));
    // Reprice stays disabled while the item is priced from the list in use.
    QVERIFY(!page.btnReprice->isEnabled());
    dialogs_->Type("1600");
    page.EditLine(1);
    page.SaveData();
  }
  const std::filesystem::path sheet = data / "acme.csv";
  // A header row and one body row for a 4" ASME 300# body at 13000. The size is quoted and its
  // inch mark is doubled, as CSV escaping requires.
  WriteFileText(sheet, "Table,Size,Rating,Entry,Price\nSpec_Prices,\"4\"\"\",ASME 300#,BodyCS,13000\n");
  const xPriceListImport import = ImportPriceList(*db_, sheet, "Acme 2027");
  QVERIFY(import.Ok());
  const QString acme = Q(PriceListText(import.list.info));

  TPriceBuildUpPage page(nullptr, args_);
  // Reopened after the import, the page still shows the saved 12535 and the total of 43567, and it
  // names the other list.
  QCOMPARE(page.lvBuildUp->topLevelItem(0)->text(1), QStringLiteral("12535"));
  QCOMPARE(Q(page.gridTotal->Cell(0, 1)->Display()), QStringLiteral("R43567"));
  QCOMPARE(page.lblPriceList->text(),
           QStringLiteral("Price list: Sample prices, not the list in use (%1): Reprice to price from it").arg(acme));
  QVERIFY(page.btnReprice->isEnabled());
  page.resize(900, 560);
  page.show();
  QVERIFY(QTest::qWaitForWindowExposed(&page));
  Screenshot(page, "price_buildup_other_list.png");

  // Repricing takes 13000 for the body, keeps the typed bonnet of 1600, and disables Reprice
  // again.
  page.btnReprice->click();
  QCOMPARE(page.lvBuildUp->topLevelItem(0)->text(1), QStringLiteral("13000"));
  QCOMPARE(page.lvBuildUp->topLevelItem(1)->text(2), QStringLiteral("1600"));
  QCOMPARE(Q(page.gridTotal->Cell(0, 0)->Display()), QStringLiteral("R43936"));
  QCOMPARE(Q(page.gridTotal->Cell(0, 1)->Display()), QStringLiteral("R44032"));
  QCOMPARE(page.lblPriceList->text(), QStringLiteral("Price list: ") + acme);
  QVERIFY(!page.btnReprice->isEnabled());
  // The item records the list that priced it now.
  QCOMPARE(Q(Process().child("pricebuildup").child("pricelist").attribute("name").as_string()),
           QStringLiteral("Acme 2027"));
  QCOMPARE(ReadChildFloat(Process().child("pricebuildup"), "totalactual"), 44032.0);
}

// A ZZ trim designed with 4 stages and 12 disks: the sample row of a 4" stack
// is 10900 × (0.60 + 0.12 × 4) × 1.80 (11-20 disks) = 21189.6 → 21190 in place
// of the trim type's ZZ 12535 × 1.20 = 15042. Total 43471 - 3760 + 21190 = 60901.
void TestSheetPages::designedTrimIsPricedBySection() {
  // Setting the trim to ZZ, flagging zztrim and adding one designed section makes the page price
  // the section instead of the trim type.
  WriteText(Process().child("trim"), "ZZ");
  WriteText(FindOrAddChild(Process(), "zztrim"), "true");
  pugi::xml_node section = FindOrAddChild(FindOrAddChild(Process(), "trimdesign"), "sections").append_child("section");
  section.append_attribute("type") = "zz";
  WriteText(section.append_child("stages"), "4");
  WriteText(section.append_child("disks"), "12");
  pugi::xml_node rows = section.append_child("stagedata");
  // One empty stage row is appended for each of the 4 stages.
  for (int i = 0; i < 4; ++i) rows.append_child("stage");
  TPriceBuildUpPage page(nullptr, args_);
  // The section line is named by its number, type, stages and disks, and the plain "Trim, ZZ" line
  // must not appear.
  QTreeWidgetItem* trim = LineNamed(page.lvBuildUp, "Trim section 1, ZZ disk stack: 4 stages, 12 disks");
  QVERIFY(trim);
  QCOMPARE(trim->text(1), QStringLiteral("21190"));
  QVERIFY(!LineNamed(page.lvBuildUp, "Trim, ZZ"));
  QCOMPARE(Q(page.gridTotal->Cell(0, 1)->Display()), QStringLiteral("R60901"));
  page.resize(900, 520);
  page.show();
  QVERIFY(QTest::qWaitForWindowExposed(&page));
  Screenshot(page, "price_buildup_designed_trim.png");
}

// The .moc include supplies the meta-object code for the Q_OBJECT class declared in this .cpp.
QTEST_MAIN(TestSheetPages)
#include "test_sheet_pages.moc"
