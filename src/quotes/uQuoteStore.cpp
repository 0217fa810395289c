#include "quotes/uQuoteStore.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <set>

#include "platform/uErrors.h"
#include "platform/uNumberFormat.h"
#include "platform/uXmlFile.h"
#include "quotes/uCustomerDetails.h"
#include "quotes/uDataFolderStore.h"
#include "quotes/uItemRows.h"
#include "quotes/uQuoteFiles.h"
#include "quotes/uStoreClash.h"
#include "quotes/uTeamStore.h"
#include "sheets/uPriceSection.h"
#include "item/uItemDocument.h"

namespace {

std::string LowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

/// A day number text as the user's short date; other text as it is.
std::string DateText(const std::string& text) {
  int day = 0;
  if (text.empty() || !TryTextToDayNumber(text, day)) return text;
  return FormatShortDate(day);
}

/// Rows in grid order, each once.
std::vector<int> SortedRows(const std::vector<int>& rows) {
  const std::set<int> unique(rows.begin(), rows.end());
  return {unique.begin(), unique.end()};
}

std::filesystem::path AbsolutePath(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.lexically_normal();
}

}  // namespace

xQuoteStore::xQuoteStore(xStoreFolders folders, xUserDialogs& dialogs)
    : xQuoteStore(folders, std::make_unique<xDataFolderStore>(folders.Data, xDamagedIndex::KeepAside),
                  dialogs) {}

xQuoteStore::xQuoteStore(xStoreFolders folders, std::unique_ptr<xQuoteBackend> backend,
                         xUserDialogs& dialogs)
    : folders_(std::move(folders)),
      dialogs_(dialogs),
      backend_(std::move(backend)),
      folder_(dynamic_cast<xDataFolderStore*>(backend_.get())),
      team_(dynamic_cast<xTeamStore*>(backend_.get())),
      root_(std::make_unique<xStoreNode>()) {
  root_->Text = "Customers";
  if (folder_ && !folder_->Notice().empty()) Error(folder_->Notice());
  if (!folder_) ListTeamStore();
}

xQuoteStore::~xQuoteStore() = default;

// ---------------------------------------------------------------- index

const pugi::xml_document& xQuoteStore::Index() const {
  return folder_ ? folder_->Index() : teamIndex_;
}

void xQuoteStore::SaveIndex() {
  // The team store takes each change as it is made; it keeps no index.
  if (folder_) folder_->SaveIndex();
}

pugi::xml_node xQuoteStore::IndexRoot() {
  pugi::xml_document& index = folder_ ? folder_->Index() : teamIndex_;
  if (!index.document_element()) index.append_child("xml");
  return index.document_element();
}

// ---------------------------------------------------------------- messages

void xQuoteStore::Error(const std::string& text) {
  dialogs_.MessageBox(xMessageKind::Error, text, {xDialogButton::Ok});
}

void xQuoteStore::Information(const std::string& text) {
  dialogs_.MessageBox(xMessageKind::Information, text, {xDialogButton::Ok});
}

bool xQuoteStore::AskToSaveQuote(bool mayCancel) {
  // Changes to an old revision open read-only are never kept.
  if (!quote_.Modified() || readOnlyRevision_ > 0) return true;
  std::vector<xDialogButton> buttons{xDialogButton::Save, xDialogButton::Discard};
  if (mayCancel) buttons.push_back(xDialogButton::Cancel);
  const xDialogButton answer =
      dialogs_.MessageBox(xMessageKind::Confirmation, StoreText::QuoteModified, buttons);
  if (answer == xDialogButton::Save) {
    const xStoreSaveResult saved = SaveLoadedQuote();
    return saved != xStoreSaveResult::Cancelled && saved != xStoreSaveResult::Failed;
  }
  return answer == xDialogButton::Discard;
}

// ---------------------------------------------------------------- tree

