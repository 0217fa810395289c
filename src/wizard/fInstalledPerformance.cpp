#include "wizard/fInstalledPerformance.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "item/uItemDocument.h"
#include "platform/uErrors.h"
#include "platform/uNumberFormat.h"
#include "platform/uUserDialogs.h"
#include "reference/uConverters.h"
#include "sizing/uCalculation_Phase.h"

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }
QString Figure(double value) { return Text(SigFigText(3, value)); }
/// A value put back into a box: enough figures to read back as typed.
QString BoxText(double value) { return Text(SigFigText(6, value)); }

constexpr int kPumpRows = 8;
constexpr const char* kAskForTheLiquidLine =
    "Choose the system below (constant supply or pump table, static head and line loss) and "
    "press Analyse.";
constexpr const char* kAskForTheGasLine =
    "Choose the system below (source and sink pressures, the line losses either side) and press "
    "Analyse.";

/// The number a box shows; 0 for an empty box.
double Number(const QLineEdit* box) {
  double value = 0;
  const std::string text = box->text().trimmed().toStdString();
  if (!text.empty() && !TryTextToFloat(text, value))
    throw xError("'" + text + "' is not a number.");
  return value;
}

const QColor kInstalled(0, 70, 170), kBand(0, 160, 70, 60), kLoss(200, 90, 0), kSupply(90, 90, 90);

}  // namespace

