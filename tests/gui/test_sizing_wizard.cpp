// The sizing wizard window, drawn off screen, with the real analysis type
// page and simple stand-ins for the pages that follow it.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>
#include <set>
#include <sstream>

#include "ScriptedDialogs.h"
#include "TempFolder.h"
#include "TypedKeys.h"
#include "item/uItemDocument.h"
#include "platform/uProgramFolders.h"
#include "platform/uXmlFile.h"
#include "quotes/uQuoteDocument.h"
#include "quotes/uStartup.h"
#include "wizard/fAnalysisTypePage.h"
#include "wizard/fFramePage.h"
#include "wizard/fSizingWizard.h"
#include "wizard/uPageSequence.h"

namespace fs = std::filesystem;

namespace {

/// A page that only shows its heading, follows the item's page sequence and
/// can refuse to move on.
class TStandInPage : public TFramePage {
 public:
  // Sets the object name to the page class so tests can check which page is shown, then looks
  // itself up in the page sequence built from the item's phase and multi-stage trim to set its
  // number and neighbours. If the class appears more than once the last match wins; if it is
  // absent, number keeps its base value and both neighbours stay empty.
  TStandInPage(const xPageArgs& args, const std::string& pageClass, bool refuse)
      : TFramePage(nullptr, args), refuse_(refuse) {
    setObjectName(QString::fromStdString(pageClass));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QString::fromStdString("Stand-in for " + PageHeading(pageClass)), this));
    // The process node of the item the wizard edits; the sequence depends on it at the moment of
    // construction.
    const auto process = args.Item.child("process");
    const auto sequence = PageSequence(ReadChildText(process, "phase"), HasMultiStageTrim(process));
    for (std::size_t i = 0; i < sequence.size(); ++i) {
      if (sequence[i] != pageClass) continue;
      number = static_cast<int>(i);
      // The first page has no previous page and the last has no next, so for a five-page sequence
      // the page at index 4 gets pPage from index 3 and an empty nPage.
      if (i > 0) pPage = sequence[i - 1];
      if (i + 1 < sequence.size()) nPage = sequence[i + 1];
    }
    pPageEnabled = !pPage.empty();
    nPageEnabled = !nPage.empty();
  }
  void OnNext(int& Action) override {
    // Refusing sets Action to 1 and skips the base OnNext; the tests below show that the wizard
    // then stays on this page and saves nothing.
    if (refuse_) {
      Action = 1;
      return;
    }
    TFramePage::OnNext(Action);
  }

 private:
  // Fixed at construction, so clearing the factory's set later does not change a page that already
  // exists.
  bool refuse_;
};

/// The registered analysis type page, stand-ins for the rest.
class TStandInPages : public xPageFactory {
 public:
  std::unique_ptr<xPage> CreatePage(const std::string& pageClass, const xPageArgs& args) override {
    if (pageClass == PageClass::AnalysisType) return registry.CreatePage(pageClass, args);
    return std::make_unique<TStandInPage>(args, pageClass, refusing.count(pageClass) > 0);
  }
  TPageRegistry registry{nullptr};
  std::set<std::string> refusing;
};

}  // namespace

