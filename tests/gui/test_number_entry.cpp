// Number entry on every page and dialog that takes numbers, drawn off screen:
// text that is not a number, typed into any number cell, keeps the cell's
// value, writes nothing into the item, says so naming the cell, and leaves
// the cell current with the keyboard focus for the number to be retyped.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>
#include <sstream>

#include "ScriptedDialogs.h"
#include "actuator/fActuatorPage.h"
#include "item/uItemDocument.h"
#include "item/uPageManagement.h"
#include "platform/uNumberFormat.h"
#include "platform/uProgramFolders.h"
#include "reference/uConverters.h"
#include "sheets/fPriceBuildUpPage.h"
#include "sheets/fSpecSheetPage.h"
#include "trim/fPlatesPage.h"
#include "trim/fTrimDesignPage.h"
#include "wizard/fCellGrid.h"
#include "wizard/fCharEdit.h"
#include "wizard/fFluidPropertiesDialog.h"
#include "wizard/fNumberEntry.h"
#include "wizard/fProcessPage.h"
#include "wizard/fResultsPage.h"
#include "wizard/fValveSpecsPage.h"
#include "wizard/fValveSummary.h"

namespace {

/// A window under test and what keeps it alive (a dialog needs its page).
struct TOpened {
  std::unique_ptr<QWidget> owner;
  QWidget* shown = nullptr;
};
using TOpen = std::function<TOpened(const xPageArgs&)>;

template <class TWindow>
TOpened Open(const xPageArgs& args) {
  auto window = std::make_unique<TWindow>(nullptr, args);
  QWidget* shown = window.get();
  return {std::move(window), shown};
}

/// The plates page with two plates chosen.
TOpened OpenTwoPlates(const xPageArgs& args) {
  auto page = std::make_unique<TPlatesPage>(nullptr, args);
  page->listNumberofPlates->setCurrentIndex(2);
  QWidget* shown = page.get();
  return {std::move(page), shown};
}

/// The valve summary of a bespoke valve, whose Cv is typed, after the
/// results page has sized it.
TOpened OpenValveSummary(const xPageArgs& args) {
  { TPlatesPage plates(nullptr, args); }
  { TResultsPage_Liquid results(nullptr, args); }
  WriteBoolean(FindOrAddChild(args.Item.child("process").child("valve"), "bespoke"), true);
  return Open<TValveSummary>(args);
}

/// The characteristic editor on a three-section characteristic: turning
/// points at 20 % open, 5 % Cv and 50 % open, 25 % Cv.
TOpened OpenCharacteristicEditor(const xPageArgs& args) {
  const pugi::xml_node process = args.Item.child("process");
  WriteText(FindOrAddChild(process, "flowchar"), "Characterised - 3 Section");
  WriteText(FindOrAddChild(process, "valvechar"),
            "0\\0\\0\\0\\0.2\\0.05\\0.2\\0.05\\0.2\\0.05\\0.2\\0.05\\0.5\\0.25\\0.5\\0.25\\"
            "0.5\\0.25\\0.5\\0.25\\1\\1\\1\\1\\");
  return Open<TfrmCharEdit>(args);
}

TOpened OpenLiquidProperties(const xPageArgs& args) {
  auto page = std::make_unique<TProcessPage_Liquid>(nullptr, args);
  xProcessDetails& d = page->Details();
  auto* dialog = new TfrmLiquidProperties(page.get(), args, d.Liquid, d.UnitPress, d.UnitTemp);
  return {std::move(page), dialog};
}

struct TWindowCase {
  const char* name;
  const char* file;  // under the examples folder
  int item;          // 1 for the first
  TOpen open;
  /// Names the cells must go by in the messages, read off the window.
  QStringList names;
};

const char* kQuote = "orbit-chemicals-Q-2024-017.dqf";
const char* kTrim = "../tests/fixtures/trim_liquid.xml";
const char* kSizing = "../tests/fixtures/sizing_liquid.xml";
const char* kGas = "../tests/fixtures/sizing_gas.xml";

const std::vector<TWindowCase>& Windows() {
  static const std::vector<TWindowCase> windows = {
      {"process",
       kQuote,
       1,
       Open<TProcessPage_Liquid>,
       {"Pressure In, Maximum", "Temperature, Normal", "Max. Noise (dBA)", "Atmospheric Pressure"}},
      {"valve specification",
       kQuote,
       1,
       Open<TValveSpecsPage>,
       {"Maximum Pressure", "Minimum Temperature"}},
      {"plates", kGas, 1, OpenTwoPlates, {"Cv Multiplier, Plate 1", "Cv Multiplier, Plate 2"}},
      {"actuator", kQuote, 1, Open<TActuatorPage>,
       // The sized example's valve heads the column of its own figures.
       {"Shut Off Pressure", "Supply Pressure", "Packing Friction, G10-3x3"}},
      {"trim design", kTrim, 1, Open<TTrimDesignPage>, {"P1", "Offset"}},
      {"price build-up", kQuote, 1, Open<TPriceBuildUpPage>, {"Discount", "Freight", "Markup"}},
      {"valve summary", kSizing, 1, OpenValveSummary, {"Standard Cv"}},
      {"characteristic editor",
       kSizing,
       1,
       OpenCharacteristicEditor,
       {"TP1, %Open", "TP2, %Cv", "Valve Cv"}},
      {"liquid properties",
       kQuote,
       1,
       OpenLiquidProperties,
       {"Critical Temperature", "Critical Pressure"}},
  };
  return windows;
}

std::string Text(const pugi::xml_node& node) {
  std::ostringstream out;
  node.print(out);
  return out.str();
}

/// Runs the event loop until the refusal has been shown: the editor commits
/// after the key, and the grid reports once the editor is gone.
void AwaitMessage(const xScriptedDialogs& dialogs) {
  for (int turn = 0; turn < 10 && dialogs.Log().empty(); ++turn) QCoreApplication::processEvents();
}

/// Types into the grid as the user does: F2 on the current cell, the text
/// over what it held, Return; waits for any refusal to be shown.
void TypeInto(TCellGrid* grid, int row, int col, const QString& text,
              const xScriptedDialogs& dialogs) {
  grid->setCurrentCell(row, col);
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_F2);
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  QVERIFY(editor);
  editor->selectAll();
  QTest::keyClicks(editor, text);
  QTest::keyClick(editor, Qt::Key_Return);
  AwaitMessage(dialogs);
  QCoreApplication::processEvents();
}

}  // namespace

