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
#include <QTableWidget>
#include <QVBoxLayout>

#include "item/uGridObj.h"
#include "wizard/fCellGrid.h"
#include "wizard/uPage.h"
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

const char* const kAttenuationHint =
    "The noise emitted from a valve is reduced by the presence of lagging. Most steam lines are "
    "lagged with thermal insulation to reduce heat loss – this does absorb some noise and the "
    "“noise attenuation” value is used to compensate for this factor. As a guide standard 50mm "
    "lagging reduced the noise by about 4 dBA.";

QString Q(const std::string& text) { return QString::fromStdString(text); }

/// Shows one value of the page's work in its grid cell.
void ShowValue(TCellGrid* grid, int row, int column, const xProcessValue& value) {
  xGridObj* cell = grid->Cell(row, column);
  if (!cell) {
    grid->SetCell(row, column, std::make_unique<xGridObj>(value.editable, false));
    cell = grid->Cell(row, column);
  }
  cell->SetValue(value.val);
  cell->SetSigFigs(value.sigfig);
  cell->empty = !value.set;
  cell->text = value.set ? std::string() : std::string(" ");
  cell->editable = value.editable;
  cell->modified = true;
}

/// The grid cell's value as the page's work keeps it.
void PullValue(const xGridObj* cell, xProcessValue& value) {
  if (!cell) return;
  value.val = cell->val;
  value.sigfig = cell->sigfig;
  value.set = !cell->empty;
}