// Each slot gets a fresh item, program folder and dialog script from init, and cleanup destroys
// the window.
class TestSizingWizard : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void buttonsFollowForwardBackAndJumps();
  void resetCascadeCutsTheButtons();
  void aMissingPageIsReportedAndTheUserStays();
  void closeQuestion();
  void closingAsksOnlyAfterAChange();
  void aTypeChangeWithoutProcessDataDoesNotWarn();
  void saveAndCloseReopensWhereTheItemWasLeft();
  void analysisPageWritesTheItem();
  void saveAsDefaultItem();
  void menusOpenFromTheKeyboard();
  void keysDriveTheWizard();
  void arrowKeysInThePageListKeepThePageShown();
  void f1OpensTheInstalledUserGuide();
  void sizeAndPlaceAreRemembered();
  void browsingTheExampleItemsAsksNothing();
  void screenshot();

 public slots:
  // Registered as the URL handler for file URLs, so opening the user guide only records its URL;
  // it must be a slot because the handler is called by name.
  void captureFile(const QUrl& url) { opened << url; }

 private:
  // Builds and shows the wizard over the document's single item; with standIns false no factory is
  // passed.
  TfrmSizingWizard& Open(bool standIns = true);
  /// Keys reach shortcuts only in the active window.
  void Activate() {
    wizard->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(wizard.get()));
  }
  // URLs received by captureFile, in order; cleared by init.
  QList<QUrl> opened;
  // Captions of the navigation list, one per page reached so far.
  QStringList Buttons();
  // Clicks the row at the centre of its rectangle in the viewport, so selection goes through the
  // same mouse path a user takes.
  void ClickButton(int row);
  pugi::xml_node Process() {
    // The document is xml > quote > items > item, as built by init.
    return document.document_element().child("quote").child("items").child("item").child("process");
  }
  TAnalysisTypePage* AnalysisPage() {
    // Null when the shown frame is not the analysis type page, so tests use it to check which page
    // is current.
    return dynamic_cast<TAnalysisTypePage*>(wizard->CurrentFrame());
  }

  std::unique_ptr<xTempFolder> temp;
  // Records each message the wizard shows as "Kind: text" and answers it with the button queued by
  // Answer; Take returns and empties the record.
  std::unique_ptr<xScriptedDialogs> scripted;
  xReferenceData reference;
  // Rebuilt by init from the default item; the wizard edits its item in place.
  pugi::xml_document document;
  TStandInPages pages;
  // Counted by the save callback given to the wizard.
  int saves = 0;
  std::unique_ptr<TfrmSizingWizard> wizard;
};

void TestSizingWizard::init() {
  opened.clear();
  temp = std::make_unique<xTempFolder>();
  // The copy goes into a new temporary folder, so the destination never exists yet.
  std::filesystem::copy_file(std::filesystem::path(DORVIK_BIN_DIR) / "defaultitem.xml",
                             *temp / "defaultitem.xml");
  // The program folder decides where the wizard looks for files such as doc/user-guide.md.
  SetProgramFolder(temp->Path());
  scripted = std::make_unique<xScriptedDialogs>();
  reference = OpenReferenceData(std::string(DORVIK_BIN_DIR) + "/dorvik.db");
  pugi::xml_document defaults;
  QVERIFY(LoadXmlFile(*temp / "defaultitem.xml", defaults));
  // Discards the previous test's tree before the item is copied in again.
  document.reset();
  document.append_child("xml").append_child("quote").append_child("items").append_copy(
      defaults.document_element().child("item"));
  pages.refusing.clear();
  saves = 0;
}

void TestSizingWizard::cleanup() {
  // The window goes before the temporary folder it was pointed at.
  wizard.reset();
  temp.reset();
}

TfrmSizingWizard& TestSizingWizard::Open(bool standIns) {
  const auto item = document.document_element().child("quote").child("items").child("item");
  // The save callback only counts, so tests can tell whether the wizard asked for a save.
  wizard = std::make_unique<TfrmSizingWizard>(
      nullptr, item, reference.DBConnection.get(), reference.Units, *scripted, [this] { ++saves; },
      standIns ? &pages : nullptr);
  // 1100 by 700 is above the 1024 by 700 minimum checked in sizeAndPlaceAreRemembered.
  wizard->resize(1100, 700);
  wizard->show();
  // QVERIFY returns from the function, which a function returning a reference cannot do, so
  // failure only warns.
  if (!QTest::qWaitForWindowExposed(wizard.get())) qWarning("wizard not exposed");
  return *wizard;
}

QStringList TestSizingWizard::Buttons() {
  QStringList captions;
  for (int i = 0; i < wizard->Navigation()->count(); ++i)
    captions << wizard->Navigation()->item(i)->text();
  return captions;
}

void TestSizingWizard::ClickButton(int row) {
  QListWidget* list = wizard->Navigation();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(list->item(row)).center());
}

