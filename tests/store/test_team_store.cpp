// The team store on a real PostgreSQL server: revisions and history, saves
// refused when someone saved first, concurrent engineers, names that look
// like SQL, and a user with read rights only.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "QuoteSamples.h"
#include "StoreServer.h"
#include "platform/uErrors.h"
#include "quotes/uTeamStore.h"

using ::testing::HasSubstr;

namespace {

class TeamStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { database = xStoreServer::Shared().FreshDatabase(); }
  std::unique_ptr<xTeamStore> As(const std::string& user) {
    return std::make_unique<xTeamStore>(xStoreServer::Shared().Uri(user, database));
  }
  xSaveOutcome Save(xTeamStore& store, const std::string& project, int basedOn,
                    const std::string& comment = "") {
    pugi::xml_document document;
    LoadSample(document, "HW-1", project, {"FV-101", "FV-102"});
    return store.Save("Hartwell Power", "HW-1", document, basedOn, comment);
  }
  std::string database;
};

TEST_F(TeamStoreTest, EverySaveIsANewRevisionWithItsUserAndComment) {
  auto alice = As("alice");
  auto bob = As("bob");
  const xSaveOutcome first = Save(*alice, "first issue", 0, "from the enquiry");
  ASSERT_TRUE(first.Saved);
  EXPECT_EQ(first.Revision, 1);
  EXPECT_EQ(first.SavedBy, "alice");
  const xSaveOutcome second = Save(*bob, "second issue", 1, "new pump curve");
  ASSERT_TRUE(second.Saved);
  EXPECT_EQ(second.Revision, 2);
  EXPECT_EQ(second.SavedBy, "bob");
  EXPECT_GE(second.SavedAt, first.SavedAt);

  const std::vector<xQuoteRevision> history = alice->History("Hartwell Power", "HW-1");
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[0].Revision, 1);
  EXPECT_EQ(history[0].SavedBy, "alice");
  EXPECT_EQ(history[0].Comment, "from the enquiry");
  EXPECT_EQ(history[1].Revision, 2);
  EXPECT_EQ(history[1].SavedBy, "bob");
  EXPECT_EQ(history[1].Comment, "new pump curve");

  // The latest by default, an old revision on request, each as it was saved.
  EXPECT_EQ(alice->Open("Hartwell Power", "HW-1").Revision, 2);
  EXPECT_EQ(ProjectOf(alice->Open("Hartwell Power", "HW-1").Xml), "second issue");
  EXPECT_EQ(ProjectOf(alice->Open("Hartwell Power", "HW-1", 1).Xml), "first issue");
  EXPECT_THAT([&] { alice->Open("Hartwell Power", "HW-1", 3); },
              testing::ThrowsMessage<xError>(HasSubstr("has no revision 3 of quote HW-1")));

  const std::vector<xStoredQuote> listed = alice->Quotes();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].Revision, 2);
  EXPECT_EQ(listed[0].Items, 2);
  EXPECT_EQ(listed[0].Tags, "FV-101, FV-102");
  EXPECT_EQ(listed[0].SavedBy, "bob");
}

struct StaleCase {
  const char* name;
  int basedOn;
};

class StaleSaves : public TeamStoreTest, public ::testing::WithParamInterface<StaleCase> {};

TEST_P(StaleSaves, AreRefusedWithWhoSavedWhatAndChangeNothing) {
  // alice saves revision 1, bob revision 2; a save based on anything but 2 is stale.
  auto alice = As("alice");
  auto bob = As("bob");
  ASSERT_TRUE(Save(*alice, "first issue", 0).Saved);
  ASSERT_TRUE(Save(*bob, "bob's issue", 1).Saved);

  const xSaveOutcome refused = Save(*alice, "alice's late issue", GetParam().basedOn);
  EXPECT_FALSE(refused.Saved);
  EXPECT_EQ(refused.Revision, 2);
  EXPECT_EQ(refused.SavedBy, "bob");
  EXPECT_EQ(StaleSaveMessage("HW-1", refused),
            "HW-1 was saved by bob at " + SavedAtText(refused.SavedAt) +
                " as revision 2 after you opened it; your changes were not saved.");

  EXPECT_EQ(alice->History("Hartwell Power", "HW-1").size(), 2u);
  EXPECT_EQ(ProjectOf(alice->Open("Hartwell Power", "HW-1").Xml), "bob's issue");
  EXPECT_EQ(alice->Quotes().at(0).SavedBy, "bob");
}

