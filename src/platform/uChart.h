#pragma once
// A line chart drawn the same way on every surface: axes with round ticks, a
// shaded band, curves clipped to the plot, marked points and a legend. The
// layout is worked out once here and drawn through xChartCanvas, so a chart
// on a PDF page and the same chart written as an SVG file cannot differ.
#include <string>
#include <vector>

#include "platform/uVectorPicture.h"

/// One curve of a chart, in the axes' own units.
struct rChartSeries {
  std::string name;  ///< shown in the legend; empty: not listed
  std::vector<xPoint> points;
  xColor color = clBlack;
  bool dashed = false;
};

/// A band across the whole plot between two values of the y axis, shaded.
struct rChartBand {
  std::string name;  ///< shown in the legend; empty: not listed
  double low = 0, high = 0;
  xColor color{210, 240, 215};
};

/// A point marked with a ring and a short label beside it.
struct rChartMarker {
  double x = 0, y = 0;
  std::string label;
};

struct rChartAxis {
  std::string title;
  double low = 0, high = 1;  ///< the range to show; widened out to round ticks
};

struct rChart {
  std::string title;
  rChartAxis x, y;
  std::vector<rChartBand> bands;
  std::vector<rChartSeries> series;
  std::vector<rChartMarker> markers;
  xColor markerColor{200, 30, 30};
};

/// Round ticks of an axis: every `step` from `low` to `high`.
struct rAxisTicks {
  double low = 0, high = 1, step = 1;
  std::vector<double> values;
  /// A tick's label with as many decimals as the step needs ("0.5", "20").
  std::string Label(double value) const;
};

/// Ticks of 1, 2 or 5 × 10ⁿ that cover `low` to `high` in at most
/// `maxIntervals` intervals (at least two), the ends rounded out to whole steps. An empty or
/// reversed range is widened to one unit. Throws xError for an end that is
/// not a finite number.
rAxisTicks RoundTicks(double low, double high, int maxIntervals = 6);

/// Where a chart is drawn: a box `Width` × `Height` with y growing downwards
/// from its top, in the surface's units (points on a PDF page).
class xChartCanvas {
 public:
  virtual ~xChartCanvas() = default;
  virtual void Polyline(const std::vector<xPoint>& points, const xPen& pen) = 0;
  /// A rectangle filled with `color`, not outlined.
  virtual void Fill(double left, double top, double right, double bottom, xColor color) = 0;
  /// A ring of radius `r` about (x, y) in the pen, filled white.
  virtual void Ring(double x, double y, double r, const xPen& pen) = 0;
  /// Black Helvetica of `size` whose top is at y; at `upwards` it reads
  /// upwards about (x, y) with its top facing left.
  virtual void Text(double x, double y, const std::string& text, double size, xTextAlign align,
                    bool upwards = false) = 0;
};

/// Draws `chart` filling a canvas of `width` × `height`. Throws xError for
/// a point or band that is not a finite number.
void DrawChart(const rChart& chart, xChartCanvas& canvas, double width, double height);

/// The chart as a standalone SVG document of `width` × `height` units.
std::string ChartSVG(const rChart& chart, double width, double height);