void TestSizingWizard::buttonsFollowForwardBackAndJumps() {
  Open();
  QCOMPARE(Buttons(), QStringList({"Analysis Type"}));
  QCOMPARE(wizard->LabelHeader()->text(), QStringLiteral("Analysis Type"));
  QVERIFY(!wizard->BackButton()->isEnabled());
  QVERIFY(wizard->NextButton()->isEnabled());
  QVERIFY(AnalysisPage());

  // Each Next adds a button, so four clicks from Analysis Type reach the fifth page.
  for (int i = 0; i < 4; ++i) QTest::mouseClick(wizard->NextButton(), Qt::LeftButton);
  QCOMPARE(Buttons(), QStringList({"Analysis Type", "Process Details", "Valve Specification",
                                   "Downstream Plates", "Valve Results"}));
  QCOMPARE(wizard->LabelHeader()->text(), QStringLiteral("Valve Results"));
  QCOMPARE(wizard->Navigation()->currentRow(), 4);
  // The item records how many pages were reached.
  QCOMPARE(ReadChildText(Process().child("management"), "pagecount"), std::string("5"));
  // Three conditions, the count the default item shows in the analysis type page's spinner.
  QCOMPARE(Process().child("conditions").select_nodes("condition").size(), std::size_t(3));

  // Going back moves the current row but keeps all five buttons.
  QTest::mouseClick(wizard->BackButton(), Qt::LeftButton);
  QCOMPARE(wizard->LabelHeader()->text(), QStringLiteral("Downstream Plates"));
  QCOMPARE(wizard->Navigation()->count(), 5);
  QCOMPARE(wizard->Navigation()->currentRow(), 3);

  ClickButton(1);
  QCOMPARE(wizard->LabelHeader()->text(), QStringLiteral("Process Details"));
  QCOMPARE(wizard->Navigation()->currentRow(), 1);
  TFramePage* process = wizard->CurrentFrame();
  QVERIFY(process);
  // Liquid because the default item's phase is Liquid.
  QCOMPARE(process->objectName(), QStringLiteral("TProcessPage_Liquid"));
  QVERIFY(process->isVisible());
  QCOMPARE(wizard->Navigation()->count(), 5);

  ClickButton(0);
  QVERIFY(AnalysisPage());
  QVERIFY(!wizard->BackButton()->isEnabled());
  // Plain navigation shows no dialog at all.
  QCOMPARE(scripted->Log(), std::vector<std::string>{});
}

void TestSizingWizard::resetCascadeCutsTheButtons() {
  Open();
  for (int i = 0; i < 7; ++i) QTest::mouseClick(wizard->NextButton(), Qt::LeftButton);
  QCOMPARE(wizard->Navigation()->count(), 8);
  QCOMPARE(wizard->LabelHeader()->text(), QStringLiteral("Price Build Up"));
  QVERIFY(!wizard->NextButton()->isEnabled());

  ClickButton(0);
  TAnalysisTypePage* page = AnalysisPage();
  QVERIFY(page);
  // The answer is queued before the change: lowering the count from three to two asks whether to
  // remove the existing conditions, and Yes removes them.
  scripted->Answer(xDialogButton::Yes);
  page->edtConditions->setValue(2);  // below the three conditions the item has
  // Removing conditions cuts the reached pages back to four, in the list and in the item's page
  // count alike.
  QCOMPARE(wizard->Navigation()->count(), 4);
  QCOMPARE(ReadChildText(Process().child("management"), "pagecount"), std::string("4"));
  // A flow entered on the process page is data that a new analysis type loses.
  WriteText(FindOrAddChild(FindOrAddChild(Process().child("conditions").child("condition"),
                                          "liquid"),
                           "flow"),
            "100");

  // Cancel on the type change confirmation puts Liquid back and keeps the pages.
  scripted->Answer(xDialogButton::Cancel);
  QTest::mouseClick(page->Gas, Qt::LeftButton);
  QVERIFY(page->Liquid->isChecked());
  QCOMPARE(wizard->Navigation()->count(), 4);
  scripted->Answer(xDialogButton::Ok);
  QTest::mouseClick(page->Gas, Qt::LeftButton);
  QVERIFY(page->Gas->isChecked());
  // Accepting the new type cuts the list to the first page and drops the conditions.
  QCOMPARE(Buttons(), QStringList({"Analysis Type"}));
  QVERIFY(!Process().child("conditions"));

  QTest::mouseClick(wizard->NextButton(), Qt::LeftButton);
  QVERIFY(wizard->CurrentFrame());
  // The next page now follows the new phase.
  QCOMPARE(wizard->CurrentFrame()->objectName(), QStringLiteral("TProcessPage_Gas"));
  QCOMPARE(Buttons(), QStringList({"Analysis Type", "Process Details"}));
  QCOMPARE(ReadChildText(Process(), "phase"), std::string("Gas"));
  // One warning for the conditions, then one confirmation each for the cancelled and the accepted
  // type change.
  QCOMPARE(scripted->Log(),
           (std::vector<std::string>{
               "Warning: These conditions already exist.  Do you want to remove them?",
               "Confirmation: Are you sure you want to change the analysis type?  Previously "
               "entered data will be lost.",
               "Confirmation: Are you sure you want to change the analysis type?  Previously "
               "entered data will be lost."}));
}