TfrmInstalledPerformance::TfrmInstalledPerformance(QWidget* parent, const xPageArgs& args,
                                                   xApplyValve apply)
    : QDialog(parent), args_(args), apply_(std::move(apply)),
      rules_(InstalledRulesInForce(*args.DBConnection)), flowUnit_(args) {
  CheckInstalledItem(args_);
  setWindowTitle(QStringLiteral("Installed Performance"));
  const pugi::xml_node process = PhaseItem::Process(args_);
  // Differences are converted in the pressure unit and shown by its difference name ("bar").
  pressureUnit_ = PhaseItem::Unit(process, "pressure");
  differenceUnit_ = pressureUnit_;
  differenceName_ = args_.Units.Pressure->getDisplay(pressureUnit_);
  PhaseItem::SetAtmosphere(args_, process);

  chartFlow = new TChart(this);
  chartGain = new TChart(this);
  chartSystem = new TChart(this);
  lblFit = new QLabel(this);
  lblFit->setObjectName(QStringLiteral("lblFit"));
  lblFit->setWordWrap(true);
  gridFit = new QTableWidget(this);
  gridFit->setObjectName(QStringLiteral("gridFit"));
  gridFit->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gridFit->verticalHeader()->setDefaultSectionSize(22);
  lblVerdict = new QLabel(this);
  lblVerdict->setObjectName(QStringLiteral("lblVerdict"));
  lblVerdict->setWordWrap(true);
  gridAlternatives = new QTableWidget(this);
  gridAlternatives->setObjectName(QStringLiteral("gridAlternatives"));
  gridAlternatives->setSelectionBehavior(QAbstractItemView::SelectRows);
  gridAlternatives->setSelectionMode(QAbstractItemView::SingleSelection);
  gridAlternatives->verticalHeader()->setDefaultSectionSize(22);
  btnApply = new QPushButton(QStringLiteral("Apply as the chosen valve"), this);
  btnApply->setObjectName(QStringLiteral("btnApply"));
  btnApply->setEnabled(false);
  btnApply->setVisible(static_cast<bool>(apply_));
  btnClose = new QPushButton(QStringLiteral("Close"), this);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnApply, &QPushButton::clicked, this,
          [this] { ApplyAlternative(gridAlternatives->currentRow()); });
  connect(gridAlternatives, &QTableWidget::itemSelectionChanged, this, [this] {
    const int row = gridAlternatives->currentRow();
    const bool usable = row >= 0 && row < static_cast<int>(Alternatives.size()) &&
                        !Alternatives[static_cast<std::size_t>(row)].chosen &&
                        Alternatives[static_cast<std::size_t>(row)].refusal.empty();
    btnApply->setEnabled(usable);
  });

  // The series are made once; each analysis replaces their points.
  chartFlow->SetTitle(QStringLiteral("Flow vs %Open"));
  chartFlow->SetAxisTitles(QStringLiteral("Percent Open"), QStringLiteral("% of full-travel flow"));
  chartFlow->SetXRange(0, 100);
  chartFlow->SetYRange(0, 100);
  chartFlow->AddLine(Qt::gray, QStringLiteral("Inherent"));
  chartFlow->AddLine(kInstalled, QStringLiteral("Installed"));
  chartGain->SetTitle(QStringLiteral("Installed gain vs %Open"));
  chartGain->SetAxisTitles(QStringLiteral("Percent Open"), QStringLiteral("Gain"));
  chartGain->SetXRange(0, 100);
  chartGain->AddBand(0, 100, rules_.gainLow, rules_.gainHigh, kBand, QStringLiteral("Acceptable gain"));
  chartGain->AddLine(kInstalled, QStringLiteral("Gain"));
  chartSystem->SetTitle(QStringLiteral("System curves"));
  chartSystem->SetAxisTitles(QStringLiteral("Flow (") + Text(flowUnit_.Name()) + QStringLiteral(")"),
                             QStringLiteral("Pressure drop (") + Text(differenceName_) +
                                 QStringLiteral(")"));
  chartSystem->AddLine(kSupply, flowUnit_.Gas() ? QStringLiteral("Source less sink")
                                                : QStringLiteral("Supply less static"));
  chartSystem->AddLine(kLoss, QStringLiteral("Line losses"));
  chartSystem->AddLine(kInstalled, QStringLiteral("Valve drop"));
  for (TChart* chart : {chartFlow, chartGain, chartSystem}) {
    chart->chart()->legend()->setVisible(true);
    chart->chart()->legend()->setAlignment(Qt::AlignBottom);
    chart->setMinimumSize(360, 300);
  }

  auto* systemBox = new QGroupBox(QStringLiteral("System"), this);
  auto* form = new QFormLayout(systemBox);
  BuildSystemBox(form);

  auto* charts = new QHBoxLayout;
  charts->addWidget(chartFlow);
  charts->addWidget(chartGain);
  charts->addWidget(chartSystem);
  auto* fit = new QVBoxLayout;
  fit->addWidget(lblFit);
  fit->addWidget(gridFit);
  fit->addWidget(lblVerdict);
  fit->addStretch();
  auto* middle = new QHBoxLayout;
  middle->addWidget(systemBox);
  middle->addLayout(fit, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnApply);
  buttons->addStretch();
  buttons->addWidget(btnClose);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(charts, 3);
  layout->addLayout(middle, 2);
  layout->addWidget(gridAlternatives, 2);
  layout->addLayout(buttons);
  UseEntryDialogs(this, args_.Dialogs);
  resize(1280, 1040);

  // A kept line that cannot be read is said, and the engineer gives it anew.
  rInstalledInputs stored;
  std::string unreadable;
  try {
    stored = ReadInstalledInputs(args_);
  } catch (const xError& error) {
    unreadable = error.what();
  }
  ShowInputs(stored);
  if (unreadable.empty())
    Run(stored);
  else
    Clear(unreadable);
}

