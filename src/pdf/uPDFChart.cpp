#include "pdf/uPDFChart.h"

#include "platform/uFontMetrics.h"
#include "platform/uNumberFormat.h"

namespace {

constexpr int kHelvetica = 3;

std::string N(double value) { return PDFNumberText(value); }

std::string Colour(xColor c, const char* op) {
  return N(c.R / 255.0) + " " + N(c.G / 255.0) + " " + N(c.B / 255.0) + " " + op;
}

/// The chart's box on the page: canvas y runs down from the box's top.
class xPDFChartCanvas final : public xChartCanvas {
 public:
  xPDFChartCanvas(xPDFContent& content, double x, double top) : c_(content), x_(x), top_(top) {}

  void Polyline(const std::vector<xPoint>& points, const xPen& pen) override {
    if (points.size() < 2 || pen.Style == xPenStyle::Clear) return;
    c_.Line(Colour(pen.Color, "RG")).w(pen.Width);
    if (pen.Style == xPenStyle::Solid) c_.d({}, 0);
    else if (pen.Style == xPenStyle::Dot) c_.d({1, 2}, 0);
    else c_.d({4, 2}, 0);
    c_.m(X(points[0].X), Y(points[0].Y));
    for (std::size_t i = 1; i < points.size(); ++i) c_.l(X(points[i].X), Y(points[i].Y));
    c_.S();
  }
  void Fill(double left, double top, double right, double bottom, xColor color) override {
    c_.Line(Colour(color, "rg"))
        .Line(N(X(left)) + " " + N(Y(bottom)) + " " + N(right - left) + " " + N(bottom - top) +
              " re f");
  }
  void Ring(double x, double y, double r, const xPen& pen) override {
    // Four Bézier quarters; k places the control points of a circle.
    const double k = 0.5523 * r, cx = X(x), cy = Y(y);
    c_.Line(Colour(pen.Color, "RG")).w(pen.Width).d({}, 0).g(1);
    c_.m(cx + r, cy);
    const double q[4][6] = {{cx + r, cy + k, cx + k, cy + r, cx, cy + r},
                            {cx - k, cy + r, cx - r, cy + k, cx - r, cy},
                            {cx - r, cy - k, cx - k, cy - r, cx, cy - r},
                            {cx + k, cy - r, cx + r, cy - k, cx + r, cy}};
    for (const auto& piece : q)
      c_.Line(N(piece[0]) + " " + N(piece[1]) + " " + N(piece[2]) + " " + N(piece[3]) + " " +
              N(piece[4]) + " " + N(piece[5]) + " c");
    c_.B();
  }
  void Text(double x, double y, const std::string& text, double size, xTextAlign align,
            bool upwards) override {
    if (text.empty()) return;
    const double width = HelveticaTextWidth(text, size);
    const double shift = align == xTextAlign::Center ? width / 2 : align == xTextAlign::Right ? width : 0;
    // The baseline lies about 0.8 of the size below the text's top.
    const double ascent = 0.8 * size;
    c_.g(0);
    if (upwards) {
      c_.q().cm(0, 1, -1, 0, X(x) + ascent, Y(y) - shift);
      c_.BT().Tf(kHelvetica, size).Td(0, 0).Tj(text).ET().Q();
      return;
    }
    c_.BT().Tf(kHelvetica, size).Td(X(x) - shift, Y(y) - ascent).Tj(text).ET();
  }

 private:
  double X(double x) const { return x_ + x; }
  double Y(double y) const { return top_ - y; }
  xPDFContent& c_;
  double x_, top_;
};

}  // namespace

void AddPDFChart(xPDFContent& content, const rChart& chart, double x, double y, double width,
                 double height) {
  content.q();
  xPDFChartCanvas canvas(content, x, y + height);
  DrawChart(chart, canvas, width, height);
  content.Line("0 0 0 RG").g(0).d({}, 0).Q();
}
