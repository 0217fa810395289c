// The cell grid of the wizard pages, drawn off screen: display and editor
// texts, typing, grey cells, colours, the context menu and copying.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

#include "ScriptedDialogs.h"
#include "TypedKeys.h"
#include "platform/uNumberFormat.h"
#include "wizard/fCellGrid.h"

namespace {

constexpr int kColumns = 3;
// Rows of the small fixture: a heading row, two rows the user types into and
// one computed row.
constexpr int kHeadingRow = 0, kPressureRow = 1, kTemperatureRow = 2, kDensityRow = 3;

std::unique_ptr<xGridObj> NewCell(bool editable, bool showchanged = false) {
  return std::make_unique<xGridObj>(editable, showchanged);
}

/// A cell that records when it is freed.
class TTrackedCell : public xGridObj {
 public:
  explicit TTrackedCell(bool& freed) : xGridObj(true, false), freed_(freed) {}
  ~TTrackedCell() override { freed_ = true; }

 private:
  bool& freed_;
};

QStringList MenuTexts(const QMenu* menu) {
  QStringList texts;
  for (const QAction* action : menu->actions())
    texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
  return texts;
}

}  // namespace

class TestCellGrid : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void showsFiguresAndEditsTheFullValue();
  void typingIsStoredThroughTheCell_data();
  void typingIsStoredThroughTheCell();
  void refusedTypingKeepsTheValueAndHoldsTheFocus_data();
  void refusedTypingKeepsTheValueAndHoldsTheFocus();
  void refusalOnEndingTheEditIsShownAtOnce();
  void cellsAreNamedByTheirHeadings();
  void rightPressOnARefusedEditKeepsTheCell();
  void greyCellsAreNotEditable();
  void readOnlyGridShowsTheValueButStoresNothing();
  void coloursFollowTheCell_data();
  void coloursFollowTheCell();
  void significantFigures_data();
  void significantFigures();
  void copyRightCopiesValueAndFigures();
  void copyAllRightCopiesTheUsersRows();
  void copyingIsOfferedWhereItCanAct();
  void enteringACellWithoutValueCopiesTheLeftOne();
  void rightPressSelectsTheCellAndTheMenuEndsEditing();
  void enterStoresAndGoesDownTheCondition();
  void enterInADialogStaysInTheGrid();
  void priceCells();
  void gridFreesItsCells();
  void screenshot();

 private:
  xGridObj* At(int row, int col) { return grid->Cell(row, col); }
  QLineEdit* OpenEditor(int row, int col);
  void Type(int row, int col, const QString& text);
  void Current(int row, int col) {
    QCOMPARE(grid->currentRow(), row);
    QCOMPARE(grid->currentColumn(), col);
  }

  std::unique_ptr<TCellGrid> grid;
  xScriptedDialogs dialogs;
  xFormatSettings saved;
};

void TestCellGrid::init() {
  saved = FormatSettings();
  SetFormatSettings({'.', saved.ShortDateFormat});
  dialogs.Take();
  grid = std::make_unique<TCellGrid>();
  grid->SetDialogs(&dialogs);
  for (int col = 0; col < kColumns; ++col) {
    grid->SetHeading(kHeadingRow, col, QStringLiteral("Condition %1").arg(col + 1));
    grid->SetCell(kPressureRow, col, NewCell(true));
    grid->SetCell(kTemperatureRow, col, NewCell(true));
    grid->SetCell(kDensityRow, col, NewCell(false));
  }
  grid->resize(400, 120);
  grid->show();
  QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
}

void TestCellGrid::cleanup() {
  grid.reset();
  SetFormatSettings(saved);
}

QLineEdit* TestCellGrid::OpenEditor(int row, int col) {
  grid->setCurrentCell(row, col);
  const QModelIndex index = grid->model()->index(row, col);
  grid->edit(index);
  return qobject_cast<QLineEdit*>(grid->indexWidget(index));
}

void TestCellGrid::Type(int row, int col, const QString& text) {
  QLineEdit* editor = OpenEditor(row, col);
  QVERIFY(editor);
  editor->clear();
  QTest::keyClicks(editor, text);
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();  // the editor is closed after the key
}

