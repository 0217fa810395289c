// The quote manager window on the team store of the private test server:
// bob has stored the sample quote; alice opens it, saves, meets bob's later
// save each of the three ways, reads its history, opens an old revision
// read-only and restores it; renumbers, renames and removes, and meets a
// quote bob removed.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <libpq-fe.h>

#include <fstream>
#include <memory>

#include "QuoteManagerDesk.h"
#include "item/uItemDocument.h"
#include "platform/uNumberFormat.h"
#include "platform/uXmlFile.h"
#include "quotes/fItemGrid.h"
#include "quotes/fQuoteHistory.h"
#include "quotes/fQuoteManager.h"
#include "quotes/uStartup.h"
#include "quotes/uStoreClash.h"
#include "quotes/uStoreSetting.h"
#include "quotes/uTeamStore.h"

namespace {

constexpr const char* kCustomer = "Orbit Chemicals";
constexpr const char* kNumber = "Q-2024-017";
const std::filesystem::path kState = DORVIK_STORE_SERVER_STATE;

std::string ServerPort() {
  std::ifstream in(kState / "port");
  std::string port;
  in >> port;
  return port;
}

/// The fixture's roles find their passwords in its password file, as an
/// engineer's are found in ~/.pgpass.
std::string Uri(const std::string& user, const std::string& database) {
  return "postgresql://" + user + "@127.0.0.1:" + ServerPort() + "/" + database +
         "?passfile=" + (kState / "pgpass").string();
}

/// Runs fixed SQL as the server's administrator; false with a warning when it fails.
bool Admin(const std::string& database, const std::string& sql) {
  PGconn* conn = PQconnectdb(Uri("dorvik", database).c_str());
  bool done = PQstatus(conn) == CONNECTION_OK;
  if (done) {
    PGresult* result = PQexec(conn, sql.c_str());
    done = PQresultStatus(result) == PGRES_COMMAND_OK;
    if (!done) qWarning("%s: %s", sql.c_str(), PQresultErrorMessage(result));
    PQclear(result);
  } else {
    qWarning("%s", PQerrorMessage(conn));
  }
  PQfinish(conn);
  return done;
}

/// A project text of a stored revision.
std::string StoredProject(xQuoteBackend& store, const std::string& number, int revision = 0) {
  pugi::xml_document document;
  if (!ReadXmlText(store.Open(kCustomer, number, revision).Xml, document)) return "";
  return ReadChildText(document.document_element().child("quote"), "project");
}

/// Bob's save of a change of project on `basedOn`; true when it was stored.
bool BobSaves(xQuoteBackend& bob, const std::string& project, int basedOn) {
  pugi::xml_document document;
  if (!ReadXmlText(bob.Open(kCustomer, kNumber).Xml, document)) return false;
  WriteText(FindOrAddChild(document.document_element().child("quote"), "project"), project);
  return bob.Save(kCustomer, kNumber, document, basedOn, "bob's change").Saved;
}

}  // namespace

class TestTeamQuoteManager : public QObject, xQuoteManagerDesk {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void opensAndSavesOnTheTeamStore();
  void aClashIsAnsweredEachWay();
  void historyOpensAnOldRevisionReadOnlyAndRestoresIt();
  void theStoreSettingIsKeptWithoutAPassword();
  void renumbersRenamesAndRemovesBesideAColleague();

 private:
  /// A fresh store database named after the case, with bob's revision 1 of
  /// the sample quote, and alice's window on it.
  void OpenWindow(const std::string& database);
  void CloseWindow();
  QAction* Act(const char* name) {
    QAction* action = window->findChild<QAction*>(QString::fromLatin1(name));
    if (!action) qFatal("The quote manager has no action %s.", name);
    return action;
  }
  QTreeWidgetItem* TreeItem(const QStringList& path);
  void OpenSample();
  /// Types a new project into the header box, as the engineer does.
  void TypeProject(const QString& text);
  QString Project() const { return window->headerBoxes[2]->text(); }

  std::string database;
  std::unique_ptr<xTeamStore> bob;
};