void TestSizingWizard::aMissingPageIsReportedAndTheUserStays() {
  // A program built without the liquid process page.
  TPageMaker liquidPage = UnregisterPage("TProcessPage_Liquid");
  QVERIFY(liquidPage);
  // No factory, so the wizard creates pages from the registry.
  Open(false);
  QTest::mouseClick(wizard->NextButton(), Qt::LeftButton);
  // Registered again before any check, since a failing QCOMPARE returns at once and would leave
  // later tests without the page.
  RegisterPage("TProcessPage_Liquid", std::move(liquidPage));
  QCOMPARE(scripted->Log(),
           std::vector<std::string>{"Error: Error loading page: the Process Details page "
                                    "(TProcessPage_Liquid) is not part of this version of the "
                                    "program."});
  // The user stays on Analysis Type with no button added.
  QCOMPARE(wizard->LabelHeader()->text(), QStringLiteral("Analysis Type"));
  TAnalysisTypePage* page = AnalysisPage();
  QVERIFY(page);
  QVERIFY(page->isVisible());
  QCOMPARE(Buttons(), QStringList({"Analysis Type"}));
}

void TestSizingWizard::closeQuestion() {
  pages.refusing = {PageClass::ProcessLiquid};
  Open();
  QTest::mouseClick(wizard->NextButton(), Qt::LeftButton);
  QCOMPARE(wizard->LabelHeader()->text(), QStringLiteral("Process Details"));
  // A snapshot of the whole document proves that a refused save writes nothing.
  const std::string before = XmlText(document);

  // Moving on changed the item, so Finish asks to save; Save then meets the page's refusal.
  scripted->Answer(xDialogButton::Save);  // the page refuses its input
  QTest::mouseClick(wizard->FinishButton(), Qt::LeftButton);
  QVERIFY(wizard->isVisible());
  QCOMPARE(saves, 0);
  QCOMPARE(XmlText(document), before);

  scripted->Answer(xDialogButton::Cancel);
  QTest::mouseClick(wizard->FinishButton(), Qt::LeftButton);
  QVERIFY(wizard->isVisible());

  // Discard closes without saving, so each of the three closing attempts asked once.
  scripted->Answer(xDialogButton::Discard);
  QTest::keyClick(wizard.get(), Qt::Key_Escape);
  QVERIFY(!wizard->isVisible());
  QCOMPARE(saves, 0);
  QCOMPARE(scripted->Log(),
           std::vector<std::string>(3, "Confirmation: Do you want to save the changes to the quote?"));
}

void TestSizingWizard::closingAsksOnlyAfterAChange() {
  Open();
  // Nothing changed, so Escape closes without a question.
  QTest::keyClick(wizard.get(), Qt::Key_Escape);
  QVERIFY(!wizard->isVisible());
  QCOMPARE(scripted->Log(), std::vector<std::string>{});

  Open();
  TAnalysisTypePage* page = AnalysisPage();
  QVERIFY(page);
  page->edtConditions->setFocus();
  // The spinner goes from three to four; closing then writes this pending value to the item before
  // saving.
  QTest::keyClick(page->edtConditions, Qt::Key_Up);  // typed, not yet written to the item
  QCOMPARE(page->edtConditions->value(), 4);
  scripted->Answer(xDialogButton::Save);
  QTest::keyClick(wizard.get(), Qt::Key_Escape);
  QVERIFY(!wizard->isVisible());
  QCOMPARE(saves, 1);
  // Four conditions show the typed value was written on the way out.
  QCOMPARE(Process().child("conditions").select_nodes("condition").size(), std::size_t(4));
  QCOMPARE(scripted->Log(),
           std::vector<std::string>{"Confirmation: Do you want to save the changes to the quote?"});
}

