#include "models/uCurves.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/uErrors.h"
#include "platform/uNumberFormat.h"
#include "platform/uVectorPicture.h"

namespace {

constexpr const char* kMalformed = "Malformed curve.";

void CheckFunction(enumCurveFunction func) {
  if (func != cCurveFunction_x && func != cCurveFunction_y)
    throw xError("Error: Invalid curve function");
}

/// True for the stored form of a number: an optional minus, digits, and an
/// optional "." followed by digits.
bool IsPlainDecimal(std::string_view token) {
  std::size_t i = token.starts_with('-') ? 1 : 0;
  const auto digits = [&] {
    const std::size_t from = i;
    while (i < token.size() && token[i] >= '0' && token[i] <= '9') ++i;
    return i > from;
  };
  if (!digits()) return false;
  if (i < token.size() && token[i] == '.') {
    ++i;
    if (!digits()) return false;
  }
  return i == token.size();
}

/// One number of a curve text: "." stands for the user's separator, and the
/// text is read as the user's number format reads it.
double ReadCurveNumber(std::string_view token, char separator) {
  if (IsPlainDecimal(token)) {
    // The stored form reads the same in every format: skip the rewriting.
    double value = 0;
    if (std::from_chars(token.data(), token.data() + token.size(), value).ec == std::errc())
      return value;
  }
  std::string local(token);
  for (char& c : local)
    if (c == '.') c = separator;
  return TextToFloat(local, separator);
}

/// The numbers of a curve text in order. The stored form always uses ".";
/// it is read as the user's number format would read it with "." replaced
/// by the user's separator. Throws "Malformed curve." when the text is empty,
/// when it ends with an unterminated number, or when the count is not a
/// multiple of `group`.
std::vector<double> ParseCurveText(const std::string& text, std::size_t group) {
  const char separator = FormatSettings().DecimalSeparator;
  std::vector<double> numbers;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') continue;
    numbers.push_back(ReadCurveNumber(std::string_view(text).substr(start, i - start), separator));
    start = i + 1;
  }
  if (numbers.empty() || start != text.size() || numbers.size() % group != 0)
    throw xError(kMalformed);
  return numbers;
}

/// Newton's method on one coordinate polynomial of a segment, t clamped to
/// [0, 1], from t = 0.5 until two successive t differ by at most `tolerance`.
/// `zeroSlope` replaces a derivative that is exactly 0 (0: no replacement).
template <typename F, typename DF>
double SolveNewton(F f, DF df, double value, double tolerance, double zeroSlope) {
  double t = 0.5;
  double previous = 1.0;
  int steps = 0;
  while (std::fabs(t - previous) > tolerance) {
    if (++steps > xBezierCurve::kMaxNewtonSteps)
      throw xError(FormatMessage(
          "Error: the curve lookup of %s did not converge; the curve is not monotonic.",
          FloatToText(value)));
    previous = t;
    const double residual = f(t) - value;
    if (residual == 0) break;  // on the root: a flat spot must not turn into 0/0
    double slope = df(t);
    if (slope == 0 && zeroSlope != 0) slope = zeroSlope;
    t -= residual / slope;
    if (t > 1) t = 1;
    if (t < 0) t = 0;
  }
  return t;
}

/// A content-stream number to two decimals; xError when not finite, which no
/// PDF reader can draw.
std::string Fixed2(double value) {
  if (!std::isfinite(value)) throw xError("Invalid number in PDF output.");
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  return std::string(buffer, result.ptr);
}

}  // namespace

void xBezierCurveSegment::initiate() {
  const double x0 = points[0], y0 = points[1], x1 = points[2], y1 = points[3];
  const double x2 = points[4], y2 = points[5], x3 = points[6], y3 = points[7];
  Ax = 3 * x1 - x0 - 3 * x2 + x3;
  Bx = 3 * x0 - 6 * x1 + 3 * x2;
  Cx = -3 * x0 + 3 * x1;
  Dx = x0;
  A3x = 3 * Ax;
  B2x = 2 * Bx;
  Ay = 3 * y1 - y0 - 3 * y2 + y3;
  By = 3 * y0 - 6 * y1 + 3 * y2;
  Cy = -3 * y0 + 3 * y1;
  Dy = y0;
  A3y = 3 * Ay;
  B2y = 2 * By;
}