void xQuoteStore::RefreshTree(pugi::xml_node select) {
  // A team store is listed afresh, with what colleagues have added meanwhile.
  if (!folder_) select = ListTeamStore(select);
  auto root = std::make_unique<xStoreNode>();
  root->Text = "Customers";
  // The old nodes die with the old tree.
  selected_ = highlighted_ = nullptr;
  customers_.clear();
  quotes_.clear();

  xStoreNode* remembered = nullptr;
  auto consider = [&](xStoreNode* node) {
    if (!select && node->Element.attribute("selected")) {
      remembered = node;
      node->Element.remove_attributes();
    } else if (select && node->Element == select) {
      remembered = node;
    }
  };
  auto addNode = [](xStoreNode* parent, xStoreNodeKind kind, const std::string& text,
                    pugi::xml_node element) {
    auto node = std::make_unique<xStoreNode>();
    node->Kind = kind;
    node->Text = text;
    node->Element = element;
    node->Parent = parent;
    parent->Children.push_back(std::move(node));
    return parent->Children.back().get();
  };

  std::optional<std::string> saveFailure;
  bool indexChanged = false;
  for (pugi::xml_node customer = IndexRoot().child("customer"); customer;
       customer = customer.next_sibling("customer")) {
    xStoreNode* customerNode =
        addNode(root.get(), xStoreNodeKind::Customer, ReadChildText(customer, "name"), customer);
    consider(customerNode);
    customers_.push_back({customerNode->Text, customerNode});
    for (pugi::xml_node quote = customer.child("quote"); quote;) {
      pugi::xml_node next = quote.next_sibling("quote");
      if (!folder_ || folder_->FindQuoteFile(quote)) {
        consider(
            addNode(customerNode, xStoreNodeKind::Quote, ReadChildText(quote, "number"), quote));
      } else {
        Error(FormatMessage(StoreText::MissingQuoteFile, ReadChildText(quote, "number")));
        customer.remove_child(quote);
        indexChanged = true;
      }
      quote = next;
    }
  }

  const bool indexMoved = folder_ && folder_->TakeIndexMoved();
  if (indexChanged || indexMoved) {
    try {
      SaveIndex();
    } catch (const std::exception& failure) {
      saveFailure = failure.what();
    }
  }
  root_ = std::move(root);
  ++treeGeneration_;
  if (remembered) {
    for (xStoreNode* node = remembered; node; node = node->Parent) node->Expanded = true;
    SelectNode(remembered);
  } else {
    root_->Expanded = true;
    panel_ = xStorePanel::Customers;
  }
  highlighted_ = remembered;
  if (saveFailure) throw xError(*saveFailure);
}

std::filesystem::path xQuoteStore::QuoteFile(pugi::xml_node quote) const {
  return folder_ ? folder_->QuoteFile(quote) : std::filesystem::path();
}

void xQuoteStore::SelectNode(xStoreNode* node) {
  xStoreNode* before = selected_;
  selected_ = node;
  highlighted_ = node;
  if (!node) return;
  bool shown = true;
  switch (node->Kind) {
    case xStoreNodeKind::Root:
      ShowRoot();
      break;
    case xStoreNodeKind::Customer:
      shown = ShowCustomer(node);
      break;
    case xStoreNodeKind::Quote:
      shown = OpenQuote(node);
      break;
  }
  // The loaded quote could not be saved: it stays in front, unsaved work and all.
  if (!shown) selected_ = highlighted_ = before;
}

xStoreNode* xQuoteStore::CustomerOf(xStoreNode* node) const {
  if (!node) return nullptr;
  if (node->Kind == xStoreNodeKind::Quote) return node->Parent;
  if (node->Kind == xStoreNodeKind::Customer) return node;
  return nullptr;
}

void xQuoteStore::ShowRoot() {
  panel_ = xStorePanel::Customers;
  listHeader_ = "Customers";
  editEnabled_ = false;
}

// ---------------------------------------------------------------- customers

bool xQuoteStore::CustomerNameIsFree(const std::string& name) const {
  const std::string wanted = LowerAscii(name);
  return std::none_of(customers_.begin(), customers_.end(), [&](const xCustomerEntry& entry) {
    return LowerAscii(entry.Caption) == wanted;
  });
}

void xQuoteStore::NewCustomer() {
  std::string name = "New Customer";
  if (!dialogs_.InputBox("New Customer", "Please enter the customer name", name)) return;
  if (!CustomerNameIsFree(name)) {
    Information(StoreText::CustomerExists);
    return;
  }
  if (!folder_) backend_->AddCustomer(name);
  pugi::xml_node customer = IndexRoot().append_child("customer");
  WriteText(customer.append_child("name"), name);
  SaveIndex();
  RefreshTree(customer);
}

