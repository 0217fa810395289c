#pragma once
// Saving an opened quote into a quote store, and what the engineer chooses
// when a colleague has saved it since it was opened: reload the stored
// revision, keep the work as a new quote, or cancel and keep working.
#include <pugixml.hpp>

#include <cstdint>
#include <string>

#include "platform/uUserDialogs.h"
#include "quotes/uQuoteBackend.h"

/// The buttons of the clash box, in order; the last one changes nothing.
namespace StoreClashText {
inline constexpr const char* Reload = "Reload";
inline constexpr const char* SaveAsNew = "Save as a new quote";
inline constexpr const char* Cancel = "Cancel";
inline constexpr const char* NewNumberCaption = "Save as a New Quote";
inline constexpr const char* NewNumberPrompt = "Please enter the quote number";
}  // namespace StoreClashText

/// A quote opened from a store: where it belongs, the revision it was read
/// at, and the document with the engineer's work.
struct xOpenedStoreQuote {
  std::string Customer;
  std::string Number;
  int Revision = 0;
  /// The store's key of the quote; 0 in a store that keys quotes by name.
  std::int64_t Id = 0;
  pugi::xml_document Document;
};

enum class xStoreSaveResult { Saved, Reloaded, SavedAsNew, Cancelled, Failed };

/// Opens the latest revision of a quote into `quote`.
void OpenStoreQuote(xQuoteBackend& store, const std::string& customer, const std::string& number,
                    xOpenedStoreQuote& quote);

/// Saves `quote` on the revision it was read at. When the store holds a newer
/// revision, the engineer is told who saved it when and chooses: Reload
/// (the stored revision replaces the work), Save as a new quote (under a
/// number asked for), or Cancel (the work stays as it is, unsaved). A failure
/// is shown and the work stays. No path overwrites the stored revision. A
/// quote a colleague has removed since is never brought back under its old
/// number: the work may only go in as a new quote, or stay unsaved.
xStoreSaveResult SaveStoreQuote(xQuoteBackend& store, xOpenedStoreQuote& quote,
                                xUserDialogs& dialogs, const std::string& comment = "");
