#include "wizard/fNumberEntry.h"

#include "platform/fUserDialogs.h"
#include "platform/uNumberFormat.h"
#include "wizard/fCellGrid.h"
#include "wizard/uPage.h"

xUserDialogs& EntryDialogs(const QWidget* entry, xUserDialogs* chosen,
                           std::unique_ptr<xUserDialogs>& fallback) {
  if (chosen) return *chosen;
  for (const QWidget* w = entry; w; w = w->parentWidget())
    if (const auto* page = dynamic_cast<const xPage*>(w); page && page->Args.Dialogs)
      return *page->Args.Dialogs;
  if (!fallback) fallback = std::make_unique<TQtUserDialogs>(entry ? entry->window() : nullptr);
  return *fallback;
}

void UseEntryDialogs(QWidget* window, xUserDialogs* dialogs) {
  for (TCellGrid* grid : window->findChildren<TCellGrid*>()) grid->SetDialogs(dialogs);
  for (TNumberBox* box : window->findChildren<TNumberBox*>()) box->SetDialogs(dialogs);
}

TNumberBox::TNumberBox(const QString& name, QWidget* parent) : QLineEdit(parent), name_(name) {
  connect(this, &QLineEdit::textEdited, this, &TNumberBox::Edited);
  connect(this, &QLineEdit::editingFinished, this, &TNumberBox::Finished);
}

void TNumberBox::SetNumberText(const QString& text) {
  kept_ = text;
  setText(text);
}

bool TNumberBox::Acceptable(const QString& text) const {
  if (emptyAllowed_ && text.trimmed().isEmpty()) return true;
  return ReadTypedNumber(text.toStdString()).IsNumber();
}

void TNumberBox::Edited(const QString& text) {
  // Numbers are offered as they are typed, so a save in the middle of the
  // typing has them; half-typed text ("-", "1e") is judged on leaving.
  if (Acceptable(text)) emit NumberEdited(text.trimmed());
}

void TNumberBox::Finished() {
  // The message box takes the focus, which ends the editing once more.
  if (reporting_) return;
  if (Acceptable(text())) {
    kept_ = text().trimmed();
    return;
  }
  reporting_ = true;
  const std::string refusal = ReadTypedNumber(text().toStdString()).refusal;
  // Numbers offered on the way ("12" of "12a") are taken back.
  setText(kept_);
  emit NumberEdited(kept_);
  EntryDialogs(this, dialogs_, fallback_)
      .MessageBox(xMessageKind::Error,
                  RefusedNumberMessage(name_.toStdString(), refusal, kept_.toStdString()),
                  {xDialogButton::Ok});
  setFocus(Qt::OtherFocusReason);
  selectAll();
  reporting_ = false;
}