void TestSizingWizard::aTypeChangeWithoutProcessDataDoesNotWarn() {
  Open();
  TAnalysisTypePage* page = AnalysisPage();
  QVERIFY(page);
  page->Gas->setFocus();
  // The item has no process data yet, so the type change asks nothing.
  QTest::keyClick(page->Gas, Qt::Key_Space);
  QVERIFY(page->Gas->isChecked());
  QCOMPARE(scripted->Log(), std::vector<std::string>{});
  QTest::keyClick(wizard->NextButton(), Qt::Key_Space);
  QCOMPARE(wizard->CurrentFrame()->objectName(), QStringLiteral("TProcessPage_Gas"));
}

void TestSizingWizard::saveAndCloseReopensWhereTheItemWasLeft() {
  pages.refusing = {PageClass::ProcessLiquid};
  Open();
  QTest::keyClick(wizard->NextButton(), Qt::Key_Space);
  QCOMPARE(wizard->LabelHeader()->text(), QStringLiteral("Process Details"));
  QAction* keep = wizard->findChild<QAction*>(QStringLiteral("actSaveAndClose"));
  QVERIFY(keep);
  QCOMPARE(keep->text(), QStringLiteral("Save and &close"));
  // Save and close needs no answer and saves even though the shown page refuses to move on,
  // marking the item incomplete.
  keep->trigger();
  QVERIFY(!wizard->isVisible());
  QCOMPARE(saves, 1);
  QCOMPARE(ReadChildText(Process().child("management"), "incomplete"), std::string("true"));
  QCOMPARE(scripted->Log(), std::vector<std::string>{});

  Open();
  // Reopening starts on the page where the item was left, with the same two buttons.
  QCOMPARE(wizard->LabelHeader()->text(), QStringLiteral("Process Details"));
  QCOMPARE(wizard->Navigation()->currentRow(), 1);
  QCOMPARE(Buttons(), QStringList({"Analysis Type", "Process Details"}));
}

void TestSizingWizard::analysisPageWritesTheItem() {
  // Set to false first, so the unit change below can be seen to set it.
  WriteText(FindOrAddChild(Process().child("management"), "valverecalc"), "false");
  Open();
  TAnalysisTypePage* page = AnalysisPage();
  QVERIFY(page);
  QVERIFY(page->Liquid->isChecked());
  QCOMPARE(page->edtConditions->value(), 3);
  // Seven unit rows, each with its unit in a combo box in column 1.
  QCOMPARE(page->UnitListEditor->rowCount(), 7);
  QCOMPARE(page->UnitListEditor->item(1, 0)->text(), QStringLiteral("Density"));
  auto* density = qobject_cast<QComboBox*>(page->UnitListEditor->cellWidget(1, 1));
  QVERIFY(density);
  QCOMPARE(density->currentText(), QStringLiteral("kg/m³"));
  QVERIFY(!page->chkIECNoise->isVisible());

  density->setCurrentText(QStringLiteral("lb/ft³"));
  // A unit change marks the valve for recalculation at once.
  QCOMPARE(ReadChildText(Process().child("management"), "valverecalc"), std::string("true"));
  page->edtConditions->setValue(5);
  // The condition count and the unit reach the item only when the page is left.
  QTest::mouseClick(wizard->NextButton(), Qt::LeftButton);
  QCOMPARE(ReadChildText(Process().child("units"), "rho"), std::string("lb/ft³"));
  QCOMPARE(Process().child("conditions").select_nodes("condition").size(), std::size_t(5));
  QCOMPARE(ReadChildText(Process(), "enguser"), std::string("false"));
}

void TestSizingWizard::saveAsDefaultItem() {
  // The program folder may be the system's (installed from the package): the
  // user's own template goes to his data folder and the shipped one stays.
  const fs::path data = *temp / "data";
  // The shipped template, compared at the end to show it was not overwritten.
  const std::string shipped = ReadFileText(*temp / "defaultitem.xml");
  Open();
  // Points the default item save at a separate folder.
  wizard->DataFolder = data;
  Activate();
  TAnalysisTypePage* page = AnalysisPage();
  QVERIFY(page);
  scripted->Answer(xDialogButton::Ok);
  QTest::mouseClick(page->TwoPhase, Qt::LeftButton);
  Activate();
  // The File menu opens with Alt+I, since Alt+F belongs to Finish.
  QVERIFY(ChooseFromMenu(wizard.get(), Qt::Key_I, {Qt::Key_D}));  // File › Save As Default Item
  pugi::xml_document saved;
  QVERIFY(LoadXmlFile(data / "defaultitem.xml", saved));
  QCOMPARE(ReadChildText(saved.document_element().child("item").child("process"), "phase"),
           std::string("Two Phase"));
  // The saved default keeps the phase but no conditions.
  QVERIFY(!saved.document_element().child("item").child("process").child("conditions"));
  QCOMPARE(ReadFileText(*temp / "defaultitem.xml"), shipped);
}

