#pragma once
// The sizing wizard's window: one page at a time in the main panel, the
// buttons of the pages reached on the right, the heading on top and
// "< Back", "Next >" and "Finish" below. What the commands do is xSizingWizard's.
#include <QDialog>

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/uProgramFolders.h"
#include "wizard/uSizingWizard.h"

class QLabel;
class QListWidget;
class QPushButton;
class QVBoxLayout;
class TFramePage;

class TfrmSizingWizard : public QDialog {
  Q_OBJECT

 public:
  /// Opens on the item `node` of the loaded quote; `saveQuote` writes the
  /// quote document to its file. Pages come from `pages`, or from the
  /// registered page classes when none is given. Throws when the first page
  /// cannot be loaded.
  TfrmSizingWizard(QWidget* owner, pugi::xml_node node, const xDBConnection* connection,
                   const xUnits& units, xUserDialogs& dialogs, std::function<void()> saveQuote,
                   xPageFactory* pages = nullptr);
  ~TfrmSizingWizard() override;

  /// Where "Save As Default Item" keeps the user's own template.
  std::filesystem::path DataFolder = UserDataFolder();

  xSizingWizard& Wizard() { return *wizard_; }
  QLabel* LabelHeader() const { return labelHeader_; }
  QListWidget* Navigation() const { return navigation_; }
  QPushButton* BackButton() const { return btnBack_; }
  QPushButton* NextButton() const { return btnNext_; }
  QPushButton* FinishButton() const { return btnCancel_; }
  /// The page shown, as a widget.
  TFramePage* CurrentFrame() const;

 public slots:
  void reject() override;
  /// Remembers the window's size and place for the next time.
  void done(int result) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  /// Runs a command; a failure is shown in an error box and the user stays where he was.
  void Run(const std::function<void()>& command);
  void ShowCurrentPage();
  void RefreshNavigation();
  void RefreshButtons();
  void BuildMenu(QVBoxLayout* layout);

  xUserDialogs& dialogs_;
  std::unique_ptr<xPageFactory> registry_;
  QWidget* panelMain_ = nullptr;
  QVBoxLayout* mainLayout_ = nullptr;
  QLabel* labelHeader_ = nullptr;
  QListWidget* navigation_ = nullptr;
  QPushButton* btnBack_ = nullptr;
  QPushButton* btnNext_ = nullptr;
  QPushButton* btnCancel_ = nullptr;
  // Last member: its pages are widgets in panelMain and go before it.
  std::unique_ptr<xSizingWizard> wizard_;
};