void TestCellGrid::showsFiguresAndEditsTheFullValue() {
  At(kPressureRow, 0)->SetValue(1234.5678);
  QCOMPARE(grid->item(kPressureRow, 0)->text(), QStringLiteral("1230"));
  QLineEdit* editor = OpenEditor(kPressureRow, 0);
  QVERIFY(editor);
  QCOMPARE(editor->text(), QStringLiteral("1234.5678"));
  QVERIFY(!editor->isReadOnly());
}

void TestCellGrid::typingIsStoredThroughTheCell_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<double>("value");
  QTest::addColumn<bool>("changed");
  QTest::newRow("a new number") << "12.5" << 12.5 << true;
  QTest::newRow("the same number") << "7" << 7.0 << false;
  QTest::newRow("blanks around") << " 12 " << 12.0 << true;
  QTest::newRow("an exponent") << "1e3" << 1000.0 << true;
}

void TestCellGrid::typingIsStoredThroughTheCell() {
  QFETCH(QString, typed);
  QFETCH(double, value);
  QFETCH(bool, changed);
  At(kTemperatureRow, 1)->SetValue(7);
  At(kTemperatureRow, 1)->changed = false;
  QSignalSpy edited(grid.get(), &TCellGrid::CellEdited);

  Type(kTemperatureRow, 1, typed);

  QCOMPARE(At(kTemperatureRow, 1)->val, value);
  QCOMPARE(At(kTemperatureRow, 1)->changed, changed);
  QCOMPARE(grid->item(kTemperatureRow, 1)->text(), QString::fromStdString(FloatToText(value)));
  QCOMPARE(edited.count(), 1);
  QCOMPARE(edited.at(0), (QList<QVariant>{kTemperatureRow, 1}));
  QCOMPARE(dialogs.Log(), std::vector<std::string>{});
}

void TestCellGrid::refusedTypingKeepsTheValueAndHoldsTheFocus_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QChar>("separator");
  QTest::addColumn<int>("key");
  QTest::addColumn<bool>("holdsValue");
  QTest::addColumn<QString>("message");
  const auto stays = [](const char* reason) {
    return QStringLiteral("Temperature, Condition 2: %1. The value stays 7.")
        .arg(QString::fromUtf8(reason));
  };
  QTest::newRow("letter o for a zero")
      << "4o" << QChar('.') << int(Qt::Key_Return) << true << stays("'4o' is not a number");
  QTest::newRow("a word, Tab") << "abc" << QChar('.') << int(Qt::Key_Tab) << true
                               << stays("'abc' is not a number");
  QTest::newRow("a number in words")
      << "sixty" << QChar('.') << int(Qt::Key_Return) << true << stays("'sixty' is not a number");
  QTest::newRow("a decimal comma where the point is used")
      << "4,5" << QChar('.') << int(Qt::Key_Return) << true
      << stays("'4,5' is not a number (the decimal separator is '.')");
  QTest::newRow("a decimal point where the comma is used")
      << "4.5" << QChar(',') << int(Qt::Key_Tab) << true
      << stays("'4.5' is not a number (the decimal separator is ',')");
  QTest::newRow("nothing") << "" << QChar('.') << int(Qt::Key_Return) << true
                           << stays("a number is needed");
  QTest::newRow("into a cell without a value")
      << "4o" << QChar('.') << int(Qt::Key_Return) << false
      << "Temperature, Condition 2: '4o' is not a number. Nothing was stored.";
}

