// The check the window tests run for cut captions: each kind of caption cut
// in each way it can be, and the same caption given room, in a small window.
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QTest>

#include <functional>

#include "CutTexts.h"

class TestCutTexts : public QObject {
  Q_OBJECT

 private slots:
  void findsEveryCutCaptionAndNoWholeOne();
};

namespace {

const QString kCaption = QStringLiteral("Supply Pressure Unit");

/// The caption's own width in the window's font, and a little more.
int Room(const QWidget& window) {
  return window.fontMetrics().horizontalAdvance(kCaption) + 8;
}

template <class W>
W* Place(QWidget& window, int x, int y, int width, int height) {
  auto* widget = new W(&window);
  widget->setGeometry(x, y, width, height);
  return widget;
}

}  // namespace

void TestCutTexts::findsEveryCutCaptionAndNoWholeOne() {
  const struct {
    const char* name;
    std::function<void(QWidget&)> build;
    const char* fault;  // what the check says; nullptr: nothing is cut
  } cases[] = {
      {"label with room",
       [](QWidget& w) { Place<QLabel>(w, 0, 0, Room(w), 20)->setText(kCaption); }, nullptr},
      {"label too narrow",
       [](QWidget& w) { Place<QLabel>(w, 0, 0, Room(w) - 20, 20)->setText(kCaption); },
       "px wide, has"},
      {"wrapped label high enough",
       [](QWidget& w) {
         QLabel* label = Place<QLabel>(w, 0, 0, Room(w) / 2 + 10, 60);
         label->setWordWrap(true);
         label->setText(kCaption);
       },
       nullptr},
      {"wrapped label too low",
       [](QWidget& w) {
         QLabel* label = Place<QLabel>(w, 0, 0, Room(w) / 2 + 10, 18);
         label->setWordWrap(true);
         label->setText(kCaption);
       },
       "px high, has"},
      {"label out of its window",
       [](QWidget& w) { Place<QLabel>(w, 400 - Room(w) / 2, 0, Room(w), 20)->setText(kCaption); },
       "runs out of its parent"},
      {"label drawn over another",
       [](QWidget& w) {
         Place<QLabel>(w, 0, 0, Room(w), 20)->setText(kCaption);
         Place<QLabel>(w, 20, 0, Room(w), 20)->setText(QStringLiteral("Insulation"));
       },
       "drawn over"},
      {"label drawn over a grid",
       [](QWidget& w) {
         Place<QTableWidget>(w, 0, 0, 200, 100);
         Place<QLabel>(w, 50, 50, Room(w), 20)->setText(kCaption);
       },
       "drawn over QTableWidget"},
      {"check box too narrow",
       [](QWidget& w) { Place<QCheckBox>(w, 0, 0, Room(w), 20)->setText(kCaption); },
       "px wide, has"},
      {"check box with room",
       [](QWidget& w) { Place<QCheckBox>(w, 0, 0, Room(w) + 40, 20)->setText(kCaption); }, nullptr},
      {"push button too narrow",
       [](QWidget& w) { Place<QPushButton>(w, 0, 0, Room(w) - 10, 28)->setText(kCaption); },
       "px wide, has"},
      {"push button with room",
       [](QWidget& w) { Place<QPushButton>(w, 0, 0, Room(w) + 30, 28)->setText(kCaption); },
       nullptr},
      {"group box title too long",
       [](QWidget& w) { Place<QGroupBox>(w, 0, 0, Room(w) / 2, 60)->setTitle(kCaption); },
       "px wide, has"},
      {"combo box too narrow",
       [](QWidget& w) { Place<QComboBox>(w, 0, 0, Room(w), 26)->addItem(kCaption); },
       "px wide, has"},
      {"combo box with room",
       [](QWidget& w) { Place<QComboBox>(w, 0, 0, Room(w) + 50, 26)->addItem(kCaption); }, nullptr},
      {"grid out of its window", [](QWidget& w) { Place<QTableWidget>(w, 300, 0, 200, 100); },
       "the grid runs out of its parent"},
      {"column heading too narrow",
       [](QWidget& w) {
         auto* grid = Place<QTableWidget>(w, 0, 0, 300, 100);
         grid->setColumnCount(1);
         grid->setHorizontalHeaderLabels({kCaption});
         grid->setColumnWidth(0, Room(w) / 2);
       },
       "heading needs"},
  };
  for (const auto& c : cases) {
    QWidget window;
    window.resize(400, 120);
    c.build(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QStringList found = CutTexts(&window);
    if (!c.fault) {
      QVERIFY2(found.isEmpty(),
               qPrintable(QStringLiteral("%1: %2").arg(c.name, found.join(QLatin1Char(';')))));
    } else {
      QVERIFY2(found.size() == 1 && found[0].contains(QLatin1String(c.fault)),
               qPrintable(QStringLiteral("%1: %2").arg(c.name, found.join(QLatin1Char(';')))));
    }
  }
}

QTEST_MAIN(TestCutTexts)
#include "test_cut_texts.moc"
