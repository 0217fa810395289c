#pragma once
// Item-document helpers shared by the disk-stack calculations, the disk graph
// and the trim pages: where a section lives, its condition, its inputs in
// calculation units, its stage model, and how its stage results are written.
#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

#include "item/uPageArgs.h"
#include "trim/uDiskStackProfile.h"
#include "trim/uDiskStackStage.h"

namespace TrimItem {

/// `process`/`trimdesign`, created when missing.
pugi::xml_node TrimDesign(pugi::xml_node process);
/// The n-th `section` (from 1) of `trimdesign`/`sections`; n of 0 or 1 gives
/// the first. An empty node when there is no such section.
pugi::xml_node FindSection(pugi::xml_node trimdesign, int n);
/// The section whose `number` is `n`. Throws xError "Error loading section data.".
pugi::xml_node SectionByNumber(pugi::xml_node process, int n);
/// The section's condition (`condition`, from 1; the first for 1 or less).
pugi::xml_node SectionCondition(pugi::xml_node process, pugi::xml_node section);

/// The stage model of the item's phase for the section's condition, with a
/// reference flow of 1. `withFlowUnit` carries the phase's flow unit.
/// Throws xError for a phase other than "Liquid" or "Gas".
std::unique_ptr<xDiskStackStage> CreateStageModel(const xPageArgs& Args, pugi::xml_node process,
                                                  pugi::xml_node condition, bool withFlowUnit);

/// The section's inputs in calculation units (pressures kPa(a), flow
/// coefficient Cv). Throws xError "P1 must be greater than P2.", "The factor
/// must not be negative.", or "The passages per disk (passages) must be from
/// 1 to 10000; section N has M." (the disks likewise); the
/// section's stage results are cleared first, so that no document shows
/// stages of other pressures.
rDiskStackData ReadDiskStackData(const xPageArgs& Args, pugi::xml_node process,
                                 pugi::xml_node section, int number);
/// Removes the stage rows, the graph and the section totals.
void ClearStageResults(pugi::xml_node section);

/// Writes `stages` (count, `min`, `max`) and `thickness`.
void WriteStageCount(pugi::xml_node section, const xDiskStackProfile& stack, double thickness);
/// Replaces the stage rows by the stages' ratio, p1, p2, dp, vc, power,
/// velhead, velocity and area in the item's units; returns the new `stage` nodes.
std::vector<pugi::xml_node> WriteStageRows(const xPageArgs& Args, pugi::xml_node process,
                                           pugi::xml_node section,
                                           const std::vector<rStageData>& stages);
/// A power [kW] in the item's power unit.
double PowerInUnits(const xPageArgs& Args, pugi::xml_node process, double kW);
/// A distance of the item's unit in mm, and back.
double DistanceMm(const xPageArgs& Args, pugi::xml_node process, double value);
double DistanceInUnits(const xPageArgs& Args, pugi::xml_node process, double mm);
/// A flow coefficient of the item's unit in Cv, and back.
double FlowCoefficientCv(const xPageArgs& Args, pugi::xml_node process, double value);
double FlowCoefficientInUnits(const xPageArgs& Args, pugi::xml_node process, double Cv);

/// Heights of the stage rows from their areas and widths (0 for width 0).
void WriteHeights(pugi::xml_node section);

}  // namespace TrimItem
