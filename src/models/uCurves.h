#pragma once
// Curves over tabulated data. Valve factors and characteristics over the
// opening are piecewise cubic Bézier curves; fluid properties, noise tables
// and pressure ratings are piecewise linear. Both are read from the same text:
// decimal numbers, each followed by a backslash, "." as decimal point
// ("0\0\1\0\"), and both can be evaluated for y given x or for x given y.
#include <memory>
#include <string>
#include <vector>

class xVectorPicture;

enum enumCurveFunction {
  cCurveFunction_x = 0,  ///< evaluated as y of x
  cCurveFunction_y = 1,  ///< evaluated as x of y
};

/// One cubic Bézier piece: start point, two control points, end point.
class xBezierCurveSegment {
 public:
  /// x0, y0, x1, y1, x2, y2, x3, y3 in text order.
  double points[8] = {};
  /// x(t) = Ax·t³ + Bx·t² + Cx·t + Dx, x′(t) = A3x·t² + B2x·t + Cx; y likewise.
  double Ax = 0, Bx = 0, Cx = 0, Dx = 0, A3x = 0, B2x = 0;
  double Ay = 0, By = 0, Cy = 0, Dy = 0, A3y = 0, B2y = 0;
  /// The following segment, or null for the last one. Owned by the curve.
  xBezierCurveSegment* next = nullptr;

  /// Computes the polynomial coefficients from `points`.
  void initiate();
  double X(double t) const { return ((Ax * t + Bx) * t + Cx) * t + Dx; }
  double Y(double t) const { return ((Ay * t + By) * t + Cy) * t + Dy; }
  double dX(double t) const { return (A3x * t + B2x) * t + Cx; }
  double dY(double t) const { return (A3y * t + B2y) * t + Cy; }
};

/// A piecewise cubic Bézier curve over a unit square (valve factor tables
/// and inherent characteristics over the relative opening).
class xBezierCurve {
 public:
  /// Newton steps allowed for one lookup. A curve that is monotonic in the
  /// searched coordinate settles in a few dozen at most.
  static constexpr int kMaxNewtonSteps = 100;

  /// Reads a curve text of eight numbers per segment. Throws xError
  /// "Malformed curve." for an empty or incomplete text, the number
  /// conversion error for a number that cannot be read, and "Error: Invalid
  /// curve function" for a `func` outside the enumeration.
  xBezierCurve(const std::string& text, enumCurveFunction func);
  xBezierCurve(const xBezierCurve&) = delete;
  xBezierCurve& operator=(const xBezierCurve&) = delete;
  xBezierCurve(xBezierCurve&&) = default;
  xBezierCurve& operator=(xBezierCurve&&) = default;

  /// y for x = value (cCurveFunction_x) or x for y = value
  /// (cCurveFunction_y). Below the first segment the start value of the first
  /// segment; 1.0 when every segment ends below `value`. Throws xError when
  /// Newton's method does not settle within kMaxNewtonSteps (a curve that is
  /// not monotonic in the searched coordinate).
  double Lookup(double value) const;

  enumCurveFunction func() const { return func_; }
  const xBezierCurveSegment* first() const {
    return segments_.empty() ? nullptr : &segments_.front();
  }
  int SegmentCount() const { return static_cast<int>(segments_.size()); }
  /// The n-th segment counted from 1; null when there is no such segment.
  const xBezierCurveSegment* getSegment(int n) const;

  /// Draws each segment as one cubic Bézier, the unit square mapped onto the
  /// rectangle with y growing upwards from `Bottom`; points are rounded.
  void Draw(xVectorPicture& canvas, int Left, int Top, int Right, int Bottom) const;
  /// PDF path operators "x y m x y x y x y c " per segment, points mapped as
  /// in Draw but not rounded, two decimals, "." as separator.
  std::string getPDF(double Left, double Top, double Right, double Bottom) const;

 private:
  std::vector<xBezierCurveSegment> segments_;
  enumCurveFunction func_;
};

/// One tabulated point of an interpolated curve.
class xInterpolateCurveSegment {
 public:
  double x = 0, y = 0;
  /// The following point, or null for the last one. Owned by the curve.
  xInterpolateCurveSegment* next = nullptr;
};

/// A piecewise linear curve through tabulated points, clamped at both ends.
class xInterpolateCurve {
 public:
  /// Reads pairs (a, b): the point (a, b) with cCurveFunction_x, (b, a) with
  /// cCurveFunction_y, so that one text gives a function and its inverse.
  /// Throws as xBezierCurve does.
  xInterpolateCurve(const std::string& text, enumCurveFunction func);
  xInterpolateCurve(const xInterpolateCurve&) = delete;
  xInterpolateCurve& operator=(const xInterpolateCurve&) = delete;
  xInterpolateCurve(xInterpolateCurve&&) = default;
  xInterpolateCurve& operator=(xInterpolateCurve&&) = default;

  /// Linear interpolation at `value`; the first or last y outside the table.
  double Lookup(double value) const;

  /// True when `value` lies between the first and the last tabulated x,
  /// where Lookup interpolates instead of holding an end value.
  bool Covers(double value) const {
    return !points_.empty() && value >= points_.front().x && value <= points_.back().x;
  }
  const xInterpolateCurveSegment* first() const {
    return points_.empty() ? nullptr : &points_.front();
  }
  int PointCount() const { return static_cast<int>(points_.size()); }

 private:
  std::vector<xInterpolateCurveSegment> points_;
};
