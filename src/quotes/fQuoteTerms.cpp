#include "quotes/fQuoteTerms.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.trimmed().toStdString(); }
}  // namespace

TQuoteTerms::TQuoteTerms(const xQuoteTerms& terms, const std::vector<std::string>& currencies,
                         QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Quote Terms"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  listCurrency = new QComboBox(this);
  listCurrency->setObjectName(QStringLiteral("listCurrency"));
  listCurrency->setEditable(true);
  // Empty: the currency the items are priced in.
  listCurrency->addItem(QString());
  for (const std::string& symbol : currencies) listCurrency->addItem(Q(symbol));
  listCurrency->setCurrentText(Q(terms.currency));
  listCurrency->lineEdit()->setPlaceholderText(QStringLiteral("as the items are priced"));
  form->addRow(QStringLiteral("Currency"), listCurrency);
  spinValidity = new QSpinBox(this);
  spinValidity->setObjectName(QStringLiteral("spinValidity"));
  spinValidity->setRange(1, kMaxValidityDays);
  spinValidity->setSuffix(QStringLiteral(" days"));
  spinValidity->setValue(terms.validityDays);
  form->addRow(QStringLiteral("Valid for"), spinValidity);
  editDeliveryTime = new QLineEdit(Q(terms.deliveryTime), this);
  editDeliveryTime->setObjectName(QStringLiteral("editDeliveryTime"));
  form->addRow(QStringLiteral("Delivery time"), editDeliveryTime);
  editDeliveryTerms = new QLineEdit(Q(terms.deliveryTerms), this);
  editDeliveryTerms->setObjectName(QStringLiteral("editDeliveryTerms"));
  form->addRow(QStringLiteral("Delivery terms"), editDeliveryTerms);
  editPaymentTerms = new QLineEdit(Q(terms.paymentTerms), this);
  editPaymentTerms->setObjectName(QStringLiteral("editPaymentTerms"));
  form->addRow(QStringLiteral("Payment terms"), editPaymentTerms);
  editNote = new QPlainTextEdit(Q(terms.note), this);
  editNote->setObjectName(QStringLiteral("editNote"));
  editNote->setFixedHeight(80);
  form->addRow(QStringLiteral("Note"), editNote);
  layout->addLayout(form);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(box);
  resize(460, 320);
}

xQuoteTerms TQuoteTerms::Terms() const {
  xQuoteTerms terms;
  terms.currency = S(listCurrency->currentText());
  terms.validityDays = spinValidity->value();
  terms.deliveryTime = S(editDeliveryTime->text());
  terms.deliveryTerms = S(editDeliveryTerms->text());
  terms.paymentTerms = S(editPaymentTerms->text());
  terms.note = editNote->toPlainText().toStdString();
  return terms;
}