xBezierCurve::xBezierCurve(const std::string& text, enumCurveFunction func) : func_(func) {
  CheckFunction(func);
  const std::vector<double> numbers = ParseCurveText(text, 8);
  segments_.resize(numbers.size() / 8);
  for (std::size_t s = 0; s < segments_.size(); ++s) {
    for (std::size_t k = 0; k < 8; ++k) segments_[s].points[k] = numbers[8 * s + k];
    segments_[s].initiate();
    if (s > 0) segments_[s - 1].next = &segments_[s];
  }
}

const xBezierCurveSegment* xBezierCurve::getSegment(int n) const {
  if (n < 1 || n > SegmentCount()) return nullptr;
  return &segments_[static_cast<std::size_t>(n - 1)];
}

double xBezierCurve::Lookup(double value) const {
  const bool yOfX = func_ == cCurveFunction_x;
  for (const auto* s = first(); s; s = s->next) {
    // The first segment whose end reaches the value.
    if (!(s->points[yOfX ? 6 : 7] >= value)) continue;
    if (yOfX)
      return s->Y(SolveNewton([s](double u) { return s->X(u); }, [s](double u) { return s->dX(u); },
                              value, 5e-5, 0));
    return s->X(SolveNewton([s](double u) { return s->Y(u); }, [s](double u) { return s->dY(u); },
                            value, 5e-4, 1e-7));
  }
  return 1.0;
}

void xBezierCurve::Draw(xVectorPicture& canvas, int Left, int Top, int Right, int Bottom) const {
  const auto mapX = [&](double px) { return RoundHalfEven(Left + (Right - Left) * px); };
  const auto mapY = [&](double py) { return RoundHalfEven(Bottom + (Top - Bottom) * py); };
  for (const auto* s = first(); s; s = s->next) {
    std::vector<xPoint> points;
    for (int k = 0; k < 4; ++k)
      points.push_back({mapX(s->points[2 * k]), mapY(s->points[2 * k + 1])});
    canvas.PolyBezier(points);
  }
}

std::string xBezierCurve::getPDF(double Left, double Top, double Right, double Bottom) const {
  std::string pdf;
  for (const auto* s = first(); s; s = s->next) {
    for (int k = 0; k < 4; ++k) {
      pdf += Fixed2(Left + (Right - Left) * s->points[2 * k]) + ' ';
      pdf += Fixed2(Bottom + (Top - Bottom) * s->points[2 * k + 1]) + ' ';
      if (k == 0) pdf += "m ";
    }
    pdf += "c ";
  }
  return pdf;
}

xInterpolateCurve::xInterpolateCurve(const std::string& text, enumCurveFunction func) {
  CheckFunction(func);
  const std::vector<double> numbers = ParseCurveText(text, 2);
  points_.resize(numbers.size() / 2);
  for (std::size_t i = 0; i < points_.size(); ++i) {
    const double a = numbers[2 * i], b = numbers[2 * i + 1];
    points_[i].x = func == cCurveFunction_x ? a : b;
    points_[i].y = func == cCurveFunction_x ? b : a;
    if (i > 0) points_[i - 1].next = &points_[i];
  }
}

double xInterpolateCurve::Lookup(double value) const {
  const xInterpolateCurveSegment* p = &points_.front();  // never empty: the text held a pair
  if (value < p->x) return p->y;
  while (p->next && value > p->next->x) p = p->next;
  const xInterpolateCurveSegment* q = p->next;
  if (!q) return p->y;
  // Two points at one x (a step in the table): the value sits on the first.
  if (q->x == p->x) return p->y;
  return p->y + (value - p->x) / (q->x - p->x) * (q->y - p->y);
}
