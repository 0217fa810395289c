/*
 * Builds and drives the main quote-manager window: a customer/quote tree on the left and, on the
 * right, a stack of three panels (customer list, quote list, and item grid under the quote's
 * header fields), with Edit and Exit buttons below. Each user command is wrapped in Run, which
 * hands it to the xQuoteStore, reports any failure through the dialogs and then calls Render to
 * redraw every view from the store's state. The rendering_ flag and signal blockers stop that
 * redraw from flowing back into the store as if the user had typed it. The dialogs the commands
 * need are installed as callback members in the constructor.
 */
#include "quotes/fQuoteManager.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/fCutTextTips.h"
#include "platform/fUserDialogs.h"
#include "platform/uNumberFormat.h"
#include "platform/uProgramFolders.h"
#include "quotes/fAboutBox.h"
#include "quotes/fItemGrid.h"
#include "quotes/fImportDuties.h"
#include "quotes/fPriceListErrors.h"
#include "quotes/fPDFOptions.h"
#include "item/uItemDocument.h"
#include "pdf/uQuotation.h"
#include "quotes/fCustomerDetails.h"
#include "quotes/fQuoteTerms.h"
#include "quotes/uCreatePdf.h"
#include "sheets/uPricePage.h"
#include "quotes/uItemRows.h"
#include "quotes/uInstallationSettings.h"
#include "quotes/uStartup.h"
#include "quotes/uStoreSetting.h"
#include "wizard/fSizingWizard.h"

namespace {

// Starting width in pixels of the tree pane; the constructor gives it to the splitter next to 800
// for the right-hand side.
constexpr int kTreeWidth = 249;
constexpr int kHeaderHeight = 60;
// Day numbers in the store count from this date. Day 0 is 30 Dec 1899, so day 2 is 1 Jan 1900.
const QDate kDayZero(1899, 12, 30);

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

// Turns a store day number into a calendar date. For example, 3 gives 2 Jan 1900.
QDate DateOfDay(int day) {
  return kDayZero.addDays(day);
}
// The inverse of DateOfDay. A date before kDayZero gives a negative day number.
int DayOfDate(const QDate& date) {
  return static_cast<int>(kDayZero.daysTo(date));
}

// Makes the shaded bold caption strip used above the tree, the lists and the item grid.
QLabel* PanelTitle(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setStyleSheet(
      QStringLiteral("background-color: rgb(220, 220, 232); font-weight: bold; padding: 3px;"));
  return label;
}

// Makes a fixed, text-only tool bar, so each action shows its caption rather than an icon.
QToolBar* ToolBar(QWidget* parent) {
  auto* bar = new QToolBar(parent);
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  bar->setMovable(false);
  return bar;
}

}  // namespace

// Creates the widgets, installs the dialog callbacks and builds the menus. Nothing is drawn from
// the store here: the first Render comes through showEvent.
TfrmProjectManager::TfrmProjectManager(xQuoteStore& store, xUserDialogs& dialogs,
                                       const xDBConnection* connection, const xUnits& units,
                                       QWidget* parent)
    : QMainWindow(parent),
      store_(store),
      dialogs_(dialogs),
      connection_(connection),
      units_(units) {
  setWindowTitle(QStringLiteral("Pelmar - Dorvik v3.5"));
  setObjectName(QStringLiteral("frmProjectManager"));
  ShowCutTextsInTooltips();
  store_.SetReferenceData(connection_);

  // Item editor callback. It opens the sizing wizard modally on the item's XML node, and the
  // wizard's own saves go straight to SaveLoadedQuote.
  ItemEditor = [this](pugi::xml_node item) {
    // The wizard's saves write the quote as it stands: it asks its own question.
    TfrmSizingWizard wizard(this, item, connection_, units_, dialogs_,
                            [this] { store_.SaveLoadedQuote(); });
    wizard.DataFolder = store_.Folders().Data;
    wizard.exec();
  };
  // Opens a generated file with the desktop's default program. It returns false if the desktop
  // could not open it.
  OpenDocument = [](const std::filesystem::path& file) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
  };
  // Shows the duty import preview and returns true only when the engineer accepts it.
  DutyPreviewDialog = [this](xDutyPreview& preview) {
    TfrmImportDuties dialog(preview, this);
    return dialog.exec() == QDialog::Accepted;
  };
  PriceListErrorsDialog = [this](const std::vector<std::string>& errors, const std::string& summary) {
    TfrmPriceListErrors dialog(errors, summary, this);
    dialog.exec();
  };
  // The details are copied back into the caller's object only on OK. On cancel they stay as they
  // were and false is returned.
  CustomerDetailsDialog = [this](xCustomerDetails& details) {
    TCustomerDetails dialog(details, this);
    if (dialog.exec() != QDialog::Accepted) return false;
    details = dialog.Details();
    return true;
  };
  // The currency symbols offered come from the reference database. With no connection the dialog
  // gets an empty list.
  QuoteTermsDialog = [this](xQuoteTerms& terms) {
    std::vector<std::string> symbols;
    if (connection_)
      for (const xCurrency& currency : LoadCurrencies(*connection_)) symbols.push_back(currency.symbol);
    TQuoteTerms dialog(terms, symbols, this);
    if (dialog.exec() != QDialog::Accepted) return false;
    terms = dialog.Terms();
    return true;
  };
  // With no quote loaded the dialog gets an empty quote number. On cancel, revision is left
  // untouched and Close is returned.
  HistoryDialog = [this](const std::vector<xQuoteRevision>& history, int& revision) {
    TfrmQuoteHistory dialog(store_.Quote().Loaded() ? ReadChildText(store_.Quote().QuoteElement(), "number") : "",
                            history, this);
    if (dialog.exec() != QDialog::Accepted) return xHistoryChoice::Close;
    revision = dialog.Revision();
    return dialog.Choice();
  };
  // The caller's options seed the dialog and are overwritten only when it is accepted.
  PdfOptionsDialog = [this](int& options) {
    TPDFOptions dialog(this);
    dialog.Options = options;
    if (dialog.exec() != QDialog::Accepted) return false;
    options = dialog.Options;
    return true;
  };

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(BuildHeaderBand());

  // The left pane is the tree. The right pane stacks the caption, the presence line and the three
  // panels.
  auto* splitter = new QSplitter(Qt::Horizontal, central);
  splitter->addWidget(BuildTreePanel());
  auto* right = new QWidget(splitter);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  rightLayout->setSpacing(0);
  panelListHeader = PanelTitle(QStringLiteral("  Customer/Quote"), right);
  panelListHeader->setObjectName(QStringLiteral("panelListHeader"));
  rightLayout->addWidget(panelListHeader);
  lblPresence = new QLabel(right);
  lblPresence->setObjectName(QStringLiteral("lblPresence"));
  lblPresence->setStyleSheet(
      QStringLiteral("background-color: rgb(255, 244, 204); color: rgb(90, 60, 0); padding: 3px;"));
  lblPresence->setVisible(false);
  rightLayout->addWidget(lblPresence);
  // The order here is only the stack's order; Render switches panels with setCurrentWidget, not by
  // index.
  panels = new QStackedWidget(right);
  panels->addWidget(BuildCustomerPanel());
  panels->addWidget(BuildQuotePanel());
  panels->addWidget(BuildItemPanel());
  rightLayout->addWidget(panels, 1);
  splitter->addWidget(right);
  // Only the right pane grows when the window is resized; the tree keeps its width.
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({kTreeWidth, 800});
  layout->addWidget(splitter, 1);

  auto* bottom = new QHBoxLayout();
  bottom->setContentsMargins(8, 6, 8, 6);
  bottom->addStretch(1);
  // Disabled until UpdateEditButton finds exactly one selected item row.
  btnEdit = new QPushButton(QStringLiteral("Edit >"), central);
  btnEdit->setObjectName(QStringLiteral("btnEdit"));
  btnEdit->setEnabled(false);
  btnExit = new QPushButton(QStringLiteral("Exit"), central);
  btnExit->setObjectName(QStringLiteral("btnExit"));
  bottom->addWidget(btnEdit);
  bottom->addWidget(btnExit);
  layout->addLayout(bottom);
  setCentralWidget(central);
  connect(btnEdit, &QPushButton::clicked, this, &TfrmProjectManager::EditSelectedItem);
  connect(btnExit, &QPushButton::clicked, this, &QWidget::close);

  BuildStoreMenu();
  BuildMenu();
  panels->setCurrentWidget(panelCustomer);
  // Only a team store is polled for who has the quote open; a data-folder store has no colleagues
  // to track.
  if (store_.IsTeamStore()) {
    // Colleagues open and close quotes all day; the line saying who has this
    // one open follows them.
    auto* presence = new QTimer(this);
    connect(presence, &QTimer::timeout, this, [this] {
      // Not in the middle of a command that asks something.
      if (QApplication::activeModalWidget()) return;
      store_.RefreshPresence();
      Render();
    });
    // Polls every 30 seconds.
    presence->start(30000);
  }
  resize(1100, 700);
}