class TestNumberEntry : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void everyNumberCellRefusesText_data();
  void everyNumberCellRefusesText();
  void decimalCommaFollowsTheSystem_data();
  void decimalCommaFollowsTheSystem();
  void aCellWithoutValueIsNotSavedAsZero();
  void nextCheckLeavesTheBadCellReadyToRetype();
  void percentFlashBoxRefusesText();
  void screenshot();

 private:
  xPageArgs Load(const char* file, int item);
  /// Shows the window active, as the user has it, and forgets what opening it said.
  void ShowActive(QWidget& window);

  std::unique_ptr<xDBConnection> db;
  pugi::xml_document document;
  std::unique_ptr<xPageManagement> management;
  xScriptedDialogs dialogs;
  xFormatSettings saved;
};

void TestNumberEntry::initTestCase() {
  SetProgramFolder(DORVIK_BIN_DIR);
  db = std::make_unique<xDBConnection>(ReferenceDatabasePath());
  saved = FormatSettings();
}

void TestNumberEntry::init() {
  SetFormatSettings({'.', saved.ShortDateFormat});
  dialogs.Take();
}

xPageArgs TestNumberEntry::Load(const char* file, int item) {
  const std::string path = std::string(DORVIK_EXAMPLES_DIR) + "/" + file;
  document.reset();
  if (!document.load_file(path.c_str())) qFatal("cannot read %s", path.c_str());
  LocaliseNumbers(document.document_element());
  xPageArgs args;
  args.DBConnection = db.get();
  args.Units = CreateUnits(*db);
  pugi::xml_node found =
      document.find_node([](pugi::xml_node n) { return std::string(n.name()) == "item"; });
  for (int n = 1; n < item; ++n) found = found.next_sibling("item");
  args.Item = found;
  management = std::make_unique<xPageManagement>(args.Item, nullptr);
  args.Management = management.get();
  args.Dialogs = &dialogs;
  args.EngUser = true;
  return args;
}

