#include "wizard/fProcessPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "item/uGridObj.h"
#include "platform/uErrors.h"
#include "platform/uUserDialogs.h"
#include "wizard/fFluidPropertiesDialog.h"

namespace {

[[maybe_unused]] const bool registeredLiquid = RegisterPage(
    PageClass::ProcessLiquid,
    [](QWidget* owner, const xPageArgs& args) { return new TProcessPage_Liquid(owner, args); });
[[maybe_unused]] const bool registeredGas = RegisterPage(
    PageClass::ProcessGas,
    [](QWidget* owner, const xPageArgs& args) { return new TProcessPage_Gas(owner, args); });
[[maybe_unused]] const bool registeredTwoPhase = RegisterPage(
    PageClass::ProcessTwoPhase,
    [](QWidget* owner, const xPageArgs& args) { return new TProcessPage_TwoPhase(owner, args); });

/// The full value of a cell, shown by the editor.
constexpr int kActualRole = Qt::UserRole + 1;

const char* const kAttenuationHint =
    "The noise emitted from a valve is reduced by the presence of lagging. Most steam lines are "
    "lagged with thermal insulation to reduce heat loss – this does absorb some noise and the "
    "“noise attenuation” value is used to compensate for this factor. As a guide standard 50mm "
    "lagging reduced the noise by about 4 dBA.";

/// Opens the cell editor on the full value instead of the rounded one.
class TActualDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    if (auto* line = qobject_cast<QLineEdit*>(editor))
      line->setText(index.data(kActualRole).toString());
    else
      QStyledItemDelegate::setEditorData(editor, index);
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    if (auto* line = qobject_cast<QLineEdit*>(editor))
      model->setData(index, line->text(), Qt::EditRole);
  }
};

class LoadingScope {
 public:
  explicit LoadingScope(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
  ~LoadingScope() { flag_ = old_; }
  LoadingScope(const LoadingScope&) = delete;
  LoadingScope& operator=(const LoadingScope&) = delete;

 private:
  bool& flag_;
  bool old_;
};

QString Q(const std::string& text) { return QString::fromStdString(text); }

/// Shows one value in a grid item: rounded, the full value for the editor,
/// grey when it cannot be typed.
void ShowValue(QTableWidgetItem* item, const xProcessValue& value) {
  xGridObj shown(value.editable, false);
  shown.SetValue(value.val);
  shown.SetSigFigs(value.sigfig);
  item->setText(value.set ? Q(shown.Display()) : QString());
  item->setData(kActualRole, value.set ? Q(shown.Actual()) : QString());
  item->setFlags(value.editable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  item->setBackground(value.editable ? QBrush() : QBrush(QColor(0xe4, 0xe4, 0xe4)));
}

QTableWidgetItem* Fixed(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled);
  return item;
}

QComboBox* Combo(const char* name, QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  return box;
}

void Fill(QComboBox* box, const std::vector<std::string>& names, const std::string& current) {
  box->clear();
  for (const std::string& name : names) box->addItem(Q(name));
  box->setCurrentIndex(box->findText(Q(current), Qt::MatchExactly));
}

void FitHeight(QTableWidget* grid) {
  int height = grid->horizontalHeader()->isVisible() ? grid->horizontalHeader()->sizeHint().height() : 0;
  height += 2 * grid->frameWidth();
  for (int row = 0; row < grid->rowCount(); ++row) height += grid->rowHeight(row);
  grid->setFixedHeight(height);
}

}  // namespace

TProcessPage::TProcessPage(QWidget* owner, const xPageArgs& arguments, xProcessKind kind)
    : TFramePage(owner, arguments), kind_(kind) {
  setObjectName(QString::fromLatin1(ProcessPageClass(kind)));
  number = 1;
  pPage = PageClass::AnalysisType;
  nPage = PageClass::ValveSpecs;
  pPageEnabled = true;
  nPageEnabled = true;
  details_ = std::make_unique<xProcessDetails>(Args, kind);
  BuildControls();
  {
    const LoadingScope loading(Loading);
    FillLists();
    ShowValues();
  }
  GridConditions->setFocus();
}

TProcessPage::~TProcessPage() = default;