bool xQuoteStore::RenameCustomer(int entry, const std::string& caption) {
  if (entry < 0 || entry >= static_cast<int>(customers_.size())) return false;
  xCustomerEntry& customer = customers_[static_cast<std::size_t>(entry)];
  const std::string old = customer.Node->Text;
  // The search also finds the entry being edited, so a change of letter case
  // alone is undone like any other clash. The team store says so, as a
  // colleague may have taken the name since the list was shown.
  bool free = CustomerNameIsFree(caption);
  if (free && team_) free = team_->RenameCustomer(old, caption);
  if (!free) {
    if (team_ && caption != old) Information(StoreText::CustomerExists);
    customer.Caption = old;
    return false;
  }
  if (team_ && openCustomer_ == old) FollowOpenedQuote(caption, openNumber_);
  customer.Caption = caption;
  customer.Node->Text = caption;
  WriteText(FindOrAddChild(customer.Node->Element, "name", 0), caption);
  ++treeGeneration_;
  SaveIndex();
  return true;
}

void xQuoteStore::RemoveCustomer(int entry) {
  if (entry < 0 || entry >= static_cast<int>(customers_.size())) return;
  xStoreNode* node = customers_[static_cast<std::size_t>(entry)].Node;
  if (!node->Children.empty()) {
    Error(StoreText::RemoveQuotesFirst);
    return;
  }
  // The team store keeps the customer's revisions, and any quote a colleague
  // has given it meanwhile goes with it.
  if (team_) team_->RemoveCustomer(node->Text);
  node->Element.parent().remove_child(node->Element);
  SaveIndex();
  RefreshTree();
}

bool xQuoteStore::ShowCustomer(xStoreNode* customer) {
  if (!AskToSaveQuote()) return false;
  // The quote list reads the files on its own; no quote stays loaded, so no
  // change can be written later to a quote that is no longer shown.
  quote_.Close();
  ShowOpened("", "");
  items_.clear();
  quotes_.clear();
  listHeader_ = "  " + customer->Text;
  for (const auto& child : customer->Children) {
    xQuoteEntry entry;
    entry.Node = child.get();
    pugi::xml_document file;
    pugi::xml_node quote = ReadListedQuote(*child, file);
    if (quote) {
      entry.Columns = {ReadChildText(quote, "number"),   ReadChildText(quote, "enquiry"),
                       ReadChildText(quote, "project"),  DateText(ReadChildText(quote, "date")),
                       ReadChildText(quote, "quotedby"), ReadChildText(quote, "contact"),
                       ReadChildText(quote, "tel"),      ReadChildText(quote, "fax")};
    } else {
      entry.Columns[0] = child->Text;
    }
    quotes_.push_back(std::move(entry));
  }
  panel_ = xStorePanel::Quotes;
  editEnabled_ = false;
  return true;
}

// ---------------------------------------------------------------- quotes

bool xQuoteStore::QuoteNumberIsFree(const xStoreNode* customer, const std::string& number) const {
  if (!customer) return true;
  return std::none_of(
      customer->Children.begin(), customer->Children.end(),
      [&](const std::unique_ptr<xStoreNode>& quote) { return quote->Text == number; });
}

void xQuoteStore::NewQuote() {
  xStoreNode* start = highlighted_ ? highlighted_ : selected_;
  xStoreNode* customer = CustomerOf(start);
  if (!customer) {
    Error(StoreText::SelectCustomer);
    return;
  }
  std::string number = "New Quote";
  if (!dialogs_.InputBox("New Quote", "Please enter the quote number", number)) return;
  if (!QuoteNumberIsFree(customer, number)) {
    Information(StoreText::QuoteExists);
    return;
  }
  if (!QuoteNumberIsValid(number)) {
    Information(StoreText::QuoteInvalid);
    return;
  }
  if (!folder_) {
    NewTeamQuote(customer, number);
    return;
  }
  const pugi::xml_node entry = folder_->CreateQuote(customer->Element, number, BlankQuoteFile());
  if (!entry) {
    Information(StoreText::ErrorCreatingFile);
    return;
  }
  SaveIndex();
  RefreshTree(entry);
}

