#include "trim/fPlatesPage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "item/uItemDocument.h"
#include "platform/uErrors.h"
#include "platform/uUserDialogs.h"
#include "sizing/uCalculation_Phase.h"
#include "wizard/uPage.h"

namespace {

[[maybe_unused]] const bool registered = RegisterPage(
    PageClass::Plates,
    [](QWidget* owner, const xPageArgs& args) { return new TPlatesPage(owner, args); });

const QStringList kPlateRows = {"Plate Size",  "Plate Cv", "Maximum Pressure Ratio",
                                "Maximum Velocity", "Maximum Noise", "Comment",
                                "Cv Multiplier", "Modified Cv"};
enum PlateRow { rowSize, rowCv, rowRatio, rowVelocity, rowNoise, rowComment, rowMultiplier, rowModified };

QString Q(const std::string& text) { return QString::fromStdString(text); }

std::unique_ptr<xGridObj> Value(double value, bool editable, bool error = false) {
  auto cell = std::make_unique<xGridObj>(editable, false);
  cell->SetValue(value);
  cell->error = error;
  return cell;
}

}  // namespace

TPlatesPage::TPlatesPage(QWidget* owner, const xPageArgs& arguments)
    : TFramePage(owner, arguments) {
  setObjectName(QStringLiteral("TPlatesPage"));
  number = 3;
  pPage = PageClass::ValveSpecs;
  pPageEnabled = true;
  nPageEnabled = true;

  listNumberofPlates = new QComboBox(this);
  listNumberofPlates->setObjectName(QStringLiteral("listNumberofPlates"));
  listNumberofPlates->addItems({"None", "One", "Two", "Three"});
  gridPressures = new TCellGrid(this);
  gridPressures->setObjectName(QStringLiteral("gridPressures"));
  gridPressures->SetReadOnly(true);
  gridPlates = new TCellGrid(this);
  gridPlates->setObjectName(QStringLiteral("gridPlates"));
  gridPlates->horizontalHeader()->setVisible(true);
  gridPlates->verticalHeader()->setVisible(true);
  gridPressures->horizontalHeader()->setVisible(true);
  lblVelocity = new QLabel(this);

  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Number of Plates"), this));
  top->addWidget(listNumberofPlates);
  top->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(new QLabel(QStringLiteral("Pressures"), this));
  layout->addWidget(gridPressures, 1);
  layout->addWidget(new QLabel(QStringLiteral("Plates"), this));
  layout->addWidget(gridPlates, 2);
  layout->addWidget(lblVelocity);

  // Failures while the page is made (an unreadable item, a plate gone from the
  // catalogue) leave the constructor: the wizard reports the page as not loaded.
  Plates = std::make_unique<xPlatesPage>(Args);
  const pugi::xml_node process = PhaseItem::Process(Args);
  const std::string phase = ReadChildText(process, "phase");
  nPage = phase == "Gas"      ? PageClass::ResultsGas
          : phase == "Liquid" ? PageClass::ResultsLiquid
                              : PageClass::ResultsTwoPhase;
  lblVelocity->setText(QStringLiteral("Velocity in ") +
                       Q(phase == "Gas" ? std::string("mach") : PhaseItem::Unit(process, "velocity")) +
                       QStringLiteral(", pressures in ") + Q(PhaseItem::Unit(process, "pressure")) +
                       QStringLiteral(", noise in dBA"));
  listNumberofPlates->setEnabled(Plates->Allowed());
  ShowPlates();

  connect(listNumberofPlates, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!Loading) Run([&] { Plates->SetPlateCount(index); });
  });
  connect(gridPlates, &TCellGrid::CellEdited, this, [this](int row, int col) {
    if (row != rowMultiplier) return;
    const xGridObj* cell = gridPlates->Cell(row, col);
    Run([&] { Plates->SetCvMultiplier(col + 1, cell->val); });
  });
}

void TPlatesPage::ShowError(const std::string& text) {
  if (Args.Dialogs) Args.Dialogs->MessageBox(xMessageKind::Error, text, {xDialogButton::Ok});
}

