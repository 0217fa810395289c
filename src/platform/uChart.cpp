#include "platform/uChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/uErrors.h"
#include "platform/uFontMetrics.h"

namespace {

constexpr double kTickSize = 7;     ///< tick labels
constexpr double kTitleSize = 9;    ///< chart title
constexpr double kAxisTitleSize = 8;
constexpr double kLegendSize = 7;
const xColor kGridColor{205, 205, 205};

void CheckFinite(double value, const char* what) {
  if (!std::isfinite(value)) throw xError(std::string("A chart's ") + what + " is not a number.");
}

/// The plot box inside the canvas and the mapping of axis values onto it.
struct rPlot {
  double left, top, right, bottom;
  rAxisTicks x, y;
  double X(double v) const { return left + (v - x.low) / (x.high - x.low) * (right - left); }
  double Y(double v) const { return bottom - (v - y.low) / (y.high - y.low) * (bottom - top); }
};

/// The part of the segment a–b inside the box (Liang–Barsky), if any.
std::optional<std::pair<xPoint, xPoint>> Clip(xPoint a, xPoint b, const rPlot& box) {
  const double dx = b.X - a.X, dy = b.Y - a.Y;
  double t0 = 0, t1 = 1;
  const double p[] = {-dx, dx, -dy, dy};
  const double q[] = {a.X - box.left, box.right - a.X, a.Y - box.top, box.bottom - a.Y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return std::nullopt;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return std::nullopt;
  }
  return std::pair{xPoint{a.X + t0 * dx, a.Y + t0 * dy}, xPoint{a.X + t1 * dx, a.Y + t1 * dy}};
}

/// The curve on the canvas, cut into the runs that lie inside the plot.
std::vector<std::vector<xPoint>> ClippedRuns(const std::vector<xPoint>& points, const rPlot& plot) {
  std::vector<std::vector<xPoint>> runs;
  std::vector<xPoint> run;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const xPoint a{plot.X(points[i].X), plot.Y(points[i].Y)};
    const xPoint b{plot.X(points[i + 1].X), plot.Y(points[i + 1].Y)};
    const auto inside = Clip(a, b, plot);
    // A segment that only touches the plot's edge adds nothing.
    if (!inside ||
        std::hypot(inside->second.X - inside->first.X, inside->second.Y - inside->first.Y) < 1e-9)
      continue;
    const bool joins = !run.empty() && std::hypot(run.back().X - inside->first.X,
                                                  run.back().Y - inside->first.Y) < 1e-9;
    if (!joins) {
      if (run.size() > 1) runs.push_back(run);
      run = {inside->first};
    }
    run.push_back(inside->second);
  }
  if (run.size() > 1) runs.push_back(run);
  return runs;
}

xPen SeriesPen(const rChartSeries& s) {
  return {s.color, 1.2, s.dashed ? xPenStyle::Dash : xPenStyle::Solid};
}

/// The legend in one row under the title; returns whether it drew anything.
bool DrawLegend(const rChart& chart, xChartCanvas& canvas, double right, double y) {
  struct Entry {
    std::string name;
    std::optional<xPen> pen;
    xColor fill;
  };
  std::vector<Entry> entries;
  for (const rChartBand& band : chart.bands)
    if (!band.name.empty()) entries.push_back({band.name, std::nullopt, band.color});
  for (const rChartSeries& s : chart.series)
    if (!s.name.empty()) entries.push_back({s.name, SeriesPen(s), {}});
  if (entries.empty()) return false;
  // Laid out from the right, so the row ends at the plot's right edge.
  double x = right;
  for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
    const double textWidth = HelveticaTextWidth(e->name, kLegendSize);
    canvas.Text(x, y, e->name, kLegendSize, xTextAlign::Right);
    x -= textWidth + 3;
    const double mid = y + kLegendSize / 2;
    if (e->pen) canvas.Polyline({{x - 14, mid}, {x, mid}}, *e->pen);
    else canvas.Fill(x - 14, mid - 3, x, mid + 3, e->fill);
    x -= 14 + 10;
  }
  return true;
}

}  // namespace