// Blocking griditems' signals here keeps a late itemChanged from reaching Run, and so the store,
// while the window is being torn down.
TfrmProjectManager::~TfrmProjectManager() {
  // A cell still being typed into is committed while the window goes; the
  // store must not hear of it any more.
  griditems->blockSignals(true);
}

// ---------------------------------------------------------------- building

QAction* TfrmProjectManager::Action(const QString& name, const QString& objectName,
                                    const std::function<void()>& command,
                                    const QKeySequence& shortcut, QWidget* shortcutScope) {
  // Builds one command. Its name is the caption and the tool tip, it may have a shortcut, and when
  // triggered it first commits the cell being typed into, then runs through Run.
  auto* action = new QAction(name, this);
  action->setObjectName(objectName);
  // A menu caption's mnemonic marks no letter in a hint.
  action->setToolTip(QString(name).remove(QLatin1Char('&')));
  if (!shortcut.isEmpty()) {
    action->setShortcut(shortcut);
    // The same keys (Ctrl+N, Delete) are bound in each panel. Limiting each shortcut to its own
    // panel and its children means only the visible panel's action answers.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    if (shortcutScope) shortcutScope->addAction(action);
  }
  // The command is captured by value, because the std::function passed in may be a temporary.
  connect(action, &QAction::triggered, this, [this, command] {
    // A tool bar button takes no focus: the typing in a cell is committed here.
    if (griditems) griditems->CommitEditing();
    Run(command);
  });
  return action;
}

QWidget* TfrmProjectManager::BuildHeaderBand() {
  auto* band = new QWidget(this);
  band->setObjectName(QStringLiteral("panelTitle"));
  band->setFixedHeight(kHeaderHeight);
  // A plain QWidget paints a style-sheet background only with this attribute set. Without it the
  // gradient would not show.
  band->setAttribute(Qt::WA_StyledBackground, true);
  band->setStyleSheet(QStringLiteral(
      "#panelTitle { background-color: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
      "stop:0 rgb(42, 14, 114), stop:0.6 rgb(42, 14, 114), stop:1 rgb(96, 70, 170)); }"));
  auto* title = new QLabel(QStringLiteral("Quote Manager"), band);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(28);  // 21 points at the usual 96 dots per inch
  font.setBold(true);
  font.setItalic(true);
  title->setFont(font);
  title->setStyleSheet(QStringLiteral("color: rgb(255, 253, 208);"));
  auto* layout = new QHBoxLayout(band);
  layout->setContentsMargins(16, 0, 16, 0);
  layout->addWidget(title);
  layout->addStretch(1);
  // A team store in the band as well as in the title, which not every desktop shows.
  lblStore = new QLabel(band);
  lblStore->setObjectName(QStringLiteral("lblStore"));
  lblStore->setStyleSheet(QStringLiteral("color: rgb(255, 253, 208);"));
  layout->addWidget(lblStore);
  return band;
}

