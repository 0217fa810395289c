#include "sheets/fPriceBuildUpPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "pdf/uPDFPriceBuildUp.h"
#include "platform/uNumberFormat.h"
#include "platform/uUserDialogs.h"
#include "wizard/fCellGrid.h"

namespace {

[[maybe_unused]] const bool registered = RegisterPage(
    PageClass::PriceBuildUp,
    [](QWidget* owner, const xPageArgs& args) { return new TPriceBuildUpPage(owner, args); });

constexpr const char* kMore = "More ...";

QString Q(const std::string& text) { return QString::fromStdString(text); }

QLabel* Caption(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
  return label;
}

// Rows of the input grid.
enum InputRow { kBaseCurrency, kDiscount, kFreight, kDuty, kMarkup };
// Rows of the results grids.
enum ResultRow { kDiscounted, kCif, kDutyTotal, kSelling, kExtended };
enum ForeignRow { kForeignSelling, kLanded, kForeignExtended };

std::string DisplayedSymbol(const std::string& symbol) { return symbol.empty() ? "R" : symbol; }

}  // namespace

TPriceBuildUpPage::TPriceBuildUpPage(QWidget* owner, const xPageArgs& arguments)
    : TFramePage(owner, arguments) {
  setObjectName(QStringLiteral("TPriceBuildUpPage"));
  OpenDocument = [](const std::string& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
  };
  number = 9;
  pPage = PageClass::SpecSheet;
  nPage.clear();
  pPageEnabled = true;
  nPageEnabled = false;
  section_ = PriceSectionOf(Args);
  currencies_ = LoadCurrencies(*Args.DBConnection);
  price_ = LoadPriceBuildUp(Args);
  DefaultLocalCurrency(price_, currencies_);

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(BuildLinesPanel());
  layout->addWidget(BuildInputsPanel());
  layout->addStretch();
  ShowState();
}

TCellGrid* TPriceBuildUpPage::NewGrid(const char* name, const QStringList& rows, int columns) {
  auto* grid = new TCellGrid(this);
  grid->setObjectName(QString::fromLatin1(name));
  grid->setRowCount(static_cast<int>(rows.size()));
  grid->setColumnCount(columns);
  grid->setVerticalHeaderLabels(rows);
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->show();
  grid->verticalHeader()->setDefaultSectionSize(24);
  grid->verticalHeader()->setMinimumWidth(150);
  for (int c = 0; c < columns; ++c) grid->setColumnWidth(c, 100);
  grid->horizontalHeader()->setStretchLastSection(true);
  grid->setFixedHeight(24 * static_cast<int>(rows.size()) + 4);
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return grid;
}

