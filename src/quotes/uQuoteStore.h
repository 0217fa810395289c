#pragma once
// The quote store behind the quote manager: the quote index, the loaded quote,
// the item clipboard, and what the window shows of them (tree, lists, item
// grid, header boxes). Every command of the window is an operation here, so it
// runs and is tested without a window; every question and message goes
// through xUserDialogs. The window renders the state after each operation.
#include "pdf/uQuotation.h"
#include <pugixml.hpp>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "item/uDefaultItemFile.h"
#include "platform/uUserDialogs.h"
#include "quotes/uItemRows.h"
#include "quotes/uQuoteBackend.h"
#include "quotes/uQuoteDocument.h"

class xDataFolderStore;
class xDBConnection;
class xTeamStore;
enum class xStoreSaveResult;

/// Texts the store shows, exactly as the program has always shown them.
namespace StoreText {
inline constexpr const char* QuoteModified =
    "The current quote has been modified.  Do you want to save the changes?";
inline constexpr const char* CustomerExists = "Customer already exists.";
inline constexpr const char* RemoveQuotesFirst =
    "Please remove all quotes within this customer first.";
inline constexpr const char* SelectCustomer = "Please select a customer.";
inline constexpr const char* QuoteExists = "Quote number already exists.";
inline constexpr const char* QuoteInvalid = "Quote number is invalid.";
inline constexpr const char* ErrorCreatingFile = "Error creating file.";
inline constexpr const char* ConfirmDeleteQuote =
    "Are you sure you want to delete the selected quote?";
inline constexpr const char* MissingQuoteFile =
    "Can't find the quote file for quote %s.  Removing the reference.";
inline constexpr const char* DateFormat = "Error with date format.";
inline constexpr const char* SelectQuote = "Please select a quote.";
inline constexpr const char* NoDefaultFile = "Error finding default file.";
inline constexpr const char* BadDefaultFile = "Error with default file.";
inline constexpr const char* ConfirmDeleteItems =
    "Are you sure you want to delete the selected items?";
inline constexpr const char* DuplicateImport = "Customer %s already contains a quote number %s.";
inline constexpr const char* EditFailed = "An error has occured.  The program cannot continue.";
inline constexpr const char* IndexKept =
    "The quote index could not be read.  It has been kept as %s and a new index started.";
inline constexpr const char* IndexUnreadable =
    "The quote index %s cannot be read: %s  It is left as it is, and no change is saved to it.";
inline constexpr const char* QuoteFileFilter = "Dorvik Quote File|*.dqf";
// The team store's own texts.
inline constexpr const char* ReadOnlyRevision =
    "This is an old revision, open read-only.  Restore it to make it the latest revision.";
inline constexpr const char* NewQuoteComment = "New quote";
inline constexpr const char* ImportComment = "Imported from %s";
inline constexpr const char* RestoreComment = "Restored revision %s";
}  // namespace StoreText

enum class xStoreNodeKind { Root, Customer, Quote };

/// One node of the customer/quote tree: the root "Customers", a customer, or
/// a quote whose file exists.
struct xStoreNode {
  xStoreNodeKind Kind = xStoreNodeKind::Root;
  std::string Text;
  /// The customer or quote element of the index; empty for the root.
  pugi::xml_node Element;
  xStoreNode* Parent = nullptr;
  std::vector<std::unique_ptr<xStoreNode>> Children;
  bool Expanded = false;
};

/// The panel in front on the right of the window.
enum class xStorePanel { Customers, Quotes, Items };

struct xCustomerEntry {
  std::string Caption;
  xStoreNode* Node = nullptr;
};

/// Quote list columns: Quote, Enquiry, Project, Date, Quoted By, Contact, Tel, Fax.
struct xQuoteEntry {
  std::array<std::string, 8> Columns;
  xStoreNode* Node = nullptr;
};

struct xItemRow {
  xItemCells Cells;
  pugi::xml_node Item;
  /// Why the selling price is marked: the item was priced by another list
  /// than the one in use (OtherPriceListNote); "" otherwise.
  std::string OtherPriceList;
  bool operator==(const xItemRow&) const = default;
};

