#include "quotes/uQuoteDocument.h"

#include "platform/uErrors.h"
#include "platform/uNumberFormat.h"
#include "platform/uXmlFile.h"
#include "item/uItemDocument.h"

void xQuoteDocument::Load(const std::filesystem::path& file) {
  Close();
  // A file written under another decimal separator reads correctly only once
  // its numbers use the user's separator: they are changed in the walk that
  // checks the file's depth.
  const char separator = FormatSettings().DecimalSeparator;
  bool localised = false;
  xXmlFileResult read =
      ReadXmlFile(file, document_, [&](pugi::xml_node element, pugi::xml_node text) {
        localised |= LocaliseNumber(element, text, separator);
      });
  if (read && !document_.document_element().child("quote"))
    read = {xXmlFileProblem::Malformed, "there is no quote element."};
  if (!read) {
    document_.reset();
    throw xError(std::string(kErrorLoadingQuote) + "\n" + file.string() + ": " + read.Reason);
  }
  modified_ = localised;
  file_ = file;
  loaded_ = true;
}

void xQuoteDocument::Save() {
  if (!loaded_) return;
  SaveXmlFile(document_, file_);
  modified_ = false;
}

void xQuoteDocument::SaveAs(const std::filesystem::path& file) {
  if (!loaded_) return;
  SaveXmlFile(document_, file);
  modified_ = false;
}

void xQuoteDocument::Close() {
  document_.reset();
  file_.clear();
  loaded_ = false;
  modified_ = false;
}

pugi::xml_node xQuoteDocument::QuoteElement() const {
  return loaded_ ? document_.document_element().child("quote") : pugi::xml_node();
}

pugi::xml_node ReadQuoteHeader(const std::filesystem::path& file, pugi::xml_document& document) {
  if (!LoadXmlFile(file, document)) return {};
  return document.document_element().child("quote");
}