void TestTeamQuoteManager::init() {
  QVERIFY2(!ServerPort().empty(),
           "The private PostgreSQL server is not running; run this test through ctest, whose "
           "fixture store_server starts it.");
  PrepareFolders();
}

void TestTeamQuoteManager::OpenWindow(const std::string& name) {
  CloseWindow();
  database = "store_gui_" + name;
  QVERIFY(Admin("postgres", "DROP DATABASE IF EXISTS " + database + " WITH (FORCE)"));
  QVERIFY(Admin("postgres", "CREATE DATABASE " + database));
  QCOMPARE(xTeamStore::Initialise(Uri("dorvik", database)), kTeamStoreSchemaVersion);
  QVERIFY(Admin(database, "GRANT SELECT, INSERT, UPDATE ON ALL TABLES IN SCHEMA public TO alice, bob"));

  bob = std::make_unique<xTeamStore>(Uri("bob", database));
  pugi::xml_document sample;
  LoadXmlFileOrThrow(std::filesystem::path(DORVIK_EXAMPLES_DIR) / "orbit-chemicals-Q-2024-017.dqf",
                     sample);
  QVERIFY(bob->Save(kCustomer, kNumber, sample, 0, "Imported").Saved);

  scripted = std::make_unique<xScriptedDialogs>();
  QVERIFY(ShowWindow(std::make_unique<xTeamStore>(Uri("alice", database))));
}

void TestTeamQuoteManager::CloseWindow() {
  window.reset();
  store.reset();
  bob.reset();
}

void TestTeamQuoteManager::cleanup() {
  CloseWindow();
  temp.reset();
}

QTreeWidgetItem* TestTeamQuoteManager::TreeItem(const QStringList& path) {
  QTreeWidgetItem* item = window->TreeView->topLevelItem(0);
  for (const QString& text : path) {
    QTreeWidgetItem* found = nullptr;
    for (int i = 0; item && i < item->childCount(); ++i)
      if (item->child(i)->text(0) == text) found = item->child(i);
    item = found;
  }
  return item;
}

void TestTeamQuoteManager::OpenSample() {
  QTreeWidgetItem* quote = TreeItem({kCustomer, kNumber});
  QVERIFY(quote);
  window->TreeView->setCurrentItem(quote);
  QCOMPARE(window->panels->currentWidget(), window->panelItems);
}

void TestTeamQuoteManager::TypeProject(const QString& text) {
  QLineEdit* box = window->headerBoxes[2];
  box->selectAll();
  QTest::keyClicks(box, text);
  QCOMPARE(box->text(), text);
}

void TestTeamQuoteManager::opensAndSavesOnTheTeamStore() {
  OpenWindow("open_and_save");
  // The title names the server and database, never the password file's secrets.
  const QString where = QString::fromStdString("team store " + database + " on 127.0.0.1:" +
                                               ServerPort());
  QCOMPARE(window->windowTitle(), where + QStringLiteral(" - Pelmar - Dorvik v3.5"));
  QCOMPARE(window->lblStore->text(), where);

  // bob has the quote open too: alice is told, and may still work on it.
  bob->ShowOpenQuote(kCustomer, kNumber);
  OpenSample();
  QCOMPARE(window->griditems->rowCount(), 3);
  QCOMPARE(store->Revision(), 1);
  QCOMPARE(window->panelListHeader->text(),
           QStringLiteral("  Orbit Chemicals - Q-2024-017  (revision 1)"));
  QCOMPARE(Project(), QStringLiteral("Utilities upgrade, plant 2"));
  QVERIFY(window->lblPresence->isVisible());
  QVERIFY2(window->lblPresence->text().startsWith(QStringLiteral("Also open by bob ")),
           qPrintable(window->lblPresence->text()));
  QVERIFY(window->headerBoxes[2]->isEnabled());

  QDir().mkpath(QStringLiteral(DORVIK_ARTEFACTS_DIR));
  QVERIFY(window->grab().save(QStringLiteral(DORVIK_ARTEFACTS_DIR "/store_title.png")));

  TypeProject(QStringLiteral("Utilities upgrade, plant 3"));
  QVERIFY(store->Quote().Modified());
  Act("actSaveQuote")->trigger();
  QVERIFY(!store->Quote().Modified());
  QCOMPARE(store->Revision(), 2);
  QCOMPARE(window->panelListHeader->text(),
           QStringLiteral("  Orbit Chemicals - Q-2024-017  (revision 2)"));
  const std::vector<xQuoteRevision> history = bob->History(kCustomer, kNumber);
  QCOMPARE(history.size(), std::size_t{2});
  QCOMPARE(QString::fromStdString(history[1].SavedBy), QStringLiteral("alice"));
  QCOMPARE(StoredProject(*bob, kNumber), std::string("Utilities upgrade, plant 3"));

  // Once bob has closed it, alice's next look shows nobody else.
  bob->ShowOpenQuote("", "");
  store->RefreshPresence();
  window->Render();
  QVERIFY(!window->lblPresence->isVisible());
  QCOMPARE(scripted->Log(), std::vector<std::string>{});
}

