#pragma once
// The "Installed Performance" window of the results page: the chosen valve's
// installed flow and gain in the line fitted from the item's conditions, the
// verdict in words and the alternatives, best first.
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "item/uPageArgs.h"
#include "sizing/uInstalledAlternatives.h"
#include "sizing/uInstalledItem.h"
#include "sizing/uInstalledRules.h"
#include "sizing/uInstalledVerdict.h"
#include "wizard/fChart.h"

class TfrmInstalledPerformance : public QDialog {
  Q_OBJECT

 public:
  /// Works the analysis out at once; throws its xError (no sized valve, a
  /// line the conditions cannot describe) before the window is shown.
  TfrmInstalledPerformance(QWidget* parent, const xPageArgs& args);

  TChart* chartFlow;      ///< installed and inherent flow over travel
  TChart* chartGain;      ///< installed gain over travel, the band and the conditions
  QLabel* lblVerdict;     ///< one sentence per broken rule and warning
  QTableWidget* gridAlternatives;
  QPushButton* btnClose;

  rInstalledItem Analysis;
  rInstalledVerdict Verdict;
  std::vector<rInstalledAlternative> Alternatives;

 private:
  void DrawFlow(const xPageArgs& args);
  void DrawGain(const rInstalledRules& rules);
  void FillAlternatives();
};