QWidget* TPriceBuildUpPage::BuildLinesPanel() {
  auto* panel = new QWidget(this);
  auto* v = new QVBoxLayout(panel);
  v->addWidget(Caption(QStringLiteral("Price Build Up"), panel));
  lblPriceList = new QLabel(panel);
  lblPriceList->setObjectName(QStringLiteral("lblPriceList"));
  v->addWidget(lblPriceList);
  lvBuildUp = new QTreeWidget(panel);
  lvBuildUp->setObjectName(QStringLiteral("lvBuildUp"));
  lvBuildUp->setRootIsDecorated(false);
  lvBuildUp->setColumnCount(3);
  lvBuildUp->setHeaderLabels({QStringLiteral("Description"), QStringLiteral("Default"),
                              QStringLiteral("Actual")});
  lvBuildUp->setColumnWidth(0, 228);
  lvBuildUp->setColumnWidth(1, 80);
  lvBuildUp->setColumnWidth(2, 80);
  lvBuildUp->setFixedWidth(228 + 80 + 80 + 24);
  lvBuildUp->setMinimumHeight(260);
  lvBuildUp->setContextMenuPolicy(Qt::CustomContextMenu);
  v->addWidget(lvBuildUp, 1);

  menuLine = new QMenu(this);
  actEdit = menuLine->addAction(QStringLiteral("Edit"));
  actAdd = menuLine->addAction(QStringLiteral("Add"));
  actRemove = menuLine->addAction(QStringLiteral("Remove"));
  actEdit->setObjectName(QStringLiteral("actEdit"));
  actAdd->setObjectName(QStringLiteral("actAdd"));
  actRemove->setObjectName(QStringLiteral("actRemove"));
  const auto selectedRow = [this] {
    QTreeWidgetItem* item = lvBuildUp->currentItem();
    return item ? lvBuildUp->indexOfTopLevelItem(item) : -1;
  };
  connect(actEdit, &QAction::triggered, this, [this, selectedRow] { EditLine(selectedRow()); });
  connect(actAdd, &QAction::triggered, this, [this] { AddLine(); });
  connect(actRemove, &QAction::triggered, this, [this, selectedRow] { RemoveLine(selectedRow()); });
  connect(lvBuildUp, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    if (QMenu* menu = PrepareLineMenu()) menu->popup(lvBuildUp->viewport()->mapToGlobal(at));
  });
  connect(lvBuildUp, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
    const int row = lvBuildUp->indexOfTopLevelItem(item);
    if (row == static_cast<int>(price_.lines.size()))
      AddLine();
    else
      EditLine(row);
  });

  gridTotal = NewGrid("gridTotal", {QStringLiteral("Total")}, 2);
  gridTotal->setFixedWidth(lvBuildUp->width());
  gridTotal->verticalHeader()->setMinimumWidth(228 - 4);
  for (int c = 0; c < 2; ++c) gridTotal->SetCell(0, c, std::make_unique<xGridPriceObj>(false, false));
  gridTotal->SetReadOnly(true);
  v->addWidget(gridTotal);

  lblWarnings = new QLabel(panel);
  lblWarnings->setObjectName(QStringLiteral("lblWarnings"));
  lblWarnings->setStyleSheet(QStringLiteral("color: red;"));
  lblWarnings->setWordWrap(true);
  lblWarnings->setMaximumWidth(lvBuildUp->width());
  v->addWidget(lblWarnings);

  auto* buttons = new QHBoxLayout;
  btnResetDefaults = new QPushButton(QStringLiteral("Reset Defaults"), panel);
  btnResetDefaults->setObjectName(QStringLiteral("btnResetDefaults"));
  btnReprice = new QPushButton(QStringLiteral("Reprice"), panel);
  btnReprice->setObjectName(QStringLiteral("btnReprice"));
  btnReprice->setToolTip(QStringLiteral("Price the item from the price list in use; typed prices are kept"));
  btnCreatePdf = new QPushButton(QStringLiteral("Create PDF"), panel);
  btnCreatePdf->setObjectName(QStringLiteral("btnCreatePdf"));
  connect(btnResetDefaults, &QPushButton::clicked, this,
          [this] { Done(ResetDefaults(price_, section_)); });
  connect(btnReprice, &QPushButton::clicked, this, [this] { RepriceItem(); });
  connect(btnCreatePdf, &QPushButton::clicked, this, [this] { CreatePdf(); });
  buttons->addWidget(btnResetDefaults);
  buttons->addWidget(btnReprice);
  buttons->addWidget(btnCreatePdf);
  buttons->addStretch();
  v->addLayout(buttons);
  return panel;
}

QComboBox* TPriceBuildUpPage::NewCurrencyList(const char* name) {
  auto* box = new QComboBox(this);
  box->setObjectName(QString::fromLatin1(name));
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  for (const xCurrency& c : currencies_) {
    box->addItem(Q(c.symbol));
    box->setItemData(box->count() - 1, Q(c.code + " " + c.name), Qt::ToolTipRole);
  }
  return box;
}

