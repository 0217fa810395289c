/*
 * Shows the sizing results for one item and lets the user pick the valve for it, either from the
 * size and Cv lists or as a bespoke valve. The page builds its controls, then creates an
 * xResultsPage from Args, which holds the work and the item's process node. Each user action goes
 * through Run: it makes the change on Results, reports any xError, and then refreshes both the
 * lists and the grid from the document. Loading is set while the page fills its own controls, so
 * programmatic checks of the bespoke box are not taken as user toggles. The liquid, gas and
 * two-phase pages differ only in the page class passed in, and SaveData writes back only the PDF
 * notes flag.
 */
#include "wizard/fResultsPage.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "item/uItemDocument.h"
#include "platform/uErrors.h"
#include "platform/uUserDialogs.h"
#include "sizing/uSizingLimits.h"
#include "wizard/fCharacteristic.h"
#include "wizard/fInstalledPerformance.h"
#include "wizard/fValveSummary.h"

namespace {

// These constants exist only so that RegisterPage runs during static initialisation, mapping each
// results page class to a factory for its subclass.
[[maybe_unused]] const bool liquid = RegisterPage(
    PageClass::ResultsLiquid,
    [](QWidget* owner, const xPageArgs& args) { return new TResultsPage_Liquid(owner, args); });
[[maybe_unused]] const bool gas = RegisterPage(
    PageClass::ResultsGas,
    [](QWidget* owner, const xPageArgs& args) { return new TResultsPage_Gas(owner, args); });
[[maybe_unused]] const bool twoPhase = RegisterPage(
    PageClass::ResultsTwoPhase,
    [](QWidget* owner, const xPageArgs& args) { return new TResultsPage_TwoPhase(owner, args); });

// Converts with QString::fromStdString, which reads the bytes as UTF-8.
QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// A narrow "···" button at a fixed 32 px width, named so it can be found by object name.
QPushButton* SmallButton(const char* name, QWidget* parent) {
  auto* button = new QPushButton(QStringLiteral("···"), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setFixedWidth(32);
  return button;
}

}  // namespace

TResultsPage_Liquid::TResultsPage_Liquid(QWidget* owner, const xPageArgs& arguments)
    : TResultsPage(owner, arguments, PageClass::ResultsLiquid) {}
TResultsPage_Gas::TResultsPage_Gas(QWidget* owner, const xPageArgs& arguments)
    : TResultsPage(owner, arguments, PageClass::ResultsGas) {}
TResultsPage_TwoPhase::TResultsPage_TwoPhase(QWidget* owner, const xPageArgs& arguments)
    : TResultsPage(owner, arguments, PageClass::ResultsTwoPhase) {}

// The page class string becomes the object name. The page is number 4 in the wizard, with Plates
// before it and Actuator after it.
TResultsPage::TResultsPage(QWidget* owner, const xPageArgs& arguments, const char* pageClass)
    : TFramePage(owner, arguments) {
  setObjectName(QString::fromLatin1(pageClass));
  number = 4;
  pPage = PageClass::Plates;
  nPage = PageClass::Actuator;
  pPageEnabled = true;

  ConditionGrid = new TCellGrid(this);
  ConditionGrid->setObjectName(QStringLiteral("ConditionGrid"));
  ConditionGrid->SetReadOnly(true);
  ConditionGrid->horizontalHeader()->setVisible(true);
  ConditionGrid->verticalHeader()->setVisible(true);
  listValveSize = new QComboBox(this);
  listValveSize->setObjectName(QStringLiteral("listValveSize"));
  listValveCv = new QComboBox(this);
  listValveCv->setObjectName(QStringLiteral("listValveCv"));
  DBTextModel = new QLabel(this);
  DBTextModel->setObjectName(QStringLiteral("DBTextModel"));
  lblBespokeSize = new QLabel(this);
  lblBespokeCv = new QLabel(this);
  lblBespokeModel = new QLabel(this);
  btnEditBespoke = SmallButton("btnEditBespoke", this);
  btnCharacteristic = SmallButton("btnCharacteristic", this);
  btnInstalled = new QPushButton(QStringLiteral("Installed Performance"), this);
  btnInstalled->setObjectName(QStringLiteral("btnInstalled"));
  chkPDFWarnings = new QCheckBox(QStringLiteral("Show notes on PDF"), this);
  chkPDFWarnings->setObjectName(QStringLiteral("chkPDFWarnings"));
  chkBespoke = new QCheckBox(QStringLiteral("Bespoke Valve"), this);
  chkBespoke->setObjectName(QStringLiteral("chkBespoke"));
  // The bespoke box is shown only when Args.EngUser is set. Its toggle handler still works when
  // the box is hidden.
  chkBespoke->setVisible(Args.EngUser);

  auto* choice = new QGridLayout;
  choice->addWidget(new QLabel(QStringLiteral("Valve Size"), this), 0, 0);
  choice->addWidget(listValveSize, 0, 1);
  choice->addWidget(lblBespokeSize, 0, 2);
  choice->addWidget(new QLabel(QStringLiteral("Valve Cv"), this), 1, 0);
  choice->addWidget(listValveCv, 1, 1);
  choice->addWidget(lblBespokeCv, 1, 2);
  choice->addWidget(new QLabel(QStringLiteral("Valve Model"), this), 2, 0);
  choice->addWidget(DBTextModel, 2, 1);
  choice->addWidget(lblBespokeModel, 2, 2);
  choice->addWidget(btnEditBespoke, 2, 3);
  choice->addWidget(new QLabel(QStringLiteral("Characteristic"), this), 3, 0);
  choice->addWidget(btnCharacteristic, 3, 1, Qt::AlignLeft);
  choice->addWidget(btnInstalled, 3, 2, Qt::AlignLeft);
  choice->addWidget(chkBespoke, 0, 4);
  choice->addWidget(chkPDFWarnings, 1, 4);
  choice->setColumnStretch(5, 1);
  lblLimits = new QLabel(this);
  lblLimits->setObjectName(QStringLiteral("lblLimits"));
  lblLimits->setStyleSheet(QStringLiteral("color: #c00000;"));
  lblLimits->setWordWrap(true);
  lblNoiseMethod = new QLabel(this);
  lblNoiseMethod->setObjectName(QStringLiteral("lblNoiseMethod"));
  chartSpectrum = new TChart(this);
  chartSpectrum->setObjectName(QStringLiteral("chartSpectrum"));
  chartSpectrum->SetAxisTitles(QStringLiteral("Frequency (Hz)"), QStringLiteral("dB(A)"));
  // Octave centres on a logarithmic axis, 10 Hz to 25 kHz.
  const std::pair<double, const char*> kOctaves[] = {
      {10, ""},    {16, "16"}, {31.5, "31.5"}, {63, "63"}, {125, "125"},   {250, "250"},
      {500, "500"}, {1000, "1k"}, {2000, "2k"}, {4000, "4k"}, {8000, "8k"}, {16000, "16k"},
      {25000, ""}};
  // Labels are placed at log10 of their frequency, to match the points in ShowSpectrum: 1000 Hz
  // sits at 3 and 25000 Hz at about 4.40. The empty captions mark the two ends of the axis without
  // labelling them.
  std::vector<std::pair<double, QString>> octaves;
  for (const auto& [f, label] : kOctaves)
    octaves.emplace_back(std::log10(f), QString::fromLatin1(label));
  chartSpectrum->SetXLabels(octaves);
  chartSpectrum->AxisY()->setTickCount(8);  // every 10 dB over the 70 dB shown
  chartSpectrum->setMinimumHeight(220);
  // The line and the points get the same series of points, so each band shows as a dot on the
  // joined curve.
  spectrumLine_ = chartSpectrum->AddLine(QColor(0, 0, 160));
  spectrumPoints_ = chartSpectrum->AddPoints(QColor(0, 0, 160), 6);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(choice);
  layout->addWidget(ConditionGrid, 1);
  layout->addWidget(lblLimits);
  layout->addWidget(lblNoiseMethod);
  layout->addWidget(chartSpectrum, 1);
  // Moving the current cell redraws the chart for the condition in that column.
  connect(ConditionGrid, &QTableWidget::currentCellChanged, this,
          [this](int, int column) { ShowSpectrum(column); });

  // A failure here (an unreadable item, the database) leaves the
  // constructor: the wizard reports the page as not loaded.
  Results = std::make_unique<xResultsPage>(Args);
  const pugi::xml_node process = Results->Process;
  // Results alone decides whether the wizard may go forward from this page.
  nPageEnabled = Results->NextEnabled();
  chkPDFWarnings->setChecked(ReadChildBoolean(process, "pdfwarnings"));

  // textActivated and activated fire only on a user's choice, not on the clear, addItem and
  // setCurrent calls in ShowLists. Refilling the lists therefore never re-runs a choice.
  connect(listValveSize, &QComboBox::textActivated, this,
          [this](const QString& size) { Run([&] { Results->ChooseSize(size.toStdString()); }); });
  connect(listValveCv, &QComboBox::activated, this,
          [this](int index) { Run([&] { Results->ChooseCv(index); }); });
  // toggled also fires on setChecked, which ShowResults and ToggleBespoke call while Loading is
  // true. The guard keeps those calls from re-entering ToggleBespoke.
  connect(chkBespoke, &QCheckBox::toggled, this, [this](bool on) {
    if (!Loading) ToggleBespoke(on);
  });
  connect(btnEditBespoke, &QPushButton::clicked, this, [this] { EditBespoke(); });
  connect(btnCharacteristic, &QPushButton::clicked, this, [this] { ShowCharacteristic(); });
  connect(btnInstalled, &QPushButton::clicked, this, [this] { ShowInstalledPerformance(); });

  // With no valves, the error is shown, ShowChoice is skipped, and the lists and grid stay empty.
  if (Results->NoValves()) {
    ShowError(kNoValvesFound);
    return;
  }
  // The first display also goes through Run, so a failing ShowChoice is reported and the page
  // still shows what the document holds.
  Run([&] { Results->ShowChoice(); });
}

// Without a dialogs object the error is dropped silently.
void TResultsPage::ShowError(const std::string& text) {
  if (Args.Dialogs) Args.Dialogs->MessageBox(xMessageKind::Error, text, {xDialogButton::Ok});
}

// The refresh runs after a failure as well as after a success, so the page always shows whatever
// state the change left in the document.
template <class Change>
void TResultsPage::Run(Change change) {
  try {
    change();
  } catch (const xError& error) {
    ShowError(error.what());
  }
  ShowLists();
  ShowResults();
}

void TResultsPage::ShowLists() {
  Loading = true;
  listValveSize->clear();
  for (const std::string& size : Results->SizeList()) listValveSize->addItem(Q(size));
  listValveSize->setCurrentText(Q(Results->SelectedSize));
  listValveCv->clear();
  for (const std::string& cv : Results->CvDisplay()) listValveCv->addItem(Q(cv));
  listValveCv->setCurrentIndex(Results->SelectedCv);
  DBTextModel->setText(Q(Results->ModelName()));
  Loading = false;
}

// The grid has one row per result row of the phase and one column per condition, plus a last
// column for units. Note rows and non-numeric cells go in as plain text. Numeric cells become grid
// objects carrying their value, significant figures and error state.
void TResultsPage::ShowResults() {
  Loading = true;
  const pugi::xml_node process = Results->Process;
  const auto rows = ResultRows(Args, Results->Phase);
  const auto conditions = PhaseItem::Conditions(process);
  ConditionGrid->clear();
  ConditionGrid->setRowCount(static_cast<int>(rows.size()));
  ConditionGrid->setColumnCount(static_cast<int>(conditions.size()) + 1);
  QStringList headings;
  QStringList captions;
  for (const rResultRow& row : rows) captions << Q(row.Caption);
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    ConditionGrid->SetHeading(r, static_cast<int>(conditions.size()), Q(rows[r].Unit));
  for (int c = 0; c < static_cast<int>(conditions.size()); ++c) {
    headings << Q(ReadChildText(conditions[c], "title"));
    const auto limits = ConditionLimitFlags(Args.Units, process, conditions[c]);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
      const rResultCell cell = ResultCell(conditions[c], rows[r].Element);
      if (rows[r].Note || !cell.IsNumber) {
        ConditionGrid->SetHeading(r, c, Q(cell.Text));
        continue;
      }
      auto object = std::make_unique<xGridObj>(false, false);
      object->SetValue(cell.Value);
      object->SetSigFigs(cell.SigFigs);
      // A figure beyond an engineering limit is red as a calculation error is,
      // with the limit it passes in its tooltip.
      object->error = cell.Error || Flags(limits, rows[r].Element);
      object->text = cell.Text;
      ConditionGrid->SetCell(r, c, std::move(object));
      QString why;
      // The tooltip joins, one per line, the text of each limit that flags this row's element. It
      // is empty when none does.
      for (const rLimitFlag& flag : limits)
        if (Flags({flag}, rows[r].Element)) why += (why.isEmpty() ? "" : "\n") + Q(flag.Text);
      ConditionGrid->item(r, c)->setToolTip(why);
    }
  }
  // An extra empty heading covers the unit column, so the header labels match the column count.
  headings << QString();  // the unit column
  ConditionGrid->setHorizontalHeaderLabels(headings);
  ConditionGrid->setVerticalHeaderLabels(captions);
  ConditionGrid->RefreshCells();
  QStringList limitLines;
  for (const std::string& line : LimitLines(Args.Units, process)) limitLines << Q(line);
  lblLimits->setText(limitLines.join(QLatin1Char('\n')));
  lblLimits->setVisible(!limitLines.isEmpty());

