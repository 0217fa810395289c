#pragma once
// Keys as the user types them in window tests: each goes to the widget that
// has the focus at that moment, so that a key which opens a cell editor is
// followed into the editor.
#include <QApplication>
#include <QTest>

#include <initializer_list>

inline void TypeKeys(const QString& text) {
  for (const QChar c : text) QTest::keyClicks(QApplication::focusWidget(), QString(c));
}

/// One key; an editor the key closes is gone when this returns.
inline void PressKey(Qt::Key key) {
  QTest::keyClick(QApplication::focusWidget(), key);
  QCoreApplication::processEvents();
}

/// Opens a menu of `window`'s menu bar by its Alt mnemonic and chooses an
/// entry with `keys` (its mnemonic, or arrows and Enter) in the menu that
/// opened. False when no menu opened.
inline bool ChooseFromMenu(QWidget* window, Qt::Key menu, std::initializer_list<Qt::Key> keys) {
  // Keys reach the menu bar only in the active window; a menu that closed
  // can leave the test platform without one.
  window->activateWindow();
  if (!QTest::qWaitFor([window] { return QApplication::activeWindow() == window->window(); }, 2000))
    return false;
  QTest::keyClick(window, menu, Qt::AltModifier);
  if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000))
    return false;
  for (const Qt::Key key : keys) {
    QWidget* open = QApplication::activePopupWidget();
    if (!open) return false;
    QTest::keyClick(open, key);
  }
  QCoreApplication::processEvents();
  return true;
}
