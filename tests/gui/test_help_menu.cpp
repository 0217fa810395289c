// The Help menu's windows, drawn off screen: the quality feedback form, the
// about box and the update program's window.
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <fstream>

#include "ScriptedDialogs.h"
#include "TempFolder.h"
#include "platform/uProgramFolders.h"
#include "quotes/fAboutBox.h"
#include "UpdateKeys.h"
#include "update/fUpdateForm.h"
#include "update/uUpdateSignature.h"

namespace fs = std::filesystem;

namespace {

// Creates the artefacts folder first, since saving the grab fails when the folder is missing.
// QVERIFY here only returns from this helper, so a failed save is recorded but the calling test
// keeps running.
void Screenshot(QWidget& widget, const char* name) {
  QDir().mkpath(QStringLiteral(DORVIK_ARTEFACTS_DIR));
  const QString file = QStringLiteral(DORVIK_ARTEFACTS_DIR "/") + QLatin1String(name);
  QVERIFY(widget.grab().save(file));
}

/// A web server that serves the version document and then stalls in the
/// middle of the installer.
class TStallingServer : public QTcpServer {
 public:
  TStallingServer() {
    connect(this, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
          const QByteArray request = socket->readAll();
          if (request.startsWith("GET /version.xml")) {
            socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: " +
                          QByteArray::number(document_.size()) + "\r\n\r\n" + document_);
            socket->disconnectFromHost();
          } else {
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\npartial");
          }
        });
      }
    });
    // With no port given, the server takes any free local port. That port must go into the version
    // document, so document_ is filled in after construction and read only when a request arrives.
    listen(QHostAddress::LocalHost);
  }

 /// The version document, written once the port is known.
  QByteArray document_;
};

}  // namespace

class TestHelpMenu : public QObject {
  Q_OBJECT

 public slots:
  // A public slot, because QDesktopServices calls the handler by its method name; each mailto URL
  // the form opens is collected here instead of being sent to a mail program.
  void captureMail(const QUrl& url) { mails_ << url; }

 private slots:
  void feedbackSendsTheTextAsAnEncodedMail();
  void feedbackKeepsTheTextWhenNoMailProgramOpens();
  void aboutBoxShowsVersionAndLinks();
  void updateCancelStartsNothingAndLeavesNoFile();

 private:
  // The fixed values the tests compare against: the mail target, the website link and the product
  // name line.
  xInstallationSettings Settings() const {
    xInstallationSettings settings;
    settings.SupportMail = "support@example.com";
    settings.Website = "https://www.example.com/dorvik";
    settings.Developer = "Pelmar Valve Engineering";
    return settings;
  }

  QList<QUrl> mails_;
};

void TestHelpMenu::feedbackSendsTheTextAsAnEncodedMail() {
  // Registered before the click so the form's mailto URL reaches captureMail and nothing is
  // opened.
  QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "captureMail");
  xScriptedDialogs dialogs;
  TfrmQualityFeedback form(Settings(), dialogs);
  form.show();
  // Holds '&', '=', '%', '+', a newline and a non-ASCII letter, each of which would break the
  // query if left unencoded.
  const QString text = QStringLiteral("Cv looks high & cc=boss@example.com\n100% sure, 1+1 é");
  form.Memo1->setPlainText(text);
  QTest::mouseClick(form.OKBtn, Qt::LeftButton);
  // Removed before any comparison, because a failing QCOMPARE returns at once and would leave the
  // handler pointing at this object.
  QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
  QCOMPARE(mails_.size(), 1);
  const QUrl mail = mails_.front();
  QCOMPARE(mail.scheme(), QStringLiteral("mailto"));
  QCOMPARE(mail.path(), QStringLiteral("support@example.com"));
  const QString query = mail.query(QUrl::FullyEncoded);
  // If '&' and '=' were left raw, the text would add a "cc" field to the mail; encoded, "cc=boss"
  // cannot appear in the query.
  QVERIFY(!query.contains(QStringLiteral("cc=boss")));
  // Takes the second '&'-separated field and drops its first five characters, a four-letter name
  // and '='. Decoding the rest must give back the typed text exactly.
  QCOMPARE(QUrl::fromPercentEncoding(query.section(QLatin1Char('&'), 1).mid(5).toUtf8()), text);
  QCOMPARE(form.result(), int(QDialog::Accepted));
}

