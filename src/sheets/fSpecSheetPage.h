#pragma once
// The spec sheet page of the sizing wizard: one tab per component of the
// valve, each field a list of reference options with its revision mark and
// custom text, and the revisions, notes and flash. The sheet and its rules
// are in uSpecSheetPage; this window shows the sheet and passes the user's
// changes to it.
#include <array>
#include <vector>

#include "sheets/uSpecSheetPage.h"
#include "wizard/fFramePage.h"
#include "wizard/fNumberEntry.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QTableWidget;

class TSpecSheetPage : public TFramePage {
  Q_OBJECT

 public:
  TSpecSheetPage(QWidget* owner, const xPageArgs& arguments);

  void SaveData() override;
  void OnPrev(int& Action) override;

  /// The sheet as the page holds it.
  xSpecSheet& Sheet() { return sheet_; }

  /// The controls of one field.
  struct TFieldRow {
    QLabel* label = nullptr;
    QComboBox* list = nullptr;
    QComboBox* rev = nullptr;
    QCheckBox* custom = nullptr;
    QLineEdit* text = nullptr;
  };

  QTabWidget* TabControl = nullptr;
  /// The field rows of each component tab, in tab order.
  std::vector<std::vector<TFieldRow>> Rows;
  /// "None", "1", "2", "3".
  std::array<QRadioButton*, 4> RevisionButtons{};
  std::array<QDateEdit*, 3> RevisionDates{};
  std::array<QLineEdit*, 3> RevisionInitials{};
  QTableWidget* gridNotes = nullptr;
  TNumberBox* editFlash = nullptr;
  bool Loading = false;

 private:
  QWidget* BuildComponentTab(std::size_t t);
  QWidget* BuildRevisionsTab();
  void BuildOtherExtras(QGridLayout* grid, int row);
  void FieldChosen(std::size_t t, std::size_t k, int index);
  void RevisionChosen(int count);
  void ShowState();
  void ShowField(const xSpecField& field, TFieldRow& row);

  xSpecSheet sheet_;
};
