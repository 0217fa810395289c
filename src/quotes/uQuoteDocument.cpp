#include "quotes/uQuoteDocument.h"

#include "platform/uErrors.h"
#include "platform/uNumberFormat.h"
#include "platform/uXmlFile.h"
#include "item/uItemDocument.h"

namespace {

/// A file written under another decimal separator reads correctly only once
/// its numbers use the user's separator: they are changed in the walk that
/// checks the document's depth, and `localised` says whether any was.
xXmlValueVisitor LocalisingVisitor(bool& localised) {
  const char separator = FormatSettings().DecimalSeparator;
  return [&localised, separator](pugi::xml_node element, pugi::xml_node text) {
    localised |= LocaliseNumber(element, text, separator);
  };
}

}  // namespace

void xQuoteDocument::Load(const std::filesystem::path& file) {
  Close();
  bool localised = false;
  // Read first: `localised` is only known once the walk is done.
  const xXmlFileResult read = ReadXmlFile(file, document_, LocalisingVisitor(localised));
  Accept(read, file.string(), localised);
  file_ = file;
}

void xQuoteDocument::LoadText(const std::string& xml, const std::string& origin) {
  Close();
  bool localised = false;
  const xXmlFileResult read = ReadXmlText(xml, document_, LocalisingVisitor(localised));
  Accept(read, origin, localised);
}

void xQuoteDocument::Accept(xXmlFileResult read, const std::string& origin, bool localised) {
  if (read && !document_.document_element().child("quote"))
    read = {xXmlFileProblem::Malformed, "there is no quote element."};
  if (!read) {
    document_.reset();
    throw xError(std::string(kErrorLoadingQuote) + "\n" + origin + ": " + read.Reason);
  }
  modified_ = localised;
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
