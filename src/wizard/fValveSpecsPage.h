#pragma once
// The valve specification page: valve type, trim, flow direction and
// characteristic from the catalogue's combinations, the recommendation for
// the duty, the body material, design conditions and pressure rating. What
// it does to the item is in uValveSpecsPage.
#include <memory>

#include "wizard/fFramePage.h"
#include "wizard/uValveSpecsPage.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;
class QToolButton;
class TCellGrid;

class TValveSpecsPage : public TFramePage {
  Q_OBJECT

 public:
  TValveSpecsPage(QWidget* owner, const xPageArgs& arguments);

  void SaveData() override;
  void OnPrev(int& Action) override;

  QComboBox* listValveType = nullptr;
  QComboBox* listValveTrim = nullptr;
  QComboBox* listFlowDirection = nullptr;
  QComboBox* listCharacteristic = nullptr;
  QComboBox* listPRating = nullptr;
  QComboBox* listMaterial = nullptr;
  TCellGrid* gridDesign = nullptr;
  TCellGrid* GridSafety = nullptr;
  QPushButton* Button1 = nullptr;
  QLineEdit* labelRecPRating = nullptr;
  QLineEdit* edtMaxTempSuitable = nullptr;
  QLineEdit* edtMinTempSuitable = nullptr;
  QLabel* lblRecom = nullptr;
  QLineEdit* RecomVlvType = nullptr;
  QLineEdit* RecomVlvTrim = nullptr;
  /// Why there is no recommendation, when there is none.
  QLabel* lblRecomNote = nullptr;
  QLabel* ImgValveType = nullptr;
  QLabel* ImgValveTrim = nullptr;
  QTextBrowser* TextValveType = nullptr;
  QTextBrowser* TextValveTrim = nullptr;
  QToolButton* btnCharacteristic = nullptr;

  /// The page's rules on the item.
  std::unique_ptr<xValveSpecsPage> Specs;

 private:
  void BuildControls();
  void LayOut();
  void Connect();
  /// Runs a handler of the rules; a failure is shown and the page stays as it was shown.
  template <typename F>
  void Handle(F handler);
  /// Shows the rules' state in the controls.
  void Refresh();
  void ShowDesign();
  void EditCharacteristic();
};
