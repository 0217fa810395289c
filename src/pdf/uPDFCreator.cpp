#include "pdf/uPDFCreator.h"

#include "item/uItemDocument.h"
#include "pdf/uPDFCombo.h"
#include "pdf/uQuotePDF.h"
#include "platform/uErrors.h"

namespace {

/// A switch of `pdfoptions`; a text that is not a boolean counts as off.
bool OptionOn(pugi::xml_node options, const char* element) {
  try {
    return ReadChildBoolean(options, element);
  } catch (const xError&) {
    return false;
  }
}

}  // namespace

bool AddQuoteDocuments(xPDFCombo& combo, pugi::xml_node quote, std::vector<std::string>& problems) {
  bool anyOption = false;
  int number = 0;
  for (pugi::xml_node item : quote.child("items").children("item")) {
    const std::string itemText = std::to_string(++number);
    const pugi::xml_node options = item.child("pdfoptions");
    if (!options) {
      problems.push_back("error finding pdf options in item " + itemText);
      continue;
    }
    for (const rQuoteDocument& document : QuoteDocuments()) {
      if (!OptionOn(options, document.Element)) continue;
      anyOption = true;
      try {
        document.Make(combo, quote, item, number);
      } catch (const xError& error) {
        problems.push_back("item " + itemText + ": " + error.what());
      } catch (const std::exception&) {
        // A library's own words mean nothing to the engineer reading the list.
        problems.push_back("item " + itemText +
                                  ": its document could not be made from what the item holds.");
      }
      for (const std::string& note : combo.TakeNotes())
        problems.push_back("item " + itemText + ": " + note);
    }
  }
  return anyOption;
}

rQuotePDF xPDFCreator::MakeQuotePDF(pugi::xml_node quote, const std::filesystem::path& filename) {
  xPDFCombo combo(filename, 596, 842);
  rQuotePDF result;
  const bool anyOption = AddQuoteDocuments(combo, quote, result.Problems);
  if (combo.PageCount() == 0) {
    if (!anyOption && result.Problems.empty()) result.Problems.emplace_back(kNothingToPrint);
    return result;
  }
  combo.CreateFile();
  result.Pages = combo.PageCount();
  return result;
}
