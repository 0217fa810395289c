#include "trim/fTrimDesignPage.h"

#include <QTabBar>
#include <QVBoxLayout>

#include "item/uItemDocument.h"
#include "platform/uErrors.h"
#include "platform/uUserDialogs.h"
#include "sizing/uCalculation_Phase.h"
#include "trim/fCCDesign.h"
#include "trim/fDiskStackDesignPage.h"
#include "trim/uTrimDesign.h"

namespace {

[[maybe_unused]] const bool registered = RegisterPage(
    PageClass::TrimDesign,
    [](QWidget* owner, const xPageArgs& args) { return new TTrimDesignPage(owner, args); });

}  // namespace

TTrimDesignPage::TTrimDesignPage(QWidget* owner, const xPageArgs& arguments)
    : TFramePage(owner, arguments) {
  setObjectName(QStringLiteral("TTrimDesignPage"));
  number = 6;
  pPage = PageClass::Actuator;
  nPage = PageClass::SpecSheet;
  pPageEnabled = nPageEnabled = true;

  TabControl = new QTabBar(this);
  TabControl->setObjectName(QStringLiteral("TabControl"));
  TabControl->setDocumentMode(true);
  TabControl->setExpanding(false);
  panelSection = new QWidget(this);
  panelSection->setObjectName(QStringLiteral("panelSection"));
  auto* sectionLayout = new QVBoxLayout(panelSection);
  sectionLayout->setContentsMargins({});  // the section page has margins of its own
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(TabControl);
  layout->addWidget(panelSection, 1);

  const pugi::xml_node process = PhaseItem::Process(Args);
  cctrim = ReadChildBoolean(process, "cctrim");
  edtrim = ReadChildBoolean(process, "edtrim");
  zztrim = ReadChildBoolean(process, "zztrim");
  combotrim = ReadChildText(process, "combotrim").empty() ? 0 : ReadChildInteger(process, "combotrim");
  sections = TrimDesign::SectionCount(process);
  for (int i = 1; i <= sections; ++i) TabControl->addTab(QStringLiteral("Section %1").arg(i));
  if (TrimDesign::NeedsBuild(Args)) TrimDesign::BuildSections(Args);
  ShowSection(1);
  connect(TabControl, &QTabBar::currentChanged, this, &TTrimDesignPage::TabChanged);
}

void TTrimDesignPage::ShowSection(int n) {
  const std::string type = TrimDesign::SectionType(Args, n);
  if (type == "zz")
    CurrentPage = new TZZDesignPage(panelSection, Args, n);
  else if (type == "ed")
    CurrentPage = new TEDDesignPage(panelSection, Args, n);
  else if (type == "cc")
    CurrentPage = new TCCDesign(panelSection, Args, n);
  if (!CurrentPage) return;
  panelSection->layout()->addWidget(CurrentPage);
  CurrentPage->show();
}

void TTrimDesignPage::TabChanged(int index) {
  OnDestroy();
  try {
    ShowSection(index + 1);
  } catch (const std::exception&) {
    CurrentPage = nullptr;
    if (Args.Dialogs)
      Args.Dialogs->MessageBox(xMessageKind::Error, "Error loading page.", {xDialogButton::Ok});
  }
}

void TTrimDesignPage::SaveData() {
  if (CurrentPage) CurrentPage->SaveData();
}

void TTrimDesignPage::OnDestroy() {
  delete CurrentPage;
  CurrentPage = nullptr;
}
