// The chart of the wizard's dialogs, drawn off screen: titled axes, line and
// point series, axes that follow the data or stay fixed, labelled markers and
// the mapping between pixels and values that dragging a point needs.
#include <QDir>
#include <QTest>
#include <QValueAxis>

#include "wizard/fChart.h"

class TestChart : public QObject {
  Q_OBJECT

 private slots:
  void titlesAndSeries();
  void freeAxesFollowTheData_data();
  void freeAxesFollowTheData();
  void fixedAxesStay();
  void markedPointsCarryTheirLabels();
  void pixelsAndValuesMapBothWays();
  void screenshot();
};

void TestChart::titlesAndSeries() {
  TChart chart;
  chart.SetTitle(QStringLiteral("Cv vs %Open"));
  chart.SetAxisTitles(QStringLiteral("% Open"), QStringLiteral("% Cv"));
  QLineSeries* line = chart.AddLine(Qt::red);
  QScatterSeries* points = chart.AddPoints(Qt::black, 9);
  chart.SetPoints(line, {{0, 0}, {50, 20}, {100, 100}});
  chart.SetPoints(points, {{50, 20}});

  QCOMPARE(chart.chart()->title(), QStringLiteral("Cv vs %Open"));
  QCOMPARE(chart.AxisX()->titleText(), QStringLiteral("% Open"));
  QCOMPARE(chart.AxisY()->titleText(), QStringLiteral("% Cv"));
  QVERIFY(!chart.chart()->legend()->isVisible());
  QCOMPARE(line->count(), 3);
  QCOMPARE(line->color(), QColor(Qt::red));
  QCOMPARE(points->markerSize(), 9.0);
  QCOMPARE(line->attachedAxes().size(), 2);

  chart.ClearPoints();
  QCOMPARE(line->count(), 0);
  QCOMPARE(points->count(), 0);
}

void TestChart::freeAxesFollowTheData_data() {
  // Property tables: each axis holds the data, with round ends not far out.
  QTest::addColumn<QList<QPointF>>("data");
  QTest::newRow("density of water over temperature")
      << QList<QPointF>{{273, 999.8}, {373, 958.4}, {473, 864.7}};
  QTest::newRow("viscosity in Pa.s") << QList<QPointF>{{300, 8.5e-4}, {400, 2.2e-4}};
  // A gas whose vapour pressure is one value: a horizontal line from 0 K to
  // 1000 K still gets a vertical axis around it.
  QTest::newRow("constant curve") << QList<QPointF>{{0, 50}, {1000, 50}};
}

void TestChart::freeAxesFollowTheData() {
  QFETCH(QList<QPointF>, data);
  TChart chart;
  chart.SetPoints(chart.AddLine(Qt::blue), std::vector<QPointF>(data.begin(), data.end()));
  const auto check = [](const QValueAxis* axis, double min, double max) {
    const double span = max > min ? max - min : qAbs(min);
    return axis->min() < axis->max() && axis->min() <= min && axis->max() >= max &&
           axis->max() - axis->min() <= 3 * span;
  };
  double minX = data[0].x(), maxX = minX, minY = data[0].y(), maxY = minY;
  for (const QPointF& p : data) {
    minX = qMin(minX, p.x()), maxX = qMax(maxX, p.x());
    minY = qMin(minY, p.y()), maxY = qMax(maxY, p.y());
  }
  QVERIFY(check(chart.AxisX(), minX, maxX));
  QVERIFY(check(chart.AxisY(), minY, maxY));
}

void TestChart::fixedAxesStay() {
  TChart chart;
  chart.SetXRange(0, 100);
  chart.SetYRange(-0.01, 1.01);
  chart.SetPoints(chart.AddLine(Qt::blue), {{0, 0.2}, {50, 0.6}, {100, 0.9}});
  QCOMPARE(chart.AxisX()->min(), 0.0);
  QCOMPARE(chart.AxisX()->max(), 100.0);
  QCOMPARE(chart.AxisY()->min(), -0.01);
  QCOMPARE(chart.AxisY()->max(), 1.01);
}

void TestChart::markedPointsCarryTheirLabels() {
  TChart chart;
  chart.SetXRange(0, 100);
  chart.SetMarkedPoints({{30, 10}, {60, 40}}, {QStringLiteral("TP1"), QStringLiteral("TP2")});
  chart.SetMarkedPoints({{20, 5}, {50, 20}, {80, 60}},
                        {QStringLiteral("TP1"), QStringLiteral("TP2"), QStringLiteral("TP3")});
  QStringList labels;
  for (QAbstractSeries* series : chart.chart()->series()) {
    auto* points = qobject_cast<QScatterSeries*>(series);
    QVERIFY(points);
    QCOMPARE(points->count(), 1);
    QVERIFY(points->pointLabelsVisible());
    labels << points->pointLabelsFormat();
  }
  QCOMPARE(labels, (QStringList{"TP1", "TP2", "TP3"}));              // the earlier marks are gone
  QVERIFY(chart.AxisY()->min() <= 5 && chart.AxisY()->max() >= 60);  // the axis holds the marks
}

void TestChart::pixelsAndValuesMapBothWays() {
  TChart chart;
  chart.SetXRange(0, 100);
  chart.SetYRange(0, 100);
  chart.resize(697, 385);
  chart.show();
  QVERIFY(QTest::qWaitForWindowExposed(&chart));
  const QRectF area = chart.chart()->plotArea();
  QVERIFY(area.width() > 400 && area.height() > 200);

  const QPointF origin = chart.ValueToPixel({0, 0});
  const QPointF corner = chart.ValueToPixel({100, 100});
  QVERIFY(qAbs(origin.x() - area.left()) <= 1 && qAbs(origin.y() - area.bottom()) <= 1);
  QVERIFY(qAbs(corner.x() - area.right()) <= 1 && qAbs(corner.y() - area.top()) <= 1);
  // Back from a pixel: within the value of one pixel.
  const QPointF value = chart.PixelToValue(chart.ValueToPixel({50, 20}));
  QVERIFY(qAbs(value.x() - 50) <= 100 / area.width());
  QVERIFY(qAbs(value.y() - 20) <= 100 / area.height());
}

void TestChart::screenshot() {
  // The characteristic editor's chart: one turning point at 50 %Open, 20 %Cv.
  TChart chart;
  chart.SetTitle(QStringLiteral("Cv vs %Open"));
  chart.SetAxisTitles(QStringLiteral("% Open"), QStringLiteral("% Cv"));
  chart.SetXRange(0, 100);
  chart.SetPoints(chart.AddLine(Qt::red), {{0, 0}, {50, 20}, {100, 100}});
  chart.SetMarkedPoints({{50, 20}}, {QStringLiteral("TP1")});
  chart.resize(697, 385);
  chart.show();
  QVERIFY(QTest::qWaitForWindowExposed(&chart));
  QDir().mkpath(QStringLiteral(DORVIK_ARTEFACTS_DIR));
  QVERIFY(chart.grab().save(QStringLiteral(DORVIK_ARTEFACTS_DIR "/chart_helper.png")));
}

QTEST_MAIN(TestChart)
#include "test_chart.moc"