void TestCellGrid::refusedTypingKeepsTheValueAndHoldsTheFocus() {
  QFETCH(QString, typed);
  QFETCH(QChar, separator);
  QFETCH(int, key);
  QFETCH(bool, holdsValue);
  QFETCH(QString, message);
  SetFormatSettings({separator.toLatin1(), saved.ShortDateFormat});
  grid->setVerticalHeaderItem(kTemperatureRow, new QTableWidgetItem(QStringLiteral("Temperature")));
  grid->verticalHeader()->show();
  if (holdsValue) At(kTemperatureRow, 1)->SetValue(7);
  At(kTemperatureRow, 1)->changed = false;
  grid->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(grid.get()));
  QSignalSpy edited(grid.get(), &TCellGrid::CellEdited);

  QLineEdit* editor = OpenEditor(kTemperatureRow, 1);
  QVERIFY(editor);
  editor->clear();
  QTest::keyClicks(editor, typed);
  QTest::keyClick(editor, static_cast<Qt::Key>(key));
  QTRY_COMPARE(dialogs.Log().size(), std::size_t{1});

  QCOMPARE(QString::fromStdString(dialogs.Log().front()), QStringLiteral("Error: ") + message);
  QCOMPARE(At(kTemperatureRow, 1)->val, holdsValue ? 7.0 : 0.0);
  QCOMPARE(At(kTemperatureRow, 1)->empty, !holdsValue);
  QVERIFY(!At(kTemperatureRow, 1)->changed);
  QCOMPARE(edited.count(), 0);
  // Ready to retype: the bad cell is current and selected, the grid has the
  // keys, and no editor is left open on the cell Tab moved to.
  QCOMPARE(grid->currentRow(), kTemperatureRow);
  QCOMPARE(grid->currentColumn(), 1);
  QVERIFY(grid->item(kTemperatureRow, 1)->isSelected());
  QCOMPARE(grid->selectedItems().size(), 1);
  QVERIFY(!grid->Editing());
  QCOMPARE(QApplication::focusWidget(), grid.get());
  // Typing over the cell now replaces its value.
  QTest::keyClick(grid.get(), Qt::Key_4, Qt::NoModifier);
  QVERIFY(grid->Editing());
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QCoreApplication::processEvents();
  QCOMPARE(At(kTemperatureRow, 1)->val, 40.0);
  QCOMPARE(edited.count(), 1);
  QCOMPARE(dialogs.Log().size(), std::size_t{1});
}

void TestCellGrid::refusalOnEndingTheEditIsShownAtOnce() {
  At(kPressureRow, 2)->SetValue(5);
  QLineEdit* editor = OpenEditor(kPressureRow, 2);
  QVERIFY(editor);
  editor->setText(QStringLiteral("1.2.3"));
  QVERIFY(!grid->EndEdit());
  QCOMPARE(dialogs.Take(), std::vector<std::string>{
                               "Error: Condition 3: '1.2.3' is not a number. The value stays 5."});
  QCOMPARE(At(kPressureRow, 2)->val, 5.0);
  QCoreApplication::processEvents();
  QCOMPARE(dialogs.Log().size(), std::size_t{0});  // shown once

  editor = OpenEditor(kPressureRow, 2);
  QVERIFY(editor);
  editor->setText(QStringLiteral("6"));
  QVERIFY(grid->EndEdit());
  QCOMPARE(At(kPressureRow, 2)->val, 6.0);
  QVERIFY(grid->EndEdit());  // nothing open: nothing refused
}

void TestCellGrid::rightPressOnARefusedEditKeepsTheCell() {
  At(kPressureRow, 0)->SetValue(3);
  QLineEdit* editor = OpenEditor(kPressureRow, 0);
  QVERIFY(editor);
  editor->setText(QStringLiteral("sixty"));

  const QRect target = grid->visualRect(grid->model()->index(kTemperatureRow, 2));
  QTest::mousePress(grid->viewport(), Qt::RightButton, {}, target.center());
  QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, target.center());
  QTRY_COMPARE(dialogs.Log().size(), std::size_t{1});

  QCOMPARE(dialogs.Take(), std::vector<std::string>{
                               "Error: Condition 1: 'sixty' is not a number. The value stays 3."});
  QCOMPARE(grid->currentRow(), kPressureRow);
  QCOMPARE(grid->currentColumn(), 0);
  QCOMPARE(At(kPressureRow, 0)->val, 3.0);
}

