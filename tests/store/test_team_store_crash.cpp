// A server that dies in the middle of a save: the quote stays whole at its
// old revision, the engineer is told the save did not complete, and the
// store takes the next save after the restart. The test runs a server of
// its own, so that killing it disturbs no other test.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "QuoteSamples.h"
#include "StoreServer.h"
#include "TempFolder.h"
#include "platform/uErrors.h"
#include "platform/uXmlFile.h"

using ::testing::HasSubstr;

namespace {

/// A private server started and removed by the fixture's own script.
class xOwnServer {
 public:
  explicit xOwnServer(std::filesystem::path state) : state_(std::move(state)) {
    started_ = Run("start");
  }
  ~xOwnServer() { Run("stop"); }
  xOwnServer(const xOwnServer&) = delete;
  xOwnServer& operator=(const xOwnServer&) = delete;
  bool Started() const { return started_; }
  bool Run(const std::string& action) {
    const std::string command = "bash '" DORVIK_STORE_SERVER_SCRIPT "' " + action + " '" +
                                state_.string() + "' >/dev/null";
    return std::system(command.c_str()) == 0;
  }

 private:
  std::filesystem::path state_;
  bool started_ = false;
};

std::string LargeQuoteXml(const std::string& project) {
  // 4000 items of about 1 kB each: a save of some 4 MB.
  std::vector<std::string> tags;
  for (int i = 1; i <= 4000; ++i) tags.push_back("FV-" + std::to_string(i) + std::string(1000, 'x'));
  return SampleQuoteXml("HW-1", project, tags);
}

/// Waits up to ten seconds until a save is held at the revisions table.
bool SaveIsWaiting(xStoreServer& server, const std::string& database) {
  PGconn* conn = PQconnectdb(server.Uri("dorvik", database).c_str());
  bool waiting = false;
  for (int tries = 0; tries < 200 && !waiting && PQstatus(conn) == CONNECTION_OK; ++tries) {
    PGresult* result = PQexec(conn,
                              "SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = "
                              "'Lock' AND query LIKE 'INSERT INTO quote_revisions%'");
    waiting = PQresultStatus(result) == PGRES_TUPLES_OK && std::string(PQgetvalue(result, 0, 0)) == "1";
    PQclear(result);
    if (!waiting) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  PQfinish(conn);
  return waiting;
}

TEST(TeamStoreCrash, AServerKilledDuringASaveLeavesTheQuoteWholeAtItsOldRevision) {
  xTempFolder temp;
  xOwnServer own(temp / "server");
  ASSERT_TRUE(own.Started()) << "the test's own server did not start";
  xStoreServer server(temp / "server");
  const std::string database = server.FreshDatabase();
  const std::string uri = server.Uri("alice", database);

  pugi::xml_document first, second;
  first.load_string(LargeQuoteXml("first issue").c_str());
  second.load_string(LargeQuoteXml("second issue").c_str());
  ASSERT_TRUE(xTeamStore(uri).Save("Hartwell Power", "HW-1", first, 0, "").Saved);

  // The administrator holds the revisions table, so the save stops with the
  // quote's row already at revision 2 and the whole document sent.
  PGconn* holder = PQconnectdb(server.Uri("dorvik", database).c_str());
  ASSERT_EQ(PQstatus(holder), CONNECTION_OK);
  PQclear(PQexec(holder, "BEGIN; LOCK TABLE quote_revisions IN EXCLUSIVE MODE"));

  std::string failure;
  bool saved = false;
  std::thread engineer([&] {
    try {
      xTeamStore store(uri);
      saved = store.Save("Hartwell Power", "HW-1", second, 1, "").Saved;
    } catch (const xError& error) {
      failure = error.what();
    }
  });
  const bool waiting = SaveIsWaiting(server, database);
  EXPECT_TRUE(waiting) << "the save never reached the revisions table";
  EXPECT_TRUE(own.Run("kill"));
  // Had the kill failed, letting go of the table lets the save end.
  PQfinish(holder);
  engineer.join();
  ASSERT_TRUE(own.Run("restart"));

  EXPECT_FALSE(saved);
  EXPECT_THAT(failure, HasSubstr("HW-1 was not saved: the connection to the quote store was lost"));
  EXPECT_THAT(failure, HasSubstr("The stored quote is whole"));
  xTeamStore store(uri);
  const xOpenedQuote stored = store.Open("Hartwell Power", "HW-1");
  EXPECT_EQ(stored.Revision, 1);
  EXPECT_TRUE(stored.Xml == XmlText(first)) << "the stored document is the first issue, whole";
  EXPECT_EQ(store.History("Hartwell Power", "HW-1").size(), 1u);
  ASSERT_EQ(store.Quotes().size(), 1u);
  EXPECT_EQ(store.Quotes()[0].Revision, 1);
  EXPECT_EQ(store.Quotes()[0].Items, 4000);

  // Nothing half-done stands in the way of the next save.
  const xSaveOutcome retry = store.Save("Hartwell Power", "HW-1", second, 1, "");
  EXPECT_TRUE(retry.Saved);
  EXPECT_EQ(retry.Revision, 2);
  EXPECT_TRUE(store.Open("Hartwell Power", "HW-1").Xml == XmlText(second));
}

}  // namespace
