#pragma once
// The ZZ ("ZZ Trim") and ED ("ED Disk Stack") section pages of the trim
// design: the section's condition, pressures, stage count, ratio growth,
// easing, passages (and for ED the disks), its stages, totals and pressure
// profile. What they do to the item document is in uTrimDesign.
#include <functional>
#include <string>

#include "wizard/fFramePage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TCellGrid;
class TPictureView;

class TDiskStackDesignPage : public TFramePage {
  Q_OBJECT

 public:
  void SaveData() override;

  QComboBox* listConditions = nullptr;
  TCellGrid* gridPressure = nullptr;
  TCellGrid* gridOffset = nullptr;
  TCellGrid* gridCv = nullptr;
  TCellGrid* gridPower = nullptr;
  TCellGrid* gridStages = nullptr;
  TCellGrid* gridThickness = nullptr;  ///< ED only
  TCellGrid* gridRatios = nullptr;     ///< ED only
  QSpinBox* edtStages = nullptr;
  QSpinBox* edtPRIncrement = nullptr;
  QSpinBox* edtPassageways = nullptr;
  QSpinBox* edtDisks = nullptr;  ///< ED only
  QCheckBox* chkPrintEngData = nullptr;
  QPushButton* btnReset = nullptr;
  TPictureView* ImageGraph = nullptr;
  QLabel* lblPressure1 = nullptr;
  QLabel* lblPressure2 = nullptr;
  QLabel* lblPressure3 = nullptr;
  QLabel* lblDistance1 = nullptr;
  QLabel* lblPower1 = nullptr;
  QLabel* lblPower2 = nullptr;
  QLabel* lblFlow = nullptr;    ///< ED only
  QLabel* lblRatio1 = nullptr;  ///< ED only
  QLabel* lblRatio2 = nullptr;  ///< ED only
  bool Loading = false;
  int Section = 1;

 protected:
  TDiskStackDesignPage(QWidget* owner, const xPageArgs& arguments, int _section, bool ed);

 private:
  void BuildControls();
  void Connect();
  void ResetSection();
  void RecalculateSection();
  void RecalculateHeights();
  void ShowSection();
  void ShowHeights();
  void ShowStages();
  void ConditionChosen(int index);
  void Reset();
  /// Runs a calculation; its refusal is shown and the page stays usable.
  void Guarded(const std::function<void()>& calculation);

  bool ed_;
};

class TZZDesignPage : public TDiskStackDesignPage {
  Q_OBJECT

 public:
  TZZDesignPage(QWidget* owner, const xPageArgs& arguments, int _section)
      : TDiskStackDesignPage(owner, arguments, _section, false) {}
  static std::string GetHeading() { return "ZZ Trim"; }
};

class TEDDesignPage : public TDiskStackDesignPage {
  Q_OBJECT

 public:
  TEDDesignPage(QWidget* owner, const xPageArgs& arguments, int _section)
      : TDiskStackDesignPage(owner, arguments, _section, true) {}
  static std::string GetHeading() { return "ED Disk Stack"; }
};