void TestCellGrid::cellsAreNamedByTheirHeadings() {
  // Heading cells left of and above a cell, header items, bare stage numbers
  // and a lone cell named by the page.
  TCellGrid named;
  named.SetHeading(0, 1, QStringLiteral("Maximum"));
  named.SetHeading(1, 0, QStringLiteral("Pressure In"));
  named.SetCell(1, 1, NewCell(true));
  named.SetHeading(2, 0, QStringLiteral("Max. Noise (dBA)"));
  named.SetCell(2, 1, NewCell(true));
  named.SetCell(3, 1, NewCell(true));
  QCOMPARE(named.CellName(1, 1), QStringLiteral("Pressure In, Maximum"));
  QCOMPARE(named.CellName(2, 1), QStringLiteral("Max. Noise (dBA), Maximum"));
  QCOMPARE(named.CellName(3, 1), QStringLiteral("Maximum"));

  TCellGrid stages;
  stages.setColumnCount(2);
  stages.setHorizontalHeaderLabels({QStringLiteral("Stage"), QStringLiteral("Ratio")});
  stages.horizontalHeader()->show();
  stages.SetHeading(0, 0, QStringLiteral("1"));
  stages.SetCell(0, 1, NewCell(true));
  stages.SetHeading(1, 0, QStringLiteral("2"));
  stages.SetCell(1, 1, NewCell(true));
  QCOMPARE(stages.CellName(1, 1), QStringLiteral("Stage 2, Ratio"));

  TCellGrid plates;
  plates.setColumnCount(1);
  plates.setRowCount(1);
  plates.setHorizontalHeaderLabels({QStringLiteral("Plate 1")});
  plates.setVerticalHeaderLabels({QStringLiteral("Cv Multiplier")});
  plates.horizontalHeader()->show();
  plates.verticalHeader()->show();
  plates.SetCell(0, 0, NewCell(true));
  QCOMPARE(plates.CellName(0, 0), QStringLiteral("Cv Multiplier, Plate 1"));
  plates.verticalHeader()->hide();  // hidden labels are not what the user sees
  QCOMPARE(plates.CellName(0, 0), QStringLiteral("Plate 1"));

  TCellGrid lone;
  lone.SetCell(0, 0, NewCell(true));
  lone.setAccessibleName(QStringLiteral("Atmospheric Pressure"));
  QCOMPARE(lone.CellName(0, 0), QStringLiteral("Atmospheric Pressure"));
}

void TestCellGrid::greyCellsAreNotEditable() {
  At(kDensityRow, 0)->SetValue(998.2);
  QTest::ignoreMessage(QtWarningMsg, "edit: editing failed");
  QTest::ignoreMessage(QtWarningMsg, "edit: editing failed");
  QVERIFY(!OpenEditor(kDensityRow, 0));
  QVERIFY(!grid->Editing());
  QVERIFY(!OpenEditor(kHeadingRow, 0));  // headings are not typed into
  QCOMPARE(grid->item(kDensityRow, 0)->background().color(), QColor(212, 208, 200));
  QCOMPARE(grid->item(kPressureRow, 0)->background().color(), QColor(Qt::white));

  // An override box makes a computed row editable while the page is open.
  At(kDensityRow, 0)->editable = true;
  grid->RefreshCells();
  QVERIFY(OpenEditor(kDensityRow, 0));
  QCOMPARE(grid->item(kDensityRow, 0)->background().color(), QColor(Qt::white));
}

void TestCellGrid::readOnlyGridShowsTheValueButStoresNothing() {
  grid->SetReadOnly(true);
  At(kDensityRow, 2)->SetValue(0.123456);
  QSignalSpy edited(grid.get(), &TCellGrid::CellEdited);

  QLineEdit* editor = OpenEditor(kDensityRow, 2);
  QVERIFY(editor);
  QCOMPARE(editor->text(), QStringLiteral("0.123456"));
  QVERIFY(editor->isReadOnly());
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();
  grid->StoreTyped(kDensityRow, 2, QStringLiteral("5"));
  grid->StoreTyped(kPressureRow, 2, QStringLiteral("5"));

  QCOMPARE(At(kDensityRow, 2)->val, 0.123456);
  QCOMPARE(At(kPressureRow, 2)->val, 0.0);
  QCOMPARE(edited.count(), 0);
}

void TestCellGrid::coloursFollowTheCell_data() {
  QTest::addColumn<bool>("showchanged");
  QTest::addColumn<bool>("changed");
  QTest::addColumn<bool>("error");
  QTest::addColumn<QColor>("colour");
  QTest::newRow("unchanged") << true << false << false << QColor(Qt::black);
  QTest::newRow("changed, shown") << true << true << false << QColor(Qt::blue);
  QTest::newRow("changed, not shown") << false << true << false << QColor(Qt::black);
  QTest::newRow("error") << false << false << true << QColor(Qt::red);
  QTest::newRow("changed error") << true << true << true << QColor(Qt::red);
}

