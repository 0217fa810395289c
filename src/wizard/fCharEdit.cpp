#include "wizard/fCharEdit.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPushButton>
#include <QScatterSeries>
#include <QValueAxis>
#include <QVBoxLayout>

#include <cmath>

#include "platform/uErrors.h"
#include "platform/uUserDialogs.h"
#include "wizard/fCellGrid.h"
#include "wizard/fNumberEntry.h"

namespace {

constexpr int kHitPixels = 10;
constexpr int kRowHeight = 22;

std::unique_ptr<xGridObj> NumberCell() {
  auto cell = std::make_unique<xGridObj>(true, false);
  cell->SetSigFigs(3);
  return cell;
}

void SetCellValue(TCellGrid* grid, int row, int col, double value) {
  xGridObj* cell = grid->Cell(row, col);
  cell->SetValue(value);
  cell->modified = true;
}

}  // namespace

TfrmCharEdit::TfrmCharEdit(QWidget* owner, const xPageArgs& args)
    : QDialog(owner), Args(args), State(LoadCharEdit(args)) {
  setObjectName(QStringLiteral("TfrmCharEdit"));
  setWindowTitle(QStringLiteral("Characteristic"));
  BuildChart();
  BuildGrids();
  LayOut();
  ShowState();
  UseEntryDialogs(this, Args.Dialogs);
}

void TfrmCharEdit::BuildChart() {
  auto* chart = new QChart;
  chart->setTitle(QStringLiteral("Cv vs %Open"));
  chart->legend()->setVisible(false);
  chart->setBackgroundRoundness(0);
  chart->setAnimationOptions(QChart::NoAnimation);
  auto* axisX = new QValueAxis;
  axisX->setTitleText(QStringLiteral("% Open"));
  axisX->setRange(0, 100);
  axisX->setLabelFormat(QStringLiteral("%g"));
  auto* axisY = new QValueAxis;
  axisY->setTitleText(QStringLiteral("% Cv"));
  axisY->setRange(0, 100);  // the curve always runs from (0, 0) to (100, 100)
  axisY->setLabelFormat(QStringLiteral("%g"));
  chart->addAxis(axisX, Qt::AlignBottom);
  chart->addAxis(axisY, Qt::AlignLeft);
  Series1 = new QLineSeries;
  Series1->setPen(QPen(Qt::red, 2));
  chart->addSeries(Series1);
  Series1->attachAxis(axisX);
  Series1->attachAxis(axisY);
  Chart1 = new QChartView(chart, this);  // the view owns the chart, the chart its series
  Chart1->setObjectName(QStringLiteral("Chart1"));
  Chart1->setRenderHint(QPainter::Antialiasing);
  Chart1->setFixedSize(697, 385);
  Chart1->viewport()->installEventFilter(this);
  Chart1->viewport()->setMouseTracking(true);
}

QPointF TfrmCharEdit::ValueToPixel(const QPointF& value) const {
  const QPointF scene = Chart1->chart()->mapToScene(Chart1->chart()->mapToPosition(value, Series1));
  return Chart1->mapFromScene(scene);
}

QPointF TfrmCharEdit::PixelToValue(const QPointF& pixel) const {
  const QPointF item = Chart1->chart()->mapFromScene(Chart1->mapToScene(pixel.toPoint()));
  return Chart1->chart()->mapToValue(item, Series1);
}

void TfrmCharEdit::BuildGrids() {
  gridPoints = new TCellGrid(this);
  gridPoints->setObjectName(QStringLiteral("gridPoints"));
  gridPoints->SetHeading(0, 1, QStringLiteral("%Open"));
  gridPoints->SetHeading(0, 2, QStringLiteral("%Cv"));
  gridPoints->SetHeading(0, 0, QString());
  for (int row = 1; row <= static_cast<int>(State.Points.size()); ++row) {
    gridPoints->SetHeading(row, 0, QStringLiteral("TP%1").arg(row));
    gridPoints->SetCell(row, 1, NumberCell());
    gridPoints->SetCell(row, 2, NumberCell());
  }
  gridPercentCv = new TCellGrid(this);
  gridPercentCv->setObjectName(QStringLiteral("gridPercentCv"));
  gridPercentCv->setAccessibleName(QStringLiteral("Valve Cv"));
  gridPercentCv->SetCell(0, 0, NumberCell());
  const int widths[] = {30, 70, 70};
  for (int col = 0; col < 3; ++col) gridPoints->setColumnWidth(col, widths[col]);
  gridPercentCv->setColumnWidth(0, 70);
  for (TCellGrid* grid : {gridPoints, gridPercentCv}) {
    grid->horizontalHeader()->setVisible(false);
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    for (int row = 0; row < grid->rowCount(); ++row) grid->setRowHeight(row, kRowHeight);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    int width = 4;
    for (int col = 0; col < grid->columnCount(); ++col) width += grid->columnWidth(col);
    grid->setFixedSize(width, grid->rowCount() * kRowHeight + 4);
  }
  connect(gridPoints, &TCellGrid::CellEdited, this, &TfrmCharEdit::CellEdited);
  connect(gridPercentCv, &TCellGrid::CellEdited, this, [this](int, int) {
    SetPercentCv(State, gridPercentCv->Cell(0, 0)->val);
    ShowState();
  });

  chkCC1 = new QCheckBox(QStringLiteral("Cavitation Control"), this);
  chkCC1->setObjectName(QStringLiteral("chkCC1"));
  chkCC2 = new QCheckBox(QStringLiteral("Cavitation Control"), this);
  chkCC2->setObjectName(QStringLiteral("chkCC2"));
  chkCC1->setVisible(State.Sections() > 1);
  chkCC2->setVisible(State.Sections() > 2);
  connect(chkCC1, &QCheckBox::clicked, this, [this](bool checked) {
    SetCC1(State, checked);
    ShowState();
  });
  connect(chkCC2, &QCheckBox::clicked, this, [this](bool checked) {
    SetCC2(State, checked);
    ShowState();
  });
}

