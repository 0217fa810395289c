#include "sizing/uInstalledCharts.h"

#include <algorithm>
#include <string>

#include "sizing/uCalculation_Phase.h"

namespace {

const xColor kInstalled{0, 70, 170};
const xColor kInherent{130, 130, 130};
const xColor kBandColour{205, 238, 212};

/// The conditions' numbers as their marks are labelled.
std::string Mark(std::size_t i) { return std::to_string(i + 1); }

rChart FlowChart(const rInstalledItem& item, const std::vector<double>& inherent) {
  rChart chart;
  chart.title = "Flow vs travel";
  chart.x = {"Travel (%)", 0, 100};
  chart.y = {"Flow (% of flow at full travel)", 0, 100};
  rChartSeries installed{"Installed", {}, kInstalled, false};
  rChartSeries catalogue{"Inherent", {}, kInherent, true};
  for (std::size_t i = 0; i < item.curve.points.size(); ++i) {
    const rInstalledPoint& p = item.curve.points[i];
    installed.points.push_back({p.travel, 100 * p.fraction});
    if (i < inherent.size()) catalogue.points.push_back({p.travel, 100 * inherent[i]});
  }
  chart.series = {catalogue, installed};
  for (std::size_t i = 0; i < item.points.size(); ++i)
    chart.markers.push_back(
        {item.points[i].travel, 100 * item.points[i].Q / item.curve.Qopen, Mark(i)});
  return chart;
}

rChart GainChart(const rInstalledItem& item, const rInstalledRules& rules) {
  rChart chart;
  chart.title = "Installed gain vs travel";
  // A gain far above the band (a nearly shut valve) would flatten the rest:
  // the axis stops at ten.
  double top = rules.gainHigh * 1.25;
  rChartSeries gain{"Installed gain", {}, kInstalled, false};
  for (const rInstalledPoint& p : item.curve.points) {
    gain.points.push_back({p.travel, p.gain});
    top = std::max(top, std::min(p.gain, 10.0));
  }
  chart.x = {"Travel (%)", 0, 100};
  chart.y = {"Gain d(Q/Qopen)/d(travel)", 0, top};
  chart.bands.push_back({"Acceptable gain", rules.gainLow, rules.gainHigh, kBandColour});
  chart.series = {gain};
  for (std::size_t i = 0; i < item.points.size(); ++i)
    chart.markers.push_back({item.points[i].travel, item.points[i].gain, Mark(i)});
  return chart;
}

rChart SystemChart(const rInstalledItem& item) {
  rChart chart;
  chart.title = "The line over flow";
  rChartSeries supply{item.gas ? "Source less sink" : "Supply less static", {}, {170, 60, 0}, false};
  rChartSeries losses{"Line losses", {}, {0, 130, 60}, true};
  rChartSeries drop{"Valve drop", {}, kInstalled, false};
  double right = 0, top = 0;
  for (const rSystemCurvePoint& p : item.systemCurve) {
    supply.points.push_back({p.Q, p.supply});
    losses.points.push_back({p.Q, p.losses});
    drop.points.push_back({p.Q, p.valveDrop});
    right = std::max(right, p.Q);
    top = std::max({top, p.supply, p.losses, p.valveDrop});
  }
  chart.x = {std::string("Flow (") + InstalledFlowUnitText(item) + ")", 0, right};
  chart.y = {"Pressure difference (kPa)", 0, top};
  chart.series = {supply, losses, drop};
  for (std::size_t i = 0; i < item.conditions.size(); ++i)
    chart.markers.push_back(
        {item.conditions[i].Q, item.conditions[i].p1 - item.conditions[i].p2, Mark(i)});
  return chart;
}

}  // namespace

std::vector<double> InherentFractions(const xPageArgs& Args, const rInstalledCurve& curve) {
  const pugi::xml_node process = PhaseItem::Process(Args);
  const xBezierCurve inherent = PhaseItem::CharacteristicCurve(process, process.child("valve"));
  std::vector<double> fractions;
  for (const rInstalledPoint& p : curve.points) fractions.push_back(inherent.Lookup(p.travel / 100));
  return fractions;
}

const char* InstalledFlowUnitText(const rInstalledItem& item) { return item.gas ? "kg/h" : "m³/h"; }

rInstalledCharts InstalledCharts(const rInstalledItem& item, const std::vector<double>& inherent,
                                 const rInstalledRules& rules) {
  return {FlowChart(item, inherent), GainChart(item, rules), SystemChart(item)};
}
