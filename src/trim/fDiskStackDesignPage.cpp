#include "trim/fDiskStackDesignPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

#include "item/uItemDocument.h"
#include "item/uPageManagement.h"
#include "platform/uErrors.h"
#include "platform/uUserDialogs.h"
#include "platform/uVectorPicture.h"
#include "sizing/uCalculation_Phase.h"
#include "trim/fTrimCells.h"
#include "trim/uDiskGraph.h"
#include "trim/uTrimDesign.h"
#include "trim/uTrimSection.h"
#include "wizard/fCellGrid.h"
#include "wizard/uPage.h"
#include "wizard/fPictureView.h"

namespace {

QSpinBox* SpinBox(QWidget* parent, const char* name, int low, int high, int step = 1) {
  auto* box = new QSpinBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setRange(low, high);
  box->setSingleStep(step);
  box->setFixedWidth(70);
  return box;
}

constexpr int kWidthColumn = 10;
constexpr int kHeightColumn = 11;
constexpr int kOrdinaryColumns = 7;

}  // namespace

TDiskStackDesignPage::TDiskStackDesignPage(QWidget* owner, const xPageArgs& arguments,
                                           int _section, bool ed)
    : TFramePage(owner, arguments), Section(_section), ed_(ed) {
  setObjectName(ed ? QStringLiteral("TEDDesignPage") : QStringLiteral("TZZDesignPage"));
  number = 6;
  pPage = PageClass::Actuator;
  nPage = PageClass::SpecSheet;
  pPageEnabled = nPageEnabled = true;
  BuildControls();
  Connect();
  const pugi::xml_node section =
      TrimItem::FindSection(TrimItem::TrimDesign(PhaseItem::Process(Args)), Section);
  if (!section) throw xError("Error loading section data.");
  if (!section.first_child()) {
    ResetSection();
    ShowSection();
  } else if (!ed_ && (Args.Management ? Args.Management->TrimRecalc()
                                       : xPageManagement(Args.Item, nullptr).TrimRecalc())) {
    ShowSection();
    RecalculateSection();
  } else {
    ShowSection();
  }
}