void TfrmCharEdit::LayOut() {
  btnOk = new QPushButton(QStringLiteral("Ok"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  connect(btnOk, &QPushButton::clicked, this, &TfrmCharEdit::OkClicked);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  // The check boxes stand beside the rows of the first and second turning point.
  auto* boxes = new QVBoxLayout;
  boxes->setSpacing(0);
  boxes->setContentsMargins(0, 2, 0, 0);
  boxes->addSpacing(kRowHeight);
  for (QCheckBox* box : {chkCC1, chkCC2}) {
    box->setFixedHeight(kRowHeight);
    boxes->addWidget(box);
  }
  boxes->addStretch();

  auto* points = new QHBoxLayout;
  points->addWidget(gridPoints, 0, Qt::AlignTop);
  points->addLayout(boxes);
  points->addStretch();

  auto* percent = new QHBoxLayout;
  percent->addWidget(new QLabel(QStringLiteral("Valve Cv"), this));
  percent->addWidget(gridPercentCv);
  percent->addWidget(new QLabel(QStringLiteral("% of Maximum Cv"), this));
  percent->addStretch();

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Chart1);
  auto* below = new QHBoxLayout;
  below->addLayout(points);
  auto* right = new QVBoxLayout;
  right->addLayout(percent);
  right->addStretch();
  right->addLayout(buttons);
  below->addLayout(right);
  layout->addLayout(below);
}

void TfrmCharEdit::ShowState() {
  for (int row = 1; row <= static_cast<int>(State.Points.size()); ++row) {
    SetCellValue(gridPoints, row, 1, State.Points[row - 1].Open);
    SetCellValue(gridPoints, row, 2, State.Points[row - 1].Cv);
  }
  SetCellValue(gridPercentCv, 0, 0, State.PercentCv);
  gridPoints->RefreshCells();
  gridPercentCv->RefreshCells();
  chkCC1->setChecked(State.CC1);
  chkCC2->setChecked(State.CC2);
  DrawCurve();
}

void TfrmCharEdit::DrawCurve() {
  QList<QPointF> line{{0, 0}};
  for (const rTurningPoint& p : State.Points) line.append({p.Open, p.Cv});
  line.append({100, 100});
  Series1->replace(line);
  QChart* chart = Chart1->chart();
  for (QScatterSeries* series : Series2) {
    chart->removeSeries(series);
    delete series;
  }
  Series2.clear();
  for (std::size_t i = 0; i < State.Points.size(); ++i) {
    auto* series = new QScatterSeries;
    series->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    series->setMarkerSize(8);
    series->setColor(Qt::black);
    series->append(State.Points[i].Open, State.Points[i].Cv);
    series->setPointLabelsFormat(QStringLiteral("TP%1").arg(i + 1));
    series->setPointLabelsVisible(true);
    series->setPointLabelsClipping(false);
    chart->addSeries(series);
    for (QAbstractAxis* axis : chart->axes()) series->attachAxis(axis);
    Series2.push_back(series);
  }
}

void TfrmCharEdit::CellEdited(int row, int col) {
  if (row < 1 || row > static_cast<int>(State.Points.size())) return;
  // Typed coordinates are taken as they are; "Ok" checks the sections.
  const double value = gridPoints->Cell(row, col)->val;
  (col == 1 ? State.Points[row - 1].Open : State.Points[row - 1].Cv) = value;
  DrawCurve();
}

void TfrmCharEdit::PointerMoved(const QPoint& at) {
  if (move && movingPoint > 0) {
    const QPointF start = PixelToValue(StartScreenP);
    const QPointF now = PixelToValue(at);
    DragTurningPoint(State, movingPoint - 1, StartP_x, StartP_y, now.x() - start.x(),
                     now.y() - start.y());
    ShowState();
    return;
  }
  movingPoint = 0;
  for (std::size_t i = 0; i < State.Points.size(); ++i) {
    const QPointF p = ValueToPixel({State.Points[i].Open, State.Points[i].Cv});
    if (std::fabs(at.x() - p.x()) < kHitPixels && std::fabs(at.y() - p.y()) < kHitPixels) {
      movingPoint = static_cast<int>(i) + 1;
      break;
    }
  }
  Chart1->viewport()->setCursor(movingPoint ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TfrmCharEdit::PointerPressed(const QPoint& at) {
  if (movingPoint == 0) return;
  move = true;
  StartScreenP = at;
  StartP_x = State.Points[movingPoint - 1].Open;
  StartP_y = State.Points[movingPoint - 1].Cv;
}

void TfrmCharEdit::PointerReleased() { move = false; }

bool TfrmCharEdit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Chart1->viewport()) {
    switch (event->type()) {
      case QEvent::MouseMove:
        PointerMoved(static_cast<QMouseEvent*>(event)->position().toPoint());
        return true;
      case QEvent::MouseButtonPress:
        PointerPressed(static_cast<QMouseEvent*>(event)->position().toPoint());
        return true;
      case QEvent::MouseButtonRelease:
        PointerReleased();
        return true;
      default:
        break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmCharEdit::SaveCharacteristic() { SaveCharEdit(Args, State); }

void TfrmCharEdit::OkClicked() {
  try {
    SaveCharacteristic();
    accept();
  } catch (const xError& error) {
    if (Args.Dialogs)
      Args.Dialogs->MessageBox(xMessageKind::Error, error.what(), {xDialogButton::Ok});
  }
}
