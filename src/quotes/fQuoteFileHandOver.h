#pragma once
// One quote manager per data folder: a second start (a quote double-clicked
// while the program is open) hands its quote files to the running one and
// ends, so that two windows never keep two versions of one quote index.
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QStringList>

class TQuoteFileHandOver : public QObject {
  Q_OBJECT

 public:
  /// `name` tells the data folders apart (see HandOverName).
  explicit TQuoteFileHandOver(QString name, QObject* parent = nullptr);

  /// The channel name of a data folder for the user running the program.
  static QString HandOverName(const QString& dataFolder);
  /// Gives `files` (absolute paths) to the quote manager listening on `name`;
  /// true when one took them, false when none runs.
  static bool HandOver(const QString& name, const QStringList& files);
  /// Starts taking files from later starts; false when that cannot be done
  /// (the program then works on alone, as before).
  bool Listen();

 signals:
  /// A later start handed over these files (none: it was started without).
  void FilesArrived(const QStringList& files);

 private:
  QString name_;
  QLocalServer server_;
};
