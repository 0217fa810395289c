// The quote manager as the desktop starts it: `dorvik3 FILE.dqf` for a
// double-clicked quote, and Help, "Check for update" in a copy installed by
// the system's package manager and in one installed by our own installer.
#include <QAction>
#include <QDialog>
#include <QUuid>
#include <QDir>
#include <QFile>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <memory>

#include "QuoteManagerDesk.h"
#include "TypedKeys.h"
#include "quotes/fItemGrid.h"
#include "quotes/fQuoteFileHandOver.h"
#include "quotes/uInstallationSettings.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kExample = "orbit-chemicals-Q-2024-017.dqf";
}  // namespace

class TestDesktopProgram : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void aQuoteNotInTheIndexIsImportedAndShown();
  void aQuoteAlreadyThereIsShownWithoutAQuestion();
  void anotherFileWithTheSameNumberGetsTheImportsReport();
  void aLaterStartHandsItsQuoteToTheOpenWindow();
  void aHandedOverQuoteWaitsForTheOpenDialog();
  void withoutAnOpenWindowNothingIsHandedOver();
  void aPackageManagedCopyPointsToThePackageManager();
  void ourOwnInstallationStartsTheUpdateProgram();

 private:
  /// The window taking the files of later starts, as the program connects it.
  std::unique_ptr<TQuoteFileHandOver> Listening(const QString& channel);
  /// The quote numbers under each customer in the quote index of the data folder.
  QStringList IndexedQuotes() const;
  QString SelectedText() const {
    const QTreeWidgetItem* item = window->TreeView->currentItem();
    return item ? item->text(0) : QString();
  }

  xQuoteManagerDesk desk;
  fs::path program, example;
  xQuoteStore* store = nullptr;
  TfrmProjectManager* window = nullptr;
  xScriptedDialogs* scripted = nullptr;
};

void TestDesktopProgram::init() {
  QVERIFY(desk.Show());
  program = desk.Program();
  SetProgramFolder(program);
  store = desk.store.get();
  window = desk.window.get();
  scripted = desk.scripted.get();
  // The quote lies in the user's downloads, outside the data folder.
  fs::create_directories(*desk.temp / "Downloads");
  example = *desk.temp / "Downloads" / kExample;
  fs::copy_file(fs::path(DORVIK_EXAMPLES_DIR) / kExample, example);
}

void TestDesktopProgram::cleanup() {
  desk.Close();
  SetProgramFolder(DORVIK_BIN_DIR);
}

QStringList TestDesktopProgram::IndexedQuotes() const {
  QStringList quotes;
  const pugi::xml_node index = store->Index().document_element();
  for (pugi::xml_node customer = index.child("customer"); customer;
       customer = customer.next_sibling("customer"))
    for (pugi::xml_node quote = customer.child("quote"); quote; quote = quote.next_sibling("quote"))
      quotes << QString::fromStdString(std::string(customer.child_value("name")) + "/" +
                                       quote.child_value("number"));
  return quotes;
}

void TestDesktopProgram::aQuoteNotInTheIndexIsImportedAndShown() {
  QCOMPARE(IndexedQuotes(), QStringList{});
  window->OpenQuoteFile(example.string());
  QCOMPARE(IndexedQuotes(), QStringList{QStringLiteral("Orbit Chemicals/Q-2024-017")});
  QCOMPARE(SelectedText(), QStringLiteral("Q-2024-017"));
  QCOMPARE(window->panels->currentWidget(), window->panelItems);
  QVERIFY(window->griditems->rowCount() > 1);
  QCOMPARE(scripted->Log(), std::vector<std::string>{});
  // The index on disk holds it too, so the next start shows it.
  QFile saved(QString::fromStdString(store->IndexFile().string()));
  QVERIFY(saved.open(QIODevice::ReadOnly));
  QVERIFY(saved.readAll().contains(QByteArray::fromStdString(fs::absolute(example).string())));
  QDir().mkpath(QStringLiteral(DORVIK_ARTEFACTS_DIR));
  QVERIFY(window->grab().save(QStringLiteral(DORVIK_ARTEFACTS_DIR "/open_quote_file.png")));
}

void TestDesktopProgram::aQuoteAlreadyThereIsShownWithoutAQuestion() {
  window->OpenQuoteFile(example.string());
  // The user moves to the customers, then double-clicks the same file again,
  // named another way.
  window->TreeView->setCurrentItem(window->TreeView->topLevelItem(0));
  QVERIFY(SelectedText() != QStringLiteral("Q-2024-017"));
  window->OpenQuoteFile((*desk.temp / "Downloads" / ".." / "Downloads" / kExample).string());
  QCOMPARE(IndexedQuotes(), QStringList{QStringLiteral("Orbit Chemicals/Q-2024-017")});
  QCOMPARE(SelectedText(), QStringLiteral("Q-2024-017"));
  QCOMPARE(scripted->Log(), std::vector<std::string>{});
}

