// Cells too narrow for their text show it whole in a tooltip; cells that fit,
// and cells with a tooltip of their own, are left alone.
#include <QHeaderView>
#include <QHelpEvent>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>

#include "platform/fCutTextTips.h"

class TestCutTextTips : public QObject {
  Q_OBJECT

 private slots:
  void onlyCutTextsShowInFull();
};

void TestCutTextTips::onlyCutTextsShowInFull() {
  ShowCutTextsInTooltips();
  ShowCutTextsInTooltips();  // a second call installs nothing more
  QTableWidget grid(4, 1);
  grid.horizontalHeader()->resizeSection(0, 60);
  const QString kLong = QStringLiteral("Incipient Cavitation");
  grid.setItem(0, 0, new QTableWidgetItem(kLong));
  grid.setItem(1, 0, new QTableWidgetItem(QStringLiteral("Gas")));
  grid.setItem(2, 0, new QTableWidgetItem(QStringLiteral("Unselected fluid")));
  grid.item(2, 0)->setToolTip(QStringLiteral("its own tip"));
  grid.resize(200, 200);
  grid.show();
  QVERIFY(QTest::qWaitForWindowExposed(&grid));
  const struct {
    const char* name;
    int row;
    QString tip;
  } cases[] = {
      {"cut text", 0, kLong},
      {"text that fits", 1, QString()},
      {"own tooltip", 2, QStringLiteral("its own tip")},
      {"empty cell", 3, QString()},
  };
  for (const auto& c : cases) {
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    const QPoint at = grid.visualRect(grid.model()->index(c.row, 0)).center();
    QHelpEvent help(QEvent::ToolTip, at, grid.viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid.viewport(), &help);
    QVERIFY2(QToolTip::isVisible() == !c.tip.isEmpty(), c.name);
    if (!c.tip.isEmpty()) QVERIFY2(QToolTip::text() == c.tip, c.name);
  }
}

QTEST_MAIN(TestCutTextTips)
#include "test_cut_text_tips.moc"