QWidget* TfrmProjectManager::BuildTreePanel() {
  auto* panel = new QWidget(this);
  panel->setMinimumWidth(150);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(PanelTitle(QStringLiteral("  Customer/Quote"), panel));
  TreeView = new QTreeWidget(panel);
  TreeView->setObjectName(QStringLiteral("TreeView"));
  TreeView->setHeaderHidden(true);
  TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TreeView->setSelectionMode(QAbstractItemView::SingleSelection);
  TreeView->setContextMenuPolicy(Qt::CustomContextMenu);
  // Mouse presses on the tree pass through eventFilter, which tells the store which node is under
  // the pointer.
  TreeView->viewport()->installEventFilter(this);
  layout->addWidget(TreeView);

  // These two actions have no tool bar. They appear only in the tree's context menu (TreeMenu),
  // and UpdateActions enables Add Quote.
  actAddCustomer_ = Action(QStringLiteral("Add Customer"), QStringLiteral("actAddCustomer"),
                           [this] { store_.NewCustomer(); });
  actAddQuote_ = Action(QStringLiteral("Add Quote"), QStringLiteral("actAddQuote"),
                        [this] { store_.NewQuote(); });

  connect(TreeView, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
    // Setting the current item during Render must not re-select in the store. A null current item
    // happens while the tree is cleared.
    if (rendering_ || !current) return;
    xStoreNode* node = NodeOf(current);
    Run([this, node] { store_.SelectNode(node); });
  });
  // The expansion state is kept on the store's node, so RenderTree can restore it when it rebuilds
  // the tree.
  connect(TreeView, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
    if (xStoreNode* node = NodeOf(item)) node->Expanded = true;
  });
  connect(TreeView, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
    if (xStoreNode* node = NodeOf(item)) node->Expanded = false;
  });
  connect(TreeView, &QTreeWidget::customContextMenuRequested, this, &TfrmProjectManager::TreeMenu);
  return panel;
}

QWidget* TfrmProjectManager::BuildCustomerPanel() {
  panelCustomer = new QWidget(this);
  panelCustomer->setObjectName(QStringLiteral("panelCustomer"));
  auto* layout = new QVBoxLayout(panelCustomer);
  layout->setContentsMargins(0, 0, 0, 0);
  QToolBar* bar = ToolBar(panelCustomer);
  QAction* add = Action(
      QStringLiteral("New Customer"), QStringLiteral("actNewCustomer"),
      [this] { store_.NewCustomer(); }, QKeySequence(Qt::CTRL | Qt::Key_N), panelCustomer);
  actRemoveCustomer_ = Action(
      QStringLiteral("Remove Customer"), QStringLiteral("actRemoveCustomer"),
      [this] {
        // Removes the customer at the current row. Its index is passed as the row in the store's
        // customer list, since RenderLists fills both in the same order.
        const QModelIndex current = CustomerView->currentIndex();
        if (current.isValid()) store_.RemoveCustomer(current.row());
      },
      QKeySequence(Qt::Key_Delete), panelCustomer);
  QAction* import = Action(QStringLiteral("Import Quotes"), QStringLiteral("actImportQuotes"),
                           [this] { store_.ImportQuotes(); });
  QAction* details = Action(QStringLiteral("Customer Details…"), QStringLiteral("actCustomerDetails"),
                            [this] { EditCustomerDetails(); });
  bar->addAction(add);
  bar->addAction(actRemoveCustomer_);
  bar->addAction(details);
  bar->addSeparator();
  bar->addAction(import);
  layout->addWidget(bar);

  CustomerView = new QTreeWidget(panelCustomer);
  CustomerView->setObjectName(QStringLiteral("CustomerView"));
  CustomerView->setHeaderLabels({QStringLiteral("Customer")});
  CustomerView->setColumnWidth(0, 300);
  CustomerView->setRootIsDecorated(false);
  CustomerView->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Customers are renamed in place: with F2, or with a click on an already selected row.
  CustomerView->setEditTriggers(QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::SelectedClicked);
  CustomerView->setContextMenuPolicy(Qt::ActionsContextMenu);
  CustomerView->addAction(add);
  CustomerView->addAction(actRemoveCustomer_);
  CustomerView->addAction(details);
  layout->addWidget(CustomerView);

  // The row and the new caption are copied before Run, because Render may clear and rebuild
  // CustomerView and delete this item.
  connect(CustomerView, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
    if (rendering_) return;
    const int entry = CustomerView->indexOfTopLevelItem(item);
    const std::string caption = item->text(0).toStdString();
    Run([this, entry, caption] { store_.RenameCustomer(entry, caption); });
  });
  connect(CustomerView, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    // indexOfTopLevelItem returns -1 for an unknown item, which becomes the largest size_t when
    // cast, so the bounds check below rejects it too.
    const auto entry = static_cast<std::size_t>(CustomerView->indexOfTopLevelItem(item));
    if (entry >= store_.Customers().size()) return;
    xStoreNode* node = store_.Customers()[entry].Node;
    Run([this, node] { store_.SelectNode(node); });
  });
  connect(CustomerView, &QTreeWidget::itemSelectionChanged, this,
          &TfrmProjectManager::UpdateActions);
  return panelCustomer;
}

