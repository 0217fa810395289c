// "Create PDF" on the quote manager's item tool bar, drawn off screen: the
// quote's PDF in the data folder's pdf folder, the problems box, and the
// viewer (recorded here, never opened).
#include <QAction>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <filesystem>
#include <memory>
#include <sstream>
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
  void quotationIsWrittenShownAndLeavesTheQuoteAsItWas();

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

// The example's items are sized and priced; item 2 with its valve taken
// away is on request.
void TestCreatePdf::quotationIsWrittenShownAndLeavesTheQuoteAsItWas() {
  pugi::xml_node item = store->Quote().QuoteElement().child("items").child("item").next_sibling("item");
  WriteText(FindOrAddChild(FindOrAddChild(item.child("process"), "valve"), "size"), "");
  store->Quote().SetModified();
  std::ostringstream before;
  store->Quote().QuoteElement().print(before);
  QAction* create = Act("actCreateQuotation");
  QVERIFY(create);
  QVERIFY(create->isEnabled());
  create->trigger();
  const std::filesystem::path file =
      *temp / "data" / "pdf" / "Orbit Chemicals - Q-2024-017 Quotation.pdf";
  QCOMPARE(opened, std::vector<std::filesystem::path>{file});
  const std::vector<std::string> log = scripted->Take();
  QCOMPARE(log.size(), std::size_t{1});
  QVERIFY2(log[0].rfind("Warning: Price on request, not in the total: Item 2 (PV-2210): no valve "
                        "has been chosen yet.",
                        0) == 0,
           log[0].c_str());
  QVERIFY2(log[0].find("Item 1") == std::string::npos && log[0].find("Item 3") == std::string::npos,
           log[0].c_str());
  // Priced on a copy: the open quote is as it was.
  std::ostringstream after;
  store->Quote().QuoteElement().print(after);
  QCOMPARE(after.str(), before.str());

  const QString pdf = QString::fromStdString(file.string());
  QProcess check;
  check.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
  QVERIFY(check.waitForFinished());
  QCOMPARE(check.exitCode(), 0);
  // The first page as the customer sees it.
  const QString stem = QString::fromStdString((*temp / "quotation").string());
  QProcess draw;
  draw.start(QStringLiteral("pdftoppm"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                          QStringLiteral("1"), QStringLiteral("-r"), QStringLiteral("80"),
                                          QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, stem});
  QVERIFY(draw.waitForFinished());
  QCOMPARE(draw.exitCode(), 0);
  QVERIFY(draw.readAllStandardError().isEmpty());
  QDir().mkpath(QStringLiteral(DORVIK_ARTEFACTS_DIR));
  const QString shot = QStringLiteral(DORVIK_ARTEFACTS_DIR "/quotation_pdf.png");
  QFile::remove(shot);
  QVERIFY(QFile::copy(stem + QStringLiteral(".png"), shot));
}

QTEST_MAIN(TestCreatePdf)
#include "test_create_pdf.moc"
