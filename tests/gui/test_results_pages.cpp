// The plates page, the results pages, the valve summary and the
// characteristic viewer on fixture items, each leaving a screenshot.
#include <QCategoryAxis>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineSeries>
#include <QTest>

#include <algorithm>
#include <memory>

#include "GuiFixtureItem.h"
#include "item/uItemDocument.h"
#include "item/uPageManagement.h"
#include "platform/uProgramFolders.h"
#include "reference/uConverters.h"
#include "trim/fPlatesPage.h"
#include "wizard/fCharacteristic.h"
#include "wizard/fResultsPage.h"
#include "wizard/fValveSummary.h"

namespace {

using Item = xGuiFixtureItem;

}  // namespace

// Each slot loads a fixture item through xGuiFixtureItem, builds one or more pages on it, checks
// the widgets against what the item's XML holds, and most slots save a screenshot under the given
// file name.
class TestResultsPages : public QObject {
  Q_OBJECT

 private slots:
  void platesPageSizesTwoPlates();
  // Each row gives the fixture to load, the screenshot name and the expected ConditionGrid row
  // count: 17 rows for the liquid and gas pages, 21 for the two-phase page.
  void resultsPagesShowTheSizedValve_data();
  void resultsPagesShowTheSizedValve();
  void valveSummaryEditsABespokeValve();
  void characteristicViewerShowsThePicture();
  void resultsPageShowsTheNoiseSpectrumOfTheSelectedCondition();
  void figuresBeyondTheirLimitsAreRedAndNamed();
};

// Choosing a plate count on the plates page is written straight into process/plates and reshapes
// both grids; the change also raises the valve-reset flag.
void TestResultsPages::platesPageSizesTwoPlates() {
  Item item("sizing_gas.xml");
  TPlatesPage page(nullptr, item.args);
  QCOMPARE(page.listNumberofPlates->isEnabled(), true);
  // Index 2 must hold the entry stored as "2", as the read-back on the next line requires.
  page.listNumberofPlates->setCurrentIndex(2);
  QCOMPARE(ReadChildText(item.Process().child("plates"), "number"), std::string("2"));
  // Two plates give two plate columns, and a second plate node with a size is written; the
  // pressures grid keeps 5 columns.
  QCOMPARE(page.gridPlates->columnCount(), 2);
  QCOMPARE(page.gridPressures->columnCount(), 5);
  QVERIFY(!ReadChildText(item.Process().child("plates").child("plate2"), "size").empty());
  // Changing the plates sets the management flag that the valve must be reset.
  QVERIFY(item.management->ValveReset());
  page.resize(760, 520);
  Shot(page, "plates.png");
  // An empty log means no message box was raised while the page was built or changed.
  QVERIFY(item.dialogs.Log().empty());
}

void TestResultsPages::resultsPagesShowTheSizedValve_data() {
  QTest::addColumn<QString>("fixture");
  QTest::addColumn<QString>("shot");
  QTest::addColumn<int>("rows");
  QTest::newRow("liquid") << "sizing_liquid.xml" << "results_liquid.png" << 17;
  QTest::newRow("gas") << "sizing_gas.xml" << "results_gas.png" << 17;
  QTest::newRow("two-phase") << "sizing_twophase.xml" << "results_twophase.png" << 21;
}

void TestResultsPages::resultsPagesShowTheSizedValve() {
  QFETCH(QString, fixture);
  QFETCH(QString, shot);
  QFETCH(int, rows);
  Item item(fixture.toStdString().c_str());
  { TPlatesPage plates(nullptr, item.args); }
  // The stored phase picks the results page subclass: "Liquid" and "Gas" get their own pages, and
  // any other text gets the two-phase page. The plates page above is built and destroyed in its
  // own scope first, so its constructor has already run on the item.
  const std::string phase = ReadChildText(item.Process(), "phase");
  std::unique_ptr<TResultsPage> page;
  if (phase == "Liquid") page = std::make_unique<TResultsPage_Liquid>(nullptr, item.args);
  else if (phase == "Gas") page = std::make_unique<TResultsPage_Gas>(nullptr, item.args);
  else page = std::make_unique<TResultsPage_TwoPhase>(nullptr, item.args);
  // A pugixml node is a handle into the document, so the reads of this node at the end see the
  // size the page writes.
  const pugi::xml_node valve = item.Process().child("valve");
  QCOMPARE(page->listValveSize->currentText().toStdString(), ReadChildText(valve, "size"));
  QCOMPARE(page->DBTextModel->text().toStdString(), ReadChildText(valve, "name"));
  QCOMPARE(page->ConditionGrid->rowCount(), rows);
  // With three stored conditions the grid must have 4 columns.
  const int conditions = static_cast<int>(item.Process().child("conditions").select_nodes("condition").size());
  QCOMPARE(page->ConditionGrid->columnCount(), conditions + 1);
  // The opening row shows the stored opening as the item shows it.
  const int openRow = rows - 4;
  // openRow is rows - 4: row 13 on the liquid and gas pages and row 17 on the two-phase page.
  // Column 0 is checked against the first condition's stored opening.
  QCOMPARE(page->ConditionGrid->Cell(openRow, 0)->Display(),
           ReadChildDisplay(item.Process().child("conditions").child("condition"), "percentopen"));
  QVERIFY(item.dialogs.Log().empty());
  page->resize(900, 640);
  Shot(*page, shot.toLatin1().constData());

  // Choosing the largest size recalculates and, for liquid and gas, marks the
  // actuator (the two-phase page leaves the flags, as `dorvik size` does).
  item.management->SetActuatorReset(false);
  // The actuator-reset flag is cleared just before this, so the final check sees only what the
  // size change sets.
  const int last = page->listValveSize->count() - 1;
  page->listValveSize->setCurrentIndex(last);
  // In Qt, setCurrentIndex does not emit textActivated, so the signal is emitted by hand to run
  // the page's size handler as a user pick would.
  emit page->listValveSize->textActivated(page->listValveSize->itemText(last));
  QCOMPARE(QString::fromStdString(ReadChildText(valve, "size")), page->listValveSize->itemText(last));
  // The expected flag is true for "Liquid" and "Gas" and false only when the phase text is "Two
  // Phase".
  QCOMPARE(item.management->ActuatorReset(), phase != "Two Phase");
}

