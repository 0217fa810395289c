#include "trim/uDiskGraph.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "item/uItemDocument.h"
#include "platform/uErrors.h"
#include "platform/uNumberFormat.h"
#include "platform/uVectorPicture.h"
#include "reference/uConverters.h"
#include "sizing/uCalculation_Phase.h"
#include "trim/uTrimSection.h"

namespace {

/// A content-stream number: fixed point, "." always; xError when not finite.
std::string Num(double value) { return PDFNumberText(value); }

/// SigFigText with "." as separator: it never writes a thousands separator.
std::string SigFigTextC(int sigfigs, double value) {
  std::string text = SigFigText(sigfigs, value);
  for (char& c : text)
    if (c == FormatSettings().DecimalSeparator) c = '.';
  return text;
}

/// A label for the screen, in the user's number format.
std::string LocalLabel(std::string text) {
  for (char& c : text)
    if (c == '.') c = FormatSettings().DecimalSeparator;
  return text;
}

std::string PDFEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '(' || c == ')' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// PDF form [points].
constexpr double L = 42, W = 340, H = 135, G = 5, Y0 = 10;

}  // namespace

xDiskGraph::xDiskGraph(const xPageArgs& Arguments, int _section)
    : Args(Arguments), section(_section) {}

xDiskGraph::xDiskGraph(const xPageArgs& Arguments, std::vector<double> barsKPa)
    : Args(Arguments), given_(std::move(barsKPa)) {}

xDiskGraph::Profile xDiskGraph::ReadProfile(double headroom) const {
  const pugi::xml_node process = PhaseItem::Process(Args);
  PhaseItem::SetAtmosphere(Args, process);
  Profile p;
  p.unit = PhaseItem::Unit(process, "pressure");
  if (!given_.empty()) {
    p.bars = given_;
    p.N = static_cast<int>(given_.size());
  } else {
    const pugi::xml_node s = TrimItem::SectionByNumber(process, section);
    const long long stages = ReadChildInteger(s, "stages");
    p.N = static_cast<int>(std::clamp<long long>(stages, 0, 1000)) + 1;
    for (pugi::xml_node stage : s.child("stagedata").children("stage")) {
      if (static_cast<int>(p.bars.size()) >= p.N) break;
      if (p.bars.empty()) p.bars.push_back(PhaseItem::PressureKPa(Args, process, stage, "p1"));
      if (static_cast<int>(p.bars.size()) >= p.N) break;
      p.bars.push_back(PhaseItem::PressureKPa(Args, process, stage, "p2"));
    }
  }
  if (p.bars.empty()) throw xError("Error loading section data.");
  p.F = p.bars.front() * headroom;
  if (!(p.F > 0) || !std::isfinite(p.F))
    throw xError("The section inlet pressure must be above 0 kPa(a).");
  for (int i = 1; i <= 10; ++i)
    p.labels.push_back(SigFigTextC(
        3, Args.Units.Pressure->convert(CalcUnit::Pressure, p.unit, i * p.F / 10)));
  return p;
}

std::string xDiskGraph::makePDFGraph() const {
  const Profile p = ReadProfile(135.0 / 130.0);
  // A stage pressure above the inlet's (or below vacuum) would draw its bar
  // off the graph, beyond what the page can hold; the document says so instead.
  for (std::size_t k = 1; k < p.bars.size(); ++k)
    if (!(p.bars[k] >= 0 && p.bars[k] <= p.F))
      throw xError("The pressure after stage " + std::to_string(k) +
                   " lies outside the graph, above the section inlet pressure or below 0 kPa(a).");
  std::vector<std::string> lines;
  lines.push_back("0.75 w");
  for (int i = 1; i <= 10; ++i) {
    const double y = Y0 + i * H / 10;
    lines.push_back(Num(L - 3) + " " + Num(y) + " m " + Num(L) + " " + Num(y) + " l S");
  }
  lines.push_back("[] 0 d 0.9 g");
  lines.insert(lines.end(), {"42 145 m", "42 10 l", "382 10 l", "S"});
  const double bw = (W - G) / p.N - G;
  for (std::size_t k = 0; k < p.bars.size(); ++k) {
    const double x = (bw + G) * k + L + G;
    const double y = Y0 + p.bars[k] / p.F * H;
    lines.push_back(Num(x) + " " + Num(Y0) + " m " + Num(x) + " " + Num(y) + " l " + Num(x + bw) +
                    " " + Num(y) + " l " + Num(x + bw) + " " + Num(Y0) + " l");
    lines.push_back("B");
  }
  lines.insert(lines.end(), {"S", "0 g", "BT /F2 8.25 Tf", "12 21 TD"});
  for (const std::string& label : p.labels) {
    lines.push_back("(" + label + ") Tj");
    lines.push_back("0 13.5 TD");
  }
  lines.insert(lines.end(), {"ET", "BT", "22 154 TD",
                             "(Pressure [" + PDFEscaped(p.unit) + "]) Tj", "195 -162 TD",
                             "(Stages) Tj", "ET"});
  lines.push_back("BT");
  lines.push_back(Num(47 + bw) + " 1 TD");
  for (int k = 1; k <= p.N - 1; ++k) {
    lines.push_back("(" + std::to_string(k) + ") Tj");
    lines.push_back(Num(bw + G) + " 0 TD");
  }
  lines.push_back("ET");
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::unique_ptr<xVectorPicture> xDiskGraph::makePictureGraph() const {
  const Profile p = ReadProfile(1350.0 / 1300.0);
  auto picture = std::make_unique<xVectorPicture>(4240, 1750);
  xVectorPicture& c = *picture;
  c.Pen = xPen{clBlack, 1, xPenStyle::Solid};
  for (int i = 1; i <= 10; ++i) c.Line(490, 1450 - i * 135, 520, 1450 - i * 135);
  c.Polyline({{520, 100}, {520, 1450}, {3920, 1450}});
  const double bw = std::round(3350.0 / p.N - 50);
  c.Brush = xBrush{xColor{192, 192, 192}, xBrushStyle::Solid};
  for (std::size_t k = 0; k < p.bars.size(); ++k) {
    const double left = k * (bw + 50) + 570;
    c.Rectangle(left, std::round(1450 - p.bars[k] / p.F * 1350), left + bw, 1450);
  }
  c.Brush = xBrush{};
  c.Font.Size = 78;
  const double h = c.Font.Size;  // the height of "123"
  c.TextAlign = xTextAlign::Right;
  for (int i = 1; i <= 10; ++i)
    c.TextOut(470, 1315 - h / 2 - (i - 1) * 135, LocalLabel(p.labels[i - 1]));
  c.TextAlign = xTextAlign::Left;
  const std::string title = "Pressure [" + p.unit + "]";
  c.Font.Angle = 90;
  c.TextOut(10, (c.TextWidth(title) + 1350) / 2 + 100, title);
  c.Font.Angle = 0;
  c.TextOut((3400 - c.TextWidth("Stage")) / 2 + 520, h + 1450, "Stage");
  for (int k = 1; k <= p.N - 1; ++k)
    c.TextOut((k - 1) * (bw + 50) + bw + 570, 1450 + 0.1 * h, std::to_string(k));
  return picture;
}
