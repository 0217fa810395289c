// Every page of the sizing wizard at its smallest size, 1024 × 700, on the
// items of an example quote that reach every page: each page opens in turn
// from its navigation button, each of its tabs in turn, leaves a screenshot
// and shows every caption whole. The engineering user's pages show more, and the trim design page
// has a page of its own for each kind of multi-stage trim: those walk too.
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QTabBar>
#include <QTest>

#include "CutTexts.h"
#include "QuoteManagerDesk.h"
#include "actuator/fActuatorPage.h"
#include "item/uItemDocument.h"
#include "wizard/fFramePage.h"
#include "wizard/fSizingWizard.h"

namespace {
constexpr const char* kExample = "harbour-power-HPS-2026-041.dqf";

/// The program's own pages as an engineering user sees them.
class xEngineeringPages : public xPageFactory {
 public:
  std::unique_ptr<xPage> CreatePage(const std::string& pageClass, const xPageArgs& args) override {
    xPageArgs engineer = args;
    engineer.EngUser = true;
    return registry_.CreatePage(pageClass, engineer);
  }

 private:
  TPageRegistry registry_{nullptr};  // the wizard places each page in its panel
};

/// Makes the item's valve a multi-stage trim of the kind `trim`, its
/// sections built anew when the trim design page opens.
void MakeTrim(pugi::xml_node item, const char* trim) {
  const pugi::xml_node process = item.child("process");
  WriteText(process.child("trim"), trim);
  WriteBoolean(FindOrAddChild(process, "edtrim"), false);
  WriteBoolean(FindOrAddChild(process, "zztrim"), std::string(trim) == "ZZ");
  WriteBoolean(FindOrAddChild(process, "cctrim"), std::string(trim) == "Cav Control");
  WriteText(FindOrAddChild(process, "combotrim"), "0");
  WriteBoolean(FindOrAddChild(FindOrAddChild(process, "management"), "trimreset"), true);
}

void MakeZZ(pugi::xml_node item) {
  MakeTrim(item, "ZZ");
}
void MakeCavitationControl(pugi::xml_node item) {
  MakeTrim(item, "Cav Control");
}

/// A pressure-balanced plug shutting off to class II above 200 °C: the
/// actuator page warns of unusual input.
void MakeUnusualActuator(pugi::xml_node item) {
  const pugi::xml_node actuator = item.child("process").child("actuator");
  WriteText(FindOrAddChild(actuator, "shutoff"), "Class II");
  WriteBoolean(FindOrAddChild(actuator, "balanced"), true);
}

/// One walk through the wizard: an item of the example quote, changed first
/// by `prepare` where there is one, the pages whose heading starts with
/// `pages` (all when empty).
struct xWalk {
  const char* name;  // in the screenshots' names
  int item;
  void (*prepare)(pugi::xml_node item);
  bool engineer;
  const char* pages;
};

constexpr xWalk kWalks[] = {
    {"", 1, nullptr, false, ""},
    {"", 2, nullptr, false, ""},  // an ED disk stack, 400 °C
    {"", 3, nullptr, false, ""},
    {"_engineer", 1, nullptr, true, ""},
    {"_engineer", 2, nullptr, true, ""},
    {"_engineer", 3, nullptr, true, ""},
    {"_zz", 1, MakeZZ, false, "Trim"},
    {"_zz_engineer", 1, MakeZZ, true, "Trim"},
    {"_cc", 1, MakeCavitationControl, false, "Trim"},
    {"_cc_engineer", 1, MakeCavitationControl, true, "Trim"},
    {"_unusual", 2, MakeUnusualActuator, false, "Actuator"},
};

}  // namespace

class TestWizardShape : public QObject {
  Q_OBJECT

 private slots:
  void everyPageAtTheSmallestSize();
};