void TestCellGrid::coloursFollowTheCell() {
  QFETCH(bool, showchanged);
  QFETCH(bool, changed);
  QFETCH(bool, error);
  QFETCH(QColor, colour);
  grid->SetCell(kPressureRow, 0, NewCell(true, showchanged));
  At(kPressureRow, 0)->changed = changed;
  At(kPressureRow, 0)->error = error;
  QCOMPARE(grid->item(kPressureRow, 0)->foreground().color(), colour);
}

void TestCellGrid::significantFigures_data() {
  QTest::addColumn<int>("figures");
  QTest::addColumn<bool>("increase");
  QTest::addColumn<bool>("offered");
  QTest::addColumn<QString>("shown");
  QTest::newRow("3 up") << 3 << true << true << "3.142";
  QTest::newRow("4 up") << 4 << true << true << "3.1416";
  QTest::newRow("5 up is the limit") << 5 << true << false << "3.1416";
  QTest::newRow("3 down") << 3 << false << true << "3.1";
  QTest::newRow("2 down is the limit") << 2 << false << false << "3.1";
}

void TestCellGrid::significantFigures() {
  QFETCH(int, figures);
  QFETCH(bool, increase);
  QFETCH(bool, offered);
  QFETCH(QString, shown);
  At(kPressureRow, 1)->SetValue(3.14159265);
  At(kPressureRow, 1)->SetSigFigs(figures);
  grid->setCurrentCell(kPressureRow, 1);
  QSignalSpy stepped(grid.get(), &TCellGrid::SigFigsChanged);

  QMenu* menu = grid->PrepareContextMenu();
  auto* action = menu->findChild<QAction*>(increase ? "actIncreaseSigFigs" : "actDecreaseSigFigs");
  QVERIFY(action);
  QCOMPARE(action->isEnabled(), offered);
  if (offered) action->trigger();

  QCOMPARE(grid->item(kPressureRow, 1)->text(), shown);
  QCOMPARE(stepped.count(), offered ? 1 : 0);
  QCOMPARE(At(kPressureRow, 1)->val, 3.14159265);  // the value itself is kept
}

void TestCellGrid::copyRightCopiesValueAndFigures() {
  At(kPressureRow, 0)->SetValue(5.55555);
  At(kPressureRow, 0)->SetSigFigs(4);
  At(kTemperatureRow, 0)->SetValue(300);
  At(kPressureRow, 1)->SetValue(1);
  grid->setCurrentCell(kPressureRow, 0);
  QSignalSpy copied(grid.get(), &TCellGrid::CellsCopiedRight);

  grid->PrepareContextMenu()->findChild<QAction*>("actCopyRight")->trigger();

  for (int col = 1; col < kColumns; ++col) {
    QCOMPARE(At(kPressureRow, col)->val, 5.55555);
    QCOMPARE(At(kPressureRow, col)->sigfig, 4);
    QCOMPARE(grid->item(kPressureRow, col)->text(), QStringLiteral("5.556"));
    QVERIFY(At(kTemperatureRow, col)->empty);  // other rows stay as they were
  }
  QCOMPARE(copied.count(), 1);
  QCOMPARE(copied.at(0).at(0).toInt(), 0);
}

void TestCellGrid::copyAllRightCopiesTheUsersRows() {
  grid->SetHeading(4, 0, QStringLiteral("Liquid"));  // a state row without an object
  At(kPressureRow, 1)->SetValue(10);
  At(kTemperatureRow, 1)->SetValue(350);
  At(kTemperatureRow, 1)->SetSigFigs(5);
  At(kDensityRow, 1)->SetValue(973);  // computed: not the user's to copy
  grid->setCurrentCell(kDensityRow, 1);

  grid->PrepareContextMenu()->findChild<QAction*>("actCopyAllRight")->trigger();

  QCOMPARE(At(kPressureRow, 2)->val, 10.0);
  QCOMPARE(At(kTemperatureRow, 2)->val, 350.0);
  QCOMPARE(At(kTemperatureRow, 2)->sigfig, 5);
  QVERIFY(At(kDensityRow, 2)->empty);
  QVERIFY(At(kPressureRow, 0)->empty);  // columns to the left are left alone
}