  const pugi::xml_node valve = process.child("valve");
  const bool bespoke = Results->Bespoke();
  chkBespoke->setChecked(bespoke);
  listValveSize->setVisible(!bespoke);
  listValveCv->setVisible(!bespoke);
  DBTextModel->setVisible(!bespoke);
  lblBespokeSize->setText(Q(ReadChildText(valve, "size")));
  lblBespokeCv->setText(Q(ReadChildDisplay(valve, "vc")));
  lblBespokeModel->setText(Q(ReadChildText(valve, "name")));
  lblNoiseMethod->setText(Q(NoiseMethodCaption(process, Results->Phase)));
  // currentColumn is -1 when no cell is current, so the chart falls back to the first condition.
  ShowSpectrum(std::max(ConditionGrid->currentColumn(), 0));
  Loading = false;
}

// When the condition has no bands, the chart is hidden and nothing else changes.
void TResultsPage::ShowSpectrum(int index) {
  const auto bands = ConditionSpectrum(Results->Process, index);
  chartSpectrum->setVisible(!bands.empty());
  if (bands.empty()) return;
  std::vector<QPointF> points;
  for (const auto& band : bands) points.emplace_back(std::log10(band.f), band.LA);
  chartSpectrum->SetTitle(
      Q(ReadChildText(PhaseItem::Conditions(Results->Process)[static_cast<std::size_t>(index)],
                      "title") +
        ": third-octave noise spectrum at the noise distance"));
  // The 60 dB below the loudest band, in whole tens: bands far below it add
  // nothing to the level and would only squash the shape.
  double peak = -1e9;
  for (const auto& band : bands) peak = std::max(peak, band.LA);
  // Example: a peak of 83.2 gives ceil(88.2 / 10) × 10 = 90, so the axis runs from 20 to 90. A
  // peak of exactly 85 also gives 90.
  const double top = std::ceil((peak + 5) / 10) * 10;
  chartSpectrum->SetYRange(top - 70, top);
  chartSpectrum->SetPoints(spectrumLine_, points);
  chartSpectrum->SetPoints(spectrumPoints_, points);
}

