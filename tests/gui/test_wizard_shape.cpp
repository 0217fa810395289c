// Every page of the sizing wizard at its smallest size, 1024 × 700, on the
// items of an example quote that reach every page: each page opens in turn
// from its navigation button, leaves a screenshot and shows every caption whole.
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include "CutTexts.h"
#include "QuoteManagerDesk.h"
#include "wizard/fFramePage.h"
#include "wizard/fSizingWizard.h"

namespace {
constexpr const char* kExample = "harbour-power-HPS-2026-041.dqf";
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
  int item = 0;
  for (pugi::xml_node node : desk.store->Quote().QuoteElement().child("items").children("item")) {
    ++item;
    TfrmSizingWizard wizard(nullptr, node, desk.reference.DBConnection.get(),
                            desk.reference.Units, *desk.scripted, [] {});
    wizard.setWindowState(Qt::WindowNoState);
    wizard.resize(1024, 700);
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    QCOMPARE(wizard.size(), QSize(1024, 700));
    QListWidget* list = wizard.Navigation();
    QVERIFY(list->count() >= 7);
    for (int row = 0; row < list->count(); ++row) {
      const QString heading = list->item(row)->text();
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                        list->visualItemRect(list->item(row)).center());
      QCOMPARE(wizard.LabelHeader()->text(), heading);
      QCOMPARE(wizard.size(), QSize(1024, 700));  // the page fits: the window keeps its size
      QCOMPARE(desk.scripted->Log(), std::vector<std::string>{});
      const QString file = QStringLiteral(DORVIK_ARTEFACTS_DIR "/wizard_1024_item%1_%2_%3.png")
                               .arg(item)
                               .arg(row + 1)
                               .arg(heading.toLower().replace(QLatin1Char(' '), QLatin1Char('_')));
      QVERIFY(wizard.grab().save(file));
      for (const QString& fault : CutTexts(&wizard))
        cut << QStringLiteral("item %1, %2: %3").arg(item).arg(heading, fault);
    }
    // Moving between the pages saves each one, which may redraw results: a
    // question may follow, and Discard leaves the quote on disk as it was.
    if (wizard.Wizard().Changed()) desk.scripted->Answer(xDialogButton::Discard);
    QVERIFY(wizard.close());
    desk.scripted->Take();
  }
  desk.Close();
  for (const QString& fault : cut) qWarning("%s", qPrintable(fault));  // the failure message is cut short
  QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("%1 cut captions or grids").arg(cut.size())));
}

QTEST_MAIN(TestWizardShape)
#include "test_wizard_shape.moc"