void TestTeamQuoteManager::aClashIsAnsweredEachWay() {
  struct Case {
    const char* name;
    const char* answer;
    /// What alice's window shows afterwards, and the project stored under the quote.
    const char* shown;
    bool modified;
    int revision;
  };
  const Case cases[] = {
      {"reload", "Reload", "bob's project", false, 2},
      {"save_as_new", "Save as a new quote", "alice's project", false, 1},
      {"cancel", "Cancel", "alice's project", true, 1},
  };
  for (const Case& c : cases) {
    qInfo("%s", c.name);
    OpenWindow(std::string("clash_") + c.name);
    OpenSample();
    QVERIFY(BobSaves(*bob, "bob's project", 1));
    TypeProject(QStringLiteral("alice's project"));
    scripted->Pick(c.answer);
    if (std::string(c.answer) == "Save as a new quote") scripted->Type("Q-2024-017-B");
    Act("actSaveQuote")->trigger();

    const std::vector<std::string> log = scripted->Take();
    QVERIFY(!log.empty());
    QVERIFY2(log[0].rfind("Warning: Q-2024-017 was saved by bob at ", 0) == 0, log[0].c_str());
    QVERIFY2(log[0].find(" as revision 2 after you opened it; your changes were not saved. | "
                         "Reload | Save as a new quote | Cancel") != std::string::npos,
             log[0].c_str());
    QCOMPARE(scripted->Unused(), std::size_t{0});
    QCOMPARE(Project(), QString::fromLatin1(c.shown));
    QCOMPARE(store->Quote().Modified(), c.modified);
    QCOMPARE(store->Revision(), c.revision);
    // bob's revision is never overwritten.
    QCOMPARE(StoredProject(*bob, kNumber), std::string("bob's project"));
    QCOMPARE(bob->History(kCustomer, kNumber).size(), std::size_t{2});
    if (std::string(c.answer) == "Save as a new quote") {
      QCOMPARE(StoredProject(*bob, "Q-2024-017-B"), std::string("alice's project"));
      QCOMPARE(window->TreeView->currentItem(), TreeItem({kCustomer, "Q-2024-017-B"}));
      QCOMPARE(window->headerBoxes[0]->text(), QStringLiteral("Q-2024-017-B"));
    }
  }
}

