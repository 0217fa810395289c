// The actuator page drawn off screen on a small liquid item: the lists and
// cells it fills, the force field, a change of fail action, and its picture.
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <pugixml.hpp>

#include "ScriptedDialogs.h"
#include "actuator/fActuatorPage.h"
#include "actuator/uLinearActuator.h"
#include "item/uItemDocument.h"
#include "item/uPageManagement.h"
#include "platform/uProgramFolders.h"
#include "reference/uConverters.h"
#include "wizard/fCellGrid.h"

namespace {

// Kept as plain literals: the meta-object compiler reads this file.
const char* kItem =
    "<xml><item><process>\n"
    "  <phase>Liquid</phase><flowdirn>Under</flowdirn><prating>ASME 300#</prating>\n"
    "  <atmpressure>1.01325</atmpressure><maxp>20</maxp><maxt>120</maxt>\n"
    "  <conditions>\n"
    "    <condition><p1>18</p1><p2>6</p2><temp>120</temp></condition>\n"
    "    <condition><p1>16</p1><p2>9</p2><temp>90</temp></condition>\n"
    "  </conditions>\n"
    "  <units><pressure>bar(g)</pressure><temp>°C</temp><force>N</force><distance>mm</distance>\n"
    "    <airsupply>bar(g)</airsupply></units>\n"
    "  <valve><name>G30-3x3</name><size>3\"</size><stdact>PA-200</stdact><stroke>38</stroke>\n"
    "    <seatdia>76</seatdia><stemdia>19.1</stemdia><pbstemdia>19.1</pbstemdia><pbsleevedia>79</pbsleevedia></valve>\n"
    "  <management><actuatorreset>true</actuatorreset><actuatorrecalc>true</actuatorrecalc></management>\n"
    "  <actuator><psupply>5</psupply><shutoff>Class IV</shutoff></actuator>\n"
    "</process></item></xml>\n";

}  // namespace

