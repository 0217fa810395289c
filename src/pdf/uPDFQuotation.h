#pragma once
// The quotation document: the letterhead, the customer and the quote, the
// price schedule with its total, and the terms; then the technical documents
// the items' PDF options ask for. Nothing internal to the price build-up is
// printed on it.
#include <filesystem>

#include <pugixml.hpp>

#include "pdf/uPDFCreator.h"
#include "pdf/uQuotation.h"

/// What an unpriced item shows in place of its price.
inline constexpr const char* kPriceOnRequest = "Price on request";

/// The pages of the quotation itself, each a content-stream text; the first
/// shows the logo when `showLogo`.
std::vector<std::string> QuotationPages(const xQuotation& quotation, const xLetterhead& letterhead,
                                        const xCustomerDetails& customer, bool showLogo);

/// Writes the quotation of `quote` (its `quote` element, the source of
/// `quotation`) to `file`, followed by the items' documents. The problems are
/// what was left off (the logo, a document that could not be made). Throws
/// xError when the file cannot be written; an existing file then stays.
rQuotePDF MakeQuotationPDF(const xQuotation& quotation, const xLetterhead& letterhead,
                           const xCustomerDetails& customer, pugi::xml_node quote,
                           const std::filesystem::path& file);