/// The header boxes carry the tags 1 to 8; each edits one child of `quote`.
inline constexpr std::array<const char*, 8> kHeaderElements = {
    "number", "enquiry", "project", "date", "quotedby", "contact", "tel", "fax"};
inline constexpr int kHeaderDateTag = 4;

struct xStoreFolders {
  /// Holds blankquote.xml and the shipped defaultitem.xml.
  std::filesystem::path Program;
  /// Holds projman.xml, the user's own defaultitem.xml and the folders quotes and pdf.
  std::filesystem::path Data;
};

/// Opens the sizing wizard on one item; may throw.
using xItemEditor = std::function<void(pugi::xml_node item)>;

class xQuoteStore {
 public:
  /// Loads the quote index of the data folder, or starts an empty one.
  xQuoteStore(xStoreFolders folders, xUserDialogs& dialogs);
  /// Works on `backend`: the data folder's own store, or a team store.
  xQuoteStore(xStoreFolders folders, std::unique_ptr<xQuoteBackend> backend,
              xUserDialogs& dialogs);
  ~xQuoteStore();
  xQuoteStore(const xQuoteStore&) = delete;
  xQuoteStore& operator=(const xQuoteStore&) = delete;

  // What the window shows.
  const xStoreNode& Tree() const { return *root_; }
  xStoreNode* Root() { return root_.get(); }
  /// Changes whenever the tree has been rebuilt or a node's text changed.
  int TreeGeneration() const { return treeGeneration_; }
  xStoreNode* Selected() const { return selected_; }
  xStoreNode* Highlighted() const { return highlighted_; }
  xStorePanel Panel() const { return panel_; }
  const std::string& ListHeader() const { return listHeader_; }
  const std::vector<xCustomerEntry>& Customers() const { return customers_; }
  const std::vector<xQuoteEntry>& QuoteList() const { return quotes_; }
  /// The item grid's data rows; row r of the grid (from 1) is Items()[r - 1].
  const std::vector<xItemRow>& Items() const { return items_; }
  bool ItemsEmpty() const { return items_.empty(); }
  /// Texts of the header boxes, tags 1 to 8 at 0 to 7.
  const std::array<std::string, 8>& HeaderTexts() const { return header_; }
  /// The quote date as a day number (today when the file's date is unreadable).
  int HeaderDate() const { return headerDate_; }
  bool EditEnabled() const { return editEnabled_; }
  /// The tag of each item row, top to bottom.
  std::vector<std::string> ItemTags() const;
  /// The reference data the price lists are read against (the sample rows'
  /// currency); the items listed are marked again. Without it nothing is marked.
  void SetReferenceData(const xDBConnection* db);
  /// Marks each listed item priced by another list than the one in use,
  /// reading the list in use once: after every listing, and after a price
  /// list was imported.
  void MarkPriceLists();
  int CurrentRow() const { return currentRow_; }
  void SetCurrentRow(int row) { currentRow_ = row; }

  // Tree.
  /// Rebuilds the tree and the customer list from the index, then selects the
  /// node of `select`, else the element marked `selected`.
  void RefreshTree(pugi::xml_node select = {});
  /// The tree's selection changed: shows the customers, a customer's quotes
  /// or a quote's items.
  void SelectNode(xStoreNode* node);
  /// A mouse-down in the tree on `node`.
  void HighlightNode(xStoreNode* node) { highlighted_ = node; }

  // Customers.
  void NewCustomer();
  /// An in-place edit of customer entry `entry`; false when it was undone.
  bool RenameCustomer(int entry, const std::string& caption);
  void RemoveCustomer(int entry);