std::string xQuoteStore::RenumberQuote(const std::string& text) {
  if (!selected_ || selected_->Kind != xStoreNodeKind::Quote) return text;
  const bool changed = text != selected_->Text;
  bool free = QuoteNumberIsFree(selected_->Parent, text);
  bool told = false;
  if (free && changed && team_) {
    try {
      free = team_->RenumberQuote(selected_->Parent->Text, selected_->Text, text);
    } catch (const std::exception& failure) {
      Error(failure.what());
      free = false;
      told = true;
    }
  }
  // The team store says so, as a colleague may have taken the number meanwhile.
  if (team_ && changed && !free && !told) Information(StoreText::QuoteExists);
  if (free) {
    if (team_ && openNumber_ == selected_->Text && openCustomer_ == selected_->Parent->Text)
      ShowOpened(openCustomer_, text);
    selected_->Text = text;
    WriteText(FindOrAddChild(selected_->Element, "number"), text);
    ++treeGeneration_;
    SaveIndex();
    return text;
  }
  // The box goes back to the index's number, and the quote's own number with
  // it. A box left as it was changes nothing, so merely passing through it
  // leaves the quote unmodified.
  const std::string number = ReadChildText(selected_->Element, "number");
  if (text != number) SetHeaderField(1, number);
  return number;
}

void xQuoteStore::RemoveQuote(int entry) {
  if (entry < 0 || entry >= static_cast<int>(quotes_.size())) return;
  if (dialogs_.MessageBox(xMessageKind::Confirmation, StoreText::ConfirmDeleteQuote,
                          {xDialogButton::Yes, xDialogButton::Cancel}) == xDialogButton::Cancel)
    return;
  const xStoreNode* node = quotes_[static_cast<std::size_t>(entry)].Node;
  // The team store keeps the quote's revisions, with who removed it when.
  if (team_) team_->RemoveQuote(node->Parent->Text, node->Text);
  pugi::xml_node quote = node->Element;
  pugi::xml_node customer = quote.parent();
  customer.remove_child(quote);
  SaveIndex();
  RefreshTree(customer);
}

bool xQuoteStore::OpenQuote(xStoreNode* quote) {
  if (!AskToSaveQuote()) return false;
  items_.clear();
  header_ = {};
  headerDate_ = DayNumberToday();
  editEnabled_ = false;
  panel_ = xStorePanel::Items;
  try {
    if (folder_) {
      quote_.Load(QuoteFile(quote->Element));
      revision_ = 1;
      readOnlyRevision_ = 0;
      ShowOpened(quote->Parent->Text, quote->Text);
    } else {
      LoadTeamQuote(quote->Parent->Text, quote->Text, 0);
    }
  } catch (const xError& failure) {
    // Nothing stays loaded, so nothing can be saved over the file.
    listHeader_ = "  " + quote->Parent->Text + " - " + quote->Text;
    ShowOpened("", "");
    Error(failure.what());
    return true;
  }
  ShowItems();
  editEnabled_ = true;
  return true;
}

void xQuoteStore::ShowItems() {
  pugi::xml_node quote = quote_.QuoteElement();
  if (!quote) return;
  // A customer renamed in the index reaches its quote files when they are
  // opened; the team store gives every document its customer's name itself.
  if (const xStoreNode* customer = CustomerOf(selected_);
      folder_ && customer && ReadChildText(quote, "customer") != customer->Text) {
    WriteText(FindOrAddChild(quote, "customer"), customer->Text);
    quote_.SetModified();
  }
  listHeader_ = "  " + ReadChildText(quote, "customer") + " - " + ReadChildText(quote, "number");

  items_.clear();
  if (!quote.child("items")) quote_.SetModified();
  pugi::xml_node items = FindOrAddChild(quote, "items");
  // An opened quote always has at least one item.
  if (!items.child("item") && AddDefaultItem()) return;
  int number = 0;
  for (pugi::xml_node item = items.child("item"); item; item = item.next_sibling("item")) {
    bool createdProcess = false;
    items_.push_back({ItemRowCells(item, ++number, createdProcess), item, {}});
    if (createdProcess) quote_.SetModified();
  }
  MarkPriceLists();
  currentRow_ = 1;

  for (std::size_t i = 0; i < kHeaderElements.size(); ++i)
    header_[i] = ReadChildText(quote, kHeaderElements[i]);
  int day = 0;
  if (TryTextToDayNumber(header_[kHeaderDateTag - 1], day)) {
    headerDate_ = day;
  } else {
    headerDate_ = DayNumberToday();
    Error(StoreText::DateFormat);
  }
  panel_ = xStorePanel::Items;
}

void xQuoteStore::SetReferenceData(const xDBConnection* db) {
  db_ = db;
  MarkPriceLists();
}

