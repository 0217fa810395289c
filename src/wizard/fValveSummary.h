#pragma once
// The "Valve Summary" dialog of the three phases: every datum of the item's
// valve that the calculations use, and for a bespoke valve the editor of it.
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "wizard/fCellGrid.h"
#include "wizard/uValveSummary.h"

class TValveSummary : public QDialog {
  Q_OBJECT

 public:
  /// Fills itself from the item; throws the unit and curve errors.
  TValveSummary(QWidget* parent, const xPageArgs& arguments);

  TCellGrid* gridValve;
  QComboBox* listVlvSize;
  QLabel* lblStages;
  QComboBox* listStdActuator;
  TCellGrid* gridActuator;
  TCellGrid* gridCv;
  TCellGrid* gridMisc;
  QTabWidget* PageControl1;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;

  /// OK: a bespoke valve's data go into the item; a failure keeps the dialog open.
  void OKBtnClick();

 private:
  QWidget* GeneralTab();
  QWidget* ChartsTab();
  void RecomputeActual();

  xPageArgs Args;
  rValveSummary Summary;
};
