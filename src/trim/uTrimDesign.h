#pragma once
// What the trim design pages do to the item document, without windows: the
// sections of the valve travel and their trim types, the defaults of a new
// section, the cavitation-control hole sizing, and the calculation of a
// section of any type.
#include <pugixml.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "item/uPageArgs.h"
#include "trim/uDiskStackProfile.h"

namespace TrimDesign {

/// Segments of the item's characteristic `valvechar`: one section each.
/// Throws the curve's error for an unreadable text.
int SectionCount(pugi::xml_node process);
/// True when the sections must be built anew: the trim was reset, or the
/// section count differs from the characteristic's segments.
bool NeedsBuild(const xPageArgs& Args);
/// Replaces `trimdesign` by one empty `section` per segment with its type,
/// and clears the trim reset and recalculation flags.
void BuildSections(const xPageArgs& Args);
/// Clears the trim reset and recalculation flags (through the wizard's
/// management object when there is one).
void ClearTrimFlags(const xPageArgs& Args);
/// The `type` of section n (from 1); "" when there is none.
std::string SectionType(const xPageArgs& Args, int n);

/// The flow coefficient [Cv] of a seat of diameter `seatMm`: 19.63·d², d in inches.
double SeatCoefficient(double seatMm);
/// The trim coefficient [Cv] of the part of a valve coefficient `C` [Cv]
/// that is not the seat's, with the seat of diameter `seatMm` in series:
/// 1 ÷ √(1 ÷ C² − 1 ÷ Cs²), Cs = 19.63·d² (d in inches). 0 for C ≤ 0.
/// Throws xError when the seat cannot pass C.
double TrimCoefficient(double C, double seatMm);

/// Sets a ZZ (ed false) or ED section n to the defaults of the valve size and
/// the governing condition, then calculates it. Throws xError when the
/// reference data has no disk row for the valve size, or the calculation's
/// refusal (the defaults stay written). Returns the stages as CalculateSection.
std::vector<rStageData> ResetDiskSection(const xPageArgs& Args, int n, bool ed);
/// Sets a cavitation-control section: stroke, flow coefficient and holes.
void ResetCCSection(const xPageArgs& Args, int n);
/// Hole area [mm²] of a cavitation-control section of flow coefficient `Cv`
/// (30 Cv per in²).
double CCHoleArea(double Cv);
/// Diameter [mm] of each of `holes` holes sharing the area `area` [mm²].
double CCHoleDiameter(double area, long long holes);
/// Number of 6 mm holes for the area [mm²], at least 1.
long long CCHoleCount(double area);
/// The user sets the hole count: `holes` and `holedia` of section n.
void SetCCHoles(const xPageArgs& Args, int n, long long holes);

/// What a cavitation-control section's figures are and how the governing
/// condition's pressure falls through it. The holes and the seat are in
/// series: at the section's top opening the valve passes C with
/// 1 ÷ C² = 1 ÷ Ch² + 1 ÷ Cs², and each takes its share of the drop as
/// (C ÷ its own coefficient)², the two shares adding up to the whole drop.
struct rCCProfile {
  /// The section's part of the valve coefficient, holes and seat together,
  /// as the results page counts it: (y3 − y0)·V [Cv].
  double ValveCv = 0;
  /// The seat's own coefficient Cs [Cv].
  double SeatCv = 0;
  /// The governing condition (from 1): the first with the largest drop.
  int Condition = 1;
  /// Share of the drop the holes take at the section's top opening (0 to 1).
  double HolesShare = 0;
  /// Inlet, after the holes, outlet [kPa(a)].
  double P1 = 0, PHoles = 0, P2 = 0;
};
/// The profile of cavitation-control section n from the item. Throws xError
/// as ResetCCSection.
rCCProfile CCProfile(const xPageArgs& Args, int n);

/// What a ZZ or ED section page holds, in the item's units.
struct rSectionInputs {
  long long stages = 0;
  /// From 1.
  long long condition = 1;
  double p1 = 0, p2 = 0, princrement = 5, offset = 0, factor = 0.6;
  long long passages = 4;
  /// The ED page's disk count; the ZZ page keeps the disks of the reset.
  std::optional<long long> disks;
  /// Engineering users: each stage's width and whether the user changed it.
  std::vector<std::pair<double, bool>> widths;
  std::optional<bool> printengdata;
};
/// Writes the page's inputs into section n.
void SaveSectionInputs(const xPageArgs& Args, int n, const rSectionInputs& inputs);
/// The inputs as section n holds them (for filling the page).
rSectionInputs ReadSectionInputs(const xPageArgs& Args, int n);

/// Calculates section n by its type (nothing for "cc") and returns its
/// stages in calculation units.
std::vector<rStageData> CalculateSection(const xPageArgs& Args, int n);
/// After section n was calculated from the stage count `asked` (its `stages`
/// text before the calculation): what became of a count the section could
/// not take. The pressures allow only so many stages, and the calculation
/// uses the nearest count they allow; the engineer must hear of it:
/// "Section 1: 1000 stages were asked for; the section takes 3 to 6 stages,
/// so 6 are used." Empty when the count was kept or the default (0 or
/// nothing) was asked for.
std::string StageCountNotice(const xPageArgs& Args, int n, const std::string& asked);
/// Recalculates the stage heights (and for ED the ratios) after width edits.
void CalculateHeights(const xPageArgs& Args, int n);
/// The ED ratio caption "Outlet Width Ratio (<%s%%)" (ratio 1) or "Disk Area
/// Ratio (<%s%%)" (ratio 2) with the limit to 2 significant figures.
std::string RatioLabel(int ratio, double limit);
/// True when the ratio's value is above its `max` (or has none to show).
bool RatioAboveLimit(pugi::xml_node ratio);

}  // namespace TrimDesign