void xQuoteStore::MarkPriceLists() {
  if (items_.empty()) return;
  const std::optional<xPriceListInfo> inUse =
      db_ ? std::optional<xPriceListInfo>(PriceListInUse(*db_)) : std::nullopt;
  for (xItemRow& row : items_)
    row.OtherPriceList = inUse ? OtherPriceListNote(row.Item.child("process"), *inUse) : std::string();
}

void xQuoteStore::SetHeaderField(int tag, const std::string& text) {
  pugi::xml_node quote = quote_.QuoteElement();
  if (!quote || tag < 1 || tag > static_cast<int>(kHeaderElements.size())) return;
  WriteText(FindOrAddChild(quote, kHeaderElements[static_cast<std::size_t>(tag - 1)]), text);
  header_[static_cast<std::size_t>(tag - 1)] = text;
  quote_.SetModified();
}

void xQuoteStore::SetHeaderDate(int dayNumber) {
  SetHeaderField(kHeaderDateTag, std::to_string(dayNumber));
  if (quote_.Loaded()) headerDate_ = dayNumber;
}

void xQuoteStore::SaveQuote() {
  const std::vector<std::string> tags = ItemTags();
  const auto duplicates = DuplicateTagGroups(tags);
  if (!duplicates.empty() &&
      dialogs_.MessageBox(xMessageKind::Warning, DuplicateTagsQuestion(duplicates, tags),
                          {xDialogButton::Yes, xDialogButton::No}) != xDialogButton::Yes)
    return;
  if (SaveLoadedQuote() == xStoreSaveResult::SavedAsNew) SelectOpenedQuote();
}

void xQuoteStore::SelectOpenedQuote() {
  // The work went in under another number: the tree shows it there.
  const std::string customer = openCustomer_;
  const std::string number = openNumber_;
  // A team store is listed first, with any customer a colleague renamed.
  if (!folder_) ListTeamStore();
  for (pugi::xml_node entry : IndexRoot().children("customer"))
    if (ReadChildText(entry, "name") == customer)
      for (pugi::xml_node quote : entry.children("quote"))
        if (ReadChildText(quote, "number") == number) return RefreshTree(quote);
  RefreshTree();
}

xStoreSaveResult xQuoteStore::SaveLoadedQuote() {
  if (!quote_.Loaded()) return xStoreSaveResult::Saved;
  if (readOnlyRevision_ > 0) {
    Information(StoreText::ReadOnlyRevision);
    return xStoreSaveResult::Cancelled;
  }
  if (!folder_) return SaveIntoTeamStore(revision_, "");
  // The file the data folder named when the quote was opened, which stays
  // right when the quote or its customer is renamed meanwhile.
  quote_.Save();
  return xStoreSaveResult::Saved;
}

std::vector<std::string> xQuoteStore::ItemTags() const {
  std::vector<std::string> tags;
  for (const xItemRow& row : items_) tags.push_back(row.Cells[ItemColumn::Tag]);
  return tags;
}

void xQuoteStore::ExportQuote() {
  if (!quote_.Loaded()) return;
  std::string path = folder_ ? quote_.File().string() : openNumber_ + ".dqf";
  if (!dialogs_.SaveFile("Export Quote File", StoreText::QuoteFileFilter, ".dqf", path)) return;
  // A copy written elsewhere is not the team store's revision: the work still
  // counts as unsaved there.
  if (!folder_) return SaveXmlFile(quote_.Document(), path);
  quote_.SaveAs(path);
}

void xQuoteStore::ImportQuotes() {
  std::vector<std::string> files;
  if (!dialogs_.OpenFiles("Import Quotes", StoreText::QuoteFileFilter, files)) return;
  ImportQuoteFiles(files);
}

void xQuoteStore::OpenQuoteFile(const std::string& name) {
  const std::filesystem::path file = AbsolutePath(name);
  std::error_code error;
  for (pugi::xml_node customer = IndexRoot().child("customer"); customer;
       customer = customer.next_sibling("customer"))
    for (pugi::xml_node quote = customer.child("quote"); quote; quote = quote.next_sibling("quote"))
      if (std::filesystem::equivalent(QuoteFile(quote), file, error)) {
        RefreshTree(quote);
        return;
      }
  ImportQuoteFiles({name});
}

