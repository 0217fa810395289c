#pragma once
// The update program's window: a label, the progress bar, Cancel and a log.
// It runs one check when first shown and closes two seconds after it ends;
// after an error shown in a message box it stays open.
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "platform/fUserDialogs.h"
#include "update/fUpdateTransport.h"

class TForm1 : public QWidget, public xUpdateHost {
  Q_OBJECT

 public:
  TForm1(const xUpdateRun& run, std::int64_t timeoutSeconds, QWidget* parent = nullptr);

  void Log(const std::string& line) override;
  xUserDialogs& Dialogs() override { return answers_ ? *answers_ : dialogs_; }
  bool Start(const std::filesystem::path& program,
             const std::vector<std::string>& arguments) override;
  /// Questions and messages go to `answers` instead of message boxes (tests).
  void AnswerWith(xUserDialogs& answers) { answers_ = &answers; }

  /// Runs the check now (the window does so once when first shown).
  xUpdateOutcome RunCheck();
  QStringList LogLines() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  xUpdateRun run_;
  TQtUserDialogs dialogs_;
  xUserDialogs* answers_ = nullptr;
  TQtUpdateTransport transport_;
  QLabel* Label1;
  QProgressBar* ProgressBar1;
  QPushButton* btnCancel;
  QPlainTextEdit* Memo;
  QTimer TimerDelayedClose;
  bool checked_ = false;
};

/// Starts a program detached with an argument list (the installer).
bool StartDetachedProgram(const std::filesystem::path& program,
                          const std::vector<std::string>& arguments);

/// The unattended run: no window and no message boxes; every log line and
/// every message goes to standard output, and the install question is
/// answered Yes.
class TConsoleUpdateHost : public xUpdateHost, public xUserDialogs {
 public:
  void Log(const std::string& line) override;
  xUserDialogs& Dialogs() override { return *this; }
  bool Start(const std::filesystem::path& program,
             const std::vector<std::string>& arguments) override {
    return StartDetachedProgram(program, arguments);
  }
  xDialogButton MessageBox(xMessageKind kind, const std::string& text,
                           const std::vector<xDialogButton>& buttons) override;
  /// Without a window, the choice that changes nothing.
  int Choose(xMessageKind, const std::string&, const std::vector<std::string>& choices) override {
    return static_cast<int>(choices.size()) - 1;
  }
  bool InputBox(const std::string&, const std::string&, std::string&) override { return false; }
  bool OpenFile(const std::string&, const std::string&, std::string&) override { return false; }
  bool SaveFile(const std::string&, const std::string&, const std::string&,
                std::string&) override {
    return false;
  }
};
