#pragma once
// Reads one worksheet of an xlsx workbook: the zip container opened with
// libzip, the workbook, its relations, the shared strings, the number
// formats and the sheet's cells parsed with pugixml.
#include <filesystem>
#include <string>
#include <vector>

#include "exchange/uSheetData.h"

/// The names of the workbook's sheets, in workbook order. Throws xError for a
/// file that is not an xlsx workbook.
std::vector<std::string> XlsxSheetNames(const std::filesystem::path& file);

/// Reads the sheet named `sheet` (matched without letter case); with an empty
/// name the sheet "Duties" when there is one, else the first. Throws xError
/// for a file that is not an xlsx workbook and for a sheet it does not hold.
xSheet ReadXlsxSheet(const std::filesystem::path& file, const std::string& sheet = {});