  // Quotes.
  void NewQuote();
  /// The quote-number box lost the focus; returns the text the box keeps.
  std::string RenumberQuote(const std::string& text);
  void RemoveQuote(int entry);
  void SetHeaderField(int tag, const std::string& text);
  void SetHeaderDate(int dayNumber);
  void SaveQuote();
  /// Saves the loaded quote into its store on the revision it was read at;
  /// a clash with a colleague's save is offered Reload / Save as a new
  /// quote / Cancel. Saved when it was stored; otherwise the user has been
  /// told and the work stays loaded (Reloaded: the stored revision replaced it).
  xStoreSaveResult SaveLoadedQuote();
  void ExportQuote();
  /// Asks for quote files and imports them.
  void ImportQuotes();
  /// Adds quote files to the index under their customers (a quote number the
  /// customer already holds is reported and not added), then selects the last.
  void ImportQuoteFiles(const std::vector<std::string>& files);
  /// A quote file given to the program (a double-click on it): selects it,
  /// imported first when the index does not hold it yet.
  void OpenQuoteFile(const std::string& file);

  // Items; rows are numbered from 1 as in the grid.
  void NewItem();
  void CopyItems(const std::vector<int>& rows);
  void DeleteItems(const std::vector<int>& rows);
  void CutItems(const std::vector<int>& rows);
  /// Asks first, then deletes on Yes.
  void DeleteItemsAsked(const std::vector<int>& rows);
  void PasteItems();
  /// Appends copies of the children of `source` to the loaded quote's items
  /// (a paste, the items of a duty list); the quote is then modified.
  void AppendItems(pugi::xml_node source);
  /// Row `from` was dragged to row `to`.
  void MoveItem(int from, int to);
  /// Column 1 is the description, column 2 the tag.
  void SetItemText(int row, int column, const std::string& text);
  /// The PDF options of the top row of `rows`, as bits.
  int PdfOptionsOf(const std::vector<int>& rows) const;
  void SetPdfOptions(const std::vector<int>& rows, int options);
  /// Opens the wizard on the item of `row` and reloads the quote afterwards.
  void EditItem(int row, const xItemEditor& editor);

  /// The window is closing: asks Save / Discard / Cancel for a modified
  /// quote, marks the selected customer or quote and saves the index. False
  /// when the user cancels. Throws xError only when the quote could not be
  /// saved (the window then stays open, so nothing is lost); a failing index
  /// save is reported and closing goes on.
  bool CloseStore();

  /// The details of the index customer called `name`; only the name when
  /// there is no such customer or it has none.
  xCustomerDetails CustomerDetailsOf(const std::string& name) const;
  /// Replaces the details of the index customer `details.name` and saves the
  /// index; false when there is no such customer.
  bool SetCustomerDetails(const xCustomerDetails& details);

  // The store.
  /// The store for the window title: the data folder, or server and database;
  /// for an old revision also "read-only revision N of <quote>".
  std::string StoreTitle() const;
  bool IsTeamStore() const { return folder_ == nullptr; }
  /// The revision the loaded quote was read at; 0 when none is loaded.
  int Revision() const { return revision_; }
  /// The old revision open read-only; 0 when the loaded quote is the latest.
  int ReadOnlyRevision() const { return readOnlyRevision_; }
  /// "Also open by bob" when colleagues have the loaded quote open; empty otherwise.
  const std::string& Presence() const { return presence_; }
  /// Asks the store again who else has the loaded quote open.
  void RefreshPresence();
  /// The revisions of the loaded quote, oldest first.
  std::vector<xQuoteRevision> QuoteHistory();
  /// Opens revision `revision` of the loaded quote: read-only when it is not
  /// the latest, and nothing of it can be saved but as a restore.
  void OpenRevision(int revision);
  /// Saves the old revision open read-only as the quote's next revision.
  void RestoreRevision();

  // Documents.
  xQuoteDocument& Quote() { return quote_; }
  const xQuoteDocument& Quote() const { return quote_; }
  const pugi::xml_document& Index() const;
  const pugi::xml_document& Clipboard() const { return clip_; }
  const xStoreFolders& Folders() const { return folders_; }
  std::filesystem::path IndexFile() const { return folders_.Data / "projman.xml"; }
  std::filesystem::path QuotesFolder() const { return folders_.Data / "quotes"; }
  /// The template new items are made from: the user's own, else the program's.
  std::filesystem::path DefaultItemFile() const {
    return DefaultItemFileToRead(folders_.Program, folders_.Data);
  }
  std::filesystem::path BlankQuoteFile() const { return folders_.Program / "blankquote.xml"; }

