#include "exchange/uSheetData.h"

#include <cctype>

bool xSheetCell::Empty() const {
  if (number) return false;
  for (const char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) return false;
  return true;
}

const xSheetCell& xSheet::Cell(std::size_t row, std::size_t column) const {
  static const xSheetCell empty;
  if (row >= rows.size() || column >= rows[row].size()) return empty;
  return rows[row][column];
}

std::string TrimmedText(const std::string& s) {
  std::size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

std::string LowerText(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string ColumnLetters(std::size_t column) {
  std::string letters;
  for (std::size_t n = column + 1; n > 0; n = (n - 1) / 26)
    letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
  return letters;
}

std::optional<std::size_t> ColumnOfLetters(const std::string& letters) {
  if (letters.empty() || letters.size() > 3) return std::nullopt;
  std::size_t n = 0;
  for (const char c : letters) {
    if (c < 'A' || c > 'Z') return std::nullopt;
    n = n * 26 + static_cast<std::size_t>(c - 'A' + 1);
  }
  return n - 1;
}

namespace {

std::string SheetPrefix(const std::string& sheet) {
  bool plain = !sheet.empty();
  for (const char c : sheet)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') plain = false;
  if (plain) return sheet + "!";
  std::string quoted = "'";
  for (const char c : sheet) {
    quoted += c;
    if (c == '\'') quoted += '\'';
  }
  return quoted + "'!";
}

}  // namespace

std::string CellReference(const std::string& sheet, std::size_t row, std::size_t column) {
  return SheetPrefix(sheet) + ColumnLetters(column) + std::to_string(row + 1);
}

std::string RowReference(const std::string& sheet, std::size_t row) {
  const std::string n = std::to_string(row + 1);
  return SheetPrefix(sheet) + n + ":" + n;
}
