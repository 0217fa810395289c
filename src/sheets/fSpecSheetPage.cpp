#include "sheets/fSpecSheetPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "item/uItemDocument.h"
#include "platform/uNumberFormat.h"
#include "platform/uUserDialogs.h"
#include "sizing/uCalculation_Phase.h"

namespace {

[[maybe_unused]] const bool registered = RegisterPage(
    PageClass::SpecSheet,
    [](QWidget* owner, const xPageArgs& args) { return new TSpecSheetPage(owner, args); });

constexpr int kRowHeight = 32;
constexpr int kListWidth = 190;
constexpr int kRevWidth = 44;

QString Q(const std::string& text) { return QString::fromStdString(text); }

const QDate kDayZero(1899, 12, 30);

QDate DateOfDay(long long day) { return kDayZero.addDays(day); }

long long DayOfDate(const QDate& date) { return kDayZero.daysTo(date); }

QLabel* Heading(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setStyleSheet(QStringLiteral("font-weight: bold;"));
  return label;
}

void Fill(QComboBox* box, const std::vector<std::string>& items, int selected) {
  const QSignalBlocker block(box);
  box->clear();
  for (const std::string& item : items) box->addItem(Q(item));
  box->setCurrentIndex(selected);
}

}  // namespace

TSpecSheetPage::TSpecSheetPage(QWidget* owner, const xPageArgs& arguments)
    : TFramePage(owner, arguments) {
  setObjectName(QStringLiteral("TSpecSheetPage"));
  number = 7;
  const pugi::xml_node process = PhaseItem::Process(Args);
  const bool trimDesign = ReadChildBoolean(process, "edtrim") ||
                          ReadChildBoolean(process, "zztrim") ||
                          ReadChildBoolean(process, "cctrim");
  pPage = trimDesign ? PageClass::TrimDesign : PageClass::Actuator;
  nPage = PageClass::PriceBuildUp;
  pPageEnabled = nPageEnabled = true;

  const xLoadingScope loading(Loading);
  sheet_ = LoadSpecSheet(Args);
  DateUnusedRevisions(sheet_, DayNumberToday());
  TabControl = new QTabWidget(this);
  TabControl->setObjectName(QStringLiteral("TabControl"));
  TabControl->hide();  // built out of sight
  for (std::size_t t = 0; t < sheet_.tabs.size(); ++t)
    TabControl->addTab(BuildComponentTab(t), Q(sheet_.tabs[t].caption));
  TabControl->addTab(BuildRevisionsTab(), QStringLiteral("Revisions"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(TabControl);
  ShowState();
  TabControl->show();
}

QWidget* TSpecSheetPage::BuildComponentTab(std::size_t t) {
  auto* page = new QWidget;
  page->setObjectName(Q("tab" + sheet_.tabs[t].caption));
  auto* grid = new QGridLayout(page);
  grid->setVerticalSpacing(0);
  grid->setHorizontalSpacing(10);
  grid->addWidget(Heading(QStringLiteral("Rev"), page), 0, 2, Qt::AlignCenter);
  grid->addWidget(Heading(QStringLiteral("Custom Text"), page), 0, 3, 1, 2, Qt::AlignLeft);
  Rows.emplace_back();
  std::vector<TFieldRow>& rows = Rows.back();
  const std::vector<xSpecField>& fields = sheet_.tabs[t].fields;
  for (std::size_t k = 0; k < fields.size(); ++k) {
    TFieldRow row;
    const int r = static_cast<int>(k) + 1;
    row.label = new QLabel(Q(fields[k].label), page);
    row.label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row.list = new QComboBox(page);
    row.list->setObjectName(QStringLiteral("item%1").arg(fields[k].number));
    row.list->setFixedWidth(kListWidth);
    row.rev = new QComboBox(page);
    row.rev->setObjectName(QStringLiteral("rev%1").arg(fields[k].number));
    row.rev->setFixedWidth(kRevWidth);
    row.custom = new QCheckBox(page);
    row.custom->setObjectName(QStringLiteral("custom%1").arg(fields[k].number));
    row.text = new QLineEdit(page);
    row.text->setObjectName(QStringLiteral("text%1").arg(fields[k].number));
    row.text->setMinimumWidth(220);
    grid->setRowMinimumHeight(r, kRowHeight);
    grid->addWidget(row.label, r, 0);
    grid->addWidget(row.list, r, 1);
    grid->addWidget(row.rev, r, 2);
    grid->addWidget(row.custom, r, 3);
    grid->addWidget(row.text, r, 4);
    setTabOrder(row.list, row.rev);
    setTabOrder(row.rev, row.custom);
    connect(row.list, &QComboBox::activated, this,
            [this, t, k](int index) { FieldChosen(t, k, index); });
    connect(row.rev, &QComboBox::activated, this, [this, t, k](int index) {
      sheet_.tabs[t].fields[k].rev = index;  // entry n is revision n
    });
    connect(row.custom, &QCheckBox::clicked, this, [this, t, k](bool ticked) {
      SetSpecCustomText(sheet_.tabs[t].fields[k], ticked);
      ShowState();
    });
    connect(row.text, &QLineEdit::textEdited, this,
            [this, t, k](const QString& text) { sheet_.tabs[t].fields[k].customText = text.toStdString(); });
    rows.push_back(row);
  }
  int next = static_cast<int>(fields.size()) + 1;
  if (sheet_.tabs[t].caption == "Other") BuildOtherExtras(grid, next++);
  grid->setColumnStretch(5, 1);
  grid->setRowStretch(next, 1);
  return page;
}

void TSpecSheetPage::BuildOtherExtras(QGridLayout* grid, int row) {
  QWidget* page = grid->parentWidget();
  auto* notes = new QGroupBox(QStringLiteral("Accessories/Notes"), page);
  auto* v = new QVBoxLayout(notes);
  gridNotes = new QTableWidget(5, 2, notes);
  gridNotes->setObjectName(QStringLiteral("gridNotes"));
  gridNotes->horizontalHeader()->hide();
  gridNotes->verticalHeader()->hide();
  gridNotes->setColumnWidth(0, 30);
  gridNotes->horizontalHeader()->setStretchLastSection(true);
  gridNotes->verticalHeader()->setDefaultSectionSize(24);
  gridNotes->setFixedHeight(5 * 24 + 4);
  gridNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (int n = 0; n < 5; ++n) {
    auto* noteNumber = new QTableWidgetItem(QString::number(n + 1));
    noteNumber->setFlags(Qt::ItemIsEnabled);
    gridNotes->setItem(n, 0, noteNumber);
    gridNotes->setItem(n, 1, new QTableWidgetItem);
  }
  connect(gridNotes, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (Loading || item->column() != 1) return;
    sheet_.notes[item->row()] = item->text().toStdString();
  });
  v->addWidget(gridNotes);
  grid->addWidget(notes, row, 0, 1, 5);

  auto* extra = new QGroupBox(QStringLiteral("Extra Data"), page);
  auto* h = new QHBoxLayout(extra);
  h->addWidget(new QLabel(QStringLiteral("% Flash"), extra));
  editFlash = new TNumberBox(QStringLiteral("% Flash"), extra);
  editFlash->setObjectName(QStringLiteral("editFlash"));
  editFlash->setFixedWidth(80);
  editFlash->SetEmptyAllowed(true);  // a sheet may leave the flash unstated
  connect(editFlash, &TNumberBox::NumberEdited, this,
          [this](const QString& text) { sheet_.percentFlash = text.toStdString(); });
  h->addWidget(editFlash);
  h->addStretch();
  grid->addWidget(extra, row + 1, 0, 1, 5);
}

QWidget* TSpecSheetPage::BuildRevisionsTab() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("tabRevisions"));
  auto* v = new QVBoxLayout(page);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Heading(QStringLiteral("Revisions in use:"), page));
  const char* captions[] = {"None", "1", "2", "3"};
  for (int n = 0; n < 4; ++n) {
    RevisionButtons[n] = new QRadioButton(QString::fromLatin1(captions[n]), page);
    RevisionButtons[n]->setObjectName(QStringLiteral("rbRevisions%1").arg(n));
    connect(RevisionButtons[n], &QRadioButton::clicked, this, [this, n] { RevisionChosen(n); });
    buttons->addWidget(RevisionButtons[n]);
  }
  buttons->addStretch();
  v->addLayout(buttons);
  auto* grid = new QGridLayout;
  grid->addWidget(Heading(QStringLiteral("Date"), page), 0, 1);
  grid->addWidget(Heading(QStringLiteral("Initials"), page), 0, 2);
  for (int r = 0; r < 3; ++r) {
    grid->addWidget(new QLabel(QStringLiteral("Revision %1").arg(r + 1), page), r + 1, 0);
    RevisionDates[r] = new QDateEdit(page);
    RevisionDates[r]->setObjectName(QStringLiteral("dateRevision%1").arg(r + 1));
    RevisionDates[r]->setCalendarPopup(true);
    RevisionDates[r]->setFixedWidth(130);
    RevisionInitials[r] = new QLineEdit(page);
    RevisionInitials[r]->setObjectName(QStringLiteral("initialsRevision%1").arg(r + 1));
    RevisionInitials[r]->setFixedWidth(80);
    connect(RevisionDates[r], &QDateEdit::dateChanged, this, [this, r](const QDate& date) {
      if (!Loading) sheet_.revisions[r].date = DayOfDate(date);
    });
    connect(RevisionInitials[r], &QLineEdit::textEdited, this,
            [this, r](const QString& text) { sheet_.revisions[r].initials = text.toStdString(); });
    grid->addWidget(RevisionDates[r], r + 1, 1);
    grid->addWidget(RevisionInitials[r], r + 1, 2);
  }
  grid->setColumnStretch(3, 1);
  v->addLayout(grid);
  v->addStretch();
  return page;
}

