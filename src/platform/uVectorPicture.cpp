#include "platform/uVectorPicture.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/uAtomicFile.h"
#include "platform/uErrors.h"
#include "platform/uFontMetrics.h"

namespace {

/// A coordinate in the shortest form that reads back exactly, "." always.
std::string Num(double value) {
  if (value == 0) return "0";  // no "-0"
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string ColorText(const xColor& color) {
  static const char* const digits = "0123456789abcdef";
  std::string text = "#";
  for (const std::uint8_t part : {color.R, color.G, color.B}) {
    text += digits[part >> 4];
    text += digits[part & 15];
  }
  return text;
}

/// Text content and attribute values with the XML special characters escaped.
std::string XmlEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string PointList(const std::vector<xPoint>& points) {
  std::string text;
  for (const auto& p : points) {
    if (!text.empty()) text += ' ';
    text += Num(p.X) + ',' + Num(p.Y);
  }
  return text;
}

}  // namespace

xVectorPicture::xVectorPicture(double width, double height) : width_(width), height_(height) {}

std::string xVectorPicture::StrokeAttributes() const {
  if (Pen.Style == xPenStyle::Clear) return " stroke=\"none\"";
  std::string text =
      " stroke=\"" + ColorText(Pen.Color) + "\" stroke-width=\"" + Num(Pen.Width) + "\"";
  const double w = Pen.Width > 0 ? Pen.Width : 1;
  switch (Pen.Style) {
    case xPenStyle::Dash:
      text += " stroke-dasharray=\"" + Num(6 * w) + ',' + Num(3 * w) + "\"";
      break;
    case xPenStyle::Dot:
      text += " stroke-dasharray=\"" + Num(w) + ',' + Num(2 * w) + "\"";
      break;
    case xPenStyle::DashDot:
      text += " stroke-dasharray=\"" + Num(6 * w) + ',' + Num(2 * w) + ',' + Num(w) + ',' +
              Num(2 * w) + "\"";
      break;
    default:
      break;
  }
  return text;
}

std::string xVectorPicture::FillAttributes() const {
  if (Brush.Style == xBrushStyle::Clear) return " fill=\"none\"";
  return " fill=\"" + ColorText(Brush.Color) + "\"";
}

void xVectorPicture::MoveTo(double x, double y) {
  penX_ = x;
  penY_ = y;
}

void xVectorPicture::LineTo(double x, double y) {
  Line(penX_, penY_, x, y);
  MoveTo(x, y);
}

void xVectorPicture::Line(double x1, double y1, double x2, double y2) {
  elements_.push_back("<line x1=\"" + Num(x1) + "\" y1=\"" + Num(y1) + "\" x2=\"" + Num(x2) +
                      "\" y2=\"" + Num(y2) + "\"" + StrokeAttributes() + "/>");
}

void xVectorPicture::Polyline(const std::vector<xPoint>& points) {
  if (points.empty()) return;
  elements_.push_back("<polyline points=\"" + PointList(points) + "\" fill=\"none\"" +
                      StrokeAttributes() + "/>");
}

void xVectorPicture::PolyBezier(const std::vector<xPoint>& points) {
  if (points.size() < 4 || (points.size() - 1) % 3 != 0)
    throw xError("A Bézier path needs a start point and three points per piece.");
  std::string path = "M" + Num(points[0].X) + ',' + Num(points[0].Y);
  for (std::size_t i = 1; i < points.size(); i += 3) {
    path += " C";
    for (std::size_t k = i; k < i + 3; ++k)
      path += (k == i ? "" : " ") + Num(points[k].X) + ',' + Num(points[k].Y);
  }
  elements_.push_back("<path d=\"" + path + "\" fill=\"none\"" + StrokeAttributes() + "/>");
}

void xVectorPicture::Rectangle(double left, double top, double right, double bottom) {
  const double x = std::min(left, right), y = std::min(top, bottom);
  elements_.push_back("<rect x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" +
                      Num(std::fabs(right - left)) + "\" height=\"" + Num(std::fabs(bottom - top)) +
                      "\"" + FillAttributes() + StrokeAttributes() + "/>");
}

void xVectorPicture::Ellipse(double left, double top, double right, double bottom) {
  elements_.push_back("<ellipse cx=\"" + Num((left + right) / 2) + "\" cy=\"" +
                      Num((top + bottom) / 2) + "\" rx=\"" + Num(std::fabs(right - left) / 2) +
                      "\" ry=\"" + Num(std::fabs(bottom - top) / 2) + "\"" + FillAttributes() +
                      StrokeAttributes() + "/>");
}

void xVectorPicture::TextOut(double x, double y, const std::string& text) {
  // SVG places text on its baseline; the canvas places its top. The ascent of
  // the usual sans-serif faces is about 0.8 of the character height.
  std::string element = "<text x=\"" + Num(x) + "\" y=\"" + Num(y + 0.8 * Font.Size) + "\"";
  if (TextAlign == xTextAlign::Center) element += " text-anchor=\"middle\"";
  if (TextAlign == xTextAlign::Right) element += " text-anchor=\"end\"";
  // SVG turns clockwise with y downwards: an upward text turns by -90.
  if (Font.Angle != 0)
    element += " transform=\"rotate(" + Num(-Font.Angle) + ' ' + Num(x) + ' ' + Num(y) + ")\"";
  element += " font-family=\"" + XmlEscape(Font.Name) + "\" font-size=\"" + Num(Font.Size) + "\"";
  if (Font.Bold) element += " font-weight=\"bold\"";
  if (Font.Italic) element += " font-style=\"italic\"";
  element += " fill=\"" + ColorText(Font.Color) + "\">" + XmlEscape(text) + "</text>";
  elements_.push_back(std::move(element));
}

double xVectorPicture::TextWidth(const std::string& text) const {
  return HelveticaTextWidth(text, Font.Size, Font.Bold);
}

std::string xVectorPicture::SVG() const {
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
      Num(width_) + "\" height=\"" + Num(height_) + "\" viewBox=\"0 0 " + Num(width_) + ' ' +
      Num(height_) + "\">\n";
  for (const auto& element : elements_) svg += element + '\n';
  svg += "</svg>\n";
  return svg;
}

void xVectorPicture::SaveToFile(const std::filesystem::path& path) const {
  WriteFileAtomic(path, SVG());
}
