#include "trim/fCCDesign.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include "item/uItemDocument.h"
#include "platform/uErrors.h"
#include "platform/uVectorPicture.h"
#include "reference/uConverters.h"
#include "sizing/uCalculation_Phase.h"
#include "trim/fTrimCells.h"
#include "trim/uDiskGraph.h"
#include "trim/uTrimDesign.h"
#include "trim/uTrimSection.h"
#include "wizard/fCellGrid.h"
#include "wizard/fPictureView.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

/// A read-only cell of a figure the page works out (3 significant figures).
std::unique_ptr<xGridObj> FigureCell(double value) {
  auto cell = std::make_unique<xGridObj>(false, false);
  cell->SetValue(value);
  cell->SetSigFigs(3);
  return cell;
}

}  // namespace

TCCDesign::TCCDesign(QWidget* owner, const xPageArgs& arguments, int _section)
    : TFramePage(owner, arguments), Section(_section) {
  setObjectName(QStringLiteral("TCCDesign"));
  number = 6;
  pPage = PageClass::Actuator;
  nPage = PageClass::SpecSheet;
  pPageEnabled = nPageEnabled = true;
  const pugi::xml_node process = PhaseItem::Process(Args);
  const QString vc = Q(PhaseItem::Unit(process, "vc"));
  gridCv = ColumnGrid(this, "gridCv", {QStringLiteral("Holes ") + vc, QStringLiteral("Stroke")});
  gridCv->SetReadOnly(true);
  gridValveCv = ColumnGrid(this, "gridValveCv",
                           {QStringLiteral("Valve ") + vc, QStringLiteral("Seat ") + vc});
  gridValveCv->SetReadOnly(true);
  lblCvMeaning = new QLabel(this);
  lblCvMeaning->setObjectName(QStringLiteral("lblCvMeaning"));
  lblCvMeaning->setWordWrap(true);
  lblCvMeaning->setText(
      QStringLiteral("Holes %1: the holes of this section alone. Valve %1: this section's part of "
                     "the valve's %1 on the results page, its holes and the seat in series.")
          .arg(vc));

  panelEngineering = new QWidget(this);
  panelEngineering->setObjectName(QStringLiteral("panelEngineering"));
  edtHoles = new QSpinBox(panelEngineering);
  edtHoles->setObjectName(QStringLiteral("edtHoles"));
  edtHoles->setRange(1, 9999);
  // Everyone sees the holes; only engineering users change their count.
  edtHoles->setReadOnly(!Args.EngUser);
  edtHoles->setButtonSymbols(Args.EngUser ? QSpinBox::UpDownArrows : QSpinBox::NoButtons);
  gridHoleDia = ColumnGrid(panelEngineering, "gridHoleDia", {QStringLiteral("Hole Diameter")});
  gridHoleDia->SetReadOnly(true);
  auto* engineering = new QHBoxLayout(panelEngineering);
  engineering->setContentsMargins(0, 0, 0, 0);
  engineering->addWidget(new QLabel(QStringLiteral("Holes"), panelEngineering));
  engineering->addWidget(edtHoles);
  engineering->addWidget(gridHoleDia);
  engineering->addWidget(UnitLabel(panelEngineering, "lblDistance2",
                                   PhaseItem::Unit(process, "distance")));
  engineering->addStretch(1);

  lblProfile = new QLabel(this);
  lblProfile->setObjectName(QStringLiteral("lblProfile"));
  gridProfile = ColumnGrid(this, "gridProfile",
                           {QStringLiteral("P1"), QStringLiteral("After the Holes"),
                            QStringLiteral("P2"), QStringLiteral("Drop at the Holes")});
  gridProfile->SetReadOnly(true);
  ImageGraph = new TPictureView(this);
  ImageGraph->setObjectName(QStringLiteral("ImageGraph"));
  ImageGraph->setMinimumSize(424, 260);

  auto* cv = new QHBoxLayout;
  cv->addWidget(gridCv, 0, Qt::AlignTop);
  // The stroke's unit beside the stroke, the pressures' beside P1.
  cv->addLayout(UnitsBeside(
      gridCv, {nullptr, UnitLabel(this, "lblDistance1", PhaseItem::Unit(process, "distance"))}));
  cv->addSpacing(24);
  cv->addWidget(gridValveCv);
  cv->addStretch(1);
  auto* profile = new QGridLayout;
  profile->addWidget(gridProfile, 0, 0, Qt::AlignTop);
  profile->addLayout(UnitsBeside(gridProfile, {UnitLabel(this, "lblPressure1",
                                                         PhaseItem::Unit(process, "pressure"))}),
                     0, 1);
  profile->addWidget(ImageGraph, 0, 2);
  profile->setColumnStretch(2, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(cv);
  layout->addWidget(lblCvMeaning);
  layout->addWidget(panelEngineering);
  layout->addSpacing(12);
  layout->addWidget(lblProfile);
  layout->addLayout(profile);
  layout->addStretch(1);

  connect(edtHoles, &QSpinBox::valueChanged, this, [this](int holes) {
    if (Loading || !Args.EngUser) return;
    TrimDesign::SetCCHoles(Args, Section, holes);
    ShowSection();
  });

  const pugi::xml_node section = TrimItem::FindSection(TrimItem::TrimDesign(process), Section);
  if (!section) throw xError("Error loading section data.");
  if (!section.first_child()) TrimDesign::ResetCCSection(Args, Section);
  ShowSection();
}

void TCCDesign::ShowSection() {
  const bool was = Loading;
  Loading = true;
  const pugi::xml_node s =
      TrimItem::FindSection(TrimItem::TrimDesign(PhaseItem::Process(Args)), Section);
  gridCv->SetCell(0, kValueColumn, NodeCell(s, "vc", false, false));
  gridCv->SetCell(1, kValueColumn, NodeCell(s, "stroke", false, false));
  edtHoles->setValue(static_cast<int>(ReadChildInteger(s, "holes")));
  gridHoleDia->SetCell(0, kValueColumn, NodeCell(s, "holedia", false, false));
  ShowProfile();
  Loading = was;
}

void TCCDesign::ShowProfile() {
  const pugi::xml_node process = PhaseItem::Process(Args);
  const TrimDesign::rCCProfile p = TrimDesign::CCProfile(Args, Section);
  gridValveCv->SetCell(0, kValueColumn,
                       FigureCell(TrimItem::FlowCoefficientInUnits(Args, process, p.ValveCv)));
  gridValveCv->SetCell(1, kValueColumn,
                       FigureCell(TrimItem::FlowCoefficientInUnits(Args, process, p.SeatCv)));
  lblProfile->setText(
      QStringLiteral("Pressure profile of Condition %1, the largest drop: stage 1 the holes, "
                     "stage 2 the seat")
          .arg(p.Condition));
  const std::string unit = PhaseItem::Unit(process, "pressure");
  const double pressures[] = {p.P1, p.PHoles, p.P2};
  for (int row = 0; row < 3; ++row)
    gridProfile->SetCell(row, kValueColumn,
                         FigureCell(Args.Units.Pressure->convert(CalcUnit::Pressure, unit,
                                                                 pressures[row])));
  gridProfile->SetHeading(3, kValueColumn,
                          Q(SigFigText(3, 100 * p.HolesShare)) + QStringLiteral(" %"));
  ImageGraph->SetPicture(*xDiskGraph(Args, {p.P1, p.PHoles, p.P2}).makePictureGraph());
}
