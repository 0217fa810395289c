#pragma once
// The first wizard page: the kind of flow analysis, the number of operating
// conditions and the unit preferences. What it does to the item document is
// in uAnalysisTypePage.
#include "wizard/fFramePage.h"
#include "wizard/uAnalysisTypePage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QTableWidget;

class TAnalysisTypePage : public TFramePage {
  Q_OBJECT

 public:
  TAnalysisTypePage(QWidget* owner, const xPageArgs& arguments);

  void SaveData() override;
  void OnNext(int& Action) override;

  QRadioButton* Gas = nullptr;
  QRadioButton* Liquid = nullptr;
  QRadioButton* TwoPhase = nullptr;
  QTableWidget* UnitListEditor = nullptr;
  QLabel* lblHeading1 = nullptr;
  QLabel* lblHeading2 = nullptr;
  QLabel* lblHeading3 = nullptr;
  QSpinBox* edtConditions = nullptr;
  QCheckBox* chkIECNoise = nullptr;
  bool Loading = false;
  /// The number of conditions the item had when the page was loaded.
  int conditions = 0;

 private:
  void AnalysisTypeClicked(QRadioButton* button);
  void ConditionCountChanged(int count);
  /// Takes the controls into input_.
  void ReadControls();
  std::string CheckedPhase() const;
  QRadioButton* RadioFor(const std::string& phase) const;
  QComboBox* UnitBox(int row) const;

  xAnalysisTypeInput input_;
  /// The analysis type shown before the last click, for a cancelled change.
  std::string shownPhase_;
};