QWidget* TfrmProjectManager::BuildQuotePanel() {
  panelQuote = new QWidget(this);
  panelQuote->setObjectName(QStringLiteral("panelQuote"));
  auto* layout = new QVBoxLayout(panelQuote);
  layout->setContentsMargins(0, 0, 0, 0);
  QToolBar* bar = ToolBar(panelQuote);
  QAction* add = Action(
      QStringLiteral("New Quote"), QStringLiteral("actNewQuote"), [this] { store_.NewQuote(); },
      QKeySequence(Qt::CTRL | Qt::Key_N), panelQuote);
  QAction* remove = Action(
      QStringLiteral("Remove Quote"), QStringLiteral("actRemoveQuote"),
      [this] {
        // Only one quote is passed to RemoveQuote, the one from selectedItems().front(), even
        // though several rows can be selected.
        const QList<QTreeWidgetItem*> selected = QuoteView->selectedItems();
        if (!selected.isEmpty())
          store_.RemoveQuote(QuoteView->indexOfTopLevelItem(selected.front()));
      },
      QKeySequence(Qt::Key_Delete), panelQuote);
  bar->addAction(add);
  bar->addAction(remove);
  layout->addWidget(bar);

  QuoteView = new QTreeWidget(panelQuote);
  QuoteView->setObjectName(QStringLiteral("QuoteView"));
  QuoteView->setHeaderLabels({QStringLiteral("Quote"), QStringLiteral("Enquiry"),
                              QStringLiteral("Project"), QStringLiteral("Date"),
                              QStringLiteral("Quoted By"), QStringLiteral("Contact"),
                              QStringLiteral("Tel"), QStringLiteral("Fax")});
  // Only the first six columns get a width. Tel and Fax keep the default.
  const int widths[] = {75, 75, 120, 75, 75, 75};
  for (int column = 0; column < 6; ++column) QuoteView->setColumnWidth(column, widths[column]);
  QuoteView->setRootIsDecorated(false);
  QuoteView->setSelectionBehavior(QAbstractItemView::SelectRows);
  QuoteView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  QuoteView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QuoteView->setContextMenuPolicy(Qt::ActionsContextMenu);
  QuoteView->addAction(add);
  QuoteView->addAction(remove);
  layout->addWidget(QuoteView);
  // Double-clicking a quote selects its node in the store, the same as picking it in the tree.
  connect(QuoteView, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    const auto entry = static_cast<std::size_t>(QuoteView->indexOfTopLevelItem(item));
    if (entry >= store_.QuoteList().size()) return;
    xStoreNode* node = store_.QuoteList()[entry].Node;
    Run([this, node] { store_.SelectNode(node); });
  });
  return panelQuote;
}

