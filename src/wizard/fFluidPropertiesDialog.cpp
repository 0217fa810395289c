#include "wizard/fFluidPropertiesDialog.h"

#include <QChart>
#include <QChartView>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include "item/uGridObj.h"
#include "wizard/fCellGrid.h"
#include "wizard/fNumberEntry.h"
#include "platform/uNumberFormat.h"
#include "platform/uUserDialogs.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TFluidPropertiesDialog::TFluidPropertiesDialog(QWidget* owner, const xPageArgs& args,
                                               const xFluidChoice& fluid, bool gas,
                                               const std::string& press, const std::string& temp)
    : QDialog(owner), args_(args), fluid_(fluid), gas_(gas), press_(press), temp_(temp) {
  setObjectName(gas ? QStringLiteral("TfrmGasProperties") : QStringLiteral("TfrmLiquidProperties"));
  setWindowTitle(gas ? QStringLiteral("Gas Properties") : QStringLiteral("Liquid Properties"));
  resize(560, 420);

  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));

  auto* general = new QWidget(PageControl);
  auto* generalLayout = new QVBoxLayout(general);
  const QStringList captions =
      gas ? QStringList{QStringLiteral("Name"), QStringLiteral("Critical Temperature"),
                        QStringLiteral("Critical Pressure"), QStringLiteral("Specific Heat Ratio"),
                        QStringLiteral("Molecular Mass")}
          : QStringList{QStringLiteral("Name"), QStringLiteral("Critical Temperature"),
                        QStringLiteral("Critical Pressure")};
  gridGeneral = new TCellGrid(general);
  gridGeneral->setObjectName(QStringLiteral("gridGeneral"));
  gridGeneral->setRowCount(static_cast<int>(captions.size()));
  gridGeneral->setColumnCount(3);
  gridGeneral->setColumnWidth(0, 170);
  gridGeneral->setColumnWidth(1, 170);
  gridGeneral->setColumnWidth(2, 90);
  const xFluidConstants constants = FluidConstants(fluid);
  const double values[] = {0, constants.critt, constants.critp, constants.gamma, constants.mw};
  for (int row = 0; row < captions.size(); ++row) {
    gridGeneral->SetHeading(row, 0, captions[row]);
    if (row == 0) {
      gridGeneral->SetTextCell(row, 1, Q(constants.name));
    } else {
      auto cell = std::make_unique<xGridObj>(true, false);
      cell->SetValue(values[row]);
      gridGeneral->SetCell(row, 1, std::move(cell));
    }
    gridGeneral->SetHeading(row, 2, row == 1 ? Q(temp) : row == 2 ? Q(press) : QString());
  }
  generalLayout->addWidget(gridGeneral);
  PageControl->addTab(general, QStringLiteral("General"));

  const auto charts =
      gas ? GasCharts(args, fluid.Record.base, press, temp) : LiquidCharts(args, fluid.Record.base, press, temp);
  for (const xPropertyChart& chart : charts) AddChart(chart);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
  QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  ok->setObjectName(QStringLiteral("btnOk"));
  cancel->setObjectName(QStringLiteral("btnCancel"));
  cancel->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &TFluidPropertiesDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl);
  layout->addWidget(buttons);
  UseEntryDialogs(this, args_.Dialogs);
}

void TFluidPropertiesDialog::AddChart(const xPropertyChart& chart) {
  auto* series = new QLineSeries;
  for (const auto& [x, y] : chart.points) series->append(x, y);
  auto* plot = new QChart;
  plot->legend()->hide();
  plot->addSeries(series);
  auto* xAxis = new QValueAxis;
  xAxis->setTitleText(Q(chart.xTitle));
  auto* yAxis = new QValueAxis;
  yAxis->setTitleText(Q(chart.yTitle));
  yAxis->setLabelFormat(QStringLiteral("%.3g"));
  plot->addAxis(xAxis, Qt::AlignBottom);
  plot->addAxis(yAxis, Qt::AlignLeft);
  series->attachAxis(xAxis);
  series->attachAxis(yAxis);
  auto* view = new QChartView(plot, PageControl);
  view->setRenderHint(QPainter::Antialiasing);
  PageControl->addTab(view, Q(chart.tab));
}

xFluidConstants TFluidPropertiesDialog::Constants() const {
  xFluidConstants constants;
  constants.name = gridGeneral->item(0, 1)->text().toStdString();
  const auto value = [this](int row) { return gridGeneral->Cell(row, 1)->val; };
  constants.critt = value(1);
  constants.critp = value(2);
  if (gas_) {
    constants.gamma = value(3);
    constants.mw = value(4);
  }
  return constants;
}

xFluidRecord TFluidPropertiesDialog::Record() const { return ModifiedFluid(fluid_, Constants()); }

void TFluidPropertiesDialog::accept() {
  const std::string refusal = CheckFluidConstants(fluid_, Constants(), temp_, press_, args_.Units);
  if (!refusal.empty()) {
    if (args_.Dialogs) args_.Dialogs->MessageBox(xMessageKind::Information, refusal, {xDialogButton::Ok});
    return;
  }
  QDialog::accept();
}
