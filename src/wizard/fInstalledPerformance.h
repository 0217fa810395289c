#pragma once
// The "Installed Performance" window of the results page: the chosen valve's
// installed flow and gain in its line, the line itself (fitted from the
// item's conditions, or a supply or pump table the engineer gives), the
// verdict in words and the alternatives, best first, one of which can be
// made the chosen valve. What the engineer sets is kept in the item's
// `installed` section with the last verdict.
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <functional>
#include <string>

#include "item/uPageArgs.h"
#include "sizing/uInstalledAlternatives.h"
#include "sizing/uInstalledItem.h"
#include "sizing/uInstalledRules.h"
#include "sizing/uInstalledVerdict.h"
#include "wizard/fChart.h"
#include "wizard/fNumberEntry.h"

class QFormLayout;

class TfrmInstalledPerformance : public QDialog {
  Q_OBJECT

 public:
  /// Makes the catalogue row of `size` (its display text) and `maxCv` (the
  /// catalogue's MaxCv text) the item's chosen valve, as the valve choice
  /// of the results page does; throws xError when it cannot.
  using xApplyValve = std::function<void(const std::string& size, const std::string& maxCv)>;

  /// Throws xError for an item that cannot be analysed in any line (no
  /// sized valve, two-phase) before the window is shown. A line the
  /// conditions cannot describe is said in the verdict, and the window asks
  /// for the system. Without `apply` the alternatives cannot be applied.
  TfrmInstalledPerformance(QWidget* parent, const xPageArgs& args, xApplyValve apply = {});

  TChart* chartFlow;    ///< installed and inherent flow over travel
  TChart* chartGain;    ///< installed gain over travel, the band and the conditions
  TChart* chartSystem;  ///< supply, line losses and valve drop over flow
  QComboBox* cboSystem;  ///< "From conditions", "Constant supply", "Pump table" (gas: "Source and sink")
  TNumberBox* edtSupply;  ///< constant supply (liquid), source pressure (gas)
  TNumberBox* edtStatic;  ///< static head (liquid), sink pressure (gas)
  QComboBox* cboLoss;     ///< line loss as k or as a drop at a flow
  TNumberBox* edtLoss;    ///< k or the drop (gas: upstream)
  TNumberBox* edtLossDown;  ///< gas: downstream k or drop
  TNumberBox* edtLossFlow;  ///< the flow of the drop
  QTableWidget* gridPump;   ///< flow and pressure rise, blank rows left out
  TNumberBox* edtResolution;  ///< positioner resolution [% of travel]
  QPushButton* btnAnalyse;
  QTableWidget* gridFit;  ///< the fit's conditions and residuals
  QLabel* lblFit;         ///< the fitted line, or why there is none
  QLabel* lblVerdict;     ///< one sentence per broken rule and warning
  QTableWidget* gridAlternatives;
  QPushButton* btnApply;
  QPushButton* btnClose;

  rInstalledItem Analysis;
  rInstalledVerdict Verdict;
  std::vector<rInstalledAlternative> Alternatives;
  /// The analysis could be made in the line shown.
  bool Analysed = false;

  /// Analyses in the line the controls show; when it can be analysed, keeps
  /// the line and the verdict in the item. A refusal is shown in words and
  /// nothing is stored.
  void Analyse();
  /// Makes the alternative in `row` of the table the chosen valve and
  /// analyses it.
  void ApplyAlternative(int row);

 private:
  void BuildSystemBox(QFormLayout* form);
  void ShowInputs(const rInstalledInputs& inputs);
  /// The inputs the controls show, in calculation units; xError for a pump
  /// cell that is not a number.
  rInstalledInputs InputsShown() const;
  void ShowSystemFields();
  /// Works out, shows and keeps the analysis in `inputs`; false with the
  /// refusal shown when it cannot be made.
  bool Run(const rInstalledInputs& inputs);
  void Clear(const std::string& refusal);
  void Store();
  void DrawFlow();
  void DrawGain();
  void DrawSystem();
  void FillFit();
  void FillAlternatives();
  void ShowError(const std::string& text);
  double Difference(double kPa) const;
  double DifferenceToCalc(double value) const;
  double PressureShown(double kPa) const;
  double PressureToCalc(double value) const;

  xPageArgs args_;
  xApplyValve apply_;
  rInstalledRules rules_;
  xInstalledFlowUnit flowUnit_;
  std::string differenceUnit_, differenceName_, pressureUnit_;
  QFormLayout* form_ = nullptr;
  QLabel* lblSupply_;
  QLabel* lblStatic_;
  QLabel* lblLoss_;
  QLabel* lblLossDown_;
  QLabel* lblLossFlow_;
};
