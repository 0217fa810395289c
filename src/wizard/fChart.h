#pragma once
// A plain chart for the wizard's dialogs: value axes with titles, line series
// through points and markers at points, flat, without legend. Axes span the
// data unless a fixed range is set. The fluid property dialogs plot property
// tables, the valve summary the valve's curves, and the characteristic editor
// its curve with the turning points it lets the user drag.
#include <QAreaSeries>
#include <QChartView>
#include <QColor>
#include <QLineSeries>
#include <QPointF>
#include <QScatterSeries>
#include <QString>
#include <QStringList>
#include <QValueAxis>

#include <utility>
#include <vector>

class TChart : public QChartView {
  Q_OBJECT

 public:
  explicit TChart(QWidget* parent = nullptr);

  void SetTitle(const QString& title);
  /// Titles of the horizontal and the vertical axis.
  void SetAxisTitles(const QString& x, const QString& y);
  /// A fixed range of the horizontal axis; otherwise it spans the data.
  void SetXRange(double min, double max);
  /// A fixed range of the vertical axis; otherwise it spans the data.
  void SetYRange(double min, double max);
  /// Labels the horizontal axis only at the given values, each with its
  /// text (a logarithmic frequency axis labelled in Hz), and fixes its range
  /// to the first and last of them.
  void SetXLabels(const std::vector<std::pair<double, QString>>& labels);

  /// Ticks of the horizontal or vertical axis at whole multiples of `step` from 0.
  void SetXStep(double step);
  void SetYStep(double step);
  /// Leaves the series without a name (the labelled marks) out of the legend.
  void LegendNamedOnly();

  /// A horizontal band from `low` to `high` across `x0`…`x1`, filled in
  /// `colour` (give it some transparency to show the grid through).
  QAreaSeries* AddBand(double x0, double x1, double low, double high, const QColor& colour,
                       const QString& name = {});
  /// A line through the points of the series, in `colour`.
  QLineSeries* AddLine(const QColor& colour, const QString& name = {});
  /// Round markers of `size` pixels at the points of the series.
  QScatterSeries* AddPoints(const QColor& colour, double size = 7, const QString& name = {});
  /// Replaces the points of a series of this chart; axes without a fixed
  /// range follow the data of all series.
  void SetPoints(QXYSeries* series, const std::vector<QPointF>& points);
  /// Markers each with its label beside it ("TP1", "TP2"); replaces the
  /// marked points set before. Labels are matched to points in order.
  void SetMarkedPoints(const std::vector<QPointF>& points, const QStringList& labels,
                       const QColor& colour = Qt::black, double size = 7);
  /// Removes the points of every series and the marked points.
  void ClearPoints();

  QValueAxis* AxisX() const { return axisX_; }
  QValueAxis* AxisY() const { return axisY_; }
  /// Where a value (x, y) lies in this view's pixels, and back.
  QPointF ValueToPixel(const QPointF& value) const;
  QPointF PixelToValue(const QPointF& pixel) const;

 private:
  void FitAxes();
  QXYSeries* Attach(QXYSeries* series, const QColor& colour, const QString& name);

  QValueAxis* axisX_;
  QValueAxis* axisY_;
  bool fixedX_ = false;
  bool fixedY_ = false;
  std::vector<QScatterSeries*> marked_;
};