template <class F>
void TProcessPage::Change(F&& change) {
  if (Loading) return;
  try {
    change();
  } catch (const std::exception& error) {
    if (Args.Dialogs) Args.Dialogs->MessageBox(xMessageKind::Error, error.what(), {xDialogButton::Ok});
  }
  const LoadingScope loading(Loading);
  FillLists();
  ShowValues();
}

void TProcessPage::BuildControls() {
  xProcessDetails& d = *details_;
  const auto& rows = d.Rows();

  GridConditions = new QTableWidget(static_cast<int>(rows.size()),
                                    kFirstCondition + static_cast<int>(d.Columns.size()), this);
  GridConditions->setObjectName(QStringLiteral("GridConditions"));
  GridConditions->setItemDelegate(new TActualDelegate(GridConditions));
  GridConditions->horizontalHeader()->setVisible(false);
  GridConditions->verticalHeader()->setVisible(false);
  GridConditions->setContextMenuPolicy(Qt::CustomContextMenu);
  GridConditions->setSelectionMode(QAbstractItemView::SingleSelection);
  for (const xProcessRow& row : rows) {
    GridConditions->setItem(row.row, 0, Fixed(QString::fromUtf8(row.caption)));
    GridConditions->setItem(row.row, 1, Fixed({}));
    GridConditions->setItem(row.row, 2, Fixed({}));
    if (row.override) {
      auto* box = new QCheckBox(QStringLiteral("Override"), GridConditions);
      box->setObjectName(QStringLiteral("chk_") + QString::fromLatin1(row.override));
      box->setProperty("element", QString::fromLatin1(row.override));
      GridConditions->setCellWidget(row.row, 2, box);
      overrides_.push_back(box);
      connect(box, &QCheckBox::toggled, this, [this, box](bool checked) {
        Change([&] { details_->SetOverride(box->property("element").toString().toStdString(), checked); });
      });
    }
    if (row.kind == xRowKind::Caption || row.kind == xRowKind::Title) {
      QFont bold = GridConditions->item(row.row, 0)->font();
      bold.setBold(true);
      GridConditions->item(row.row, 0)->setFont(bold);
    }
  }
  GridConditions->setColumnWidth(0, 150);
  GridConditions->setColumnWidth(1, 70);
  GridConditions->setColumnWidth(2, 90);
  FitHeight(GridConditions);
  connect(GridConditions, &QTableWidget::cellChanged, this, &TProcessPage::CellChanged);
  connect(GridConditions, &QTableWidget::currentCellChanged, this,
          [this](int row, int column) { CellEntered(row, column); });
  connect(GridConditions, &QWidget::customContextMenuRequested, this, &TProcessPage::ShowMenu);

  chkConvert = new QCheckBox(QStringLiteral("Convert units"), this);
  chkConvert->setObjectName(QStringLiteral("chkConvert"));
  connect(chkConvert, &QCheckBox::toggled, this,
          [this](bool checked) { Change([&] { details_->SetConvert(checked); }); });
  chkPressureDrop = new QCheckBox(QStringLiteral("Pressure Drop"), this);
  chkPressureDrop->setObjectName(QStringLiteral("chkPressureDrop"));
  connect(chkPressureDrop, &QCheckBox::toggled, this,
          [this](bool checked) { Change([&] { details_->SetPressureDrop(checked); }); });
  if (kind_ == xProcessKind::Gas) {
    chkSaturated = new QCheckBox(QStringLiteral("Saturated"), this);
    chkSaturated->setObjectName(QStringLiteral("chkSaturated"));
    connect(chkSaturated, &QCheckBox::toggled, this,
            [this](bool checked) { Change([&] { details_->SetSaturated(checked); }); });
  }

  // Fluids, with the property buttons.
  auto* fluids = new QGroupBox(QStringLiteral("Fluid"), this);
  auto* fluidLayout = new QGridLayout(fluids);
  const auto fluidRow = [&](const char* caption, QComboBox*& list, QPushButton*& button, bool gas,
                            const char* listName, const char* buttonName) {
    const int r = fluidLayout->rowCount();
    list = Combo(listName, fluids);
    list->setMinimumWidth(170);
    button = new QPushButton(QStringLiteral("···"), fluids);
    button->setObjectName(QString::fromLatin1(buttonName));
    button->setFixedWidth(32);
    fluidLayout->addWidget(new QLabel(QString::fromLatin1(caption), fluids), r, 0);
    fluidLayout->addWidget(list, r, 1);
    fluidLayout->addWidget(button, r, 2);
    connect(list, &QComboBox::textActivated, this, [this, gas](const QString& name) {
      Change([&] { details_->ChangeFluid(gas, name.toStdString()); });
    });
    connect(button, &QPushButton::clicked, this, [this, gas] { OpenProperties(gas); });
  };
  if (kind_ != xProcessKind::Gas)
    fluidRow("Liquid", LookupFluid, btnLiquidProperties,
             false, "LookupFluid", kind_ == xProcessKind::Liquid ? "SpeedButton1" : "btnLiquidProperties");
  if (kind_ == xProcessKind::Gas)
    fluidRow("Gas", LookupFluid, btnGasProperties, true, "LookupFluid", "btnGasProperties");
  if (kind_ == xProcessKind::TwoPhase)
    fluidRow("Gas", LookupGas, btnGasProperties, true, "LookupGas", "btnGasProperties");

  // Units.
  auto* unitsBox = new QGroupBox(QStringLiteral("Units"), this);
  auto* unitLayout = new QGridLayout(unitsBox);
  const auto unitRow = [&](const char* caption, QComboBox*& list, const char* name, auto handler) {
    const int r = unitLayout->rowCount();
    list = Combo(name, unitsBox);
    unitLayout->addWidget(new QLabel(QString::fromLatin1(caption), unitsBox), r, 0);
    unitLayout->addWidget(list, r, 1);
    connect(list, &QComboBox::textActivated, this, [this, handler](const QString& unit) {
      Change([&] { (details_.get()->*handler)(unit.toStdString()); });
    });
  };
  unitRow("Pressure", LookupPressure, "LookupPressure", &xProcessDetails::ChangePressureUnit);
  unitRow("Temperature", LookupTemp, "LookupTemp", &xProcessDetails::ChangeTempUnit);
  if (kind_ == xProcessKind::Gas) {
    unitRow("Flow", LookupFlow, "LookupFlow", &xProcessDetails::ChangeGasFlowUnit);
  } else {
    unitRow(kind_ == xProcessKind::TwoPhase ? "Liquid Flow" : "Flow", LookupFlow,
            kind_ == xProcessKind::TwoPhase ? "LookupLiquidFlow" : "LookupFlow",
            &xProcessDetails::ChangeLiquidFlowUnit);
  }
  if (kind_ == xProcessKind::TwoPhase)
    unitRow("Gas Flow", LookupGasFlow, "LookupGasFlow", &xProcessDetails::ChangeGasFlowUnit);
  unitLayout->addWidget(chkConvert, unitLayout->rowCount(), 0, 1, 2);

  // Pipes.
  auto* pipes = new QGroupBox(QStringLiteral("Pipe"), this);
  auto* pipeLayout = new QGridLayout(pipes);
  LookupPipeIn = Combo("LookupPipeIn", pipes);
  LookupScheduleIn = Combo("LookupScheduleIn", pipes);
  LookupPipeOut = Combo("LookupPipeOut", pipes);
  LookupScheduleOut = Combo("LookupScheduleOut", pipes);
  pipeLayout->addWidget(new QLabel(QStringLiteral("Inlet"), pipes), 0, 0);
  pipeLayout->addWidget(LookupPipeIn, 0, 1);
  pipeLayout->addWidget(LookupScheduleIn, 0, 2);
  pipeLayout->addWidget(new QLabel(QStringLiteral("Outlet"), pipes), 1, 0);
  pipeLayout->addWidget(LookupPipeOut, 1, 1);
  pipeLayout->addWidget(LookupScheduleOut, 1, 2);
  const auto pipeHandler = [this](QComboBox* list, void (xProcessDetails::*handler)(const std::string&)) {
    connect(list, &QComboBox::textActivated, this, [this, handler](const QString& text) {
      Change([&] { (details_.get()->*handler)(text.toStdString()); });
    });
  };
  pipeHandler(LookupPipeIn, &xProcessDetails::ChangePipeInSize);
  pipeHandler(LookupScheduleIn, &xProcessDetails::ChangePipeInSchedule);
  pipeHandler(LookupPipeOut, &xProcessDetails::ChangePipeOutSize);
  pipeHandler(LookupScheduleOut, &xProcessDetails::ChangePipeOutSchedule);

  // Noise and atmosphere.
  auto* noise = new QGroupBox(QStringLiteral("Noise"), this);
  auto* noiseLayout = new QGridLayout(noise);
  gridNoise = new QTableWidget(2, 2, noise);
  gridNoise->setObjectName(QStringLiteral("gridNoise"));
  gridNoise->setItemDelegate(new TActualDelegate(gridNoise));
  gridNoise->horizontalHeader()->setVisible(false);
  gridNoise->verticalHeader()->setVisible(false);
  gridNoise->setItem(0, 0, Fixed(QStringLiteral("Max. Noise (dBA)")));
  gridNoise->setItem(1, 0,
                     Fixed(kind_ == xProcessKind::TwoPhase ? QStringLiteral("Noise Attenuation due to Insulation")
                                                           : QStringLiteral("Noise Attenuation (dBA)")));
  gridNoise->item(1, 0)->setToolTip(QString::fromUtf8(kAttenuationHint));
  gridNoise->setColumnWidth(0, 230);
  gridNoise->setColumnWidth(1, 70);
  gridNoise->setFixedWidth(306);
  FitHeight(gridNoise);
  connect(gridNoise, &QTableWidget::cellChanged, this, [this](int row, int column) {
    if (Loading || column != 1) return;
    const std::string text = gridNoise->item(row, column)->text().toStdString();
    Change([&] { details_->TypeNoise(row, text); });
  });
  listNoiseDistance = Combo("listNoiseDistance", noise);
  listNoiseDistance->addItems({QStringLiteral("1m"), QStringLiteral("2m"), QStringLiteral("3m"),
                               QStringLiteral("4m")});
  connect(listNoiseDistance, &QComboBox::activated, this,
          [this](int index) { Change([&] { details_->SetNoiseDistance(index + 1); }); });
  gridAtmPress = new QTableWidget(1, 1, noise);
  gridAtmPress->setObjectName(QStringLiteral("gridAtmPress"));
  gridAtmPress->setItemDelegate(new TActualDelegate(gridAtmPress));
  gridAtmPress->horizontalHeader()->setVisible(false);
  gridAtmPress->verticalHeader()->setVisible(false);
  gridAtmPress->setColumnWidth(0, 70);
  gridAtmPress->setFixedWidth(74);
  FitHeight(gridAtmPress);
  connect(gridAtmPress, &QTableWidget::cellChanged, this, [this](int, int) {
    if (Loading) return;
    const std::string text = gridAtmPress->item(0, 0)->text().toStdString();
    Change([&] { details_->TypeAtmPressure(text); });
  });
  lblPAtm = new QLabel(noise);
  lblPAtm->setObjectName(QStringLiteral("lblPAtm"));
  noiseLayout->addWidget(gridNoise, 0, 0, 1, 3);
  noiseLayout->addWidget(new QLabel(QStringLiteral("Noise Distance"), noise), 1, 0);
  noiseLayout->addWidget(listNoiseDistance, 1, 1);
  noiseLayout->addWidget(new QLabel(QStringLiteral("Atmospheric Pressure"), noise), 2, 0);
  noiseLayout->addWidget(gridAtmPress, 2, 1);
  noiseLayout->addWidget(lblPAtm, 2, 2);
  if (kind_ == xProcessKind::TwoPhase)
    noiseLayout->addWidget(
        new QLabel(QStringLiteral("Insulation attenuates about 2 dBA per inch (25 mm)."), noise), 3, 0, 1, 3);

  PopupMenu1 = new QMenu(this);

  auto* options = new QHBoxLayout;
  options->addWidget(chkPressureDrop);
  if (chkSaturated) options->addWidget(chkSaturated);
  options->addStretch(1);

  auto* layout = new QGridLayout(this);
  layout->addWidget(fluids, 0, 0);
  layout->addWidget(unitsBox, 0, 1);
  layout->addWidget(noise, 0, 2, 2, 1, Qt::AlignTop);
  layout->addWidget(pipes, 1, 0, 1, 2);
  layout->addLayout(options, 2, 0, 1, 3);
  layout->addWidget(GridConditions, 3, 0, 1, 3);
  layout->setRowStretch(4, 1);
  layout->setColumnStretch(3, 1);
}