QWidget* TfrmProjectManager::BuildItemPanel() {
  panelItems = new QWidget(this);
  panelItems->setObjectName(QStringLiteral("panelItems"));
  auto* layout = new QVBoxLayout(panelItems);
  layout->setContentsMargins(0, 0, 0, 0);

  // Evaluated when the command runs, not when it is built, so cut, copy and delete act on the
  // selection at that moment.
  const auto rows = [this] { return griditems->SelectedRows(); };
  QToolBar* bar = ToolBar(panelItems);
  QAction* newItem = Action(
      QStringLiteral("New Item"), QStringLiteral("actNewItem"), [this] { store_.NewItem(); },
      QKeySequence(Qt::CTRL | Qt::Key_N), panelItems);
  QAction* save = Action(
      QStringLiteral("Save Quote"), QStringLiteral("actSaveQuote"), [this] { store_.SaveQuote(); },
      QKeySequence(Qt::CTRL | Qt::Key_S), panelItems);
  QAction* exportQuote = Action(QStringLiteral("Export Quote"), QStringLiteral("actExportQuote"),
                                [this] { store_.ExportQuote(); });
  // A fresh xPageArgs with the connection, units and dialogs is built for each import or export.
  const auto pageArgs = [this] {
    xPageArgs args;
    args.DBConnection = connection_;
    args.Units = units_;
    args.Dialogs = &dialogs_;
    return args;
  };
  QAction* importDuties = Action(
      QStringLiteral("Import Duties…"), QStringLiteral("actImportDuties"), [this, pageArgs] {
        ImportDutiesIntoQuote(store_, pageArgs(), dialogs_, DutyPreviewDialog);
      });
  QAction* exportSheet = Action(
      QStringLiteral("Export to Spreadsheet…"), QStringLiteral("actExportSpreadsheet"),
      [this, pageArgs] { ExportQuoteSpreadsheet(store_, pageArgs(), dialogs_); });
  actCreatePdf_ = Action(QStringLiteral("Create PDF"), QStringLiteral("actCreatePDF"), [this] {
    // Writes the PDF of the loaded quote's XML into the data folder. OpenDocument lets the user
    // view the result.
    CreateQuotePdf(store_.Quote().QuoteElement(), store_.Folders().Data, dialogs_, OpenDocument);
  });
  QAction* quotation = Action(QStringLiteral("Create Quotation"), QStringLiteral("actCreateQuotation"),
                              [this] { CreateQuotationOfQuote(); });
  QAction* terms = Action(QStringLiteral("Quote Terms…"), QStringLiteral("actQuoteTerms"),
                          [this] { EditQuoteTerms(); });
  QAction* options = Action(QStringLiteral("Change PDF Options"),
                            QStringLiteral("actChangePDFOptions"), [this] { ChangePdfOptions(); });
  QAction* cut = Action(
      QStringLiteral("Cut"), QStringLiteral("actCut"), [this, rows] { store_.CutItems(rows()); },
      QKeySequence(Qt::CTRL | Qt::Key_X), panelItems);
  QAction* copy = Action(
      QStringLiteral("Copy"), QStringLiteral("actCopy"), [this, rows] { store_.CopyItems(rows()); },
      QKeySequence(Qt::CTRL | Qt::Key_C), panelItems);
  QAction* paste = Action(
      QStringLiteral("Paste"), QStringLiteral("actPaste"), [this] { store_.PasteItems(); },
      QKeySequence(Qt::CTRL | Qt::Key_V), panelItems);
  QAction* remove = Action(
      QStringLiteral("Delete"), QStringLiteral("actDelete"),
      [this, rows] { store_.DeleteItemsAsked(rows()); }, QKeySequence(Qt::Key_Delete), panelItems);
  bar->addAction(newItem);
  bar->addSeparator();
  bar->addAction(save);
  bar->addAction(exportQuote);
  bar->addAction(importDuties);
  bar->addAction(exportSheet);
  bar->addSeparator();
  bar->addAction(actCreatePdf_);
  bar->addAction(terms);
  bar->addAction(quotation);
  bar->addAction(options);
  bar->addSeparator();
  for (QAction* action : {cut, copy, paste, remove}) bar->addAction(action);
  // Render enables or disables these together. They work only on a loaded quote that is not an old
  // revision being read.
  itemActions_ = {newItem, save, exportQuote, importDuties, exportSheet, actCreatePdf_,
                  terms, quotation, options, cut, copy, paste, remove};
  layout->addWidget(bar);

  auto* header = new QWidget(panelItems);
  auto* grid = new QGridLayout(header);
  const char* labels[] = {"Quote Number", "Enquiry Number", "Project",   "Date",
                          "Quoted By",    "Contact",        "Telephone", "Fax"};
  const char* names[] = {"edtQuote",    "edtEnquiry", "edtProject",   "edtDate",
                         "edtQuotedBy", "edtContact", "edtTelephone", "edtFax"};
  // Tags 1 to 8 fill two label/field column pairs, four rows each. For example, tag 6 ("Contact")
  // gets row 5 % 4 = 1 and column 5 / 4 * 2 = 2, with its box in column 3.
  for (int tag = 1; tag <= 8; ++tag) {
    const int row = (tag - 1) % 4;
    const int column = (tag - 1) / 4 * 2;
    grid->addWidget(new QLabel(QString::fromLatin1(labels[tag - 1]), header), row, column);
    // The date tag gets a date editor instead of a line edit, and no entry in headerBoxes.
    if (tag == kHeaderDateTag) {
      edtDate = new QDateEdit(header);
      edtDate->setObjectName(QString::fromLatin1(names[tag - 1]));
      edtDate->setCalendarPopup(true);
      // Uses the system short date format with a two-digit year widened to four. For example,
      // "dd/MM/yy" becomes "dd/MM/yyyy", while "yyyy" has no word boundary inside it and is left
      // alone.
      edtDate->setDisplayFormat(
          QLocale::system()
              .dateFormat(QLocale::ShortFormat)
              .replace(QRegularExpression(QStringLiteral("\\byy\\b")), QStringLiteral("yyyy")));
      grid->addWidget(edtDate, row, column + 1);
      connect(edtDate, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        if (rendering_) return;
        Run([this, date] { store_.SetHeaderDate(DayOfDate(date)); });
      });
      // Skips the line-edit setup below for the date field.
      continue;
    }
    auto* box = new QLineEdit(header);
    box->setObjectName(QString::fromLatin1(names[tag - 1]));
    headerBoxes[static_cast<std::size_t>(tag - 1)] = box;
    grid->addWidget(box, row, column + 1);
    // textEdited fires only on user typing, not on setText, so RenderHeaderBoxes' updates cause no
    // store writes.
    connect(box, &QLineEdit::textEdited, this, [this, tag](const QString& text) {
      if (rendering_) return;
      Run([this, tag, text] { store_.SetHeaderField(tag, text.toStdString()); });
    });
  }
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  // The quote number box is also written field by field as it is typed. The renumbering itself
  // happens only when editing finishes, with the whole text.
  connect(headerBoxes[0], &QLineEdit::editingFinished, this, [this] {
    if (rendering_) return;
    const std::string typed = headerBoxes[0]->text().toStdString();
    Run([this, typed] { store_.RenumberQuote(typed); });
  });
  layout->addWidget(header);

  layout->addWidget(PanelTitle(QStringLiteral("  Items"), panelItems));
  griditems = new TItemGrid(panelItems);
  griditems->setObjectName(QStringLiteral("griditems"));
  griditems->setContextMenuPolicy(Qt::ActionsContextMenu);
  for (QAction* action : {newItem, options, cut, copy, paste, remove}) griditems->addAction(action);
  layout->addWidget(griditems, 1);

  connect(griditems, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* cell) {
    if (rendering_) return;
    // Grid rows are 0-based and the store's item rows are 1-based. For example, grid row 0 is item
    // 1.
    const int row = cell->row() + 1;
    const int column = cell->column();
    const std::string text = cell->text().toStdString();
    Run([this, row, column, text] { store_.SetItemText(row, column, text); });
  });
  connect(griditems, &QTableWidget::currentCellChanged, this, [this](int row) {
    // This only moves the store's current row. It is not a command, so there is no Run and no
    // re-render.
    if (!rendering_ && row >= 0) store_.SetCurrentRow(row + 1);
  });
  connect(griditems, &QTableWidget::itemSelectionChanged, this,
          &TfrmProjectManager::UpdateEditButton);
  connect(griditems, &QTableWidget::cellDoubleClicked, this, [this](int row) {
    const int itemRow = row + 1;
    Run([this, itemRow] { store_.EditItem(itemRow, ItemEditor); });
  });
  // The store's MoveItem runs first. Then to is taken as the 1-based destination, and the grid
  // selects row to - 1 so the selection follows the moved item.
  connect(griditems, &TItemGrid::RowMoved, this, [this](int from, int to) {
    Run([this, from, to] { store_.MoveItem(from, to); });
    griditems->selectRow(to - 1);
  });
  return panelItems;
}

void TfrmProjectManager::BuildMenu() {
  // The company's price list, kept in the data folder over the sample prices.
  QMenu* reference = menuBar()->addMenu(QStringLiteral("&Reference Data"));
  reference->addAction(Action(QStringLiteral("&Import Price List…"), QStringLiteral("actImportPriceList"), [this] {
    // Without a database connection there is no price list to import into, so the command does
    // nothing.
    if (!connection_) return;
    ImportPriceListFile(*connection_, dialogs_, PriceListErrorsDialog);
    // The items priced by the list just replaced are marked from now on.
    Run([this] { store_.MarkPriceLists(); });
  }));
  reference->addAction(Action(QStringLiteral("&Export Price List…"), QStringLiteral("actExportPriceList"), [this] {
    if (connection_) ExportPriceListFile(*connection_, dialogs_, store_.Folders().Data);
  }));
  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  QAction* guide = Action(QStringLiteral("&User Guide"), QStringLiteral("actUserGuide"),
                          [this] { OpenUserGuide(dialogs_); });
  // Set after Action, so this shortcut has no panel scope and works anywhere in the window.
  guide->setShortcut(QKeySequence::HelpContents);
  help->addAction(guide);
  help->addAction(Action(QStringLiteral("&Check for update"), QStringLiteral("actCheckForUpdate"),
                         [this] { CheckForUpdate(); }));
  help->addAction(Action(QStringLiteral("&Quality Feedback Form"), QStringLiteral("actFeedback"),
                         [this] { ShowQualityFeedbackForm(dialogs_); }));
  help->addAction(
      Action(QStringLiteral("&Open Data Folder"), QStringLiteral("actOpenDataFolder"), [this] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(Text(store_.Folders().Data.string())));
      }));
  help->addAction(Action(QStringLiteral("&About..."), QStringLiteral("actAbout"),
                         [this] { ShowAboutBox(dialogs_); }));
}

