#include "platform/fUserDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

constexpr std::pair<xDialogButton, QMessageBox::StandardButton> kButtons[] = {
    {xDialogButton::Ok, QMessageBox::Ok},        {xDialogButton::Cancel, QMessageBox::Cancel},
    {xDialogButton::Yes, QMessageBox::Yes},      {xDialogButton::No, QMessageBox::No},
    {xDialogButton::Abort, QMessageBox::Abort},  {xDialogButton::Retry, QMessageBox::Retry},
    {xDialogButton::Ignore, QMessageBox::Ignore}, {xDialogButton::Save, QMessageBox::Save},
    {xDialogButton::Discard, QMessageBox::Discard}, {xDialogButton::Open, QMessageBox::Open}};

QString Caption(xMessageKind kind) {
  switch (kind) {
    case xMessageKind::Error:
      return QStringLiteral("Error");
    case xMessageKind::Warning:
      return QStringLiteral("Warning");
    case xMessageKind::Information:
      return QStringLiteral("Information");
    case xMessageKind::Confirmation:
      return QStringLiteral("Confirm");
    case xMessageKind::Plain:
      break;
  }
  return QApplication::applicationDisplayName();
}

QMessageBox::Icon Icon(xMessageKind kind) {
  switch (kind) {
    case xMessageKind::Error:
      return QMessageBox::Critical;
    case xMessageKind::Warning:
      return QMessageBox::Warning;
    case xMessageKind::Information:
      return QMessageBox::Information;
    case xMessageKind::Confirmation:
      return QMessageBox::Question;
    case xMessageKind::Plain:
      break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

bool RunShowingFailure(xUserDialogs& dialogs, const std::function<void()>& command) {
  try {
    command();
    return true;
  } catch (const std::exception& failure) {
    dialogs.MessageBox(xMessageKind::Error, failure.what(), {xDialogButton::Ok});
    return false;
  }
}

QString QtFileFilter(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
    filters << QStringLiteral("%1 (%2)").arg(
        parts[i], QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')));
  return filters.join(QStringLiteral(";;"));
}

xDialogButton TQtUserDialogs::MessageBox(xMessageKind kind, const std::string& text,
                                         const std::vector<xDialogButton>& buttons) {
  QMessageBox box(Icon(kind), Caption(kind), QString::fromStdString(text), QMessageBox::NoButton,
                  parent_);
  for (const xDialogButton button : buttons)
    for (const auto& [ours, theirs] : kButtons)
      if (ours == button) box.addButton(theirs);
  if (buttons.empty()) box.addButton(QMessageBox::Ok);
  const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
  for (const auto& [ours, theirs] : kButtons)
    if (theirs == pressed) return ours;
  return buttons.empty() ? xDialogButton::Ok : buttons.back();
}

int TQtUserDialogs::Choose(xMessageKind kind, const std::string& text,
                           const std::vector<std::string>& choices) {
  QMessageBox box(Icon(kind), Caption(kind), QString::fromStdString(text), QMessageBox::NoButton,
                  parent_);
  std::vector<QAbstractButton*> buttons;
  for (std::size_t i = 0; i < choices.size(); ++i)
    buttons.push_back(box.addButton(QString::fromStdString(choices[i]),
                                    i + 1 == choices.size() ? QMessageBox::RejectRole
                                                            : QMessageBox::AcceptRole));
  if (!buttons.empty()) box.setEscapeButton(buttons.back());
  box.exec();
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (box.clickedButton() == buttons[i]) return static_cast<int>(i);
  return static_cast<int>(choices.size()) - 1;
}

bool TQtUserDialogs::InputBox(const std::string& caption, const std::string& prompt,
                              std::string& value) {
  bool accepted = false;
  const QString text = QInputDialog::getText(parent_, QString::fromStdString(caption),
                                             QString::fromStdString(prompt), QLineEdit::Normal,
                                             QString::fromStdString(value), &accepted);
  if (accepted) value = text.toStdString();
  return accepted;
}

bool TQtUserDialogs::OpenFile(const std::string& title, const std::string& filter,
                              std::string& path) {
  const QString chosen = QFileDialog::getOpenFileName(
      parent_, QString::fromStdString(title), QString::fromStdString(path), QtFileFilter(filter));
  if (chosen.isEmpty()) return false;
  path = chosen.toStdString();
  return true;
}

bool TQtUserDialogs::OpenFiles(const std::string& title, const std::string& filter,
                               std::vector<std::string>& paths) {
  const QStringList chosen = QFileDialog::getOpenFileNames(parent_, QString::fromStdString(title),
                                                           QString(), QtFileFilter(filter));
  if (chosen.isEmpty()) return false;
  paths.clear();
  for (const QString& file : chosen) paths.push_back(file.toStdString());
  return true;
}

bool TQtUserDialogs::SaveFile(const std::string& title, const std::string& filter,
                              const std::string& defaultExtension, std::string& path) {
  QFileDialog dialog(parent_, QString::fromStdString(title), QString(), QtFileFilter(filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  QString suffix = QString::fromStdString(defaultExtension);
  if (suffix.startsWith(QLatin1Char('.'))) suffix.remove(0, 1);
  dialog.setDefaultSuffix(suffix);
  if (!path.empty()) dialog.selectFile(QString::fromStdString(path));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  path = dialog.selectedFiles().front().toStdString();
  return true;
}