void TestTeamQuoteManager::historyOpensAnOldRevisionReadOnlyAndRestoresIt() {
  OpenWindow("history");
  OpenSample();
  TypeProject(QStringLiteral("Second thoughts"));
  Act("actSaveQuote")->trigger();
  TypeProject(QStringLiteral("Third thoughts"));
  Act("actSaveQuote")->trigger();
  QCOMPARE(store->Revision(), 3);

  // The history lists the latest revision first; revision 1 is opened read-only.
  QStringList rows;
  bool restoreOfLatest = true;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<TfrmQuoteHistory*>(QApplication::activeModalWidget());
    if (!dialog) return;
    for (int i = 0; i < dialog->RevisionView->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* row = dialog->RevisionView->topLevelItem(i);
      rows << row->text(0) + " " + row->text(1) + " " + row->text(3);
    }
    restoreOfLatest = dialog->btnRestore->isEnabled();
    QVERIFY(dialog->grab().save(QStringLiteral(DORVIK_ARTEFACTS_DIR "/store_history.png")));
    dialog->RevisionView->setCurrentItem(dialog->RevisionView->topLevelItem(2));
    dialog->btnOpen->click();
  });
  QDir().mkpath(QStringLiteral(DORVIK_ARTEFACTS_DIR));
  Act("actQuoteHistory")->trigger();
  QCOMPARE(rows, QStringList({"3 alice ", "2 alice ", "1 bob Imported"}));
  QVERIFY2(!restoreOfLatest, "the latest revision has nothing to restore");

  QCOMPARE(store->ReadOnlyRevision(), 1);
  QVERIFY(window->panelListHeader->text().endsWith(QStringLiteral("  (revision 1)")));
  QCOMPARE(Project(), QStringLiteral("Utilities upgrade, plant 2"));
  QVERIFY(window->windowTitle().contains(QStringLiteral(" - read-only revision 1 of Q-2024-017 - ")));
  QVERIFY(!window->headerBoxes[2]->isEnabled());
  QVERIFY(!Act("actSaveQuote")->isEnabled());
  QVERIFY(Act("actRestoreRevision")->isEnabled());
  // Nothing of an old revision is saved but as a restore.
  QCOMPARE(store->SaveLoadedQuote(), xStoreSaveResult::Cancelled);
  QCOMPARE(scripted->Take(), std::vector<std::string>{std::string("Information: ") +
                                                      StoreText::ReadOnlyRevision});
  QCOMPARE(bob->History(kCustomer, kNumber).size(), std::size_t{3});

  Act("actRestoreRevision")->trigger();
  QCOMPARE(store->ReadOnlyRevision(), 0);
  QCOMPARE(store->Revision(), 4);
  QVERIFY(window->headerBoxes[2]->isEnabled());
  QVERIFY(!window->windowTitle().contains(QStringLiteral("read-only")));
  const std::vector<xQuoteRevision> history = bob->History(kCustomer, kNumber);
  QCOMPARE(history.size(), std::size_t{4});
  QCOMPARE(history[3].Comment, std::string("Restored revision 1"));
  QCOMPARE(StoredProject(*bob, kNumber), std::string("Utilities upgrade, plant 2"));
  QCOMPARE(StoredProject(*bob, kNumber, 3), std::string("Third thoughts"));
  QCOMPARE(scripted->Log(), std::vector<std::string>{});
}

void TestTeamQuoteManager::theStoreSettingIsKeptWithoutAPassword() {
  OpenWindow("setting");
  const std::filesystem::path data = *temp / "data";
  // A password in the URI is refused, and nothing is kept.
  scripted->Type("postgresql://alice:s3cret@db.example/quotes");
  Act("actStoreSetting")->trigger();
  std::vector<std::string> log = scripted->Take();
  QCOMPARE(log.size(), std::size_t{2});
  QVERIFY2(log[1].rfind("Error: The quote store setting holds a password", 0) == 0, log[1].c_str());
  QVERIFY(log[1].find("s3cret") == std::string::npos);
  QCOMPARE(ReadStoreSetting(data), std::string());

  scripted->Type("postgresql://alice@db.example:5432/quotes?sslmode=verify-full");
  Act("actStoreSetting")->trigger();
  log = scripted->Take();
  QCOMPARE(log.back(), std::string("Information: The quote store setting is saved.  Dorvik opens "
                                   "the team store when it next starts."));
  QCOMPARE(ReadStoreSetting(data),
           std::string("postgresql://alice@db.example:5432/quotes?sslmode=verify-full"));
  // The box offers what is set; an empty one goes back to the data folder.
  scripted->Type("");
  Act("actStoreSetting")->trigger();
  log = scripted->Take();
  QVERIFY2(log[0].find("| postgresql://alice@db.example:5432/quotes?sslmode=verify-full") !=
               std::string::npos,
           log[0].c_str());
  QCOMPARE(ReadStoreSetting(data), std::string());
}