class TestActuatorPage : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    SetProgramFolder(DORVIK_BIN_DIR);
    db_ = std::make_unique<xDBConnection>(ReferenceDatabasePath());
  }
  void init() {
    QVERIFY(doc_.load_string(kItem));
    LocaliseNumbers(doc_.document_element());
    args_.DBConnection = db_.get();
    args_.Units = CreateUnits(*db_);
    args_.Item = doc_.document_element().child("item");
    management_ = std::make_unique<xPageManagement>(args_.Item, nullptr);
    args_.Management = management_.get();
    args_.Dialogs = &dialogs_;
  }

  void opensWithANewSizingFromTheCatalogue() {
    TActuatorPage page(nullptr, args_);
    QCOMPARE(page.listFailAction->currentText(), QStringLiteral("Fail Closed"));
    QCOMPARE(page.listActSize->currentText(), QStringLiteral("PA-200"));
    QCOMPARE(page.listShutOffClass->currentText(), QStringLiteral("Class IV"));
    QVERIFY(!page.lblActModel->text().isEmpty());
    QCOMPARE(page.lblActAction->text(), QStringLiteral("Single Acting"));
    // Shut-off: the highest inlet pressure, already gauge.
    QCOMPARE(page.gridInput->Cell(0, 0)->val, 18.0);
    QVERIFY(page.gridThrust->Cell(0, 0)->val > 0);
    QVERIFY(!management_->ActuatorReset());
    // The closed valve's opening stroke: air up, shown with its value.
    QLabel* air = page.Force[ForceRow::ClosedOpening][ForceCol::Air];
    QVERIFY(air && !air->pixmap().isNull());
    QVERIFY(air->toolTip().endsWith(QStringLiteral(" N")));
    // The value stands beside the arrow as well, in the force unit.
    QCOMPARE(page.ForceValue[ForceRow::ClosedOpening][ForceCol::Air]->text(), air->toolTip());
    QVERIFY(dialogs_.Log().empty());
  }

  void aFailActionChangeRebuildsTheCatalogueAndSizesAgain() {
    TActuatorPage page(nullptr, args_);
    const int noFail = page.listFailAction->findText(QStringLiteral("Fail None"));
    QVERIFY(noFail >= 0);
    page.listFailAction->setCurrentIndex(noFail);
    emit page.listFailAction->activated(noFail);
    QCOMPARE(page.listActType->currentText(), QStringLiteral("Double Acting Piston"));
    QCOMPARE(page.listActSize->currentText(), QStringLiteral("PA-200"));  // the size is kept
    QCOMPARE(page.lblActAction->text(), QStringLiteral("Double Acting"));
    const pugi::xml_node actuator = args_.Item.child("process").child("actuator");
    QCOMPARE(QString::fromStdString(ReadChildText(actuator, "failaction")), QStringLiteral("Fail None"));
    // No spring: the air failure columns are empty.
    QVERIFY(page.Force[ForceRow::OpenAirFailure][ForceCol::Nett]->pixmap().isNull());
  }

  void sizeActuatorLeavesNoPossibleProblemAndShowsEveryValue() {
    TActuatorPage page(nullptr, args_);
    QTest::mouseClick(page.btnSizeActuator, Qt::LeftButton);
    QVERIFY(dialogs_.Log().empty());
    const pugi::xml_node actuator = args_.Item.child("process").child("actuator");
    QCOMPARE(page.listActSize->currentText(), QString::fromStdString(ReadChildText(actuator, "size")));
    QCOMPARE(page.listActSpring->currentText(), QString::fromStdString(ReadChildText(actuator, "spring")));
    for (int row = 1; row <= ForceRow::Count; ++row)
      for (int col = 1; col <= ForceCol::Count; ++col) {
        QLabel* value = page.ForceValue[row][col];
        if (!value) continue;
        const rForceShown shown = page.Logic().ShownForce(row, col);
        QVERIFY2(shown.colour != 2, qPrintable(QStringLiteral("row %1 column %2").arg(row).arg(col)));
        QCOMPARE(value->text(), shown.visible ? QString::fromStdString(shown.hint) : QString());
        if (shown.visible && col == ForceCol::Seat) QVERIFY(value->text().endsWith(QStringLiteral(" N/mm")));
      }
    page.resize(1180, 620);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QDir().mkpath(QStringLiteral(DORVIK_ARTEFACTS_DIR));
    QVERIFY(page.grab().save(QStringLiteral(DORVIK_ARTEFACTS_DIR "/actuator_sized.png")));
  }

  void withoutASufficientActuatorTheLargestIsKeptAndItsProblemsShown() {
    // 1 bar(g) of air leaves nothing to throttle with against the spring.
    WriteText(args_.Item.child("process").child("actuator").child("psupply"), "1");
    TActuatorPage page(nullptr, args_);
    dialogs_.Take();
    QTest::mouseClick(page.btnSizeActuator, Qt::LeftButton);
    QCOMPARE(page.listActSize->currentText(), QStringLiteral("PA-600"));
    QCOMPARE(page.listActSpring->currentText(), QStringLiteral("Heavy"));
    QCOMPARE(dialogs_.Log().size(), std::size_t{1});
    QVERIFY(dialogs_.Log()[0].rfind("Warning: No Spring Return Piston actuator of the catalogue holds", 0) == 0);
    QVERIFY(dialogs_.Log()[0].find("Throttling: Air") != std::string::npos);
    QLabel* air = page.Force[ForceRow::Throttling][ForceCol::Air];
    QVERIFY(!air->pixmap().isNull());
    const rForceShown shown = page.Logic().ShownForce(ForceRow::Throttling, ForceCol::Air);
    QCOMPARE(shown.colour, 2);
    QCOMPARE(page.ForceValue[ForceRow::Throttling][ForceCol::Air]->text(), QStringLiteral("0 N"));
  }

  void screenshot() {
    TActuatorPage page(nullptr, args_);
    page.resize(1180, 620);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QDir().mkpath(QStringLiteral(DORVIK_ARTEFACTS_DIR));
    QVERIFY(page.grab().save(QStringLiteral(DORVIK_ARTEFACTS_DIR "/actuator.png")));
  }

 private:
  std::unique_ptr<xDBConnection> db_;
  pugi::xml_document doc_;
  xPageArgs args_;
  std::unique_ptr<xPageManagement> management_;
  xScriptedDialogs dialogs_;
};

QTEST_MAIN(TestActuatorPage)
#include "test_actuator_page.moc"
