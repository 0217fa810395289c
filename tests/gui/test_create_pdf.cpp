// "Create PDF" on the quote manager's item tool bar, drawn off screen: the
// quote's PDF in the data folder's pdf folder, the problems box, and the
// viewer (recorded here, never opened).
#include <QAction>
#include <QProcess>
#include <QTest>

#include <filesystem>
#include <memory>
#include <vector>

#include "ScriptedDialogs.h"
#include "TempFolder.h"
#include "item/uItemDocument.h"
#include "platform/uNumberFormat.h"
#include "platform/uProgramFolders.h"
#include "quotes/fQuoteManager.h"
#include "quotes/uCreatePdf.h"
#include "quotes/uStartup.h"

namespace {
constexpr const char* kExample = "orbit-chemicals-Q-2024-017.dqf";
}

class TestCreatePdf : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void unsizedQuoteWritesNothingAndSaysWhy();
  void printableItemIsWrittenAndShown();

 private:
  QAction* Act(const char* name) { return window->findChild<QAction*>(QString::fromLatin1(name)); }
  std::filesystem::path PdfFile() const {
    return *temp / "data" / "pdf" / "Orbit Chemicals - Q-2024-017.pdf";
  }

  std::unique_ptr<xTempFolder> temp;
  std::unique_ptr<xScriptedDialogs> scripted;
  xReferenceData reference;
  std::unique_ptr<xQuoteStore> store;
  std::unique_ptr<TfrmProjectManager> window;
  std::vector<std::filesystem::path> opened;
};

void TestCreatePdf::init() {
  SetFormatSettings({});
  SetProgramFolder(DORVIK_BIN_DIR);
  temp = std::make_unique<xTempFolder>();
  const auto program = *temp / "program";
  std::filesystem::create_directories(program);
  for (const char* name : {"blankquote.xml", "defaultitem.xml"})
    std::filesystem::copy_file(std::filesystem::path(DORVIK_BIN_DIR) / name, program / name);
  PrepareDataFolder(*temp / "data");
  const auto example = *temp / kExample;
  std::filesystem::copy_file(std::filesystem::path(DORVIK_EXAMPLES_DIR) / kExample, example);
  reference = OpenReferenceData(std::string(DORVIK_BIN_DIR) + "/dorvik.db");
  scripted = std::make_unique<xScriptedDialogs>();
  store = std::make_unique<xQuoteStore>(xStoreFolders{program, *temp / "data"}, *scripted);
  window = std::make_unique<TfrmProjectManager>(*store, *scripted, reference.DBConnection.get(),
                                                reference.Units);
  opened.clear();
  window->OpenDocument = [this](const std::filesystem::path& file) { opened.push_back(file); };
  window->resize(1280, 800);
  window->show();
  QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  scripted->Choose(example.string());
  Act("actImportQuotes")->trigger();
  QVERIFY(store->Quote().Loaded());
  scripted->Take();
}

void TestCreatePdf::cleanup() {
  QCOMPARE(scripted->Unused(), std::size_t{0});
  window.reset();
  store.reset();
  temp.reset();
}

void TestCreatePdf::unsizedQuoteWritesNothingAndSaysWhy() {
  // The example's items with their valves marked for sizing again, which
  // marks what follows the valve as well.
  for (pugi::xml_node item : store->Quote().QuoteElement().child("items").children("item"))
    for (const char* flag : {"valvereset", "actuatorreset", "trimreset", "specsheetreset"})
      WriteBoolean(FindOrAddChild(item.child("process").child("management"), flag), true);
  QAction* create = Act("actCreatePDF");
  QVERIFY(create);
  QVERIFY(create->isEnabled());
  create->trigger();
  const std::vector<std::string> log = scripted->Take();
  QCOMPARE(log.size(), std::size_t{1});
  QVERIFY2(log[0].rfind("Warning: item 1: Valve needs resizing.\n", 0) == 0, log[0].c_str());
  QVERIFY(!std::filesystem::exists(PdfFile()));
  QVERIFY(opened.empty());
}

void TestCreatePdf::printableItemIsWrittenAndShown() {
  pugi::xml_node item = store->Quote().QuoteElement().child("items").child("item");
  pugi::xml_node management = item.child("process").child("management");
  WriteBoolean(FindOrAddChild(management, "valvereset"), false);
  WriteBoolean(FindOrAddChild(management, "valverecalc"), false);
  Act("actCreatePDF")->trigger();
  QVERIFY(std::filesystem::exists(PdfFile()));
  QCOMPARE(opened, std::vector<std::filesystem::path>{PdfFile()});
  QProcess check;
  check.start(QStringLiteral("qpdf"), {QStringLiteral("--check"),
                                       QString::fromStdString(PdfFile().string())});
  QVERIFY(check.waitForFinished());
  QCOMPARE(check.exitCode(), 0);
  scripted->Take();

  // A second time asks before replacing; No keeps the file and opens nothing.
  scripted->Answer(xDialogButton::No);
  Act("actCreatePDF")->trigger();
  QCOMPARE(scripted->Take(),
           std::vector<std::string>{"Confirmation: " + std::string(kReplacePdfFile)});
  QCOMPARE(opened.size(), std::size_t{1});
}

QTEST_MAIN(TestCreatePdf)
#include "test_create_pdf.moc"