void TestTeamQuoteManager::renumbersRenamesAndRemovesBesideAColleague() {
  OpenWindow("rename_remove");
  OpenSample();
  // The number box is typed into and left, as the engineer does.
  const QString renumbered = QStringLiteral("Q-2024-017; 'B'");
  QLineEdit* number = window->headerBoxes[0];
  number->selectAll();
  QTest::keyClicks(number, renumbered);
  QTest::keyClick(number, Qt::Key_Return);
  number->clearFocus();
  QCOMPARE(bob->Quotes().at(0).Number, renumbered.toStdString());
  QVERIFY(TreeItem({kCustomer, renumbered}));
  Act("actSaveQuote")->trigger();
  QCOMPARE(store->Revision(), 2);
  QVERIFY(StoredProject(*bob, renumbered.toStdString()) == "Utilities upgrade, plant 2");

  // bob renames the customer and removes the quote; alice's save is refused
  // with the reason, and Cancel keeps her work in the window.
  QVERIFY(bob->RenameCustomer(kCustomer, "Orbit \"Chemicals\"; Ltd"));
  bob->RemoveQuote("Orbit \"Chemicals\"; Ltd", renumbered.toStdString());
  TypeProject(QStringLiteral("alice's project"));
  scripted->Pick(StoreClashText::Cancel);
  Act("actSaveQuote")->trigger();
  std::vector<std::string> log = scripted->Take();
  QCOMPARE(log.size(), std::size_t{1});
  QVERIFY2(log[0].rfind("Warning: " + renumbered.toStdString() + " was removed by bob at ", 0) == 0,
           log[0].c_str());
  QVERIFY2(log[0].find("; your changes were not saved. | Save as a new quote | Cancel") !=
               std::string::npos,
           log[0].c_str());
  QVERIFY(store->Quote().Modified());
  QCOMPARE(Project(), QStringLiteral("alice's project"));
  QVERIFY(bob->Quotes().empty());

  // Save as a new quote goes in under the customer as bob renamed it.
  const std::string renamed = "Orbit \"Chemicals\"; Ltd";
  scripted->Pick(StoreClashText::SaveAsNew);
  scripted->Type("Q-2024-017-C");
  Act("actSaveQuote")->trigger();
  QCOMPARE(scripted->Take().size(), std::size_t{2});
  QVERIFY(!store->Quote().Modified());
  QCOMPARE(bob->Customers(), std::vector<std::string>{renamed});
  QCOMPARE(bob->Quotes().at(0).Number, std::string("Q-2024-017-C"));

  // Removing asks as the data folder does: the quote is confirmed, the
  // customer without quotes goes at once.
  window->TreeView->setCurrentItem(TreeItem({QString::fromStdString(renamed)}));
  QCOMPARE(window->panels->currentWidget(), window->panelQuote);
  QCOMPARE(window->QuoteView->topLevelItemCount(), 1);
  window->QuoteView->setCurrentItem(window->QuoteView->topLevelItem(0));
  scripted->Answer(xDialogButton::Yes);
  Act("actRemoveQuote")->trigger();
  QCOMPARE(scripted->Take(), std::vector<std::string>{std::string("Confirmation: ") +
                                                      StoreText::ConfirmDeleteQuote});
  QVERIFY(bob->Quotes().empty());
  window->TreeView->setCurrentItem(window->TreeView->topLevelItem(0));
  QCOMPARE(window->panels->currentWidget(), window->panelCustomer);
  QCOMPARE(window->CustomerView->topLevelItemCount(), 1);
  QCOMPARE(window->CustomerView->topLevelItem(0)->text(0), QString::fromStdString(renamed));
  window->CustomerView->setCurrentItem(window->CustomerView->topLevelItem(0));
  QVERIFY(window->grab().save(QStringLiteral(DORVIK_ARTEFACTS_DIR "/store_remove_customer.png")));
  Act("actRemoveCustomer")->trigger();
  QCOMPARE(scripted->Log(), std::vector<std::string>{});
  QVERIFY(bob->Customers().empty());
  QCOMPARE(window->CustomerView->topLevelItemCount(), 0);
}

QTEST_MAIN(TestTeamQuoteManager)
#include "gui_team_store.moc"
