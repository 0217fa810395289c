// DorvikAutoUpdate: checks for a newer published version of dorvik3 and, when
// wanted, downloads, verifies and starts its installer. "Background" as the
// first argument is the weekly check at start-up; "--unattended" runs without
// windows for scripted updates (exit status 0: an installer was started,
// 1: nothing newer, 2: failure).
#include <QApplication>
#include <QCoreApplication>

#include <cstring>
#include <exception>

#include "platform/uNumberFormat.h"
#include "platform/uProgramFolders.h"
#include "quotes/uInstallationSettings.h"
#include "update/fUpdateForm.h"

namespace {

std::int64_t TimeoutSeconds(const std::filesystem::path& folder) {
  try {
    return LoadInstallationSettings(folder / kInstallationSettingsFile).TimeoutSeconds;
  } catch (const std::exception&) {
    return xInstallationSettings{}.TimeoutSeconds;  // the check itself reports the file
  }
}

int RunUnattended(int argc, char* argv[], const xUpdateRun& run) {
  QCoreApplication application(argc, argv);
  TQtUpdateTransport transport(TimeoutSeconds(run.ProgramFolder));
  TConsoleUpdateHost host;
  switch (RunUpdateCheck(run, transport, host)) {
    case xUpdateOutcome::InstallerStarted: return 0;
    case xUpdateOutcome::NothingNew: return 1;
    default: return 2;
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  xUpdateRun run;
  run.ProgramFolder = ProgramFolder();
  run.Today = DayNumberToday();
  run.Background = argc > 1 && std::strcmp(argv[1], "Background") == 0;
  bool unattended = false;
  for (int i = 1; i < argc; ++i) unattended = unattended || std::strcmp(argv[i], "--unattended") == 0;
  if (unattended) return RunUnattended(argc, argv, run);

  QApplication application(argc, argv);
  TForm1 form(run, TimeoutSeconds(run.ProgramFolder));
  form.show();
  return QApplication::exec();
}
