#pragma once
// The quotation of a quote as the quote manager and `dorvik quotation` write
// it: the letterhead from the installation settings, the customer's details
// from the quote index, the prices as the items' pages work them out now.
#include <filesystem>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "pdf/uPDFQuotation.h"

class xDBConnection;

/// The letterhead from the installation settings of the program folder;
/// without them, the letterhead holds no company texts and `warnings` says why.
xLetterhead InstallationLetterhead(std::vector<std::string>& warnings);

/// The details of customer `name` from the quote index file `indexFile`;
/// only the name when the index is absent, unreadable or has no such customer.
xCustomerDetails IndexedCustomerDetails(const std::filesystem::path& indexFile,
                                        const std::string& name);

struct rQuotationRun {
  xQuotation quotation;
  rQuotePDF pdf;
  /// What the user is told: the items out of the total, then what was left off.
  std::vector<std::string> Notices() const;
};

/// Works out and writes the quotation of `quote` to `file`; `quote` itself
/// is only read.
rQuotationRun WriteQuotation(pugi::xml_node quote, const xCustomerDetails& customer,
                             const xDBConnection& db, const std::filesystem::path& file);
