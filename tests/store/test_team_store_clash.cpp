// An engineer's save of a quote a colleague saved after it was opened: the
// clash box says who saved which revision when, and each of its three
// answers leaves the stored revision as the colleague saved it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "QuoteSamples.h"
#include "ScriptedDialogs.h"
#include "StoreServer.h"
#include "item/uItemDocument.h"
#include "quotes/uStoreClash.h"

using ::testing::ElementsAre;

namespace {

struct ClashCase {
  const char* name;
  const char* choice;
  xStoreSaveResult result;
  // The engineer's quote afterwards.
  const char* number;
  int revision;
  const char* project;
  // Quotes in the store afterwards, as "number revision project".
  std::vector<std::string> stored;
};

class StoreClash : public ::testing::TestWithParam<ClashCase> {};

std::string Project(const xOpenedStoreQuote& quote) {
  return ReadChildText(quote.Document.document_element().child("quote"), "project");
}

TEST_P(StoreClash, LeavesTheColleaguesRevisionAsItWasSaved) {
  const ClashCase& c = GetParam();
  xStoreServer& server = xStoreServer::Shared();
  const std::string database = server.FreshDatabase();
  xTeamStore aliceStore(server.Uri("alice", database));
  xTeamStore bobStore(server.Uri("bob", database));
  pugi::xml_document first;
  LoadSample(first, "HW-1", "first issue", {"FV-101"});
  ASSERT_TRUE(aliceStore.Save("Hartwell Power", "HW-1", first, 0, "").Saved);

  // Both open revision 1; bob saves first.
  xOpenedStoreQuote alice, bob;
  OpenStoreQuote(aliceStore, "Hartwell Power", "HW-1", alice);
  OpenStoreQuote(bobStore, "Hartwell Power", "HW-1", bob);
  xScriptedDialogs dialogs;
  WriteText(FindOrAddChild(bob.Document.document_element().child("quote"), "project"), "bob's work");
  ASSERT_EQ(SaveStoreQuote(bobStore, bob, dialogs), xStoreSaveResult::Saved);
  EXPECT_EQ(bob.Revision, 2);

  WriteText(FindOrAddChild(alice.Document.document_element().child("quote"), "project"),
            "alice's work");
  dialogs.Pick(c.choice);
  if (std::string(c.choice) == StoreClashText::SaveAsNew) dialogs.Type("HW-1A");
  EXPECT_EQ(SaveStoreQuote(aliceStore, alice, dialogs), c.result);

  const std::string savedAt = SavedAtText(bobStore.Quotes().at(0).SavedAt);
  std::vector<std::string> expectedLog = {
      "Warning: HW-1 was saved by bob at " + savedAt +
      " as revision 2 after you opened it; your changes were not saved. | Reload | Save as a "
      "new quote | Cancel"};
  if (std::string(c.choice) == StoreClashText::SaveAsNew)
    expectedLog.push_back("Input: Save as a New Quote | Please enter the quote number | HW-1");
  EXPECT_EQ(dialogs.Log(), expectedLog);
  EXPECT_EQ(dialogs.Unused(), 0u);

  EXPECT_EQ(alice.Number, c.number);
  EXPECT_EQ(alice.Revision, c.revision);
  EXPECT_EQ(Project(alice), c.project);
  std::vector<std::string> stored;
  for (const xStoredQuote& quote : aliceStore.Quotes()) {
    xOpenedStoreQuote read;
    OpenStoreQuote(aliceStore, quote.Customer, quote.Number, read);
    stored.push_back(quote.Number + " " + std::to_string(quote.Revision) + " " + Project(read));
  }
  EXPECT_EQ(stored, c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Store, StoreClash,
    ::testing::Values(
        ClashCase{"Reload", "Reload", xStoreSaveResult::Reloaded, "HW-1", 2, "bob's work",
                  {"HW-1 2 bob's work"}},
        ClashCase{"SaveAsANewQuote", "Save as a new quote", xStoreSaveResult::SavedAsNew, "HW-1A",
                  1, "alice's work", {"HW-1 2 bob's work", "HW-1A 1 alice's work"}},
        ClashCase{"Cancel", "Cancel", xStoreSaveResult::Cancelled, "HW-1", 1, "alice's work",
                  {"HW-1 2 bob's work"}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(StoreClashFailure, AReadersSaveIsShownAndTheWorkStays) {
  xStoreServer& server = xStoreServer::Shared();
  const std::string database = server.FreshDatabase();
  xTeamStore store(server.Uri("reader", database));
  xOpenedStoreQuote quote;
  quote.Customer = "Hartwell Power";
  quote.Number = "HW-9";
  LoadSample(quote.Document, "HW-9", "reader's work", {"FV-1"});
  xScriptedDialogs dialogs;
  EXPECT_EQ(SaveStoreQuote(store, quote, dialogs), xStoreSaveResult::Failed);
  ASSERT_EQ(dialogs.Log().size(), 1u);
  EXPECT_THAT(dialogs.Log()[0],
              testing::StartsWith("Error: HW-9 was not saved. The database user reader may not "
                                  "make this change in the quote store"));
  EXPECT_EQ(Project(quote), "reader's work");
  EXPECT_EQ(quote.Revision, 0);
}

}  // namespace
