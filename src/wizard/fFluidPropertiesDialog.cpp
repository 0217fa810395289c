#include "wizard/fFluidPropertiesDialog.h"

#include <QChart>
#include <QChartView>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include "item/uGridObj.h"
#include "platform/uNumberFormat.h"
#include "platform/uUserDialogs.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

constexpr int kActualRole = Qt::UserRole + 1;

/// The editor of a numeric constant shows the full value.
class TConstantDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (line && index.row() > 0)
      line->setText(index.data(kActualRole).toString());
    else
      QStyledItemDelegate::setEditorData(editor, index);
  }
};

/// Shows a constant to 3 significant figures, keeping the full value.
void ShowConstant(QTableWidgetItem* item, double value) {
  xGridObj shown(true, false);
  shown.SetValue(value);
  item->setText(Q(shown.Display()));
  item->setData(kActualRole, Q(shown.Actual()));
}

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
  gridGeneral = new QTableWidget(static_cast<int>(captions.size()), 3, general);
  gridGeneral->setObjectName(QStringLiteral("gridGeneral"));
  gridGeneral->setItemDelegate(new TConstantDelegate(gridGeneral));
  gridGeneral->horizontalHeader()->setVisible(false);
  gridGeneral->verticalHeader()->setVisible(false);
  gridGeneral->setColumnWidth(0, 170);
  gridGeneral->setColumnWidth(1, 170);
  gridGeneral->setColumnWidth(2, 90);
  const xFluidConstants constants = FluidConstants(fluid);
  const double values[] = {0, constants.critt, constants.critp, constants.gamma, constants.mw};
  for (int row = 0; row < captions.size(); ++row) {
    auto* caption = new QTableWidgetItem(captions[row]);
    caption->setFlags(Qt::ItemIsEnabled);
    gridGeneral->setItem(row, 0, caption);
    auto* value = new QTableWidgetItem;
    if (row == 0)
      value->setText(Q(constants.name));
    else
      ShowConstant(value, values[row]);
    gridGeneral->setItem(row, 1, value);
    auto* unit = new QTableWidgetItem(row == 1 ? Q(temp) : row == 2 ? Q(press) : QString());
    unit->setFlags(Qt::ItemIsEnabled);
    gridGeneral->setItem(row, 2, unit);
  }
  // Typing that is not a number leaves a constant as it was.
  connect(gridGeneral, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (item->column() != 1 || item->row() == 0) return;
    const QSignalBlocker block(gridGeneral);
    double typed;
    if (TryTextToFloat(item->text().toStdString(), typed))
      ShowConstant(item, typed);
    else
      ShowConstant(item, TextToFloat(item->data(kActualRole).toString().toStdString()));
  });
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
  const auto value = [this](int row) {
    return TextToFloat(gridGeneral->item(row, 1)->data(kActualRole).toString().toStdString());
  };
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
