#pragma once
// The valve type and trim recommended for a duty: from the pressure ratio,
// the pressure drop, the temperature and the outlet pipe size. It reads the
// duty alone, never the valve results, so an item gives the same answer
// before and after sizing, and so does any copy of it.
#include <string>

#include "item/uPageArgs.h"

struct rVlvSpecRecommendation {
  std::string vlvtype;
  std::string vlvtrim;
};

/// Limits of the type rules, in kPa(a) and K. The pressure limits keep
/// butterflies and disks inside the ratings our catalogue builds them in for
/// every body material (the test of the rating data checks it):
/// a butterfly is built up to class 600, whose weakest allowance at 373 K is
/// 8275 kPa(a) (A351 CF8) and at 393 K 7965 kPa(a); a disk is built up to
/// class 2500, whose weakest allowance up to the disk's 753 K is 12418 kPa(a)
/// (A352 LCB group at 753 K).
namespace VlvSpecLimit {
inline constexpr double PB = 8000;   ///< liquid butterfly, below 373 K [kPa(a)]
inline constexpr double PD = 7800;   ///< gas butterfly, below 393 K [kPa(a)]
inline constexpr double PH = 12000;  ///< disk, below 753 K [kPa(a)]
inline constexpr double LiquidButterflyTemp = 373;  ///< [K]
inline constexpr double GasButterflyTemp = 393;     ///< [K]
inline constexpr double DiskTemp = 753;             ///< [K]
}  // namespace VlvSpecLimit

/// The duty as the rules see it: maxima over all conditions in calculation units.
struct rVlvSpecDuty {
  std::string phase;   ///< "Liquid", "Gas" or "Two Phase"
  double P1max = 0;    ///< largest inlet pressure [kPa(a)]
  double Rmax = 0;     ///< largest p1 ÷ pout
  double DPmax = 0;    ///< largest p1 − pout [kPa]
  double Tmax = 0;     ///< [K]
  double DN = 0;       ///< outlet pipe nominal size [mm]
};

/// Reads the duty from the item. Throws xError "The outlet pipe size is not
/// known, so no valve type is recommended." when `pipeout` holds no size number.
rVlvSpecDuty ReadVlvSpecDuty(const xPageArgs& Args);

/// The nominal size [mm] in a pipe name "<size>-<nominal><2-letter unit>"
/// such as 4"-100mm. Throws xError as ReadVlvSpecDuty does.
double PipeNominalSize(const std::string& pipe);

/// Applies the type and trim rules to a duty; a phase other than the three
/// analysis types gives no recommendation (both texts empty).
rVlvSpecRecommendation RecommendForDuty(const rVlvSpecDuty& duty);

class xVlvSpecRecommendation {
 public:
  /// Fills `result` for the item's duty. Throws xError as ReadVlvSpecDuty.
  void Recommend(const xPageArgs& Args, rVlvSpecRecommendation& result);

  rVlvSpecRecommendation return_;
};
