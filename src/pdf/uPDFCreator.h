#pragma once
// The PDF of a whole quote: per item, as its PDF options say, the documents
// of QuoteDocuments(), all pages of one file.
#include <pugixml.hpp>

#include <filesystem>
#include <string>
#include <vector>

/// What making a quote's PDF gave.
struct rQuotePDF {
  /// Pages written; 0 means that no file was written.
  int Pages = 0;
  /// One line per document that could not be made, in item order.
  std::vector<std::string> Problems;
};

/// The message when no item has a document to print and nothing failed.
inline constexpr const char* kNothingToPrint = "No item of this quote has a document to print.";

class xPDFCombo;

/// Adds the documents of every item of `quote` that its PDF options ask for
/// to `combo`; what could not be made goes to `problems` as MakeQuotePDF
/// reports it. Returns whether any item asked for a document.
bool AddQuoteDocuments(xPDFCombo& combo, pugi::xml_node quote, std::vector<std::string>& problems);

class xPDFCreator {
 public:
  /// Writes the PDF of `quote` (the quote file's `quote` element) to
  /// `filename`. Each document of each item runs on its own: a failure adds
  /// "item %d: <message>" to the problems and the next document is tried. An
  /// item without `pdfoptions` adds "error finding pdf options in item %d".
  /// When no page could be made, no file is written (a PDF without pages is
  /// refused by readers). The quote is only read. Throws xError when the file
  /// cannot be written; an existing file then stays as it was.
  static rQuotePDF MakeQuotePDF(pugi::xml_node quote, const std::filesystem::path& filename);
};