void TestNumberEntry::ShowActive(QWidget& window) {
  window.show();
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  dialogs.Take();
}

void TestNumberEntry::everyNumberCellRefusesText_data() {
  QTest::addColumn<int>("window");
  for (std::size_t w = 0; w < Windows().size(); ++w)
    QTest::newRow(Windows()[w].name) << static_cast<int>(w);
}

void TestNumberEntry::everyNumberCellRefusesText() {
  QFETCH(int, window);
  const TWindowCase& test = Windows()[static_cast<std::size_t>(window)];
  const xPageArgs args = Load(test.file, test.item);
  TOpened opened = test.open(args);
  QWidget* shown = opened.shown;
  shown->resize(1200, 760);
  ShowActive(*shown);

  QStringList names;
  for (TCellGrid* grid : shown->findChildren<TCellGrid*>()) {
    if (grid->ReadOnly() || !grid->isVisible() || !grid->isEnabled()) continue;
    for (int row = 0; row < grid->rowCount(); ++row) {
      for (int col = 0; col < grid->columnCount(); ++col) {
        const xGridObj* cell = grid->Cell(row, col);
        if (!cell || !cell->editable) continue;
        grid->setCurrentCell(row, col);  // entering may fill a new condition
        QCoreApplication::processEvents();
        const QString name = grid->CellName(row, col);
        const std::string where = grid->objectName().toStdString() + " " + name.toStdString();
        const double value = cell->val;
        const bool empty = cell->empty;
        const std::string item = Text(args.Item);

        TypeInto(grid, row, col, QStringLiteral("4o"), dialogs);
        if (QTest::currentTestFailed()) QFAIL(where.c_str());

        QVERIFY2(!name.isEmpty(), where.c_str());
        names << name;
        const std::string expected =
            "Error: " + RefusedNumberMessage(name.toStdString(), "'4o' is not a number",
                                             empty ? "" : FloatToText(value));
        QCOMPARE(dialogs.Take(), std::vector<std::string>{expected});
        QVERIFY2(grid->Cell(row, col)->val == value || (value != value), where.c_str());
        QCOMPARE(grid->Cell(row, col)->empty, empty);
        QVERIFY2(Text(args.Item) == item, ("nothing is written: " + where).c_str());
        QCOMPARE(grid->currentRow(), row);
        QCOMPARE(grid->currentColumn(), col);
        QVERIFY2(QApplication::focusWidget() == grid, where.c_str());
      }
    }
  }
  for (const QString& name : test.names)
    QVERIFY2(names.contains(name), qPrintable(name + QStringLiteral(" in ") + names.join(" | ")));
}

void TestNumberEntry::decimalCommaFollowsTheSystem_data() {
  QTest::addColumn<QChar>("separator");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<double>("stored");  // the inlet pressure afterwards, bar(g)
  QTest::addColumn<QString>("message");
  QTest::newRow("comma where the system uses it") << QChar(',') << "4,5" << 4.5 << "";
  QTest::newRow("comma where the system uses a point")
      << QChar('.') << "4,5" << -1.0
      << "Error: Pressure In, Maximum: '4,5' is not a number (the decimal separator is '.'). "
         "The value stays %1.";
  QTest::newRow("point where the system uses it") << QChar('.') << "4.5" << 4.5 << "";
}

