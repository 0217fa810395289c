// The quote manager's store on the team store: who else has a quote open, a
// save the server never took, renaming, renumbering and removing beside
// colleagues, and new and imported quotes going in as revision 1.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "QuoteSamples.h"
#include "ScriptedDialogs.h"
#include "StoreServer.h"
#include "TempFolder.h"
#include "item/uItemDocument.h"
#include "platform/uXmlFile.h"
#include "quotes/uDataFolderStore.h"
#include "quotes/uQuoteStore.h"
#include "quotes/uStoreClash.h"
#include "quotes/uTeamStore.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

class TeamQuoteStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(temp / std::string("program"));
    std::filesystem::copy_file(std::filesystem::path(DORVIK_BIN_DIR) / "blankquote.xml",
                               temp / std::string("program") / "blankquote.xml");
    Reset();
  }
  /// A fresh database in which bob has stored HW-1 as revision 1.
  void Reset() {
    store.reset();
    database = xStoreServer::Shared().FreshDatabase();
    bob = As("bob");
    pugi::xml_document document;
    LoadSample(document, "HW-1", "feedwater", {"FV-101", "FV-102"});
    ASSERT_TRUE(bob->Save("Hartwell Power", "HW-1", document, 0, "").Saved);
  }
  std::unique_ptr<xTeamStore> As(const std::string& user) {
    return std::make_unique<xTeamStore>(xStoreServer::Shared().Uri(user, database));
  }
  /// alice's quote manager store, listed, with nothing open.
  void OpenAsAlice() {
    store = std::make_unique<xQuoteStore>(xStoreFolders{temp / "program", temp / "data"},
                                          As("alice"), dialogs);
    store->RefreshTree();
  }
  xStoreNode* Node(std::size_t customer, std::size_t quote) {
    return store->Root()->Children.at(customer)->Children.at(quote).get();
  }

  xTempFolder temp;
  std::string database;
  xScriptedDialogs dialogs;
  std::unique_ptr<xTeamStore> bob;
  std::unique_ptr<xQuoteStore> store;
};

TEST(OpenQuoteSessionName, FitsTheServersNameAndTellsQuotesApart) {
  // 13 characters of prefix and 16 hexadecimal digits: 29, within 63.
  const std::string name = OpenQuoteSessionName("O'Brien; DROP TABLE quotes", "Q-1");
  EXPECT_THAT(name, StartsWith("dorvik quote "));
  EXPECT_EQ(name.size(), 29u);
  EXPECT_EQ(name, OpenQuoteSessionName("O'Brien; DROP TABLE quotes", "Q-1"));
  // The separator keeps "AB" + "C" apart from "A" + "BC".
  EXPECT_NE(OpenQuoteSessionName("AB", "C"), OpenQuoteSessionName("A", "BC"));
}