void xQuoteStore::ImportQuoteFiles(const std::vector<std::string>& files) {
  std::string report;
  pugi::xml_node last;
  auto addLine = [&report](const std::string& line) {
    report += (report.empty() ? "" : "\n") + line;
  };
  for (const std::string& name : files) {
    const std::filesystem::path file = AbsolutePath(name);
    // Read on its own, so that the loaded quote and its changes stay as they are.
    pugi::xml_document document;
    pugi::xml_node quote = ReadQuoteHeader(file, document);
    if (!quote) {
      addLine(std::string(kErrorLoadingQuote) + " " + file.string());
      continue;
    }
    const std::string customerName = ReadChildText(quote, "customer");
    const std::string number = ReadChildText(quote, "number");
    if (!folder_) {
      if (pugi::xml_node stored =
              ImportIntoTeamStore(document, customerName, number, file.filename().string()))
        last = stored;
      else
        addLine(FormatMessage(StoreText::DuplicateImport, customerName, number));
      continue;
    }
    pugi::xml_node customer;
    for (pugi::xml_node child = IndexRoot().first_child(); child && !customer;
         child = child.next_sibling())
      if (child.type() == pugi::node_element && child.child("name") &&
          ReadChildText(child, "name") == customerName)
        customer = child;
    if (!customer) {
      customer = IndexRoot().append_child("customer");
      WriteText(customer.append_child("name"), customerName);
    }
    pugi::xml_node existing;
    for (pugi::xml_node q = customer.child("quote"); q && !existing; q = q.next_sibling("quote"))
      if (ReadChildText(q, "number") == number) existing = q;
    if (existing) {
      addLine(FormatMessage(StoreText::DuplicateImport, customerName, number));
      last = existing;
      continue;
    }
    last = customer.append_child("quote");
    WriteText(last.append_child("number"), number);
    WriteText(last.append_child("file"), file.string());
  }
  SaveIndex();
  if (!report.empty()) dialogs_.MessageBox(xMessageKind::Plain, report, {xDialogButton::Ok});
  RefreshTree(last);
}

// ---------------------------------------------------------------- items

pugi::xml_node xQuoteStore::RowItem(int row) const {
  if (row < 1 || row > static_cast<int>(items_.size())) return {};
  return items_[static_cast<std::size_t>(row - 1)].Item;
}

void xQuoteStore::NewItem() {
  if (!quote_.Loaded() || !selected_ || selected_->Kind != xStoreNodeKind::Quote) {
    Error(StoreText::SelectQuote);
    return;
  }
  AddDefaultItem();
}

bool xQuoteStore::AddDefaultItem() {
  const std::filesystem::path file = DefaultItemFile();
  std::error_code error;
  if (!std::filesystem::exists(file, error)) {
    Error(StoreText::NoDefaultFile);
    return false;
  }
  pugi::xml_document defaults;
  if (!LoadXmlFile(file, defaults) || !defaults.document_element().child("item")) {
    Error(StoreText::BadDefaultFile);
    return false;
  }
  LocaliseNumbers(defaults.document_element());
  FindOrAddChild(quote_.QuoteElement(), "items")
      .append_copy(defaults.document_element().child("item"));
  quote_.SetModified();
  ShowItems();
  return true;
}

void xQuoteStore::CopyItems(const std::vector<int>& rows) {
  std::vector<pugi::xml_node> copied;
  for (const int row : SortedRows(rows))
    if (pugi::xml_node item = RowItem(row)) copied.push_back(item);
  if (copied.empty()) return;
  clip_.reset();
  pugi::xml_node clipboard = clip_.append_child("xml").append_child("clipboard");
  clipboard.append_attribute("type").set_value("Item");
  for (pugi::xml_node item : copied) clipboard.append_copy(item);
}

void xQuoteStore::DeleteItems(const std::vector<int>& rows) {
  bool removed = false;
  for (const int row : SortedRows(rows)) {
    pugi::xml_node item = RowItem(row);
    if (item) removed = item.parent().remove_child(item) || removed;
  }
  if (!removed) return;
  quote_.SetModified();
  ShowItems();
}

void xQuoteStore::CutItems(const std::vector<int>& rows) {
  CopyItems(rows);
  DeleteItems(rows);
}

void xQuoteStore::DeleteItemsAsked(const std::vector<int>& rows) {
  if (ItemsEmpty()) return;
  if (dialogs_.MessageBox(xMessageKind::Confirmation, StoreText::ConfirmDeleteItems,
                          {xDialogButton::Yes, xDialogButton::No}) == xDialogButton::Yes)
    DeleteItems(rows);
}

