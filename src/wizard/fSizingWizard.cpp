/*
 * Builds the wizard window around an xSizingWizard and passes every user command to it. Buttons,
 * menu actions, navigation clicks and keys all go through Run, which shows a failure in an error
 * box and then sets Back and Next from the wizard's state. The wizard reaches the window through
 * two hooks set in the constructor: OnChanged rebuilds the navigation list and OnPageChanged puts
 * the current page in the main panel and shows it. Closing asks CloseQuery first, and done stores
 * the window geometry in QSettings. The destructor clears both hooks and destroys the wizard
 * before the widgets go.
 */
#include "wizard/fSizingWizard.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/fCutTextTips.h"
#include "platform/fUserDialogs.h"
#include "platform/uProgramFolders.h"
#include "quotes/fAboutBox.h"
#include "wizard/fFramePage.h"

namespace {
// Height of each navigation item, given as its size hint in RefreshNavigation.
constexpr int kNavigationButtonHeight = 40;
constexpr int kMinimumWidth = 1024;
constexpr int kMinimumHeight = 700;
// QSettings key of the window geometry: done writes it and the constructor reads it back.
const QString kGeometryKey = QStringLiteral("SizingWizard/geometry");
}

TfrmSizingWizard::TfrmSizingWizard(QWidget* owner, pugi::xml_node node,
                                   const xDBConnection* connection, const xUnits& units,
                                   xUserDialogs& dialogs, std::function<void()> saveQuote,
                                   xPageFactory* pages)
    : QDialog(owner), dialogs_(dialogs) {
  setWindowTitle(QStringLiteral("Sizing Wizard"));
  setObjectName(QStringLiteral("frmSizingWizard"));
  ShowCutTextsInTooltips();
  // Adds the minimise and maximise buttons, which a dialog lacks by default.
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  BuildMenu(layout);

  auto* panelHeader = new QWidget(this);
  panelHeader->setObjectName(QStringLiteral("panelHeader"));
  panelHeader->setFixedHeight(48);
  panelHeader->setStyleSheet(
      QStringLiteral("#panelHeader { background-color: rgb(42, 14, 114); }"));
  labelHeader_ = new QLabel(QStringLiteral("Analysis Type"), panelHeader);
  labelHeader_->setObjectName(QStringLiteral("LabelHeader"));
  labelHeader_->setStyleSheet(
      QStringLiteral("color: rgb(255, 253, 208); font: bold italic 16pt \"Arial\";"));
  auto* headerLayout = new QHBoxLayout(panelHeader);
  headerLayout->setContentsMargins(12, 0, 12, 0);
  headerLayout->addWidget(labelHeader_);
  layout->addWidget(panelHeader);

  auto* middle = new QHBoxLayout();
  panelMain_ = new QWidget(this);
  panelMain_->setObjectName(QStringLiteral("panelMain"));
  mainLayout_ = new QVBoxLayout(panelMain_);
  middle->addWidget(panelMain_, 1);
  auto* panelNavigate = new QWidget(this);
  panelNavigate->setObjectName(QStringLiteral("panelNavigate"));
  auto* navigateLayout = new QVBoxLayout(panelNavigate);
  navigation_ = new QListWidget(panelNavigate);
  navigation_->setObjectName(QStringLiteral("Navigation"));
  navigation_->setFixedWidth(170);
  // eventFilter takes the list's key presses, so the highlight cannot move unless the shown page
  // changes with it.
  navigation_->installEventFilter(this);
  navigateLayout->addWidget(navigation_);
  middle->addWidget(panelNavigate);
  layout->addLayout(middle, 1);

  auto* panelNextBack = new QWidget(this);
  panelNextBack->setObjectName(QStringLiteral("panelNextBack"));
  auto* buttons = new QHBoxLayout(panelNextBack);
  buttons->addStretch(1);
  btnBack_ = new QPushButton(QStringLiteral("< &Back"), panelNextBack);
  btnBack_->setObjectName(QStringLiteral("btnBack"));
  btnBack_->setEnabled(false);
  btnNext_ = new QPushButton(QStringLiteral("&Next >"), panelNextBack);
  btnNext_->setObjectName(QStringLiteral("btnNext"));
  btnCancel_ = new QPushButton(QStringLiteral("&Finish"), panelNextBack);
  btnCancel_->setObjectName(QStringLiteral("btnCancel"));
  // With auto-default off, pressing Enter inside a page does not click Back, Next or Finish as the
  // dialog's default button.
  for (QPushButton* button : {btnBack_, btnNext_, btnCancel_}) {
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  layout->addWidget(panelNextBack);

  connect(btnNext_, &QPushButton::clicked, this, [this] { Run([this] { wizard_->GoNext(); }); });
  connect(btnBack_, &QPushButton::clicked, this, [this] { Run([this] { wizard_->GoBack(); }); });
  // Finish does not accept the dialog directly: close goes through closeEvent, which asks the
  // wizard first.
  connect(btnCancel_, &QPushButton::clicked, this, &QDialog::close);
  // The clicked row is the index GoTo takes, so the list rows must stay in the order of
  // Navigation().Buttons().
  connect(navigation_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    Run([this, item] { wizard_->GoTo(navigation_->row(item)); });
  });

  // With no factory given, one is created here with panelMain_ as the pages' parent and owned by
  // registry_. A factory passed in stays the caller's.
  if (!pages) {
    registry_ = std::make_unique<TPageRegistry>(panelMain_);
    pages = registry_.get();
  }
  wizard_ = std::make_unique<xSizingWizard>(node, connection, units, dialogs, *pages,
                                            std::move(saveQuote));
  // Both hooks are set before Open, so any change Open makes already reaches the list and the main
  // panel.
  wizard_->Navigation().OnChanged = [this] { RefreshNavigation(); };
  wizard_->OnPageChanged = [this] { ShowCurrentPage(); };
  wizard_->Open();
  // Every page fits this size; the window keeps the user's size and place.
  setMinimumSize(kMinimumWidth, kMinimumHeight);
  // With no saved geometry, or one that restoreGeometry rejects, the window opens maximised.
  const QByteArray shape = QSettings().value(kGeometryKey).toByteArray();
  if (shape.isEmpty() || !restoreGeometry(shape))
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TfrmSizingWizard::done(int result) {
  // Save and close and closeEvent both end here, so the geometry is stored whichever way the
  // window closes.
  QSettings().setValue(kGeometryKey, saveGeometry());
  QDialog::done(result);
}

TfrmSizingWizard::~TfrmSizingWizard() {
  // The pages go first, while the window they live in still exists.
  if (wizard_) {
    // The hooks are cleared first, so the pages being destroyed cannot call back into a window
    // that is being torn down.
    wizard_->Navigation().OnChanged = nullptr;
    wizard_->OnPageChanged = nullptr;
  }
  // The reset is explicit so the pages go while panelMain_ and the list still exist, before
  // members and Qt children are destroyed.
  wizard_.reset();
}

void TfrmSizingWizard::BuildMenu(QVBoxLayout* layout) {
  auto* menu = new QMenuBar(this);
  const auto add = [this](QMenu* to, const QString& caption, const char* name,
                          const std::function<void()>& command) {
    QAction* action = to->addAction(caption, this, command);
    action->setObjectName(QLatin1String(name));
    return action;
  };
  // Alt+F is "Finish", so the File menu answers to Alt+I.
  QMenu* file = menu->addMenu(QStringLiteral("F&ile"));
  // Goes through Run, so a failed save shows an error box and the window stays open.
  add(file, QStringLiteral("&Save"), "actSave", [this] { Run([this] { wizard_->Save(); }); })
      ->setShortcut(QKeySequence::Save);
  add(file, QStringLiteral("Save and &close"), "actSaveAndClose", [this] {
    // saved becomes true only if SaveAndClose returns without throwing. Run catches the failure,
    // and the window then stays open.
    bool saved = false;
    Run([this, &saved] {
      wizard_->SaveAndClose();
      saved = true;
    });
    if (saved) done(QDialog::Accepted);
  });
  file->addSeparator();
  add(file, QStringLiteral("Save As &Default Item"), "actSaveAsDefault",
      [this] { Run([this] { wizard_->SaveAsDefault(ProgramFolder(), DataFolder); }); });
  QMenu* help = menu->addMenu(QStringLiteral("&Help"));
  add(help, QStringLiteral("&User Guide"), "actUserGuide", [this] { OpenUserGuide(dialogs_); })
      ->setShortcut(QKeySequence::HelpContents);
  add(help, QStringLiteral("&About"), "actAbout", [this] { ShowAboutBox(dialogs_); });
  add(help, QStringLiteral("&Quality Feedback Form"), "actFeedback",
      [this] { ShowQualityFeedbackForm(dialogs_); });
  layout->setMenuBar(menu);
}

TFramePage* TfrmSizingWizard::CurrentFrame() const {
  // Null when there is no wizard, and when the current page is not a TFramePage.
  return wizard_ ? dynamic_cast<TFramePage*>(wizard_->CurrentPage()) : nullptr;
}

void TfrmSizingWizard::Run(const std::function<void()>& command) {
  RunShowingFailure(dialogs_, command);
  // Runs whether or not the command failed, so Back and Next match the wizard's state afterwards.
  RefreshButtons();
}

void TfrmSizingWizard::ShowCurrentPage() {
  TFramePage* page = CurrentFrame();
  if (page) {
    // A page created under another parent is moved into the main panel before it joins the layout.
    if (page->parentWidget() != panelMain_) page->setParent(panelMain_);
    mainLayout_->addWidget(page);
    connect(page, &TFramePage::NavigationChanged, this, &TfrmSizingWizard::RefreshButtons);
    page->show();
  }
  labelHeader_->setText(QString::fromStdString(wizard_->Heading()));
  RefreshButtons();
  // OnShow runs after the heading and buttons are set, and RememberControls runs last, on the page
  // as OnShow left it.
  if (wizard_->CurrentPage()) wizard_->CurrentPage()->OnShow();
  if (page) page->RememberControls();
}

void TfrmSizingWizard::RefreshButtons() {
  if (!wizard_) return;
  btnBack_->setEnabled(wizard_->BackEnabled());
  btnNext_->setEnabled(wizard_->NextEnabled());
}

void TfrmSizingWizard::RefreshNavigation() {
  // Blocked so that rebuilding the items and setting the current row emit no list signals.
  const QSignalBlocker blocker(navigation_);
  const auto& buttons = wizard_->Navigation().Buttons();
  // Existing items are reused and only the surplus is removed from the end. For example, 5 items
  // for 3 buttons deletes row 4 and then row 3.
  while (navigation_->count() > static_cast<int>(buttons.size()))
    delete navigation_->takeItem(navigation_->count() - 1);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    QListWidgetItem* item = navigation_->item(static_cast<int>(i));
    if (!item) item = new QListWidgetItem(navigation_);
    item->setText(QString::fromStdString(buttons[i].Caption));
    item->setSizeHint(QSize(0, kNavigationButtonHeight));
    item->setTextAlignment(Qt::AlignCenter);
    item->setData(Qt::UserRole, QString::fromStdString(buttons[i].PageClass));
  }
  // The highlight follows the wizard's selected page, not the last row clicked.
  navigation_->setCurrentRow(wizard_->Navigation().Selected());
}

