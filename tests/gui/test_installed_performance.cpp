// The Installed Performance window of the results page on the liquid
// fixture item: the line fitted from the conditions, a pump table typed in,
// refusals, and an alternative applied as the chosen valve; each leaving a
// screenshot.
#include <QAreaSeries>
#include <QLineSeries>
#include <QTest>
#include <QValueAxis>

#include <cmath>
#include <memory>
#include <sstream>

#include "GuiFixtureItem.h"
#include "trim/fPlatesPage.h"
#include "wizard/fInstalledPerformance.h"
#include "wizard/fResultsPage.h"

namespace {

/// The liquid fixture item sized on its results page, as the wizard leaves it.
struct SizedItem : xGuiFixtureItem {
  SizedItem() : xGuiFixtureItem("sizing_liquid.xml") {
    { TPlatesPage plates(nullptr, args); }
    page = std::make_unique<TResultsPage_Liquid>(nullptr, args);
  }
  /// The page's own valve choice, as its button hands it to the window.
  TfrmInstalledPerformance::xApplyValve Apply() { return page->InstalledValveChoice(); }

  std::unique_ptr<TResultsPage_Liquid> page;
};

/// True for 1, 2, 2.5 or 5 times a power of ten.
bool Round(double step) {
  const double decade = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
  for (const double m : {1.0, 2.0, 2.5, 5.0})
    if (std::fabs(step - m * decade) <= 1e-9 * step) return true;
  return false;
}

QLineSeries* Line(TChart* chart, int index) {
  return qobject_cast<QLineSeries*>(chart->chart()->series().at(index));
}

}  // namespace

class TestInstalledPerformance : public QObject {
  Q_OBJECT

 private slots:
  void fromTheConditionsShowsTheFitTheBandAndTheSystemCurves();
  void aPumpTableTypedInIsAnalysedAndKept();
  void inputsTheLineCannotTakeAreRefusedAndNothingIsKept();
  void anAlternativeAppliedBecomesTheChosenValve();
  void aGasItemWhoseConditionsCannotGiveTheLineAsksForIt();
  void aKeptLineThatCannotBeReadIsSaidAndCanBeGivenAnew();
};

void TestInstalledPerformance::fromTheConditionsShowsTheFitTheBandAndTheSystemCurves() {
  SizedItem item;
  QCOMPARE(item.page->btnInstalled->text(), QStringLiteral("Installed Performance"));
  TfrmInstalledPerformance window(nullptr, item.args, item.Apply());
  QCOMPARE(window.windowTitle(), QStringLiteral("Installed Performance"));
  QVERIFY(window.Analysed);
  QVERIFY(window.Analysis.fitted);
  QCOMPARE(window.cboSystem->currentText(), QStringLiteral("From conditions"));
  QVERIFY(window.edtSupply->isHidden());
  // The window shows what the core works out for the item, sentence by sentence.
  const rInstalledRules rules = ReadInstalledRules(*item.args.DBConnection);
  const rInstalledVerdict verdict = InstalledVerdict(AnalyseInstalledItem(item.args), rules);
  QStringList sentences;
  for (const std::string& s : verdict.broken) sentences << QString::fromStdString(s);
  for (const std::string& s : verdict.warnings)
    sentences << QStringLiteral("Warning: ") + QString::fromStdString(s);
  if (sentences.isEmpty()) sentences << QStringLiteral("Every rule holds.");
  QCOMPARE(window.lblVerdict->text(), sentences.join(QLatin1Char('\n')));
  QLineSeries* installed = Line(window.chartFlow, 1);
  QVERIFY(installed);
  QCOMPARE(installed->count(), 101);
  QCOMPARE(installed->at(100).y(), 100.0);

  // The acceptable gain is a shaded band from 0.5 to 3.0, not two lines.
  auto* band = qobject_cast<QAreaSeries*>(window.chartGain->chart()->series().at(0));
  QVERIFY(band);
  QCOMPARE(band->lowerSeries()->at(0).y(), rules.gainLow);
  QCOMPARE(band->upperSeries()->at(1).y(), rules.gainHigh);
  QVERIFY(band->brush().style() != Qt::NoBrush);
  // Round ticks: a 1, 2, 2.5 or 5 step from 0 and a top on a tick.
  QValueAxis* gainAxis = window.chartGain->AxisY();
  QCOMPARE(gainAxis->tickType(), QValueAxis::TicksDynamic);
  QCOMPARE(gainAxis->tickAnchor(), 0.0);
  QVERIFY2(Round(gainAxis->tickInterval()), qPrintable(QString::number(gainAxis->tickInterval())));
  const double ticks = gainAxis->max() / gainAxis->tickInterval();
  QVERIFY(std::fabs(ticks - std::round(ticks)) < 1e-9);
  QVERIFY(gainAxis->max() >= rules.gainHigh);

  // The system curves in bar against m³/hr: supply a − b, losses
  // (Rup + Rdn)·Q², the valve drop between them, 41 points each.
  const rSystemFit& fit = window.Analysis.fit;
  QCOMPARE(Line(window.chartSystem, 0)->count(), 41);
  QVERIFY(std::fabs(Line(window.chartSystem, 0)->at(0).y() - (fit.a - fit.b) / 100) < 1e-9);
  const QPointF last = Line(window.chartSystem, 1)->at(40);
  QVERIFY(std::fabs(last.y() - (fit.Rup + fit.Rdn) * last.x() * last.x() / 100) < 1e-9);
  QVERIFY(last.x() >= window.Analysis.curve.Qopen);
  // The fit and each condition's residuals.
  QVERIFY(!window.gridFit->isHidden());
  QCOMPARE(window.gridFit->rowCount(), 3);
  QVERIFY(window.lblFit->text().startsWith(QStringLiteral("Fitted through the conditions: p1 = ")));
  QCOMPARE(window.gridFit->item(0, 3)->text(),
           QString::fromStdString(SigFigText(3, fit.inletResidual[0] / 100)));

  QCOMPARE(window.gridAlternatives->rowCount(), static_cast<int>(window.Alternatives.size()));
  QVERIFY(window.gridAlternatives->rowCount() >= 2);
  bool chosen = false;
  for (int row = 0; row < window.gridAlternatives->rowCount(); ++row)
    chosen = chosen || window.gridAlternatives->item(row, 0)->text().endsWith(QStringLiteral(" (chosen)"));
  QVERIFY2(chosen, "the chosen valve is among the alternatives");

  // What was seen is kept in the item: the line (from the conditions) and the verdict.
  const pugi::xml_node section = item.Process().child("installed");
  QCOMPARE(ReadChildText(section, "system"), std::string("conditions"));
  const rInstalledSummary summary = ReadInstalledSummary(item.args);
  QCOMPARE(summary.broken, verdict.broken);
  QCOMPARE(summary.valve, ReadChildText(item.Process().child("valve"), "name") + " " +
                              ReadChildText(item.Process().child("valve"), "size"));
  QVERIFY(item.dialogs.Log().empty());
  Shot(window, "installed_performance.png");

  // Looking again at what is kept changes nothing, so the wizard has nothing to ask.
  std::ostringstream before, after;
  item.Process().print(before);
  { TfrmInstalledPerformance again(nullptr, item.args, item.Apply()); }
  item.Process().print(after);
  QCOMPARE(after.str(), before.str());
}

