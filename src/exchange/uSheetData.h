#pragma once
// One worksheet as the duty import reads it and the export writes it: rows of
// cells, each a text or a number, and the cell names people see
// ("Duties!E3").
#include <optional>
#include <string>
#include <vector>

struct xSheetCell {
  /// The cell's text: what a CSV field or a text cell holds, empty for a number cell.
  std::string text;
  /// The value of a number cell.
  std::optional<double> number;
  /// Decimal places of the cell's number format; -1 when it has none.
  int decimals = -1;

  bool Empty() const;
};

struct xSheet {
  std::string name;
  /// Row 0 is spreadsheet row 1; rows may be shorter than others.
  std::vector<std::vector<xSheetCell>> rows;
  /// Numbers written as text use "," as their decimal separator (the
  /// semicolon dialect of CSV).
  bool decimalComma = false;

  /// The cell at `row`, `column` (both from 0); an empty cell beyond the data.
  const xSheetCell& Cell(std::size_t row, std::size_t column) const;
};

/// The text without surrounding white space.
std::string TrimmedText(const std::string& text);
/// The text in lower case (ASCII letters; unit and fluid names compare so).
std::string LowerText(std::string text);

/// "A", "Z", "AA" for columns 0, 25, 26.
std::string ColumnLetters(std::size_t column);
/// The column of letters "E" (4); nullopt for a text that is not letters.
std::optional<std::size_t> ColumnOfLetters(const std::string& letters);
/// "Duties!E3" for row 2 and column 4 (both from 0); a sheet name with other
/// characters than letters, digits and "_" is quoted as spreadsheets quote it.
std::string CellReference(const std::string& sheet, std::size_t row, std::size_t column);
/// "Duties!1:1": a whole row (from 0).
std::string RowReference(const std::string& sheet, std::size_t row);