void TestCellGrid::copyingIsOfferedWhereItCanAct() {
  struct Case {
    const char* name;
    int row, col;
    bool copyRight, copyAllRight;
  };
  const Case cases[] = {
      {"typed row, first column", kPressureRow, 0, true, true},
      {"computed row", kDensityRow, 0, false, true},
      {"heading", kHeadingRow, 1, false, true},
      {"last column", kPressureRow, kColumns - 1, false, false},
  };
  for (const auto& test : cases) {
    grid->setCurrentCell(test.row, test.col);
    QMenu* menu = grid->PrepareContextMenu();
    QVERIFY2(menu->findChild<QAction*>("actCopyRight")->isEnabled() == test.copyRight, test.name);
    QVERIFY2(menu->findChild<QAction*>("actCopyAllRight")->isEnabled() == test.copyAllRight,
             test.name);
    QVERIFY2(!menu->findChild<QAction*>("actAddCondition")->isEnabled(), test.name);
    QVERIFY2(!menu->findChild<QAction*>("actRemoveCondition")->isEnabled(), test.name);
  }
}

void TestCellGrid::enteringACellWithoutValueCopiesTheLeftOne() {
  grid->SetCopyLeftOnEnter(true);
  At(kPressureRow, 0)->SetValue(3.5);
  At(kTemperatureRow, 0)->SetValue(293.15);
  At(kTemperatureRow, 1)->SetValue(0);  // a real 0, loaded from the item
  QSignalSpy filled(grid.get(), &TCellGrid::CellFilledFromLeft);
  QSignalSpy entered(grid.get(), &TCellGrid::CellEntered);

  grid->setCurrentCell(kPressureRow, 1);
  QCOMPARE(At(kPressureRow, 1)->val, 3.5);
  QCOMPARE(filled.count(), 1);
  QCOMPARE(entered.count(), 1);
  QCOMPARE(entered.at(0), (QList<QVariant>{kPressureRow, 1}));

  grid->setCurrentCell(kTemperatureRow, 1);
  QCOMPARE(At(kTemperatureRow, 1)->val, 0.0);
  grid->setCurrentCell(kPressureRow, 2);  // its left neighbour was just filled
  QCOMPARE(At(kPressureRow, 2)->val, 3.5);
  grid->setCurrentCell(kTemperatureRow, 2);  // the left neighbour's real 0 is a value
  QVERIFY(!At(kTemperatureRow, 2)->empty);
  grid->setCurrentCell(kDensityRow, 1);  // the left neighbour holds no value
  QVERIFY(At(kDensityRow, 1)->empty);
  QCOMPARE(filled.count(), 3);

  grid->SetCopyLeftOnEnter(false);
  At(kDensityRow, 0)->SetValue(1000);
  grid->setCurrentCell(kDensityRow, 2);
  grid->setCurrentCell(kDensityRow, 1);
  QVERIFY(At(kDensityRow, 1)->empty);
}

void TestCellGrid::rightPressSelectsTheCellAndTheMenuEndsEditing() {
  grid->SetContextMenuEnabled(true);
  QLineEdit* editor = OpenEditor(kPressureRow, 0);
  QVERIFY(editor);
  QTest::keyClicks(editor, QStringLiteral("9"));  // typed, not yet confirmed

  const QRect target = grid->visualRect(grid->model()->index(kTemperatureRow, 1));
  QTest::mousePress(grid->viewport(), Qt::RightButton, {}, target.center());
  QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, target.center());
  QCOMPARE(grid->currentRow(), kTemperatureRow);
  QCOMPARE(grid->currentColumn(), 1);
  QCOMPARE(At(kPressureRow, 0)->val, 9.0);

  editor = OpenEditor(kTemperatureRow, 1);
  QVERIFY(editor);
  QTest::keyClicks(editor, QStringLiteral("8"));
  QStringList shown;
  QTimer::singleShot(0, this, [&shown] {
    if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      shown = MenuTexts(popup);
      popup->close();
    }
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, target.center(),
                          grid->viewport()->mapToGlobal(target.center()));
  QApplication::sendEvent(grid->viewport(), &event);

  QCOMPARE(shown,
           (QStringList{"Add Condition", "Remove Condition", "-", "Copy Right", "Copy All Right",
                        "-", "Increase Significant Figures", "Decrease Significant Figures"}));
  QCOMPARE(At(kTemperatureRow, 1)->val, 8.0);  // opening the menu stored the typing
  QVERIFY(!grid->Editing());
}

