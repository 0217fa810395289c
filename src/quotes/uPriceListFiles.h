#pragma once
// The quote manager's Reference Data › "Import Price List…" and "Export Price
// List…": the company's price list read from a spreadsheet the user chooses
// into the data folder, or the prices in force written out to one, by the
// same functions as dorvik prices.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class xDBConnection;
class xUserDialogs;

/// Shows every fault of a refused list and the summary below them.
using xPriceListErrorsViewer =
    std::function<void(const std::vector<std::string>& errors, const std::string& summary)>;

/// Asks for the sheet and the list's name, reads and checks it and, only
/// when it holds no fault, keeps it as the price list in use. The faults go
/// to `showErrors`; a file that cannot be read is an error box. Nothing is
/// kept on any fault.
void ImportPriceListFile(const xDBConnection& db, xUserDialogs& dialogs,
                         const xPriceListErrorsViewer& showErrors);

/// Asks where to write the prices in force (proposing a file in `folder`)
/// and writes them; says how many were written, or why they were not.
void ExportPriceListFile(const xDBConnection& db, xUserDialogs& dialogs,
                         const std::filesystem::path& folder);
