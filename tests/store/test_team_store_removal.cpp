// Renaming, renumbering and removing in the team store: a name in use is
// refused with nothing changed, a colleague's save lands on the quote as it
// is now called, and a removed quote keeps its revisions and refuses saves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "QuoteSamples.h"
#include "StoreServer.h"
#include "platform/uErrors.h"
#include "quotes/uPgConnection.h"
#include "quotes/uTeamStore.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Names that must reach the server as text, never as SQL.
const std::string kCustomer = "O'Brien; DROP TABLE quotes; --";
const std::string kOther = "Hartwell \"Power\"; Ltd";

class TeamStoreRemovalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    database = xStoreServer::Shared().FreshDatabase();
    alice = As("alice");
    bob = As("bob");
    ASSERT_TRUE(Save(*bob, kCustomer, "Q'1;", "first issue", 0).Saved);
    ASSERT_TRUE(Save(*bob, kCustomer, "Q-2", "other quote", 0).Saved);
    ASSERT_TRUE(Save(*bob, kOther, "Q'1;", "their own", 0).Saved);
  }
  std::unique_ptr<xTeamStore> As(const std::string& user) {
    return std::make_unique<xTeamStore>(xStoreServer::Shared().Uri(user, database));
  }
  static xSaveOutcome Save(xTeamStore& store, const std::string& customer,
                           const std::string& number, const std::string& project, int basedOn) {
    pugi::xml_document document;
    LoadSample(document, number, project, {"FV-101"});
    return store.Save(customer, number, document, basedOn, "");
  }
  static xSaveOutcome SaveOpened(xTeamStore& store, const xOpenedQuote& opened,
                                 const std::string& customer, const std::string& number,
                                 const std::string& project) {
    pugi::xml_document document;
    LoadSample(document, number, project, {"FV-101"});
    return store.SaveOpened(opened.Id, customer, number, document, opened.Revision, "");
  }
  /// Every quote listed, as "customer / number revision".
  std::vector<std::string> Listed() {
    std::vector<std::string> listed;
    for (const xStoredQuote& quote : alice->Quotes())
      listed.push_back(quote.Customer + " / " + quote.Number + " " +
                       std::to_string(quote.Revision));
    return listed;
  }
  /// Stored revisions of every quote, removed or not.
  int StoredRevisions() {
    xPgConnection db(xStoreServer::Shared().Uri("dorvik", database));
    return db.Run("SELECT count(*) FROM quote_revisions").Integer(0, 0);
  }

  std::string database;
  std::unique_ptr<xTeamStore> alice, bob;
};

TEST_F(TeamStoreRemovalTest, ANameInUseIsRefusedAndNothingChanges) {
  const std::vector<std::string> before = Listed();
  EXPECT_FALSE(alice->RenameCustomer(kCustomer, kOther));
  EXPECT_FALSE(alice->RenumberQuote(kCustomer, "Q-2", "Q'1;"));
  EXPECT_EQ(Listed(), before);
  EXPECT_THAT(alice->Customers(), ElementsAre(kOther, kCustomer));
  // The same number under another customer is free.
  EXPECT_TRUE(alice->RenumberQuote(kOther, "Q'1;", "Q-2"));
  EXPECT_THAT([&] { alice->RenumberQuote(kCustomer, "Q-9", "Q-10"); },
              testing::ThrowsMessage<xError>(HasSubstr("has no quote Q-9")));
  EXPECT_THAT([&] { alice->RenameCustomer("Nobody", "Somebody"); },
              testing::ThrowsMessage<xError>(HasSubstr("Customer Nobody is not in the store.")));
}

TEST_F(TeamStoreRemovalTest, ASaveOfARenamedAndRenumberedQuoteLandsOnItUnderItsNewNames) {
  const xOpenedQuote opened = alice->Open(kCustomer, "Q'1;");
  ASSERT_GT(opened.Id, 0);
  ASSERT_TRUE(bob->RenumberQuote(kCustomer, "Q'1;", "Q'1; rev"));
  ASSERT_TRUE(bob->RenameCustomer(kCustomer, "O'Brien & Sons"));
  // A renumbering changes no revision, so alice's save still goes through
  // the check, and onto the quote as it is called now.
  const xSaveOutcome saved = SaveOpened(*alice, opened, kCustomer, "Q'1;", "alice's work");
  ASSERT_TRUE(saved.Saved);
  EXPECT_EQ(saved.Revision, 2);
  EXPECT_EQ(saved.Customer, "O'Brien & Sons");
  EXPECT_EQ(saved.Number, "Q'1; rev");
  EXPECT_EQ(saved.Id, opened.Id);
  EXPECT_THAT(Listed(), ElementsAre(kOther + " / Q'1; 1", "O'Brien & Sons / Q'1; rev 2",
                                    "O'Brien & Sons / Q-2 1"))
      << "the old number is not made again";
  // The stored document carries the quote's number as it is now.
  const xOpenedQuote latest = bob->Open("O'Brien & Sons", "Q'1; rev");
  EXPECT_EQ(ProjectOf(latest.Xml), "alice's work");
  EXPECT_THAT(latest.Xml, HasSubstr("<number>Q'1; rev</number>"));
  // bob's save based on revision 1 meets alice's revision 2.
  const xSaveOutcome stale = SaveOpened(*bob, opened, "O'Brien & Sons", "Q'1; rev", "bob's");
  EXPECT_FALSE(stale.Saved);
  EXPECT_FALSE(stale.Removed);
  EXPECT_EQ(stale.Revision, 2);
  EXPECT_EQ(stale.SavedBy, "alice");
}

