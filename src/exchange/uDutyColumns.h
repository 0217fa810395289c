#pragma once
// The layout of a duty sheet: the header row names the columns, quantities
// carry their unit in square brackets in the program's own unit names
// ("P1 [bar(g)]"); each further row is one operating condition, and rows of
// the same tag form one item.
#include <optional>
#include <string>
#include <vector>

#include "exchange/uSheetData.h"
#include "reference/uConverters.h"

enum class xDutyField {
  Tag, Phase, Fluid, Gas, Saturated, Description, Condition, LineSize, PipeIn, PipeOut, Schedule,
  MaxNoise, ValveType, Trim, Characteristic, BodyMaterial,
  P1, P2, T, Q, GasQ,
  /// Result columns of an exported sheet: read past on import.
  Result,
  Unknown,
};

/// One column of the header row.
struct xDutyColumn {
  xDutyField field = xDutyField::Unknown;
  std::size_t column = 0;
  std::string header;  ///< as the sheet writes it
  std::string unit;    ///< the program's spelling of the unit in brackets
};

/// Header names, exactly as the export writes them.
namespace DutyHeader {
inline constexpr const char* Tag = "Tag";
inline constexpr const char* Phase = "Phase";
inline constexpr const char* Fluid = "Fluid";
/// The gas of a two-phase duty; "Fluid" then names its liquid.
inline constexpr const char* Gas = "Gas";
/// "Yes" for a saturated gas: its temperature follows from its pressure.
inline constexpr const char* Saturated = "Saturated";
inline constexpr const char* Description = "Description";
inline constexpr const char* Condition = "Condition";
inline constexpr const char* LineSize = "Line Size";
inline constexpr const char* PipeIn = "Pipe In";
inline constexpr const char* PipeOut = "Pipe Out";
inline constexpr const char* Schedule = "Schedule";
inline constexpr const char* MaxNoise = "Max Noise";
inline constexpr const char* ValveType = "Valve Type";
inline constexpr const char* Trim = "Trim";
inline constexpr const char* Characteristic = "Characteristic";
inline constexpr const char* BodyMaterial = "Body Material";
inline constexpr const char* P1 = "P1";
inline constexpr const char* P2 = "P2";
inline constexpr const char* T = "T";
/// The flow of liquid and gas duties, and the liquid flow of a two-phase duty.
inline constexpr const char* Q = "Q";
/// The gas flow of a two-phase duty.
inline constexpr const char* GasQ = "Gas Q";
}  // namespace DutyHeader

/// The result columns the export adds after the duty.
const std::vector<std::string>& DutyResultNames();

/// "P1 [bar(g)]".
std::string HeaderWithUnit(const std::string& name, const std::string& unit);

/// The columns of the header row (row 0). Appends to `errors` an unknown unit
/// in a quantity's brackets, a quantity without its unit, a column given
/// twice and every required column that is missing; `ignored` gets the
/// headers that are not part of the layout.
std::vector<xDutyColumn> ReadDutyHeader(const xSheet& sheet, const xUnits& units,
                                        std::vector<std::string>& errors,
                                        std::vector<std::string>& ignored);

/// The significant figures a number is shown with: those of the cell's
/// format when it has fixed decimals, else the digits written, 3 to 5.
int FiguresOfCell(const xSheetCell& cell, double value);

/// The number in a cell: a number cell, or a text in the sheet's decimal
/// form ("1.5", or "1,5" in the semicolon dialect); nullopt for anything else.
std::optional<double> CellNumber(const xSheet& sheet, const xSheetCell& cell);

/// A cell as text: the text, or a number cell's shortest form.
std::string CellText(const xSheetCell& cell);