void TfrmProjectManager::BuildStoreMenu() {
  QMenu* menu = menuBar()->addMenu(QStringLiteral("&Store"));
  actHistory_ = Action(QStringLiteral("Quote &History..."), QStringLiteral("actQuoteHistory"),
                       [this] { ShowQuoteHistory(); });
  // Makes the read-only revision now in the window the next revision of the quote. UpdateActions
  // enables this only while such a revision is shown.
  actRestoreRevision_ =
      Action(QStringLiteral("&Restore This Revision"), QStringLiteral("actRestoreRevision"),
             [this] { store_.RestoreRevision(); });
  menu->addAction(actHistory_);
  menu->addAction(actRestoreRevision_);
  menu->addSeparator();
  menu->addAction(Action(QStringLiteral("Quote &Store Setting..."),
                         QStringLiteral("actStoreSetting"), [this] { EditStoreSetting(); }));
}

// ---------------------------------------------------------------- commands

void TfrmProjectManager::ShowQuoteHistory() {
  const std::vector<xQuoteRevision> history = store_.QuoteHistory();
  int revision = 0;
  // With no history dialog installed, this behaves like Close.
  const xHistoryChoice choice = HistoryDialog ? HistoryDialog(history, revision)
                                              : xHistoryChoice::Close;
  // A revision of 0 or less means none was chosen, so nothing is opened.
  if (choice == xHistoryChoice::Close || revision <= 0) return;
  store_.OpenRevision(revision);
  // A restore first opens the chosen revision and then saves it as the next one. Both steps happen
  // inside the Run that started this command.
  if (choice == xHistoryChoice::Restore) store_.RestoreRevision();
}

void TfrmProjectManager::EditStoreSetting() {
  const std::filesystem::path folder = store_.Folders().Data;
  // An empty setting means the data folder, and a non-empty one is the team store's connection
  // URI. The change applies only at the next start.
  std::string setting = ReadStoreSetting(folder);
  if (!dialogs_.InputBox("Quote Store",
                         "PostgreSQL connection URI of the team store, or empty for the data "
                         "folder (no password: libpq's password file provides it)",
                         setting))
    return;
  WriteStoreSetting(folder, setting);
  dialogs_.MessageBox(xMessageKind::Information,
                      "The quote store setting is saved.  Dorvik opens " +
                          std::string(setting.empty() ? "the data folder" : "the team store") +
                          " when it next starts.",
                      {xDialogButton::Ok});
}

// Every command goes through here. The view is re-rendered even when the command fails, so the
// window shows whatever state the store was left in.
void TfrmProjectManager::Run(const std::function<void()>& command) {
  RunShowingFailure(dialogs_, command);
  Render();
}

void TfrmProjectManager::TreeMenu(const QPoint& at) {
  QMenu menu(this);
  menu.addAction(actAddCustomer_);
  menu.addAction(actAddQuote_);
  // The tree's right-click menu holds only Add Customer and Add Quote. eventFilter has already
  // made the clicked item current.
  menu.exec(TreeView->viewport()->mapToGlobal(at));
}

void TfrmProjectManager::ChangePdfOptions() {
  const std::vector<int> rows = griditems->SelectedRows();
  // Nothing to set with no selected rows, or with no items in the quote.
  if (rows.empty() || store_.ItemsEmpty()) return;
  // The dialog starts from the options the store reports for the selected rows.
  int options = store_.PdfOptionsOf(rows);
  // Cancel changes nothing: the other selected items keep their own options.
  if (PdfOptionsDialog && PdfOptionsDialog(options)) store_.SetPdfOptions(rows, options);
}

void TfrmProjectManager::CreateQuotationOfQuote() {
  const pugi::xml_node quote = store_.Quote().QuoteElement();
  // Looks up the customer details by the quote's "customer" child text, and passes them with the
  // quote to build the quotation document.
  const xCustomerDetails customer = store_.CustomerDetailsOf(ReadChildText(quote, "customer"));
  CreateQuotation(quote, customer, *connection_, store_.Folders().Data, dialogs_, OpenDocument);
}

void TfrmProjectManager::EditCustomerDetails() {
  const QModelIndex current = CustomerView->currentIndex();
  // The current row must still be within the store's customer list; otherwise there is nothing to
  // edit.
  if (!current.isValid() || current.row() >= static_cast<int>(store_.Customers().size())) return;
  xCustomerDetails details = store_.CustomerDetailsOf(store_.Customers()[current.row()].Caption);
  if (CustomerDetailsDialog && CustomerDetailsDialog(details)) store_.SetCustomerDetails(details);
}

void TfrmProjectManager::EditQuoteTerms() {
  const pugi::xml_node quote = store_.Quote().QuoteElement();
  if (!quote) return;
  xQuoteTerms terms = ReadQuoteTerms(quote);
  if (!QuoteTermsDialog || !QuoteTermsDialog(terms)) return;
  // The terms are written straight into the quote's XML, so the quote is marked modified here to
  // have it saved.
  WriteQuoteTerms(terms, quote);
  store_.Quote().SetModified();
}

void TfrmProjectManager::UpdateEditButton() {
  // Edit needs exactly one selected item row and the store's permission to edit.
  btnEdit->setEnabled(store_.EditEnabled() && griditems->SelectedRows().size() == 1);
}