void TProcessPage::ShowFluidList(QComboBox* box, const xFluidChoice& fluid) {
  Fill(box, fluid.Names, fluid.Selected);
  // A modified fluid is listed in blue under its own name.
  for (int i = 0; i < box->count(); ++i)
    box->setItemData(i,
                     fluid.Record.modified && box->itemText(i) == Q(fluid.Record.name)
                         ? QBrush(Qt::blue)
                         : QBrush(Qt::black),
                     Qt::ForegroundRole);
  QPalette palette = box->palette();
  palette.setColor(QPalette::ButtonText, fluid.Record.modified ? Qt::blue : Qt::black);
  box->setPalette(palette);
}

void TProcessPage::FillLists() {
  const xProcessDetails& d = *details_;
  if (kind_ == xProcessKind::Gas) {
    ShowFluidList(LookupFluid, d.Gas);
  } else {
    ShowFluidList(LookupFluid, d.Liquid);
    if (LookupGas) ShowFluidList(LookupGas, d.Gas);
  }
  Fill(LookupPressure, d.PressureUnits, d.UnitPress);
  Fill(LookupTemp, d.TempUnits, d.UnitTemp);
  if (kind_ == xProcessKind::Gas)
    Fill(LookupFlow, d.GasFlowUnits, d.UnitGasFlow);
  else
    Fill(LookupFlow, d.LiquidFlowUnits, d.UnitLiquidFlow);
  if (LookupGasFlow) Fill(LookupGasFlow, d.GasFlowUnits, d.UnitGasFlow);
  Fill(LookupPipeIn, d.PipeSizes, d.PipeIn.Size);
  Fill(LookupScheduleIn, d.PipeIn.Schedules, d.PipeIn.Schedule);
  Fill(LookupPipeOut, d.PipeSizes, d.PipeOut.Size);
  Fill(LookupScheduleOut, d.PipeOut.Schedules, d.PipeOut.Schedule);
  listNoiseDistance->setCurrentIndex(d.NoiseDist - 1);
  chkConvert->setChecked(d.Check("convert"));
  chkPressureDrop->setChecked(d.Check("pressuredrop"));
  if (chkSaturated) chkSaturated->setChecked(d.Check("saturated"));
  for (QCheckBox* box : overrides_) box->setChecked(d.Check(box->property("element").toString().toStdString()));
}

