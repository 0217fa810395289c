// The quote manager's store operations that differ between the back ends:
// what the title names, who else has a quote open, a quote's revisions, and
// the team store's listing, new quotes, imports and saves.
#include <exception>

#include "item/uItemDocument.h"
#include "platform/uErrors.h"
#include "platform/uNumberFormat.h"
#include "platform/uXmlFile.h"
#include "quotes/uDataFolderStore.h"
#include "quotes/uQuoteStore.h"
#include "quotes/uStoreClash.h"

namespace {

pugi::xml_node FindNamed(pugi::xml_node parent, const char* kind, const char* key,
                         const std::string& name) {
  for (pugi::xml_node child : parent.children(kind))
    if (ReadChildText(child, key) == name) return child;
  return {};
}

pugi::xml_node AddNamed(pugi::xml_node parent, const char* kind, const char* key,
                        const std::string& name) {
  if (pugi::xml_node found = FindNamed(parent, kind, key, name)) return found;
  pugi::xml_node added = parent.append_child(kind);
  WriteText(added.append_child(key), name);
  return added;
}

}  // namespace

std::string xQuoteStore::StoreTitle() const {
  std::string title = backend_->Describe();
  if (readOnlyRevision_ > 0)
    title += " - read-only revision " + std::to_string(readOnlyRevision_) + " of " + openNumber_;
  return title;
}

// ---------------------------------------------------------------- who has it open

void xQuoteStore::ShowOpened(const std::string& customer, const std::string& number) {
  openCustomer_ = customer;
  openNumber_ = number;
  if (number.empty()) {
    revision_ = readOnlyRevision_ = 0;
    openId_ = 0;
  }
  try {
    backend_->ShowOpenQuote(customer, number);
  } catch (const std::exception&) {
    // Colleagues merely miss the information; the quote itself is open.
  }
  RefreshPresence();
}

void xQuoteStore::RefreshPresence() {
  presence_.clear();
  if (openNumber_.empty()) return;
  std::vector<std::string> users;
  try {
    users = backend_->OpenElsewhere(openCustomer_, openNumber_);
  } catch (const std::exception&) {
    return;
  }
  for (const std::string& user : users) presence_ += (presence_.empty() ? "" : ", ") + user;
  if (!presence_.empty())
    presence_ = "Also open by " + presence_ + " (not locked: each save is checked against theirs)";
}

// ---------------------------------------------------------------- revisions

std::vector<xQuoteRevision> xQuoteStore::QuoteHistory() {
  if (openNumber_.empty()) throw xError(StoreText::SelectQuote);
  return backend_->History(openCustomer_, openNumber_);
}

void xQuoteStore::OpenRevision(int revision) {
  const std::vector<xQuoteRevision> history = QuoteHistory();
  const int latest = history.empty() ? 0 : history.back().Revision;
  if (folder_) {
    // A data folder's only revision is the quote as loaded; another one is
    // refused with the reason.
    if (revision != latest) backend_->Open(openCustomer_, openNumber_, revision);
    return;
  }
  // The quote whose history was shown, even when the work is saved as a new quote first.
  const std::string customer = openCustomer_;
  const std::string number = openNumber_;
  if (!AskToSaveQuote()) return;
  LoadTeamQuote(customer, number, revision);
  if (revision != latest) {
    // A restore is a save on the latest revision, checked like any other.
    readOnlyRevision_ = revision;
    revision_ = latest;
  }
  ShowItems();
  editEnabled_ = readOnlyRevision_ == 0;
}

void xQuoteStore::RestoreRevision() {
  const int restored = readOnlyRevision_;
  if (restored == 0 || folder_) return;
  readOnlyRevision_ = 0;
  const xStoreSaveResult result = SaveIntoTeamStore(
      revision_, FormatMessage(StoreText::RestoreComment, std::to_string(restored)));
  if (result == xStoreSaveResult::Cancelled || result == xStoreSaveResult::Failed) {
    readOnlyRevision_ = restored;
    return;
  }
  editEnabled_ = true;
}

// ---------------------------------------------------------------- the team store

pugi::xml_node xQuoteStore::ListTeamStore(pugi::xml_node keep) {
  const bool keepQuote = keep && std::string(keep.name()) == "quote";
  const std::string keepCustomer = ReadChildText(keepQuote ? keep.parent() : keep, "name");
  const std::string keepNumber = keepQuote ? ReadChildText(keep, "number") : "";

  pugi::xml_document listing;
  pugi::xml_node root = listing.append_child("xml");
  for (const std::string& name : backend_->Customers()) AddNamed(root, "customer", "name", name);
  for (const xStoredQuote& quote : backend_->Quotes())
    AddNamed(AddNamed(root, "customer", "name", quote.Customer), "quote", "number", quote.Number);
  teamIndex_.reset(listing);

  if (!keep) return {};
  pugi::xml_node customer =
      FindNamed(teamIndex_.document_element(), "customer", "name", keepCustomer);
  return keepQuote ? FindNamed(customer, "quote", "number", keepNumber) : customer;
}

