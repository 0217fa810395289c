#include "sizing/uCharacteristic.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "models/uCurves.h"
#include "platform/uNumberFormat.h"
#include "platform/uVectorPicture.h"
#include "sizing/uCalculation_Phase.h"
#include "item/uItemDocument.h"

namespace {

/// A content-stream number to 6 significant figures, written fixed point with
/// "." whatever the locale; a value that is not finite throws xError rather
/// than reach the page.
std::string G(double value) {
  if (!std::isfinite(value)) return PDFNumberText(value);
  char buffer[32];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
  return PDFNumberText(std::strtod(std::string(buffer, result.ptr).c_str(), nullptr));
}

std::string Pair(double x, double y) { return G(x) + ' ' + G(y); }

/// A PDF literal string body: backslash and parentheses escaped.
std::string PDFText(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\' || c == '(' || c == ')') out += '\\';
    out += c;
  }
  return out;
}

// The PDF graph box in points: plot area left/bottom, total size and margins.
constexpr double kX0 = 50, kY0 = 30, kTotalW = 400, kTotalH = 175;
constexpr double kRightMargin = 6.8, kTopMargin = 8.8;
constexpr double kW = kTotalW - kX0 - kRightMargin;  // 343.2
constexpr double kH = kTotalH - kTopMargin - kY0;    // 136.2
constexpr double kCharW = 3.0;                       // character width for placing text
constexpr double kMarker = 1.25;                     // half-size of the diamonds

double TextWidth(const std::string& text) { return kCharW * static_cast<double>(text.size()); }

/// Whether an operating point at (x, y) in graph points stands inside the
/// graph's box, where its marker can be drawn.
bool OnGraph(double x, double y) {
  return x >= 0 && x <= kTotalW && y >= 0 && y <= kTotalH;
}

// The viewer picture: size, margins and plot area in picture units.
constexpr double kPicW = 27500, kPicH = 17500;
constexpr double kLeft = 2000, kRight = 500, kTop = 1000, kBottom = 1500;
constexpr double kP = kPicW - kLeft - kRight;  // 25000
constexpr double kQ = kPicH - kTop - kBottom;  // 15000
constexpr double kFont = 400;
constexpr double kPointRadius = 100;
constexpr double kUnitTitleX = 300;
// Line widths in picture units: about one and two pixels on the viewer.
constexpr double kThinLine = 40, kCurveLine = 90;

}  // namespace

xCharacteristic::xCharacteristic(const xPageArgs& args) : Args(args) {}

std::string xCharacteristic::CurveText() const {
  const pugi::xml_node process = PhaseItem::Process(Args);
  return PhaseItem::Characteristic(process, process.child("valve"));
}

xBezierCurve xCharacteristic::Curve() const {
  const pugi::xml_node process = PhaseItem::Process(Args);
  return PhaseItem::CharacteristicCurve(process, process.child("valve"));
}

std::vector<rOperatingPoint> xCharacteristic::OperatingPoints() const {
  const xBezierCurve curve = Curve();
  std::vector<rOperatingPoint> points;
  for (pugi::xml_node condition : PhaseItem::Conditions(PhaseItem::Process(Args))) {
    const double V = ReadChildFloat(condition, "percentopen") / 100;
    points.push_back({V, curve.Lookup(V)});
  }
  return points;
}

