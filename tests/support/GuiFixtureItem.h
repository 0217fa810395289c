#pragma once
// What the window tests share: a fixture item opened as the wizard opens it,
// and the screenshot each window test leaves.
#include <QDir>
#include <QTest>
#include <QWidget>

#include <memory>
#include <string>

#include "ScriptedDialogs.h"
#include "item/uItemDocument.h"
#include "item/uPageArgs.h"
#include "item/uPageManagement.h"
#include "platform/uProgramFolders.h"
#include "reference/uConverters.h"
#include "reference/uDatabase.h"

/// A fixture item of tests/fixtures with its page arguments, dialogs
/// answered by the test.
struct xGuiFixtureItem {
  explicit xGuiFixtureItem(const char* fixture) {
    SetProgramFolder(DORVIK_BIN_DIR);
    db = std::make_unique<xDBConnection>(ReferenceDatabasePath());
    const std::string path = std::string(DORVIK_EXAMPLES_DIR) + "/../tests/fixtures/" + fixture;
    QVERIFY2(doc.load_file(path.c_str()), path.c_str());
    LocaliseNumbers(doc.document_element());
    args.DBConnection = db.get();
    args.Units = CreateUnits(*db);
    args.Item = doc.document_element().child("item");
    management = std::make_unique<xPageManagement>(args.Item, nullptr);
    args.Management = management.get();
    args.Dialogs = &dialogs;
    args.EngUser = true;
  }
  pugi::xml_node Process() const { return args.Item.child("process"); }

  pugi::xml_document doc;
  std::unique_ptr<xDBConnection> db;
  std::unique_ptr<xPageManagement> management;
  xScriptedDialogs dialogs;
  xPageArgs args;
};

/// Shows `widget` and leaves its picture as artefacts/<name>.
inline void Shot(QWidget& widget, const char* name) {
  QDir().mkpath(QStringLiteral(DORVIK_ARTEFACTS_DIR));
  widget.show();
  QVERIFY(QTest::qWaitForWindowExposed(&widget));
  QVERIFY(widget.grab().save(QStringLiteral(DORVIK_ARTEFACTS_DIR "/") + QLatin1String(name)));
}
