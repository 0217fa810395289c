#include "wizard/fAnalysisTypePage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "wizard/fPageControls.h"

namespace {

[[maybe_unused]] const bool registered = RegisterPage(
    PageClass::AnalysisType,
    [](QWidget* owner, const xPageArgs& args) { return new TAnalysisTypePage(owner, args); });


}  // namespace

TAnalysisTypePage::TAnalysisTypePage(QWidget* owner, const xPageArgs& arguments)
    : TFramePage(owner, arguments) {
  setObjectName(QStringLiteral("TAnalysisTypePage"));
  number = 0;
  pPage.clear();
  pPageEnabled = false;
  nPageEnabled = true;

  lblHeading1 = SectionHeading(QStringLiteral("Analysis Type"), "lblHeading1", this);
  lblHeading2 = SectionHeading(QStringLiteral("Number of Conditions"), "lblHeading2", this);
  lblHeading3 = SectionHeading(QStringLiteral("Unit Preferences"), "lblHeading3", this);
  Gas = new QRadioButton(QStringLiteral("Compressible Flow (Gas)"), this);
  Gas->setObjectName(QStringLiteral("Gas"));
  Liquid = new QRadioButton(QStringLiteral("Incompressible Flow (Liquid)"), this);
  Liquid->setObjectName(QStringLiteral("Liquid"));
  TwoPhase = new QRadioButton(QStringLiteral("Two Phase Flow"), this);
  TwoPhase->setObjectName(QStringLiteral("TwoPhase"));
  TwoPhase->setEnabled(true);
  TwoPhase->setVisible(true);
  auto* group = new QButtonGroup(this);
  int tag = 1;
  for (QRadioButton* button : {Gas, Liquid, TwoPhase}) group->addButton(button, tag++);

  edtConditions = new QSpinBox(this);
  edtConditions->setObjectName(QStringLiteral("edtConditions"));
  edtConditions->setRange(1, 9);
  edtConditions->setValue(3);
  edtConditions->setFixedWidth(60);

  chkIECNoise = new QCheckBox(QStringLiteral("IEC Noise Calculation"), this);
  chkIECNoise->setObjectName(QStringLiteral("chkIECNoise"));
  chkIECNoise->setVisible(false);

  UnitListEditor = new QTableWidget(0, 2, this);
  UnitListEditor->setObjectName(QStringLiteral("UnitListEditor"));
  UnitListEditor->setHorizontalHeaderLabels(
      {QStringLiteral("Description"), QStringLiteral("Unit")});
  UnitListEditor->verticalHeader()->setVisible(false);
  UnitListEditor->horizontalHeader()->setStretchLastSection(true);
  UnitListEditor->setColumnWidth(0, 180);
  UnitListEditor->setSelectionMode(QAbstractItemView::NoSelection);
  UnitListEditor->setEditTriggers(QAbstractItemView::NoEditTriggers);
  UnitListEditor->setMinimumWidth(360);
  UnitListEditor->setMaximumWidth(520);
  UnitListEditor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  auto* layout = new QGridLayout(this);
  layout->setHorizontalSpacing(24);
  layout->setColumnStretch(1, 1);
  layout->setColumnStretch(2, 1);
  layout->setRowStretch(9, 1);
  layout->addWidget(lblHeading1, 0, 0);
  layout->addWidget(SectionBevel(this), 1, 0);
  layout->addWidget(Gas, 2, 0);
  layout->addWidget(Liquid, 3, 0);
  layout->addWidget(TwoPhase, 4, 0);
  layout->addWidget(lblHeading2, 5, 0);
  layout->addWidget(SectionBevel(this), 6, 0);
  layout->addWidget(edtConditions, 7, 0);
  layout->addWidget(chkIECNoise, 8, 0);
  layout->addWidget(lblHeading3, 0, 1);
  layout->addWidget(SectionBevel(this), 1, 1);
  layout->addWidget(UnitListEditor, 2, 1, 7, 1, Qt::AlignTop);

  {
    const xLoadingScope loading(Loading);
    input_ = LoadAnalysisType(Args);
    for (const xUnitPreference& preference : input_.Units) {
      const int row = UnitListEditor->rowCount();
      UnitListEditor->insertRow(row);
      auto* description = new QTableWidgetItem(QString::fromStdString(preference.Description));
      description->setFlags(Qt::ItemIsEnabled);
      UnitListEditor->setItem(row, 0, description);
      auto* box = new QComboBox(UnitListEditor);
      box->setEditable(false);
      for (const std::string& name : preference.Names) box->addItem(QString::fromStdString(name));
      const QString value = QString::fromStdString(preference.Value);
      if (box->findText(value, Qt::MatchExactly) < 0) box->addItem(value);
      box->setCurrentIndex(box->findText(value, Qt::MatchExactly));
      UnitListEditor->setCellWidget(row, 1, box);
      connect(box, &QComboBox::currentIndexChanged, this, [this] {
        if (!Loading) UnitPreferenceChanged(Args);
      });
    }
    UnitListEditor->resizeRowsToContents();
    int height =
        UnitListEditor->horizontalHeader()->sizeHint().height() + 2 * UnitListEditor->frameWidth();
    for (int row = 0; row < UnitListEditor->rowCount(); ++row)
      height += UnitListEditor->rowHeight(row);
    UnitListEditor->setFixedHeight(height);
    if (QRadioButton* button = RadioFor(input_.Phase)) button->setChecked(true);
    shownPhase_ = input_.Phase;
    conditions = input_.LoadedConditions;
    edtConditions->setValue(input_.Conditions);
    chkIECNoise->setChecked(input_.IECNoise);
  }
  nPage = ProcessPageFor(input_.Phase);

  for (QRadioButton* button : {Gas, Liquid, TwoPhase})
    connect(button, &QRadioButton::toggled, this, [this, button](bool checked) {
      if (checked) AnalysisTypeClicked(button);
    });
  connect(edtConditions, &QSpinBox::valueChanged, this, &TAnalysisTypePage::ConditionCountChanged);
}

