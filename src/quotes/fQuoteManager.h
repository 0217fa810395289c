#pragma once
// The main window: customers and quotes as a tree on the left, and on the
// right the customer list, a customer's quotes, or a quote's header and items.
// Every command runs a quote store operation and then shows the store again.
#include "pdf/uQuotation.h"
#include <QHash>
#include <QMainWindow>
#include <QStringList>

#include <array>
#include <filesystem>
#include <functional>
#include <vector>

#include "quotes/uPriceListFiles.h"
#include "quotes/fQuoteHistory.h"
#include "quotes/uQuoteSpreadsheets.h"
#include "quotes/uQuoteStore.h"
#include "reference/uConverters.h"

class QAction;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TItemGrid;

class TfrmProjectManager : public QMainWindow {
  Q_OBJECT

 public:
  TfrmProjectManager(xQuoteStore& store, xUserDialogs& dialogs, const xDBConnection* connection,
                     const xUnits& units, QWidget* parent = nullptr);
  ~TfrmProjectManager() override;

  /// Opens the sizing wizard modally on an item (replaceable for tests).
  xItemEditor ItemEditor;
  /// Offers the PDF options of the selected items; false when cancelled
  /// (replaceable for tests).
  std::function<bool(int& options)> PdfOptionsDialog;
  /// Shows a written PDF or a folder with the desktop; false when nothing
  /// opened it (replaceable for tests).
  std::function<bool(const std::filesystem::path& file)> OpenDocument;
  /// Shows the preview of a duty list; true when the user imports
  /// (replaceable for tests).
  std::function<bool(xDutyPreview& preview)> DutyPreviewDialog;
  /// Edits a customer's details; false when cancelled (replaceable for tests).
  std::function<bool(xCustomerDetails& details)> CustomerDetailsDialog;
  /// Edits the loaded quote's terms; false when cancelled (replaceable for tests).
  std::function<bool(xQuoteTerms& terms)> QuoteTermsDialog;
  /// Shows the faults of a refused price list (replaceable for tests).
  xPriceListErrorsViewer PriceListErrorsDialog;
  /// Shows the loaded quote's revisions; the choice and its revision.
  std::function<xHistoryChoice(const std::vector<xQuoteRevision>& history, int& revision)>
      HistoryDialog;

  xQuoteStore& Store() { return store_; }
  /// A quote file the program was started with (a double-click on it):
  /// shown, imported first when the index does not hold it yet.
  void OpenQuoteFile(const std::string& file);
  /// Quote files a later start handed over: opened once no dialog is open,
  /// so that no quote changes under an open wizard or question.
  void OpenQuoteFilesWhenFree(const QStringList& files);
  /// Shows the store's current state in every control.
  void Render();

  QTreeWidget* TreeView = nullptr;
  QTreeWidget* CustomerView = nullptr;
  QTreeWidget* QuoteView = nullptr;
  TItemGrid* griditems = nullptr;
  QLabel* panelListHeader = nullptr;
  /// The team store open, as the title names it; empty for the data folder.
  QLabel* lblStore = nullptr;
  /// Who else has the loaded quote open; hidden when nobody has.
  QLabel* lblPresence = nullptr;
  QStackedWidget* panels = nullptr;
  QWidget* panelCustomer = nullptr;
  QWidget* panelQuote = nullptr;
  QWidget* panelItems = nullptr;
  QPushButton* btnEdit = nullptr;
  QPushButton* btnExit = nullptr;
  /// The header boxes, tags 1 to 8 at 0 to 7; the date box is edtDate.
  std::array<QLineEdit*, 8> headerBoxes{};
  QDateEdit* edtDate = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  /// Runs a command; a failure is shown in an error box and the window carries on.
  void Run(const std::function<void()>& command);
  QAction* Action(const QString& name, const QString& objectName,
                  const std::function<void()>& command, const QKeySequence& shortcut = {},
                  QWidget* shortcutScope = nullptr);
  QWidget* BuildHeaderBand();
  QWidget* BuildTreePanel();
  QWidget* BuildCustomerPanel();
  QWidget* BuildQuotePanel();
  QWidget* BuildItemPanel();
  void BuildMenu();
  /// "Store": the loaded quote's history, restoring an old revision, and the store setting.
  void BuildStoreMenu();
  void ShowQuoteHistory();
  void EditStoreSetting();
  void RenderTree();
  void RenderLists();
  void RenderItems();
  void RenderHeaderBoxes();
  void UpdateActions();
  xStoreNode* NodeOf(const QTreeWidgetItem* item) const;
  void TreeMenu(const QPoint& at);
  void ChangePdfOptions();
  /// "Create Quotation": the loaded quote's quotation, written and opened.
  void CreateQuotationOfQuote();
  /// "Customer Details…" on the customer selected in the customer list.
  void EditCustomerDetails();
  /// "Quote Terms…" of the loaded quote; the quote counts as changed after OK.
  void EditQuoteTerms();
  /// "Edit >" is for one selected item of an open quote.
  void UpdateEditButton();
  void EditSelectedItem();
  void CheckForUpdate();

  xQuoteStore& store_;
  xUserDialogs& dialogs_;
  const xDBConnection* connection_;
  xUnits units_;
  bool rendering_ = false;
  bool shown_ = false;
  int renderedTree_ = -1;
  QHash<const xStoreNode*, QTreeWidgetItem*> treeItems_;
  std::vector<std::string> renderedCustomers_;
  std::vector<std::array<std::string, 8>> renderedQuotes_;
  std::vector<xItemRow> renderedItems_;

  QAction* actRemoveCustomer_ = nullptr;
  QAction* actAddQuote_ = nullptr;
  QAction* actAddCustomer_ = nullptr;
  QAction* actCreatePdf_ = nullptr;
  QAction* actHistory_ = nullptr;
  QAction* actRestoreRevision_ = nullptr;
  std::vector<QAction*> itemActions_;
};
