// The three process pages and the two fluid property dialogs, drawn off
// screen on new items of each phase.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <memory>

#include "ScriptedDialogs.h"
#include "TypedKeys.h"
#include "item/uItemDocument.h"
#include "item/uPageManagement.h"
#include "reference/uConverters.h"
#include "wizard/fCellGrid.h"
#include "wizard/fFluidPropertiesDialog.h"
#include "wizard/fProcessPage.h"
#include "wizard/uSizingWizard.h"

namespace {

std::string NewItem(const std::string& phase) {
  return R"(<item><process><phase>)" + phase + R"(</phase>
  <units><pressure>bar(g)</pressure><pressuredrop>bar</pressuredrop><temp>°C</temp>
    <flow><liquid>m³/hr</liquid><gas>kg/hr</gas></flow><rho>kg/m³</rho><nu>cSt</nu>
    <vc>Cv</vc><power>kW</power><velocity>m/s</velocity><force>N</force><distance>mm</distance></units>
  <pipein>4"-100mm</pipein><schedulein>Sched 40</schedulein>
  <pipeout>6"-150mm</pipeout><scheduleout>Sched 40</scheduleout>
  <conditions number="3"><condition><title>Maximum</title></condition>
    <condition><title>Normal</title></condition><condition><title>Minimum</title></condition></conditions>
  <management><pagecount>2</pagecount></management></process></item>)";
}

void Shoot(QWidget* widget, const char* name) {
  QDir().mkpath(QStringLiteral(DORVIK_ARTEFACTS_DIR));
  widget->resize(1100, 640);
  widget->show();
  QTest::qWait(50);
  const QPixmap shot = widget->grab();
  QVERIFY(!shot.isNull());
  QVERIFY(shot.save(QStringLiteral(DORVIK_ARTEFACTS_DIR "/") + QString::fromLatin1(name)));
}

/// Types into a grid cell as the user does: enters it, then the editor stores the text.
void Type(TCellGrid* grid, int row, int column, const QString& text) {
  grid->setCurrentCell(row, column);
  grid->StoreTyped(row, column, text);
}

}  // namespace

class TestProcessPages : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    connection = std::make_unique<xDBConnection>(std::string(DORVIK_BIN_DIR) + "/dorvik.db");
    units = CreateUnits(*connection);
  }
  void cleanupTestCase() {
    units = {};
    connection.reset();
  }

  void liquidPageTypesAComputesAndRefuses();
  void conditionIsTypedDownItsColumn();
  void gasPage();
  void twoPhasePage();
  void liquidPropertiesDialog();
  void gasPropertiesDialog();

 private:
  xPageArgs Use(const std::string& phase) {
    document.reset();
    document.load_string(NewItem(phase).c_str());
    management = std::make_unique<xPageManagement>(document.child("item"), &navigation);
    xPageArgs args;
    args.Item = document.child("item");
    args.DBConnection = connection.get();
    args.Units = units;
    args.Management = management.get();
    args.Dialogs = &dialogs;
    return args;
  }

  std::unique_ptr<xDBConnection> connection;
  xUnits units;
  pugi::xml_document document;
  xNavigationList navigation;
  std::unique_ptr<xPageManagement> management;
  xScriptedDialogs dialogs;
};

