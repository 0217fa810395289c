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
  rChart system;  ///< the line's pressures and the valve drop over flow
};

/// The inherent characteristic of the item's valve (relative Cv) at the
/// travel of each point of `curve`.
std::vector<double> InherentFractions(const xPageArgs& Args, const rInstalledCurve& curve);

/// The three graphs of `item`; `inherent` holds the relative Cv at each
/// point of its curve (InherentFractions).
rInstalledCharts InstalledCharts(const rInstalledItem& item, const std::vector<double>& inherent,
                                 const rInstalledRules& rules);
