#include "quotes/fAboutBox.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPixmap>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/uProgramFolders.h"
#include "quotes/uAboutBox.h"
#include "quotes/uFeedback.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

/// A label showing a link that opens through OpenHelpLink.
QLabel* LinkLabel(const std::string& caption, const std::string& link, QWidget* parent) {
  auto* label = new QLabel(parent);
  if (IsOpenableLink(link)) {
    label->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(Q(link).toHtmlEscaped(),
                                                              Q(caption).toHtmlEscaped()));
    QObject::connect(label, &QLabel::linkActivated, label,
                     [](const QString& target) { OpenHelpLink(target.toStdString()); });
  } else {
    label->setText(Q(caption));
  }
  return label;
}

}  // namespace

xInstallationSettings HelpMenuSettings() {
  try {
    return LoadInstallationSettings(ProgramFolder() / kInstallationSettingsFile);
  } catch (const std::exception&) {
    return {};
  }
}

bool OpenHelpLink(const std::string& link) {
  if (!IsOpenableLink(link)) return false;
  return QDesktopServices::openUrl(QUrl::fromEncoded(QByteArray::fromStdString(link)));
}

TfrmQualityFeedback::TfrmQualityFeedback(const xInstallationSettings& settings,
                                         xUserDialogs& dialogs, QWidget* parent)
    : QDialog(parent), settings_(settings), dialogs_(dialogs) {
  setWindowTitle(QStringLiteral("Quality Feedback Form"));
  setObjectName(QStringLiteral("frmQualityFeedback"));
  auto* label = new QLabel(QStringLiteral("Problems/Comments/Suggestions"), this);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  lblStatus = new QLabel(this);
  lblStatus->setObjectName(QStringLiteral("lblStatus"));
  lblStatus->setWordWrap(true);
  lblStatus->setStyleSheet(QStringLiteral("color: #b00000"));
  lblStatus->hide();
  OKBtn = new QPushButton(QStringLiteral("Send"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->setAutoDefault(false);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  CancelBtn->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(Memo1);
  layout->addWidget(lblStatus);
  layout->addLayout(buttons);
  resize(420, 300);
  connect(OKBtn, &QPushButton::clicked, this, &TfrmQualityFeedback::Send);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmQualityFeedback::Send() {
  if (settings_.SupportMail.empty()) {
    dialogs_.MessageBox(xMessageKind::Error,
                        "No support address is set for this installation (updatesettings.xml).",
                        {xDialogButton::Ok});
    return;
  }
  const std::string address =
      FeedbackMailAddress(settings_.SupportMail, Memo1->toPlainText().toStdString());
  if (OpenHelpLink(address)) {
    accept();
    return;
  }
  // The text stays, so the user can copy it into a mail of his own.
  lblStatus->setText(
      QStringLiteral("No mail program could be opened. Your text is kept here: copy it into a "
                     "mail to %1.")
          .arg(Q(settings_.SupportMail)));
  lblStatus->show();
}

TAboutBox::TAboutBox(const xInstallationSettings& settings, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("About"));
  setObjectName(QStringLiteral("AboutBox"));
  auto* picture = new QLabel(this);
  const QPixmap logo(Q((ProgramFolder() / "data" / "pelmar.jpg").string()));
  if (!logo.isNull()) picture->setPixmap(logo.scaledToWidth(160, Qt::SmoothTransformation));
  ProductName = new QLabel(QStringLiteral("Pelmar - Dorvik"), this);
  QFont bold = ProductName->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.4);
  ProductName->setFont(bold);
  // The version comes from the record in the running program's own file.
  Version = new QLabel(Q(AboutVersionText(ProgramFile())), this);
  Version->setObjectName(QStringLiteral("Version"));
  Comments = new QLabel(Q("Developed by : " + settings.Developer), this);
  Website = LinkLabel(settings.Website, settings.Website, this);
  Website->setObjectName(QStringLiteral("Website"));
  Contact = LinkLabel(settings.SupportMail, ContactMailAddress(settings.SupportMail), this);
  Contact->setObjectName(QStringLiteral("Contact"));
  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setDefault(true);

  auto* grid = new QGridLayout;
  grid->addWidget(ProductName, 0, 0, 1, 2);
  grid->addWidget(Version, 1, 0, 1, 2);
  grid->addWidget(Comments, 2, 0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Website :"), this), 3, 0);
  grid->addWidget(Website, 3, 1);
  grid->addWidget(new QLabel(QStringLiteral("Contact :"), this), 4, 0);
  grid->addWidget(Contact, 4, 1);
  auto* top = new QHBoxLayout;
  top->addWidget(picture, 0, Qt::AlignTop);
  top->addLayout(grid);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(OKButton, 0, Qt::AlignRight);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
  // The picture is a link to the web site too.
  picture->setCursor(IsOpenableLink(settings.Website) ? Qt::PointingHandCursor : Qt::ArrowCursor);
  picture->installEventFilter(this);
  website_ = settings.Website;
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease && qobject_cast<QLabel*>(watched)) {
    OpenHelpLink(website_);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void ShowAboutBox(xUserDialogs&) {
  TAboutBox box(HelpMenuSettings(), QApplication::activeWindow());
  box.exec();
}

void OpenUserGuide(xUserDialogs& dialogs) {
  const std::filesystem::path guide = ProgramFolder() / "doc" / "user-guide.md";
  std::error_code error;
  if (!std::filesystem::is_regular_file(guide, error)) {
    dialogs.MessageBox(xMessageKind::Error,
                       "The user guide " + guide.string() + " is not installed.",
                       {xDialogButton::Ok});
    return;
  }
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(guide.string()))))
    dialogs.MessageBox(xMessageKind::Information,
                       "No program opened the user guide. It is the file " + guide.string() +
                           ", which any text editor shows.",
                       {xDialogButton::Ok});
}

void ShowQualityFeedbackForm(xUserDialogs& dialogs) {
  TfrmQualityFeedback form(HelpMenuSettings(), dialogs, QApplication::activeWindow());
  form.exec();
}
