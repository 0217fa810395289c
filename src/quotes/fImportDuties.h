#pragma once
// The preview of "Import Duties…": the items a duty list would add, with
// their conditions and valve choices, or every error of the list with its
// cell. "Import" is offered only for a list without errors.
#include <QDialog>

#include "quotes/uQuoteSpreadsheets.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;

class TfrmImportDuties : public QDialog {
  Q_OBJECT

 public:
  /// `preview` stays the caller's; a sheet chosen here is read into it.
  explicit TfrmImportDuties(xDutyPreview& preview, QWidget* parent = nullptr);

  QComboBox* cmbSheet = nullptr;
  QLabel* lblSummary = nullptr;
  QTreeWidget* treeItems = nullptr;
  QListWidget* listErrors = nullptr;
  QPushButton* btnImport = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  void Show();
  void ChooseSheet(int index);

  xDutyPreview& preview_;
};