 private:
  std::filesystem::path QuoteFile(pugi::xml_node quote) const;
  void SaveIndex();
  pugi::xml_node IndexRoot();
  void ShowRoot();
  /// False when the loaded quote's save did not complete: it stays loaded.
  bool ShowCustomer(xStoreNode* customer);
  bool OpenQuote(xStoreNode* quote);
  /// The loaded quote's place in the store: customer and quote number.
  void ShowOpened(const std::string& customer, const std::string& number);
  /// Lists the store again with the loaded quote's node selected.
  void SelectOpenedQuote();

  // The team store keeps no index of its own; the tree is built from its listing.
  /// Reads the store's customers and quotes again; returns the element of the
  /// new listing that stands for `keep` of the old one.
  pugi::xml_node ListTeamStore(pugi::xml_node keep = {});
  /// The quote element of a listed quote's document, read for its header
  /// fields; empty when it cannot be read.
  pugi::xml_node ReadListedQuote(const xStoreNode& quote, pugi::xml_document& document);
  void LoadTeamQuote(const std::string& customer, const std::string& number, int revision);
  void NewTeamQuote(xStoreNode* customer, const std::string& number);
  /// Stores one quote file as a new quote: its element in the listing, or
  /// empty when the customer has that quote already.
  pugi::xml_node ImportIntoTeamStore(const pugi::xml_document& document, const std::string& customer,
                           const std::string& number, const std::string& file);
  xStoreSaveResult SaveIntoTeamStore(int basedOn, const std::string& comment);
  /// The team store renamed or renumbered the loaded quote: the window, the
  /// document and the tree's node follow.
  void FollowOpenedQuote(const std::string& customer, const std::string& number);
  void ShowItems();
  /// False when the item could not be added (the user has been told).
  bool AddDefaultItem();
  /// Asks to save a modified quote (Yes/No); Yes saves it.
  /// Asks Save / Discard (and Cancel when `mayCancel`) for a modified quote;
  /// false when the user cancels.
  bool AskToSaveQuote(bool mayCancel = false);
  bool CustomerNameIsFree(const std::string& name) const;
  bool QuoteNumberIsFree(const xStoreNode* customer, const std::string& number) const;
  pugi::xml_node RowItem(int row) const;
  xStoreNode* CustomerOf(xStoreNode* node) const;
  void Error(const std::string& text);
  void Information(const std::string& text);

  xStoreFolders folders_;
  xUserDialogs& dialogs_;
  const xDBConnection* db_ = nullptr;
  std::unique_ptr<xQuoteBackend> backend_;
  /// The backend when it is the data folder; null for a team store.
  xDataFolderStore* folder_ = nullptr;
  /// The backend when it is the team store.
  xTeamStore* team_ = nullptr;
  /// The loaded quote's key in the team store.
  std::int64_t openId_ = 0;
  pugi::xml_document teamIndex_;
  std::string openCustomer_, openNumber_;
  int revision_ = 0;
  int readOnlyRevision_ = 0;
  std::string presence_;
  /// The sizing wizard holds items of the loaded document: a save may not replace it.
  bool editing_ = false;
  xQuoteDocument quote_;
  pugi::xml_document clip_;

  std::unique_ptr<xStoreNode> root_;
  int treeGeneration_ = 0;
  xStoreNode* selected_ = nullptr;
  xStoreNode* highlighted_ = nullptr;
  xStorePanel panel_ = xStorePanel::Customers;
  std::string listHeader_ = "  Customer/Quote";
  std::vector<xCustomerEntry> customers_;
  std::vector<xQuoteEntry> quotes_;
  std::vector<xItemRow> items_;
  std::array<std::string, 8> header_;
  int headerDate_ = 0;
  bool editEnabled_ = false;
  int currentRow_ = 1;
};
