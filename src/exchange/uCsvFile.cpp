#include "exchange/uCsvFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/uErrors.h"
#include "platform/uTextEncoding.h"

namespace {

bool ValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t more = 0;
    if (c < 0x80) more = 0;
    else if (c >= 0xC2 && c <= 0xDF) more = 1;
    else if ((c >> 4) == 0xE) more = 2;
    else if (c >= 0xF0 && c <= 0xF4) more = 3;
    else return false;
    if (i + more >= s.size() && more > 0) return false;
    for (std::size_t k = 1; k <= more; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += more + 1;
  }
  return true;
}

/// Counts a character outside quotes in the first record.
std::size_t CountInHeader(std::string_view text, char wanted) {
  std::size_t n = 0;
  bool quoted = false;
  for (const char c : text) {
    if (c == '"') quoted = !quoted;
    else if (!quoted && (c == '\n' || c == '\r')) break;
    else if (!quoted && c == wanted) ++n;
  }
  return n;
}

}  // namespace

std::string DecodeSpreadsheetText(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  if (ValidUtf8(bytes)) return std::string(bytes);
  return Utf8FromWindows1252(bytes);
}

xSheet ParseCsv(std::string_view text, const std::string& name) {
  xSheet sheet;
  sheet.name = name;
  const bool semicolon = CountInHeader(text, ';') > CountInHeader(text, ',');
  const char separator = semicolon ? ';' : ',';
  sheet.decimalComma = semicolon;

  std::vector<xSheetCell> row;
  std::string field;
  bool quoted = false, fieldStarted = false, rowStarted = false;
  const auto endField = [&] {
    row.push_back({std::move(field), std::nullopt, -1});
    field.clear();
    fieldStarted = false;
  };
  const auto endRow = [&] {
    endField();
    sheet.rows.push_back(std::move(row));
    row.clear();
    rowStarted = false;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
      continue;
    }
    rowStarted = true;
    if (c == '"' && !fieldStarted) {
      quoted = true;
      fieldStarted = true;
    } else if (c == separator) {
      endField();
    } else if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      endRow();
    } else {
      field += c;
      fieldStarted = true;
    }
  }
  if (rowStarted || quoted) endRow();
  return sheet;
}

xSheet ReadCsvFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw xError("Cannot read " + file.string() + ": " + std::strerror(errno) + ".");
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return ParseCsv(DecodeSpreadsheetText(bytes.str()), file.stem().string());
}

std::string CsvField(const std::string& text) {
  const bool quote = text.find_first_of(",\"\r\n") != std::string::npos ||
                     (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!quote) return text;
  std::string out = "\"";
  for (const char c : text) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}