// By the time this runs, the user has already unchecked the box. Answering No puts the check back
// under Loading, so toggled does not call this method again. Checking the box, or unchecking it
// with no dialogs object, goes straight to SetBespoke.
void TResultsPage::ToggleBespoke(bool checked) {
  if (!checked && Args.Dialogs &&
      Args.Dialogs->MessageBox(xMessageKind::Confirmation, kBespokeLostQuestion,
                               {xDialogButton::Yes, xDialogButton::No}) == xDialogButton::No) {
    Loading = true;
    chkBespoke->setChecked(true);
    Loading = false;
    return;
  }
  Run([&] { Results->SetBespoke(checked); });
}

void TResultsPage::BespokeEdited() {
  Run([&] { Results->BespokeEdited(); });
}

// The dialog is built inside the try, so a failure while building it is reported as well. Results
// change only when the user accepts.
void TResultsPage::EditBespoke() {
  try {
    TValveSummary dialog(this, Args);
    if (dialog.exec() == QDialog::Accepted) BespokeEdited();
  } catch (const xError& error) {
    ShowError(error.what());
  }
}

void TResultsPage::ShowCharacteristic() {
  try {
    TfrmCharacteristic viewer(this, Results->Characteristic);
    viewer.exec();
  } catch (const xError& error) {
    ShowError(error.what());
  }
}

// The installed-performance window calls this to adopt a catalogue valve by size and maximum Cv,
// and the page then refreshes. Unlike Run, it catches nothing: an xError propagates to whoever
// invokes the callback.
TfrmInstalledPerformance::xApplyValve TResultsPage::InstalledValveChoice() {
  return [this](const std::string& size, const std::string& maxCv) {
    Results->ChooseCatalogueValve(size, maxCv);
    ShowLists();
    ShowResults();
  };
}

void TResultsPage::ShowInstalledPerformance() {
  try {
    TfrmInstalledPerformance window(this, Args, InstalledValveChoice());
    window.exec();
  } catch (const xError& error) {
    ShowError(error.what());
  }
}

// Only the PDF notes flag is saved here; valve choices are written to the document through Results
// when they are made. The element is created if it is missing.
void TResultsPage::SaveData() {
  WriteBoolean(FindOrAddChild(Results->Process, "pdfwarnings"), chkPDFWarnings->isChecked());
}