void TSpecSheetPage::FieldChosen(std::size_t t, std::size_t k, int index) {
  xSpecField& field = sheet_.tabs[t].fields[k];
  field.selected = index;
  SpecFieldChanged(*Args.DBConnection, sheet_, sheet_.tabs[t].caption, static_cast<int>(k) + 1);
  ShowState();
}

void TSpecSheetPage::RevisionChosen(int count) {
  const std::optional<std::string> refusal = ChooseRevisionCount(sheet_, count);
  ShowState();
  if (refusal && Args.Dialogs)
    Args.Dialogs->MessageBox(xMessageKind::Information, *refusal, {xDialogButton::Ok});
}

void TSpecSheetPage::ShowField(const xSpecField& field, TFieldRow& row) {
  Fill(row.list, field.options, field.selected);
  row.list->setEnabled(!field.disabled);
  Fill(row.rev, RevisionEntries(sheet_.revisionCount), field.rev);
  const QSignalBlocker block(row.custom);
  row.custom->setChecked(field.custom);
  row.text->setVisible(field.custom);
  if (row.text->text() != Q(field.customText)) row.text->setText(Q(field.customText));
}

void TSpecSheetPage::ShowState() {
  const xLoadingScope loading(Loading);
  for (std::size_t t = 0; t < Rows.size(); ++t)
    for (std::size_t k = 0; k < Rows[t].size(); ++k) ShowField(sheet_.tabs[t].fields[k], Rows[t][k]);
  for (int n = 0; n < 4; ++n) {
    const QSignalBlocker block(RevisionButtons[n]);
    RevisionButtons[n]->setChecked(n == sheet_.revisionCount);
  }
  for (int r = 0; r < 3; ++r) {
    RevisionDates[r]->setDate(DateOfDay(sheet_.revisions[r].date));
    RevisionInitials[r]->setText(Q(sheet_.revisions[r].initials));
    RevisionDates[r]->setEnabled(r < sheet_.revisionCount);
    RevisionInitials[r]->setEnabled(r < sheet_.revisionCount);
  }
  if (gridNotes)
    for (int n = 0; n < 5; ++n) gridNotes->item(n, 1)->setText(Q(sheet_.notes[n]));
  if (editFlash) editFlash->SetNumberText(Q(sheet_.percentFlash));
}

void TSpecSheetPage::SaveData() { SaveSpecSheet(sheet_, Args); }

void TSpecSheetPage::OnPrev(int& Action) {
  TFramePage::OnPrev(Action);
  SaveData();
}