void TfrmInstalledPerformance::BuildSystemBox(QFormLayout* form) {
  form_ = form;
  cboSystem = new QComboBox(this);
  cboSystem->setObjectName(QStringLiteral("cboSystem"));
  if (flowUnit_.Gas())
    cboSystem->addItems({QStringLiteral("From conditions"), QStringLiteral("Source and sink")});
  else
    cboSystem->addItems({QStringLiteral("From conditions"), QStringLiteral("Constant supply"),
                         QStringLiteral("Pump table")});
  const QString flow = Text(flowUnit_.Name());
  const QString k = QStringLiteral("k, kPa/(") + Text(flowUnit_.CalcName()) + QStringLiteral(")²");
  cboLoss = new QComboBox(this);
  cboLoss->setObjectName(QStringLiteral("cboLoss"));
  cboLoss->addItems({k, QStringLiteral("Drop at a flow")});
  const bool gas = flowUnit_.Gas();
  edtSupply = new TNumberBox(gas ? QStringLiteral("Source pressure") : QStringLiteral("Supply"), this);
  edtStatic = new TNumberBox(gas ? QStringLiteral("Sink pressure") : QStringLiteral("Static"), this);
  edtLoss = new TNumberBox(gas ? QStringLiteral("Upstream loss") : QStringLiteral("Line loss"), this);
  edtLossDown = new TNumberBox(QStringLiteral("Downstream loss"), this);
  edtLossFlow = new TNumberBox(QStringLiteral("Flow of the loss"), this);
  edtResolution = new TNumberBox(QStringLiteral("Positioner resolution"), this);
  for (TNumberBox* box : {edtSupply, edtStatic, edtLoss, edtLossDown, edtLossFlow, edtResolution})
    box->SetEmptyAllowed(true);
  edtSupply->setObjectName(QStringLiteral("edtSupply"));
  edtStatic->setObjectName(QStringLiteral("edtStatic"));
  edtLoss->setObjectName(QStringLiteral("edtLoss"));
  edtLossDown->setObjectName(QStringLiteral("edtLossDown"));
  edtLossFlow->setObjectName(QStringLiteral("edtLossFlow"));
  edtResolution->setObjectName(QStringLiteral("edtResolution"));
  gridPump = new QTableWidget(kPumpRows, 2, this);
  gridPump->setObjectName(QStringLiteral("gridPump"));
  gridPump->setHorizontalHeaderLabels({QStringLiteral("Flow (") + flow + QStringLiteral(")"),
                                       QStringLiteral("Rise (") + Text(differenceName_) +
                                           QStringLiteral(")")});
  gridPump->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  gridPump->verticalHeader()->setDefaultSectionSize(22);
  gridPump->setMinimumHeight(120);
  btnAnalyse = new QPushButton(QStringLiteral("Analyse"), this);
  btnAnalyse->setObjectName(QStringLiteral("btnAnalyse"));

  const QString pressure = gas ? Text(pressureUnit_) : Text(differenceName_);
  lblSupply_ = new QLabel((gas ? QStringLiteral("Source (") : QStringLiteral("Supply (")) + pressure +
                              QStringLiteral(")"), this);
  lblStatic_ = new QLabel((gas ? QStringLiteral("Sink (") : QStringLiteral("Static (")) + pressure +
                              QStringLiteral(")"), this);
  lblLoss_ = new QLabel(gas ? QStringLiteral("Upstream loss") : QStringLiteral("Line loss"), this);
  lblLossDown_ = new QLabel(QStringLiteral("Downstream loss"), this);
  lblLossFlow_ = new QLabel(QStringLiteral("at flow (") + flow + QStringLiteral(")"), this);
  form->addRow(QStringLiteral("Line"), cboSystem);
  form->addRow(lblSupply_, edtSupply);
  form->addRow(QStringLiteral("Pump"), gridPump);
  form->addRow(lblStatic_, edtStatic);
  form->addRow(QStringLiteral("Losses as"), cboLoss);
  form->addRow(lblLoss_, edtLoss);
  form->addRow(lblLossDown_, edtLossDown);
  form->addRow(lblLossFlow_, edtLossFlow);
  form->addRow(QStringLiteral("Positioner resolution (% of travel)"), edtResolution);
  form->addRow(btnAnalyse);
  connect(cboSystem, &QComboBox::currentIndexChanged, this, [this] { ShowSystemFields(); });
  connect(cboLoss, &QComboBox::currentIndexChanged, this, [this] { ShowSystemFields(); });
  connect(btnAnalyse, &QPushButton::clicked, this, [this] { Analyse(); });
}

double TfrmInstalledPerformance::Difference(double kPa) const {
  return args_.Units.Pressure->convertDifferential(CalcUnit::Pressure, differenceUnit_, kPa);
}
double TfrmInstalledPerformance::DifferenceToCalc(double value) const {
  return args_.Units.Pressure->convertDifferential(differenceUnit_, CalcUnit::Pressure, value);
}
double TfrmInstalledPerformance::PressureShown(double kPa) const {
  return args_.Units.Pressure->convert(CalcUnit::Pressure, pressureUnit_, kPa);
}
double TfrmInstalledPerformance::PressureToCalc(double value) const {
  return args_.Units.Pressure->convert(pressureUnit_, CalcUnit::Pressure, value);
}