QWidget* TPriceBuildUpPage::BuildInputsPanel() {
  auto* panel = new QWidget(this);
  auto* v = new QVBoxLayout(panel);
  v->addWidget(Caption(QStringLiteral("Inputs"), panel));
  gridInput = NewGrid("gridInput",
                      {QStringLiteral("Base Currency"), QStringLiteral("Discount"),
                       QStringLiteral("Freight"), QStringLiteral("Duty"), QStringLiteral("Markup")},
                      2);
  listLocalCurrency = NewCurrencyList("listLocalCurrency");
  gridInput->setCellWidget(kBaseCurrency, 0, listLocalCurrency);
  gridInput->SetCell(kDiscount, 0, std::make_unique<xGridObj>(true, false));
  gridInput->SetCell(kFreight, 0, std::make_unique<xGridPriceObj>(true, false));
  gridInput->SetCell(kDuty, 0, std::make_unique<xGridObj>(true, false));
  gridInput->SetCell(kMarkup, 0, std::make_unique<xGridObj>(true, false));
  for (int row : {kDiscount, kDuty, kMarkup}) gridInput->SetHeading(row, 1, QStringLiteral("%"));
  connect(gridInput, &TCellGrid::CellEdited, this, [this](int row, int) { InputEdited(row); });
  connect(listLocalCurrency, &QComboBox::currentTextChanged, this, [this](const QString& text) {
    SetLocalCurrency(price_, text.toStdString(), section_);
    ShowState();
  });
  v->addWidget(gridInput);

  chkForeign = new QCheckBox(QStringLiteral("Foreign Currency"), panel);
  chkForeign->setObjectName(QStringLiteral("chkForeign"));
  connect(chkForeign, &QCheckBox::clicked, this,
          [this](bool ticked) { Done(SetForeign(price_, ticked, section_)); });
  v->addWidget(chkForeign);
  gridForeign = NewGrid("gridForeign", {QStringLiteral("Symbol"), QStringLiteral("Rand/$")}, 2);
  listForeignCurrency = NewCurrencyList("listForeignCurrency");
  gridForeign->setCellWidget(0, 0, listForeignCurrency);
  gridForeign->SetCell(1, 0, std::make_unique<xGridObj>(true, false));
  connect(gridForeign, &TCellGrid::CellEdited, this, [this](int, int) { ForeignEdited(); });
  connect(listForeignCurrency, &QComboBox::currentTextChanged, this, [this](const QString& text) {
    Done(SetForeignCurrency(price_, currencies_, text.toStdString(), section_));
  });
  v->addWidget(gridForeign);

  auto* quantity = new QHBoxLayout;
  quantity->addWidget(new QLabel(QStringLiteral("Quantity"), panel));
  spinQuantity = new QSpinBox(panel);
  spinQuantity->setObjectName(QStringLiteral("spinQuantity"));
  spinQuantity->setRange(1, 100);
  spinQuantity->setFixedWidth(70);
  connect(spinQuantity, &QSpinBox::valueChanged, this,
          [this](int n) { Done(SetQuantity(price_, n, section_)); });
  quantity->addWidget(spinQuantity);
  quantity->addStretch();
  v->addLayout(quantity);

  v->addWidget(Caption(QStringLiteral("Selling Price"), panel));
  gridResults = NewGrid("gridResults",
                        {QStringLiteral("Discounted Total"), QStringLiteral("CIF Discounted Total"),
                         QStringLiteral("Duty"), QStringLiteral("Selling Price"),
                         QStringLiteral("Extended Selling Price")},
                        1);
  gridForeignResults = NewGrid("gridForeignResults",
                               {QStringLiteral("Selling Price"), QStringLiteral("Landed Cost"),
                                QStringLiteral("Extended Selling Price")},
                               1);
  for (TCellGrid* grid : {gridResults, gridForeignResults}) {
    for (int row = 0; row < grid->rowCount(); ++row)
      grid->SetCell(row, 0, std::make_unique<xGridPriceObj>(false, false));
    grid->SetReadOnly(true);
  }
  v->addWidget(gridResults);
  v->addWidget(Caption(QStringLiteral("Foreign Selling Price"), panel));
  v->addWidget(gridForeignResults);
  v->addStretch();
  panel->setFixedWidth(360);
  return panel;
}

void TPriceBuildUpPage::InputEdited(int row) {
  const xGridObj* cell = gridInput->Cell(row, 0);
  if (!cell) return;
  static const xPriceInput inputs[] = {xPriceInput::Discount, xPriceInput::Discount,
                                       xPriceInput::Freight, xPriceInput::Duty,
                                       xPriceInput::Markup};
  Done(SetPriceInput(price_, inputs[row], FloatToText(cell->val), section_));
}

void TPriceBuildUpPage::ForeignEdited() {
  const xGridObj* cell = gridForeign->Cell(1, 0);
  Done(SetPriceInput(price_, xPriceInput::Exchange, FloatToText(cell->val), section_));
}

void TPriceBuildUpPage::EditLine(int row) {
  if (row < 0 || row >= static_cast<int>(price_.lines.size()) || !Args.Dialogs) return;
  std::string typed = FloatToText(MoneyToUnits(price_.lines[row].actualPrice));
  if (!Args.Dialogs->InputBox("Edit Price", "Enter the price", typed)) return;
  Done(EditLineActual(price_, static_cast<std::size_t>(row), typed, section_));
}

