// The clash box of the team store, as the desktop shows it: the colleague's
// revision, who saved it when, and the three ways on.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "platform/fUserDialogs.h"
#include "quotes/uQuoteBackend.h"
#include "quotes/uStoreClash.h"

class TestStoreConflict : public QObject {
  Q_OBJECT

 private slots:
  void ShowsWhoSavedAndOffersReloadSaveAsNewAndCancel() {
    struct Case {
      const char* press;
      int expected;
    };
    for (const Case& c : {Case{"Reload", 0}, Case{"Save as a new quote", 1}, Case{"Cancel", 2}}) {
      // bob's revision 5, saved at 10:42 today.
      const QDateTime at(QDate::currentDate(), QTime(10, 42));
      const xSaveOutcome stored{false, 5, "bob", at.toSecsSinceEpoch()};
      const std::string text = StaleSaveMessage("HW-1", stored);
      QCOMPARE(QString::fromStdString(text),
               QStringLiteral("HW-1 was saved by bob at 10:42 as revision 5 after you opened it; "
                              "your changes were not saved."));

      QStringList captions;
      QString shown;
      QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        shown = box->text();
        for (QAbstractButton* button : box->buttons()) captions << button->text();
        if (c.expected == 0) {
          QDir().mkpath(QStringLiteral(DORVIK_ARTEFACTS_DIR));
          box->grab().save(QStringLiteral(DORVIK_ARTEFACTS_DIR "/store_conflict.png"));
        }
        for (QAbstractButton* button : box->buttons())
          if (button->text() == QLatin1String(c.press)) button->click();
      });
      TQtUserDialogs dialogs;
      const int choice = dialogs.Choose(
          xMessageKind::Warning, text,
          {StoreClashText::Reload, StoreClashText::SaveAsNew, StoreClashText::Cancel});
      QCOMPARE(choice, c.expected);
      QCOMPARE(shown, QString::fromStdString(text));
      captions.sort();
      QCOMPARE(captions, QStringList({"Cancel", "Reload", "Save as a new quote"}));
    }
  }

  void ARemovedQuoteOffersOnlySaveAsNewAndCancel() {
    // bob removed HW-1 at 10:42 today.
    const QDateTime at(QDate::currentDate(), QTime(10, 42));
    xSaveOutcome removed{false, 0, "bob", at.toSecsSinceEpoch()};
    removed.Removed = true;
    const std::string text = StaleSaveMessage("HW-1", removed);
    QCOMPARE(QString::fromStdString(text),
             QStringLiteral("HW-1 was removed by bob at 10:42; your changes were not saved."));
    QStringList captions;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      for (QAbstractButton* button : box->buttons()) captions << button->text();
      QDir().mkpath(QStringLiteral(DORVIK_ARTEFACTS_DIR));
      box->grab().save(QStringLiteral(DORVIK_ARTEFACTS_DIR "/store_removed.png"));
      for (QAbstractButton* button : box->buttons())
        if (button->text() == QLatin1String(StoreClashText::Cancel)) button->click();
    });
    TQtUserDialogs dialogs;
    QCOMPARE(dialogs.Choose(xMessageKind::Warning, text,
                            {StoreClashText::SaveAsNew, StoreClashText::Cancel}),
             1);
    captions.sort();
    QCOMPARE(captions, QStringList({"Cancel", "Save as a new quote"}));
  }

  void EscapeChoosesCancel() {
    QTimer::singleShot(0, [] {
      if (QWidget* box = QApplication::activeModalWidget()) QTest::keyClick(box, Qt::Key_Escape);
    });
    TQtUserDialogs dialogs;
    QCOMPARE(dialogs.Choose(xMessageKind::Warning, "HW-1 was saved by bob",
                            {StoreClashText::Reload, StoreClashText::SaveAsNew,
                             StoreClashText::Cancel}),
             2);
  }
};

QTEST_MAIN(TestStoreConflict)
#include "test_store_conflict.moc"
