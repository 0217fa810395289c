#include "wizard/fChart.h"

#include <QCategoryAxis>
#include <QChart>
#include <QLegendMarker>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

/// Widens an empty span (a constant curve) so that the axis can show it.
void Widen(double& min, double& max) {
  if (max > min) return;
  const double half = min == 0 ? 1 : std::fabs(min) * 0.1;
  min -= half;
  max += half;
}

}  // namespace

TChart::TChart(QWidget* parent)
    // Built with its own chart: a chart set afterwards would leave the view's
    // default chart without an owner.
    : QChartView(new QChart, parent), axisX_(new QValueAxis), axisY_(new QValueAxis) {
  QChart* chart = this->chart();  // the view owns the chart, the chart its axes and series
  chart->legend()->setVisible(false);
  chart->setBackgroundRoundness(0);
  chart->setDropShadowEnabled(false);
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->addAxis(axisX_, Qt::AlignBottom);
  chart->addAxis(axisY_, Qt::AlignLeft);
  axisX_->setLabelFormat(QStringLiteral("%g"));
  axisY_->setLabelFormat(QStringLiteral("%g"));
  setRenderHint(QPainter::Antialiasing);
  SetXRange(0, 1);
  SetYRange(0, 1);
  fixedX_ = fixedY_ = false;
}

void TChart::SetTitle(const QString& title) {
  chart()->setTitle(title);
}

void TChart::SetAxisTitles(const QString& x, const QString& y) {
  axisX_->setTitleText(x);
  axisY_->setTitleText(y);
}

void TChart::SetXRange(double min, double max) {
  fixedX_ = true;
  axisX_->setRange(min, max);
}

void TChart::SetYRange(double min, double max) {
  fixedY_ = true;
  axisY_->setRange(min, max);
}

void TChart::SetXLabels(const std::vector<std::pair<double, QString>>& labels) {
  if (labels.empty()) return;
  // A category axis is a value axis that draws its labels only where told.
  auto* axis = new QCategoryAxis;
  axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  axis->setStartValue(labels.front().first);
  for (const auto& [value, text] : labels) axis->append(text, value);
  axis->setTitleText(axisX_->titleText());
  const QList<QAbstractSeries*> series = chart()->series();
  for (QAbstractSeries* s : series) s->detachAxis(axisX_);
  chart()->removeAxis(axisX_);
  delete axisX_;
  axisX_ = axis;
  chart()->addAxis(axisX_, Qt::AlignBottom);
  for (QAbstractSeries* s : series) s->attachAxis(axisX_);
  SetXRange(labels.front().first, labels.back().first);
}

QXYSeries* TChart::Attach(QXYSeries* series, const QColor& colour, const QString& name) {
  series->setName(name);
  series->setColor(colour);
  chart()->addSeries(series);
  series->attachAxis(axisX_);
  series->attachAxis(axisY_);
  return series;
}

namespace {

void SetStep(QValueAxis* axis, double step) {
  axis->setTickType(QValueAxis::TicksDynamic);
  axis->setTickAnchor(0);
  axis->setTickInterval(step);
  axis->setLabelFormat(QStringLiteral("%g"));
}

}  // namespace

void TChart::SetXStep(double step) { SetStep(axisX_, step); }
void TChart::SetYStep(double step) { SetStep(axisY_, step); }

void TChart::LegendNamedOnly() {
  for (QLegendMarker* marker : chart()->legend()->markers())
    marker->setVisible(!marker->series()->name().isEmpty());
}

QAreaSeries* TChart::AddBand(double x0, double x1, double low, double high, const QColor& colour,
                             const QString& name) {
  auto* upper = new QLineSeries(this);
  auto* lower = new QLineSeries(this);
  upper->append({QPointF(x0, high), QPointF(x1, high)});
  lower->append({QPointF(x0, low), QPointF(x1, low)});
  auto* band = new QAreaSeries(upper, lower);
  band->setName(name);
  band->setBrush(colour);
  band->setPen(Qt::NoPen);
  chart()->addSeries(band);
  band->attachAxis(axisX_);
  band->attachAxis(axisY_);
  return band;
}