void TfrmInstalledPerformance::ShowInputs(const rInstalledInputs& inputs) {
  const bool gas = flowUnit_.Gas();
  int index = 0;
  if (inputs.system == eInstalledSystem::Supply || inputs.system == eInstalledSystem::Line) index = 1;
  if (inputs.system == eInstalledSystem::Pump) index = 2;
  cboSystem->setCurrentIndex(index);
  const rLineLoss& loss = gas ? inputs.upstream : inputs.loss;
  cboLoss->setCurrentIndex(loss.atFlow ? 1 : 0);
  const auto lossText = [this](const rLineLoss& l) {
    return l.atFlow ? BoxText(Difference(l.dp)) : BoxText(l.k);
  };
  if (gas) {
    edtSupply->SetNumberText(inputs.system == eInstalledSystem::Line ? BoxText(PressureShown(inputs.source)) : QString());
    edtStatic->SetNumberText(inputs.system == eInstalledSystem::Line ? BoxText(PressureShown(inputs.sink)) : QString());
    edtLoss->SetNumberText(lossText(inputs.upstream));
    edtLossDown->SetNumberText(lossText(inputs.downstream));
  } else {
    edtSupply->SetNumberText(BoxText(Difference(inputs.supply)));
    edtStatic->SetNumberText(BoxText(Difference(inputs.staticHead)));
    edtLoss->SetNumberText(lossText(inputs.loss));
  }
  edtLossFlow->SetNumberText(loss.atFlow ? BoxText(flowUnit_.FromCalc(loss.Q)) : QString());
  edtResolution->SetNumberText(BoxText(inputs.resolution.value_or(rules_.positionerResolution)));
  gridPump->clearContents();
  for (std::size_t i = 0; i < inputs.pump.size() && i < kPumpRows; ++i) {
    const int row = static_cast<int>(i);
    gridPump->setItem(row, 0, new QTableWidgetItem(BoxText(flowUnit_.FromCalc(inputs.pump[i][0]))));
    gridPump->setItem(row, 1, new QTableWidgetItem(BoxText(Difference(inputs.pump[i][1]))));
  }
  ShowSystemFields();
}

void TfrmInstalledPerformance::ShowSystemFields() {
  const bool gas = flowUnit_.Gas();
  const int system = cboSystem->currentIndex();
  const bool given = system != 0;
  const bool atFlow = cboLoss->currentIndex() == 1;
  const auto show = [](QWidget* label, QWidget* field, bool on) {
    label->setVisible(on);
    field->setVisible(on);
  };
  show(lblSupply_, edtSupply, given && (gas || system == 1));
  show(form_->labelForField(gridPump), gridPump, !gas && system == 2);
  show(form_->labelForField(cboLoss), cboLoss, given);
  show(lblStatic_, edtStatic, given);
  show(lblLoss_, edtLoss, given);
  show(lblLossDown_, edtLossDown, given && gas);
  show(lblLossFlow_, edtLossFlow, given && atFlow);
  const QString unit = atFlow ? QStringLiteral(" (") + Text(differenceName_) + QStringLiteral(")")
                              : QStringLiteral(" (k)");
  lblLoss_->setText((gas ? QStringLiteral("Upstream loss") : QStringLiteral("Line loss")) + unit);
  lblLossDown_->setText(QStringLiteral("Downstream loss") + unit);
}

rInstalledInputs TfrmInstalledPerformance::InputsShown() const {
  const bool gas = flowUnit_.Gas();
  rInstalledInputs inputs;
  const int system = cboSystem->currentIndex();
  inputs.system = system == 0   ? eInstalledSystem::Conditions
                  : gas         ? eInstalledSystem::Line
                  : system == 1 ? eInstalledSystem::Supply
                                : eInstalledSystem::Pump;
  const bool atFlow = cboLoss->currentIndex() == 1;
  const auto loss = [&](const QLineEdit* box) {
    rLineLoss l;
    l.atFlow = atFlow;
    if (atFlow) {
      l.dp = DifferenceToCalc(Number(box));
      l.Q = flowUnit_.ToCalc(flowUnit_.Name(), Number(edtLossFlow));
    } else {
      l.k = Number(box);
    }
    return l;
  };
  if (inputs.system == eInstalledSystem::Line) {
    inputs.source = PressureToCalc(Number(edtSupply));
    inputs.sink = PressureToCalc(Number(edtStatic));
    inputs.upstream = loss(edtLoss);
    inputs.downstream = loss(edtLossDown);
  } else if (inputs.system != eInstalledSystem::Conditions) {
    inputs.supply = DifferenceToCalc(Number(edtSupply));
    inputs.staticHead = DifferenceToCalc(Number(edtStatic));
    inputs.loss = loss(edtLoss);
  }
  for (int row = 0; row < gridPump->rowCount() && inputs.system == eInstalledSystem::Pump; ++row) {
    const QTableWidgetItem* flow = gridPump->item(row, 0);
    const QTableWidgetItem* rise = gridPump->item(row, 1);
    const QString q = flow ? flow->text().trimmed() : QString();
    const QString p = rise ? rise->text().trimmed() : QString();
    if (q.isEmpty() && p.isEmpty()) continue;
    double Q = 0, dp = 0;
    if (!TryTextToFloat(q.toStdString(), Q) || !TryTextToFloat(p.toStdString(), dp))
      throw xError("Pump table row " + std::to_string(row + 1) + " needs a flow and a rise, both numbers.");
    inputs.pump.push_back({flowUnit_.ToCalc(flowUnit_.Name(), Q), DifferenceToCalc(dp)});
  }
  if (!edtResolution->text().trimmed().isEmpty()) inputs.resolution = Number(edtResolution);
  return inputs;
}

