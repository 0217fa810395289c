#include "quotes/uQuoteDocument.h"

#include "platform/uErrors.h"
#include "platform/uXmlFile.h"
#include "item/uItemDocument.h"

void xQuoteDocument::Load(const std::filesystem::path& file) {
  Close();
  Accept(ReadXmlFile(file, document_), file.string());
  file_ = file;
}

void xQuoteDocument::LoadText(const std::string& xml, const std::string& origin) {
  Close();
  Accept(ReadXmlText(xml, document_), origin);
}

void xQuoteDocument::Accept(xXmlFileResult read, const std::string& origin) {
  if (read && !document_.document_element().child("quote"))
    read = {xXmlFileProblem::Malformed, "there is no quote element."};
  if (!read) {
    document_.reset();
    throw xError(std::string(kErrorLoadingQuote) + "\n" + origin + ": " + read.Reason);
  }
  // A file written under another decimal separator reads correctly only once
  // its numbers use the user's separator.
  modified_ = LocaliseNumbers(document_.document_element());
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