void TPriceBuildUpPage::AddLine() {
  if (!Args.Dialogs) return;
  if (price_.additional >= kMaxAdditionalLines) {
    Done(AddAdditionalLine(price_, "", section_));
    return;
  }
  std::string text;
  if (!Args.Dialogs->InputBox("Additional Price", "Enter text", text)) return;
  Done(AddAdditionalLine(price_, text, section_));
}

void TPriceBuildUpPage::RemoveLine(int row) {
  if (row < 0) return;
  RemoveAdditionalLine(price_, static_cast<std::size_t>(row), section_);
  ShowState();
}

QMenu* TPriceBuildUpPage::PrepareLineMenu() {
  QTreeWidgetItem* item = lvBuildUp->currentItem();
  if (!item || !item->isSelected()) return nullptr;
  const std::size_t row = static_cast<std::size_t>(lvBuildUp->indexOfTopLevelItem(item));
  const bool more = row == price_.lines.size();
  const bool additional = !more && row >= FirstAdditional(price_);
  actEdit->setEnabled(!more);
  actAdd->setVisible(more || additional);
  actRemove->setVisible(more || additional);
  actRemove->setEnabled(additional);
  return menuLine;
}

void TPriceBuildUpPage::CreatePdf() {
  SaveData();
  if (!Args.Dialogs) return;
  // The sheet goes where the user says, not into the working folder.
  std::string path = "price.pdf";
  if (!Args.Dialogs->SaveFile("Create PDF", "PDF files (*.pdf)", "pdf", path)) return;
  try {
    const pugi::xml_node quote = Args.Item.parent().parent();
    const std::vector<std::string> problems = MakePriceBuildUpPDF(
        std::string(quote.name()) == "quote" ? quote : pugi::xml_node(), Args.Item, path);
    for (const std::string& problem : problems)
      Args.Dialogs->MessageBox(xMessageKind::Warning, problem, {xDialogButton::Ok});
  } catch (const std::exception& error) {
    Args.Dialogs->MessageBox(xMessageKind::Error, error.what(), {xDialogButton::Ok});
    return;
  }
  if (OpenDocument) OpenDocument(path);
}

void TPriceBuildUpPage::RepriceItem() {
  Reprice(price_, Args, section_);
  DefaultLocalCurrency(price_, currencies_);
  Done(price_.result.error.empty() ? xRefusal() : xRefusal(price_.result.error));
}

void TPriceBuildUpPage::Done(const xRefusal& refusal) {
  ShowState();
  if (refusal && Args.Dialogs)
    Args.Dialogs->MessageBox(xMessageKind::Error, *refusal, {xDialogButton::Ok});
}

void TPriceBuildUpPage::ShowLines() {
  const int current = lvBuildUp->currentItem() ? lvBuildUp->indexOfTopLevelItem(lvBuildUp->currentItem()) : -1;
  lvBuildUp->clear();
  for (const xPriceLine& line : price_.lines) {
    auto* item = new QTreeWidgetItem(lvBuildUp);
    item->setText(0, Q(line.description));
    item->setText(1, line.missing ? QStringLiteral("no price")
                                  : Q(FloatToText(MoneyToUnits(line.defaultPrice))));
    if (line.Priced()) item->setText(2, Q(FloatToText(MoneyToUnits(line.actualPrice))));
    if (!line.Priced())
      for (int c = 0; c < 3; ++c) item->setForeground(c, Qt::red);
    if (line.Stale()) {
      // The typed price stands, marked, until the user types it again or resets it.
      const QString message = Q(StaleLineMessage(line));
      item->setIcon(2, style()->standardIcon(QStyle::SP_MessageBoxWarning));
      for (int c = 0; c < 3; ++c) {
        item->setForeground(c, QColor(176, 96, 0));
        item->setToolTip(c, message);
      }
      QFont bold = item->font(2);
      bold.setBold(true);
      item->setFont(2, bold);
    }
    for (int c = 1; c < 3; ++c) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
  }
  new QTreeWidgetItem(lvBuildUp, {QString::fromLatin1(kMore)});
  if (current >= 0 && current < lvBuildUp->topLevelItemCount())
    lvBuildUp->setCurrentItem(lvBuildUp->topLevelItem(current));
}

void TPriceBuildUpPage::ShowMoney(TCellGrid* grid, int row, int col, xMoney value,
                                  const std::string& symbol) {
  auto* cell = static_cast<xGridPriceObj*>(grid->Cell(row, col));
  cell->SetSymbol(DisplayedSymbol(symbol));
  cell->SetValue(MoneyToUnits(value));
}