void TestInstalledPerformance::aPumpTableTypedInIsAnalysedAndKept() {
  SizedItem item;
  TfrmInstalledPerformance window(nullptr, item.args, item.Apply());
  window.cboSystem->setCurrentIndex(2);  // "Pump table"
  QCOMPARE(window.cboSystem->currentText(), QStringLiteral("Pump table"));
  QVERIFY(!window.gridPump->isHidden());
  QVERIFY(window.edtSupply->isHidden());
  // A pump from 9 bar at no flow to 6.3 bar at 250 m³/hr, 1 bar static, the
  // line losing 1.5 bar at 180 m³/hr: k = 150/180² kPa/(m³/h)².
  const double table[][2] = {{0, 9}, {100, 8.6}, {200, 7.4}, {250, 6.3}};
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 2; ++column)
      window.gridPump->setItem(row, column,
                               new QTableWidgetItem(QString::number(table[row][column])));
  window.edtStatic->setText(QStringLiteral("1"));
  window.cboLoss->setCurrentIndex(1);  // "Drop at a flow"
  QVERIFY(!window.edtLossFlow->isHidden());
  window.edtLoss->setText(QStringLiteral("1.5"));
  window.edtLossFlow->setText(QStringLiteral("180"));
  QTest::mouseClick(window.btnAnalyse, Qt::LeftButton);
  QVERIFY2(window.Analysed, qPrintable(window.lblVerdict->text()));
  QVERIFY(!window.Analysis.fitted);
  QVERIFY(window.gridFit->isHidden());
  // The supply at no flow is the pump's 900 kPa less the 100 kPa static.
  const double k = 150.0 / (180 * 180);
  QVERIFY(std::fabs(window.Analysis.systemCurve.front().supply - 800) < 1e-9);
  for (const rSystemCurvePoint& p : window.Analysis.systemCurve)
    QVERIFY(std::fabs(p.losses - k * p.Q * p.Q) < 1e-9);
  QVERIFY(std::fabs(Line(window.chartSystem, 0)->at(0).y() - 8) < 1e-9);  // in bar

  // Kept in the item, in its units, and read back as typed.
  const rInstalledInputs stored = ReadInstalledInputs(item.args);
  QCOMPARE(stored.system, eInstalledSystem::Pump);
  QCOMPARE(stored.pump.size(), std::size_t{4});
  QVERIFY(std::fabs(stored.pump[2][1] - 740) < 1e-9);
  QVERIFY(std::fabs(stored.staticHead - 100) < 1e-9);
  QVERIFY(stored.loss.atFlow);
  QVERIFY(std::fabs(stored.loss.K() - k) < 1e-15);
  QCOMPARE(ReadChildText(item.Process().child("installed"), "system"), std::string("pump"));
  // A window opened again shows the kept line.
  TfrmInstalledPerformance again(nullptr, item.args, item.Apply());
  QCOMPARE(again.cboSystem->currentText(), QStringLiteral("Pump table"));
  QCOMPARE(again.gridPump->item(3, 1)->text(), QStringLiteral("6.3"));
  QCOMPARE(again.edtLossFlow->text(), QStringLiteral("180"));
  QVERIFY(std::fabs(again.Analysis.curve.Qopen - window.Analysis.curve.Qopen) < 1e-9);
  QVERIFY(item.dialogs.Log().empty());
  Shot(window, "installed_performance_pump.png");
}