void TestDesktopProgram::anotherFileWithTheSameNumberGetsTheImportsReport() {
  window->OpenQuoteFile(example.string());
  const fs::path copy = *desk.temp / "copy.dqf";
  fs::copy_file(example, copy);
  window->OpenQuoteFile(copy.string());
  QCOMPARE(scripted->Take(), (std::vector<std::string>{
                                 "Message: Customer Orbit Chemicals already contains a quote "
                                 "number Q-2024-017."}));
  QCOMPARE(IndexedQuotes(), QStringList{QStringLiteral("Orbit Chemicals/Q-2024-017")});
  QCOMPARE(SelectedText(), QStringLiteral("Q-2024-017"));
  // A file that is no quote is reported as the import reports it; nothing is added.
  const fs::path notAQuote = *desk.temp / "notes.dqf";
  std::ofstream(notAQuote) << "not a quote";
  window->OpenQuoteFile(notAQuote.string());
  const std::vector<std::string> shown = scripted->Take();
  QCOMPARE(shown.size(), std::size_t{1});
  QVERIFY(shown.front().find(notAQuote.string()) != std::string::npos);
  QCOMPARE(IndexedQuotes(), QStringList{QStringLiteral("Orbit Chemicals/Q-2024-017")});
}

namespace {
/// A channel of its own for each case, as a data folder of its own would give.
QString FreshChannel() {
  return TQuoteFileHandOver::HandOverName(QUuid::createUuid().toString());
}
}  // namespace

std::unique_ptr<TQuoteFileHandOver> TestDesktopProgram::Listening(const QString& channel) {
  auto listener = std::make_unique<TQuoteFileHandOver>(channel);
  if (!listener->Listen()) return nullptr;
  connect(listener.get(), &TQuoteFileHandOver::FilesArrived, window,
          &TfrmProjectManager::OpenQuoteFilesWhenFree);
  return listener;
}

void TestDesktopProgram::aLaterStartHandsItsQuoteToTheOpenWindow() {
  const QString channel = FreshChannel();
  const auto listener = Listening(channel);
  QVERIFY(listener);
  // What `dorvik3 FILE.dqf` does when the window is open on its data folder.
  QVERIFY(TQuoteFileHandOver::HandOver(channel, {QString::fromStdString(example.string())}));
  QTRY_COMPARE(IndexedQuotes(), QStringList{QStringLiteral("Orbit Chemicals/Q-2024-017")});
  QCOMPARE(SelectedText(), QStringLiteral("Q-2024-017"));
  QCOMPARE(scripted->Log(), std::vector<std::string>{});
}

void TestDesktopProgram::aHandedOverQuoteWaitsForTheOpenDialog() {
  const QString channel = FreshChannel();
  const auto listener = Listening(channel);
  QVERIFY(listener);
  // The engineer is in a dialog (the wizard, a question): the quote waits.
  QDialog dialog(window);
  dialog.setModal(true);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  QVERIFY(TQuoteFileHandOver::HandOver(channel, {QString::fromStdString(example.string())}));
  QTest::qWait(1500);
  QCOMPARE(IndexedQuotes(), QStringList{});
  dialog.close();
  QTRY_COMPARE(IndexedQuotes(), QStringList{QStringLiteral("Orbit Chemicals/Q-2024-017")});
}

void TestDesktopProgram::withoutAnOpenWindowNothingIsHandedOver() {
  // The first start finds nobody and opens its own window.
  QVERIFY(!TQuoteFileHandOver::HandOver(FreshChannel(), {QStringLiteral("/tmp/x.dqf")}));
  // Two data folders never share a window.
  QVERIFY(TQuoteFileHandOver::HandOverName(QStringLiteral("/home/a/data")) !=
          TQuoteFileHandOver::HandOverName(QStringLiteral("/home/b/data")));
}

void TestDesktopProgram::aPackageManagedCopyPointsToThePackageManager() {
  std::ofstream(program / kPackageManagedMarker) << "installed by the package manager\n";
  // An update program in the folder must not be started either.
  fs::copy_file(fs::path(DORVIK_SOURCE_DIR) / "tests" / "gui" / "record_arguments.sh",
                program / kUpdateProgram);
  // Help › Check for update from the keyboard: Alt+H, the second entry, Enter.
  window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window));
  QVERIFY(ChooseFromMenu(window, Qt::Key_H, {Qt::Key_Down, Qt::Key_Return}));
  QCOMPARE(scripted->Take(),
           (std::vector<std::string>{std::string("Information: ") + kUpdateByPackageManager}));
  QTest::qWait(500);
  QVERIFY(!fs::exists(program / "arguments.txt"));
}

void TestDesktopProgram::ourOwnInstallationStartsTheUpdateProgram() {
  // Installed from the self-extracting installer: no marker, the update
  // program of the program folder checks the signed version document.
  fs::copy_file(fs::path(DORVIK_SOURCE_DIR) / "tests" / "gui" / "record_arguments.sh",
                program / kUpdateProgram);
  // Its mnemonic: Alt+H, then C.
  window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window));
  QVERIFY(ChooseFromMenu(window, Qt::Key_H, {Qt::Key_C}));
  QTRY_VERIFY_WITH_TIMEOUT(fs::exists(program / "arguments.txt"), 10000);
  std::ifstream recorded(program / "arguments.txt");
  std::string arguments;
  std::getline(recorded, arguments);
  QCOMPARE(QString::fromStdString(arguments), QStringLiteral("Forground"));
  QCOMPARE(scripted->Log(), std::vector<std::string>{});
}

QTEST_MAIN(TestDesktopProgram)
#include "test_desktop_program.moc"