std::string xCharacteristic::makePDFGraph(std::vector<std::string>* offGraph) const {
  const pugi::xml_node process = PhaseItem::Process(Args);
  const xBezierCurve curve = Curve();
  const double vc = ReadChildFloat(process.child("valve"), "vc");
  const std::string unit = PhaseItem::Unit(process, "vc");
  std::vector<std::string> lines;

  // Dashed grey grid.
  lines.push_back("0.75 w");
  lines.push_back("[1 0] 0 d 0.7 G");
  for (int i = 0; i <= 9; ++i) {
    const double y = kY0 + kH * (i + 1) / 10, x = kX0 + kW * (10 - i) / 10;
    lines.push_back(Pair(kX0, y) + " m");
    lines.push_back(Pair(kX0 + kW, y) + " l");
    lines.push_back(Pair(x, kY0) + " m");
    lines.push_back(Pair(x, kY0 + kH) + " l");
  }
  lines.push_back("S");
  // Ticks on both axes.
  lines.push_back("[] 0 d 0 G");
  for (int i = 0; i <= 10; ++i) {
    const double y = kY0 + kH * i / 10, x = kX0 + kW * i / 10;
    lines.push_back(Pair(kX0, y) + " m");
    lines.push_back(Pair(kX0 - 3, y) + " l");
    lines.push_back(Pair(x, kY0) + " m");
    lines.push_back(Pair(x, kY0 - 3) + " l");
  }
  lines.push_back("S");
  // Axes.
  lines.push_back("[] 0 d 0.9 g");
  lines.push_back(Pair(kX0, kY0 + kH) + " m");
  lines.push_back(Pair(kX0, kY0) + " l");
  lines.push_back(Pair(kX0 + kW, kY0) + " l");
  lines.push_back("S");
  // The characteristic.
  lines.push_back("[] 0 d 1 w");
  lines.push_back(curve.getPDF(kX0, kTotalH - kTopMargin, kTotalW - kRightMargin, kY0));
  lines.push_back("S");
  // Flow-coefficient labels, each right-aligned at x0 − 10 on its grid line.
  lines.push_back("0 g");
  lines.push_back("BT");
  lines.push_back(Pair(kX0 - 10, kY0 - 2.5) + " Td");
  double previous = 0;
  for (int i = 1; i <= 10; ++i) {
    const std::string label = SigFigText(3, vc * i / 10);
    lines.push_back(Pair(previous - TextWidth(label), kH / 10) + " Td (" + PDFText(label) + ") Tj");
    previous = TextWidth(label);
  }
  lines.push_back("ET");
  // The unit name turned to read upwards, centred along the flow-coefficient axis.
  lines.push_back("q");
  lines.push_back("0 1 -1 0 " + Pair(10, (kH - TextWidth(unit)) / 2 + kY0) + " cm");
  lines.push_back("BT");
  lines.push_back("(" + PDFText(unit) + ") Tj");
  lines.push_back("ET");
  lines.push_back("Q");
  // Opening labels, each right-aligned at its grid line.
  lines.push_back("BT");
  lines.push_back(Pair(kX0 - kW / 10, kY0 - 10) + " Td");
  previous = 0;
  for (int i = 0; i <= 10; ++i) {
    const std::string label = std::to_string(10 * i);
    lines.push_back(G(previous - TextWidth(label) + kW / 10) + " 0 Td (" + label + ") Tj");
    previous = TextWidth(label);
  }
  lines.push_back("ET");
  const std::string axisTitle = "Percent Open";
  lines.push_back("BT");
  lines.push_back(Pair((kW - TextWidth(axisTitle)) / 2 + kX0, kY0 - 22.5) + " Td (" + axisTitle +
                  ") Tj");
  lines.push_back("ET");
  const std::string title = unit + " vs %Open";
  lines.push_back("BT");
  lines.push_back(Pair((kTotalW - TextWidth(title)) / 2, kY0 + kH + 5) + " Td (" +
                  PDFText(title) + ") Tj");
  lines.push_back("ET");
  // Operating points: a filled diamond and the condition number.
  lines.push_back("0 g");
  int n = 0;
  const std::vector<pugi::xml_node> conditions = PhaseItem::Conditions(process);
  for (const rOperatingPoint& point : OperatingPoints()) {
    const double x = kX0 + kW * point.V, y = kY0 + kH * point.W;
    ++n;
    if (!OnGraph(x, y)) {
      // A stored opening far outside 0 to 100 % would put the marker off the
      // page, or write a number no reader can draw.
      if (offGraph)
        offGraph->push_back("Condition " + std::to_string(n) + " at " +
                            ReadChildDisplay(conditions[static_cast<std::size_t>(n - 1)],
                                             "percentopen") +
                            " % open lies off the characteristic graph and is not marked.");
      continue;
    }
    lines.push_back(Pair(x - kMarker, y) + " m " + Pair(x, y + kMarker) + " l " +
                    Pair(x + kMarker, y) + " l " + Pair(x, y - kMarker) + " l b");
    lines.push_back("BT " + Pair(x - 3, y + 3) + " Td (" + std::to_string(n) + ") Tj ET");
  }

  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  return text;
}