void TfrmProjectManager::EditSelectedItem() {
  const std::vector<int> rows = griditems->SelectedRows();
  if (rows.size() != 1) return;
  const int row = rows.front();
  // The grid's selected rows are used as the store's row number unchanged, whereas the
  // double-click handler adds 1 to its 0-based row.
  Run([this, row] { store_.EditItem(row, ItemEditor); });
}

void TfrmProjectManager::OpenQuoteFile(const std::string& file) {
  // Called outside the actions, so the cell being typed into is committed here before the file
  // replaces the quote.
  griditems->CommitEditing();
  Run([this, &file] { store_.OpenQuoteFile(file); });
}

void TfrmProjectManager::OpenQuoteFilesWhenFree(const QStringList& files) {
  // A file cannot be opened while a dialog is modal, so this tries again every 500 ms until none
  // is open. The list is kept by value across retries.
  if (QApplication::activeModalWidget()) {
    constexpr int kRetryPause = 500;  // ms
    QTimer::singleShot(kRetryPause, this, [this, files] { OpenQuoteFilesWhenFree(files); });
    return;
  }
  // Brings the window to the front so the user sees the quotes that were opened.
  raise();
  activateWindow();
  for (const QString& file : files) OpenQuoteFile(file.toStdString());
}

void TfrmProjectManager::CheckForUpdate() {
  // A package manager installs updates itself, so only a message is shown and the update program
  // is not started.
  if (IsPackageManaged(ProgramFolder())) {
    dialogs_.MessageBox(xMessageKind::Information, kUpdateByPackageManager, {xDialogButton::Ok});
    return;
  }
  const xProgramLaunch launch = UpdateProgramLaunch(ProgramFolder(), false);
  QStringList arguments;
  for (const std::string& argument : launch.Arguments) arguments << Text(argument);
  // The update program runs detached, so it continues after this program exits. A failed start
  // only shows a message.
  if (!QProcess::startDetached(Text(launch.Program), arguments, Text(launch.WorkingFolder)))
    dialogs_.MessageBox(xMessageKind::Information, "The update program could not be started.",
                        {xDialogButton::Ok});
}

// ---------------------------------------------------------------- events

void TfrmProjectManager::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Later shows, for example after restoring from minimised, do not reload the tree.
  if (shown_) return;
  shown_ = true;
  Run([this] { store_.RefreshTree(); });
}

void TfrmProjectManager::closeEvent(QCloseEvent* event) {
  // When the quote could not be saved the window stays, so that nothing is lost.
  griditems->CommitEditing();
  bool close = false;
  // The window closes only when the command did not fail and CloseStore returned true. Otherwise
  // the close is ignored and the window stays.
  if (RunShowingFailure(dialogs_, [this, &close] { close = store_.CloseStore(); }) && close)
    event->accept();
  else
    event->ignore();
}

bool TfrmProjectManager::eventFilter(QObject* watched, QEvent* event) {
  // Only presses on the tree's viewport are looked at. The event is always passed on, so the tree
  // still handles the click.
  if (watched == TreeView->viewport() && event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    QTreeWidgetItem* item = TreeView->itemAt(mouse->position().toPoint());
    // The store is told which node the press hit. It is told null when the press was on empty
    // space.
    store_.HighlightNode(NodeOf(item));
    // A right click also makes the item current. Through currentItemChanged that selects the node
    // in the store before TreeMenu opens.
    if (item && mouse->button() == Qt::RightButton) TreeView->setCurrentItem(item);
  }
  return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- showing

xStoreNode* TfrmProjectManager::NodeOf(const QTreeWidgetItem* item) const {
  if (!item) return nullptr;
  // Recovers the node pointer that RenderTree stored in the item as an integer.
  return reinterpret_cast<xStoreNode*>(item->data(0, Qt::UserRole).value<quintptr>());
}

void TfrmProjectManager::Render() {
  // While true, the views' change handlers ignore the updates below instead of sending them back
  // to the store.
  rendering_ = true;
  // The store first and the program's caption last, as desktops title a
  // document's window (and so the desktop adds no second caption of its own).
  setWindowTitle(Text(store_.StoreTitle()) + QStringLiteral(" - Pelmar - Dorvik v3.5"));
  // A single engineer's own data folder needs no reminder; a shared store does.
  lblStore->setText(store_.IsTeamStore() ? Text(store_.StoreTitle()) : QString());
  RenderTree();
  QString header = Text(store_.ListHeader());
  // In a team store every save is a revision: the one in the window is named.
  if (store_.IsTeamStore() && store_.Quote().Loaded() && store_.Panel() == xStorePanel::Items)
    header += QStringLiteral("  (revision %1)")
                  .arg(store_.ReadOnlyRevision() > 0 ? store_.ReadOnlyRevision()
                                                     : store_.Revision());
  panelListHeader->setText(header);
  lblPresence->setText(Text(store_.Presence()));
  // The presence line appears only on the Items panel, and only when the store reports someone.
  lblPresence->setVisible(!store_.Presence().empty() && store_.Panel() == xStorePanel::Items);
  switch (store_.Panel()) {
    case xStorePanel::Customers:
      panels->setCurrentWidget(panelCustomer);
      break;
    case xStorePanel::Quotes:
      panels->setCurrentWidget(panelQuote);
      break;
    case xStorePanel::Items:
      panels->setCurrentWidget(panelItems);
      break;
  }
  RenderLists();
  RenderItems();
  RenderHeaderBoxes();
  UpdateEditButton();
  UpdateActions();
  rendering_ = false;
}

// The tree is rebuilt only when the store's tree generation changes. Otherwise only the selection
// is brought in line.
void TfrmProjectManager::RenderTree() {
  const QSignalBlocker blocker(TreeView);
  if (renderedTree_ != store_.TreeGeneration()) {
    renderedTree_ = store_.TreeGeneration();
    TreeView->clear();
    treeItems_.clear();
    const QIcon customerIcon = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon quoteIcon = style()->standardIcon(QStyle::SP_FileIcon);
    // A std::function is used so the lambda can call itself for each child.
    std::function<void(const xStoreNode&, QTreeWidgetItem*)> add = [&](const xStoreNode& node,
                                                                       QTreeWidgetItem* parent) {
      auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeView);
      item->setText(0, Text(node.Text));
      // Each item carries the address of its store node, for NodeOf to read back.
      item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(&node)));
      if (node.Kind == xStoreNodeKind::Customer) item->setIcon(0, customerIcon);
      if (node.Kind == xStoreNodeKind::Quote) item->setIcon(0, quoteIcon);
      treeItems_.insert(&node, item);
      for (const auto& child : node.Children) add(*child, item);
      // Expanded after the children are added; the blocker keeps this from reaching the
      // itemExpanded handler.
      item->setExpanded(node.Expanded);
    };
    add(store_.Tree(), nullptr);
  }
  // treeItems_ maps store nodes to items. An unknown or null selection gives null, which clears
  // the tree's selection.
  QTreeWidgetItem* selected = treeItems_.value(store_.Selected(), nullptr);
  if (selected != TreeView->currentItem()) TreeView->setCurrentItem(selected);
  if (!selected) TreeView->clearSelection();
}