void TestSizingWizard::menusOpenFromTheKeyboard() {
  Open();
  Activate();
  const struct {
    const char* name;
    const char* caption;
  } captions[] = {{"actSave", "&Save"},
                  {"actSaveAndClose", "Save and &close"},
                  {"actSaveAsDefault", "Save As &Default Item"},
                  {"actUserGuide", "&User Guide"},
                  {"actAbout", "&About"},
                  {"actFeedback", "&Quality Feedback Form"}};
  // Each action's caption, with its mnemonic, checked by object name.
  for (const auto& c : captions)
    QCOMPARE(wizard->findChild<QAction*>(QLatin1String(c.name))->text(), QLatin1String(c.caption));
  // Placed where the wizard looks for the guide under the program folder set by init.
  const fs::path guide = *temp / "doc" / "user-guide.md";
  fs::create_directories(guide.parent_path());
  fs::copy_file(fs::path(DORVIK_BIN_DIR) / "doc" / "user-guide.md", guide);
  QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "captureFile");
  QVERIFY(ChooseFromMenu(wizard.get(), Qt::Key_H, {Qt::Key_U}));  // Help › User Guide
  // Return takes the Help menu's first entry, so both steps open the same guide and two identical
  // URLs are recorded.
  QVERIFY(ChooseFromMenu(wizard.get(), Qt::Key_H, {Qt::Key_Return}));  // the first entry
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  const QUrl url = QUrl::fromLocalFile(QString::fromStdString(guide.string()));
  QCOMPARE(opened, (QList<QUrl>{url, url}));
  // Alt+F stays "Finish": the File menu does not take it.
  wizard->activateWindow();
  // Activation after a menu closes may come later, so the check retries.
  QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(wizard.get()));
  // Alt+F finishes the wizard: no popup opens, and nothing changed, so no question is asked.
  QTest::keyClick(wizard.get(), Qt::Key_F, Qt::AltModifier);
  QVERIFY(!QApplication::activePopupWidget());
  QTRY_VERIFY(!wizard->isVisible());
  QCOMPARE(scripted->Log(), std::vector<std::string>{});
}

void TestSizingWizard::keysDriveTheWizard() {
  Open();
  Activate();
  QCOMPARE(wizard->NextButton()->text(), QStringLiteral("&Next >"));
  // A mnemonic presses its button visibly, so the click follows a moment later.
  const struct {
    Qt::Key key;
    const char* heading;
  } presses[] = {{Qt::Key_N, "Process Details"},
                 {Qt::Key_N, "Valve Specification"},
                 {Qt::Key_B, "Process Details"}};
  for (const auto& press : presses) {
    QTest::keyClick(wizard.get(), press.key, Qt::AltModifier);
    QTRY_COMPARE(wizard->LabelHeader()->text(), QLatin1String(press.heading));
  }
  // Three pages reached: going back does not remove the third button.
  QCOMPARE(Buttons().size(), 3);

  // Ctrl+S saves once; the later Finish then asks nothing and saves no more.
  QTest::keyClick(wizard.get(), Qt::Key_S, Qt::ControlModifier);
  QCOMPARE(saves, 1);
  // Saved: finishing asks nothing.
  QTest::keyClick(wizard.get(), Qt::Key_F, Qt::AltModifier);
  QTRY_VERIFY(!wizard->isVisible());
  QCOMPARE(saves, 1);
  QCOMPARE(scripted->Log(), std::vector<std::string>{});
}

