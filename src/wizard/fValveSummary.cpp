#include "wizard/fValveSummary.h"

#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineSeries>
#include <QValueAxis>
#include <QVBoxLayout>

#include "platform/uErrors.h"
#include "platform/uUserDialogs.h"
#include "wizard/fNumberEntry.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

enum CvRow { cvStandard, cvCombo, cvActual };

std::unique_ptr<xGridObj> Number(double value, bool editable) {
  auto cell = std::make_unique<xGridObj>(editable, editable);
  cell->SetValue(value);
  return cell;
}

/// A one-column grid of labelled rows.
TCellGrid* RowGrid(QWidget* parent, const QStringList& labels) {
  auto* grid = new TCellGrid(parent);
  grid->setRowCount(labels.size());
  grid->setColumnCount(1);
  grid->setVerticalHeaderLabels(labels);
  grid->verticalHeader()->setVisible(true);
  grid->horizontalHeader()->setStretchLastSection(true);
  grid->setFixedHeight(grid->verticalHeader()->defaultSectionSize() * labels.size() + 4);
  return grid;
}

QChartView* CurveChart(const QString& title, const QString& axis, const rCurvePoints& points,
                       double low, double high, QWidget* parent) {
  auto* series = new QLineSeries;
  for (std::size_t i = 0; i < points.Open.size(); ++i) series->append(points.Open[i], points.Value[i]);
  auto* chart = new QChart;
  chart->addSeries(series);
  chart->setTitle(title);
  chart->legend()->hide();
  auto* x = new QValueAxis;
  x->setRange(0, 100);
  x->setTitleText(QStringLiteral("% Open"));
  auto* y = new QValueAxis;
  y->setRange(low, high);
  y->setTitleText(axis);
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  series->attachAxis(x);
  series->attachAxis(y);
  auto* view = new QChartView(chart, parent);
  view->setMinimumSize(280, 200);
  return view;
}

}  // namespace

TValveSummary::TValveSummary(QWidget* parent, const xPageArgs& arguments)
    : QDialog(parent), Args(arguments), Summary(LoadValveSummary(arguments)) {
  setObjectName(QStringLiteral("TValveSummary"));
  setWindowTitle(QStringLiteral("Valve Summary"));
  PageControl1 = new QTabWidget(this);
  PageControl1->addTab(GeneralTab(), QStringLiteral("General"));
  PageControl1->addTab(ChartsTab(), QStringLiteral("Characteristics"));
  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  CancelBtn->setDefault(true);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl1);
  layout->addLayout(buttons);
  UseEntryDialogs(this, Args.Dialogs);
}

