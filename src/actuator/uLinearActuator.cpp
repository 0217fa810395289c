#include "actuator/uLinearActuator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

/// bar·cm² to N.
constexpr double kBarCm2ToN = 10.0;

/// Area [cm²] of a diameter in mm.
double CircleArea(double diameterMm) {
  const double r = diameterMm / 20.0;
  return std::numbers::pi * r * r;
}

}  // namespace

xLinearActuator::xLinearActuator(const rActuatorData& _ActuatorData) : ActData(_ActuatorData) {
  SleeveArea = CircleArea(ActData.SleeveDia);
  StemArea = CircleArea(ActData.StemDia);
  SeatArea = CircleArea(ActData.SeatDia);
  OBAc = SleeveArea - SeatArea - StemArea;
  OBAo = SleeveArea - SeatArea;
  p2b = ActData.P2 / 100.0;
  p1b = ActData.P1 / 100.0;
  const double d = ActData.maxDP / 100.0;
  // The shut-off difference never falls below the process difference.
  maxP = p1b;
  minP = p2b;
  if (p1b - p2b < d) {
    minP = p1b - d;
    if (minP < 0) {
      maxP = d;
      minP = 0;
    }
  }
  SpringForceExt = ActData.Precompression - ActData.Stroke * ActData.SpringRate;
  SpringForceComp = ActData.Precompression;
}

double xLinearActuator::SeatCircumference() const { return std::numbers::pi * ActData.SeatDia; }

double xLinearActuator::SeatEntry(double nett) const {
  // Without a seat there is no circumference to load: the entry stays 0.
  const double c = SeatCircumference();
  return c > 0 ? nett / c : 0.0;
}

void xLinearActuator::Fill(const rVariant& v) {
  const rActuatorData& a = ActData;
  const double F = a.PackingFriction;
  const double airUp = -kBarCm2ToN * a.SupplyPress * a.CylinderAreaUnder;
  const double airDown = kBarCm2ToN * a.SupplyPress * a.CylinderAreaOver;

  double Lso = 0;  // line force on the closed plug at shut-off
  if (a.FlowOver && a.PressBal)
    Lso = kBarCm2ToN * (minP * OBAc - maxP * OBAo);
  else if (a.FlowOver)
    Lso = kBarCm2ToN * (maxP * (SeatArea - StemArea) - minP * SeatArea);
  else if (a.PressBal)
    Lso = kBarCm2ToN * (maxP * OBAc - minP * OBAo);
  else
    Lso = kBarCm2ToN * (minP * (SeatArea - StemArea) - maxP * SeatArea);
  // Stem line force of the open valve: inlet pressure on the stem when it sees it.
  const double Lst = -kBarCm2ToN * StemArea * ((a.FlowOver || a.PressBal) ? p1b : p2b);
  const double throttleArea = !a.PressBal ? SeatArea : (a.FlowOver ? OBAo : OBAc);
  const double Lmod = kBarCm2ToN * (p1b - p2b) * throttleArea;

  using namespace ForceCol;
  const double air[7] = {airUp, airDown, airDown, airUp, 0, 0, 0};
  const double packing[6] = {F, -F, -F, F, v.packing56, v.packing56};
  const double line[6] = {Lso, Lso, Lst, Lst, Lst, Lso};
  const int rows = v.airFailureRows ? 6 : 4;
  for (int row = 1; row <= rows; ++row) {
    Force(row, Spring).value = v.spring[row - 1];
    Force(row, Air).value = air[row - 1];
    Force(row, Packing).value = packing[row - 1];
    Force(row, Line).value = line[row - 1];
    Force(row, Nett).value = Force(row, Spring).value + Force(row, Air).value +
                             Force(row, Packing).value + Force(row, Line).value;
  }
  Force(ForceRow::ClosedSeated, Seat).value = SeatEntry(Force(ForceRow::ClosedSeated, Nett).value);
  if (v.seatRow6)
    Force(ForceRow::ClosedAirFailure, Seat).value =
        SeatEntry(Force(ForceRow::ClosedAirFailure, Nett).value);

  Force(ForceRow::Throttling, Line).value = Lmod;
  double throttlingAir = kBarCm2ToN * v.throttlingArea * v.throttlingPressure;
  if (Lmod > 0) throttlingAir = -throttlingAir;
  Force(ForceRow::Throttling, Air).value = throttlingAir;

  const double seatLoad = SeatCircumference() * a.SeatLoading;
  RequiredThrust = 0;
  for (int row = 1; row <= 4; ++row) {
    double need = Force(row, Packing).value + Force(row, Line).value;
    if (row == ForceRow::ClosedSeated) need -= seatLoad;
    RequiredThrust = std::max(RequiredThrust, std::fabs(need));
  }
  MarkForces();
}

void xLinearActuator::Flag(int row, int errorCol, int remedyCol) {
  Force(row, errorCol).colour = ForceColour::Error;
  if (remedyCol) Force(row, remedyCol).colour = ForceColour::Solution;
}

