// The data folder behind the quote store's common operations: what it
// writes, the quote manager opens; what the quote manager wrote, it reads.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "QuoteSamples.h"
#include "ScriptedDialogs.h"
#include "TempFolder.h"
#include "platform/uErrors.h"
#include "quotes/uDataFolderStore.h"
#include "quotes/uQuoteStore.h"
#include "quotes/uStartup.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

class DataFolderStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folders.Program);
    for (const char* name : {"blankquote.xml", "defaultitem.xml"})
      std::filesystem::copy_file(std::filesystem::path(DORVIK_BIN_DIR) / name,
                                 folders.Program / name);
    PrepareDataFolder(folders.Data);
  }
  xSaveOutcome Save(xQuoteBackend& store, const std::string& customer, const std::string& number,
                    const std::string& project, int basedOn) {
    pugi::xml_document document;
    LoadSample(document, number, project, {"FV-101", "FV-102"});
    return store.Save(customer, number, document, basedOn, "");
  }
  xTempFolder temp;
  xStoreFolders folders{temp / "program", temp / "data"};
};

TEST_F(DataFolderStoreTest, QuotesItSavesOpenInTheQuoteManager) {
  xDataFolderStore store(folders.Data);
  ASSERT_TRUE(Save(store, "Hartwell Power", "HW-1", "first issue", 0).Saved);
  ASSERT_TRUE(Save(store, "Hartwell Power", "HW-2", "second quote", 0).Saved);
  EXPECT_TRUE(std::filesystem::exists(folders.Data / "quotes" / "HW-1.dqf"));

  xScriptedDialogs dialogs;
  xQuoteStore manager(folders, dialogs);
  manager.RefreshTree();
  ASSERT_EQ(manager.Tree().Children.size(), 1u);
  const xStoreNode& customer = *manager.Tree().Children[0];
  EXPECT_EQ(customer.Text, "Hartwell Power");
  ASSERT_EQ(customer.Children.size(), 2u);
  manager.SelectNode(customer.Children[0].get());
  EXPECT_EQ(manager.HeaderTexts()[2], "first issue");
  EXPECT_EQ(manager.Items().size(), 2u);
  EXPECT_THAT(dialogs.Log(), ElementsAre("Error: Error with date format."))
      << "the sample quote carries no date";
}

TEST_F(DataFolderStoreTest, ReadsWhatTheQuoteManagerWrote) {
  {
    xScriptedDialogs dialogs;
    xQuoteStore manager(folders, dialogs);
    manager.RefreshTree();
    dialogs.Type("Hartwell Power");
    manager.NewCustomer();
    dialogs.Type("HW-7");
    manager.NewQuote();
    manager.SetHeaderField(3, "boiler feed");
    manager.SaveQuote();
  }
  xDataFolderStore store(folders.Data);
  EXPECT_THAT(store.Customers(), ElementsAre("Hartwell Power"));
  const std::vector<xStoredQuote> quotes = store.Quotes();
  ASSERT_EQ(quotes.size(), 1u);
  EXPECT_EQ(quotes[0].Number, "HW-7");
  EXPECT_EQ(quotes[0].Revision, 1);
  EXPECT_EQ(quotes[0].Items, 1) << "a quote opened in the manager holds one default item";
  EXPECT_EQ(ProjectOf(store.Open("Hartwell Power", "HW-7").Xml), "boiler feed");
}

TEST_F(DataFolderStoreTest, AStoredQuoteIsRevisionOneAndANewOneOverItIsRefused) {
  xDataFolderStore store(folders.Data);
  ASSERT_TRUE(Save(store, "Hartwell Power", "HW-1", "first issue", 0).Saved);
  const xSaveOutcome clash = Save(store, "Hartwell Power", "HW-1", "clash", 0);
  EXPECT_FALSE(clash.Saved);
  EXPECT_EQ(clash.Revision, 1);
  EXPECT_EQ(ProjectOf(store.Open("Hartwell Power", "HW-1").Xml), "first issue");

  ASSERT_TRUE(Save(store, "Hartwell Power", "HW-1", "second issue", 1).Saved);
  EXPECT_EQ(ProjectOf(xDataFolderStore(folders.Data).Open("Hartwell Power", "HW-1").Xml),
            "second issue");
  EXPECT_EQ(store.History("Hartwell Power", "HW-1").size(), 1u);
  EXPECT_THAT([&] { store.Open("Hartwell Power", "HW-1", 2); },
              testing::ThrowsMessage<xError>(HasSubstr("keeps no revisions")));
}

TEST_F(DataFolderStoreTest, AnUnreadableIndexIsLeftAlone) {
  WriteFileText(folders.Data / "projman.xml", "<xml><customer>");
  EXPECT_THAT([&] { xDataFolderStore store(folders.Data); },
              testing::ThrowsMessage<xError>(HasSubstr("cannot be read")));
  EXPECT_EQ(ReadFileText(folders.Data / "projman.xml"), "<xml><customer>");
}

}  // namespace
