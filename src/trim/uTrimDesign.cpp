#include "trim/uTrimDesign.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "item/uItemDocument.h"
#include "item/uPageManagement.h"
#include "item/uTrimTypes.h"
#include "models/uCurves.h"
#include "platform/uErrors.h"
#include "platform/uNumberFormat.h"
#include "reference/uConverters.h"
#include "reference/uDatabase.h"
#include "sizing/uCalculation_Phase.h"
#include "trim/uCalculation_ED.h"
#include "trim/uCalculation_ZZ.h"
#include "trim/uTrimSection.h"

namespace TrimDesign {

namespace {

constexpr double kDefaultIncrement = 5;      // percent
constexpr double kDefaultFactor = 0.6;
constexpr double kDefaultOffset = 3000;      // kPa(a)
constexpr int kMaxDisks = 100;               // the ED page's disk range
constexpr double kSixMmHoleArea = 28.27433388;  // mm²

pugi::xml_node SectionNode(const xPageArgs& Args, int n) {
  pugi::xml_node process = PhaseItem::Process(Args);
  pugi::xml_node s = TrimItem::FindSection(TrimItem::TrimDesign(process), n);
  if (!s) throw xError("Error loading section data.");
  return s;
}

/// The segment of the characteristic that section n covers: (x0, y0, x3, y3).
struct Segment {
  double x0, y0, x3, y3;
};
Segment SectionSegment(pugi::xml_node process, int n) {
  const xBezierCurve curve = PhaseItem::ItemCharacteristicCurve(process);
  const xBezierCurveSegment* seg = curve.getSegment(n);
  if (!seg) throw xError("Error loading section data.");
  return {seg->points[0], seg->points[1], seg->points[6], seg->points[7]};
}

/// The first condition with the largest positive drop (values as stored);
/// condition 1 when none has one.
int GoverningCondition(pugi::xml_node process) {
  const auto conditions = PhaseItem::Conditions(process);
  int best = 1;
  double largest = 0;
  for (std::size_t i = 0; i < conditions.size(); ++i) {
    const double dp = ReadChildFloat(conditions[i], "p1") - ReadChildFloat(conditions[i], "p2");
    if (dp > largest) {
      largest = dp;
      best = static_cast<int>(i) + 1;
    }
  }
  return best;
}

void RemoveChildren(pugi::xml_node node) {
  while (node.first_child()) node.remove_child(node.first_child());
}

/// The section's share of the valve coefficient [Cv]: with the seat in
/// series for ED and cavitation-control trims.
double SectionCv(pugi::xml_node process, const Segment& seg, double V, bool seatInSeries) {
  if (!seatInSeries) return (seg.y3 - seg.y0) * V;
  const double seat = ReadChildFloat(process.child("valve"), "seatdia");  // mm, as catalogued
  return TrimCoefficient(seg.y3 * V, seat) - TrimCoefficient(seg.y0 * V, seat);
}

void WriteWithAttribute(pugi::xml_node parent, const char* name, long long value,
                        const char* a1, double v1, const char* a2 = nullptr, double v2 = 0) {
  pugi::xml_node node = FindOrAddChild(parent, name);
  WriteText(node, std::to_string(value));
  node.append_attribute(a1).set_value(FloatToTextC(v1).c_str());
  if (a2) node.append_attribute(a2).set_value(FloatToTextC(v2).c_str());
}

}  // namespace

int SectionCount(pugi::xml_node process) {
  return PhaseItem::ItemCharacteristicCurve(process).SegmentCount();
}

bool NeedsBuild(const xPageArgs& Args) {
  pugi::xml_node process = PhaseItem::Process(Args);
  const bool reset = Args.Management ? Args.Management->TrimReset()
                                     : xPageManagement(Args.Item, nullptr).TrimReset();
  if (reset) return true;
  const auto sections = process.child("trimdesign").child("sections").children("section");
  return std::distance(sections.begin(), sections.end()) != SectionCount(process);
}

void BuildSections(const xPageArgs& Args) {
  pugi::xml_node process = PhaseItem::Process(Args);
  const std::vector<std::string> types = TrimSectionTypesOf(process, SectionCount(process));
  pugi::xml_node trimdesign = TrimItem::TrimDesign(process);
  RemoveChildren(trimdesign);
  pugi::xml_node sections = FindOrAddChild(trimdesign, "sections");
  for (const std::string& type : types)
    sections.append_child("section").append_attribute("type").set_value(type.c_str());
  ClearTrimFlags(Args);
}

void ClearTrimFlags(const xPageArgs& Args) {
  auto clear = [](xPageManagement& management) {
    management.SetTrimReset(false);
    management.SetTrimRecalc(false);
  };
  if (Args.Management) {
    clear(*Args.Management);
  } else {
    xPageManagement management(Args.Item, nullptr);
    clear(management);
  }
}

std::string SectionType(const xPageArgs& Args, int n) {
  pugi::xml_node process = PhaseItem::Process(Args);
  pugi::xml_node s = TrimItem::FindSection(TrimItem::TrimDesign(process), n);
  return s ? s.attribute("type").value() : "";
}

double SeatCoefficient(double seatMm) {
  const double d = seatMm / 25.4;
  return d * d * 78.53981633974483 / 4;
}

double TrimCoefficient(double C, double seatMm) {
  if (!(C > 0)) return 0;
  const double Cs = SeatCoefficient(seatMm);
  const double rest = 1 / (C * C) - 1 / (Cs * Cs);
  if (!(rest > 0)) throw xError("The seat is too small for the valve's flow coefficient.");
  return 1 / std::sqrt(rest);
}

std::vector<rStageData> ResetDiskSection(const xPageArgs& Args, int n, bool ed) {
  pugi::xml_node process = PhaseItem::Process(Args);
  pugi::xml_node s = SectionNode(Args, n);
  const std::string size = ReadChildText(process.child("valve"), "size");
  xQuery disk(*Args.DBConnection,
              "select * from Trim_EDDisk, VlvSize where Trim_EDDisk.VlvSize_Id=VlvSize.Id and "
              "VlvSize.Display=?");
  disk.Parameters = {size};
  disk.Open();
  if (disk.RecordCount() == 0)
    throw xError(FormatMessage("No trim disk data for the valve size %s.", size));
  const double V =
      TrimItem::FlowCoefficientCv(Args, process, ReadChildFloat(process.child("valve"), "vc"));
  const double S = ReadChildFloat(process.child("actuator"), "stroke");
  const Segment seg = SectionSegment(process, n);

  RemoveChildren(s);
  WriteText(s.append_child("number"), std::to_string(n));
  const int k = GoverningCondition(process);
  pugi::xml_node c = PhaseItem::Conditions(process).at(static_cast<std::size_t>(k - 1));
  WriteText(s.append_child("condition"), std::to_string(k));
  WriteText(s.append_child("p1"), ReadChildText(c, "p1"));
  WriteText(s.append_child("p2"), ReadChildText(c, "p2"));
  WriteText(s.append_child("stages"), "0");
  WriteFloat(s.append_child("princrement"), kDefaultIncrement);
  WriteFloat(s.append_child("factor"), kDefaultFactor);
  PhaseItem::SetAtmosphere(Args, process);
  WriteFloat(s.append_child("offset"),
             Args.Units.Pressure->convert(CalcUnit::Pressure, PhaseItem::Unit(process, "pressure"),
                                          kDefaultOffset));
  WriteFloat(s.append_child("vc"),
             TrimItem::FlowCoefficientInUnits(Args, process, SectionCv(process, seg, V, ed)));
  const double stroke = (seg.x3 - seg.x0) * S;
  WriteFloat(s.append_child("stroke"), stroke);
  // Whole disks of the catalogued thickness fill the section's stroke.
  const double perDisk = disk.FieldByName("DefaultThickness").AsFloat();
  const double count = perDisk > 0 ? std::floor(TrimItem::DistanceMm(Args, process, stroke) / perDisk) : 1;
  const long long disks = static_cast<long long>(std::clamp(count, 1.0, double(kMaxDisks)));
  WriteText(s.append_child("disks"), std::to_string(disks));
  WriteFloat(s.append_child("diskthickness"), stroke / static_cast<double>(disks));
  WriteFloat(s.append_child("od"),
             TrimItem::DistanceInUnits(Args, process, disk.FieldByName("OD").AsFloat()));
  WriteWithAttribute(s, "passages", disk.FieldByName("DefaultPassage").AsInteger(), "min",
                     disk.FieldByName("MinPassage").AsFloat(), "max",
                     disk.FieldByName("MaxPassage").AsFloat());
  s.append_child("ratio1").append_attribute("max").set_value(
      FloatToTextC(disk.FieldByName("Ratio1").AsFloat()).c_str());
  s.append_child("ratio2").append_attribute("max").set_value(
      FloatToTextC(disk.FieldByName("Ratio2").AsFloat()).c_str());
  return CalculateSection(Args, n);
}

double CCHoleArea(double Cv) { return Cv / 30 * 25.4 * 25.4; }

long long CCHoleCount(double area) {
  return std::max(1LL, static_cast<long long>(RoundHalfEven(area / kSixMmHoleArea)));
}

double CCHoleDiameter(double area, long long holes) {
  return 2 * std::sqrt(area / static_cast<double>(std::max(1LL, holes)) / std::numbers::pi);
}

void ResetCCSection(const xPageArgs& Args, int n) {
  pugi::xml_node process = PhaseItem::Process(Args);
  pugi::xml_node s = SectionNode(Args, n);
  const double V =
      TrimItem::FlowCoefficientCv(Args, process, ReadChildFloat(process.child("valve"), "vc"));
  const double S = ReadChildFloat(process.child("actuator"), "stroke");
  const Segment seg = SectionSegment(process, n);
  const double cv = SectionCv(process, seg, V, true);
  RemoveChildren(s);
  WriteText(s.append_child("number"), std::to_string(n));
  WriteFloat(s.append_child("stroke"), (seg.x3 - seg.x0) * S);
  WriteFloat(s.append_child("vc"), TrimItem::FlowCoefficientInUnits(Args, process, cv));
  const double area = CCHoleArea(cv);
  const long long holes = CCHoleCount(area);
  WriteText(s.append_child("holes"), std::to_string(holes));
  WriteFloat(s.append_child("holedia"), CCHoleDiameter(area, holes));
}

void SetCCHoles(const xPageArgs& Args, int n, long long holes) {
  pugi::xml_node process = PhaseItem::Process(Args);
  pugi::xml_node s = SectionNode(Args, n);
  holes = std::max(1LL, holes);
  const double area = CCHoleArea(TrimItem::FlowCoefficientCv(Args, process, ReadChildFloat(s, "vc")));
  WriteText(FindOrAddChild(s, "holes"), std::to_string(holes));
  WriteFloat(FindOrAddChild(s, "holedia"), CCHoleDiameter(area, holes));
}

rCCProfile CCProfile(const xPageArgs& Args, int n) {
  pugi::xml_node process = PhaseItem::Process(Args);
  SectionNode(Args, n);
  const double V =
      TrimItem::FlowCoefficientCv(Args, process, ReadChildFloat(process.child("valve"), "vc"));
  const double seat = ReadChildFloat(process.child("valve"), "seatdia");
  const Segment seg = SectionSegment(process, n);
  rCCProfile p;
  p.ValveCv = SectionCv(process, seg, V, false);
  p.SeatCv = SeatCoefficient(seat);
  const double top = seg.y3 * V;
  const double holes = TrimCoefficient(top, seat);
  p.HolesShare = holes > 0 ? (top / holes) * (top / holes) : 0;
  p.Condition = GoverningCondition(process);
  const pugi::xml_node condition =
      PhaseItem::Conditions(process).at(static_cast<std::size_t>(p.Condition - 1));
  PhaseItem::SetAtmosphere(Args, process);
  p.P1 = PhaseItem::PressureKPa(Args, process, condition, "p1");
  p.P2 = PhaseItem::PressureKPa(Args, process, condition, "p2");
  p.PHoles = p.P1 - p.HolesShare * (p.P1 - p.P2);
  return p;
}

void SaveSectionInputs(const xPageArgs& Args, int n, const rSectionInputs& inputs) {
  pugi::xml_node s = SectionNode(Args, n);
  pugi::xml_node stages = FindOrAddChild(s, "stages");
  WriteText(stages, std::to_string(inputs.stages));
  WriteText(FindOrAddChild(s, "condition"), std::to_string(inputs.condition));
  WriteFloat(FindOrAddChild(s, "p1"), inputs.p1);
  WriteFloat(FindOrAddChild(s, "p2"), inputs.p2);
  WriteFloat(FindOrAddChild(s, "princrement"), inputs.princrement);
  WriteFloat(FindOrAddChild(s, "offset"), inputs.offset);
  WriteFloat(FindOrAddChild(s, "factor"), inputs.factor);
  if (inputs.disks) WriteText(FindOrAddChild(s, "disks"), std::to_string(*inputs.disks));
  WriteText(FindOrAddChild(s, "passages"), std::to_string(inputs.passages));
  if (!inputs.widths.empty()) {
    std::size_t i = 0;
    for (pugi::xml_node stage : s.child("stagedata").children("stage")) {
      if (i >= inputs.widths.size()) break;
      pugi::xml_node width = FindOrAddChild(stage, "width");
      width.remove_attributes();
      WriteFloat(width, inputs.widths[i].first);
      if (inputs.widths[i].second) width.append_attribute("changed").set_value("true");
      ++i;
    }
  }
  if (inputs.printengdata) WriteBoolean(FindOrAddChild(s, "printengdata"), *inputs.printengdata);
}

rSectionInputs ReadSectionInputs(const xPageArgs& Args, int n) {
  pugi::xml_node s = SectionNode(Args, n);
  rSectionInputs in;
  in.stages = ReadChildText(s, "stages").empty() ? 0 : ReadChildInteger(s, "stages");
  in.condition = ReadChildInteger(s, "condition");
  in.p1 = ReadChildFloat(s, "p1");
  in.p2 = ReadChildFloat(s, "p2");
  in.princrement = ReadChildFloat(s, "princrement");
  in.offset = ReadChildFloat(s, "offset");
  in.factor = ReadChildFloat(s, "factor");
  in.passages = ReadChildInteger(s, "passages");
  in.disks = ReadChildInteger(s, "disks");
  for (pugi::xml_node stage : s.child("stagedata").children("stage"))
    in.widths.emplace_back(ReadChildFloat(stage, "width"),
                           stage.child("width").attribute("changed").as_bool());
  in.printengdata = ReadChildBoolean(s, "printengdata");
  return in;
}

std::vector<rStageData> CalculateSection(const xPageArgs& Args, int n) {
  const std::string type = SectionType(Args, n);
  if (type == "zz") return xCalculation_ZZ().CalculateDiskStack(Args, n);
  if (type == "ed") return xCalculation_ED().CalculateDiskStack(Args, n);
  return {};
}

std::string StageCountNotice(const xPageArgs& Args, int n, const std::string& asked) {
  const pugi::xml_node stages = SectionNode(Args, n).child("stages");
  const std::string used = stages.text().get();
  if (asked.empty() || asked == "0" || asked == used || used.empty()) return {};
  return "Section " + std::to_string(n) + ": " + asked + " stages were asked for; the section " +
         "takes " + stages.attribute("min").value() + " to " + stages.attribute("max").value() +
         " stages, so " + used + " are used.";
}

void CalculateHeights(const xPageArgs& Args, int n) {
  const std::string type = SectionType(Args, n);
  if (type == "zz") xCalculation_ZZ().CalculateDiskRatios(Args, n);
  if (type == "ed") xCalculation_ED().CalculateDiskRatios(Args, n);
}

std::string RatioLabel(int ratio, double limit) {
  const std::string pattern = ratio == 1 ? "Outlet Width Ratio (<%s%)" : "Disk Area Ratio (<%s%)";
  return FormatMessage(pattern, SigFigText(2, limit));
}

bool RatioAboveLimit(pugi::xml_node ratio) {
  if (ratio.attribute("error").as_bool()) return true;
  const std::string text = ratio.text().get();
  const std::string max = ratio.attribute("max").value();
  if (text.empty() || max.empty()) return false;
  return TextToFloat(text) > TextToFloat(max, '.');
}

}  // namespace TrimDesign
