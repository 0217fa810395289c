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
#include "quotes/uItemRows.h"
#include "quotes/uQuoteFiles.h"
#include "item/uItemDocument.h"

namespace {

std::string LowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

/// A message with two "%s" placeholders, filled in order.
std::string FormatTwo(const std::string& pattern, const std::string& first,
                      const std::string& second) {
  const std::size_t at = pattern.find("%s");
  if (at == std::string::npos) return pattern;
  return pattern.substr(0, at) + first + FormatMessage(pattern.substr(at + 2), second);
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
    : folders_(std::move(folders)), dialogs_(dialogs), root_(std::make_unique<xStoreNode>()) {
  root_->Text = "Customers";
  LoadIndex();
}

// ---------------------------------------------------------------- index

void xQuoteStore::LoadIndex() {
  const std::filesystem::path file = IndexFile();
  const xXmlFileResult read = ReadXmlFile(file, index_);
  if (read.Problem == xXmlFileProblem::Unreadable) {
    // The index may be whole; only its reading failed. It is not touched,
    // and nothing is saved over it while the program runs.
    indexUnreadable_ = FormatTwo(StoreText::IndexUnreadable, file.string(), read.Reason);
    Error(indexUnreadable_);
  } else if (read.Problem == xXmlFileProblem::Malformed) {
    // An index that cannot be parsed is kept aside, never overwritten: the
    // next save would otherwise lose every customer and quote reference.
    std::error_code error;
    std::filesystem::path kept = file;
    kept += ".damaged";
    for (int n = 1; std::filesystem::exists(kept, error); ++n) {
      kept = file;
      kept += ".damaged." + std::to_string(n);
    }
    std::filesystem::rename(file, kept, error);
    Error(FormatMessage(StoreText::IndexKept, kept.string()));
  }
  if (!index_.document_element()) {
    index_.reset();
    index_.append_child("xml");
  }
}

void xQuoteStore::SaveIndex() {
  if (!indexUnreadable_.empty()) throw xError(indexUnreadable_);
  if (!index_.document_element()) index_.append_child("xml");
  SaveXmlFile(index_, IndexFile());
}

pugi::xml_node xQuoteStore::IndexRoot() {
  if (!index_.document_element()) index_.append_child("xml");
  return index_.document_element();
}

// ---------------------------------------------------------------- messages

void xQuoteStore::Error(const std::string& text) {
  dialogs_.MessageBox(xMessageKind::Error, text, {xDialogButton::Ok});
}

void xQuoteStore::Information(const std::string& text) {
  dialogs_.MessageBox(xMessageKind::Information, text, {xDialogButton::Ok});
}

bool xQuoteStore::AskToSaveQuote(bool mayCancel) {
  if (!quote_.Modified()) return true;
  std::vector<xDialogButton> buttons{xDialogButton::Save, xDialogButton::Discard};
  if (mayCancel) buttons.push_back(xDialogButton::Cancel);
  const xDialogButton answer =
      dialogs_.MessageBox(xMessageKind::Confirmation, StoreText::QuoteModified, buttons);
  if (answer == xDialogButton::Save) quote_.Save();
  return answer == xDialogButton::Save || answer == xDialogButton::Discard;
}

// ---------------------------------------------------------------- tree

void xQuoteStore::RefreshTree(pugi::xml_node select) {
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
      if (FindQuoteFile(quote)) {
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

  if (indexChanged || indexMoved_) {
    indexMoved_ = false;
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
  const std::filesystem::path file = ReadChildText(quote, "file");
  if (file.empty() || file.is_absolute()) return file;
  return folders_.Data / file;
}

bool xQuoteStore::FindQuoteFile(pugi::xml_node quote) {
  const std::filesystem::path file = QuoteFile(quote);
  if (file.empty()) return false;
  std::error_code error;
  // Only a file that is truly not there loses its reference; one that merely
  // cannot be checked now (permissions, a disk not yet mounted) stays.
  if (std::filesystem::status(file, error).type() != std::filesystem::file_type::not_found)
    return true;
  // A data folder moved or restored elsewhere still holds its quotes.
  const std::filesystem::path moved = QuotesFolder() / file.filename();
  if (moved == file || !std::filesystem::is_regular_file(moved, error)) return false;
  WriteText(FindOrAddChild(quote, "file"), AbsolutePath(moved).string());
  indexMoved_ = true;
  return true;
}

void xQuoteStore::SelectNode(xStoreNode* node) {
  selected_ = node;
  highlighted_ = node;
  if (!node) return;
  switch (node->Kind) {
    case xStoreNodeKind::Root:
      ShowRoot();
      break;
    case xStoreNodeKind::Customer:
      ShowCustomer(node);
      break;
    case xStoreNodeKind::Quote:
      OpenQuote(node);
      break;
  }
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
  pugi::xml_node customer = IndexRoot().append_child("customer");
  WriteText(customer.append_child("name"), name);
  SaveIndex();
  RefreshTree(customer);
}

bool xQuoteStore::RenameCustomer(int entry, const std::string& caption) {
  if (entry < 0 || entry >= static_cast<int>(customers_.size())) return false;
  xCustomerEntry& customer = customers_[static_cast<std::size_t>(entry)];
  // The search also finds the entry being edited, so a change of letter case
  // alone is undone like any other clash.
  if (!CustomerNameIsFree(caption)) {
    customer.Caption = customer.Node->Text;
    return false;
  }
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
  node->Element.parent().remove_child(node->Element);
  SaveIndex();
  RefreshTree();
}

void xQuoteStore::ShowCustomer(xStoreNode* customer) {
  AskToSaveQuote();
  // The quote list reads the files on its own; no quote stays loaded, so no
  // change can be written later to a quote that is no longer shown.
  quote_.Close();
  items_.clear();
  quotes_.clear();
  listHeader_ = "  " + customer->Text;
  for (const auto& child : customer->Children) {
    xQuoteEntry entry;
    entry.Node = child.get();
    pugi::xml_document file;
    pugi::xml_node quote = ReadQuoteHeader(QuoteFile(child->Element), file);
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
  const std::optional<std::filesystem::path> chosen = NewQuoteFileName(QuotesFolder(), number);
  std::error_code error;
  if (!chosen) {
    Information(StoreText::ErrorCreatingFile);
    return;
  }
  if (!std::filesystem::copy_file(BlankQuoteFile(), *chosen, error) ||
      !std::filesystem::exists(*chosen, error)) {
    // A copy that failed half-way (a full disk) leaves an empty file under
    // the chosen name; the name was free, so whatever is there is ours.
    std::filesystem::remove(*chosen, error);
    Information(StoreText::ErrorCreatingFile);
    return;
  }
  const std::filesystem::path file = AbsolutePath(*chosen);

  // The new file is written through a document of its own; the loaded quote,
  // with any unsaved change, is asked about when the new quote is opened.
  xQuoteDocument created;
  try {
    created.Load(file);
    pugi::xml_node quote = created.QuoteElement();
    WriteText(FindOrAddChild(quote, "number"), number);
    WriteText(FindOrAddChild(quote, "date"), std::to_string(DayNumberToday()));
    WriteText(FindOrAddChild(quote, "customer"), ReadChildText(customer->Element, "name"));
    created.Save();
  } catch (const std::exception&) {
    std::filesystem::remove(file, error);
    Information(StoreText::ErrorCreatingFile);
    return;
  }

  pugi::xml_node entry = customer->Element.append_child("quote");
  WriteText(entry.append_child("number"), number);
  WriteText(entry.append_child("file"), file.string());
  SaveIndex();
  RefreshTree(entry);
}

std::string xQuoteStore::RenumberQuote(const std::string& text) {
  if (!selected_ || selected_->Kind != xStoreNodeKind::Quote) return text;
  if (QuoteNumberIsFree(selected_->Parent, text)) {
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
  pugi::xml_node quote = quotes_[static_cast<std::size_t>(entry)].Node->Element;
  pugi::xml_node customer = quote.parent();
  customer.remove_child(quote);
  SaveIndex();
  RefreshTree(customer);
}

void xQuoteStore::OpenQuote(xStoreNode* quote) {
  AskToSaveQuote();
  items_.clear();
  header_ = {};
  headerDate_ = DayNumberToday();
  editEnabled_ = false;
  panel_ = xStorePanel::Items;
  try {
    quote_.Load(QuoteFile(quote->Element));
  } catch (const xError& failure) {
    // Nothing stays loaded, so nothing can be saved over the file.
    listHeader_ = "  " + quote->Parent->Text + " - " + quote->Text;
    Error(failure.what());
    return;
  }
  ShowItems();
  editEnabled_ = true;
}

void xQuoteStore::ShowItems() {
  pugi::xml_node quote = quote_.QuoteElement();
  if (!quote) return;
  // A customer renamed in the index reaches its quote files when they are opened.
  if (const xStoreNode* customer = CustomerOf(selected_);
      customer && ReadChildText(quote, "customer") != customer->Text) {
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
    items_.push_back({ItemRowCells(item, ++number, createdProcess), item});
    if (createdProcess) quote_.SetModified();
  }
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
  quote_.Save();
}

std::vector<std::string> xQuoteStore::ItemTags() const {
  std::vector<std::string> tags;
  for (const xItemRow& row : items_) tags.push_back(row.Cells[ItemColumn::Tag]);
  return tags;
}

void xQuoteStore::ExportQuote() {
  if (!quote_.Loaded()) return;
  std::string path = quote_.File().string();
  if (!dialogs_.SaveFile("Export Quote File", StoreText::QuoteFileFilter, ".dqf", path)) return;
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
      addLine(FormatTwo(StoreText::DuplicateImport, customerName, number));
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
    quote_.Save();
  }
  try {
    editor(item);
  } catch (const std::exception&) {
    Error(StoreText::EditFailed);
  }
  // The grid shows what is on disk: whatever the wizard left unsaved is dropped.
  quote_.Close();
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
  const pugi::xml_node root = index_.document_element();
  for (pugi::xml_node customer = root.child("customer"); customer;
       customer = customer.next_sibling("customer"))
    if (ReadChildText(customer, "name") == name) return ReadCustomerDetails(customer);
  xCustomerDetails details;
  details.name = name;
  return details;
}

bool xQuoteStore::SetCustomerDetails(const xCustomerDetails& details) {
  for (pugi::xml_node customer = IndexRoot().child("customer"); customer;
       customer = customer.next_sibling("customer")) {
    if (ReadChildText(customer, "name") != details.name) continue;
    WriteCustomerDetails(details, customer);
    SaveIndex();
    return true;
  }
  return false;
}
