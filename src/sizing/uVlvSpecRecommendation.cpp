#include "sizing/uVlvSpecRecommendation.h"

#include <algorithm>

#include "item/uItemDocument.h"
#include "platform/uErrors.h"
#include "platform/uNumberFormat.h"
#include "sizing/uCalculation_Phase.h"

namespace {

constexpr const char* kNoPipeSize =
    "The outlet pipe size is not known, so no valve type is recommended.";

const rVlvSpecRecommendation kGlobeStandard{"Globe", "Standard"};

/// Gas trims by pressure ratio: more stages share a larger ratio.
rVlvSpecRecommendation RatioRule(double Rmax) {
  if (Rmax < 3) return kGlobeStandard;
  if (Rmax < 6) return {"Globe", "Low Noise - 1 Stage"};
  if (Rmax < 9) return {"Globe", "Low Noise - 2 Stage"};
  if (Rmax < 13) return {"Globe", "Low Noise - 3 Stage"};
  return {"Globe", "ED"};
}

/// Liquid trims by pressure drop and outlet pipe size: the first row whose
/// drop is exceeded and whose size is reached wins.
rVlvSpecRecommendation TrimTable(const rVlvSpecDuty& d) {
  if (d.Rmax < 3) return kGlobeStandard;
  struct Row {
    double dp, dn;
    const char* trim;
  };
  // The first row is the small ZZ trim: below its size, not at least.
  if (d.DPmax > 4000 && d.DN < 100) return {"Globe", "ZZ"};
  static const Row rows[] = {{4000, 100, "ED"}, {3000, 150, "ED"}, {2000, 200, "ED"},
                             {1500, 250, "ED"}, {3000, 50, "CC"},  {1500, 100, "CC"},
                             {800, 150, "CC"},  {600, 200, "CC"},  {400, 250, "CC"}};
  for (const Row& row : rows)
    if (d.DPmax > row.dp && d.DN >= row.dn) return {"Globe", row.trim};
  return kGlobeStandard;
}

rVlvSpecRecommendation Liquid(const rVlvSpecDuty& d) {
  using namespace VlvSpecLimit;
  if (d.DN > 100 && d.Rmax < 3) {
    if (d.P1max < PB && d.Tmax < LiquidButterflyTemp) return {"Butterfly", "Standard"};
    if (d.P1max >= PH || d.Tmax >= DiskTemp) return TrimTable(d);
    return {"Disk", "Standard"};
  }
  return TrimTable(d);
}

/// A large gas duty at low ratio: a disk, or a butterfly when pressure and
/// temperature allow. Disks keep to their temperature as in liquid service.
rVlvSpecRecommendation GasRotary(const rVlvSpecDuty& d) {
  using namespace VlvSpecLimit;
  if (d.P1max >= PD || d.Tmax >= GasButterflyTemp) return {"Disk", "Standard"};
  return {"Butterfly", "Standard"};
}

rVlvSpecRecommendation Gas(const rVlvSpecDuty& d) {
  using namespace VlvSpecLimit;
  if (d.DN <= 100 || d.P1max >= PH || d.Rmax > 3 || d.Tmax >= DiskTemp) return RatioRule(d.Rmax);
  return GasRotary(d);
}

}  // namespace

double PipeNominalSize(const std::string& pipe) {
  const std::size_t dash = pipe.find('-');
  if (dash == std::string::npos || pipe.size() < dash + 4) throw xError(kNoPipeSize);
  const std::string piece = pipe.substr(dash + 1, pipe.size() - dash - 3);
  try {
    return static_cast<double>(TextToInteger(piece));
  } catch (const xError&) {
    throw xError(kNoPipeSize);
  }
}

rVlvSpecDuty ReadVlvSpecDuty(const xPageArgs& Args) {
  const pugi::xml_node process = PhaseItem::Process(Args);
  rVlvSpecDuty d;
  d.phase = ReadChildText(process, "phase");
  PhaseItem::SetAtmosphere(Args, process);
  const std::string tempUnit = PhaseItem::Unit(process, "temp");
  for (pugi::xml_node condition : PhaseItem::Conditions(process)) {
    const double p1 = PhaseItem::PressureKPa(Args, process, condition, "p1");
    const double pout = PhaseItem::PressureKPa(Args, process, condition, "pout");
    d.P1max = std::max(d.P1max, p1);
    if (pout > 0) d.Rmax = std::max(d.Rmax, p1 / pout);
    d.DPmax = std::max(d.DPmax, p1 - pout);
    d.Tmax = std::max(d.Tmax, Args.Units.Temp->convert(tempUnit, CalcUnit::Temp,
                                                       ReadChildFloat(condition, "temp")));
  }
  d.DN = PipeNominalSize(ReadChildText(process, "pipeout"));
  return d;
}

rVlvSpecRecommendation RecommendForDuty(const rVlvSpecDuty& duty) {
  if (duty.phase == "Liquid") return Liquid(duty);
  if (duty.phase == "Gas") return Gas(duty);
  if (duty.phase == "Two Phase" || duty.phase == "TwoPhase") return kGlobeStandard;
  return {};
}

void xVlvSpecRecommendation::Recommend(const xPageArgs& Args, rVlvSpecRecommendation& result) {
  return_ = RecommendForDuty(ReadVlvSpecDuty(Args));
  result = return_;
}