void TestResultsPages::valveSummaryEditsABespokeValve() {
  Item item("sizing_liquid.xml");
  { TPlatesPage plates(nullptr, item.args); }
  { TResultsPage_Liquid page(nullptr, item.args); }
  const pugi::xml_node valve = item.Process().child("valve");
  // The bespoke flag is written before the dialog is built, so the dialog opens with the Cv cells
  // editable.
  WriteBoolean(valve.child("bespoke"), true);
  TValveSummary dialog(nullptr, item.args);
  // Row 0 (the standard Cv) can be typed in, while row 2 (the actual Cv) is derived and read-only.
  QVERIFY(dialog.gridCv->Cell(0, 0)->editable);
  QVERIFY(!dialog.gridCv->Cell(2, 0)->editable);
  dialog.gridCv->StoreTyped(0, 0, QStringLiteral("150"));
  // Without combination trim Actual = Standard × factorcv × percentcv ÷ 100 = 150.
  QCOMPARE(dialog.gridCv->Cell(2, 0)->val, 150.0);
  dialog.resize(760, 560);
  Shot(dialog, "valve_summary.png");
  // Accepting the dialog writes the actual Cv to valve/maxcv, which the last check reads.
  dialog.OKBtnClick();
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  QCOMPARE(ReadChildFloat(valve, "maxcv"), 150.0);
}

void TestResultsPages::characteristicViewerShowsThePicture() {
  Item item("sizing_liquid.xml");
  { TPlatesPage plates(nullptr, item.args); }
  TResultsPage_Liquid page(nullptr, item.args);
  // The viewer takes the characteristic held by the results page's calculation, so the results
  // page must outlive the viewer.
  TfrmCharacteristic viewer(nullptr, page.Results->Characteristic);
  QVERIFY(viewer.Image1->HasPicture());
  QCOMPARE(viewer.windowTitle(), QStringLiteral("Characteristic"));
  Shot(viewer, "characteristic.png");
  // The grab renders the picture widget off screen. A pixel counts as curve red when red is above
  // 200 and green and blue are both below 90, and more than 200 such pixels are required.
  const QImage image = viewer.Image1->grab().toImage();
  int red = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() > 200 && c.green() < 90 && c.blue() < 90) ++red;
    }
  QVERIFY2(red > 200, "the red characteristic curve is drawn");
}