TCellGrid* Grid(const char* name, QWidget* parent) {
  auto* grid = new TCellGrid(parent);
  grid->setObjectName(QString::fromLatin1(name));
  return grid;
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

/// The height that shows every row of the grid.
int AllRowsHeight(const QTableWidget* grid) {
  int height = grid->horizontalHeader()->isVisible() ? grid->horizontalHeader()->sizeHint().height() : 0;
  height += 2 * grid->frameWidth();
  for (int row = 0; row < grid->rowCount(); ++row) height += grid->rowHeight(row);
  return height;
}

void FitHeight(QTableWidget* grid) {
  grid->setFixedHeight(AllRowsHeight(grid));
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
    const xLoadingScope loading(Loading);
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
  const xLoadingScope loading(Loading);
  FillLists();
  ShowValues();
}

void TProcessPage::BuildControls() {
  xProcessDetails& d = *details_;
  const auto& rows = d.Rows();

  GridConditions = Grid("GridConditions", this);
  GridConditions->setRowCount(static_cast<int>(rows.size()));
  GridConditions->setColumnCount(kFirstCondition + static_cast<int>(d.Columns.size()));
  GridConditions->SetContextMenuEnabled(true);
  GridConditions->SetEnterMovesDown(true);
  for (const xProcessRow& row : rows) {
    GridConditions->SetHeading(row.row, 0, QString::fromUtf8(row.caption));
    GridConditions->SetHeading(row.row, 1, {});
    GridConditions->SetHeading(row.row, 2, {});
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
  // All the rows where the page has room for them; where it has not (two
  // phases at the smallest wizard), the grid scrolls.
  GridConditions->setMaximumHeight(AllRowsHeight(GridConditions));
  connect(GridConditions, &TCellGrid::CellEdited, this, &TProcessPage::CellChanged);
  connect(GridConditions, &TCellGrid::CellEntered, this, &TProcessPage::CellEntered);
  connect(GridConditions, &TCellGrid::CellsCopiedRight, this, [this] {
    Change([&] {
      PullCells();
      details_->ComputeProperties();
    });
  });
  connect(GridConditions, &TCellGrid::SigFigsChanged, this, [this] { Change([&] { PullCells(); }); });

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
  gridNoise = Grid("gridNoise", noise);
  gridNoise->setRowCount(2);
  gridNoise->setColumnCount(2);
  gridNoise->SetHeading(0, 0, QStringLiteral("Max. Noise (dBA)"));
  gridNoise->SetHeading(1, 0, kind_ == xProcessKind::TwoPhase ? QStringLiteral("Noise Attenuation due to Insulation")
                                                              : QStringLiteral("Noise Attenuation (dBA)"));
  gridNoise->item(1, 0)->setToolTip(QString::fromUtf8(kAttenuationHint));
  // The headings as wide as the longer of them needs, the values 60 pixels.
  gridNoise->resizeColumnToContents(0);
  gridNoise->setColumnWidth(1, 60);
  gridNoise->setFixedWidth(gridNoise->columnWidth(0) + gridNoise->columnWidth(1) +
                           2 * gridNoise->frameWidth());
  FitHeight(gridNoise);
  connect(gridNoise, &TCellGrid::CellEdited, this, [this](int row, int column) {
    const std::string text = gridNoise->Cell(row, column)->Actual();
    Change([&] { details_->TypeNoise(row, text); });
  });
  listNoiseDistance = Combo("listNoiseDistance", noise);
  listNoiseDistance->addItems({QStringLiteral("1m"), QStringLiteral("2m"), QStringLiteral("3m"),
                               QStringLiteral("4m")});
  connect(listNoiseDistance, &QComboBox::activated, this,
          [this](int index) { Change([&] { details_->SetNoiseDistance(index + 1); }); });
  listNoiseMethod = Combo("listNoiseMethod", noise);
  connect(listNoiseMethod, &QComboBox::activated, this, [this](int) {
    const std::string method = listNoiseMethod->currentText().toStdString();
    Change([&] { details_->SetNoiseMethod(method); });
  });
  gridAtmPress = Grid("gridAtmPress", noise);
  gridAtmPress->setRowCount(1);
  gridAtmPress->setColumnCount(1);
  gridAtmPress->setAccessibleName(QStringLiteral("Atmospheric Pressure"));
  gridAtmPress->setColumnWidth(0, 70);
  gridAtmPress->setFixedWidth(74);
  FitHeight(gridAtmPress);
  connect(gridAtmPress, &TCellGrid::CellEdited, this, [this](int, int) {
    const std::string text = gridAtmPress->Cell(0, 0)->Actual();
    Change([&] { details_->TypeAtmPressure(text); });
  });
  lblPAtm = new QLabel(noise);
  lblPAtm->setObjectName(QStringLiteral("lblPAtm"));
  noiseLayout->addWidget(gridNoise, 0, 0, 1, 3);
  noiseLayout->addWidget(new QLabel(QStringLiteral("Noise Distance"), noise), 1, 0);
  noiseLayout->addWidget(listNoiseDistance, 1, 1);
  noiseLayout->addWidget(new QLabel(QStringLiteral("Noise Method"), noise), 2, 0);
  noiseLayout->addWidget(listNoiseMethod, 2, 1, 1, 2);
  noiseLayout->addWidget(new QLabel(QStringLiteral("Atmospheric Pressure"), noise), 3, 0);
  noiseLayout->addWidget(gridAtmPress, 3, 1);
  noiseLayout->addWidget(lblPAtm, 3, 2);
  if (kind_ == xProcessKind::TwoPhase) {
    auto* note =
        new QLabel(QStringLiteral("Insulation attenuates about 2 dBA per inch (25 mm)."), noise);
    note->setWordWrap(true);
    noiseLayout->addWidget(note, 4, 0, 1, 3);
  }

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
  layout->setRowStretch(3, 1);
  // Below a grid that shows all its rows the page is left empty.
  layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 4, 0);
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
  Fill(listNoiseMethod, d.NoiseMethods(), d.NoiseMethod);
  chkConvert->setChecked(d.Check("convert"));
  chkPressureDrop->setChecked(d.Check("pressuredrop"));
  if (chkSaturated) chkSaturated->setChecked(d.Check("saturated"));
  for (QCheckBox* box : overrides_) box->setChecked(d.Check(box->property("element").toString().toStdString()));
}

void TProcessPage::ShowValues() {
  const xLoadingScope loading(Loading);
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
      const xProcessColumn& condition = d.Columns[c];
      if (row.kind == xRowKind::Title) {
        GridConditions->SetHeading(row.row, column, Q(condition.title));
        QFont bold = GridConditions->item(row.row, column)->font();
        bold.setBold(true);
        GridConditions->item(row.row, column)->setFont(bold);
      } else if (row.kind == xRowKind::State) {
        GridConditions->SetHeading(row.row, column, Q(condition.texts[row.row]));
      } else if (row.kind == xRowKind::Caption) {
        GridConditions->SetHeading(row.row, column, {});
      } else {
        ShowValue(GridConditions, row.row, column, condition.cells[row.row]);
      }
    }
  }
  for (int c = kFirstCondition; c < columns; ++c) GridConditions->setColumnWidth(c, 110);
  for (int r = 0; r < 2; ++r) ShowValue(gridNoise, r, 1, r == 0 ? d.MaxNoise : d.NoiseAttenuation);
  ShowValue(gridAtmPress, 0, 0, d.AtmPressure);
  GridConditions->RefreshCells();
  gridNoise->RefreshCells();
  gridAtmPress->RefreshCells();
  lblPAtm->setText(Q(d.AtmUnit()));
}

void TProcessPage::CellChanged(int row, int column) {
  const xGridObj* cell = GridConditions->Cell(row, column);
  if (Loading || column < kFirstCondition || !cell) return;
  const std::string text = cell->Actual();
  Change([&] { details_->TypeCell(row, column - kFirstCondition, text); });
}

void TProcessPage::PullCells() {
  xProcessDetails& d = *details_;
  for (std::size_t c = 0; c < d.Columns.size(); ++c)
    for (const xProcessRow& row : d.Rows())
      PullValue(GridConditions->Cell(row.row, kFirstCondition + static_cast<int>(c)),
                d.Columns[c].cells[row.row]);
}

void TProcessPage::CellEntered(int row, int column) {
  if (Loading || column < kFirstCondition) return;
  Change([&] { details_->EnterCell(row, column - kFirstCondition); });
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
      const xLoadingScope selecting(Loading);  // selecting is not entering: nothing is copied
      GridConditions->setCurrentCell(refusal->row, kFirstCondition + refusal->column);
    }
    if (Args.Dialogs)
      Args.Dialogs->MessageBox(xMessageKind::Information, refusal->message, {xDialogButton::Ok});
    if (refusal->row >= 0) GridConditions->setFocus(Qt::OtherFocusReason);  // ready to retype
    return;
  }
  TFramePage::OnNext(Action);
}
