#pragma once
// The force model of a linear piston actuator on a globe valve: the forces on
// the stem in seven operating situations, the thrust the actuator must give,
// and for every force a direction, a colour and whether it is shown.
//
// Sign convention: a positive force acts downward (towards the seat), a
// negative force upward. All forces in N.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

/// Input of the force model.
struct rActuatorData {
  double P1 = 0;             ///< inlet pressure of the governing condition [kPa(a)]
  double P2 = 0;             ///< outlet pressure of the governing condition [kPa(a)]
  double maxDP = 0;          ///< shut-off pressure difference [kPa]
  bool FlowOver = false;     ///< flow runs over the plug (false: under it)
  bool PressBal = false;     ///< the plug is pressure balanced
  double SupplyPress = 0;    ///< air supply pressure [bar(g)]
  double StemDia = 0;        ///< [mm]
  double SeatDia = 0;        ///< [mm]
  double SleeveDia = 0;      ///< balancing sleeve (seal) diameter [mm]
  double CylinderAreaUnder = 0;  ///< piston area below the piston, air pushing up [cm²]
  double CylinderAreaOver = 0;   ///< piston area above the piston, air pushing down [cm²]
  double PackingFriction = 0;    ///< [N]
  double SeatLoading = 0;        ///< required load per mm of seat circumference [N/mm]
  bool DoubleActing = false;     ///< air acts on both sides of the piston
  double Stroke = 0;             ///< [mm]
  double Precompression = 0;     ///< spring force at its most compressed [N]
  double SpringRate = 0;         ///< [N/mm]
};

/// One entry of the force table.
struct xForceAttrib {
  double value = 0;         ///< N; the seat column N/mm
  std::uint8_t direction = 1;  ///< 0 up, 1 down
  std::uint8_t colour = 0;     ///< 0 normal, 1 solution, 2 error
  bool visible = true;
};

/// Rows (operating situations) and columns (force components) of the table, from 1.
namespace ForceRow {
inline constexpr int ClosedOpening = 1;   ///< closed, opening stroke (air up)
inline constexpr int ClosedSeated = 2;    ///< closed, air down, seat loading
inline constexpr int OpenClosing = 3;     ///< open, closing stroke
inline constexpr int OpenOpening = 4;     ///< open, opening stroke
inline constexpr int OpenAirFailure = 5;  ///< open, air failure
inline constexpr int ClosedAirFailure = 6;  ///< closed, air failure (seat loading)
inline constexpr int Throttling = 7;
inline constexpr int Count = 7;
}  // namespace ForceRow
namespace ForceCol {
inline constexpr int Spring = 1, Air = 2, Packing = 3, Line = 4, Seat = 5, Nett = 6, Count = 6;
}

namespace ForceColour {
inline constexpr std::uint8_t Normal = 0, Solution = 1, Error = 2;
}

class xLinearActuator {
 public:
  explicit xLinearActuator(const rActuatorData& _ActuatorData);
  virtual ~xLinearActuator() = default;

  /// Fills the force table and RequiredThrust, then marks the forces.
  virtual void Calculate() = 0;

  /// Entry of row `row` (1..7) and column `col` (1..6).
  xForceAttrib& Force(int row, int col) { return Forces[row - 1][col - 1]; }
  const xForceAttrib& Force(int row, int col) const { return Forces[row - 1][col - 1]; }

  std::string Name;
  std::array<std::array<xForceAttrib, ForceCol::Count>, ForceRow::Count> Forces{};
  double RequiredThrust = 0;  ///< [N]
  rActuatorData ActData;
  double OBAc = 0, OBAo = 0;  ///< areas across a pressure-balanced plug [cm²]
  double SeatArea = 0, StemArea = 0, SleeveArea = 0;  ///< [cm²]
  double maxP = 0, minP = 0;  ///< pressures across the closed plug at shut-off [bar]
  double p2b = 0, p1b = 0;    ///< P2 and P1 [bar]
  double SpringForceExt = 0;   ///< spring at its longest [N]
  double SpringForceComp = 0;  ///< spring at its shortest [N]

 protected:
  /// What differs between the fail actions in the force table.
  struct rVariant {
    /// Spring entry of rows 1..6.
    std::array<double, 6> spring{};
    bool airFailureRows = true;  ///< rows 5 and 6 are computed
    double packing56 = 0;        ///< packing of rows 5 and 6
    bool seatRow6 = false;       ///< row 6 carries a seat entry
    double throttlingArea = 0;   ///< piston area the supply air acts on when throttling [cm²]
    double throttlingPressure = 0;  ///< effective throttling air pressure [bar]
  };
  /// Fills the table for one variant.
  void Fill(const rVariant& v);
  /// Flags `errorCol` of `row` as an error and `remedyCol` (0: none) as the solution.
  void Flag(int row, int errorCol, int remedyCol);
  /// Hides the entries a row does not compute.
  void Hide(int row, std::initializer_list<int> cols);
  /// Final pass over all entries: direction from the sign, magnitude kept,
  /// zero entries hidden unless they are a possible problem. Variants
  /// override and call this last.
  virtual void MarkForces();

  double SeatCircumference() const;
  double SeatEntry(double nett) const;
};

/// Fail closed: the spring pushes the plug onto the seat.
class xLinearFCActuator : public xLinearActuator {
 public:
  explicit xLinearFCActuator(const rActuatorData& data);
  void Calculate() override;

 protected:
  void MarkForces() override;
};

/// Fail open: the spring lifts the plug off the seat.
class xLinearFOActuator : public xLinearActuator {
 public:
  explicit xLinearFOActuator(const rActuatorData& data);
  void Calculate() override;

 protected:
  void MarkForces() override;
};

/// No fail action: no spring, air on both sides.
class xLinearFNActuator : public xLinearActuator {
 public:
  explicit xLinearFNActuator(const rActuatorData& data);
  void Calculate() override;

 protected:
  void MarkForces() override;
};

/// The model of the fail action text: "Fail Closed", "Fail Open", any other
/// text no fail action.
std::unique_ptr<xLinearActuator> CreateLinearActuator(const std::string& failAction,
                                                      const rActuatorData& data);