INSTANTIATE_TEST_SUITE_P(Store, StaleSaves,
                         ::testing::Values(StaleCase{"NewQuoteOverAStoredOne", 0},
                                           StaleCase{"OneRevisionBehind", 1},
                                           StaleCase{"ARevisionNeverSaved", 7}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(TeamStoreTest, ASaveOverAQuoteNotStoredIsAnErrorNotAClash) {
  auto alice = As("alice");
  EXPECT_THAT([&] { Save(*alice, "first issue", 4); },
              testing::ThrowsMessage<xError>(HasSubstr("HW-1 was not saved.")));
  EXPECT_TRUE(alice->Quotes().empty());
  EXPECT_TRUE(alice->Customers().empty()) << "the customer of a refused save stays unsaved";
}

struct RaceCase {
  const char* name;
  int storedRevisions;  // saved before the race; the race saves on the latest
};

class ConcurrentSaves : public TeamStoreTest, public ::testing::WithParamInterface<RaceCase> {};

TEST_P(ConcurrentSaves, OfOneRevisionLetExactlyOneWin) {
  auto alice = As("alice");
  for (int revision = 0; revision < GetParam().storedRevisions; ++revision)
    ASSERT_TRUE(Save(*alice, "stored", revision).Saved);
  const int basedOn = GetParam().storedRevisions;

  constexpr int kEngineers = 20;
  std::vector<std::unique_ptr<xTeamStore>> stores;
  for (int i = 0; i < kEngineers; ++i) stores.push_back(As(i % 2 ? "alice" : "bob"));
  std::atomic<int> ready{0}, won{0}, refused{0}, failed{0};
  std::vector<std::thread> engineers;
  for (int i = 0; i < kEngineers; ++i) {
    engineers.emplace_back([&, i] {
      ++ready;
      while (ready < kEngineers) std::this_thread::yield();
      try {
        const xSaveOutcome outcome = Save(*stores[static_cast<std::size_t>(i)],
                                          "engineer " + std::to_string(i), basedOn);
        if (outcome.Saved) ++won;
        else if (outcome.Revision == basedOn + 1) ++refused;
        else ++failed;
      } catch (const std::exception&) {
        ++failed;
      }
    });
  }
  for (std::thread& engineer : engineers) engineer.join();
  EXPECT_EQ(won, 1);
  EXPECT_EQ(refused, kEngineers - 1);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(alice->History("Hartwell Power", "HW-1").size(),
            static_cast<std::size_t>(basedOn + 1));
}

INSTANTIATE_TEST_SUITE_P(Store, ConcurrentSaves,
                         ::testing::Values(RaceCase{"NewQuote", 0}, RaceCase{"StoredQuote", 3}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(TeamStoreTest, AReaderIsRefusedOnSaveAndNothingChanges) {
  auto alice = As("alice");
  ASSERT_TRUE(Save(*alice, "first issue", 0).Saved);
  auto reader = As("reader");
  EXPECT_EQ(reader->Quotes().size(), 1u);
  EXPECT_THAT([&] { Save(*reader, "reader's issue", 1); },
              testing::ThrowsMessage<xError>(HasSubstr(
                  "HW-1 was not saved. The database user reader may not make this change")));
  EXPECT_EQ(ProjectOf(alice->Open("Hartwell Power", "HW-1").Xml), "first issue");
  EXPECT_EQ(alice->History("Hartwell Power", "HW-1").size(), 1u);
}

TEST_F(TeamStoreTest, InitialisingTwiceOrAtOnceKeepsOneSchema) {
  std::atomic<int> done{0};
  std::vector<std::thread> admins;
  for (int i = 0; i < 4; ++i)
    admins.emplace_back([&] {
      if (xTeamStore::Initialise(xStoreServer::Shared().Uri("dorvik", database)) ==
          kTeamStoreSchemaVersion)
        ++done;
    });
  for (std::thread& admin : admins) admin.join();
  EXPECT_EQ(done, 4);
  // The quote saved before is still there after every init.
  auto alice = As("alice");
  ASSERT_TRUE(Save(*alice, "first issue", 0).Saved);
  EXPECT_EQ(xTeamStore::Initialise(xStoreServer::Shared().Uri("dorvik", database)),
            kTeamStoreSchemaVersion);
  EXPECT_EQ(As("alice")->Quotes().size(), 1u);
}

TEST_F(TeamStoreTest, AnOlderStoreAsksForInitAndKeepsItsQuotes) {
  // Each older schema as its migrations left it, undone from the newest.
  const std::string beforeRemovals =
      "DROP INDEX customers_kept_name; DROP INDEX quotes_kept_number;"
      "ALTER TABLE customers DROP COLUMN removed_by, DROP COLUMN removed_at, ADD UNIQUE (name);"
      "ALTER TABLE quotes DROP COLUMN removed_by, DROP COLUMN removed_at,"
      " ADD UNIQUE (customer_id, number);"
      "DELETE FROM schema_version WHERE version = 3;";
  const std::string beforeDetails =
      "ALTER TABLE customers DROP COLUMN details; DELETE FROM schema_version WHERE version = 2;";
  const struct {
    int version;
    std::string undo;
  } cases[] = {{2, beforeRemovals}, {1, beforeRemovals + beforeDetails}};
  for (const auto& older : cases) {
    SCOPED_TRACE(older.version);
    database = xStoreServer::Shared().FreshDatabase();
    ASSERT_TRUE(Save(*As("alice"), "first issue", 0).Saved);
    xStoreServer::Shared().Admin(database, older.undo);
    EXPECT_THAT([&] { As("alice"); },
                testing::ThrowsMessage<xError>(HasSubstr(
                    "has schema version " + std::to_string(older.version) +
                    "; run \"dorvik store init")));
    EXPECT_EQ(xTeamStore::Initialise(xStoreServer::Shared().Uri("dorvik", database)),
              kTeamStoreSchemaVersion);
    auto alice = As("alice");
    EXPECT_EQ(ProjectOf(alice->Open("Hartwell Power", "HW-1").Xml), "first issue");
    EXPECT_TRUE(alice->CustomerDetails("Hartwell Power").address.empty());
    // The number is still the quote's own: a second HW-1 is refused.
    EXPECT_FALSE(Save(*alice, "second HW-1", 0).Saved);
  }
}

TEST(TeamStoreSchema, AnEmptyDatabaseAsksForInit) {
  const std::string database = xStoreServer::Shared().FreshDatabase(false);
  EXPECT_THAT([&] { xTeamStore store(xStoreServer::Shared().Uri("dorvik", database)); },
              testing::ThrowsMessage<xError>(HasSubstr("holds no quote store yet; run \"dorvik "
                                                       "store init postgresql://dorvik@")));
}

}  // namespace