// No URL handler is registered here, so opening the mailto link fails.
void TestHelpMenu::feedbackKeepsTheTextWhenNoMailProgramOpens() {
  // The offscreen platform opens no links, like a desk without a mail program.
  xScriptedDialogs dialogs;
  TfrmQualityFeedback form(Settings(), dialogs);
  form.show();
  form.Memo1->setPlainText(QStringLiteral("The datasheet shows the wrong rating."));
  QTest::mouseClick(form.OKBtn, Qt::LeftButton);
  // On that failure the form stays open and shows a status line, and the typed text survives so it
  // can be sent another way.
  QVERIFY(form.isVisible());
  QVERIFY(form.lblStatus->isVisible());
  QVERIFY(form.lblStatus->text().startsWith(QStringLiteral("No mail program could be opened.")));
  QCOMPARE(form.Memo1->toPlainText(), QStringLiteral("The datasheet shows the wrong rating."));
  Screenshot(form, "feedback.png");
}

void TestHelpMenu::aboutBoxShowsVersionAndLinks() {
  // Points the program folder at the build's binaries so the about box can find its logo.
  SetProgramFolder(DORVIK_BIN_DIR);  // the logo
  TAboutBox box(Settings());
  box.show();
  QCOMPARE(box.ProductName->text(), QStringLiteral("Pelmar - Dorvik"));
  QCOMPARE(box.Version->text(), QStringLiteral("Version 3.5.0.5"));
  QVERIFY(box.Website->text().contains(QStringLiteral("href=\"https://www.example.com/dorvik\"")));
  QVERIFY(box.Contact->text().contains(QStringLiteral("href=\"mailto:support@example.com\"")));
  Screenshot(box, "about.png");

  // A website using the file scheme must be shown as plain text, not as a link.
  xInstallationSettings hostile = Settings();
  hostile.Website = "file:///etc/passwd";
  TAboutBox plain(hostile);
  QVERIFY(!plain.Website->text().contains(QStringLiteral("href")));
}

// Redirects TMPDIR into a fresh folder so any partial download can be seen, and requires that
// folder to be empty after the cancel.
void TestHelpMenu::updateCancelStartsNothingAndLeavesNoFile() {
  xTempFolder folder;
  const fs::path program = folder / "program";
  const fs::path tmp = folder / "tmp";
  fs::create_directories(program);
  fs::create_directories(tmp);
  qputenv("TMPDIR", QByteArray::fromStdString(tmp.string()));
  fs::copy_file(fs::path(DORVIK_BIN_DIR) / "dorvik3", program / "dorvik3");

  // A properly signed version document; the installer download then stalls,
  // so Cancel is what ends the wait.
  xTestPublisher publisher;
  // The public key goes next to the copied program, where the updater looks for it to check the
  // document's signature.
  std::ofstream(program / "updatekey.pem") << publisher.PublicKeyPem();
  // 64 characters, the length of a SHA-256 digest in hex.
  const std::string sha(64, 'a');
  // The signed size, 100000, matches the Content-Length that the stalling server promises.
  const std::string signature = publisher.Sign(SignedUpdateMessage("9.0.0.0", sha, 100000));
  TStallingServer server;
  QVERIFY(server.isListening());
  const std::string base = "http://127.0.0.1:" + std::to_string(server.serverPort());
  server.document_ = (QByteArray::fromStdString(
      "<update><version>9.0.0.0</version><file>" + base + "/installer.sh</file><sha256>" + sha +
      "</sha256><size>100000</size><signature>" + signature + "</signature></update>"));
  std::ofstream(program / "updatesettings.xml")
      << "<settings><internet>" << base
      << "/version.xml</internet><timeout>30</timeout><date>0</date></settings>";

  // The interactive run asks before downloading; the script answers Yes.
  TForm1 form({program, false, 45000}, 30);
  // The single Yes answers the question asked before the download; ScriptedDialogs holds the
  // answers that the dialogs take in turn.
  xScriptedDialogs answers;
  answers.Answer(xDialogButton::Yes);
  form.AnswerWith(answers);
  // RunCheck blocks while it waits, so the Cancel click is queued on a 300 ms timer that fires
  // from inside the updater's own event loop.
  QTimer::singleShot(300, &form, [&form] {
    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
  });
  const xUpdateOutcome outcome = form.RunCheck();
  QCOMPARE(int(outcome), int(xUpdateOutcome::Failed));
  QCOMPARE(form.LogLines().last(),
           QStringLiteral("The download was cancelled. Nothing was installed."));
  // Empty means the partly downloaded installer was removed after the cancel.
  QVERIFY(fs::is_empty(tmp));
  qunsetenv("TMPDIR");
  form.show();
  Screenshot(form, "update.png");
}

QTEST_MAIN(TestHelpMenu)
#include "test_help_menu.moc"
