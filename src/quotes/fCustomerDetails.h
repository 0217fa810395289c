#pragma once
// The "Customer Details" dialog: the address, contact persons and notes of a
// customer. The caller passes the details in and reads `Details()` back when
// the dialog was accepted.
#include <QDialog>

#include "pdf/uQuotation.h"

class QPlainTextEdit;
class QTableWidget;
class QPushButton;

class TCustomerDetails : public QDialog {
  Q_OBJECT

 public:
  TCustomerDetails(const xCustomerDetails& details, QWidget* parent = nullptr);

  /// What the dialog shows now; rows without any text are left out.
  xCustomerDetails Details() const;

  QPlainTextEdit* editAddress = nullptr;
  QTableWidget* gridContacts = nullptr;
  QPlainTextEdit* editNotes = nullptr;
  QPushButton* btnAddContact = nullptr;
  QPushButton* btnRemoveContact = nullptr;

  void AddContact(const xContactPerson& person = {});

 private:
  std::string name_;
};
