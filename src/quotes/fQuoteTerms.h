#pragma once
// The "Quote Terms" dialog: the currency, validity, delivery, payment and
// note of the quotation. The caller passes the terms in and reads `Terms()`
// back when the dialog was accepted.
#include <QDialog>

#include <string>
#include <vector>

#include "pdf/uQuotation.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

class TQuoteTerms : public QDialog {
  Q_OBJECT

 public:
  /// `currencies`: the symbols of the price list, offered in the currency box.
  TQuoteTerms(const xQuoteTerms& terms, const std::vector<std::string>& currencies,
              QWidget* parent = nullptr);

  xQuoteTerms Terms() const;

  QComboBox* listCurrency = nullptr;
  QSpinBox* spinValidity = nullptr;
  QLineEdit* editDeliveryTime = nullptr;
  QLineEdit* editDeliveryTerms = nullptr;
  QLineEdit* editPaymentTerms = nullptr;
  QPlainTextEdit* editNote = nullptr;
};