void TPriceBuildUpPage::ShowState() {
  ShowLines();
  const xPriceInputs& in = price_.inputs;
  const xPriceTotals& t = price_.result.totals;
  const std::string& local = price_.localCurrency;
  const std::string& foreign = price_.foreignCurrency;
  {
    const QSignalBlocker a(listLocalCurrency), b(listForeignCurrency), c(chkForeign), d(spinQuantity);
    listLocalCurrency->setCurrentText(Q(local));
    listForeignCurrency->setCurrentText(Q(foreign));
    chkForeign->setChecked(in.foreign);
    spinQuantity->setValue(in.quantity);
  }
  // Beside a symbol of the price list: its currency code, the name as a tip.
  const auto showCode = [this](TCellGrid* grid, int row, const std::string& symbol) {
    grid->SetHeading(row, 1, QString());
    for (const xCurrency& c : currencies_) {
      if (c.symbol != symbol) continue;
      grid->SetHeading(row, 1, Q(c.code));
      grid->item(row, 1)->setToolTip(Q(c.name));
    }
  };
  showCode(gridInput, kBaseCurrency, local);
  showCode(gridForeign, 0, foreign);
  gridInput->Cell(kDiscount, 0)->SetValue(in.discount);
  ShowMoney(gridInput, kFreight, 0, in.freight, local);
  gridInput->Cell(kDuty, 0)->SetValue(in.duty);
  gridInput->Cell(kMarkup, 0)->SetValue(in.markup);
  gridForeign->Cell(1, 0)->SetValue(in.exchange);
  for (int row : {kDiscount, kDuty, kMarkup}) gridInput->Cell(row, 0)->SetSigFigs(6);
  gridForeign->Cell(1, 0)->SetSigFigs(6);
  ShowMoney(gridTotal, 0, 0, t.totalDefault, local);
  ShowMoney(gridTotal, 0, 1, t.totalActual, local);
  ShowMoney(gridResults, kDiscounted, 0, t.totalDiscount, local);
  ShowMoney(gridResults, kCif, 0, t.totalCif, local);
  ShowMoney(gridResults, kDutyTotal, 0, t.totalDuty, local);
  ShowMoney(gridResults, kSelling, 0, t.sellingPrice, local);
  ShowMoney(gridResults, kExtended, 0, t.extSellingPrice, local);
  ShowMoney(gridForeignResults, kForeignSelling, 0, t.foreignSellingPrice, foreign);
  ShowMoney(gridForeignResults, kLanded, 0, t.foreignLandedCost, foreign);
  ShowMoney(gridForeignResults, kForeignExtended, 0, t.foreignExtSellingPrice, foreign);
  for (TCellGrid* grid : {gridInput, gridForeign, gridTotal, gridResults, gridForeignResults})
    grid->RefreshCells();
  // Without a foreign currency its cells are closed and their labels grey.
  gridForeign->setEnabled(in.foreign);
  gridForeignResults->setEnabled(in.foreign);
  const QString grey = in.foreign ? QString() : QStringLiteral("color: rgb(128, 128, 128);");
  gridForeign->verticalHeader()->setStyleSheet(grey.isEmpty() ? QString() : QStringLiteral("QHeaderView { %1 }").arg(grey));
  gridForeignResults->verticalHeader()->setStyleSheet(gridForeign->verticalHeader()->styleSheet());
  // An item priced by another list than the one in use stands out until repriced.
  lblPriceList->setText(Q(PriceListCaption(price_)));
  lblPriceList->setWordWrap(true);
  lblPriceList->setMaximumWidth(lvBuildUp->width());
  lblPriceList->setStyleSheet(price_.ByAnotherList() ? QStringLiteral("color: rgb(176, 96, 0); font-weight: bold;")
                                                     : QString());
  btnReprice->setEnabled(price_.ByAnotherList());
  QString warnings;
  for (const std::string& w : PriceWarnings(price_)) warnings += Q(w) + QLatin1Char('\n');
  lblWarnings->setText(warnings.trimmed());
  lblWarnings->setVisible(!warnings.isEmpty());
}

void TPriceBuildUpPage::SaveData() { SavePriceBuildUp(price_, section_); }

void TPriceBuildUpPage::OnPrev(int& Action) {
  TFramePage::OnPrev(Action);
  SaveData();
}
