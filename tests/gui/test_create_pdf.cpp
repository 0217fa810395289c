// "Create PDF" on the quote manager's item tool bar, drawn off screen: the
// quote's PDF in the data folder's pdf folder, the problems box, and the
// viewer (recorded here, never opened).
#include <QAction>
#include <QProcess>
#include <QTest>

#include <filesystem>
#include <memory>
#include <vector>

#include "QuoteManagerDesk.h"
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

  xQuoteManagerDesk desk;
  std::unique_ptr<xTempFolder>& temp = desk.temp;
  std::unique_ptr<xScriptedDialogs>& scripted = desk.scripted;
  std::unique_ptr<xQuoteStore>& store = desk.store;
  std::unique_ptr<TfrmProjectManager>& window = desk.window;
  std::vector<std::filesystem::path> opened;
};

void TestCreatePdf::init() {
  QVERIFY(desk.Open(kExample));
  opened.clear();
  window->OpenDocument = [this](const std::filesystem::path& file) {
    opened.push_back(file);
    return true;
  };
}

void TestCreatePdf::cleanup() {
  QCOMPARE(scripted->Unused(), std::size_t{0});
  desk.Close();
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
