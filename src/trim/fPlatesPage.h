#pragma once
// The "Downstream Plates" page: up to three restriction plates behind the
// valve, their sizes and flow coefficients, and the pressures between valve
// and plates. The plate logic lives in xPlatesPage; this page wires the
// controls to it.
#include <QComboBox>
#include <QLabel>

#include <memory>

#include "trim/uPlatesPage.h"
#include "wizard/fCellGrid.h"
#include "wizard/fFramePage.h"

class TPlatesPage : public TFramePage {
  Q_OBJECT

 public:
  TPlatesPage(QWidget* owner, const xPageArgs& arguments);

  void SaveData() override;
  void OnNext(int& Action) override;
  void OnPrev(int& Action) override;

  QComboBox* listNumberofPlates;
  TCellGrid* gridPressures;
  TCellGrid* gridPlates;
  QLabel* lblVelocity;

 private:
  void ShowPlates();
  void ShowPressures();
  void ShowPlateData();
  /// Runs a change through the plate logic; its failures are shown as errors.
  template <class Change>
  void Run(Change change);
  void ShowError(const std::string& text);
  /// False, after the warning, when a plate takes the valve's whole drop.
  bool PressuresHold();

  std::unique_ptr<xPlatesPage> Plates;
  bool Loading = false;
};
