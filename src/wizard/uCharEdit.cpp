#include "wizard/uCharEdit.h"

#include <algorithm>
#include <cmath>

#include "item/uItemDocument.h"
#include "item/uPageManagement.h"
#include "models/uCurves.h"
#include "platform/uErrors.h"
#include "platform/uNumberFormat.h"

namespace {

/// The section ends: (0, 0), every turning point, (100, 100).
std::vector<rTurningPoint> Ends(const xCharEditState& state) {
  std::vector<rTurningPoint> ends{{0, 0}};
  ends.insert(ends.end(), state.Points.begin(), state.Points.end());
  ends.push_back({100, 100});
  return ends;
}

std::vector<double> Slopes(const xCharEditState& state) {
  const std::vector<rTurningPoint> ends = Ends(state);
  std::vector<double> slopes;
  for (std::size_t i = 1; i < ends.size(); ++i)
    slopes.push_back((ends[i].Cv - ends[i - 1].Cv) / (ends[i].Open - ends[i - 1].Open));
  return slopes;
}

double Steepest(const std::vector<double>& slopes, std::size_t from, std::size_t to) {
  double steepest = 0;
  for (std::size_t i = from; i < to; ++i) steepest = std::max(steepest, slopes[i]);
  return steepest;
}

double Tenths(double percent) { return RoundHalfEven(percent * 10) / 10; }

}  // namespace

xCharEditState LoadCharEdit(const xPageArgs& Args) {
  const pugi::xml_node process = Args.Item.child("process");
  const pugi::xml_node valvechar = process.child("valvechar");
  if (!valvechar) throw xError(kNoCharacteristicData);
  const xBezierCurve curve(valvechar.text().get(), cCurveFunction_x);

  xCharEditState state;
  for (int n = 2; const xBezierCurveSegment* segment = curve.getSegment(n); ++n)
    state.Points.push_back({segment->points[0] * 100, segment->points[1] * 100});
  const long long combotrim = ReadChildInteger(process, "combotrim");
  if (combotrim == 2 && state.Sections() > 1) SetCC1(state, true);
  if (combotrim == 3 && state.Sections() > 2) SetCC2(state, true);
  state.PercentCv =
      ReadChildText(process, "percentcv").empty() ? 100 : ReadChildFloat(process, "percentcv");
  return state;
}

void SetCC1(xCharEditState& state, bool checked) {
  state.CC1 = checked;
  if (checked) state.CC2 = true;
}

void SetCC2(xCharEditState& state, bool checked) {
  state.CC2 = checked;
  if (!checked) state.CC1 = false;
}

void SetPercentCv(xCharEditState& state, double value) {
  state.PercentCv = std::clamp(value, 10.0, 100.0);
}

void DragTurningPoint(xCharEditState& state, int row, double startOpen, double startCv,
                      double dOpen, double dCv) {
  rTurningPoint p{std::clamp(startOpen + Tenths(dOpen), 0.0, 100.0),
                  std::clamp(startCv + Tenths(dCv), 0.0, 100.0)};
  const auto& points = state.Points;
  if (row > 0) {
    p.Open = std::max(p.Open, points[row - 1].Open);
    p.Cv = std::max(p.Cv, points[row - 1].Cv);
  }
  if (row + 1 < static_cast<int>(points.size())) {
    p.Open = std::min(p.Open, points[row + 1].Open);
    p.Cv = std::min(p.Cv, points[row + 1].Cv);
  }
  state.Points[row] = p;
}

std::string CheckCharEdit(const xCharEditState& state) {
  const std::vector<rTurningPoint> ends = Ends(state);
  for (std::size_t i = 1; i < ends.size(); ++i) {
    const double dx = ends[i].Open - ends[i - 1].Open, dy = ends[i].Cv - ends[i - 1].Cv;
    if (!(dx > 0) || !(dy > 0) || !std::isfinite(dy / dx)) return kBadTurningPoints;
  }
  return {};
}

std::string CharEditCurve(const xCharEditState& state) {
  const std::vector<rTurningPoint> ends = Ends(state);
  std::string text;
  for (std::size_t i = 1; i < ends.size(); ++i) {
    const bool last = i + 1 == ends.size();
    const double xp = ends[i - 1].Open / 100, yp = ends[i - 1].Cv / 100;
    const double x = last ? 1 : ends[i].Open / 100, y = last ? 1 : ends[i].Cv / 100;
    // A straight section: both control points lie on its ends.
    for (double v : {xp, yp, xp, yp, x, y, x, y}) text += FloatToTextC(v) + "\\";
  }
  return text;
}

int CharEditComboTrim(const xCharEditState& state) {
  if (state.CC1 && state.Sections() > 1) return 2;
  if (state.CC2 && state.Sections() > 2) return 3;
  return 0;
}

rCharFactors CharEditFactors(const xCharEditState& state) {
  const std::vector<double> slopes = Slopes(state);
  const int combotrim = CharEditComboTrim(state);
  // Sections before the first cavitation-control section belong to the
  // standard trim; the steepest one reaches the catalogue Cv first.
  const std::size_t firstCC = combotrim == 0 ? slopes.size() : combotrim - 1;
  rCharFactors f;
  f.factorcv = 1 / Steepest(slopes, 0, firstCC);
  if (firstCC < slopes.size()) f.factorcc = 1 / Steepest(slopes, firstCC, slopes.size());
  return f;
}

void SaveCharEdit(const xPageArgs& Args, const xCharEditState& state) {
  const std::string problem = CheckCharEdit(state);
  if (!problem.empty()) throw xError(problem);
  const pugi::xml_node process = Args.Item.child("process");
  const rCharFactors factors = CharEditFactors(state);
  WriteText(FindOrAddChild(process, "valvechar"), CharEditCurve(state));
  WriteFloat(FindOrAddChild(process, "percentcv"), state.PercentCv);
  WriteText(FindOrAddChild(process, "combotrim"), std::to_string(CharEditComboTrim(state)));
  WriteFloat(FindOrAddChild(process, "factorcv"), factors.factorcv);
  WriteFloat(FindOrAddChild(process, "factorcc"), factors.factorcc);
  if (Args.Management) {
    Args.Management->SetValveRecalc(true);
    Args.Management->SetTrimReset(true);
  }
}