void TestCellGrid::enterStoresAndGoesDownTheCondition() {
  grid->SetEnterMovesDown(true);
  grid->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(grid.get()));
  grid->setCurrentCell(kPressureRow, 1);
  grid->setFocus();

  // Typing over a cell opens it with the key; Enter stores and goes down the
  // same condition. Below the temperature only a computed row is left: Enter
  // stays.
  TypeKeys(QStringLiteral("12"));
  QVERIFY(grid->Editing());
  PressKey(Qt::Key_Return);
  QCOMPARE(At(kPressureRow, 1)->val, 12.0);
  Current(kTemperatureRow, 1);
  QVERIFY(!grid->Editing());
  TypeKeys(QStringLiteral("30"));
  PressKey(Qt::Key_Enter);
  QCOMPARE(At(kTemperatureRow, 1)->val, 30.0);
  Current(kTemperatureRow, 1);
  // Enter without typing moves as well.
  grid->setCurrentCell(kPressureRow, 0);
  PressKey(Qt::Key_Return);
  Current(kTemperatureRow, 0);

  // Tab goes right, with or without an open cell; an open one is stored.
  PressKey(Qt::Key_Tab);
  Current(kTemperatureRow, 1);
  TypeKeys(QStringLiteral("5"));
  PressKey(Qt::Key_Tab);
  QCOMPARE(At(kTemperatureRow, 1)->val, 5.0);
  Current(kTemperatureRow, 2);
  PressKey(Qt::Key_Escape);
  QVERIFY(!grid->Editing());

  // Typing over replaces the value; F2 changes it where it ends.
  grid->setCurrentCell(kPressureRow, 1);
  TypeKeys(QStringLiteral("7"));
  PressKey(Qt::Key_Return);
  QCOMPARE(At(kPressureRow, 1)->val, 7.0);
  grid->setCurrentCell(kPressureRow, 1);
  PressKey(Qt::Key_F2);
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  QVERIFY(editor);
  QCOMPARE(editor->text(), QStringLiteral("7"));
  QVERIFY(!editor->hasSelectedText());
  TypeKeys(QStringLiteral(".25"));
  PressKey(Qt::Key_Return);
  QCOMPARE(At(kPressureRow, 1)->val, 7.25);
  Current(kTemperatureRow, 1);

  // Refused typing does not move on: the bad cell has the keys, selected.
  grid->setCurrentCell(kPressureRow, 2);
  TypeKeys(QStringLiteral("4o"));
  PressKey(Qt::Key_Return);
  QTRY_COMPARE(dialogs.Log().size(), std::size_t{1});
  QCOMPARE(dialogs.Take().front(),
           std::string("Error: Condition 3: '4o' is not a number. Nothing was stored."));
  Current(kPressureRow, 2);
  QVERIFY(grid->item(kPressureRow, 2)->isSelected());
  QCOMPARE(QApplication::focusWidget(), grid.get());
}

void TestCellGrid::enterInADialogStaysInTheGrid() {
  // In the wizard Enter would otherwise press "Next >".
  QDialog dialog;
  auto* conditions = new TCellGrid(&dialog);
  conditions->SetDialogs(&dialogs);
  conditions->SetEnterMovesDown(true);
  for (int row = 0; row < 2; ++row) conditions->SetCell(row, 0, NewCell(true));
  auto* next = new QPushButton(QStringLiteral("Next >"), &dialog);
  next->setDefault(true);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(conditions);
  layout->addWidget(next);
  QSignalSpy pressed(next, &QPushButton::clicked);
  dialog.show();
  dialog.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&dialog));
  conditions->setCurrentCell(0, 0);
  conditions->setFocus();
  TypeKeys(QStringLiteral("3"));
  PressKey(Qt::Key_Return);
  QCOMPARE(conditions->Cell(0, 0)->val, 3.0);
  QCOMPARE(conditions->currentRow(), 1);
  PressKey(Qt::Key_Return);
  QCOMPARE(conditions->currentRow(), 1);
  QCOMPARE(pressed.count(), 0);
  QVERIFY(dialog.isVisible());
}

