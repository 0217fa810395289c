// dorvik3: the desktop program. Starts the update program when its day has
// come, opens the reference data and shows the quote manager until it closes;
// `dorvik3 FILE.dqf` shows that quote in it, or in the quote manager already
// open on the same data folder.
#include <QApplication>
#include <QFileInfo>
#include <QHelpEvent>
#include <QProcess>
#include <QToolTip>

#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/fUserDialogs.h"
#include "platform/uDisplayCheck.h"
#include "platform/uMemory.h"
#include "platform/uNumberFormat.h"
#include "platform/uProgramFolders.h"
#include "platform/uVersionRecord.h"
#include "quotes/fQuoteFileHandOver.h"
#include "quotes/fQuoteManager.h"
#include "quotes/uStartup.h"
#include "quotes/uStoreSetting.h"

namespace {

/// Hints stay up for 20 seconds.
class TLongHints : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ToolTip) return QObject::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->toolTip().isEmpty()) return QObject::eventFilter(watched, event);
    constexpr int kHintHidePause = 20000;  // ms
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), widget->toolTip(), widget, {},
                       kHintHidePause);
    return true;
  }
};

/// Starts the update program of the program folder in background mode when
/// it is due; any failure is ignored, as the check is only a convenience.
void StartUpdateWhenDue() {
  try {
    const std::optional<xProgramLaunch> launch = DueUpdateLaunch(ProgramFolder(), DayNumberToday());
    if (!launch) return;
    QStringList arguments;
    for (const std::string& argument : launch->Arguments)
      arguments << QString::fromStdString(argument);
    QProcess::startDetached(QString::fromStdString(launch->Program), arguments,
                            QString::fromStdString(launch->WorkingFolder));
  } catch (const std::exception&) {
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  // Without a display the window system would stop with a plugin error that
  // does not say what to do; say it in one line instead.
  const std::string noDisplay = MissingDisplayMessage(
      "dorvik3", std::vector<std::string>(argv + 1, argv + argc), ProcessEnvironment);
  if (!noDisplay.empty()) {
    std::cerr << noDisplay << "\n";
    return 1;
  }
  RetainFreedMemory();
  QApplication application(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Pelmar"));
  QApplication::setApplicationName(QStringLiteral("Dorvik"));
  QApplication::setApplicationDisplayName(QStringLiteral("Pelmar - Dorvik v3.5"));
  QApplication::setApplicationVersion(QString::fromStdString(VersionText(BuiltVersion())));
  TLongHints hints;
  application.installEventFilter(&hints);
  SetFormatSettings(FormatSettingsFromEnvironment());

  // `dorvik3 FILE.dqf`, as the desktop starts it for a double-clicked quote;
  // with the program already open on the data folder, the quote goes there.
  const std::filesystem::path data = UserDataFolder();
  QStringList files;
  const QStringList arguments = QApplication::arguments();
  for (qsizetype i = 1; i < arguments.size(); ++i)
    if (!arguments[i].startsWith(QLatin1Char('-'))) files << QFileInfo(arguments[i]).absoluteFilePath();
  const QString handOver = TQuoteFileHandOver::HandOverName(QString::fromStdString(data.string()));
  if (TQuoteFileHandOver::HandOver(handOver, files)) return 0;

  StartUpdateWhenDue();

  TQtUserDialogs dialogs;
  xReferenceData reference;
  try {
    reference = OpenReferenceData(ReferenceDatabasePath());
  } catch (const std::exception& failure) {
    dialogs.MessageBox(xMessageKind::Error, failure.what(), {xDialogButton::Ok});
    return 1;
  }

  PrepareDataFolder(data);
  // The engineer's store setting names the data folder or the team store.
  std::string setting;
  try {
    setting = ReadStoreSetting(data);
  } catch (const std::exception& failure) {
    dialogs.MessageBox(xMessageKind::Error, failure.what(), {xDialogButton::Ok});
  }
  const std::unique_ptr<xQuoteStore> store =
      OpenSettingStore({ProgramFolder(), data}, setting, dialogs);
  TfrmProjectManager window(*store, dialogs, reference.DBConnection.get(), reference.Units);
  dialogs.SetParent(&window);
  TQuoteFileHandOver listener(handOver);
  QObject::connect(&listener, &TQuoteFileHandOver::FilesArrived, &window,
                   &TfrmProjectManager::OpenQuoteFilesWhenFree);
  listener.Listen();
  window.showMaximized();
  for (const QString& file : files) window.OpenQuoteFile(file.toStdString());
  return QApplication::exec();
}