void TestSizingWizard::arrowKeysInThePageListKeepThePageShown() {
  pages.refusing = {PageClass::ValveSpecs};
  Open();
  for (int i = 0; i < 2; ++i) QTest::mouseClick(wizard->NextButton(), Qt::LeftButton);
  QCOMPARE(wizard->LabelHeader()->text(), QStringLiteral("Valve Specification"));
  QListWidget* list = wizard->Navigation();
  list->setFocus();
  const struct {
    const char* name;
    Qt::Key key;
    const char* heading;
  } cases[] = {
      {"the shown page refuses its input", Qt::Key_Up, "Valve Specification"},
      {"a letter searches nothing", Qt::Key_A, "Valve Specification"},
  };
  for (const auto& c : cases) {
    QTest::keyClick(list, c.key);
    // Neither key moves away from row 2 while the page refuses.
    QVERIFY2(wizard->LabelHeader()->text() == QLatin1String(c.heading), c.name);
    QVERIFY2(list->currentRow() == 2, c.name);
  }
  pages.refusing.clear();
  // The stand-in page made before stays refusing; move on from a fresh one.
  QTest::mouseClick(wizard->BackButton(), Qt::LeftButton);
  const struct {
    Qt::Key key;
    const char* heading;
    int row;
  } moves[] = {
      {Qt::Key_Up, "Analysis Type", 0},       {Qt::Key_Up, "Analysis Type", 0},
      {Qt::Key_Down, "Process Details", 1},   {Qt::Key_End, "Valve Specification", 2},
      {Qt::Key_Down, "Valve Specification", 2}, {Qt::Key_Home, "Analysis Type", 0},
  };
  for (const auto& move : moves) {
    QTest::keyClick(list, move.key);
    QCOMPARE(wizard->LabelHeader()->text(), QLatin1String(move.heading));
    QCOMPARE(list->currentRow(), move.row);
  }
  // Moving in the list never adds or removes buttons.
  QCOMPARE(Buttons().size(), 3);
}

void TestSizingWizard::f1OpensTheInstalledUserGuide() {
  Open();
  Activate();
  QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "captureFile");
  QTest::keyClick(wizard.get(), Qt::Key_F1);
  const fs::path guide = *temp / "doc" / "user-guide.md";
  // Without the guide F1 reports the missing path and opens nothing; Take empties the record, so
  // the final check covers the second press only.
  QCOMPARE(scripted->Take(),
           std::vector<std::string>{"Error: The user guide " + guide.string() +
                                    " is not installed."});
  QVERIFY(opened.isEmpty());
  // As installed beside the program.
  fs::create_directories(guide.parent_path());
  fs::copy_file(fs::path(DORVIK_BIN_DIR) / "doc" / "user-guide.md", guide);
  QTest::keyClick(wizard.get(), Qt::Key_F1);
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  // Once installed, F1 opens the guide's file URL directly.
  QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(guide.string()))});
  QCOMPARE(scripted->Log(), std::vector<std::string>{});
}

void TestSizingWizard::sizeAndPlaceAreRemembered() {
  // Removes any remembered geometry so the first window starts maximised.
  QSettings().remove(QStringLiteral("SizingWizard/geometry"));
  const auto item = document.document_element().child("quote").child("items").child("item");
  const auto make = [&] {
    wizard = std::make_unique<TfrmSizingWizard>(nullptr, item, reference.DBConnection.get(),
                                                reference.Units, *scripted, [] {}, &pages);
  };
  make();
  // Nothing remembered yet.
  QVERIFY(wizard->windowState().testFlag(Qt::WindowMaximized));
  QCOMPARE(wizard->minimumSize(), QSize(1024, 700));
  wizard->setWindowState(Qt::WindowNoState);
  wizard->resize(1150, 730);
  wizard->show();
  QVERIFY(QTest::qWaitForWindowExposed(wizard.get()));
  // Closing stores the 1150 by 730 normal geometry.
  QTest::keyClick(wizard.get(), Qt::Key_Escape);  // nothing changed: closes at once
  QVERIFY(!wizard->isVisible());

  make();
  QVERIFY(!wizard->windowState().testFlag(Qt::WindowMaximized));
  // The second window restores the stored size, not maximised.
  QCOMPARE(wizard->size(), QSize(1150, 730));
  wizard->resize(900, 600);
  // Qt clamps a resize to the minimum size, so 900 by 600 becomes 1024 by 700.
  QCOMPARE(wizard->size(), QSize(1024, 700));  // no smaller than every page needs
  QCOMPARE(scripted->Log(), std::vector<std::string>{});
}

