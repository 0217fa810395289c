#include "update/fUpdateTransport.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QTimer>

#include <algorithm>
#include <fstream>

#include "quotes/uInstallationSettings.h"

TQtUpdateTransport::TQtUpdateTransport(std::int64_t timeoutSeconds)
    : timeout_(std::chrono::seconds(
          std::clamp(timeoutSeconds, kMinUpdateTimeout, kMaxUpdateTimeout))) {}

bool TQtUpdateTransport::Get(const std::string& address, std::uint64_t limit,
                             const std::function<bool(const QByteArray&)>& sink,
                             std::string& reason) {
  QNetworkRequest request(QUrl(QString::fromStdString(address)));
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::UserVerifiedRedirectPolicy);
  // At most an hour: 3 600 000 ms fits Qt's int.
  request.setTransferTimeout(static_cast<int>(timeout_.count()));
  QNetworkReply* reply = network_.get(request);
  std::uint64_t received = 0;
  bool stopped = false;
  QEventLoop loop;
  const auto stop = [&](const std::string& why) {
    if (stopped) return;
    stopped = true;
    reason = why;
    reply->abort();
  };
  QObject::connect(reply, &QNetworkReply::redirected, reply, [&](const QUrl& target) {
    if (IsAllowedUpdateAddress(target.toString(QUrl::FullyEncoded).toStdString()))
      emit reply->redirectAllowed();
    else
      stop("The download was redirected to an address that is not allowed.");
  });
  QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
    const QByteArray piece = reply->readAll();
    received += static_cast<std::uint64_t>(piece.size());
    if (received > limit)
      stop("The download is larger than expected.");
    else if (!sink(piece))
      stop("The download could not be written.");
  });
  QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 got, qint64 total) {
    if (Progress) Progress(got, total);
    if (CancelDownload) stop("The download was cancelled.");
  });
  QTimer cancelWatch;
  QObject::connect(&cancelWatch, &QTimer::timeout, reply, [&] {
    if (CancelDownload) stop("The download was cancelled.");
  });
  cancelWatch.start(100);
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  if (!reply->isFinished()) loop.exec();
  const bool ok = !stopped && reply->error() == QNetworkReply::NoError &&
                  reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() / 100 == 2;
  if (!stopped && !ok) reason = reply->errorString().toStdString();
  reply->deleteLater();
  return ok;
}

bool TQtUpdateTransport::Fetch(const std::string& address, std::size_t limit, std::string& body,
                               std::string& reason) {
  body.clear();
  return Get(address, limit,
             [&](const QByteArray& piece) {
               body.append(piece.constData(), static_cast<std::size_t>(piece.size()));
               return true;
             },
             reason);
}

bool TQtUpdateTransport::Download(const std::string& address, const std::filesystem::path& file,
                                  std::uint64_t limit, std::string& reason) {
  CancelDownload = false;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    reason = "The download file cannot be created.";
    return false;
  }
  const bool ok = Get(address, limit,
                      [&](const QByteArray& piece) {
                        out.write(piece.constData(), piece.size());
                        return static_cast<bool>(out);
                      },
                      reason);
  out.close();
  if (ok && !out) {
    reason = "The download file could not be written.";
    return false;
  }
  return ok;
}
