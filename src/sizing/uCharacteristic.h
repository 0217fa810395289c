#pragma once
// The inherent characteristic of the item's chosen valve (relative flow
// coefficient over percent open) with the operating point of every condition
// marked on it: as PDF content for the valve datasheet and as a vector
// picture for the characteristic viewer.
#include <memory>
#include <string>
#include <vector>

#include "item/uPageArgs.h"
#include "models/uCurves.h"

class xVectorPicture;

/// One condition's operating point on the characteristic (fractions 0 to 1).
struct rOperatingPoint {
  double V = 0;  ///< relative opening: percentopen ÷ 100
  double W = 0;  ///< relative flow coefficient: the characteristic at V
};

class xCharacteristic {
 public:
  explicit xCharacteristic(const xPageArgs& args);

  /// The valve's characteristic curve text; the item's own `valvechar` when
  /// the valve's is "<user defined>".
  std::string CurveText() const;
  /// The operating point of every condition in document order. Throws
  /// xError naming the characteristic's element when the valve has none or it
  /// cannot be read.
  std::vector<rOperatingPoint> OperatingPoints() const;

  /// The graph as PDF content-stream text in points, lines joined by "\n",
  /// every number written fixed point with "." whatever the user's
  /// separator. A condition whose operating point lies outside the graph's
  /// box is not marked; a sentence naming it is added to `offGraph` when
  /// given. Throws xError when a number of the graph is not finite.
  std::string makePDFGraph(std::vector<std::string>* offGraph = nullptr) const;
  /// The graph as a vector picture of 27500 × 17500 units.
  std::unique_ptr<xVectorPicture> makeEMFGraph() const;

  xPageArgs Args;

 private:
  /// The characteristic as a curve (PhaseItem::CharacteristicCurve).
  xBezierCurve Curve() const;
};