void TDiskStackDesignPage::BuildControls() {
  const pugi::xml_node process = PhaseItem::Process(Args);
  const std::string pressure = PhaseItem::Unit(process, "pressure");
  const std::string power = PhaseItem::Unit(process, "power");
  listConditions = new QComboBox(this);
  listConditions->setObjectName(QStringLiteral("listConditions"));
  for (std::size_t i = 1; i <= PhaseItem::Conditions(process).size(); ++i)
    listConditions->addItem(QStringLiteral("Condition %1").arg(i));
  gridPressure = ColumnGrid(this, "gridPressure", {QStringLiteral("P1"), QStringLiteral("P2")});
  gridOffset = ColumnGrid(this, "gridOffset", {QStringLiteral("Offset"), QStringLiteral("Factor")});
  gridCv = ColumnGrid(this, "gridCv", {QStringLiteral("Cv"), QStringLiteral("Stroke")});
  gridPower = ed_ ? ColumnGrid(this, "gridPower",
                               {QStringLiteral("Total Flow Rate"), QStringLiteral("Power per Passage"),
                                QStringLiteral("Total Power")})
                  : ColumnGrid(this, "gridPower",
                               {QStringLiteral("Power per Passage"), QStringLiteral("Total Power")});
  for (TCellGrid* grid : {gridCv, gridPower}) grid->SetReadOnly(true);
  edtStages = SpinBox(this, "edtStages", 4, 20);
  edtPRIncrement = SpinBox(this, "edtPRIncrement", 0, 20);
  edtPRIncrement->setValue(5);
  edtPassageways = SpinBox(this, "edtPassageways", 4, 20, ed_ ? 2 : 1);
  chkPrintEngData = new QCheckBox(QStringLiteral("Print Engineering Data"), this);
  chkPrintEngData->setObjectName(QStringLiteral("chkPrintEngData"));
  chkPrintEngData->setVisible(Args.EngUser);
  btnReset = new QPushButton(QStringLiteral("Reset"), this);
  btnReset->setObjectName(QStringLiteral("btnReset"));
  lblPressure1 = UnitLabel(this, "lblPressure1", pressure);
  lblPressure2 = UnitLabel(this, "lblPressure2", pressure);
  lblPressure3 = UnitLabel(this, "lblPressure3", pressure);
  lblDistance1 = UnitLabel(this, "lblDistance1", PhaseItem::Unit(process, "distance"));
  lblPower1 = UnitLabel(this, "lblPower1", power);
  lblPower2 = UnitLabel(this, "lblPower2", power);

  gridStages = new TCellGrid(this);
  gridStages->setObjectName(QStringLiteral("gridStages"));
  QStringList headers = {"Stage", "Ratio", "P1", "P2", "delta P", "Cv", "Power",
                         "Velocity Head", "Velocity", "Area", "Width", "Height"};
  if (!ed_) headers << QStringLiteral("Diameter");
  gridStages->setColumnCount(static_cast<int>(headers.size()));
  gridStages->setHorizontalHeaderLabels(headers);
  gridStages->verticalHeader()->setVisible(false);
  gridStages->horizontalHeader()->setVisible(true);
  for (int c = 0; c < gridStages->columnCount(); ++c) {
    // Each column as wide as its heading, and room for a value of five figures.
    gridStages->setColumnWidth(c, std::max(50, gridStages->horizontalHeader()->sectionSizeHint(c)));
    gridStages->setColumnHidden(c, !Args.EngUser && c >= kOrdinaryColumns);
  }
  ImageGraph = new TPictureView(this);
  ImageGraph->setObjectName(QStringLiteral("ImageGraph"));
  ImageGraph->setMinimumSize(320, 175);

  // A caption and its control, or a grid with the captions of its own rows
  // standing across both columns; the units after them.
  auto* form = new QGridLayout;
  int row = 0;
  auto add = [&](const QString& caption, QWidget* control) {
    auto* label = new QLabel(caption, this);
    label->setWordWrap(true);
    form->addWidget(label, row, 0);
    form->addWidget(control, row++, 1);
  };
  auto addGrid = [&](TCellGrid* grid, const std::vector<QLabel*>& units) {
    form->addWidget(grid, row, 0, 1, 2);
    form->addLayout(UnitsBeside(grid, units), row++, 2);
  };
  add(QStringLiteral("Condition"), listConditions);
  addGrid(gridPressure, {lblPressure1, lblPressure2});
  add(QStringLiteral("Stages"), edtStages);
  add(QStringLiteral("Pressure Ratio Increment (%)"), edtPRIncrement);
  addGrid(gridOffset, {lblPressure3});
  add(QStringLiteral("Passageways"), edtPassageways);
  if (ed_) {
    edtDisks = SpinBox(this, "edtDisks", 1, 100);
    gridThickness = ColumnGrid(this, "gridThickness", {QStringLiteral("Thickness")});
    gridThickness->SetReadOnly(true);
    gridRatios = ColumnGrid(this, "gridRatios", {QStringLiteral("Ratio 1"), QStringLiteral("Ratio 2")});
    gridRatios->SetReadOnly(true);
    lblRatio1 = new QLabel(this);
    lblRatio1->setObjectName(QStringLiteral("lblRatio1"));
    lblRatio2 = new QLabel(this);
    lblRatio2->setObjectName(QStringLiteral("lblRatio2"));
    lblFlow = UnitLabel(this, "lblFlow",
                        PhaseItem::Unit(process, ReadChildText(process, "phase") == "Gas"
                                                     ? "flow/gas"
                                                     : "flow/liquid"));
    add(QStringLiteral("Disks"), edtDisks);
    addGrid(gridThickness, {UnitLabel(this, "lblDistance2", PhaseItem::Unit(process, "distance"))});
  }
  addGrid(gridCv, {nullptr, lblDistance1});  // the stroke's unit
  if (lblFlow)
    addGrid(gridPower, {lblFlow, lblPower1, lblPower2});
  else
    addGrid(gridPower, {lblPower1, lblPower2});
  if (ed_) addGrid(gridRatios, {lblRatio1, lblRatio2});
  form->addWidget(chkPrintEngData, row++, 0, 1, 3);
  form->addWidget(btnReset, row++, 0);
  form->setRowStretch(row, 1);

  auto* right = new QVBoxLayout;
  right->addWidget(gridStages, 1);
  right->addWidget(ImageGraph, 1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(right, 1);
}

void TDiskStackDesignPage::Connect() {
  for (QSpinBox* box : {edtStages, edtPRIncrement, edtPassageways, edtDisks})
    if (box)
      connect(box, &QSpinBox::valueChanged, this, [this] {
        if (!Loading) RecalculateSection();
      });
  for (TCellGrid* grid : {gridPressure, gridOffset})
    connect(grid, &TCellGrid::CellEdited, this, [this] {
      if (!Loading) RecalculateSection();
    });
  connect(gridStages, &TCellGrid::CellEdited, this, [this] {
    if (!Loading) RecalculateHeights();
  });
  connect(listConditions, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!Loading) ConditionChosen(index);
  });
  connect(btnReset, &QPushButton::clicked, this, [this] { Reset(); });
  connect(chkPrintEngData, &QCheckBox::toggled, this, [this] {
    if (!Loading) SaveData();
  });
}