void TfrmInstalledPerformance::Analyse() {
  rInstalledInputs inputs;
  try {
    inputs = InputsShown();
  } catch (const xError& error) {
    ShowError(error.what());
    return;
  }
  Run(inputs);
}

bool TfrmInstalledPerformance::Run(const rInstalledInputs& inputs) {
  try {
    Analysis = AnalyseInstalledItem(args_, inputs, 101, rules_.positionerResolution);
  } catch (const xError& error) {
    Clear(error.what());
    return false;
  }
  Analysed = true;
  Verdict = InstalledVerdict(Analysis, rules_);
  // The alternatives are analysed in the line the item keeps, so it is kept first.
  WriteInstalledInputs(args_, inputs);
  std::string refusal;
  try {
    Alternatives = InstalledAlternatives(args_, rules_);
  } catch (const xError& error) {
    Alternatives.clear();
    refusal = error.what();
  }
  Store();
  QStringList sentences;
  for (const std::string& s : Verdict.broken) sentences << Text(s);
  for (const std::string& s : Verdict.warnings) sentences << QStringLiteral("Warning: ") + Text(s);
  if (sentences.isEmpty()) sentences << QStringLiteral("Every rule holds.");
  if (!refusal.empty()) sentences << QStringLiteral("No alternatives: ") + Text(refusal);
  lblVerdict->setText(sentences.join(QLatin1Char('\n')));
  DrawFlow();
  DrawGain();
  DrawSystem();
  FillFit();
  FillAlternatives();
  return true;
}

void TfrmInstalledPerformance::Clear(const std::string& refusal) {
  Analysed = false;
  Analysis = {};
  Verdict = {};
  Alternatives.clear();
  for (TChart* chart : {chartFlow, chartGain, chartSystem}) chart->ClearPoints();
  lblVerdict->setText(Text(refusal) + QLatin1Char('\n') +
                      QLatin1String(flowUnit_.Gas() ? kAskForTheGasLine : kAskForTheLiquidLine));
  lblFit->setText(QString());
  gridFit->setRowCount(0);
  gridFit->setVisible(false);
  gridAlternatives->setRowCount(0);
  btnApply->setEnabled(false);
}

void TfrmInstalledPerformance::Store() {
  rInstalledSummary summary;
  const pugi::xml_node valve = PhaseItem::Process(args_).child("valve");
  summary.valve = ReadChildText(valve, "name") + " " + ReadChildText(valve, "size");
  summary.passes = Verdict.Passes();
  summary.broken = Verdict.broken;
  summary.warnings = Verdict.warnings;
  summary.gainMin = Analysis.gainMin;
  summary.gainMax = Analysis.gainMax;
  summary.authority = Analysis.curve.authority;
  WriteInstalledSummary(args_, summary);
}

void TfrmInstalledPerformance::ShowError(const std::string& text) {
  if (args_.Dialogs) args_.Dialogs->MessageBox(xMessageKind::Error, text, {xDialogButton::Ok});
}