void TestInstalledPerformance::inputsTheLineCannotTakeAreRefusedAndNothingIsKept() {
  SizedItem item;
  TfrmInstalledPerformance window(nullptr, item.args, item.Apply());
  const std::string kept = ReadChildText(item.Process().child("installed"), "system");
  // A pump row without a rise.
  window.cboSystem->setCurrentIndex(2);
  window.gridPump->setItem(0, 0, new QTableWidgetItem(QStringLiteral("0")));
  window.gridPump->setItem(0, 1, new QTableWidgetItem(QStringLiteral("lots")));
  QTest::mouseClick(window.btnAnalyse, Qt::LeftButton);
  QCOMPARE(item.dialogs.Take(),
           std::vector<std::string>{"Error: Pump table row 1 needs a flow and a rise, both numbers."});
  QVERIFY(window.Analysed);  // the analysis shown is still the one kept
  // A supply the static head takes whole leaves the valve nothing: said in
  // words, with what to do, and the item keeps its line.
  window.cboSystem->setCurrentIndex(1);
  window.edtSupply->setText(QStringLiteral("2"));
  window.edtStatic->setText(QStringLiteral("3"));
  QTest::mouseClick(window.btnAnalyse, Qt::LeftButton);
  QVERIFY(!window.Analysed);
  QVERIFY2(window.lblVerdict->text().startsWith(
               QStringLiteral("The line leaves the valve no pressure drop at no flow.\nChoose the system")),
           qPrintable(window.lblVerdict->text()));
  QCOMPARE(window.gridAlternatives->rowCount(), 0);
  QCOMPARE(ReadChildText(item.Process().child("installed"), "system"), kept);
}

void TestInstalledPerformance::anAlternativeAppliedBecomesTheChosenValve() {
  SizedItem item;
  TfrmInstalledPerformance window(nullptr, item.args, item.Apply());
  QVERIFY(!window.btnApply->isHidden());
  QVERIFY(!window.btnApply->isEnabled());
  // The first analysed alternative that is not the chosen valve.
  int row = -1;
  for (std::size_t i = 0; i < window.Alternatives.size() && row < 0; ++i)
    if (!window.Alternatives[i].chosen && window.Alternatives[i].refusal.empty())
      row = static_cast<int>(i);
  QVERIFY(row >= 0);
  const rInstalledAlternative alternative = window.Alternatives[static_cast<std::size_t>(row)];
  window.gridAlternatives->selectRow(row);
  QVERIFY(window.btnApply->isEnabled());
  item.management->SetTrimReset(false);
  QTest::mouseClick(window.btnApply, Qt::LeftButton);
  QVERIFY(item.dialogs.Log().empty());
  // The item now carries that valve, sized as the two lists of the page
  // would size it, and is marked as they mark it.
  const pugi::xml_node valve = item.Process().child("valve");
  QCOMPARE(ReadChildText(valve, "size"), alternative.size);
  QCOMPARE(ReadChildText(valve, "maxcv"), alternative.maxCv);
  QCOMPARE(item.page->Results->SelectedSize, alternative.size);
  QCOMPARE(item.page->listValveSize->currentText().toStdString(), alternative.size);
  QCOMPARE(item.page->listValveCv->currentIndex(), item.page->Results->SelectedCv);
  QCOMPARE(item.page->Results->CvList.at(static_cast<std::size_t>(item.page->Results->SelectedCv)),
           alternative.maxCv);
  QVERIFY(!item.management->ValveRecalc());
  QVERIFY(item.management->TrimReset());
  // The window analyses the new valve: its row is the chosen one, with the
  // verdict the alternatives gave it, and the kept verdict names it.
  int chosen = 0;
  for (const rInstalledAlternative& a : window.Alternatives)
    if (a.chosen) {
      ++chosen;
      QCOMPARE(a.maxCv, alternative.maxCv);
      QCOMPARE(a.verdict.broken, alternative.verdict.broken);
    }
  QCOMPARE(chosen, 1);
  QCOMPARE(window.Verdict.broken, alternative.verdict.broken);
  QCOMPARE(ReadInstalledSummary(item.args).valve, ReadChildText(valve, "name") + " " + alternative.size);
}