void TestProcessPages::liquidPageTypesAComputesAndRefuses() {
  TProcessPage_Liquid page(nullptr, Use("Liquid"));
  TCellGrid* grid = page.GridConditions;
  const int first = 3;  // captions, units and override boxes come first
  QCOMPARE(grid->item(1, 0)->text(), QStringLiteral("Pressure In"));
  QCOMPARE(grid->item(0, first)->text(), QStringLiteral("Maximum"));
  Type(grid, 1, first, QStringLiteral("9"));
  Type(grid, 2, first, QStringLiteral("5.5"));
  Type(grid, 3, first, QStringLiteral("40"));
  Type(grid, 4, first, QStringLiteral("180"));
  QCOMPARE(grid->item(5, first)->text(), QStringLiteral("992"));
  QCOMPARE(grid->item(6, first)->text(), QStringLiteral("0.659"));
  QCOMPARE(grid->item(9, first)->text(), QStringLiteral("Liquid"));
  // Entering the next condition's empty cell copies the first condition's value.
  grid->setCurrentCell(1, first + 1);
  QCOMPARE(grid->item(1, first + 1)->text(), QStringLiteral("9"));
  // The density cannot be typed until it is overridden.
  QVERIFY(!grid->Cell(5, first)->editable);
  auto* density = page.findChild<QCheckBox*>(QStringLiteral("chk_rhol"));
  QVERIFY(density);
  density->setChecked(true);
  QVERIFY(grid->Cell(5, first)->editable);
  density->setChecked(false);

  int action = 0;
  page.OnNext(action);
  QCOMPARE(action, 1);
  // The third condition is still empty: 0 bar(g) in and out.
  QCOMPARE(dialogs.Take().back(),
           std::string("Information: Inlet pressure must be greater than the outlet pressure."));
  QCOMPARE(grid->currentRow(), 1);
  QCOMPARE(grid->currentColumn(), first + 2);
  Shoot(&page, "process_liquid.png");
}

void TestProcessPages::conditionIsTypedDownItsColumn() {
  TProcessPage_Liquid page(nullptr, Use("Liquid"));
  TCellGrid* grid = page.GridConditions;
  const int first = TProcessPage::kFirstCondition;
  page.resize(1100, 640);
  page.show();
  page.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&page));
  grid->setCurrentCell(1, first);
  grid->setFocus();
  // Pressure In, Pressure Out, Temperature, Flow of the first condition: each
  // typed over its cell and ended with Enter, which goes down the condition.
  const char* duty[] = {"9", "5.5", "40", "180"};
  for (int row = 1; row <= 4; ++row) {
    QCOMPARE(grid->currentRow(), row);
    QCOMPARE(grid->currentColumn(), first);
    TypeKeys(QString::fromLatin1(duty[row - 1]));
    PressKey(Qt::Key_Return);
  }
  QCOMPARE(grid->item(1, first)->text(), QStringLiteral("9"));
  QCOMPARE(grid->item(4, first)->text(), QStringLiteral("180"));
  QCOMPARE(grid->item(5, first)->text(), QStringLiteral("992"));  // water at 40 °C
  // Below the flow only computed rows are left (no override ticked): Enter stays.
  QCOMPARE(grid->currentRow(), 4);
  QCOMPARE(dialogs.Log(), std::vector<std::string>{});

  // Tab goes to the next condition; F2 changes the value it holds.
  grid->setCurrentCell(1, first);
  PressKey(Qt::Key_Tab);
  QCOMPARE(grid->currentColumn(), first + 1);
  QCOMPARE(grid->item(1, first + 1)->text(), QStringLiteral("9"));  // copied on entering
  PressKey(Qt::Key_F2);
  TypeKeys(QStringLiteral(".5"));
  PressKey(Qt::Key_Return);
  QCOMPARE(grid->item(1, first + 1)->text(), QStringLiteral("9.5"));
  QCOMPARE(grid->currentRow(), 2);

  // A bad number keeps the cell, selected, for retyping.
  TypeKeys(QStringLiteral("4o"));
  PressKey(Qt::Key_Return);
  QTRY_COMPARE(dialogs.Log().size(), std::size_t{1});
  QCOMPARE(grid->currentRow(), 2);
  QCOMPARE(grid->currentColumn(), first + 1);
  QVERIFY(grid->item(2, first + 1)->isSelected());
  QCOMPARE(QApplication::focusWidget(), grid);
  dialogs.Take();
  Shoot(&page, "process_liquid_keyboard.png");
}