template <class Change>
void TPlatesPage::Run(Change change) {
  try {
    change();
  } catch (const xError& error) {
    ShowError(error.what());
  }
  ShowPlates();
}

void TPlatesPage::ShowPlates() {
  Loading = true;
  listNumberofPlates->setCurrentIndex(Plates->Plates());
  ShowPressures();
  ShowPlateData();
  Loading = false;
}

void TPlatesPage::ShowPressures() {
  const int n = Plates->Plates();
  const auto rows = Plates->PressureRows();
  gridPressures->clear();
  gridPressures->setRowCount(static_cast<int>(rows.size()));
  gridPressures->setColumnCount(n + 3);
  QStringList headings = {"Condition", "P1"};
  for (int k = 1; k <= n + 1; ++k) headings << QStringLiteral("P%1").arg(k + 1);
  headings.back() = QStringLiteral("Pout");
  gridPressures->setHorizontalHeaderLabels(headings);
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    for (int c = 0; c < static_cast<int>(rows[r].size()); ++c)
      gridPressures->SetHeading(r, c, Q(rows[r][c]));
}

void TPlatesPage::ShowPlateData() {
  const int n = Plates->Plates();
  gridPlates->clear();
  gridPlates->setRowCount(kPlateRows.size());
  gridPlates->setColumnCount(n);
  gridPlates->setVisible(n > 0);
  gridPlates->setVerticalHeaderLabels(kPlateRows);
  for (int k = 1; k <= n; ++k) {
    const int col = k - 1;
    const rPlateData d = Plates->PlateData(k);
    gridPlates->setHorizontalHeaderItem(col, new QTableWidgetItem(QStringLiteral("Plate %1").arg(k)));
    auto* sizes = new QComboBox(gridPlates);
    for (const rPlateSize& s : Plates->SizeList(k)) sizes->addItem(Q(s.Display));
    sizes->setCurrentText(Q(d.Size));
    gridPlates->setCellWidget(rowSize, col, sizes);
    auto* cvs = new QComboBox(gridPlates);
    for (double cv : Plates->CvList(k)) cvs->addItem(Q(SigFigText(4, cv)), cv);
    cvs->setCurrentIndex(cvs->findData(d.Cv));
    gridPlates->setCellWidget(rowCv, col, cvs);
    gridPlates->SetCell(rowRatio, col, Value(d.MaxPressureRatio, false));
    gridPlates->SetCell(rowVelocity, col, Value(d.MaxVelocity, false));
    gridPlates->SetCell(rowNoise, col, Value(d.MaxNoise, false, d.NoiseError));
    gridPlates->SetHeading(rowComment, col, Q(d.Comment));
    gridPlates->SetCell(rowMultiplier, col, Value(d.CvMultiplier, true));
    gridPlates->SetCell(rowModified, col, Value(d.ModifiedCv, false));
    connect(sizes, &QComboBox::textActivated, this, [this, k](const QString& size) {
      Run([&] { Plates->ChoosePlateSize(k, size.toStdString()); });
    });
    connect(cvs, &QComboBox::activated, this, [this, k, cvs](int index) {
      const double cv = cvs->itemData(index).toDouble();
      Run([&] { Plates->ChoosePlateCv(k, cv); });
    });
  }
  gridPlates->RefreshCells();
}

void TPlatesPage::SaveData() { Plates->SaveData(); }

bool TPlatesPage::PressuresHold() {
  try {
    Plates->CheckBeforeLeaving();
    return true;
  } catch (const xError& warning) {
    if (Args.Dialogs)
      Args.Dialogs->MessageBox(xMessageKind::Warning, warning.what(), {xDialogButton::Ok});
    return false;
  }
}

void TPlatesPage::OnNext(int& Action) {
  SaveData();
  Action = PressuresHold() ? 0 : 1;
}

void TPlatesPage::OnPrev(int& Action) { Action = PressuresHold() ? 0 : 1; }
