#include "wizard/fInstalledPerformance.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPen>
#include <QVBoxLayout>

#include "item/uItemDocument.h"
#include "sizing/uCalculation_Phase.h"

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }
QString Figure(double value) { return Text(SigFigText(3, value)); }

}  // namespace

TfrmInstalledPerformance::TfrmInstalledPerformance(QWidget* parent, const xPageArgs& args)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Installed Performance"));
  const rInstalledRules rules = InstalledRulesInForce(*args.DBConnection);
  Analysis = AnalyseInstalledItem(args, 101, rules.positionerResolution);
  Verdict = InstalledVerdict(Analysis, rules);
  Alternatives = InstalledAlternatives(args, rules);

  chartFlow = new TChart(this);
  chartGain = new TChart(this);
  lblVerdict = new QLabel(this);
  lblVerdict->setObjectName(QStringLiteral("lblVerdict"));
  lblVerdict->setWordWrap(true);
  gridAlternatives = new QTableWidget(this);
  gridAlternatives->setObjectName(QStringLiteral("gridAlternatives"));
  btnClose = new QPushButton(QStringLiteral("Close"), this);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

  DrawFlow(args);
  DrawGain(rules);
  QStringList sentences;
  for (const std::string& s : Verdict.broken) sentences << Text(s);
  for (const std::string& s : Verdict.warnings) sentences << QStringLiteral("Warning: ") + Text(s);
  if (sentences.isEmpty()) sentences << QStringLiteral("Every rule holds.");
  lblVerdict->setText(sentences.join(QLatin1Char('\n')));
  FillAlternatives();

  auto* charts = new QHBoxLayout;
  charts->addWidget(chartFlow);
  charts->addWidget(chartGain);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(charts, 3);
  layout->addWidget(lblVerdict);
  layout->addWidget(gridAlternatives, 2);
  layout->addWidget(btnClose, 0, Qt::AlignRight);
  resize(1000, 720);
}

void TfrmInstalledPerformance::DrawFlow(const xPageArgs& args) {
  chartFlow->SetTitle(QStringLiteral("Flow vs %Open"));
  chartFlow->SetAxisTitles(QStringLiteral("Percent Open"), QStringLiteral("% of flow at full travel"));
  chartFlow->SetXRange(0, 100);
  chartFlow->SetYRange(0, 100);
  const pugi::xml_node process = PhaseItem::Process(args);
  const xBezierCurve inherent = PhaseItem::CharacteristicCurve(process, process.child("valve"));
  std::vector<QPointF> installed, catalogue;
  for (const rInstalledPoint& p : Analysis.curve.points) {
    installed.emplace_back(p.travel, 100 * p.fraction);
    catalogue.emplace_back(p.travel, 100 * inherent.Lookup(p.travel / 100));
  }
  chartFlow->SetPoints(chartFlow->AddLine(Qt::gray, QStringLiteral("Inherent")), catalogue);
  chartFlow->SetPoints(chartFlow->AddLine(QColor(0, 70, 170), QStringLiteral("Installed")), installed);
  std::vector<QPointF> marks;
  QStringList labels;
  for (std::size_t i = 0; i < Analysis.points.size(); ++i) {
    marks.emplace_back(Analysis.points[i].travel, 100 * Analysis.points[i].Q / Analysis.curve.Qopen);
    labels << QString::number(i + 1);
  }
  chartFlow->SetMarkedPoints(marks, labels);
}

void TfrmInstalledPerformance::DrawGain(const rInstalledRules& rules) {
  chartGain->SetTitle(QStringLiteral("Installed gain vs %Open"));
  chartGain->SetAxisTitles(QStringLiteral("Percent Open"), QStringLiteral("Gain"));
  chartGain->SetXRange(0, 100);
  double top = rules.gainHigh * 1.25;
  std::vector<QPointF> gain;
  for (const rInstalledPoint& p : Analysis.curve.points) {
    gain.emplace_back(p.travel, std::min(p.gain, 10.0));
    top = std::max(top, std::min(p.gain, 10.0) * 1.05);
  }
  chartGain->SetYRange(0, top);
  // The acceptable band between its two limits, in green.
  for (const double limit : {rules.gainLow, rules.gainHigh}) {
    QLineSeries* line = chartGain->AddLine(QColor(0, 150, 60));
    QPen pen = line->pen();
    pen.setStyle(Qt::DashLine);
    line->setPen(pen);
    chartGain->SetPoints(line, {QPointF(0, limit), QPointF(100, limit)});
  }
  chartGain->SetPoints(chartGain->AddLine(QColor(0, 70, 170)), gain);
  std::vector<QPointF> marks;
  QStringList labels;
  for (std::size_t i = 0; i < Analysis.points.size(); ++i) {
    marks.emplace_back(Analysis.points[i].travel, Analysis.points[i].gain);
    labels << QString::number(i + 1);
  }
  chartGain->SetMarkedPoints(marks, labels);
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
}
