#include "quotes/fQuoteFileHandOver.h"

#include <QCryptographicHash>
#include <QLocalSocket>

#include <unistd.h>

namespace {
/// A start that cannot reach the running program within this time starts on its own.
constexpr int kHandOverWait = 2000;  // ms
}  // namespace

TQuoteFileHandOver::TQuoteFileHandOver(QString name, QObject* parent)
    : QObject(parent), name_(std::move(name)) {
  connect(&server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      // The whole list comes before the sender closes; one path a line.
      connect(socket, &QLocalSocket::readChannelFinished, this, [this, socket] {
        const QString text = QString::fromUtf8(socket->readAll());
        emit FilesArrived(text.split(QLatin1Char('\n'), Qt::SkipEmptyParts));
      });
    }
  });
}

QString TQuoteFileHandOver::HandOverName(const QString& dataFolder) {
  const QByteArray folder =
      QCryptographicHash::hash(dataFolder.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
  return QStringLiteral("dorvik3-%1-%2").arg(::getuid()).arg(QString::fromLatin1(folder));
}

bool TQuoteFileHandOver::HandOver(const QString& name, const QStringList& files) {
  QLocalSocket socket;
  socket.connectToServer(name);
  if (!socket.waitForConnected(kHandOverWait)) return false;
  socket.write(files.join(QLatin1Char('\n')).toUtf8() + '\n');
  if (!socket.waitForBytesWritten(kHandOverWait)) return false;
  socket.disconnectFromServer();
  return socket.state() == QLocalSocket::UnconnectedState ||
         socket.waitForDisconnected(kHandOverWait);
}

bool TQuoteFileHandOver::Listen() {
  // Only this user may hand over files.
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  if (server_.listen(name_)) return true;
  // Left behind by a program that stopped without closing it: nobody answers
  // on it (HandOver failed before this), so it is taken over.
  if (server_.serverError() != QAbstractSocket::AddressInUseError) return false;
  QLocalServer::removeServer(name_);
  return server_.listen(name_);
}