void TProcessPage::ShowValues() {
  const LoadingScope loading(Loading);
  xProcessDetails& d = *details_;
  const int columns = kFirstCondition + static_cast<int>(d.Columns.size());
  if (GridConditions->columnCount() != columns) GridConditions->setColumnCount(columns);
  for (const xProcessRow& row : d.Rows()) {
    QString unit;
    switch (row.kind) {
      case xRowKind::Pressure:
      case xRowKind::VapourPressure: unit = Q(d.UnitPress); break;
      case xRowKind::PressureOut: unit = Q(d.OutletUnit()); break;
      case xRowKind::Temperature: unit = Q(d.UnitTemp); break;
      case xRowKind::LiquidFlow: unit = Q(d.UnitLiquidFlow); break;
      case xRowKind::GasFlow: unit = Q(d.UnitGasFlow); break;
      case xRowKind::Density: unit = Q(d.UnitRho); break;
      case xRowKind::Viscosity: unit = Q(d.UnitNu); break;
      case xRowKind::SoundSpeed: unit = Q(d.UnitVelocity); break;
      default: break;
    }
    GridConditions->item(row.row, 1)->setText(unit);
    if (row.kind == xRowKind::PressureOut) GridConditions->item(row.row, 0)->setText(Q(d.OutletCaption()));
    for (std::size_t c = 0; c < d.Columns.size(); ++c) {
      const int column = kFirstCondition + static_cast<int>(c);
      QTableWidgetItem* item = GridConditions->item(row.row, column);
      if (!item) {
        item = new QTableWidgetItem;
        GridConditions->setItem(row.row, column, item);
      }
      const xProcessColumn& condition = d.Columns[c];
      if (row.kind == xRowKind::Title) {
        item->setText(Q(condition.title));
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
        item->setFlags(Qt::ItemIsEnabled);
      } else if (row.kind == xRowKind::State) {
        item->setText(Q(condition.texts[row.row]));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setBackground(QColor(0xe4, 0xe4, 0xe4));
      } else if (row.kind == xRowKind::Caption) {
        item->setFlags(Qt::ItemIsEnabled);
      } else {
        ShowValue(item, condition.cells[row.row]);
      }
    }
  }
  for (int c = kFirstCondition; c < columns; ++c) GridConditions->setColumnWidth(c, 110);
  for (int r = 0; r < 2; ++r) {
    if (!gridNoise->item(r, 1)) gridNoise->setItem(r, 1, new QTableWidgetItem);
    ShowValue(gridNoise->item(r, 1), r == 0 ? d.MaxNoise : d.NoiseAttenuation);
  }
  if (!gridAtmPress->item(0, 0)) gridAtmPress->setItem(0, 0, new QTableWidgetItem);
  ShowValue(gridAtmPress->item(0, 0), d.AtmPressure);
  lblPAtm->setText(Q(d.AtmUnit()));
}

