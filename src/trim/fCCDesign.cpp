#include "trim/fCCDesign.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include "item/uItemDocument.h"
#include "platform/uErrors.h"
#include "sizing/uCalculation_Phase.h"
#include "trim/fTrimCells.h"
#include "trim/uTrimDesign.h"
#include "trim/uTrimSection.h"
#include "wizard/fCellGrid.h"

TCCDesign::TCCDesign(QWidget* owner, const xPageArgs& arguments, int _section)
    : TFramePage(owner, arguments), Section(_section) {
  setObjectName(QStringLiteral("TCCDesign"));
  number = 6;
  pPage = PageClass::Actuator;
  nPage = PageClass::SpecSheet;
  pPageEnabled = nPageEnabled = true;
  const pugi::xml_node process = PhaseItem::Process(Args);
  gridCv = ColumnGrid(this, "gridCv", {QStringLiteral("Cv"), QStringLiteral("Stroke")});
  gridCv->SetReadOnly(true);
  panelEngineering = new QWidget(this);
  panelEngineering->setObjectName(QStringLiteral("panelEngineering"));
  edtHoles = new QSpinBox(panelEngineering);
  edtHoles->setObjectName(QStringLiteral("edtHoles"));
  edtHoles->setRange(1, 9999);
  gridHoleDia = ColumnGrid(panelEngineering, "gridHoleDia", {QStringLiteral("Hole Diameter")});
  gridHoleDia->SetReadOnly(true);
  auto* engineering = new QHBoxLayout(panelEngineering);
  engineering->addWidget(new QLabel(QStringLiteral("Holes"), panelEngineering));
  engineering->addWidget(edtHoles);
  engineering->addWidget(gridHoleDia);
  engineering->addWidget(new QLabel(QStringLiteral("mm"), panelEngineering));
  engineering->addStretch(1);
  panelEngineering->setVisible(Args.EngUser);

  auto* cv = new QHBoxLayout;
  cv->addWidget(gridCv);
  cv->addWidget(UnitLabel(this, "lblDistance1", PhaseItem::Unit(process, "distance")), 0,
                Qt::AlignBottom);
  cv->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(cv);
  layout->addWidget(panelEngineering);
  layout->addStretch(1);

  connect(edtHoles, &QSpinBox::valueChanged, this, [this](int holes) {
    if (Loading) return;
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
  Loading = was;
}
