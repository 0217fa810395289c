#pragma once
// The "Valve Results" pages of the three phases: the valve choice (automatic,
// a size and one of its flow coefficients, or a bespoke valve) and every
// condition's results. The choices live in xResultsPage; the page shows what
// the item holds.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <memory>

#include "wizard/fCellGrid.h"
#include "wizard/fChart.h"
#include "wizard/fFramePage.h"
#include "wizard/fInstalledPerformance.h"
#include "wizard/uResultsPage.h"

class TResultsPage : public TFramePage {
  Q_OBJECT

 public:
  TResultsPage(QWidget* owner, const xPageArgs& arguments, const char* pageClass);

  void SaveData() override;

  TCellGrid* ConditionGrid;
  QComboBox* listValveSize;
  QComboBox* listValveCv;
  QLabel* DBTextModel;
  QLabel* lblBespokeSize;
  QLabel* lblBespokeCv;
  QLabel* lblBespokeModel;
  QPushButton* btnEditBespoke;
  QPushButton* btnCharacteristic;
  QPushButton* btnInstalled;  ///< "Installed Performance"
  QCheckBox* chkPDFWarnings;
  QCheckBox* chkBespoke;
  /// The limits the results pass, one a line, in red; hidden when none.
  QLabel* lblLimits;
  QLabel* lblNoiseMethod;
  /// The noise spectrum of the condition selected in the grid.
  TChart* chartSpectrum;
  std::unique_ptr<xResultsPage> Results;

  /// The valve summary closed with OK: a bespoke valve is calculated again.
  void BespokeEdited();
  void ShowResults();
  /// What the Installed Performance window applies an alternative through:
  /// the size and Cv chosen as in the two lists, the page then showing the
  /// item sized anew.
  TfrmInstalledPerformance::xApplyValve InstalledValveChoice();

 private:
  void ShowLists();
  template <class Change>
  void Run(Change change);
  void ShowError(const std::string& text);
  void ToggleBespoke(bool checked);
  void EditBespoke();
  void ShowCharacteristic();
  void ShowInstalledPerformance();
  /// Draws the spectrum of condition `index`; hides the chart when it has none.
  void ShowSpectrum(int index);

  bool Loading = false;
  QLineSeries* spectrumLine_ = nullptr;
  QScatterSeries* spectrumPoints_ = nullptr;
};

class TResultsPage_Liquid : public TResultsPage {
  Q_OBJECT
 public:
  TResultsPage_Liquid(QWidget* owner, const xPageArgs& arguments);
};

class TResultsPage_Gas : public TResultsPage {
  Q_OBJECT
 public:
  TResultsPage_Gas(QWidget* owner, const xPageArgs& arguments);
};

class TResultsPage_TwoPhase : public TResultsPage {
  Q_OBJECT
 public:
  TResultsPage_TwoPhase(QWidget* owner, const xPageArgs& arguments);
};