void TestInstalledPerformance::aGasItemWhoseConditionsCannotGiveTheLineAsksForIt() {
  xGuiFixtureItem item("sizing_gas.xml");
  { TPlatesPage plates(nullptr, item.args); }
  TResultsPage_Gas page(nullptr, item.args);
  TfrmInstalledPerformance window(nullptr, item.args);
  // 40, 38 and 36 bar(g) at 30000, 20000 and 8000 Sm³/hr: the inlet
  // pressure rises with the flow, which no line through a resistance does.
  QVERIFY(!window.Analysed);
  QVERIFY2(window.lblVerdict->text().startsWith(QStringLiteral(
               "The inlet pressure rises with the flow across the conditions (a negative upstream "
               "resistance), so the line cannot be fitted from them; give the system: source and "
               "sink pressures and the line losses either side of the valve.\nChoose the system "
               "below (source and sink pressures, the line losses either side) and press "
               "Analyse.")),
           qPrintable(window.lblVerdict->text()));
  QVERIFY(window.btnApply->isHidden());  // opened without the page's valve choice
  QCOMPARE(window.cboSystem->count(), 2);
  // The line given as a gas line: 42 bar(g) at the source, 19 bar(g) at the
  // sink, 1 bar lost upstream at 30000 Sm³/hr and nothing downstream.
  window.cboSystem->setCurrentIndex(1);
  QCOMPARE(window.cboSystem->currentText(), QStringLiteral("Source and sink"));
  QVERIFY(!window.edtLossDown->isHidden());
  QVERIFY(window.gridPump->isHidden());
  window.edtSupply->setText(QStringLiteral("42"));
  window.edtStatic->setText(QStringLiteral("19"));
  window.cboLoss->setCurrentIndex(1);
  window.edtLoss->setText(QStringLiteral("1"));
  window.edtLossDown->setText(QStringLiteral("0"));
  window.edtLossFlow->setText(QStringLiteral("30000"));
  QTest::mouseClick(window.btnAnalyse, Qt::LeftButton);
  QVERIFY2(window.Analysed, qPrintable(window.lblVerdict->text()));
  QVERIFY(window.Analysis.gas);
  // 2300 kPa between source and sink; 100 kPa upstream at 30000 Sm³/hr,
  // which is 30000·101.325·17.74/(8.314·288.15) = 22509.3 kg/h.
  const double k = 100 / (22509.34 * 22509.34);
  QVERIFY(std::fabs(window.Analysis.systemCurve.front().supply - 2300) < 1e-6);
  const rSystemCurvePoint& last = window.Analysis.systemCurve.back();
  QVERIFY(std::fabs(last.losses - k * last.Q * last.Q) < 1e-6 * last.losses);
  QVERIFY(window.Analysis.points[0].travel > window.Analysis.points[2].travel);
  QVERIFY(window.gridAlternatives->rowCount() >= 1);
  const rInstalledInputs stored = ReadInstalledInputs(item.args);
  QCOMPARE(stored.system, eInstalledSystem::Line);
  QVERIFY(std::fabs(stored.source - (4200 + 101.325)) < 1e-6);
  QVERIFY(std::fabs(stored.upstream.K() - k) < 1e-6 * k);
  Shot(window, "installed_performance_gas.png");
}

void TestInstalledPerformance::aKeptLineThatCannotBeReadIsSaidAndCanBeGivenAnew() {
  SizedItem item;
  pugi::xml_document section;
  QVERIFY(section.load_string("<installed><system>supply</system><supply>lots</supply></installed>"));
  item.Process().append_copy(section.first_child());
  TfrmInstalledPerformance window(nullptr, item.args, item.Apply());
  QVERIFY(!window.Analysed);
  QVERIFY2(window.lblVerdict->text().startsWith(
               QStringLiteral("process/installed/supply holds 'lots', which is not a number.")),
           qPrintable(window.lblVerdict->text()));
  window.cboSystem->setCurrentIndex(0);
  QTest::mouseClick(window.btnAnalyse, Qt::LeftButton);
  QVERIFY(window.Analysed);
  QCOMPARE(ReadChildText(item.Process().child("installed"), "system"), std::string("conditions"));
  QVERIFY(!item.Process().child("installed").child("supply"));
}

QTEST_MAIN(TestInstalledPerformance)
#include "test_installed_performance.moc"
