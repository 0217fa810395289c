#include "actuator/fActuatorPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QPushButton>
#include <QVBoxLayout>

#include "actuator/uLinearActuator.h"
#include "item/uPageManagement.h"
#include "platform/uErrors.h"
#include "platform/uProgramFolders.h"
#include "platform/uUserDialogs.h"
#include "wizard/fCellGrid.h"

namespace {

[[maybe_unused]] const bool registered = RegisterPage(
    PageClass::Actuator,
    [](QWidget* owner, const xPageArgs& args) { return new TActuatorPage(owner, args); });

constexpr int kArrowSize = 22;

/// An arrow of the force field: up or down, in the colour of its state.
QPixmap Arrow(const QColor& colour, bool up) {
  QPixmap pixmap(kArrowSize, kArrowSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  const double c = kArrowSize / 2.0, tip = up ? 2 : kArrowSize - 2, base = up ? 10 : kArrowSize - 10;
  painter.drawPolygon(QPolygonF({QPointF(c, tip), QPointF(c - 7, base), QPointF(c + 7, base)}));
  painter.drawRect(QRectF(c - 2.5, up ? base : 2, 5, up ? kArrowSize - 2 - base : base - 2));
  return pixmap;
}

QLabel* Caption(const QString& text, QWidget* parent, bool bold = false) {
  auto* label = new QLabel(text, parent);
  if (bold) label->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
  return label;
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

/// Which columns of each model row the force field shows.
bool HasPicture(int row, int col) {
  static const bool cells[8][7] = {{},
                                   {false, true, true, true, true, false, true},
                                   {false, true, true, true, true, true, true},
                                   {false, true, true, true, true, false, true},
                                   {false, true, true, true, true, false, true},
                                   {false, true, false, true, true, false, true},
                                   {false, true, false, true, true, true, true},
                                   {false, false, true, false, true, false, false}};
  return cells[row][col];
}

}  // namespace

TActuatorPage::TActuatorPage(QWidget* owner, const xPageArgs& arguments)
    : TFramePage(owner, arguments) {
  setObjectName(QStringLiteral("TActuatorPage"));
  number = 5;
  pPage.clear();
  pPageEnabled = true;
  nPageEnabled = true;
  nPage = ActuatorNextPage(Args.Item.child("process"));
  arrows_ = {Arrow(Qt::black, true), Arrow(Qt::black, false), Arrow(Qt::blue, true),
             Arrow(Qt::blue, false),  Arrow(Qt::red, true),    Arrow(Qt::red, false)};
  logic_ = std::make_unique<xActuatorPage>(Args);

  // The service and valve data stand on the left the whole height; the
  // actuator choice with its pictures on the right, the forces under them.
  auto* layout = new QGridLayout(this);
  layout->addWidget(BuildServicePanel(), 0, 0, 2, 1);
  layout->addWidget(BuildActuatorPanel(), 0, 1);
  layout->addWidget(BuildPicturePanel(), 0, 2);
  layout->addWidget(BuildForcePanel(), 1, 1, 1, 2);
  layout->setColumnStretch(3, 1);
  layout->setRowStretch(2, 1);
  logic_->OnPicturesChanged = [this] { LoadPictures(); };
  ShowState();
  LoadPictures();
}

TCellGrid* TActuatorPage::NewGrid(const char* name, const QStringList& rows, int columns) {
  auto* grid = new TCellGrid(this);
  grid->setObjectName(QString::fromLatin1(name));
  grid->setRowCount(static_cast<int>(rows.size()));
  grid->setColumnCount(columns);
  grid->setVerticalHeaderLabels(rows);
  grid->horizontalHeader()->hide();
  grid->horizontalHeader()->setStretchLastSection(true);
  grid->verticalHeader()->show();
  grid->verticalHeader()->setDefaultSectionSize(22);
  grid->setColumnWidth(0, 70);
  grid->setMinimumWidth(290);
  grid->setFixedHeight(22 * static_cast<int>(rows.size()) + 4);
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  connect(grid, &TCellGrid::CellEdited, this, [this, grid](int row, int) {
    Run([&] { logic_->CellEdited(grid == gridValve && row == 4); });
  });
  return grid;
}

void TActuatorPage::PlaceCell(TCellGrid* grid, int row, xGridObj* cell, const QString& unit) {
  grid->SetCell(row, 0, logic_->ReleaseCell(cell));
  if (grid->columnCount() > 1) grid->SetHeading(row, 1, unit);
}

QComboBox* TActuatorPage::NewList(const char* name) {
  auto* box = new QComboBox(this);
  box->setObjectName(QString::fromLatin1(name));
  box->setMinimumWidth(150);
  return box;
}

QWidget* TActuatorPage::BuildServicePanel() {
  xActuatorPage& l = *logic_;
  auto* panel = new QWidget(this);
  auto* v = new QVBoxLayout(panel);
  v->setContentsMargins({});
  v->addWidget(Caption(QStringLiteral("Service"), panel, true));
  gridInput = NewGrid("gridInput", {QStringLiteral("Shut Off Pressure"), QStringLiteral("Supply Pressure")}, 2);
  PlaceCell(gridInput, 0, l.gridInput[0], Q(l.LabelPressUnit));
  PlaceCell(gridInput, 1, l.gridInput[1], QString());
  v->addWidget(gridInput);
  auto* form = new QGridLayout;
  LookupPressure = NewList("LookupPressure");
  listFailAction = NewList("listFailAction");
  listShutOffClass = NewList("listShutOffClass");
  listSeatMaterial = NewList("listSeatMaterial");
  listPackingMaterial = NewList("listPackingMaterial");
  const std::pair<const char*, QComboBox*> rows[] = {{"Supply Pressure Unit", LookupPressure},
                                                      {"Fail Action", listFailAction},
                                                      {"Shut off class", listShutOffClass},
                                                      {"Seat Material", listSeatMaterial},
                                                      {"Packing Material", listPackingMaterial}};
  int r = 0;
  for (const auto& [caption, box] : rows) {
    form->addWidget(Caption(QString::fromUtf8(caption), panel), r, 0);
    form->addWidget(box, r++, 1);
  }
  v->addLayout(form);
  connect(LookupPressure, &QComboBox::activated, this,
          [this] { ListActivated(LookupPressure, logic_->LookupPressure, &xActuatorPage::SupplyUnitChanged); });
  connect(listFailAction, &QComboBox::activated, this,
          [this] { ListActivated(listFailAction, logic_->listFailAction, &xActuatorPage::FailActionChanged); });
  connect(listShutOffClass, &QComboBox::activated, this, [this] {
    ListActivated(listShutOffClass, logic_->listShutOffClass, &xActuatorPage::ShutOffClassChanged);
  });
  connect(listSeatMaterial, &QComboBox::activated, this, [this] {
    ListActivated(listSeatMaterial, logic_->listSeatMaterial, &xActuatorPage::SeatMaterialChanged);
  });
  connect(listPackingMaterial, &QComboBox::activated, this, [this] {
    ListActivated(listPackingMaterial, logic_->listPackingMaterial, &xActuatorPage::PackingMaterialChanged);
  });

  v->addWidget(Caption(QStringLiteral("Valve Data"), panel, true));
  gridValve = NewGrid("gridValve",
                      {QStringLiteral("Valve"), QStringLiteral("Flow"), QStringLiteral("Required Seat Loading"),
                       QStringLiteral("Packing Friction"), QStringLiteral("Stroke"),
                       QStringLiteral("Seat Diameter"), QStringLiteral("Stem Diameter"),
                       QStringLiteral("Sleeve Diameter")},
                      2);
  PlaceCell(gridValve, 2, l.gridValve[2], Q(l.RateUnit));
  gridValve->item(2, 1)->setToolTip(QStringLiteral("Force per unit length of seat circumference"));
  PlaceCell(gridValve, 3, l.gridValve[3], Q(l.ForceUnit));
  for (int row = 4; row < 8; ++row) PlaceCell(gridValve, row, l.gridValve[row], Q(l.DistanceUnit));
  v->addWidget(gridValve);
  chkPressureBalanced = new QCheckBox(QStringLiteral("Pressure Balanced"), panel);
  chkPressureBalanced->setObjectName(QStringLiteral("chkPressureBalanced"));
  connect(chkPressureBalanced, &QCheckBox::clicked, this, [this](bool checked) {
    logic_->PressureBalanced = checked;
    Run([&] { logic_->BalancedChanged(); });
  });
  v->addWidget(chkPressureBalanced);
  v->addStretch();
  return panel;
}

QWidget* TActuatorPage::BuildActuatorPanel() {
  xActuatorPage& l = *logic_;
  auto* panel = new QWidget(this);
  auto* v = new QVBoxLayout(panel);
  v->setContentsMargins({});
  v->addWidget(Caption(QStringLiteral("Actuator"), panel, true));
  auto* form = new QGridLayout;
  listActType = NewList("listActType");
  listActSize = NewList("listActSize");
  listActSpring = NewList("listActSpring");
  lblActModel = new QLabel(panel);
  lblActModel->setObjectName(QStringLiteral("lblActModel"));
  lblActAction = new QLabel(panel);
  lblActAction->setObjectName(QStringLiteral("lblActAction"));
  form->addWidget(Caption(QStringLiteral("Actuator Type"), panel), 0, 0);
  form->addWidget(listActType, 0, 1);
  form->addWidget(Caption(QStringLiteral("Actuator Size"), panel), 1, 0);
  form->addWidget(listActSize, 1, 1);
  form->addWidget(Caption(QStringLiteral("Spring"), panel), 2, 0);
  form->addWidget(listActSpring, 2, 1);
  form->addWidget(Caption(QStringLiteral("Actuator Model"), panel), 3, 0);
  form->addWidget(lblActModel, 3, 1);
  form->addWidget(Caption(QStringLiteral("Actuator Piping"), panel), 4, 0);
  form->addWidget(lblActAction, 4, 1);
  v->addLayout(form);
  connect(listActType, &QComboBox::activated, this,
          [this] { ListActivated(listActType, logic_->listActType, &xActuatorPage::TypeChanged); });
  connect(listActSize, &QComboBox::activated, this,
          [this] { ListActivated(listActSize, logic_->listActSize, &xActuatorPage::SizeChanged); });
  connect(listActSpring, &QComboBox::activated, this,
          [this] { ListActivated(listActSpring, logic_->listActSpring, &xActuatorPage::SpringChanged); });

  gridSpring = NewGrid("gridSpring", {QStringLiteral("Maximum Spring Force"), QStringLiteral("Spring Rate")}, 2);
  PlaceCell(gridSpring, 0, l.gridSpring[0], Q(l.ForceUnit));
  PlaceCell(gridSpring, 1, l.gridSpring[1], Q(l.RateUnit));
  v->addWidget(gridSpring);
  gridCylinder = NewGrid("gridCylinder", {QStringLiteral("Area Above"), QStringLiteral("Area Below")}, 1);
  PlaceCell(gridCylinder, 0, l.gridCylinder[0], QString());
  PlaceCell(gridCylinder, 1, l.gridCylinder[1], QString());
  gridCylinder->hide();
  gridThrust = NewGrid("gridThrust", {QStringLiteral("Required Thrust")}, 2);
  gridThrust->SetCell(0, 0, std::make_unique<xGridObj>(false, false));
  gridThrust->SetHeading(0, 1, Q(l.ForceUnit));
  v->addWidget(gridThrust);
  v->addStretch();
  return panel;
}

QWidget* TActuatorPage::BuildPicturePanel() {
  auto* panel = new QWidget(this);
  auto* v = new QVBoxLayout(panel);
  v->setContentsMargins({});
  auto* pictures = new QHBoxLayout;
  ImageActClosed = new QLabel(panel);
  ImageActClosed->setObjectName(QStringLiteral("ImageActClosed"));
  ImageActOpen = new QLabel(panel);
  ImageActOpen->setObjectName(QStringLiteral("ImageActOpen"));
  for (QLabel* image : {ImageActClosed, ImageActOpen}) {
    image->setFixedSize(100, 160);  // the catalogue pictures' 5 : 8
    image->setScaledContents(true);
    pictures->addWidget(image);
  }
  v->addLayout(pictures);
  btnResetSizing = new QPushButton(QStringLiteral("Reset Sizing"), panel);
  btnResetSizing->setObjectName(QStringLiteral("btnResetSizing"));
  connect(btnResetSizing, &QPushButton::clicked, this, [this] { Run([&] { logic_->ResetSizing(); }); });
  btnSizeActuator = new QPushButton(QStringLiteral("Size Actuator"), panel);
  btnSizeActuator->setObjectName(QStringLiteral("btnSizeActuator"));
  btnSizeActuator->setToolTip(
      QStringLiteral("The smallest size and lightest spring of this type with no possible problem"));
  connect(btnSizeActuator, &QPushButton::clicked, this, [this] { Run([&] { logic_->SizeFromCatalogue(); }); });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnResetSizing);
  buttons->addWidget(btnSizeActuator);
  v->addLayout(buttons);
  lblWarning = new QLabel(
      QStringLiteral("Unusual input: Try changing shut off or contact the factory."), panel);
  lblWarning->setObjectName(QStringLiteral("lblWarning"));
  lblWarning->setStyleSheet(QStringLiteral("color: red;"));
  lblWarning->setWordWrap(true);
  v->addWidget(lblWarning);
  v->addStretch();
  return panel;
}

QWidget* TActuatorPage::BuildForcePanel() {
  auto* panel = new QGroupBox(QStringLiteral("Forces"), this);
  auto* g = new QGridLayout(panel);
  // Seven columns of forces share the width under the actuator: the two-word
  // captions wrap, and arrow, value and caption stand close together.
  g->setHorizontalSpacing(4);
  g->setVerticalSpacing(2);
  const auto wrapped = [panel](const char* text) {
    QLabel* label = Caption(QString::fromLatin1(text), panel);
    label->setWordWrap(true);
    return label;
  };
  g->addWidget(Caption(QStringLiteral("Closed Position"), panel, true), 0, 1, 1, 3, Qt::AlignCenter);
  g->addWidget(Caption(QStringLiteral("Open Position"), panel, true), 0, 4, 1, 3, Qt::AlignCenter);
  g->addWidget(Caption(QStringLiteral("Throttling"), panel, true), 0, 7, 2, 1, Qt::AlignCenter);
  // Under the seven headings stand the model rows 6, 1, 2, 4, 3, 5 and 7.
  for (int c = 0; c < 6; ++c)
    g->addWidget(wrapped(kForceSituations[c].name), 1, c + 1, Qt::AlignCenter);
  for (int col = 1; col <= ForceCol::Count; ++col) {
    g->addWidget(wrapped(kForceComponents[col - 1]), col + 1, 0);
    for (int c = 0; c < 7; ++c) {
      const int row = kForceSituations[c].row;
      if (!HasPicture(row, col)) continue;
      // The value stands right under its arrow: seven columns of values
      // with their units beside the arrows would not fit the wizard.
      auto* cell = new QVBoxLayout;
      cell->setSpacing(0);
      auto* picture = new QLabel(panel);
      picture->setObjectName(QStringLiteral("Force%1%2").arg(row).arg(col));
      picture->setFixedSize(kArrowSize, kArrowSize);
      auto* value = new QLabel(panel);
      value->setObjectName(QStringLiteral("ForceValue%1%2").arg(row).arg(col));
      value->setAlignment(Qt::AlignCenter);
      QFont small = value->font();
      small.setPointSizeF(small.pointSizeF() * 0.85);
      value->setFont(small);
      cell->addWidget(picture, 0, Qt::AlignHCenter);
      cell->addWidget(value, 0, Qt::AlignHCenter);
      g->addLayout(cell, col + 1, c + 1);
      Force[row][col] = picture;
      ForceValue[row][col] = value;
    }
  }
  auto* legend = new QHBoxLayout;
  const char* legends[] = {"No Problem", "Suggested Solution", "Possible Problem"};
  for (int k = 0; k < 3; ++k) {
    if (k > 0) legend->addSpacing(12);
    auto* arrow = new QLabel(panel);
    arrow->setPixmap(arrows_[2 * k + 1]);
    legend->addWidget(arrow);
    legend->addWidget(Caption(QString::fromLatin1(legends[k]), panel));
  }
  legend->addStretch();
  g->addLayout(legend, 8, 0, 1, 8);
  g->setRowStretch(9, 1);
  return panel;
}

template <class Handler>
void TActuatorPage::Run(Handler handler) {
  try {
    handler();
  } catch (const xError& error) {
    if (Args.Dialogs) Args.Dialogs->MessageBox(xMessageKind::Error, error.what(), {xDialogButton::Ok});
  }
  ShowState();
}

void TActuatorPage::ListActivated(QComboBox* box, xActuatorChoiceList& list, void (xActuatorPage::*handler)()) {
  list.ItemIndex = box->currentIndex();
  Run([&] { (logic_.get()->*handler)(); });
}

void TActuatorPage::ShowList(QComboBox* box, const xActuatorChoiceList& list) {
  const QSignalBlocker block(box);
  box->clear();
  for (const std::string& item : list.Items) box->addItem(Q(item));
  box->setCurrentIndex(list.ItemIndex);
}

void TActuatorPage::ShowState() {
  const xActuatorPage& l = *logic_;
  ShowList(LookupPressure, l.LookupPressure);
  ShowList(listFailAction, l.listFailAction);
  ShowList(listShutOffClass, l.listShutOffClass);
  ShowList(listSeatMaterial, l.listSeatMaterial);
  ShowList(listPackingMaterial, l.listPackingMaterial);
  ShowList(listActType, l.listActType);
  ShowList(listActSize, l.listActSize);
  ShowList(listActSpring, l.listActSpring);
  gridValve->SetHeading(0, 0, Q(l.ValveName));
  gridValve->SetHeading(1, 0, Q(l.FlowDirection));
  for (xGridObj* cell : {l.gridInput[0], l.gridInput[1], l.gridSpring[0], l.gridSpring[1],
                         l.gridCylinder[0], l.gridCylinder[1]})
    cell->modified = true;
  for (int row = 2; row < 8; ++row) l.gridValve[row]->modified = true;
  for (TCellGrid* grid : {gridInput, gridValve, gridSpring, gridCylinder}) grid->RefreshCells();
  {
    const QSignalBlocker block(chkPressureBalanced);
    chkPressureBalanced->setChecked(l.PressureBalanced);
  }
  lblActModel->setText(Q(l.ActModel));
  lblActAction->setText(Q(l.ActAction));
  lblWarning->setVisible(l.WarningVisible);
  ShowForces();
}

void TActuatorPage::ShowForces() {
  for (int row = 1; row <= ForceRow::Count; ++row)
    for (int col = 1; col <= ForceCol::Count; ++col) {
      QLabel* picture = Force[row][col];
      if (!picture) continue;
      const rForceShown shown = logic_->ShownForce(row, col);
      QLabel* value = ForceValue[row][col];
      picture->clear();
      picture->setToolTip(QString());
      value->clear();
      if (!shown.visible) continue;
      picture->setPixmap(arrows_[2 * shown.colour + (shown.up ? 0 : 1)]);
      picture->setToolTip(Q(shown.hint));
      value->setText(Q(shown.hint));
      value->setStyleSheet(shown.colour == 2   ? QStringLiteral("color: red;")
                           : shown.colour == 1 ? QStringLiteral("color: blue;")
                                               : QString());
    }
  xGridObj* thrust = gridThrust->Cell(0, 0);
  thrust->SetValue(logic_->RequiredThrust());
  gridThrust->RefreshCells();
}

bool TActuatorPage::LoadPicture(QLabel* target, const std::string& location) {
  if (location.empty()) {
    target->clear();
    return true;
  }
  QPixmap pixmap;
  if (!pixmap.load(QString::fromStdString((ProgramFolder() / location).string()))) return false;
  target->setPixmap(pixmap);
  return true;
}

void TActuatorPage::LoadPictures() {
  const xActuatorPage& l = *logic_;
  if (l.ImgClosedLocation == shownClosed_ && l.ImgOpenLocation == shownOpen_ && !shownClosed_.empty())
    return;
  const bool loaded = LoadPicture(ImageActClosed, l.ImgClosedLocation) &&
                      LoadPicture(ImageActOpen, l.ImgOpenLocation);
  shownClosed_ = l.ImgClosedLocation;
  shownOpen_ = l.ImgOpenLocation;
  if (!loaded && Args.Dialogs)
    Args.Dialogs->MessageBox(xMessageKind::Error, "Error loading images.", {xDialogButton::Ok});
}

void TActuatorPage::SaveData() { logic_->SaveData(); }

void TActuatorPage::OnPrev(int& Action) {
  TFramePage::OnPrev(Action);
  SaveData();
  const std::string& phase = logic_->phase;
  if (phase == "Gas")
    pPage = PageClass::ResultsGas;
  else if (phase == "Liquid")
    pPage = PageClass::ResultsLiquid;
  else if (phase == "TwoPhase" || phase == "Two Phase")
    pPage = PageClass::ResultsTwoPhase;
}
