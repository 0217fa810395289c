#pragma once
// The Help menu's about box and quality feedback form, shared by the quote
// manager and the sizing wizard. Addresses come from the installation's
// settings; only https and mailto links are handed to the desktop.
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/uUserDialogs.h"
#include "quotes/uInstallationSettings.h"

/// The installation's settings from the program folder; empty settings when
/// the file cannot be read (the dialogs then offer no links).
xInstallationSettings HelpMenuSettings();

class TfrmQualityFeedback : public QDialog {
  Q_OBJECT

 public:
  TfrmQualityFeedback(const xInstallationSettings& settings, xUserDialogs& dialogs,
                      QWidget* parent = nullptr);

  QPlainTextEdit* Memo1;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  /// Says why no mail was opened; hidden until then.
  QLabel* lblStatus;

 private:
  void Send();

  xInstallationSettings settings_;
  xUserDialogs& dialogs_;
};

class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  TAboutBox(const xInstallationSettings& settings, QWidget* parent = nullptr);

  QLabel* ProductName;
  QLabel* Version;
  QLabel* Comments;
  QLabel* Website;
  QLabel* Contact;
  QPushButton* OKButton;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::string website_;
};

/// Opens an https or mailto link with the desktop; false when the link is
/// of another kind or nothing opened it.
bool OpenHelpLink(const std::string& link);

void ShowAboutBox(xUserDialogs& dialogs);
/// Help, "User Guide": opens the guide installed with the program
/// (doc/user-guide.md in the program folder) with the desktop's viewer, or
/// says why it cannot.
void OpenUserGuide(xUserDialogs& dialogs);
void ShowQualityFeedbackForm(xUserDialogs& dialogs);
