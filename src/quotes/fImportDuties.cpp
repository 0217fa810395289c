#include "quotes/fImportDuties.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/uErrors.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TfrmImportDuties::TfrmImportDuties(xDutyPreview& preview, QWidget* parent)
    : QDialog(parent), preview_(preview) {
  setWindowTitle(QStringLiteral("Import Duties"));
  setObjectName(QStringLiteral("frmImportDuties"));
  auto* layout = new QVBoxLayout(this);

  auto* source = new QHBoxLayout();
  auto* file = new QLabel(Q(preview.file), this);
  file->setObjectName(QStringLiteral("lblFile"));
  source->addWidget(file, 1);
  cmbSheet = new QComboBox(this);
  cmbSheet->setObjectName(QStringLiteral("cmbSheet"));
  for (const std::string& sheet : preview.sheets) cmbSheet->addItem(Q(sheet));
  cmbSheet->setVisible(!preview.sheets.empty());
  source->addWidget(new QLabel(preview.sheets.empty() ? QString() : QStringLiteral("Sheet"), this));
  source->addWidget(cmbSheet);
  layout->addLayout(source);

  lblSummary = new QLabel(this);
  lblSummary->setObjectName(QStringLiteral("lblSummary"));
  layout->addWidget(lblSummary);

  treeItems = new QTreeWidget(this);
  treeItems->setObjectName(QStringLiteral("treeItems"));
  treeItems->setColumnCount(2);
  treeItems->setHeaderLabels({QStringLiteral("Items to be added"), QStringLiteral("Valve")});
  treeItems->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  layout->addWidget(treeItems, 3);

  auto* errorsTitle = new QLabel(QStringLiteral("Errors"), this);
  layout->addWidget(errorsTitle);
  listErrors = new QListWidget(this);
  listErrors->setObjectName(QStringLiteral("listErrors"));
  listErrors->setStyleSheet(QStringLiteral("QListWidget { color: #b00000; }"));
  layout->addWidget(listErrors, 2);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  btnImport = new QPushButton(QStringLiteral("Import"), this);
  btnImport->setObjectName(QStringLiteral("btnImport"));
  btnImport->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  buttons->addWidget(btnImport);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);

  const int current = cmbSheet->findText(Q(preview.import.sheetName));
  if (current >= 0) cmbSheet->setCurrentIndex(current);
  connect(cmbSheet, &QComboBox::currentIndexChanged, this, &TfrmImportDuties::ChooseSheet);
  connect(btnImport, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(900, 560);
  Show();
}

void TfrmImportDuties::ChooseSheet(int index) {
  if (index < 0 || !preview_.chooseSheet) return;
  try {
    preview_.chooseSheet(cmbSheet->itemText(index).toStdString());
  } catch (const xError& error) {
    preview_.import.items.clear();
    preview_.import.errors = {error.what()};
  }
  Show();
}

void TfrmImportDuties::Show() {
  const xDutyImport& import = preview_.import;
  treeItems->clear();
  for (const xImportedItem& item : import.items) {
    auto* top = new QTreeWidgetItem(treeItems);
    top->setText(0, Q(item.tag + (item.description.empty() ? "" : " - " + item.description) + "  (" +
                      item.phase + ", " + item.fluid + ", " + item.pipe + ")"));
    top->setText(1, Q(item.valveType + " / " + item.trim + " / " + item.characteristic + ", " +
                      item.rating + ", " + item.bodyMaterial));
    for (const std::string& condition : item.conditions) {
      auto* line = new QTreeWidgetItem(top);
      line->setText(0, Q(condition));
      line->setFirstColumnSpanned(true);
    }
    top->setExpanded(true);
  }
  treeItems->resizeColumnToContents(1);
  listErrors->clear();
  for (const std::string& error : import.errors) listErrors->addItem(Q(error));
  for (const std::string& header : import.ignored)
    listErrors->addItem(Q("Column read past: " + header));
  const std::size_t n = import.items.size(), e = import.errors.size();
  if (e > 0)
    lblSummary->setText(Q(std::to_string(e) + (e == 1 ? " error" : " errors") +
                          ": nothing will be imported until the sheet is corrected."));
  else
    lblSummary->setText(Q(std::to_string(n) + (n == 1 ? " item" : " items") +
                          " will be added to the quote."));
  btnImport->setEnabled(e == 0 && n > 0);
}