QWidget* TValveSummary::GeneralTab() {
  auto* tab = new QWidget;
  const rValveSummary& s = Summary;
  const QString distance = Q(s.DistanceUnit), cv = Q(s.CvUnit);

  auto* general = new QGroupBox(QStringLiteral("General"), tab);
  gridValve = RowGrid(general, {"Model"});
  gridValve->SetTextCell(0, 0, Q(s.Model));
  listVlvSize = new QComboBox(general);
  for (const std::string& size : s.Sizes) listVlvSize->addItem(Q(size));
  listVlvSize->setCurrentIndex(std::max(0, listVlvSize->findText(Q(s.Size))));
  lblStages = new QLabel(Q(s.Stages), general);
  auto* g = new QGridLayout(general);
  g->addWidget(gridValve, 0, 0, 1, 2);
  g->addWidget(new QLabel(QStringLiteral("Size"), general), 1, 0);
  g->addWidget(listVlvSize, 1, 1);
  g->addWidget(new QLabel(QStringLiteral("Stages"), general), 2, 0);
  g->addWidget(lblStages, 2, 1);

  auto* actuator = new QGroupBox(QStringLiteral("Actuator"), tab);
  listStdActuator = new QComboBox(actuator);
  for (const std::string& size : s.Actuators) listStdActuator->addItem(Q(size));
  listStdActuator->setCurrentIndex(listStdActuator->findText(Q(s.StdActuator)));
  gridActuator = RowGrid(actuator, {"Stroke (" + distance + ")", "Seat Diameter (" + distance + ")",
                                    "Stem Diameter (" + distance + ")",
                                    "PB Stem Diameter (" + distance + ")",
                                    "PB Sleeve Diameter (" + distance + ")"});
  const double dims[] = {s.Stroke, s.SeatDia, s.StemDia, s.PBStemDia, s.PBSleeveDia};
  for (int r = 0; r < 5; ++r) gridActuator->SetCell(r, 0, Number(dims[r], s.Bespoke));
  auto* a = new QVBoxLayout(actuator);
  auto* stdRow = new QHBoxLayout;
  stdRow->addWidget(new QLabel(QStringLiteral("Standard Actuator"), actuator));
  stdRow->addWidget(listStdActuator);
  a->addLayout(stdRow);
  a->addWidget(gridActuator);

  auto* cvs = new QGroupBox(QStringLiteral("Cv"), tab);
  gridCv = RowGrid(cvs, {"Standard " + cv, "Combo Trim " + cv, "Actual " + cv});
  gridCv->SetCell(cvStandard, 0, Number(s.StandardCv, s.Bespoke));
  gridCv->SetCell(cvCombo, 0, Number(s.ComboTrimCv, s.Bespoke && s.ComboTrim));
  gridCv->SetCell(cvActual, 0, Number(s.ActualCv, false));
  (new QVBoxLayout(cvs))->addWidget(gridCv);
  connect(gridCv, &TCellGrid::CellEdited, this, [this](int row, int) {
    if (row != cvActual) RecomputeActual();
  });

  auto* misc = new QGroupBox(QStringLiteral("Miscellaneous"), tab);
  const bool liquid = s.Phase == "Liquid";
  gridMisc = liquid ? RowGrid(misc, {"Fi Factor", "Maximum Power (" + Q(s.PowerUnit) + ")",
                                     "Acoustic Efficiency"})
                    : RowGrid(misc, {"Maximum Power (" + Q(s.PowerUnit) + ")"});
  if (liquid) {
    gridMisc->SetCell(0, 0, Number(s.FiFactor, s.Bespoke));
    gridMisc->SetCell(1, 0, Number(s.MaxPower, s.Bespoke));
    gridMisc->SetCell(2, 0, Number(s.AcousticEfficiency, s.Bespoke));
  } else {
    gridMisc->SetCell(0, 0, Number(s.MaxPower, s.Bespoke));
  }
  (new QVBoxLayout(misc))->addWidget(gridMisc);

  for (QGroupBox* box : {general, actuator, cvs, misc}) box->setEnabled(s.Bespoke);
  for (TCellGrid* grid : {gridValve, gridActuator, gridCv, gridMisc}) grid->RefreshCells();
  auto* layout = new QGridLayout(tab);
  layout->addWidget(general, 0, 0);
  layout->addWidget(actuator, 0, 1);
  layout->addWidget(cvs, 1, 0);
  layout->addWidget(misc, 1, 1);
  return tab;
}

QWidget* TValveSummary::ChartsTab() {
  auto* tab = new QWidget;
  auto* layout = new QGridLayout(tab);
  layout->addWidget(CurveChart("Characteristic", "% Cv", ValveCurve(Args, "characteristic"), -1,
                               101, tab), 0, 0);
  layout->addWidget(CurveChart("Fl", "Fl", ValveCurve(Args, "fl"), -0.01, 1.01, tab), 0, 1);
  layout->addWidget(CurveChart("Fd", "Fd", ValveCurve(Args, "fd"), -0.01, 1.01, tab), 1, 0);
  if (Summary.Phase != "Liquid")
    layout->addWidget(CurveChart("Xt", "Xt", ValveCurve(Args, "xt"), -0.01, 1.01, tab), 1, 1);
  return tab;
}

void TValveSummary::RecomputeActual() {
  xGridObj* actual = gridCv->Cell(cvActual, 0);
  actual->SetValue(ActualCv(Args, gridCv->Cell(cvStandard, 0)->val, gridCv->Cell(cvCombo, 0)->val));
  gridCv->RefreshCells();
}

void TValveSummary::OKBtnClick() {
  rValveSummary s = Summary;
  s.Model = gridValve->item(0, 0) ? gridValve->item(0, 0)->text().toStdString() : s.Model;
  s.Size = listVlvSize->currentText().toStdString();
  s.StdActuator = listStdActuator->currentText().toStdString();
  double* dims[] = {&s.Stroke, &s.SeatDia, &s.StemDia, &s.PBStemDia, &s.PBSleeveDia};
  for (int r = 0; r < 5; ++r) *dims[r] = gridActuator->Cell(r, 0)->val;
  s.StandardCv = gridCv->Cell(cvStandard, 0)->val;
  s.ComboTrimCv = gridCv->Cell(cvCombo, 0)->val;
  s.ActualCv = gridCv->Cell(cvActual, 0)->val;
  if (s.Phase == "Liquid") {
    s.FiFactor = gridMisc->Cell(0, 0)->val;
    s.MaxPower = gridMisc->Cell(1, 0)->val;
    s.AcousticEfficiency = gridMisc->Cell(2, 0)->val;
  } else {
    s.MaxPower = gridMisc->Cell(0, 0)->val;
  }
  try {
    WriteBespoke(Args, s);
    accept();
  } catch (const xError& error) {
    if (Args.Dialogs) Args.Dialogs->MessageBox(xMessageKind::Error, error.what(), {xDialogButton::Ok});
  }
}