bool TfrmSizingWizard::eventFilter(QObject* watched, QEvent* event) {
  if (watched != navigation_ || event->type() != QEvent::KeyPress)
    return QDialog::eventFilter(watched, event);
  // The highlight stays on the page shown: a key that would move it goes to
  // that page instead, as a click on its button would, or nowhere.
  const int key = static_cast<QKeyEvent*>(event)->key();
  // Tab and Backtab still move focus. Escape passes on to the dialog, where reject leads to close.
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape)
    return QDialog::eventFilter(watched, event);
  const int shown = wizard_->Navigation().Selected();
  const int last = navigation_->count() - 1;
  int target = shown;
  if (key == Qt::Key_Up) target = shown - 1;
  if (key == Qt::Key_Down) target = shown + 1;
  if (key == Qt::Key_Home || key == Qt::Key_PageUp) target = 0;
  if (key == Qt::Key_End || key == Qt::Key_PageDown) target = last;
  // Moves only to another row in range. With page 0 shown, Up gives -1 and nothing happens, and
  // any other key keeps target equal to shown.
  if (target >= 0 && target <= last && target != shown)
    Run([this, target] { wizard_->GoTo(target); });
  // Returning true means the list never sees these keys, including letters that would jump to an
  // item.
  return true;
}

void TfrmSizingWizard::closeEvent(QCloseEvent* event) {
  bool close = false;
  // If CloseQuery throws, close stays false and the window stays open.
  Run([this, &close] { close = wizard_->CloseQuery(); });
  if (!close) {
    event->ignore();
    return;
  }
  event->accept();
  // done stores the geometry before the dialog closes.
  done(QDialog::Accepted);
}

void TfrmSizingWizard::reject() {
  // Escape and other rejects go through close, so closeEvent's query applies to them too.
  close();
}
