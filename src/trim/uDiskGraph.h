#pragma once
// The pressure profile of one disk-stack section as a bar chart: a bar for
// the section inlet and one for the outlet of each stage, on a pressure axis
// of ten labelled divisions. Drawn as a picture for the design pages and as
// PDF page operators for the trim datasheet. Bar heights are proportional to
// absolute pressure; the axis is labelled in the item's pressure unit.
#include <memory>
#include <string>
#include <vector>

#include "item/uPageArgs.h"

class xVectorPicture;

class xDiskGraph {
 public:
  xDiskGraph(const xPageArgs& Arguments, int _section);
  /// The chart of given pressures [kPa(a)], the inlet first, then each
  /// stage's outlet (a cavitation-control section: its holes, then its seat).
  xDiskGraph(const xPageArgs& Arguments, std::vector<double> barsKPa);

  /// The chart in picture units (4240 × 1750, y downwards). Throws xError
  /// "Error loading section data." when no section has the number.
  std::unique_ptr<xVectorPicture> makePictureGraph() const;
  /// PDF operator lines separated by CR LF, numbers with "." whatever the
  /// user's format. Throws as makePictureGraph.
  std::string makePDFGraph() const;

 private:
  struct Profile {
    /// Pressures of the bars [kPa(a)]: the inlet, then each stage outlet.
    std::vector<double> bars;
    /// Number of bars the section's stage count asks for.
    int N = 0;
    /// Full scale [kPa(a)].
    double F = 0;
    /// Axis labels 1 to 10 in the item's pressure unit, "." as separator.
    std::vector<std::string> labels;
    std::string unit;
  };
  /// Reads the section; `headroom` is full scale ÷ inlet pressure.
  Profile ReadProfile(double headroom) const;

  xPageArgs Args;
  int section = 0;
  std::vector<double> given_;
};
