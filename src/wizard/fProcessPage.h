#pragma once
// The process pages: the duty of every condition with the fluid, units, pipes
// and noise settings. What they do to the item document is in uProcessPage;
// the three pages differ only in the fluid lists and the grid rows.
#include <memory>

#include "wizard/fFramePage.h"
#include "wizard/uProcessPage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TCellGrid;

class TProcessPage : public TFramePage {
  Q_OBJECT

 public:
  TProcessPage(QWidget* owner, const xPageArgs& arguments, xProcessKind kind);
  ~TProcessPage() override;

  void SaveData() override;
  void OnNext(int& Action) override;

  /// The page's work on the item.
  xProcessDetails& Details() { return *details_; }
  /// Shows the values of the page's work (after a change made through it).
  void ShowValues();

  TCellGrid* GridConditions = nullptr;
  TCellGrid* gridNoise = nullptr;
  TCellGrid* gridAtmPress = nullptr;
  QCheckBox* chkConvert = nullptr;
  QCheckBox* chkPressureDrop = nullptr;
  QCheckBox* chkSaturated = nullptr;
  QComboBox* LookupFluid = nullptr;  ///< the liquid list on the two-phase page
  QComboBox* LookupGas = nullptr;    ///< the gas list of the two-phase page
  QPushButton* btnLiquidProperties = nullptr;
  QPushButton* btnGasProperties = nullptr;
  QComboBox* LookupPressure = nullptr;
  QComboBox* LookupTemp = nullptr;
  QComboBox* LookupFlow = nullptr;     ///< liquid flow (gas flow on the gas page)
  QComboBox* LookupGasFlow = nullptr;  ///< two-phase only
  QComboBox* LookupPipeIn = nullptr;
  QComboBox* LookupPipeOut = nullptr;
  QComboBox* LookupScheduleIn = nullptr;
  QComboBox* LookupScheduleOut = nullptr;
  QComboBox* listNoiseDistance = nullptr;
  QComboBox* listNoiseMethod = nullptr;
  QLabel* lblPAtm = nullptr;
  bool Loading = false;

  /// The first grid column of the conditions (captions, units and override
  /// boxes come before it).
  static constexpr int kFirstCondition = 3;

 private:
  /// Takes the grid's values after the grid itself copied cells or changed figures.
  void PullCells();
  void BuildControls();
  void FillLists();
  void ShowFluidList(QComboBox* box, const xFluidChoice& fluid);
  void CellChanged(int row, int column);
  void CellEntered(int row, int column);
  void OpenProperties(bool gas);
  /// Runs a change of the page's work, shows its values, and reports a failure.
  template <class F>
  void Change(F&& change);

  std::unique_ptr<xProcessDetails> details_;
  xProcessKind kind_;
  std::vector<QCheckBox*> overrides_;
};

class TProcessPage_Liquid : public TProcessPage {
  Q_OBJECT
 public:
  TProcessPage_Liquid(QWidget* owner, const xPageArgs& arguments)
      : TProcessPage(owner, arguments, xProcessKind::Liquid) {}
};

class TProcessPage_Gas : public TProcessPage {
  Q_OBJECT
 public:
  TProcessPage_Gas(QWidget* owner, const xPageArgs& arguments)
      : TProcessPage(owner, arguments, xProcessKind::Gas) {}
};

class TProcessPage_TwoPhase : public TProcessPage {
  Q_OBJECT
 public:
  TProcessPage_TwoPhase(QWidget* owner, const xPageArgs& arguments)
      : TProcessPage(owner, arguments, xProcessKind::TwoPhase) {}
};