void TProcessPage::CellChanged(int row, int column) {
  if (Loading || column < kFirstCondition) return;
  const std::string text = GridConditions->item(row, column)->text().toStdString();
  Change([&] { details_->TypeCell(row, column - kFirstCondition, text); });
}

void TProcessPage::CellEntered(int row, int column) {
  if (Loading || column < kFirstCondition) return;
  Change([&] { details_->EnterCell(row, column - kFirstCondition); });
}

void TProcessPage::ShowMenu(const QPoint& at) {
  const QModelIndex index = GridConditions->indexAt(at);
  if (index.isValid()) GridConditions->setCurrentCell(index.row(), index.column());
  const int row = GridConditions->currentRow();
  const int column = GridConditions->currentColumn() - kFirstCondition;
  xProcessDetails& d = *details_;
  PopupMenu1->clear();
  PopupMenu1->addAction(QStringLiteral("Add Condition"))->setEnabled(false);
  PopupMenu1->addAction(QStringLiteral("Remove Condition"))->setEnabled(false);
  PopupMenu1->addSeparator();
  QAction* copy = PopupMenu1->addAction(QStringLiteral("Copy Right"));
  copy->setEnabled(d.CanCopyRight(row, column));
  connect(copy, &QAction::triggered, this, [this, row, column] { Change([&] { details_->CopyRight(row, column); }); });
  QAction* copyAll = PopupMenu1->addAction(QStringLiteral("Copy All Right"));
  copyAll->setEnabled(d.CanCopyAllRight(column));
  connect(copyAll, &QAction::triggered, this, [this, column] { Change([&] { details_->CopyAllRight(column); }); });
  PopupMenu1->addSeparator();
  for (const int step : {+1, -1}) {
    QAction* figures = PopupMenu1->addAction(step > 0 ? QStringLiteral("Increase Significant Figures")
                                                      : QStringLiteral("Decrease Significant Figures"));
    figures->setEnabled(d.CanChangeFigures(row, column, step));
    connect(figures, &QAction::triggered, this,
            [this, row, column, step] { Change([&] { details_->ChangeFigures(row, column, step); }); });
  }
  PopupMenu1->popup(GridConditions->viewport()->mapToGlobal(at));
}

void TProcessPage::OpenProperties(bool gas) {
  xProcessDetails& d = *details_;
  try {
    TFluidPropertiesDialog dialog(this, Args, gas ? d.Gas : d.Liquid, gas, d.UnitPress, d.UnitTemp);
    if (dialog.exec() != QDialog::Accepted) return;
    const xFluidRecord record = dialog.Record();
    Change([&] { details_->FluidEdited(gas, record); });
  } catch (const std::exception& error) {
    if (Args.Dialogs) Args.Dialogs->MessageBox(xMessageKind::Error, error.what(), {xDialogButton::Ok});
  }
}

void TProcessPage::SaveData() { details_->SaveData(); }

void TProcessPage::OnNext(int& Action) {
  Action = 1;
  const auto refusal = details_->CheckNext();
  if (refusal) {
    if (refusal->row >= 0) {
      const LoadingScope selecting(Loading);  // selecting is not entering: nothing is copied
      GridConditions->setCurrentCell(refusal->row, kFirstCondition + refusal->column);
    }
    if (Args.Dialogs)
      Args.Dialogs->MessageBox(xMessageKind::Information, refusal->message, {xDialogButton::Ok});
    return;
  }
  TFramePage::OnNext(Action);
}
