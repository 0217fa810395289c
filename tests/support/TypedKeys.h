#pragma once
// Keys as the user types them in window tests: each goes to the widget that
// has the focus at that moment, so that a key which opens a cell editor is
// followed into the editor.
#include <QApplication>
#include <QTest>

inline void TypeKeys(const QString& text) {
  for (const QChar c : text) QTest::keyClicks(QApplication::focusWidget(), QString(c));
}

/// One key; an editor the key closes is gone when this returns.
inline void PressKey(Qt::Key key) {
  QTest::keyClick(QApplication::focusWidget(), key);
  QCoreApplication::processEvents();
}
