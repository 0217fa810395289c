#pragma once
// "Create PDF" of the quote manager: the loaded quote's PDF in the data
// folder's pdf folder, then shown in the desktop's PDF viewer.
#include <pugixml.hpp>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/uUserDialogs.h"

class xDBConnection;
struct xCustomerDetails;

inline constexpr const char* kReplacePdfFile = "File exists.  Would you like to replace it?";

/// Opens a written document or a folder for the user (the desktop's viewer
/// in the program, a recorder in tests); false when nothing opened it.
using xDocumentOpener = std::function<bool(const std::filesystem::path& file)>;

/// Said when no viewer showed the PDF; %s is the file.
inline constexpr const char* kPdfNotShown =
    "The PDF is saved as %s.  No program opened it; Open shows its folder.";

/// The quote's PDF file: "<customer> - <number>.pdf" in the folder "pdf" of
/// `dataFolder`. "/" and NUL are taken out of both texts, as they are out of
/// quote file names, so the name is always one file inside that folder.
std::filesystem::path QuotePdfFile(const std::filesystem::path& dataFolder,
                                   const std::string& customer, const std::string& number);

/// Writes the PDF of `quote` (the quote file's `quote` element) to its file
/// and opens it with `open`; when nothing opens it, a message names the file
/// and offers to open its folder. An existing file is replaced only when the user
/// says Yes. The documents that could not be made are shown, one per line, in
/// one warning box; when no page could be made, no file is written and
/// nothing is opened. Throws xError when the file cannot be written.
void CreateQuotePdf(pugi::xml_node quote, const std::filesystem::path& dataFolder,
                    xUserDialogs& dialogs, const xDocumentOpener& open);

/// The quotation's file: "<customer> - <number> Quotation.pdf" beside the quote's PDF.
std::filesystem::path QuotationPdfFile(const std::filesystem::path& dataFolder,
                                       const std::string& customer, const std::string& number);

/// "Create Quotation": writes the quotation of `quote` to its file and opens
/// it, asking before an existing file is replaced. The items on "Price on
/// request" and the documents left off are shown in one warning box. Throws
/// xError when the file cannot be written.
void CreateQuotation(pugi::xml_node quote, const xCustomerDetails& customer,
                     const xDBConnection& db, const std::filesystem::path& dataFolder,
                     xUserDialogs& dialogs, const xDocumentOpener& open);
