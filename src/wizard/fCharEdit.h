#pragma once
// The characteristic editor: the turning points of an editable inherent
// characteristic, dragged on the chart or typed into the grid, the sections
// served by cavitation control, and the usable share of the catalogue Cv.
// What it does to the item is in uCharEdit.
#include <QDialog>
#include <QPoint>

#include <vector>

#include "item/uPageArgs.h"
#include "wizard/uCharEdit.h"

class QChartView;
class QCheckBox;
class QLineSeries;
class QPushButton;
class QScatterSeries;
class TCellGrid;

class TfrmCharEdit : public QDialog {
  Q_OBJECT

 public:
  /// Loads the item's characteristic. Throws "Error finding characteristic
  /// data." without one, and the curve errors for a malformed one.
  TfrmCharEdit(QWidget* owner, const xPageArgs& args);

  /// Writes the characteristic and its factors into the item. Throws xError
  /// for sections that do not rise; nothing is written then.
  void SaveCharacteristic();

  // The pointer on the chart, in the chart view's pixels.
  void PointerMoved(const QPoint& at);
  void PointerPressed(const QPoint& at);
  void PointerReleased();

  xPageArgs Args;
  xCharEditState State;
  QChartView* Chart1 = nullptr;
  QLineSeries* Series1 = nullptr;
  /// The turning points, one marker series each so that each carries its label "TP%d".
  std::vector<QScatterSeries*> Series2;
  /// Where a point (%Open, %Cv) lies in the chart view's pixels, and back.
  QPointF ValueToPixel(const QPointF& value) const;
  QPointF PixelToValue(const QPointF& pixel) const;
  TCellGrid* gridPoints = nullptr;
  TCellGrid* gridPercentCv = nullptr;
  QCheckBox* chkCC1 = nullptr;
  QCheckBox* chkCC2 = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;
  /// Row (from 1) of the turning point under the pointer or being dragged; 0 for none.
  int movingPoint = 0;
  bool move = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildChart();
  void BuildGrids();
  void LayOut();
  /// Shows the state in the grids, check boxes and chart.
  void ShowState();
  void DrawCurve();
  void CellEdited(int row, int col);
  void OkClicked();

  QPoint StartScreenP;
  double StartP_x = 0, StartP_y = 0;
};