TEST_F(TeamQuoteStoreTest, WhoElseHasAQuoteOpenIsOtherSessionsOnly) {
  auto alice = As("alice");
  auto carol = As("bob");  // bob again, in a second program
  alice->ShowOpenQuote("Hartwell Power", "HW-1");
  EXPECT_TRUE(alice->OpenElsewhere("Hartwell Power", "HW-1").empty()) << "alice's own session";
  bob->ShowOpenQuote("Hartwell Power", "HW-1");
  carol->ShowOpenQuote("Hartwell Power", "HW-1");
  EXPECT_THAT(alice->OpenElsewhere("Hartwell Power", "HW-1"), ElementsAre("bob"));
  EXPECT_THAT(bob->OpenElsewhere("Hartwell Power", "HW-1"), ElementsAre("alice", "bob"));
  EXPECT_TRUE(alice->OpenElsewhere("Hartwell Power", "HW-2").empty());
  bob->ShowOpenQuote("", "");
  carol.reset();
  // A program that closes its connection leaves nothing behind; the server
  // drops the session as soon as the connection ends, after a moment at most.
  std::vector<std::string> left;
  for (int attempt = 0; attempt < 50; ++attempt) {
    left = alice->OpenElsewhere("Hartwell Power", "HW-1");
    if (left.empty()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(left.empty());
}

TEST_F(TeamQuoteStoreTest, TheQuoteManagerShowsWhoElseHasTheQuoteOpen) {
  bob->ShowOpenQuote("Hartwell Power", "HW-1");
  OpenAsAlice();
  store->SelectNode(Node(0, 0));
  EXPECT_THAT(store->Presence(), StartsWith("Also open by bob "));
  EXPECT_THAT(bob->OpenElsewhere("Hartwell Power", "HW-1"), ElementsAre("alice"));
  // Going to the customer's list closes the quote for colleagues too.
  store->SelectNode(store->Root()->Children.at(0).get());
  EXPECT_TRUE(store->Presence().empty());
  EXPECT_TRUE(bob->OpenElsewhere("Hartwell Power", "HW-1").empty());
}

TEST_F(TeamQuoteStoreTest, ASaveTheServerNeverTookSaysSoAndKeepsTheWork) {
  OpenAsAlice();
  store->SelectNode(Node(0, 0));
  store->SetHeaderField(3, "feedwater, second issue");
  ASSERT_TRUE(store->Quote().Modified());
  // Only alice's sessions on this case's database: other cases run beside it.
  xStoreServer::Shared().Admin(database,
                               "SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
                               " WHERE usename = 'alice' AND datname = current_database()");
  dialogs.Take();
  store->SaveQuote();
  const std::vector<std::string> log = dialogs.Take();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_THAT(log[0], StartsWith("Error: HW-1 was not saved"));
  EXPECT_TRUE(store->Quote().Modified());
  EXPECT_EQ(ReadChildText(store->Quote().QuoteElement(), "project"), "feedwater, second issue");
  // Closing asks, tries again, and the window stays with the work in it.
  dialogs.Answer(xDialogButton::Save);
  EXPECT_FALSE(store->CloseStore());
  EXPECT_TRUE(store->Quote().Loaded());
  EXPECT_EQ(bob->History("Hartwell Power", "HW-1").size(), 1u);
}

TEST_F(TeamQuoteStoreTest, RenamingAndRenumberingRefuseANameInUseAndSaySo) {
  pugi::xml_document other;
  LoadSample(other, "OC-1", "cooling water", {"TV-1"});
  ASSERT_TRUE(bob->Save("Orbit; 'Chemicals'", "OC-1", other, 0, "").Saved);
  OpenAsAlice();
  store->SelectNode(store->Root());
  ASSERT_EQ(store->Customers().size(), 2u);
  EXPECT_FALSE(store->RenameCustomer(0, "Orbit; 'Chemicals'"));
  EXPECT_THAT(dialogs.Take(), ElementsAre("Information: Customer already exists."));
  EXPECT_TRUE(store->RenameCustomer(0, "Hartwell \"Energy\"; Ltd"));
  EXPECT_THAT(bob->Customers(), ElementsAre("Hartwell \"Energy\"; Ltd", "Orbit; 'Chemicals'"));

  // The number box is typed into, then left.
  store->SelectNode(Node(0, 0));
  store->SetHeaderField(1, "HW-9");
  EXPECT_EQ(store->RenumberQuote("HW-9"), "HW-9");
  ASSERT_EQ(bob->Quotes().size(), 2u);
  EXPECT_EQ(bob->Quotes()[0].Number, "HW-9");
  EXPECT_EQ(bob->Quotes()[0].Revision, 1) << "a renumbering is no revision";
  // bob gives HW-10 to a new quote after alice's tree was listed.
  ASSERT_TRUE(bob->Save("Hartwell \"Energy\"; Ltd", "HW-10", other, 0, "").Saved);
  dialogs.Take();
  store->SetHeaderField(1, "HW-10");
  EXPECT_EQ(store->RenumberQuote("HW-10"), "HW-9");
  EXPECT_THAT(dialogs.Take(), ElementsAre("Information: Quote number already exists."));
  EXPECT_EQ(store->HeaderTexts()[0], "HW-9");
  // The renumbered quote saves under its new number.
  store->SaveQuote();
  const xOpenedQuote saved = bob->Open("Hartwell \"Energy\"; Ltd", "HW-9");
  EXPECT_EQ(saved.Revision, 2);
  EXPECT_THAT(saved.Xml, HasSubstr("<number>HW-9</number>"));
}

TEST_F(TeamQuoteStoreTest, RemovingAsksAsTheDataFolderDoesAndKeepsTheRevisions) {
  OpenAsAlice();
  store->SelectNode(store->Root());
  store->RemoveCustomer(0);
  EXPECT_THAT(dialogs.Take(), ElementsAre(std::string("Error: ") + StoreText::RemoveQuotesFirst));
  store->SelectNode(store->Root()->Children.at(0).get());
  ASSERT_EQ(store->QuoteList().size(), 1u);
  const std::string asked = std::string("Confirmation: ") + StoreText::ConfirmDeleteQuote;
  dialogs.Answer(xDialogButton::Cancel);
  store->RemoveQuote(0);
  EXPECT_EQ(bob->Quotes().size(), 1u);
  dialogs.Answer(xDialogButton::Yes);
  store->RemoveQuote(0);
  EXPECT_THAT(dialogs.Take(), ElementsAre(asked, asked));
  EXPECT_TRUE(bob->Quotes().empty());
  EXPECT_TRUE(store->Root()->Children.at(0)->Children.empty());
  store->SelectNode(store->Root());
  store->RemoveCustomer(0);
  EXPECT_TRUE(dialogs.Take().empty());
  EXPECT_TRUE(bob->Customers().empty());
  EXPECT_TRUE(store->Root()->Children.empty());
}

TEST_F(TeamQuoteStoreTest, ASaveOfAQuoteAColleagueRemovedOffersOnlyANewQuote) {
  OpenAsAlice();
  store->SelectNode(Node(0, 0));
  store->SetHeaderField(3, "feedwater, alice's issue");
  bob->RemoveQuote("Hartwell Power", "HW-1");
  dialogs.Take();
  dialogs.Pick(StoreClashText::Cancel);
  store->SaveQuote();
  const std::vector<std::string> log = dialogs.Take();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_THAT(log[0], testing::MatchesRegex("Warning: HW-1 was removed by bob at [0-9: -]+; your "
                                            "changes were not saved\\. \\| Save as a new quote "
                                            "\\| Cancel"));
  EXPECT_TRUE(store->Quote().Modified()) << "the work stays in the window";
  EXPECT_TRUE(bob->Quotes().empty()) << "the removed number is not made again";
  dialogs.Pick(StoreClashText::SaveAsNew);
  dialogs.Type("HW-1B");
  store->SaveQuote();
  ASSERT_EQ(bob->Quotes().size(), 1u);
  EXPECT_EQ(bob->Quotes()[0].Number, "HW-1B");
  EXPECT_EQ(ProjectOf(bob->Open("Hartwell Power", "HW-1B").Xml), "feedwater, alice's issue");
  EXPECT_FALSE(store->Quote().Modified());
}

TEST_F(TeamQuoteStoreTest, ASaveOfAQuoteAColleagueRenumberedGoesOntoItsNewNumber) {
  OpenAsAlice();
  store->SelectNode(Node(0, 0));
  store->SetHeaderField(3, "feedwater, alice's issue");
  ASSERT_TRUE(bob->RenumberQuote("Hartwell Power", "HW-1", "HW-7"));
  ASSERT_TRUE(bob->RenameCustomer("Hartwell Power", "Hartwell Energy"));
  dialogs.Take();
  store->SaveQuote();
  EXPECT_TRUE(dialogs.Take().empty());
  ASSERT_EQ(bob->Quotes().size(), 1u);
  EXPECT_EQ(bob->Quotes()[0].Number, "HW-7");
  const xOpenedQuote saved = bob->Open("Hartwell Energy", "HW-7");
  EXPECT_EQ(saved.Revision, 2);
  EXPECT_EQ(ProjectOf(saved.Xml), "feedwater, alice's issue");
  EXPECT_EQ(store->HeaderTexts()[0], "HW-7");
  // The tree's node follows, so that the number box is left as it is.
  ASSERT_NE(store->Selected(), nullptr);
  EXPECT_EQ(store->Selected()->Text, "HW-7");
  EXPECT_EQ(store->Selected()->Parent->Text, "Hartwell Energy");
  EXPECT_EQ(store->RenumberQuote("HW-7"), "HW-7");
  EXPECT_TRUE(dialogs.Take().empty());
}

TEST_F(TeamQuoteStoreTest, CustomerDetailsAreKeptForTheWholeTeam) {
  OpenAsAlice();
  xCustomerDetails details = store->CustomerDetailsOf("Hartwell Power");
  EXPECT_EQ(details.name, "Hartwell Power");
  EXPECT_TRUE(details.address.empty());
  details.address = "1 Turbine Road\nHartwell";
  details.contacts = {{"R. O'Neil", "roneil@hartwell.example", "+44 1632 960123"}, {"", "", ""}};
  details.notes = "Site access: <gate 3>; ask for \"R. O'Neil\"";
  EXPECT_TRUE(store->SetCustomerDetails(details));
  const xCustomerDetails stored = bob->CustomerDetails("Hartwell Power");
  EXPECT_EQ(stored.address, details.address);
  ASSERT_EQ(stored.contacts.size(), 1u) << "a contact without name, e-mail or telephone is dropped";
  EXPECT_EQ(stored.contacts[0].email, "roneil@hartwell.example");
  EXPECT_EQ(stored.notes, details.notes);
  details.name = "Nobody Ltd";
  EXPECT_FALSE(store->SetCustomerDetails(details));
  EXPECT_THAT(bob->Customers(), ElementsAre("Hartwell Power"));
}

TEST_F(TeamQuoteStoreTest, CustomerDetailsTravelWithACopyButNeverOverwrite) {
  xCustomerDetails kept;
  kept.name = "Hartwell Power";
  kept.address = "The store's address";
  ASSERT_TRUE(bob->SetCustomerDetails(kept));

  xDataFolderStore folder(temp / "folder");
  for (const char* name : {"Hartwell Power", "Orbit Chemicals"}) {
    folder.AddCustomer(name);
    xCustomerDetails details;
    details.name = name;
    details.address = std::string(name) + "'s own address";
    ASSERT_TRUE(folder.SetCustomerDetails(details));
  }
  CopyStore(folder, *bob, "copied");
  EXPECT_EQ(bob->CustomerDetails("Hartwell Power").address, "The store's address");
  EXPECT_EQ(bob->CustomerDetails("Orbit Chemicals").address, "Orbit Chemicals's own address");

  // And back out into a data folder that the quote manager reads.
  xDataFolderStore out(temp / "out");
  CopyStore(*bob, out, "");
  EXPECT_EQ(xDataFolderStore(temp / "out").CustomerDetails("Orbit Chemicals").address,
            "Orbit Chemicals's own address");
}

TEST_F(TeamQuoteStoreTest, NewAndImportedQuotesAreStoredAsRevisionOne) {
  OpenAsAlice();
  store->SelectNode(store->Root()->Children.at(0).get());
  dialogs.Type("HW-2");
  store->NewQuote();
  const std::vector<xQuoteRevision> made = bob->History("Hartwell Power", "HW-2");
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].SavedBy, "alice");
  EXPECT_EQ(made[0].Comment, "New quote");
  EXPECT_EQ(store->Selected()->Text, "HW-2");
  EXPECT_EQ(store->Revision(), 1);

  // One file names a quote the store has; the other is new.
  pugi::xml_document document;
  for (const char* number : {"HW-1", "HW-3"}) {
    LoadSample(document, number, "imported", {"PV-7"});
    pugi::xml_node quote = document.document_element().child("quote");
    WriteText(quote.append_child("customer"), "Hartwell Power");
    WriteText(quote.append_child("date"), "45401");
    SaveXmlFile(document, temp / (std::string(number) + ".dqf"));
  }
  dialogs.Take();
  dialogs.Choose(
      std::vector<std::string>{(temp / "HW-1.dqf").string(), (temp / "HW-3.dqf").string()});
  store->ImportQuotes();
  EXPECT_THAT(
      dialogs.Take(),
      ElementsAre(HasSubstr("Open: Import Quotes"),
                  "Message: Customer Hartwell Power already contains a quote number HW-1."));
  EXPECT_EQ(bob->History("Hartwell Power", "HW-1").size(), 1u);
  EXPECT_EQ(ProjectOf(bob->Open("Hartwell Power", "HW-1").Xml), "feedwater");
  EXPECT_EQ(bob->History("Hartwell Power", "HW-3").at(0).Comment, "Imported from HW-3.dqf");
  EXPECT_EQ(store->Selected()->Text, "HW-3");
}

