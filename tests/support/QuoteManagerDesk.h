#pragma once
// The quote manager as a window test drives it: a data folder and program
// templates of its own, the reference database, scripted dialogs, and an
// example quote imported and open.
#include <QAction>
#include <QTest>

#include <filesystem>
#include <memory>
#include <string>

#include "ScriptedDialogs.h"
#include "TempFolder.h"
#include "platform/uNumberFormat.h"
#include "platform/uProgramFolders.h"
#include "quotes/fQuoteManager.h"
#include "quotes/uQuoteBackend.h"
#include "quotes/uStartup.h"

struct xQuoteManagerDesk {
  std::unique_ptr<xTempFolder> temp;
  std::unique_ptr<xScriptedDialogs> scripted;
  xReferenceData reference;
  std::unique_ptr<xQuoteStore> store;
  std::unique_ptr<TfrmProjectManager> window;

  /// Shows the window on an empty data folder; false when it did not open.
  bool Show() {
    PrepareFolders();
    return ShowWindow();
  }

  /// A scratch folder with the program's templates and an empty data
  /// folder, the reference database and scripted dialogs; no window yet.
  void PrepareFolders() {
    SetFormatSettings({});
    SetProgramFolder(DORVIK_BIN_DIR);
    temp = std::make_unique<xTempFolder>();
    std::filesystem::create_directories(Program());
    for (const char* name : {"blankquote.xml", "defaultitem.xml"})
      std::filesystem::copy_file(std::filesystem::path(DORVIK_BIN_DIR) / name, Program() / name);
    PrepareDataFolder(*temp / "data");
    reference = OpenReferenceData(std::string(DORVIK_BIN_DIR) + "/dorvik.db");
    scripted = std::make_unique<xScriptedDialogs>();
  }

  /// Shows the window on the data folder, or on `backend` when one is given;
  /// false when it did not open.
  bool ShowWindow(std::unique_ptr<xQuoteBackend> backend = nullptr) {
    const xStoreFolders folders{Program(), *temp / "data"};
    store = backend ? std::make_unique<xQuoteStore>(folders, std::move(backend), *scripted)
                    : std::make_unique<xQuoteStore>(folders, *scripted);
    window = std::make_unique<TfrmProjectManager>(*store, *scripted, reference.DBConnection.get(),
                                                  reference.Units);
    window->resize(1280, 800);
    window->show();
    return QTest::qWaitForWindowExposed(window.get());
  }

  /// Shows the window and imports the example `example` (a file of the
  /// examples folder); false when the window or the quote did not open.
  bool Open(const char* example) {
    if (!Show()) return false;
    const auto copy = *temp / example;
    std::filesystem::copy_file(std::filesystem::path(DORVIK_EXAMPLES_DIR) / example, copy);
    scripted->Choose(copy.string());
    Act("actImportQuotes")->trigger();
    scripted->Take();
    return store->Quote().Loaded();
  }

  /// The program folder of the window's store (its templates).
  std::filesystem::path Program() const { return *temp / "program"; }

  void Close() {
    window.reset();
    store.reset();
    temp.reset();
  }

  QAction* Act(const char* name) { return window->findChild<QAction*>(QString::fromLatin1(name)); }
};