TEST_F(TeamStoreRemovalTest, ARemovedQuoteKeepsItsRevisionsAndRefusesEverySave) {
  ASSERT_TRUE(Save(*bob, kCustomer, "Q'1;", "second issue", 1).Saved);
  const xOpenedQuote opened = alice->Open(kCustomer, "Q'1;");
  const int revisions = StoredRevisions();
  bob->RemoveQuote(kCustomer, "Q'1;");

  EXPECT_THAT(Listed(), ElementsAre(kOther + " / Q'1; 1", kCustomer + " / Q-2 1"));
  EXPECT_EQ(StoredRevisions(), revisions) << "every revision is kept";
  EXPECT_THAT([&] { alice->Open(kCustomer, "Q'1;"); },
              testing::ThrowsMessage<xError>(HasSubstr("has no quote Q'1;")));
  EXPECT_THAT([&] { alice->History(kCustomer, "Q'1;"); }, testing::Throws<xError>());
  EXPECT_THAT([&] { bob->RemoveQuote(kCustomer, "Q'1;"); },
              testing::ThrowsMessage<xError>(HasSubstr("has no quote Q'1;")));

  // alice had it open; a save by name from the command line meets the removal too.
  for (const xSaveOutcome& refused :
       {SaveOpened(*alice, opened, kCustomer, "Q'1;", "alice's work"),
        Save(*alice, kCustomer, "Q'1;", "alice's work", 2)}) {
    EXPECT_FALSE(refused.Saved);
    EXPECT_TRUE(refused.Removed);
    EXPECT_EQ(refused.SavedBy, "bob");
    EXPECT_EQ(StaleSaveMessage("Q'1;", refused),
              "Q'1; was removed by bob at " + SavedAtText(refused.SavedAt) +
                  "; your changes were not saved.");
  }
  EXPECT_EQ(StoredRevisions(), revisions);
  // The number is free again for a new quote, which starts at revision 1.
  const xSaveOutcome renewed = Save(*alice, kCustomer, "Q'1;", "a new start", 0);
  ASSERT_TRUE(renewed.Saved);
  EXPECT_EQ(renewed.Revision, 1);
  EXPECT_NE(renewed.Id, opened.Id);
  EXPECT_EQ(ProjectOf(alice->Open(kCustomer, "Q'1;").Xml), "a new start");
}

TEST_F(TeamStoreRemovalTest, ARemovedCustomerGoesWithItsQuotesAndItsNameIsFreeAgain) {
  const xOpenedQuote opened = alice->Open(kCustomer, "Q-2");
  const int revisions = StoredRevisions();
  bob->RemoveCustomer(kCustomer);
  EXPECT_THAT(alice->Customers(), ElementsAre(kOther));
  EXPECT_THAT(Listed(), ElementsAre(kOther + " / Q'1; 1"));
  EXPECT_EQ(StoredRevisions(), revisions);
  const xSaveOutcome refused = SaveOpened(*alice, opened, kCustomer, "Q-2", "alice's work");
  EXPECT_TRUE(refused.Removed);
  EXPECT_EQ(refused.SavedBy, "bob");
  EXPECT_THAT([&] { bob->RemoveCustomer(kCustomer); },
              testing::ThrowsMessage<xError>(HasSubstr("is not in the store.")));
  // A new customer of that name starts empty.
  alice->AddCustomer(kCustomer);
  EXPECT_THAT(alice->Customers(), ElementsAre(kOther, kCustomer));
  EXPECT_THAT(Listed(), ElementsAre(kOther + " / Q'1; 1"));
  EXPECT_TRUE(alice->CustomerDetails(kCustomer).address.empty());
}

TEST_F(TeamStoreRemovalTest, AReadOnlyUserMayNeitherRenameNorRemove) {
  auto reader = As("reader");
  const std::vector<std::string> before = Listed();
  const std::vector<std::function<void()>> changes = {
      [&] { reader->RenameCustomer(kCustomer, "Renamed"); },
      [&] { reader->RenumberQuote(kCustomer, "Q-2", "Q-3"); },
      [&] { reader->RemoveQuote(kCustomer, "Q-2"); },
      [&] { reader->RemoveCustomer(kCustomer); },
  };
  for (std::size_t i = 0; i < changes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_THAT(changes[i], testing::ThrowsMessage<xError>(HasSubstr(
                                "The database user reader may not make this change")));
  }
  EXPECT_EQ(Listed(), before);
}

}  // namespace
