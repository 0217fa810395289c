#pragma once
// The graphs of an item's installed characteristic, described once for every
// surface that shows them: the quote's PDF page and the SVG files of
// `dorvik installed --svg`.
#include <vector>

#include "item/uPageArgs.h"
#include "platform/uChart.h"
#include "sizing/uInstalledItem.h"
#include "sizing/uInstalledVerdict.h"

struct rInstalledCharts {
  rChart flow;    ///< installed and inherent flow over travel, the conditions marked
  rChart gain;    ///< installed gain over travel, the acceptable band shaded
  rChart system;  ///< supply, line losses and valve drop over flow, the conditions marked
};

/// The inherent characteristic of the item's valve (relative Cv) at the
/// travel of each point of `curve`.
std::vector<double> InherentFractions(const xPageArgs& Args, const rInstalledCurve& curve);

/// The unit the item's flows are worked in: "m³/h" for a liquid, "kg/h" for a gas.
const char* InstalledFlowUnitText(const rInstalledItem& item);

/// The three graphs of `item`; `inherent` holds the relative Cv at each
/// point of its curve (InherentFractions).
rInstalledCharts InstalledCharts(const rInstalledItem& item, const std::vector<double>& inherent,
                                 const rInstalledRules& rules);