// The sizing wizard saves the quote it works on; a clash met there leaves the
// wizard's items in place, and the quote manager shows the outcome once the
// wizard has closed.
TEST_F(TeamQuoteStoreTest, AClashMetInTheWizardIsAnsweredWhenItCloses) {
  struct Case {
    const char* answer;
    const char* shownNumber;
    const char* storedProject;  // of HW-1-B, or of HW-1 when there is none
  };
  for (const Case& c :
       {Case{"Reload", "HW-1", "bob's"}, Case{"Save as a new quote", "HW-1-B", "alice's"},
        Case{"Cancel", "HW-1", "bob's"}}) {
    SCOPED_TRACE(c.answer);
    Reset();
    OpenAsAlice();
    store->SelectNode(Node(0, 0));
    // Opening gave the sample's items their process data: alice saves that first.
    store->SaveQuote();
    ASSERT_EQ(store->Revision(), 2);
    dialogs.Take();
    store->EditItem(1, [&](pugi::xml_node item) {
      // bob changes the project of alice's revision 2.
      pugi::xml_document document;
      ASSERT_TRUE(ReadXmlText(bob->Open("Hartwell Power", "HW-1").Xml, document));
      WriteText(FindOrAddChild(document.document_element().child("quote"), "project"), "bob's");
      ASSERT_TRUE(bob->Save("Hartwell Power", "HW-1", document, 2, "").Saved);
      WriteText(FindOrAddChild(item, "description"), "Sized by alice");
      store->SetHeaderField(3, "alice's");
      dialogs.Pick(c.answer);
      if (std::string(c.answer) == "Save as a new quote") dialogs.Type("HW-1-B");
      store->SaveLoadedQuote();
      // The wizard carries on with its item whatever was answered.
      WriteText(FindOrAddChild(item, "tag"), "FV-101A");
    });
    EXPECT_EQ(dialogs.Unused(), 0u);
    EXPECT_EQ(store->Selected()->Text, c.shownNumber);
    EXPECT_EQ(store->HeaderTexts()[0], c.shownNumber);
    EXPECT_FALSE(store->Quote().Modified());
    EXPECT_EQ(ProjectOf(bob->Open("Hartwell Power", "HW-1").Xml), "bob's")
        << "bob's revision is never overwritten";
    const bool asNew = std::string(c.shownNumber) == "HW-1-B";
    EXPECT_EQ(ReadChildText(store->Quote().QuoteElement(), "project"), c.storedProject);
    if (asNew) {
      EXPECT_EQ(ProjectOf(bob->Open("Hartwell Power", "HW-1-B").Xml), "alice's");
    }
  }
}

}  // namespace
