#include "quotes/fPDFOptions.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "quotes/uItemRows.h"

TPDFOptions::TPDFOptions(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("PDF Options"));
  setObjectName(QStringLiteral("PDFOptions"));
  chkInclude = new QCheckBox(QStringLiteral("Include Item"), this);
  chkValve = new QCheckBox(QStringLiteral("Valve Results"), this);
  chkActuator = new QCheckBox(QStringLiteral("Actuator Results"), this);
  chkTrim = new QCheckBox(QStringLiteral("Trim (if applicable)"), this);
  chkSpecSheet = new QCheckBox(QStringLiteral("Spec Sheet"), this);
  chkInstalled = new QCheckBox(QStringLiteral("Installed Performance"), this);
  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(chkInclude);
  for (QCheckBox* box : {chkValve, chkActuator, chkTrim, chkSpecSheet, chkInstalled}) {
    box->setEnabled(false);
    auto* indented = new QHBoxLayout();
    indented->addSpacing(20);
    indented->addWidget(box);
    layout->addLayout(indented);
  }
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons);

  connect(chkInclude, &QCheckBox::toggled, this, &TPDFOptions::IncludeClicked);
  connect(OKBtn, &QPushButton::clicked, this, &TPDFOptions::Accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TPDFOptions::showEvent(QShowEvent* event) {
  chkInclude->setChecked(Options != 0);
  IncludeClicked(Options != 0);
  chkValve->setChecked((Options & PdfOption::Valve) != 0);
  chkActuator->setChecked((Options & PdfOption::Actuator) != 0);
  chkTrim->setChecked((Options & PdfOption::Trim) != 0);
  chkSpecSheet->setChecked((Options & PdfOption::SpecSheet) != 0);
  chkInstalled->setChecked((Options & PdfOption::Installed) != 0);
  QDialog::showEvent(event);
}

void TPDFOptions::IncludeClicked(bool included) {
  for (QCheckBox* box : {chkValve, chkActuator, chkTrim, chkSpecSheet}) {
    box->setEnabled(included);
    if (included) box->setChecked(true);
  }
  // The installed-performance page is asked for on purpose: it refuses items
  // whose conditions describe no line, so it is not ticked with the rest.
  chkInstalled->setEnabled(included);
}

void TPDFOptions::Accept() {
  Options = 0;
  if (chkInclude->isChecked()) {
    if (chkValve->isChecked()) Options |= PdfOption::Valve;
    if (chkActuator->isChecked()) Options |= PdfOption::Actuator;
    if (chkTrim->isChecked()) Options |= PdfOption::Trim;
    if (chkSpecSheet->isChecked()) Options |= PdfOption::SpecSheet;
    if (chkInstalled->isChecked()) Options |= PdfOption::Installed;
  }
  accept();
}