void TestCellGrid::priceCells() {
  auto price = std::make_unique<xGridPriceObj>(true, false);
  price->SetValue(1234.5);
  grid->SetCell(kPressureRow, 2, std::move(price));
  QCOMPARE(grid->item(kPressureRow, 2)->text(), QStringLiteral("R1234"));
  QLineEdit* editor = OpenEditor(kPressureRow, 2);
  QVERIFY(editor);
  QCOMPARE(editor->text(), QStringLiteral("1234.5"));
  QTest::keyClick(editor, Qt::Key_Escape);
  QCoreApplication::processEvents();

  Type(kPressureRow, 2, QStringLiteral("2000.5"));
  Type(kPressureRow, 2, QStringLiteral("R2500"));  // the shown form is not a number
  QTRY_COMPARE(dialogs.Log().size(), std::size_t{1});
  QCOMPARE(dialogs.Take(),
           std::vector<std::string>{
               "Error: Condition 3: 'R2500' is not a number. The value stays 2000.5."});
  static_cast<xGridPriceObj*>(At(kPressureRow, 2))->SetSymbol("$");
  grid->RefreshCells();
  QCOMPARE(At(kPressureRow, 2)->val, 2000.5);
  QCOMPARE(grid->item(kPressureRow, 2)->text(), QStringLiteral("$2000"));
}

void TestCellGrid::gridFreesItsCells() {
  bool replaced = false, removed = false;
  grid->SetCell(kPressureRow, 0, std::make_unique<TTrackedCell>(replaced));
  grid->SetCell(kPressureRow, 0, NewCell(true));
  QVERIFY(replaced);
  grid->SetCell(kPressureRow, 2, std::make_unique<TTrackedCell>(removed));
  grid->setColumnCount(2);
  QVERIFY(removed);
  QVERIFY(!grid->Cell(kPressureRow, 2));
}

void TestCellGrid::screenshot() {
  // Process conditions as a user sees them: typed, changed, computed, a real
  // 0, an error and a price.
  TCellGrid shown;
  const char* captions[] = {"",      "Inlet Pressure", "Outlet Pressure", "Temperature", "Density",
                            "Noise", "Price"};
  for (int row = 0; row < 7; ++row) shown.SetHeading(row, 0, QString::fromUtf8(captions[row]));
  const double values[][3] = {{10.2535, 10.2535, 12},
                              {0, 2, 2.5},
                              {293.15, 293.15, 350.4},
                              {998.2073, 998.2073, 973.7},
                              {78.4, 81.2, 86.93}};
  for (int col = 1; col <= 3; ++col) {
    shown.SetHeading(0, col, QStringLiteral("Condition %1").arg(col));
    for (int row = 1; row <= 5; ++row) {
      auto cell = NewCell(row <= 3, true);
      cell->SetValue(values[row - 1][col - 1]);
      cell->changed = col == 3 && row <= 3;
      shown.SetCell(row, col, std::move(cell));
    }
    auto price = std::make_unique<xGridPriceObj>(false, false);
    price->SetValue(15250.0 * col);
    shown.SetCell(6, col, std::move(price));
  }
  shown.Cell(5, 3)->error = true;
  shown.setColumnWidth(0, 110);
  shown.setCurrentCell(1, 2);
  shown.resize(110 + 3 * 100 + 4, 7 * 20 + 4);
  shown.show();
  QVERIFY(QTest::qWaitForWindowExposed(&shown));

  QDir().mkpath(QStringLiteral(DORVIK_ARTEFACTS_DIR));
  const QString file = QStringLiteral(DORVIK_ARTEFACTS_DIR "/cell_grid.png");
  const QPixmap shot = shown.grab();
  QVERIFY(!shot.isNull());
  QVERIFY(shot.save(file));
}

QTEST_MAIN(TestCellGrid)
#include "test_cell_grid.moc"