std::string rAxisTicks::Label(double value) const {
  int decimals = 0;
  while (decimals < 6 && std::fabs(step * std::pow(10, decimals) -
                                   std::round(step * std::pow(10, decimals))) > 1e-6)
    ++decimals;
  if (std::fabs(value) < step * 1e-9) value = 0;  // no "-0"
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

rAxisTicks RoundTicks(double low, double high, int maxIntervals) {
  CheckFinite(low, "axis range");
  CheckFinite(high, "axis range");
  if (!(high > low)) high = low + 1;
  CheckFinite(high - low, "axis range");
  // Two intervals always suffice once the step is larger than the range.
  maxIntervals = std::max(maxIntervals, 2);
  const double raw = (high - low) / maxIntervals;
  const double decade = std::pow(10, std::floor(std::log10(raw)));
  rAxisTicks ticks;
  // The smallest round step whose rounded-out ends still fit the intervals allowed.
  ticks.step = 0;
  for (double scale = decade; ticks.step == 0; scale *= 10)
    for (const double m : {1.0, 2.0, 5.0}) {
      const double step = m * scale;
      if (std::ceil(high / step - 1e-9) - std::floor(low / step + 1e-9) <= maxIntervals) {
        ticks.step = step;
        break;
      }
    }
  const long first = std::lround(std::floor(low / ticks.step + 1e-9));
  const long last = std::lround(std::ceil(high / ticks.step - 1e-9));
  ticks.low = first * ticks.step;
  ticks.high = last * ticks.step;
  for (long i = first; i <= last; ++i) ticks.values.push_back(i * ticks.step);
  return ticks;
}

void DrawChart(const rChart& chart, xChartCanvas& canvas, double width, double height) {
  for (const rChartSeries& s : chart.series)
    for (const xPoint& p : s.points) {
      CheckFinite(p.X, "point");
      CheckFinite(p.Y, "point");
    }
  for (const rChartBand& band : chart.bands) {
    CheckFinite(band.low, "band");
    CheckFinite(band.high, "band");
  }
  canvas.Text(width / 2, 0, chart.title, kTitleSize, xTextAlign::Center);
  rPlot plot{46, 16, width - 10, height - 30, RoundTicks(chart.x.low, chart.x.high, 10),
             RoundTicks(chart.y.low, chart.y.high, 6)};
  if (DrawLegend(chart, canvas, plot.right, plot.top)) plot.top += kLegendSize + 6;

  for (const rChartBand& band : chart.bands) {
    const double low = std::clamp(std::min(band.low, band.high), plot.y.low, plot.y.high);
    const double high = std::clamp(std::max(band.low, band.high), plot.y.low, plot.y.high);
    if (high > low) canvas.Fill(plot.left, plot.Y(high), plot.right, plot.Y(low), band.color);
  }
  const xPen grid{kGridColor, 0.4, xPenStyle::Solid};
  for (const double v : plot.x.values) {
    canvas.Polyline({{plot.X(v), plot.top}, {plot.X(v), plot.bottom}}, grid);
    canvas.Text(plot.X(v), plot.bottom + 3, plot.x.Label(v), kTickSize, xTextAlign::Center);
  }
  for (const double v : plot.y.values) {
    canvas.Polyline({{plot.left, plot.Y(v)}, {plot.right, plot.Y(v)}}, grid);
    canvas.Text(plot.left - 3, plot.Y(v) - kTickSize / 2, plot.y.Label(v), kTickSize,
                xTextAlign::Right);
  }
  canvas.Polyline({{plot.left, plot.top},
                   {plot.right, plot.top},
                   {plot.right, plot.bottom},
                   {plot.left, plot.bottom},
                   {plot.left, plot.top}},
                  {clBlack, 0.75, xPenStyle::Solid});
  canvas.Text((plot.left + plot.right) / 2, height - kAxisTitleSize - 2, chart.x.title,
              kAxisTitleSize, xTextAlign::Center);
  canvas.Text(2, (plot.top + plot.bottom) / 2, chart.y.title, kAxisTitleSize, xTextAlign::Center,
              true);

  for (const rChartSeries& s : chart.series)
    for (const std::vector<xPoint>& run : ClippedRuns(s.points, plot))
      canvas.Polyline(run, SeriesPen(s));
  const xPen ring{chart.markerColor, 1, xPenStyle::Solid};
  for (const rChartMarker& m : chart.markers) {
    if (!std::isfinite(m.x) || !std::isfinite(m.y)) continue;
    const double x = plot.X(std::clamp(m.x, plot.x.low, plot.x.high));
    const double y = plot.Y(std::clamp(m.y, plot.y.low, plot.y.high));
    canvas.Ring(x, y, 2.5, ring);
    canvas.Text(x + 3.5, y - 3.5 - kTickSize, m.label, kTickSize, xTextAlign::Left);
  }
}

namespace {

/// The chart as SVG elements of a vector picture.
class xSvgChartCanvas final : public xChartCanvas {
 public:
  explicit xSvgChartCanvas(xVectorPicture& picture) : picture_(picture) {
    picture_.Font.Name = "Helvetica";
  }
  void Polyline(const std::vector<xPoint>& points, const xPen& pen) override {
    picture_.Pen = pen;
    picture_.Polyline(points);
  }
  void Fill(double left, double top, double right, double bottom, xColor color) override {
    picture_.Pen.Style = xPenStyle::Clear;
    picture_.Brush = {color, xBrushStyle::Solid};
    picture_.Rectangle(left, top, right, bottom);
    picture_.Brush.Style = xBrushStyle::Clear;
  }
  void Ring(double x, double y, double r, const xPen& pen) override {
    picture_.Pen = pen;
    picture_.Brush = {clWhite, xBrushStyle::Solid};
    picture_.Ellipse(x - r, y - r, x + r, y + r);
    picture_.Brush.Style = xBrushStyle::Clear;
  }
  void Text(double x, double y, const std::string& text, double size, xTextAlign align,
            bool upwards) override {
    picture_.Font.Size = size;
    picture_.Font.Angle = upwards ? 90 : 0;
    picture_.TextAlign = align;
    picture_.TextOut(x, y, text);
  }

 private:
  xVectorPicture& picture_;
};

}  // namespace

std::string ChartSVG(const rChart& chart, double width, double height) {
  xVectorPicture picture(width, height);
  xSvgChartCanvas canvas(picture);
  DrawChart(chart, canvas, width, height);
  return picture.SVG();
}
