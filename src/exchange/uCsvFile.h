#pragma once
// CSV as spreadsheet programs write it: comma-separated with "." decimals, or
// semicolon-separated with "," decimals (told apart by the header line);
// quoted fields holding separators, quotes and line breaks; UTF-8 with or
// without a byte-order mark, or Windows-1252 when the bytes are not UTF-8.
#include <filesystem>
#include <string>
#include <string_view>

#include "exchange/uSheetData.h"

/// The text as UTF-8: a byte-order mark removed, Windows-1252 bytes
/// converted when the text is not valid UTF-8.
std::string DecodeSpreadsheetText(std::string_view bytes);

/// Parses CSV text (already UTF-8) into a sheet named `name`; every field is a
/// text cell.
xSheet ParseCsv(std::string_view text, const std::string& name);

/// Reads a CSV file; the sheet is named after the file without its extension.
/// Throws xError when the file cannot be read.
xSheet ReadCsvFile(const std::filesystem::path& file);

/// One field as the comma dialect writes it: quoted when it holds a comma, a
/// quote, a line break or surrounding spaces.
std::string CsvField(const std::string& text);