void TestNumberEntry::decimalCommaFollowsTheSystem() {
  QFETCH(QChar, separator);
  QFETCH(QString, typed);
  QFETCH(double, stored);
  QFETCH(QString, message);
  SetFormatSettings({separator.toLatin1(), saved.ShortDateFormat});
  const xPageArgs args = Load(kQuote, 1);
  TProcessPage_Liquid page(nullptr, args);
  ShowActive(page);
  TCellGrid* grid = page.GridConditions;
  const int row = 1, col = 3;  // Pressure In, Maximum
  QCOMPARE(grid->CellName(row, col), QStringLiteral("Pressure In, Maximum"));
  const double before = grid->Cell(row, col)->val;
  TypeInto(grid, row, col, typed, dialogs);

  if (message.isEmpty()) {
    QCOMPARE(dialogs.Take(), std::vector<std::string>{});
    QCOMPARE(grid->Cell(row, col)->val, stored);
    page.SaveData();
    const pugi::xml_node condition =
        args.Item.child("process").child("conditions").child("condition");
    QCOMPARE(ReadChildFloat(condition, "p1"), stored);
  } else {
    QCOMPARE(QString::fromStdString(dialogs.Take().at(0)),
             message.arg(QString::fromStdString(FloatToText(before))));
    QCOMPARE(grid->Cell(row, col)->val, before);
  }
}

// "4o" into a condition's inlet pressure that holds nothing yet once stored
// 0 there without a word; now the saved item is as it was without typing.
void TestNumberEntry::aCellWithoutValueIsNotSavedAsZero() {
  const xPageArgs args = Load(kQuote, 1);
  pugi::xml_node condition = args.Item.child("process").child("conditions").child("condition");
  condition.remove_child("p1");
  TProcessPage_Liquid page(nullptr, args);
  ShowActive(page);
  page.SaveData();
  const std::string untouched = Text(args.Item);

  TypeInto(page.GridConditions, 1, 3, QStringLiteral("4o"), dialogs);

  QCOMPARE(dialogs.Take(),
           std::vector<std::string>{
               "Error: Pressure In, Maximum: '4o' is not a number. Nothing was stored."});
  page.SaveData();
  QVERIFY(Text(args.Item) == untouched);
  QCOMPARE(QString::fromStdString(ReadChildText(condition, "p1")), QString());
}

void TestNumberEntry::nextCheckLeavesTheBadCellReadyToRetype() {
  const xPageArgs args = Load(kQuote, 1);
  TProcessPage_Liquid page(nullptr, args);
  ShowActive(page);
  TCellGrid* grid = page.GridConditions;
  // The normal condition's outlet at 20 bar(g), above its inlet of 10.5.
  TypeInto(grid, 2, 4, QStringLiteral("20"), dialogs);
  QCOMPARE(dialogs.Take(), std::vector<std::string>{});
  grid->setCurrentCell(4, 3);
  page.findChild<QComboBox*>()->setFocus();  // as a click on "Next >" takes it

  int action = 0;
  page.OnNext(action);

  QCOMPARE(action, 1);
  QCOMPARE(dialogs.Take(),
           std::vector<std::string>{std::string("Information: ") + kInletAboveOutlet});
  QCOMPARE(grid->currentRow(), 1);  // the inlet pressure of the normal condition
  QCOMPARE(grid->currentColumn(), 4);
  QVERIFY(grid->item(1, 4)->isSelected());
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
  QTest::keyClick(grid, Qt::Key_2);  // typing replaces the inlet pressure
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QCoreApplication::processEvents();
  QCOMPARE(grid->Cell(1, 4)->val, 25.0);
  page.OnNext(action);
  QCOMPARE(action, 0);
  QCOMPARE(dialogs.Take(), std::vector<std::string>{});
}