void TestWizardShape::everyPageAtTheSmallestSize() {
  xQuoteManagerDesk desk;
  QVERIFY(desk.Open(kExample));
  QDir().mkpath(QStringLiteral(DORVIK_ARTEFACTS_DIR));
  QStringList cut;
  for (const xWalk& walk : kWalks) {
    const QString shot =
        QStringLiteral("item%1%2").arg(walk.item).arg(QString::fromLatin1(walk.name));
    pugi::xml_node node = desk.store->Quote().QuoteElement().child("items").first_child();
    for (int i = 1; i < walk.item; ++i) node = node.next_sibling("item");
    QVERIFY(node);
    if (walk.prepare) walk.prepare(node);
    xEngineeringPages engineering;
    TfrmSizingWizard wizard(
        nullptr, node, desk.reference.DBConnection.get(), desk.reference.Units, *desk.scripted,
        [] {}, walk.engineer ? &engineering : nullptr);
    wizard.setWindowState(Qt::WindowNoState);
    wizard.resize(1024, 700);
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    QCOMPARE(wizard.size(), QSize(1024, 700));
    QListWidget* list = wizard.Navigation();
    QVERIFY2(list->count() >= 7, qPrintable(shot));
    int shown = 0;
    for (int row = 0; row < list->count(); ++row) {
      const QString heading = list->item(row)->text();
      if (!heading.startsWith(QString::fromLatin1(walk.pages))) continue;
      ++shown;
      // A whole walk goes down the pages with the arrow key; a walk to one
      // page clicks its button, the pages between left as they are.
      if (!*walk.pages)
        QTest::keyClick(list, row == 0 ? Qt::Key_Home : Qt::Key_Down);
      else
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
      QCOMPARE(wizard.LabelHeader()->text(), heading);
      QCOMPARE(wizard.size(), QSize(1024, 700));  // the page fits: the window keeps its size
      QCOMPARE(desk.scripted->Log(), std::vector<std::string>{});
      const QString page = QStringLiteral("%1_%2_%3")
                               .arg(shot)
                               .arg(row + 1)
                               .arg(heading.toLower().replace(QLatin1Char(' '), QLatin1Char('_')));
      const auto look = [&](const QString& name) {
        QVERIFY(wizard.grab().save(
            QStringLiteral(DORVIK_ARTEFACTS_DIR "/wizard_1024_%1.png").arg(name)));
        for (const QString& fault : CutTexts(&wizard))
          cut << QStringLiteral("%1: %2").arg(name, fault);
      };
      look(page);
      if (auto* actuator = qobject_cast<TActuatorPage*>(wizard.CurrentFrame()))
        QCOMPARE(actuator->lblWarning->isVisible(), walk.prepare == MakeUnusualActuator);
      // Tabs: the spec sheet's groups, the trim design's sections (each of its own kind).
      int bars = 0;
      for (QTabBar* bar : wizard.CurrentFrame()->findChildren<QTabBar*>()) {
        ++bars;
        for (int tab = 1; tab < bar->count(); ++tab) {
          bar->setCurrentIndex(tab);
          QCOMPARE(desk.scripted->Log(), std::vector<std::string>{});
          look(QStringLiteral("%1_tab%2_%3").arg(page).arg(bars).arg(tab + 1));
        }
        bar->setCurrentIndex(0);
      }
    }
    QVERIFY2(shown > 0, qPrintable(shot));
    // Moving between the pages saves each one, which may redraw results: a
    // question may follow, and Discard leaves the quote on disk as it was.
    if (wizard.Wizard().Changed()) desk.scripted->Answer(xDialogButton::Discard);
    QVERIFY(wizard.close());
    desk.scripted->Take();
  }
  desk.Close();
  for (const QString& fault : cut)
    qWarning("%s", qPrintable(fault));  // the failure message is cut short
  QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("%1 cut captions or grids").arg(cut.size())));
}

QTEST_MAIN(TestWizardShape)
#include "test_wizard_shape.moc"
