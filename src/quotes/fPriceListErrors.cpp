#include "quotes/fPriceListErrors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmPriceListErrors::TfrmPriceListErrors(const std::vector<std::string>& errors,
                                         const std::string& summary, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Import Price List"));
  setObjectName(QStringLiteral("frmPriceListErrors"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("The price list was not imported. Errors:"), this));
  listErrors = new QListWidget(this);
  listErrors->setObjectName(QStringLiteral("listErrors"));
  listErrors->setStyleSheet(QStringLiteral("QListWidget { color: #b00000; }"));
  for (const std::string& error : errors) listErrors->addItem(QString::fromStdString(error));
  layout->addWidget(listErrors, 1);
  lblSummary = new QLabel(QString::fromStdString(summary), this);
  lblSummary->setObjectName(QStringLiteral("lblSummary"));
  lblSummary->setStyleSheet(QStringLiteral("font-weight: bold;"));
  lblSummary->setWordWrap(true);
  layout->addWidget(lblSummary);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  btnClose = new QPushButton(QStringLiteral("Close"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  btnClose->setDefault(true);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
  buttons->addWidget(btnClose);
  layout->addLayout(buttons);
  resize(560, 320);
}
