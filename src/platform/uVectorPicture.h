#pragma once
// A small vector picture: what the program draws for the characteristic
// viewer, the valve characteristic and the disk graph. Shapes are drawn with
// the current pen, brush and font, like on a canvas, and the picture is
// written as an SVG document (the desktop program shows it with Qt Svg).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct xColor {
  std::uint8_t R = 0, G = 0, B = 0;
};

inline constexpr xColor clBlack{0, 0, 0};
inline constexpr xColor clWhite{255, 255, 255};
inline constexpr xColor clRed{255, 0, 0};
inline constexpr xColor clGreen{0, 128, 0};
inline constexpr xColor clBlue{0, 0, 255};
inline constexpr xColor clGray{128, 128, 128};

enum class xPenStyle { Solid, Dash, Dot, DashDot, Clear };
/// Which point of a text its x coordinate gives: its start, middle or end.
enum class xTextAlign { Left, Center, Right };
enum class xBrushStyle { Solid, Clear };

struct xPen {
  xColor Color = clBlack;
  /// Line width in picture units.
  double Width = 1;
  xPenStyle Style = xPenStyle::Solid;
};

struct xBrush {
  xColor Color = clWhite;
  /// Clear: shapes are not filled.
  xBrushStyle Style = xBrushStyle::Clear;
};

struct xFont {
  std::string Name = "Arial";
  /// Character height in picture units.
  double Size = 12;
  bool Bold = false;
  bool Italic = false;
  xColor Color = clBlack;
  /// Direction of the text in degrees anticlockwise: 90 reads upwards.
  double Angle = 0;
};

struct xPoint {
  double X = 0, Y = 0;
};

/// A picture of `Width` × `Height` units, y growing downwards from the top.
class xVectorPicture {
 public:
  xVectorPicture(double width, double height);

  double Width() const { return width_; }
  double Height() const { return height_; }

  /// Applied to the shapes drawn after they are set.
  xPen Pen;
  xBrush Brush;
  xFont Font;
  xTextAlign TextAlign = xTextAlign::Left;

  /// Canvas-style pen position: LineTo draws from the pen position and moves it.
  void MoveTo(double x, double y);
  void LineTo(double x, double y);
  void Line(double x1, double y1, double x2, double y2);
  void Polyline(const std::vector<xPoint>& points);
  /// Cubic Bézier pieces: a start point followed by (control, control, end)
  /// triples. Throws xError when the count is not 1 + 3n with n ≥ 1.
  void PolyBezier(const std::vector<xPoint>& points);
  /// Outlined with the pen and filled with the brush.
  void Rectangle(double left, double top, double right, double bottom);
  /// The ellipse inscribed in the rectangle, outlined and filled.
  void Ellipse(double left, double top, double right, double bottom);
  /// Text in the current font whose top is at (x, y), with its start,
  /// middle or end there as TextAlign says. A turned font turns the text
  /// about that point: at 90° it reads upwards and its top faces left.
  void TextOut(double x, double y, const std::string& text);
  /// The width of `text` in the current font by the Helvetica metrics of the
  /// PDF documents (Helvetica-Bold for a bold font); the faces shown for it
  /// (Arial, Helvetica, Liberation Sans) have the same widths.
  double TextWidth(const std::string& text) const;

  /// Number of shapes drawn so far.
  std::size_t ShapeCount() const { return elements_.size(); }
  /// The picture as a standalone SVG document.
  std::string SVG() const;
  /// Writes the SVG document through WriteFileAtomic.
  void SaveToFile(const std::filesystem::path& path) const;

 private:
  std::string StrokeAttributes() const;
  std::string FillAttributes() const;

  double width_, height_;
  double penX_ = 0, penY_ = 0;
  std::vector<std::string> elements_;
};