void TestProcessPages::gasPage() {
  TProcessPage_Gas page(nullptr, Use("Gas"));
  TCellGrid* grid = page.GridConditions;
  QCOMPARE(page.LookupFluid->currentText(), QStringLiteral("Steam"));
  for (int c = 3; c < 6; ++c) {
    Type(grid, 1, c, QStringLiteral("99"));
    Type(grid, 2, c, QString::number(60 - 10 * (c - 3)));
    Type(grid, 3, c, QStringLiteral("400"));
    Type(grid, 4, c, QString::number(20000 - 5000 * (c - 3)));
  }
  QCOMPARE(grid->item(9, 3)->text(), QStringLiteral("Gas"));
  QCOMPARE(grid->item(6, 3)->text(), QStringLiteral("37.9"));  // 100 bar(a), 400 °C, with Z
  QVERIFY(page.LookupFlow->findText(QStringLiteral("m³/hr")) < 0);  // gas units only
  int action = 1;
  page.OnNext(action);
  QCOMPARE(action, 0);
  QCOMPARE(ReadChildText(document.child("item").child("process").child("fluid").child("gas"), "name"),
           std::string("Steam"));
  Shoot(&page, "process_gas.png");
}

void TestProcessPages::twoPhasePage() {
  TProcessPage_TwoPhase page(nullptr, Use("Two Phase"));
  TCellGrid* grid = page.GridConditions;
  QVERIFY(page.LookupGas);
  page.LookupGas->setCurrentText(QStringLiteral("Air"));
  emit page.LookupGas->textActivated(QStringLiteral("Air"));
  for (int c = 3; c < 6; ++c) {
    Type(grid, 1, c, QStringLiteral("10"));
    Type(grid, 2, c, QStringLiteral("4"));
    Type(grid, 3, c, QStringLiteral("30"));
    Type(grid, 5, c, QStringLiteral("80"));
    Type(grid, 12, c, QStringLiteral("400"));
  }
  QCOMPARE(grid->item(4, 0)->text(), QStringLiteral("Liquid"));
  QCOMPARE(grid->item(10, 3)->text(), QStringLiteral("Liquid"));
  QCOMPARE(grid->item(17, 3)->text(), QStringLiteral("Gas"));
  Shoot(&page, "process_twophase.png");
}

void TestProcessPages::liquidPropertiesDialog() {
  TProcessPage_Liquid page(nullptr, Use("Liquid"));
  xProcessDetails& d = page.Details();
  TfrmLiquidProperties dialog(nullptr, page.Args, d.Liquid, d.UnitPress, d.UnitTemp);
  QCOMPARE(dialog.PageControl->count(), 5);
  QCOMPARE(dialog.PageControl->tabText(4), QStringLiteral("Speed of Sound"));
  QCOMPARE(dialog.gridGeneral->item(0, 1)->text(), QStringLiteral("Water"));
  QCOMPARE(dialog.gridGeneral->item(1, 1)->text(), QStringLiteral("374"));  // 647.096 K in °C
  // An empty name is refused and the dialog stays.
  dialog.gridGeneral->item(0, 1)->setText(QString());
  dialog.accept();
  QCOMPARE(dialog.result(), int(QDialog::Rejected));
  QCOMPARE(dialogs.Take().back(), std::string("Information: Enter a name for the fluid."));
  dialog.gridGeneral->item(0, 1)->setText(QStringLiteral("Cooling water"));
  dialog.PageControl->setCurrentIndex(1);
  Shoot(&dialog, "liquid_properties.png");
  dialog.accept();
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  QCOMPARE(dialog.Record().name, std::string("Cooling water"));
  QVERIFY(dialog.Record().modified);
}

void TestProcessPages::gasPropertiesDialog() {
  TProcessPage_Gas page(nullptr, Use("Gas"));
  xProcessDetails& d = page.Details();
  TfrmGasProperties dialog(nullptr, page.Args, d.Gas, d.UnitPress, d.UnitTemp);
  QCOMPARE(dialog.PageControl->count(), 3);
  QCOMPARE(dialog.gridGeneral->rowCount(), 5);
  QCOMPARE(dialog.gridGeneral->item(1, 1)->text(), QStringLiteral("374"));  // 647.096 K in °C
  QCOMPARE(dialog.gridGeneral->item(3, 0)->text(), QStringLiteral("Specific Heat Ratio"));
  dialog.PageControl->setCurrentIndex(1);
  Shoot(&dialog, "gas_properties.png");
}

QTEST_MAIN(TestProcessPages)
#include "test_process_pages.moc"
