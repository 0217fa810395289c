/*
 * Saves an opened team-store quote and settles clashes with the user. A refused save offers
 * reloading the stored revision, saving under a new number, or cancelling, and a removed quote
 * offers only the last two. The xOpenedStoreQuote passed in is updated in place to describe what
 * is stored afterwards, and any std::exception becomes an error message and the Failed result.
 */
#include "quotes/uStoreClash.h"

#include <exception>

#include "item/uItemDocument.h"
#include "platform/uErrors.h"
#include "quotes/uQuoteFiles.h"
#include "quotes/uQuoteStore.h"

void OpenStoreQuote(xQuoteBackend& store, const std::string& customer, const std::string& number,
                    xOpenedStoreQuote& quote) {
  const xOpenedQuote stored = store.Open(customer, number);
  pugi::xml_document document;
  if (!document.load_buffer(stored.Xml.data(), stored.Xml.size()))
    throw xError(std::string(kErrorLoadingQuote) + "\n" + customer + " - " + number);
  quote.Customer = customer;
  quote.Number = number;
  quote.Revision = stored.Revision;
  quote.Id = stored.Id;
  quote.Document.reset(document);
}

namespace {

xStoreSaveResult SaveAsNewQuote(xQuoteBackend& store, xOpenedStoreQuote& quote,
                                xUserDialogs& dialogs, const std::string& comment) {
  std::string number = quote.Number;
  // The prompt starts from the current number, which the user may edit.
  if (!dialogs.InputBox(StoreClashText::NewNumberCaption, StoreClashText::NewNumberPrompt, number))
    return xStoreSaveResult::Cancelled;
  if (!QuoteNumberIsValid(number)) {
    dialogs.MessageBox(xMessageKind::Information, StoreText::QuoteInvalid, {xDialogButton::Ok});
    return xStoreSaveResult::Cancelled;
  }
  pugi::xml_document copy;
  // Works on a copy, so the quote keeps its document when the number is invalid or already taken.
  copy.reset(quote.Document);
  const pugi::xml_node header = copy.document_element().child("quote");
  WriteText(FindOrAddChild(header, "number"), number);
  // The customer as the store names it now, which a colleague may have renamed.
  if (pugi::xml_node owner = header.child("customer")) WriteText(owner, quote.Customer);
  // Revision 0 is passed, as for a new quote, and a refused save is reported as an existing
  // number.
  const xSaveOutcome outcome = store.Save(quote.Customer, number, copy, 0, comment);
  if (!outcome.Saved) {
    dialogs.MessageBox(xMessageKind::Information, StoreText::QuoteExists, {xDialogButton::Ok});
    return xStoreSaveResult::Cancelled;
  }
  // The quote describes the new stored quote only after the save succeeded.
  quote.Number = number;
  quote.Revision = outcome.Revision;
  quote.Id = outcome.Id;
  quote.Document.reset(copy);
  return xStoreSaveResult::SavedAsNew;
}

}  // namespace

xStoreSaveResult SaveStoreQuote(xQuoteBackend& store, xOpenedStoreQuote& quote,
                                xUserDialogs& dialogs, const std::string& comment) {
  try {
    const xSaveOutcome outcome = store.SaveOpened(quote.Id, quote.Customer, quote.Number,
                                                  quote.Document, quote.Revision, comment);
    // A colleague may have renamed the customer or renumbered the quote.
    if (!outcome.Customer.empty()) quote.Customer = outcome.Customer;
    if (!outcome.Number.empty()) quote.Number = outcome.Number;
    // Customer and number were already taken from the outcome, so a later reload or new-number
    // save uses the colleague's names.
    if (outcome.Saved) {
      quote.Revision = outcome.Revision;
      return xStoreSaveResult::Saved;
    }
    if (outcome.Removed) {
      // Button index 0 is "save as new", and any other answer cancels.
      const int choice =
          dialogs.Choose(xMessageKind::Warning, StaleSaveMessage(quote.Number, outcome),
                         {StoreClashText::SaveAsNew, StoreClashText::Cancel});
      return choice == 0 ? SaveAsNewQuote(store, quote, dialogs, comment)
                         : xStoreSaveResult::Cancelled;
    }
    const int choice = dialogs.Choose(
        xMessageKind::Warning, StaleSaveMessage(quote.Number, outcome),
        {StoreClashText::Reload, StoreClashText::SaveAsNew, StoreClashText::Cancel});
    if (choice == 0) {
      // Replaces the local document with the stored revision, discarding unsaved edits.
      OpenStoreQuote(store, quote.Customer, quote.Number, quote);
      return xStoreSaveResult::Reloaded;
    }
    // Index 1 saves under a new number, while index 2 or any other answer cancels.
    if (choice == 1) return SaveAsNewQuote(store, quote, dialogs, comment);
    return xStoreSaveResult::Cancelled;
  } catch (const std::exception& failure) {
    dialogs.MessageBox(xMessageKind::Error, failure.what(), {xDialogButton::Ok});
    return xStoreSaveResult::Failed;
  }
}
