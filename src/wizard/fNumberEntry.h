#pragma once
// Where a number is typed outside the cell grid (a box on a page), and what
// the grid and such boxes share: text that is not a number is refused with a
// message naming the entry, the entry keeps its value, and it takes the
// keyboard focus again so the number can be retyped.
#include <QLineEdit>

#include <memory>
#include <string>

class xUserDialogs;

/// The dialogs a refusal is shown through: `chosen` when given, else those
/// of the wizard page that holds `entry`, else message boxes over its window
/// (kept by the caller in `fallback`).
xUserDialogs& EntryDialogs(const QWidget* entry, xUserDialogs* chosen,
                           std::unique_ptr<xUserDialogs>& fallback);

/// Shows the refusals of every number cell and box in `window` through
/// `dialogs`: for a dialog window, which has no page of its own to ask.
void UseEntryDialogs(QWidget* window, xUserDialogs* dialogs);

/// A box for one number. What is typed is offered while it reads as a
/// number (and, when allowed, while it is empty); on leaving the box, text
/// that is not a number is refused: the box and the page go back to the
/// number it held before, and the box holds the focus with its text selected.
class TNumberBox : public QLineEdit {
  Q_OBJECT

 public:
  /// `name` names the box in the message ("% Flash").
  TNumberBox(const QString& name, QWidget* parent = nullptr);
  /// An empty box is a value of its own (an optional figure).
  void SetEmptyAllowed(bool allowed) { emptyAllowed_ = allowed; }
  void SetDialogs(xUserDialogs* dialogs) { dialogs_ = dialogs; }
  /// Shows a number (or nothing) set by the page; it becomes the value kept.
  void SetNumberText(const QString& text);

 signals:
  /// The user typed a number, or emptied a box that may be empty.
  void NumberEdited(const QString& text);

 private:
  void Edited(const QString& text);
  void Finished();
  bool Acceptable(const QString& text) const;

  QString name_;
  QString kept_;
  bool emptyAllowed_ = false;
  bool reporting_ = false;
  xUserDialogs* dialogs_ = nullptr;
  std::unique_ptr<xUserDialogs> fallback_;
};
