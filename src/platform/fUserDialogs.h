#pragma once
// The desktop program's answer to xUserDialogs: Qt message boxes, input
// boxes and file dialogs.
#include <QPointer>
#include <QWidget>

#include <functional>

#include "platform/uUserDialogs.h"

class TQtUserDialogs : public xUserDialogs {
 public:
  explicit TQtUserDialogs(QWidget* parent = nullptr) : parent_(parent) {}
  /// The window the dialogs are shown over.
  void SetParent(QWidget* parent) { parent_ = parent; }

  xDialogButton MessageBox(xMessageKind kind, const std::string& text,
                           const std::vector<xDialogButton>& buttons) override;
  int Choose(xMessageKind kind, const std::string& text,
             const std::vector<std::string>& choices) override;
  bool InputBox(const std::string& caption, const std::string& prompt, std::string& value) override;
  bool OpenFile(const std::string& title, const std::string& filter, std::string& path) override;
  bool OpenFiles(const std::string& title, const std::string& filter,
                 std::vector<std::string>& paths) override;
  bool SaveFile(const std::string& title, const std::string& filter,
                const std::string& defaultExtension, std::string& path) override;

 private:
  QPointer<QWidget> parent_;
};

/// Runs a command of a window; a failure is shown in an error box and the
/// user stays where he was. False when the command failed.
bool RunShowingFailure(xUserDialogs& dialogs, const std::function<void()>& command);

/// A filter written "Description|*.ext|..." as a Qt file dialog filter.
QString QtFileFilter(const std::string& filter);