void xLinearActuator::Hide(int row, std::initializer_list<int> cols) {
  for (int col : cols) Force(row, col).visible = false;
}

void xLinearActuator::MarkForces() {
  using namespace ForceCol;
  if (Force(1, Nett).value > 0) Flag(1, Nett, Air);
  if (Force(4, Nett).value > 0) Flag(4, Nett, Air);
  if (std::fabs(Force(7, Air).value) < std::fabs(Force(7, Line).value)) Flag(7, Air, 0);
  // Entries no row computes.
  Hide(1, {Seat});
  Hide(3, {Seat});
  Hide(4, {Seat});
  Hide(5, {Air, Seat});
  Hide(6, {Air});
  Hide(7, {Spring, Packing, Seat, Nett});
  for (auto& row : Forces)
    for (xForceAttrib& entry : row) {
      if (entry.value < 0) {
        entry.direction = 0;
        entry.value = -entry.value;
      } else {
        entry.direction = 1;
      }
      // A zero force is not drawn, unless it is the problem itself (no
      // throttling air, no seat load): a hidden red arrow would hide it.
      if (entry.value == 0 && entry.colour != ForceColour::Error) entry.visible = false;
    }
}

// ---------------------------------------------------------------------------

xLinearFCActuator::xLinearFCActuator(const rActuatorData& data) : xLinearActuator(data) {
  Name = "Fail Closed";
  if (!ActData.DoubleActing) ActData.CylinderAreaOver = 0;
}

void xLinearFCActuator::Calculate() {
  rVariant v;
  const double ext = SpringForceExt, comp = SpringForceComp;
  v.spring = {ext, ext, comp, comp, comp, ext};
  v.packing56 = -ActData.PackingFriction;
  v.seatRow6 = true;
  // Throttling against the spring: the supply air acts below the piston.
  v.throttlingArea = ActData.CylinderAreaUnder;
  v.throttlingPressure = (ActData.SupplyPress - 1) * 0.87;
  Fill(v);
}

void xLinearFCActuator::MarkForces() {
  using namespace ForceCol;
  const double SL = ActData.SeatLoading;
  if (Force(2, Seat).value < SL) Flag(2, Seat, Spring);
  if (Force(3, Nett).value < 0) Flag(3, Nett, Spring);
  if (Force(5, Nett).value < 0) Flag(5, Nett, Spring);
  if (Force(6, Seat).value < SL) Flag(6, Seat, Spring);
  xLinearActuator::MarkForces();
}

xLinearFOActuator::xLinearFOActuator(const rActuatorData& data) : xLinearActuator(data) {
  Name = "Fail Open";
  if (!ActData.DoubleActing) ActData.CylinderAreaUnder = 0;
}

void xLinearFOActuator::Calculate() {
  rVariant v;
  const double ext = -SpringForceExt, comp = -SpringForceComp;
  v.spring = {comp, comp, ext, ext, ext, comp};
  v.packing56 = ActData.PackingFriction;
  // Throttling against the spring: the supply air acts above the piston.
  v.throttlingArea = ActData.CylinderAreaOver;
  v.throttlingPressure = 0.4 * ActData.SupplyPress + 0.25;
  Fill(v);
}

void xLinearFOActuator::MarkForces() {
  using namespace ForceCol;
  if (Force(2, Seat).value < ActData.SeatLoading) Flag(2, Seat, Air);
  if (Force(3, Nett).value < 0) Flag(3, Nett, Air);
  if (Force(6, Nett).value > 0) Flag(6, Nett, Spring);
  Hide(6, {Seat});
  xLinearActuator::MarkForces();
}

xLinearFNActuator::xLinearFNActuator(const rActuatorData& data) : xLinearActuator(data) {
  Name = "No Fail Action";
}

void xLinearFNActuator::Calculate() {
  rVariant v;
  v.airFailureRows = false;
  v.throttlingArea = ActData.CylinderAreaOver;
  v.throttlingPressure = 0.4 * ActData.SupplyPress + 0.25;
  Fill(v);
}

void xLinearFNActuator::MarkForces() {
  using namespace ForceCol;
  // Without a spring nothing in the actuator remedies these.
  if (Force(2, Seat).value < ActData.SeatLoading) Flag(2, Seat, 0);
  if (Force(3, Nett).value < 0) Flag(3, Nett, 0);
  Hide(5, {Spring, Packing, Line, Nett});
  Hide(6, {Spring, Packing, Line, Seat, Nett});
  xLinearActuator::MarkForces();
}

std::unique_ptr<xLinearActuator> CreateLinearActuator(const std::string& failAction,
                                                      const rActuatorData& data) {
  if (failAction == "Fail Closed") return std::make_unique<xLinearFCActuator>(data);
  if (failAction == "Fail Open") return std::make_unique<xLinearFOActuator>(data);
  return std::make_unique<xLinearFNActuator>(data);
}