void TfrmInstalledPerformance::DrawFlow() {
  const pugi::xml_node process = PhaseItem::Process(args_);
  const xBezierCurve inherent = PhaseItem::CharacteristicCurve(process, process.child("valve"));
  std::vector<QPointF> installed, catalogue;
  for (const rInstalledPoint& p : Analysis.curve.points) {
    installed.emplace_back(p.travel, 100 * p.fraction);
    catalogue.emplace_back(p.travel, 100 * inherent.Lookup(p.travel / 100));
  }
  const auto series = chartFlow->chart()->series();
  chartFlow->SetPoints(qobject_cast<QXYSeries*>(series.at(0)), catalogue);
  chartFlow->SetPoints(qobject_cast<QXYSeries*>(series.at(1)), installed);
  std::vector<QPointF> marks;
  QStringList labels;
  for (std::size_t i = 0; i < Analysis.points.size(); ++i) {
    marks.emplace_back(Analysis.points[i].travel, 100 * Analysis.points[i].Q / Analysis.curve.Qopen);
    labels << QString::number(i + 1);
  }
  chartFlow->SetMarkedPoints(marks, labels);
  chartFlow->LegendNamedOnly();
}

void TfrmInstalledPerformance::DrawGain() {
  // Gains beyond 10 say "far too high" as well as the figure would, and
  // would squash the band.
  double top = rules_.gainHigh * 1.25;
  std::vector<QPointF> gain;
  for (const rInstalledPoint& p : Analysis.curve.points) {
    gain.emplace_back(p.travel, std::min(p.gain, 10.0));
    top = std::max(top, std::min(p.gain, 10.0) * 1.05);
  }
  const double step = NiceAxisStep(top, 6);
  chartGain->SetYRange(0, std::ceil(top / step - 1e-9) * step);
  chartGain->SetYStep(step);
  chartGain->SetPoints(qobject_cast<QXYSeries*>(chartGain->chart()->series().at(1)), gain);
  std::vector<QPointF> marks;
  QStringList labels;
  for (std::size_t i = 0; i < Analysis.points.size(); ++i) {
    marks.emplace_back(Analysis.points[i].travel, std::min(Analysis.points[i].gain, 10.0));
    labels << QString::number(i + 1);
  }
  chartGain->SetMarkedPoints(marks, labels);
  chartGain->LegendNamedOnly();
}

void TfrmInstalledPerformance::DrawSystem() {
  std::vector<QPointF> supply, losses, valve;
  for (const rSystemCurvePoint& p : Analysis.systemCurve) {
    const double Q = flowUnit_.FromCalc(p.Q);
    supply.emplace_back(Q, Difference(p.supply));
    losses.emplace_back(Q, Difference(p.losses));
    valve.emplace_back(Q, Difference(std::max(p.valveDrop, 0.0)));
  }
  const auto series = chartSystem->chart()->series();
  chartSystem->SetPoints(qobject_cast<QXYSeries*>(series.at(0)), supply);
  chartSystem->SetPoints(qobject_cast<QXYSeries*>(series.at(1)), losses);
  chartSystem->SetPoints(qobject_cast<QXYSeries*>(series.at(2)), valve);
  // Each condition at its own flow and valve drop, off the line by its residuals.
  std::vector<QPointF> marks;
  QStringList labels;
  for (std::size_t i = 0; i < Analysis.conditions.size(); ++i) {
    const rConditionPressures& c = Analysis.conditions[i];
    marks.emplace_back(flowUnit_.FromCalc(c.Q), Difference(c.p1 - c.p2));
    labels << QString::number(i + 1);
  }
  chartSystem->SetMarkedPoints(marks, labels);
  chartSystem->LegendNamedOnly();
  // Both axes from 0 to a round top with round steps.
  double right = 0, top = 0;
  for (const auto* points : {&supply, &losses, &valve, &marks})
    for (const QPointF& p : *points) {
      right = std::max(right, p.x());
      top = std::max(top, p.y());
    }
  const double xStep = NiceAxisStep(right, 5), yStep = NiceAxisStep(top, 5);
  chartSystem->SetXRange(0, std::ceil(right / xStep - 1e-9) * xStep);
  chartSystem->SetYRange(0, std::ceil(top / yStep - 1e-9) * yStep);
  chartSystem->SetXStep(xStep);
  chartSystem->SetYStep(yStep);
}