void TestResultsPages::resultsPageShowsTheNoiseSpectrumOfTheSelectedCondition() {
  Item item("sizing_liquid.xml");
  // FindOrAddChild creates the noisemethod node when the fixture lacks it. The method is set
  // before either page is built.
  FindOrAddChild(item.Process(), "noisemethod").text().set("IEC 60534-8-4:2015");
  { TPlatesPage plates(nullptr, item.args); }
  TResultsPage_Liquid page(nullptr, item.args);
  QCOMPARE(page.lblNoiseMethod->text(), QStringLiteral("Noise method: IEC 60534-8-4:2015"));
  QVERIFY(!page.chartSpectrum->isHidden());
  auto* line = qobject_cast<QLineSeries*>(page.chartSpectrum->chart()->series().at(0));
  QVERIFY(line);
  // The spectrum has 33 bands. Band 20 is sampled before and after the selection change to show
  // that the chart follows the selected condition column.
  QCOMPARE(line->count(), 33);
  const double first = line->at(20).y();
  page.ConditionGrid->setCurrentCell(0, 1);  // the second condition
  QVERIFY(line->at(20).y() != first);
  // The first condition is selected again, so the axis checks below use its spectrum.
  page.ConditionGrid->setCurrentCell(0, 0);
  // Frequencies on a logarithmic axis labelled in Hz; levels from 70 dB
  // below a top just above the loudest band.
  auto* axisX = qobject_cast<QCategoryAxis*>(page.chartSpectrum->AxisX());
  QVERIFY(axisX);
  QVERIFY(line->attachedAxes().contains(page.chartSpectrum->AxisX()));
  QVERIFY(axisX->categoriesLabels().contains(QStringLiteral("1k")));
  // The category "1k" ends at 3.0, which is log10(1000), so the x axis holds log10 of the
  // frequency.
  QCOMPARE(axisX->endValue(QStringLiteral("1k")), 3.0);
  double peak = -1e9;
  for (const QPointF& p : line->points()) peak = std::max(peak, p.y());
  const QValueAxis* axisY = page.chartSpectrum->AxisY();
  // The top of the y axis must lie 5 to 15 dB above the loudest band, and the span must be exactly
  // 70 dB.
  QVERIFY(axisY->max() >= peak + 5 && axisY->max() < peak + 15);
  QCOMPARE(axisY->max() - axisY->min(), 70.0);
  page.resize(900, 820);
  Shot(page, "results_noise_spectrum.png");

  // Back to the described method: the chart has nothing to show.
  FindOrAddChild(item.Process(), "noisemethod").text().set("Standard");
  // The recalculation flag is set before the second page is built on the changed method.
  item.management->SetValveRecalc(true);
  TResultsPage_Liquid standard(nullptr, item.args);
  QCOMPARE(standard.lblNoiseMethod->text(), QStringLiteral("Noise method: Standard"));
  QVERIFY(standard.chartSpectrum->isHidden());
}

void TestResultsPages::figuresBeyondTheirLimitsAreRedAndNamed() {
  // The liquid fixture sizes to the 4" G10-4x4 (maximum noise 85 dBA):
  // "Maximum flow" opens 86 %, above 85 %, which the calculation itself does
  // not mark; "Normal flow" and "Minimum flow" make 90.6 and 91.2 dBA.
  Item item("sizing_liquid.xml");
  { TPlatesPage plates(nullptr, item.args); }
  TResultsPage_Liquid page(nullptr, item.args);
  const pugi::xml_node first = item.Process().child("conditions").child("condition");
  QCOMPARE(ReadChildDisplay(first, "percentopen"), std::string("86"));
  // The opening carries no error attribute in the item, so the red mark on that cell is set by the
  // page, not stored by the calculation.
  QVERIFY(!first.child("percentopen").attribute("error"));
  const int openRow = page.ConditionGrid->rowCount() - 4;
  // Row 7 is the noise row, as its header check on the next line confirms.
  const int noiseRow = 7;
  QCOMPARE(page.ConditionGrid->verticalHeaderItem(noiseRow)->text(), QStringLiteral("Noise"));
  struct Expected {
    int column;
    bool openRed, noiseRed;
  };
  // Column 0 (Maximum flow) is red only for its opening, and columns 1 and 2 are red only for
  // their noise.
  for (const Expected& e : {Expected{0, true, false}, Expected{1, false, true},
                            Expected{2, false, true}}) {
    QCOMPARE(page.ConditionGrid->Cell(openRow, e.column)->error, e.openRed);
    QCOMPARE(page.ConditionGrid->Cell(noiseRow, e.column)->error, e.noiseRed);
  }
  QCOMPARE(page.ConditionGrid->item(openRow, 0)->toolTip(),
           QStringLiteral("% Open 86 % is above 85 %: no margin is left to open for more flow."));
  // Only a flagged cell carries a tooltip, and it repeats that cell's line of the limits label.
  QVERIFY(page.ConditionGrid->item(openRow, 1)->toolTip().isEmpty());
  QVERIFY(!page.lblLimits->isHidden());
  // The label holds one line per flagged condition, in condition order, joined with newlines.
  QCOMPARE(page.lblLimits->text(),
           QStringLiteral("Condition 1 (Maximum flow): % Open 86 % is above 85 %: no margin is left "
                          "to open for more flow.\n"
                          "Condition 2 (Normal flow): Noise 90.6 dBA is above the maximum noise of "
                          "85 dBA.\n"
                          "Condition 3 (Minimum flow): Noise 91.2 dBA is above the maximum noise of "
                          "85 dBA."));
  page.resize(900, 700);
  Shot(page, "results_limits.png");

  // A 6" body on the 4"-100mm inlet line is named for the valve, first.
  const int six = page.listValveSize->findText(QStringLiteral("6\""));
  // findText returns -1 when there is no match; > 0 also requires that 6" is not the first size in
  // the list.
  QVERIFY(six > 0);
  page.listValveSize->setCurrentIndex(six);
  emit page.listValveSize->textActivated(page.listValveSize->itemText(six));
  QVERIFY(page.lblLimits->text().startsWith(
      QStringLiteral("Valve size 6\" (150 mm) is larger than the inlet line 4\"-100mm.")));
}

// QTEST_MAIN builds the application object and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestResultsPages)
#include "test_results_pages.moc"