QRadioButton* TAnalysisTypePage::RadioFor(const std::string& phase) const {
  if (phase == "Gas") return Gas;
  if (phase == "Liquid") return Liquid;
  if (phase == "Two Phase") return TwoPhase;
  return nullptr;
}

std::string TAnalysisTypePage::CheckedPhase() const {
  if (Gas->isChecked()) return "Gas";
  if (Liquid->isChecked()) return "Liquid";
  if (TwoPhase->isChecked()) return "Two Phase";
  return {};
}

QComboBox* TAnalysisTypePage::UnitBox(int row) const {
  return qobject_cast<QComboBox*>(UnitListEditor->cellWidget(row, 1));
}

void TAnalysisTypePage::AnalysisTypeClicked(QRadioButton* button) {
  if (Loading) return;
  if (ChangeAnalysisType(Args)) {
    shownPhase_ = CheckedPhase();
    // The conditions are gone; fewer of them no longer removes anything.
    conditions = 0;
    return;
  }
  const xLoadingScope loading(Loading);
  if (QRadioButton* previous = RadioFor(shownPhase_)) {
    previous->setChecked(true);
  } else {
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
  }
}

void TAnalysisTypePage::ConditionCountChanged(int count) {
  if (Loading) return;
  if (ChangeConditionCount(Args, count, conditions)) {
    if (count < conditions) input_.RemovalAgreed = true;
    return;
  }
  const xLoadingScope loading(Loading);
  edtConditions->setValue(conditions);
}

void TAnalysisTypePage::ReadControls() {
  input_.Phase = CheckedPhase();
  input_.Conditions = edtConditions->value();
  input_.IECNoise = chkIECNoise->isChecked();
  for (int row = 0; row < UnitListEditor->rowCount() && row < static_cast<int>(input_.Units.size());
       ++row)
    if (QComboBox* box = UnitBox(row))
      input_.Units[static_cast<std::size_t>(row)].Value = box->currentText().toStdString();
}

void TAnalysisTypePage::SaveData() {
  ReadControls();
  // Conditions the item holds beyond the count go only with the user's word.
  if (!ConfirmConditionCount(Args, input_)) return;
  SaveAnalysisType(Args, input_);
}

void TAnalysisTypePage::OnNext(int& Action) {
  ReadControls();
  if (!ConfirmConditionCount(Args, input_)) {
    Action = 1;
    return;
  }
  TFramePage::OnNext(Action);
  nPage = ProcessPageFor(CheckedPhase());
}