std::unique_ptr<xVectorPicture> xCharacteristic::makeEMFGraph() const {
  const pugi::xml_node process = PhaseItem::Process(Args);
  const xBezierCurve curve = Curve();
  const double vc = ReadChildFloat(process.child("valve"), "vc");
  const std::string unit = PhaseItem::Unit(process, "vc");
  auto picture = std::make_unique<xVectorPicture>(kPicW, kPicH);
  xVectorPicture& pic = *picture;
  const double axisY = kTop + kQ;

  pic.Pen = {xColor{192, 192, 192}, kThinLine, xPenStyle::Solid};
  pic.Brush.Style = xBrushStyle::Clear;
  for (int i = 0; i <= 9; ++i) {
    const double y = kTop + kQ * i / 10, x = kLeft + kP * (10 - i) / 10;
    pic.Line(kLeft, y, kLeft + kP, y);
    pic.Line(x, kTop, x, axisY);
  }
  pic.Pen = {clBlack, kThinLine, xPenStyle::Solid};
  pic.Polyline({{kLeft, kTop}, {kLeft, axisY}, {kLeft + kP, axisY}});
  for (int i = 0; i <= 50; ++i) {
    const double length = i % 5 == 0 ? 250 : 125;
    const double y = kTop + kQ * i / 50, x = kLeft + kP * i / 50;
    pic.Line(kLeft, y, kLeft - length, y);
    pic.Line(x, axisY, x, axisY + length);
  }
  pic.Pen = {clRed, kCurveLine, xPenStyle::Solid};
  curve.Draw(pic, static_cast<int>(kLeft), static_cast<int>(kTop), static_cast<int>(kLeft + kP),
             static_cast<int>(axisY));

  pic.Font.Size = kFont;
  pic.Font.Color = clBlack;
  pic.TextAlign = xTextAlign::Right;
  for (int i = 1; i <= 10; ++i)
    pic.TextOut(1700, kTop + kQ * (10 - i) / 10 - kFont / 2, SigFigText(3, vc * i / 10));
  // The unit name reads upwards, centred along the axis, left of the labels
  // (which are right-aligned at 1700 and at most about 900 wide).
  pic.TextAlign = xTextAlign::Center;
  pic.Font.Angle = 90;
  pic.TextOut(kUnitTitleX, kTop + kQ / 2, unit);
  pic.Font.Angle = 0;
  for (int i = 0; i <= 10; ++i)
    pic.TextOut(kLeft + kP * i / 10, axisY + 300, std::to_string(10 * i));
  pic.TextOut(kLeft + kP / 2, axisY + 800, "Percent Open");

  pic.Pen = {clBlack, 1, xPenStyle::Solid};
  pic.Brush = {clBlack, xBrushStyle::Solid};
  int n = 0;
  for (const rOperatingPoint& point : OperatingPoints()) {
    const double x = kLeft + kP * point.V, y = kTop + (1 - point.W) * kQ;
    pic.Ellipse(x - kPointRadius, y - kPointRadius, x + kPointRadius, y + kPointRadius);
    pic.TextOut(x, y - kPointRadius - kFont, std::to_string(++n));
  }
  return picture;
}