void TestNumberEntry::percentFlashBoxRefusesText() {
  const xPageArgs args = Load(kQuote, 1);
  TSpecSheetPage page(nullptr, args);
  ShowActive(page);
  auto* flash = page.findChild<TNumberBox*>(QStringLiteral("editFlash"));
  QVERIFY(flash);
  // The box is on the "Other" tab.
  for (QTabWidget* tabs : page.findChildren<QTabWidget*>())
    for (int tab = 0; tab < tabs->count(); ++tab)
      if (tabs->widget(tab)->isAncestorOf(flash)) tabs->setCurrentIndex(tab);
  QTRY_VERIFY(flash->isVisible());

  struct Case {
    const char* typed;
    const char* box;      // afterwards
    const char* message;  // "" for none
  };
  const Case cases[] = {
      {"12.5", "12.5", ""},
      {"12a", "12.5", "Error: % Flash: '12a' is not a number. The value stays 12.5."},
      {"sixty", "12.5", "Error: % Flash: 'sixty' is not a number. The value stays 12.5."},
      {"", "", ""},  // the flash may be left unstated
      {"4,5", "",
       "Error: % Flash: '4,5' is not a number (the decimal separator is '.'). Nothing was stored."},
  };
  for (const Case& c : cases) {
    flash->setFocus();
    flash->selectAll();
    if (*c.typed)
      QTest::keyClicks(flash, QString::fromUtf8(c.typed));
    else
      QTest::keyClick(flash, Qt::Key_Delete);
    QTest::keyClick(flash, Qt::Key_Return);
    QCOMPARE(flash->text(), QString::fromUtf8(c.box));
    const std::vector<std::string> expected =
        *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{};
    QCOMPARE(dialogs.Take(), expected);
    page.SaveData();
    const pugi::xml_node stored =
        args.Item.child("process").child("specsheet").child("percentflash");
    QCOMPARE(QString::fromStdString(stored.text().get()), QString::fromUtf8(c.box));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(flash));
    if (*c.message) QCOMPARE(flash->selectedText(), flash->text());
  }
}

void TestNumberEntry::screenshot() {
  // The process grid just after "4o" was refused in Pressure In, Maximum:
  // the cell is selected again, ready for the number.
  const xPageArgs args = Load(kQuote, 1);
  TProcessPage_Liquid page(nullptr, args);
  page.resize(1100, 640);
  ShowActive(page);
  TCellGrid* grid = page.GridConditions;
  TypeInto(grid, 1, 3, QStringLiteral("4o"), dialogs);
  QCOMPARE(dialogs.Log().size(), std::size_t{1});
  QCOMPARE(grid->currentRow(), 1);
  QCOMPARE(grid->currentColumn(), 3);
  QDir().mkpath(QStringLiteral(DORVIK_ARTEFACTS_DIR));
  QPixmap shot = page.grab();
  QVERIFY(shot.save(QStringLiteral(DORVIK_ARTEFACTS_DIR "/number_refused.png")));

  // The same moment with the box the program shows (the scripted dialogs
  // answered it), drawn over the page.
  const std::string shown = dialogs.Take().front();
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"),
                  QString::fromStdString(shown.substr(shown.find(": ") + 2)), QMessageBox::Ok);
  box.show();
  QVERIFY(QTest::qWaitForWindowExposed(&box));
  const QPixmap message = box.grab();
  QPainter painter(&shot);
  const QPoint corner((shot.width() - message.width()) / 2, 510);
  painter.drawPixmap(corner, message);
  painter.setPen(Qt::darkGray);
  painter.drawRect(QRect(corner, message.size()).adjusted(-1, -1, 0, 0));
  painter.end();
  QVERIFY(shot.save(QStringLiteral(DORVIK_ARTEFACTS_DIR "/number_refused_message.png")));
}

QTEST_MAIN(TestNumberEntry)
#include "test_number_entry.moc"