namespace {
/// The item as the wizard compares it, line ends aside.
std::string Printed(pugi::xml_node item) {
  std::ostringstream printed;
  // Indented by two spaces; carriage returns are stripped so line ends cannot make two prints
  // differ.
  item.print(printed, "  ");
  std::string text = printed.str();
  std::erase(text, '\r');
  return text;
}

/// The first lines where two printed items differ, for the failure message.
std::string FirstDifference(const std::string& before, const std::string& after) {
  // Compares line by line, keeping the last equal line as context; two equal texts give an empty
  // string.
  std::istringstream a(before), b(after);
  std::string lineA, lineB, context;
  for (int line = 1;; ++line) {
    const bool moreA = static_cast<bool>(std::getline(a, lineA));
    const bool moreB = static_cast<bool>(std::getline(b, lineB));
    if (!moreA && !moreB) break;
    if (lineA != lineB)
      return "line " + std::to_string(line) + " after " + context + ":\n  was: " + lineA +
             "\n  now: " + lineB;
    context = lineA;
    // Clearing matters because getline leaves the string unchanged once its stream has failed, so
    // the shorter text compares as empty lines, not its last line repeated.
    lineA.clear();
    lineB.clear();
  }
  return {};
}
}  // namespace

void TestSizingWizard::browsingTheExampleItemsAsksNothing() {
  // Every page reached is shown and left again, then the wizard is closed:
  // nothing was typed, so nothing may be asked and the item stays as loaded.
  // (The sample quote's items record no pages: only the first is shown.)
  for (const char* example :
       {"harbour-power-HPS-2026-041.dqf", "orbit-chemicals-Q-2024-017.dqf", "sample_quote.dqf"}) {
    SetProgramFolder(DORVIK_BIN_DIR);  // the pages' pictures
    xQuoteDocument quote;
    quote.Load(fs::path(DORVIK_EXAMPLES_DIR) / example);
    int number = 0;
    for (pugi::xml_node item = quote.QuoteElement().child("items").child("item"); item;
         item = item.next_sibling("item")) {
      const std::string where = std::string(example) + " item " + std::to_string(++number);
      const std::string before = Printed(item);
      wizard = std::make_unique<TfrmSizingWizard>(nullptr, item, reference.DBConnection.get(),
                                                  reference.Units, *scripted, [this] { ++saves; });
      wizard->resize(1100, 700);
      wizard->show();
      QVERIFY(QTest::qWaitForWindowExposed(wizard.get()));
      // Only pages the item records as reached have buttons.
      const int reached = wizard->Navigation()->count();
      // A set, so two rows showing the same heading make it smaller than the count of rows.
      std::set<QString> shown = {wizard->LabelHeader()->text()};
      for (int row = 1; row < reached; ++row) {
        ClickButton(row);
        shown.insert(wizard->LabelHeader()->text());
      }
      ClickButton(0);
      QVERIFY2(static_cast<int>(shown.size()) == reached, where.c_str());
      // Visiting every page without typing must leave the printed item as loaded.
      const std::string difference = FirstDifference(before, Printed(item));
      QVERIFY2(difference.empty(), (where + ": " + difference).c_str());
      QTest::keyClick(wizard.get(), Qt::Key_Escape);
      std::string asked;
      // Take empties the record, so each item's check covers only its own questions.
      for (const std::string& line : scripted->Take()) asked += line + "\n";
      QVERIFY2(!wizard->isVisible(), (where + ": " + asked).c_str());
      QVERIFY2(asked.empty(), (where + ": " + asked).c_str());
      QCOMPARE(saves, 0);
      wizard.reset();
    }
  }
}

void TestSizingWizard::screenshot() {
  Open();
  QDir().mkpath(QStringLiteral(DORVIK_ARTEFACTS_DIR));
  const QString file = QStringLiteral(DORVIK_ARTEFACTS_DIR "/sizing_wizard_analysis_type.png");
  // grab renders the window into a pixmap, which is null if nothing could be drawn.
  const QPixmap shot = wizard->grab();
  QVERIFY(!shot.isNull());
  QVERIFY(shot.save(file));
}

// Creates the application and runs each private slot, with init and cleanup around each; the moc
// include is needed because the Q_OBJECT class is defined in this file.
QTEST_MAIN(TestSizingWizard)
#include "test_sizing_wizard.moc"