void TDiskStackDesignPage::Guarded(const std::function<void()>& calculation) {
  try {
    calculation();
  } catch (const xError& error) {
    if (!Args.Dialogs) throw;
    Args.Dialogs->MessageBox(xMessageKind::Error, error.what(), {xDialogButton::Ok});
  }
}

void TDiskStackDesignPage::ResetSection() {
  const pugi::xml_node section =
      TrimItem::FindSection(TrimItem::TrimDesign(PhaseItem::Process(Args)), Section);
  try {
    TrimDesign::ResetDiskSection(Args, Section, ed_);
  } catch (const xError& error) {
    // Without the section's defaults the page cannot be shown; a refused
    // calculation leaves them written and the user can change them.
    if (!section.first_child() || !Args.Dialogs) throw;
    Args.Dialogs->MessageBox(xMessageKind::Error, error.what(), {xDialogButton::Ok});
  }
}

void TDiskStackDesignPage::SaveData() {
  TrimDesign::rSectionInputs in;
  in.stages = edtStages->value();
  in.condition = listConditions->currentIndex() + 1;
  in.p1 = gridPressure->Cell(0, kValueColumn)->val;
  in.p2 = gridPressure->Cell(1, kValueColumn)->val;
  in.princrement = edtPRIncrement->value();
  in.offset = gridOffset->Cell(0, kValueColumn)->val;
  in.factor = gridOffset->Cell(1, kValueColumn)->val;
  in.passages = edtPassageways->value();
  if (ed_) in.disks = edtDisks->value();
  if (Args.EngUser) {
    for (int r = 0; r < gridStages->rowCount(); ++r)
      if (xGridObj* cell = gridStages->Cell(r, kWidthColumn))
        in.widths.emplace_back(cell->val, cell->changed);
    in.printengdata = chkPrintEngData->isChecked();
  }
  TrimDesign::SaveSectionInputs(Args, Section, in);
}

void TDiskStackDesignPage::RecalculateSection() {
  SaveData();
  Guarded([this] { TrimDesign::CalculateSection(Args, Section); });
  ShowSection();
  TrimDesign::ClearTrimFlags(Args);
}

void TDiskStackDesignPage::RecalculateHeights() {
  SaveData();
  Guarded([this] { TrimDesign::CalculateHeights(Args, Section); });
  ShowHeights();
}