pugi::xml_node xQuoteStore::ReadListedQuote(const xStoreNode& quote, pugi::xml_document& document) {
  if (folder_) return ReadQuoteHeader(QuoteFile(quote.Element), document);
  try {
    const xOpenedQuote stored = backend_->Open(quote.Parent->Text, quote.Text);
    if (!ReadXmlText(stored.Xml, document)) return {};
  } catch (const std::exception&) {
    return {};
  }
  return document.document_element().child("quote");
}

void xQuoteStore::LoadTeamQuote(const std::string& customer, const std::string& number,
                                int revision) {
  const xOpenedQuote stored = backend_->Open(customer, number, revision);
  quote_.LoadText(stored.Xml,
                  customer + " - " + number + " revision " + std::to_string(stored.Revision));
  ShowOpened(customer, number);
  revision_ = stored.Revision;
  openId_ = stored.Id;
  readOnlyRevision_ = 0;
}

void xQuoteStore::FollowOpenedQuote(const std::string& customer, const std::string& number) {
  if (customer == openCustomer_ && number == openNumber_) return;
  for (xStoreNode* node = selected_; node; node = node->Parent) {
    const bool quote = node->Kind == xStoreNodeKind::Quote && node->Text == openNumber_;
    const bool owner = node->Kind == xStoreNodeKind::Customer && node->Text == openCustomer_;
    if (!quote && !owner) continue;
    node->Text = quote ? number : customer;
    WriteText(FindOrAddChild(node->Element, quote ? "number" : "name", 0), node->Text);
    ++treeGeneration_;
  }
  if (quote_.Loaded()) {
    const pugi::xml_node quote = quote_.QuoteElement();
    WriteText(FindOrAddChild(quote, "number"), number);
    if (pugi::xml_node owner = quote.child("customer")) WriteText(owner, customer);
    header_[0] = number;
  }
  ShowOpened(customer, number);
}

void xQuoteStore::NewTeamQuote(xStoreNode* customer, const std::string& number) {
  pugi::xml_document blank;
  pugi::xml_node quote;
  if (LoadXmlFile(BlankQuoteFile(), blank)) quote = blank.document_element().child("quote");
  if (!quote) {
    Information(StoreText::ErrorCreatingFile);
    return;
  }
  WriteText(FindOrAddChild(quote, "number"), number);
  WriteText(FindOrAddChild(quote, "date"), std::to_string(DayNumberToday()));
  WriteText(FindOrAddChild(quote, "customer"), customer->Text);
  // A colleague may have stored the number since the tree was listed.
  if (!backend_->Save(customer->Text, number, blank, 0, StoreText::NewQuoteComment).Saved) {
    Information(StoreText::QuoteExists);
    return;
  }
  RefreshTree(AddNamed(customer->Element, "quote", "number", number));
}

pugi::xml_node xQuoteStore::ImportIntoTeamStore(const pugi::xml_document& document,
                                                const std::string& customer,
                                                const std::string& number,
                                                const std::string& file) {
  const xSaveOutcome outcome =
      backend_->Save(customer, number, document, 0, FormatMessage(StoreText::ImportComment, file));
  if (!outcome.Saved) return {};
  return AddNamed(AddNamed(IndexRoot(), "customer", "name", customer), "quote", "number", number);
}

xStoreSaveResult xQuoteStore::SaveIntoTeamStore(int basedOn, const std::string& comment) {
  xOpenedStoreQuote work;
  work.Customer = openCustomer_;
  work.Number = openNumber_;
  work.Revision = basedOn;
  work.Id = openId_;
  work.Document.reset(quote_.Document());
  const xStoreSaveResult result = SaveStoreQuote(*backend_, work, dialogs_, comment);
  switch (result) {
    case xStoreSaveResult::Saved:
      // Saved onto the quote as a colleague renamed or renumbered it.
      FollowOpenedQuote(work.Customer, work.Number);
      revision_ = work.Revision;
      quote_.MarkSaved();
      break;
    case xStoreSaveResult::SavedAsNew:
      AddNamed(AddNamed(IndexRoot(), "customer", "name", work.Customer), "quote", "number",
               work.Number);
      if (editing_) {
        // The wizard goes on with the items it holds, now of the new quote.
        WriteText(FindOrAddChild(quote_.QuoteElement(), "number"), work.Number);
        quote_.MarkSaved();
        ShowOpened(work.Customer, work.Number);
        revision_ = work.Revision;
        openId_ = work.Id;
        break;
      }
      [[fallthrough]];
    case xStoreSaveResult::Reloaded:
      // The wizard holds items of the document, which stays; it is read
      // again when the wizard closes. Its revision stays too, so that a
      // further save of the wizard meets the colleague's revision again.
      if (editing_) break;
      // The work is now the stored revision: a colleague's, or the new quote.
      quote_.LoadText(XmlText(work.Document), work.Customer + " - " + work.Number);
      quote_.MarkSaved();
      ShowOpened(work.Customer, work.Number);
      revision_ = work.Revision;
      openId_ = work.Id;
      ShowItems();
      break;
    case xStoreSaveResult::Cancelled:
    case xStoreSaveResult::Failed:
      // The user has been told; the work stays as it is, unsaved.
      break;
  }
  return result;
}