void xQuoteStore::PasteItems() {
  AppendItems(clip_.document_element().child("clipboard"));
}

void xQuoteStore::AppendItems(pugi::xml_node source) {
  pugi::xml_node quote = quote_.QuoteElement();
  if (!source || !source.first_child() || !quote) return;
  pugi::xml_node items = FindOrAddChild(quote, "items");
  for (pugi::xml_node item = source.first_child(); item; item = item.next_sibling())
    items.append_copy(item);
  quote_.SetModified();
  ShowItems();
}

void xQuoteStore::MoveItem(int from, int to) {
  const int count = static_cast<int>(items_.size());
  if (from == to || from < 1 || to < 1 || from > count || to > count) return;
  std::vector<pugi::xml_node> order;
  for (const xItemRow& row : items_) order.push_back(row.Item);
  pugi::xml_node moved = order[static_cast<std::size_t>(from - 1)];
  order.erase(order.begin() + (from - 1));
  order.insert(order.begin() + (to - 1), moved);
  pugi::xml_node parent = moved.parent();
  if (to < count) {
    parent.insert_copy_before(moved, order[static_cast<std::size_t>(to)]);
  } else {
    parent.append_copy(moved);
  }
  parent.remove_child(moved);
  quote_.SetModified();
  ShowItems();
}

void xQuoteStore::SetItemText(int row, int column, const std::string& text) {
  pugi::xml_node item = RowItem(row);
  if (!item || (column != ItemColumn::Description && column != ItemColumn::Tag)) return;
  WriteText(FindOrAddChild(item, column == ItemColumn::Description ? "description" : "tag"), text);
  items_[static_cast<std::size_t>(row - 1)].Cells[static_cast<std::size_t>(column)] = text;
  quote_.SetModified();
}

int xQuoteStore::PdfOptionsOf(const std::vector<int>& rows) const {
  const std::vector<int> sorted = SortedRows(rows);
  return sorted.empty() ? 0 : ReadPdfOptions(RowItem(sorted.front()));
}

void xQuoteStore::SetPdfOptions(const std::vector<int>& rows, int options) {
  bool written = false;
  for (const int row : SortedRows(rows)) {
    if (pugi::xml_node item = RowItem(row)) {
      WritePdfOptions(item, options);
      written = true;
    }
  }
  if (!written) return;
  quote_.SetModified();
  ShowItems();
}

void xQuoteStore::EditItem(int row, const xItemEditor& editor) {
  pugi::xml_node item = RowItem(row);
  if (!item) return;
  if (quote_.Modified()) {
    if (dialogs_.MessageBox(xMessageKind::Confirmation, StoreText::QuoteModified,
                            {xDialogButton::Save, xDialogButton::Cancel}) != xDialogButton::Save)
      return;
    // After a reload the item is another one: the engineer looks again first.
    const xStoreSaveResult saved = SaveLoadedQuote();
    if (saved == xStoreSaveResult::SavedAsNew) SelectOpenedQuote();
    if (saved != xStoreSaveResult::Saved) return;
  }
  editing_ = true;
  try {
    editor(item);
  } catch (const std::exception&) {
    Error(StoreText::EditFailed);
  }
  editing_ = false;
  // The grid shows what is stored: whatever the wizard left unsaved is dropped.
  quote_.Close();
  if (!folder_ && selected_ && openNumber_ != selected_->Text) return SelectOpenedQuote();
  if (selected_ && selected_->Kind == xStoreNodeKind::Quote) OpenQuote(selected_);
}

bool xQuoteStore::CloseStore() {
  if (!AskToSaveQuote(true)) return false;
  if (selected_ && selected_->Element) {
    pugi::xml_attribute mark = selected_->Element.attribute("selected");
    if (!mark) mark = selected_->Element.append_attribute("selected");
    mark.set_value("true");
  }
  try {
    SaveIndex();
  } catch (const std::exception& failure) {
    Error(failure.what());
  }
  return true;
}

xCustomerDetails xQuoteStore::CustomerDetailsOf(const std::string& name) const {
  return backend_->CustomerDetails(name);
}

bool xQuoteStore::SetCustomerDetails(const xCustomerDetails& details) {
  return backend_->SetCustomerDetails(details);
}
