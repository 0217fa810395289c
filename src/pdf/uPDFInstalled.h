#pragma once
// The "Installed Performance" page of an item in the quote's PDF: the graphs
// of installed and inherent flow and of installed gain over travel, drawn as
// vectors, the verdict in words, each condition's travel and gain, and the
// 11-point characteriser table.
#include <pugixml.hpp>

#include <string>

#include "sizing/uInstalledCharts.h"
#include "sizing/uInstalledItem.h"
#include "sizing/uInstalledVerdict.h"

class xPDFCombo;
struct rHeaderBlock;

/// What the page shows, worked out from the item.
struct rInstalledPage {
  rInstalledItem analysis;
  rInstalledVerdict verdict;
  rInstalledCharts charts;
};

/// The page's content text, the logo only when shown.
std::string InstalledPageContent(const rInstalledPage& page, const rHeaderBlock& header,
                                 bool showLogo);

/// Adds the page of item `itemNumber` of `quote` with the rules in force.
/// Throws xError with the analysis's reason when the item cannot be analysed
/// (no sized valve, a phase not analysed, conditions that describe no line).
void MakeInstalledDocument(xPDFCombo& combo, pugi::xml_node quote, pugi::xml_node item,
                           int itemNumber);
