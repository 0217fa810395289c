#pragma once
// The fluid property dialogs: the constants of the item's fluid, which the
// user may rename and change, and the property tables of its reference fluid
// as charts. The checks and the tables are in uFluidProperties.
#include <QDialog>

#include "wizard/uFluidProperties.h"

class QTabWidget;
class QTableWidget;

class TFluidPropertiesDialog : public QDialog {
  Q_OBJECT

 public:
  /// `gas` chooses the gas dialog; `press` and `temp` are the page's units.
  TFluidPropertiesDialog(QWidget* owner, const xPageArgs& args, const xFluidChoice& fluid, bool gas,
                         const std::string& press, const std::string& temp);

  /// The constants as confirmed, marked modified.
  xFluidRecord Record() const;
  /// The constants as they stand in the grid.
  xFluidConstants Constants() const;

  QTabWidget* PageControl = nullptr;
  QTableWidget* gridGeneral = nullptr;

  void accept() override;

 private:
  void AddChart(const xPropertyChart& chart);

  xPageArgs args_;
  xFluidChoice fluid_;
  bool gas_;
  std::string press_, temp_;
};

class TfrmLiquidProperties : public TFluidPropertiesDialog {
  Q_OBJECT
 public:
  TfrmLiquidProperties(QWidget* owner, const xPageArgs& args, const xFluidChoice& fluid,
                       const std::string& press, const std::string& temp)
      : TFluidPropertiesDialog(owner, args, fluid, false, press, temp) {}
};

class TfrmGasProperties : public TFluidPropertiesDialog {
  Q_OBJECT
 public:
  TfrmGasProperties(QWidget* owner, const xPageArgs& args, const xFluidChoice& fluid,
                    const std::string& press, const std::string& temp)
      : TFluidPropertiesDialog(owner, args, fluid, true, press, temp) {}
};