void TfrmProjectManager::RenderLists() {
  std::vector<std::string> customers;
  for (const xCustomerEntry& entry : store_.Customers()) customers.push_back(entry.Caption);
  // The item count is compared too, so a view whose rows no longer match the cached captions is
  // rebuilt.
  if (customers != renderedCustomers_ ||
      CustomerView->topLevelItemCount() != static_cast<int>(customers.size())) {
    const QSignalBlocker blocker(CustomerView);
    // The current row is kept by position across the rebuild, as long as it still exists.
    const int current = CustomerView->currentIndex().row();
    CustomerView->clear();
    for (const std::string& caption : customers) {
      auto* item = new QTreeWidgetItem(CustomerView, {Text(caption)});
      item->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
      item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    if (current >= 0 && current < CustomerView->topLevelItemCount())
      CustomerView->setCurrentItem(CustomerView->topLevelItem(current));
    renderedCustomers_ = customers;
  }

  std::vector<std::array<std::string, 8>> quotes;
  for (const xQuoteEntry& entry : store_.QuoteList()) quotes.push_back(entry.Columns);
  // The quote list is rebuilt only when some column text differs from what was last shown.
  if (quotes != renderedQuotes_) {
    const QSignalBlocker blocker(QuoteView);
    QuoteView->clear();
    for (const auto& columns : quotes) {
      QStringList texts;
      for (const std::string& text : columns) texts << Text(text);
      auto* item = new QTreeWidgetItem(QuoteView, texts);
      item->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
    }
    renderedQuotes_ = quotes;
  }
}

void TfrmProjectManager::RenderItems() {
  const std::vector<xItemRow>& items = store_.Items();
  // Nothing to do when the items match what is shown and the grid's row count is as expected: one
  // row for each item, with at least one row even when the list is empty (0 items expect 1 row).
  if (items == renderedItems_ &&
      griditems->rowCount() == std::max<int>(1, static_cast<int>(items.size())))
    return;
  std::vector<std::vector<QString>> rows;
  std::vector<std::string> otherLists;
  std::vector<xItemStatus> statuses;
  for (const xItemRow& row : items) {
    std::vector<QString> texts;
    for (const std::string& text : row.Cells) texts.push_back(Text(text));
    rows.push_back(std::move(texts));
    otherLists.push_back(row.OtherPriceList);
    statuses.push_back(ItemStatusOf(row.Item));
  }
  griditems->SetRows(rows);
  griditems->MarkDuplicateTags(DuplicateTagGroups(store_.ItemTags()));
  griditems->ShowStatuses(statuses);
  griditems->MarkOtherPriceLists(otherLists);
  // A new or reloaded list selects the current row; so does one that lost its
  // selection. A cell being typed into keeps its place.
  const auto sameItem = [](const xItemRow& a, const xItemRow& b) { return a.Item == b.Item; };
  const bool otherItems = !std::equal(items.begin(), items.end(), renderedItems_.begin(),
                                      renderedItems_.end(), sameItem);
  if (!items.empty() && !griditems->Editing() && (otherItems || griditems->SelectedRows().empty()))
    griditems->selectRow(store_.CurrentRow() - 1);
  renderedItems_ = items;
}

void TfrmProjectManager::RenderHeaderBoxes() {
  // An old revision is shown as it was, for reading only.
  const bool loaded = store_.Quote().Loaded() && store_.ReadOnlyRevision() == 0;
  for (std::size_t i = 0; i < headerBoxes.size(); ++i) {
    QLineEdit* box = headerBoxes[i];
    // Skips slots of headerBoxes that hold no line edit, such as the slot for the date tag.
    if (!box) continue;
    const QString text = Text(store_.HeaderTexts()[i]);
    // The text is set only when it differs, so the box being typed into keeps its cursor.
    if (box->text() != text) box->setText(text);
    box->setEnabled(loaded);
  }
  // Blocks the date editor's signals so that setting the stored date does not send it back through
  // dateChanged.
  const QSignalBlocker blocker(edtDate);
  edtDate->setDate(DateOfDay(store_.HeaderDate()));
  edtDate->setEnabled(loaded);
  griditems->setEnabled(loaded);
}

void TfrmProjectManager::UpdateActions() {
  actRemoveCustomer_->setEnabled(CustomerView->currentIndex().isValid());
  // Adding a quote needs a selected node other than the root.
  actAddQuote_->setEnabled(store_.Selected() && store_.Selected()->Kind != xStoreNodeKind::Root);
  const bool loaded = store_.Quote().Loaded();
  // Item commands work only on a loaded quote that is not a read-only revision.
  for (QAction* action : itemActions_) action->setEnabled(loaded && store_.ReadOnlyRevision() == 0);
  actHistory_->setEnabled(loaded);
  // Restoring applies only while an old revision is open for reading.
  actRestoreRevision_->setEnabled(loaded && store_.ReadOnlyRevision() > 0);
}