QLineSeries* TChart::AddLine(const QColor& colour, const QString& name) {
  auto* series = new QLineSeries;
  Attach(series, colour, name);
  series->setPen(QPen(colour, 2));
  return series;
}

QScatterSeries* TChart::AddPoints(const QColor& colour, double size, const QString& name) {
  auto* series = new QScatterSeries;
  series->setMarkerShape(QScatterSeries::MarkerShapeCircle);
  series->setMarkerSize(size);
  series->setBorderColor(colour);
  Attach(series, colour, name);
  return series;
}

void TChart::SetPoints(QXYSeries* series, const std::vector<QPointF>& points) {
  series->replace(QList<QPointF>(points.begin(), points.end()));
  FitAxes();
}

void TChart::SetMarkedPoints(const std::vector<QPointF>& points, const QStringList& labels,
                             const QColor& colour, double size) {
  // One series per point: a series labels its points by one format, and a
  // format without placeholders is the label itself.
  for (QScatterSeries* series : marked_) {
    chart()->removeSeries(series);
    delete series;
  }
  marked_.clear();
  for (std::size_t i = 0; i < points.size(); ++i) {
    QScatterSeries* series = AddPoints(colour, size);
    series->append(points[i]);
    const auto index = static_cast<qsizetype>(i);
    series->setPointLabelsFormat(index < labels.size() ? labels[index] : QString());
    series->setPointLabelsVisible(true);
    series->setPointLabelsClipping(false);
    marked_.push_back(series);
  }
  FitAxes();
}

void TChart::ClearPoints() {
  SetMarkedPoints({}, {});
  for (QAbstractSeries* series : chart()->series())
    if (auto* xy = qobject_cast<QXYSeries*>(series)) xy->clear();
  FitAxes();
}

void TChart::FitAxes() {
  if (fixedX_ && fixedY_) return;
  constexpr double kInf = std::numeric_limits<double>::infinity();
  double minX = kInf, maxX = -kInf, minY = kInf, maxY = -kInf;
  for (QAbstractSeries* series : chart()->series()) {
    const auto* xy = qobject_cast<QXYSeries*>(series);
    if (!xy) continue;
    for (const QPointF& p : xy->points()) {
      minX = std::min(minX, p.x()), maxX = std::max(maxX, p.x());
      minY = std::min(minY, p.y()), maxY = std::max(maxY, p.y());
    }
  }
  if (minX > maxX) return;  // no data: the axes keep their range
  Widen(minX, maxX);
  Widen(minY, maxY);
  if (!fixedX_) {
    axisX_->setRange(minX, maxX);
    axisX_->applyNiceNumbers();
  }
  if (!fixedY_) {
    axisY_->setRange(minY, maxY);
    axisY_->applyNiceNumbers();
  }
}

QPointF TChart::ValueToPixel(const QPointF& value) const {
  const QRectF area = chart()->plotArea();
  const double fx = (value.x() - axisX_->min()) / (axisX_->max() - axisX_->min());
  const double fy = (value.y() - axisY_->min()) / (axisY_->max() - axisY_->min());
  const QPointF scene(area.left() + fx * area.width(), area.bottom() - fy * area.height());
  return mapFromScene(chart()->mapToScene(scene));
}

QPointF TChart::PixelToValue(const QPointF& pixel) const {
  const QRectF area = chart()->plotArea();
  const QPointF at = chart()->mapFromScene(mapToScene(pixel.toPoint()));
  const double fx = (at.x() - area.left()) / area.width();
  const double fy = (area.bottom() - at.y()) / area.height();
  return {axisX_->min() + fx * (axisX_->max() - axisX_->min()),
          axisY_->min() + fy * (axisY_->max() - axisY_->min())};
}
