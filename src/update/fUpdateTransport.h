#pragma once
// The update program's network: Qt Network with a size cap, a stall timeout,
// redirects followed only to addresses the update policy allows, progress
// reports and cancel.
#include <QNetworkAccessManager>
#include <QObject>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

#include "update/uUpdateCheck.h"

class TQtUpdateTransport : public xUpdateTransport {
 public:
  /// `timeoutSeconds` is held within kMinUpdateTimeout to kMaxUpdateTimeout.
  explicit TQtUpdateTransport(std::int64_t timeoutSeconds);
  /// The stall timeout of every transfer.
  std::chrono::milliseconds Timeout() const { return timeout_; }

  bool Fetch(const std::string& address, std::size_t limit, std::string& body,
             std::string& reason) override;
  bool Download(const std::string& address, const std::filesystem::path& file,
                std::uint64_t limit, std::string& reason) override;

  /// Called with (received, total) as a download proceeds; total is -1 when unknown.
  std::function<void(qint64, qint64)> Progress;
  /// Set from the Cancel button: the running transfer stops.
  std::atomic<bool> CancelDownload{false};

 private:
  /// Runs one GET; `sink` takes each piece and returns false to stop.
  bool Get(const std::string& address, std::uint64_t limit,
           const std::function<bool(const QByteArray&)>& sink, std::string& reason);

  QNetworkAccessManager network_;
  std::chrono::milliseconds timeout_;
};