void TDiskStackDesignPage::ShowSection() {
  const xLoadingScope loading(Loading);
  const pugi::xml_node s =
      TrimItem::FindSection(TrimItem::TrimDesign(PhaseItem::Process(Args)), Section);
  const TrimDesign::rSectionInputs in = TrimDesign::ReadSectionInputs(Args, Section);
  listConditions->setCurrentIndex(static_cast<int>(in.condition) - 1);
  gridPressure->SetCell(0, kValueColumn, NodeCell(s, "p1", true, false));
  gridPressure->SetCell(1, kValueColumn, NodeCell(s, "p2", true, false));
  const pugi::xml_node stages = s.child("stages");
  edtStages->setRange(stages.attribute("min").as_int(0), stages.attribute("max").as_int(20));
  edtStages->setValue(static_cast<int>(in.stages));
  edtPRIncrement->setValue(static_cast<int>(std::lround(in.princrement)));
  gridOffset->SetCell(0, kValueColumn, NodeCell(s, "offset", true, false));
  gridOffset->SetCell(1, kValueColumn, NodeCell(s, "factor", true, false));
  gridCv->SetCell(0, kValueColumn, NodeCell(s, "vc", false, false));
  gridCv->SetCell(1, kValueColumn, NodeCell(s, "stroke", false, false));
  edtPassageways->setValue(static_cast<int>(in.passages));
  int row = 0;
  if (ed_) {
    edtDisks->setValue(static_cast<int>(in.disks.value_or(1)));
    gridThickness->SetCell(0, kValueColumn, NodeCell(s, "thickness", false, false));
    gridPower->SetCell(row++, kValueColumn, NodeCell(s, "flowrate", false, false));
  }
  gridPower->SetCell(row++, kValueColumn, NodeCell(s, "totalpowerperpassage", false, false));
  gridPower->SetCell(row, kValueColumn, NodeCell(s, "totalpower", false, false));
  chkPrintEngData->setChecked(in.printengdata.value_or(false));
  ShowStages();
  if (s.child("stagedata").first_child()) {
    const xDiskGraph graph(Args, Section);
    ImageGraph->SetPicture(*graph.makePictureGraph());
    // The calculation stores the graph; an older item may lack it.
    if (ReadChildText(s, "pdfgraph").empty())
      WriteText(FindOrAddChild(s, "pdfgraph"), graph.makePDFGraph());
  } else {
    ImageGraph->SetPicture(xVectorPicture(4240, 1750));
  }
  ShowHeights();
}

void TDiskStackDesignPage::ShowStages() {
  const pugi::xml_node s =
      TrimItem::FindSection(TrimItem::TrimDesign(PhaseItem::Process(Args)), Section);
  static const char* const kNodes[] = {"ratio", "p1", "p2", "dp", "vc", "power", "velhead",
                                       "velocity", "area", "width", "height", "diameter"};
  std::vector<pugi::xml_node> rows;
  for (pugi::xml_node stage : s.child("stagedata").children("stage")) rows.push_back(stage);
  gridStages->setRowCount(0);
  gridStages->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    gridStages->SetHeading(r, 0, QString::number(r + 1));
    for (int c = 1; c < gridStages->columnCount(); ++c) {
      const bool width = c == kWidthColumn;
      const bool editable = width && Args.EngUser && r + 1 < static_cast<int>(rows.size());
      gridStages->SetCell(r, c, NodeCell(rows[r], kNodes[c - 1], editable, width));
    }
  }
}

void TDiskStackDesignPage::ShowHeights() {
  const xLoadingScope loading(Loading);
  const pugi::xml_node s =
      TrimItem::FindSection(TrimItem::TrimDesign(PhaseItem::Process(Args)), Section);
  if (Args.EngUser) {
    int r = 0;
    for (pugi::xml_node stage : s.child("stagedata").children("stage")) {
      if (r >= gridStages->rowCount()) break;
      gridStages->SetHeading(r, 0, QString::number(r + 1));
      gridStages->SetCell(r, kHeightColumn, NodeCell(stage, "height", false, false));
      ++r;
    }
  }
  if (!ed_) return;
  int row = 0;
  for (const char* name : {"ratio1", "ratio2"}) {
    auto cell = NodeCell(s, name, false, false);
    cell->error = TrimDesign::RatioAboveLimit(s.child(name));
    gridRatios->SetCell(row, kValueColumn, std::move(cell));
    QLabel* label = row == 0 ? lblRatio1 : lblRatio2;
    label->setText(QString::fromStdString(
        TrimDesign::RatioLabel(row + 1, s.child(name).attribute("max").as_double())));
    ++row;
  }
}

void TDiskStackDesignPage::ConditionChosen(int index) {
  const auto conditions = PhaseItem::Conditions(PhaseItem::Process(Args));
  if (index < 0 || index >= static_cast<int>(conditions.size())) return;
  const pugi::xml_node c = conditions[static_cast<std::size_t>(index)];
  gridPressure->SetCell(0, kValueColumn, NodeCell(c, "p1", true, false));
  gridPressure->SetCell(1, kValueColumn, NodeCell(c, "p2", true, false));
  Reset();
}

void TDiskStackDesignPage::Reset() {
  {
    const xLoadingScope loading(Loading);
    edtStages->setMinimum(0);
    edtStages->setValue(0);
  }
  RecalculateSection();
}