void TfrmInstalledPerformance::FillFit() {
  gridFit->setVisible(Analysis.fitted);
  if (!Analysis.fitted) {
    lblFit->setText(QStringLiteral("The line as given; the conditions are marked on the system "
                                   "curves at their own valve drop."));
    gridFit->setRowCount(0);
    return;
  }
  const rSystemFit& f = Analysis.fit;
  const QString Q = Text(flowUnit_.CalcName());
  lblFit->setText(QStringLiteral("Fitted through the conditions: p1 = %1 − %2·Q², p2 = %3 + %4·Q² "
                                 "(kPa(a), Q in %5)")
                      .arg(Figure(f.a), Figure(f.Rup), Figure(f.b), Figure(f.Rdn), Q));
  const QString p = Text(pressureUnit_), d = Text(differenceName_);
  gridFit->setColumnCount(6);
  gridFit->setHorizontalHeaderLabels(
      {QStringLiteral("Condition"), QStringLiteral("Flow (") + Text(flowUnit_.Name()) + ")",
       QStringLiteral("p1 (") + p + ")", QStringLiteral("p1 off the fit (") + d + ")",
       QStringLiteral("p2 (") + p + ")", QStringLiteral("p2 off the fit (") + d + ")"});
  gridFit->setRowCount(static_cast<int>(Analysis.conditions.size()));
  for (std::size_t i = 0; i < Analysis.conditions.size(); ++i) {
    const rConditionPressures& c = Analysis.conditions[i];
    const QStringList cells = {Text(Analysis.points[i].label), Figure(flowUnit_.FromCalc(c.Q)),
                               Figure(PressureShown(c.p1)), Figure(Difference(f.inletResidual[i])),
                               Figure(PressureShown(c.p2)), Figure(Difference(f.outletResidual[i]))};
    for (int column = 0; column < cells.size(); ++column)
      gridFit->setItem(static_cast<int>(i), column, new QTableWidgetItem(cells[column]));
  }
  gridFit->resizeColumnsToContents();
  // As tall as its rows, so the verdict sits right under the fit.
  gridFit->setFixedHeight(gridFit->horizontalHeader()->sizeHint().height() +
                          gridFit->rowCount() * gridFit->verticalHeader()->defaultSectionSize() +
                          2 * gridFit->frameWidth());
}

void TfrmInstalledPerformance::FillAlternatives() {
  const QStringList headers = {QStringLiteral("Valve"), QStringLiteral("Size"),
                               QStringLiteral("Cv"),    QStringLiteral("Travel %"),
                               QStringLiteral("Gain"),  QStringLiteral("Verdict")};
  gridAlternatives->setColumnCount(static_cast<int>(headers.size()));
  gridAlternatives->setHorizontalHeaderLabels(headers);
  gridAlternatives->setRowCount(static_cast<int>(Alternatives.size()));
  gridAlternatives->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (int row = 0; row < gridAlternatives->rowCount(); ++row) {
    const rInstalledAlternative& a = Alternatives[static_cast<std::size_t>(row)];
    QString verdict = Text(a.refusal);
    if (a.refusal.empty())
      verdict = a.verdict.broken.empty() ? QStringLiteral("Every rule holds.")
                                         : Text(a.verdict.broken.front()) +
                                               (a.verdict.broken.size() > 1
                                                    ? QStringLiteral(" (+%1 more)").arg(a.verdict.broken.size() - 1)
                                                    : QString());
    const QStringList cells = {
        Text(a.name) + (a.chosen ? QStringLiteral(" (chosen)") : QString()), Text(a.size),
        Figure(a.Cv), Figure(a.travelAtMinFlow) + QStringLiteral(" to ") + Figure(a.travelAtMaxFlow),
        Figure(a.gainMin) + QStringLiteral(" to ") + Figure(a.gainMax), verdict};
    for (int column = 0; column < cells.size(); ++column)
      gridAlternatives->setItem(row, column, new QTableWidgetItem(cells[column]));
  }
  gridAlternatives->horizontalHeader()->setStretchLastSection(true);
  gridAlternatives->resizeColumnsToContents();
  btnApply->setEnabled(false);
}

void TfrmInstalledPerformance::ApplyAlternative(int row) {
  if (!apply_ || row < 0 || row >= static_cast<int>(Alternatives.size())) return;
  const rInstalledAlternative alternative = Alternatives[static_cast<std::size_t>(row)];
  try {
    apply_(alternative.size, alternative.maxCv);
  } catch (const xError& error) {
    ShowError(error.what());
    return;
  }
  Run(ReadInstalledInputs(args_));
}
