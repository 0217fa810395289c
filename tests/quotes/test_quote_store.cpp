// The quote store: customers, quotes and items as the quote manager changes
// them, with every question answered by a script and every text checked.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <functional>

#include "ScriptedDialogs.h"
#include "TempFolder.h"
#include "platform/uErrors.h"
#include "platform/uNumberFormat.h"
#include "platform/uXmlFile.h"
#include "quotes/uItemRows.h"
#include "quotes/uQuoteFiles.h"
#include "quotes/uQuoteStore.h"
#include "quotes/uStartup.h"
#include "item/uItemDocument.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Fixture for the store tests. Each test gets a fresh temporary folder with program and data
// subfolders, and a scripted dialog object that answers each prompt from a queue and records each
// text it is shown. The store is only built when a test calls Start, so a test can first put files
// in place for the store to read.
class QuoteStoreTest : public ::testing::Test {
 protected:
  // The data folder does not exist yet at this point. PrepareDataFolder therefore creates its
  // quotes and pdf subfolders, and later tests write into folders.Data / "quotes" on that basis.
  void SetUp() override {
    // Restores the default separator and date format, so that a comma set by an earlier test
    // cannot leak into this one.
    SetFormatSettings({});
    std::filesystem::create_directories(folders.Program);
    // The store needs the blank quote and default item templates in its program folder. They are
    // copied from the build's binary folder so that each test starts with untouched templates.
    for (const char* name : {"blankquote.xml", "defaultitem.xml"})
      std::filesystem::copy_file(std::filesystem::path(DORVIK_BIN_DIR) / name,
                                 folders.Program / name);
    PrepareDataFolder(folders.Data);
  }
  // Fails any test that queued answers its code never consumed. Such a leftover means a prompt the
  // test expected was never shown.
  void TearDown() override {
    EXPECT_EQ(dialogs.Unused(), 0u) << "scripted answers left over";
    SetFormatSettings({});
  }

  /// Starts the program on the folders: loads the index and fills the tree.
  xQuoteStore& Start() {
    // Calling Start a second time acts as a restart. The new store is built from the files on disk
    // before the old one is released, and CloseStore is never called on the old one.
    store = std::make_unique<xQuoteStore>(folders, dialogs);
    // Reads the index and builds the tree. Restart tests expect the missing-file and moved-path
    // reports to appear here.
    store->RefreshTree();
    return *store;
  }

  // Linear search of the root's children by exact, case-sensitive text. It returns null when the
  // customer is absent, which lets tests check a removal with EXPECT_EQ against nullptr.
  xStoreNode* Customer(const std::string& name) {
    for (auto& node : store->Root()->Children)
      if (node->Text == name) return node.get();
    return nullptr;
  }
  // Finds the customer first and then the quote under it by its number text. It returns null if
  // either one is absent.
  xStoreNode* QuoteNode(const std::string& customer, const std::string& number) {
    xStoreNode* parent = Customer(customer);
    if (!parent) return nullptr;
    for (auto& node : parent->Children)
      if (node->Text == number) return node.get();
    return nullptr;
  }
  // Position in Customers() by exact caption, or -1 when absent. RenameCustomer and RemoveCustomer
  // take this position, not a tree node.
  int CustomerEntry(const std::string& name) {
    for (std::size_t i = 0; i < store->Customers().size(); ++i)
      if (store->Customers()[i].Caption == name) return static_cast<int>(i);
    return -1;
  }

  void AddCustomer(const std::string& name) {
    // The name must be queued before NewCustomer runs, because the scripted dialog answers the
    // input prompt from its queue.
    dialogs.Type(name);
    store->NewCustomer();
  }
  /// Creates a quote under `customer`; the new quote is opened and has one item.
  void AddQuote(const std::string& customer, const std::string& number) {
    // NewQuote takes its customer from the selected node, so the customer is selected first.
    store->SelectNode(Customer(customer));
    dialogs.Type(number);
    store->NewQuote();
  }
  // Reads the file element of every quote under every customer in the store's in-memory index, in
  // document order. Tests use it to compare the stored paths exactly.
  std::vector<std::string> IndexFiles() {
    std::vector<std::string> files;
    for (const auto& customer : store->Index().document_element().children("customer"))
      for (const auto& quote : customer.children("quote"))
        files.push_back(ReadChildText(quote, "file"));
    return files;
  }
  // Cells[1] is the description column, the one SetItemText(row, 1, ...) edits.
  std::vector<std::string> Descriptions() {
    std::vector<std::string> texts;
    for (const xItemRow& row : store->Items()) texts.push_back(row.Cells[1]);
    return texts;
  }
  // A newly opened quote already has one item, so NewItem is only called until the rows match the
  // texts. Example: for three texts, two NewItem calls are made, then rows 1, 2 and 3 get them.
  // Rows are 1-based in SetItemText, hence i + 1.
  void DescribeItems(const std::vector<std::string>& texts) {
    while (store->Items().size() < texts.size()) {
      store->NewItem();
    }
    for (std::size_t i = 0; i < texts.size(); ++i)
      store->SetItemText(static_cast<int>(i) + 1, 1, texts[i]);
  }

  // temp is declared first because folders is built from it. The store is declared last, so it is
  // destroyed first, before the dialogs and folders it was given.
  xTempFolder temp;
  xStoreFolders folders{temp / "program", temp / "data"};
  xScriptedDialogs dialogs;
  std::unique_ptr<xQuoteStore> store;
};

// Reads the index as written on disk, unlike store->Index(), which is the in-memory document.
// Tests use it to prove what was actually saved.
std::string Index(const std::filesystem::path& file) {
  return ReadFileText(file);
}

}  // namespace

TEST(DataFolderTest, FirstStartCreatesQuotesAndPdfButNoIndex) {
  xTempFolder temp;
  // A nested path that does not exist yet, so PrepareDataFolder must create the parent folders
  // too.
  const auto data = temp / "Pelmar" / "Dorvik";
  PrepareDataFolder(data);
  EXPECT_TRUE(std::filesystem::is_directory(data / "quotes"));
  EXPECT_TRUE(std::filesystem::is_directory(data / "pdf"));

  xScriptedDialogs dialogs;
  // Built without the fixture, so the program folder here does not even exist.
  xQuoteStore store({temp / "program", data}, dialogs);
  store.RefreshTree();
  EXPECT_FALSE(std::filesystem::exists(store.IndexFile()))
      << "the index is written by the first save";
  EXPECT_EQ(store.Tree().Text, "Customers");
  EXPECT_TRUE(store.Tree().Children.empty());
  // CloseStore writes the index even with no customers, and shows no dialog.
  store.CloseStore();
  EXPECT_TRUE(std::filesystem::exists(store.IndexFile()));
  EXPECT_THAT(dialogs.Log(), IsEmpty());
}

// A data folder that already exists is taken as set up: neither subfolder is created in it.
TEST(DataFolderTest, ExistingDataFolderIsLeftAsItIs) {
  xTempFolder temp;
  std::filesystem::create_directories(temp / "data");
  PrepareDataFolder(temp / "data");
  EXPECT_FALSE(std::filesystem::exists(temp / "data" / "quotes"));
  EXPECT_FALSE(std::filesystem::exists(temp / "data" / "pdf"));
}

TEST_F(QuoteStoreTest, NewCustomerAsksForTheNameAndSavesTheIndex) {
  Start();
  AddCustomer("Acme");
  // Logged input prompts read as title, prompt and default text, separated by " | ".
  EXPECT_THAT(dialogs.Take(),
              ElementsAre("Input: New Customer | Please enter the customer name | New Customer"));
  ASSERT_NE(Customer("Acme"), nullptr);
  EXPECT_EQ(store->Selected(), Customer("Acme"));
  EXPECT_EQ(store->Panel(), xStorePanel::Quotes);
  // The list header is the customer name with two leading spaces.
  EXPECT_EQ(store->ListHeader(), "  Acme");
  EXPECT_NE(Index(store->IndexFile()).find("<name>Acme</name>"), std::string::npos);

  AddCustomer("ACME");  // names are compared without regard to case
  EXPECT_THAT(dialogs.Take(),
              ElementsAre("Input: New Customer | Please enter the customer name | New Customer",
                          "Information: Customer already exists."));
  EXPECT_EQ(store->Customers().size(), 1u);

  // The cancelled input adds nothing. Take clears the log so the remaining checks start empty.
  dialogs.Cancel();
  store->NewCustomer();
  dialogs.Take();
  EXPECT_EQ(store->Customers().size(), 1u);
}

TEST_F(QuoteStoreTest, RenamingACustomerOnlyInLetterCaseIsUndone) {
  Start();
  AddCustomer("acme");
  AddCustomer("Widgets");
  dialogs.Take();
  // A rename that differs only in letter case returns false and keeps the old caption.
  EXPECT_FALSE(store->RenameCustomer(CustomerEntry("acme"), "ACME"));
  EXPECT_EQ(store->Customers()[0].Caption, "acme");
  // "widgets" matches the other customer "Widgets" when case is ignored, so this rename is refused
  // as well. None of the three refusals or the success shows a dialog.
  EXPECT_FALSE(store->RenameCustomer(CustomerEntry("acme"), "widgets"));
  EXPECT_NE(Customer("acme"), nullptr);

  // A successful rename returns true and updates the caption, the tree node and the saved index
  // file together.
  EXPECT_TRUE(store->RenameCustomer(CustomerEntry("acme"), "Acme Mining"));
  EXPECT_EQ(store->Customers()[0].Caption, "Acme Mining");
  EXPECT_NE(Customer("Acme Mining"), nullptr);
  EXPECT_NE(Index(store->IndexFile()).find("<name>Acme Mining</name>"), std::string::npos);
  EXPECT_THAT(dialogs.Log(), IsEmpty());
}

TEST_F(QuoteStoreTest, ACustomerWithQuotesCannotBeRemoved) {
  Start();
  AddCustomer("Acme");
  AddQuote("Acme", "Q1");
  AddCustomer("Empty");
  dialogs.Take();
  // Removal is refused with an error while the customer still has any quote.
  store->RemoveCustomer(CustomerEntry("Acme"));
  EXPECT_THAT(dialogs.Take(),
              ElementsAre("Error: Please remove all quotes within this customer first."));
  EXPECT_NE(Customer("Acme"), nullptr);

  store->RemoveCustomer(CustomerEntry("Empty"));
  EXPECT_EQ(Customer("Empty"), nullptr);
  // The removed customer's name no longer appears anywhere in the saved index text.
  EXPECT_EQ(Index(store->IndexFile()).find("Empty"), std::string::npos);
}

TEST_F(QuoteStoreTest, NewQuoteWritesTheFileTheIndexAndOpensItWithADefaultItem) {
  Start();
  AddCustomer("Acme");
  AddQuote("Acme", "Q1");
  EXPECT_THAT(dialogs.Take(),
              ElementsAre("Input: New Customer | Please enter the customer name | New Customer",
                          "Input: New Quote | Please enter the quote number | New Quote"));
  // The file is named after the quote number with .dqf, inside the data folder's quotes subfolder.
  const auto file = folders.Data / "quotes" / "Q1.dqf";
  ASSERT_TRUE(std::filesystem::exists(file));
  // The index records the file as an absolute, lexically normalised path.
  EXPECT_THAT(IndexFiles(),
              ElementsAre(std::filesystem::absolute(file).lexically_normal().string()));

  pugi::xml_document saved;
  ASSERT_TRUE(LoadXmlFile(file, saved));
  const auto quote = saved.document_element().child("quote");
  EXPECT_EQ(ReadChildText(quote, "number"), "Q1");
  EXPECT_EQ(ReadChildText(quote, "customer"), "Acme");
  // The date is stored as today's day number in integer text.
  EXPECT_EQ(ReadChildText(quote, "date"), std::to_string(DayNumberToday()));

  EXPECT_EQ(store->Selected(), QuoteNode("Acme", "Q1"));
  EXPECT_EQ(store->Panel(), xStorePanel::Items);
  EXPECT_EQ(store->ListHeader(), "  Acme - Q1");
  EXPECT_TRUE(store->EditEnabled());
  ASSERT_EQ(store->Items().size(), 1u) << "an opened quote always has an item";
  // The quote is selected, the items panel is shown and editing is on. Its one default item counts
  // as an unsaved change.
  EXPECT_TRUE(store->Quote().Modified()) << "the default item is not yet saved";
  EXPECT_EQ(store->HeaderTexts()[0], "Q1");
  EXPECT_EQ(store->HeaderDate(), DayNumberToday());
}

// One validity case: a name for the generated test, the number to check, and whether it should be
// accepted.
struct NumberCase {
  const char* name;
  const char* number;
  bool valid;
};

class QuoteNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(QuoteNumberTest, OnlyCharactersThatCannotNameAFileAreRefused) {
  SCOPED_TRACE(GetParam().number);
  EXPECT_EQ(QuoteNumberIsValid(GetParam().number), GetParam().valid);
}

// The lambda names each generated test after the case's name field, since the numbers themselves
// contain characters that test names cannot hold.
INSTANTIATE_TEST_SUITE_P(
    Numbers, QuoteNumberTest,
    ::testing::Values(NumberCase{"TrailingSlash", "Q-2011/", false},
                      NumberCase{"Slash", "A/1", false}, NumberCase{"Backslash", "A\\1", false},
                      NumberCase{"Colon", "A:1", false}, NumberCase{"Star", "A*", false},
                      NumberCase{"Question", "A?", false}, NumberCase{"Quote", "A\"1", false},
                      NumberCase{"Less", "A<1", false}, NumberCase{"Greater", "A>1", false},
                      NumberCase{"Bar", "A|1", false}, NumberCase{"Letters", "Q 1021 rev.B", true},
                      NumberCase{"NonAscii", "Q\xc3\xa9-1", true}, NumberCase{"Empty", "", true},
                      NumberCase{"Dots", "..", true}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(QuoteFileNameTest, NamesStayInsideTheQuotesFolder) {
  xTempFolder temp;
  // ".." is accepted and simply gets ".dqf" appended, giving "...dqf" inside the folder.
  EXPECT_EQ(NewQuoteFileName(temp.Path(), ".."), temp.Path() / "...dqf");
  // A number that would leave the folder gives a result that converts to false. So does a
  // three-byte string with an embedded NUL.
  EXPECT_FALSE(NewQuoteFileName(temp.Path(), "../outside"));
  EXPECT_FALSE(NewQuoteFileName(temp.Path(), std::string("a\0b", 3)));
}

TEST_F(QuoteStoreTest, AnInvalidOrTakenQuoteNumberIsRefused) {
  Start();
  AddCustomer("Acme");
  AddQuote("Acme", "Q1");
  // Saving first means that switching nodes later raises no save question.
  store->SaveQuote();
  dialogs.Take();
  AddQuote("Acme", "A/1");
  // The same number under the same customer is refused as taken.
  AddQuote("Acme", "Q1");
  EXPECT_THAT(dialogs.Take(),
              ElementsAre("Input: New Quote | Please enter the quote number | New Quote",
                          "Information: Quote number is invalid.",
                          "Input: New Quote | Please enter the quote number | New Quote",
                          "Information: Quote number already exists."));
  // Neither refused number added an index entry, and the quotes folder still holds exactly one
  // file.
  EXPECT_EQ(IndexFiles().size(), 1u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folders.Data / "quotes"),
                          std::filesystem::directory_iterator()),
            1);

  // The root node is not a customer, so NewQuote reports an error and asks for no number.
  store->SelectNode(store->Root());
  dialogs.Take();
  store->NewQuote();
  EXPECT_THAT(dialogs.Take(), ElementsAre("Error: Please select a customer."));
}

TEST_F(QuoteStoreTest, TakenFileNamesGetTheNextFreeCounter) {
  Start();
  AddCustomer("Acme");
  WriteFileText(folders.Data / "quotes" / "Q1.dqf", "old");
  WriteFileText(folders.Data / "quotes" / "Q1_1.dqf", "old");
  // Q1.dqf and Q1_1.dqf are taken, so the new file becomes Q1_2.dqf. The old files are left
  // untouched.
  AddQuote("Acme", "Q1");
  EXPECT_THAT(IndexFiles(), ElementsAre((folders.Data / "quotes" / "Q1_2.dqf").string()));
  EXPECT_EQ(ReadFileText(folders.Data / "quotes" / "Q1.dqf"), "old");
  store->SaveQuote();

  // Takes Q9.dqf and every name from Q9_1.dqf to Q9_199.dqf. With all of these taken, creating
  // quote Q9 is expected to fail with an error and no index entry.
  for (int n = 0; n <= 199; ++n)
    WriteFileText(
        folders.Data / "quotes" / (n == 0 ? "Q9.dqf" : "Q9_" + std::to_string(n) + ".dqf"), "old");
  dialogs.Take();
  AddQuote("Acme", "Q9");
  EXPECT_THAT(dialogs.Take(),
              ElementsAre("Input: New Quote | Please enter the quote number | New Quote",
                          "Information: Error creating file."));
  EXPECT_EQ(IndexFiles().size(), 1u);
}

TEST_F(QuoteStoreTest, TheSameNumberUnderTwoCustomersGetsTwoFiles) {
  Start();
  AddCustomer("Acme");
  AddCustomer("Widgets");
  AddQuote("Acme", "Q1");
  store->SaveQuote();
  // The taken-number check is per customer, so Widgets may also have Q1. Its file gets the next
  // free name, Q1_1.dqf.
  AddQuote("Widgets", "Q1");
  EXPECT_THAT(IndexFiles(), ElementsAre((folders.Data / "quotes" / "Q1.dqf").string(),
                                        (folders.Data / "quotes" / "Q1_1.dqf").string()));
  EXPECT_NE(QuoteNode("Widgets", "Q1"), nullptr);
}

TEST_F(QuoteStoreTest, AddQuoteFromAQuoteNodeUsesItsCustomer) {
  Start();
  AddCustomer("Acme");
  AddQuote("Acme", "Q1");
  store->SaveQuote();
  // Adding a customer selects it, so at this point the selection is Widgets.
  AddCustomer("Widgets");
  // The highlighted quote node wins over the selection, and a quote node stands for its parent
  // customer. So Q2 lands under Acme.
  store->HighlightNode(QuoteNode("Acme", "Q1"));  // right click on the quote
  dialogs.Type("Q2");
  store->NewQuote();
  EXPECT_NE(QuoteNode("Acme", "Q2"), nullptr);
  ASSERT_NE(Customer("Widgets"), nullptr);
  EXPECT_EQ(Customer("Widgets")->Children.size(), 0u);
}

TEST_F(QuoteStoreTest, NewQuoteDoesNotDropUnsavedChangesOfTheOpenQuote) {
  Start();
  AddCustomer("Acme");
  AddQuote("Acme", "Q1");
  // Header field 3 holds free text. The edit leaves Q1 modified without saving it.
  store->SetHeaderField(3, "Pump station");
  dialogs.Take();
  store->HighlightNode(QuoteNode("Acme", "Q1"));  // "Add Quote" from the quote's pop-up menu
  dialogs.Type("Q2");
  dialogs.Answer(xDialogButton::Save);
  store->NewQuote();
  // The number is asked for first and the save question comes after it. Answering Save writes Q1
  // before Q2 is created and selected.
  EXPECT_THAT(
      dialogs.Take(),
      ElementsAre(
          "Input: New Quote | Please enter the quote number | New Quote",
          "Confirmation: The current quote has been modified.  Do you want to save the changes?"));
  EXPECT_NE(ReadFileText(folders.Data / "quotes" / "Q1.dqf").find("Pump station"),
            std::string::npos);
  EXPECT_EQ(store->Selected(), QuoteNode("Acme", "Q2"));
}

TEST_F(QuoteStoreTest, RenumberingTakesAFreeNumberAndResetsATakenOne) {
  Start();
  AddCustomer("Acme");
  AddQuote("Acme", "Q1");
  store->SaveQuote();
  AddQuote("Acme", "Q2");
  // Field 1 is the number box. RenumberQuote is then called with the typed value.
  store->SetHeaderField(1, "Q3");
  // A free number is taken: the tree node and the saved index are updated, while the file keeps
  // its old name.
  EXPECT_EQ(store->RenumberQuote("Q3"), "Q3");
  EXPECT_NE(QuoteNode("Acme", "Q3"), nullptr);
  EXPECT_NE(Index(store->IndexFile()).find("<number>Q3</number>"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(folders.Data / "quotes" / "Q2.dqf"))
      << "the file keeps its name";

  store->SetHeaderField(1, "Q1");
  // A number already used by this customer is refused. The call returns the current number, and
  // both the header box and the document are set back to it.
  EXPECT_EQ(store->RenumberQuote("Q1"), "Q3");
  EXPECT_EQ(store->HeaderTexts()[0], "Q3");
  EXPECT_EQ(ReadChildText(store->Quote().QuoteElement(), "number"), "Q3");
}

TEST_F(QuoteStoreTest, LeavingTheQuoteNumberUnchangedKeepsTheQuoteUnmodified) {
  Start();
  AddCustomer("Acme");
  AddQuote("Acme", "Q1");
  store->SaveQuote();
  ASSERT_FALSE(store->Quote().Modified());
  dialogs.Take();
  // Renumbering to the same number changes nothing, so leaving the quote afterwards raises no save
  // question.
  EXPECT_EQ(store->RenumberQuote("Q1"), "Q1");
  EXPECT_FALSE(store->Quote().Modified());
  store->SelectNode(Customer("Acme"));
  EXPECT_THAT(dialogs.Take(), IsEmpty()) << "no question about saving";
}

TEST_F(QuoteStoreTest, RemovingAQuoteAsksAndKeepsTheFile) {
  Start();
  AddCustomer("Acme");
  AddQuote("Acme", "Q1");
  store->SaveQuote();
  store->SelectNode(Customer("Acme"));
  dialogs.Take();
  dialogs.Answer(xDialogButton::Cancel);
  // RemoveQuote takes a position in the selected customer's quote list. Answering Cancel keeps the
  // quote.
  store->RemoveQuote(0);
  EXPECT_NE(QuoteNode("Acme", "Q1"), nullptr);
  dialogs.Answer(xDialogButton::Yes);
  store->RemoveQuote(0);
  EXPECT_THAT(dialogs.Take(),
              ElementsAre("Confirmation: Are you sure you want to delete the selected quote?",
                          "Confirmation: Are you sure you want to delete the selected quote?"));
  // After a confirmed removal, the node and its index entry are gone and the customer is selected.
  // The quote file is kept on disk.
  EXPECT_EQ(QuoteNode("Acme", "Q1"), nullptr);
  EXPECT_EQ(store->Selected(), Customer("Acme"));
  EXPECT_TRUE(IndexFiles().empty());
  EXPECT_TRUE(std::filesystem::exists(folders.Data / "quotes" / "Q1.dqf"));
}

TEST_F(QuoteStoreTest, TheQuoteListShowsTheHeaderFieldsOfEachFile) {
  Start();
  AddCustomer("Acme");
  AddQuote("Acme", "Q1");
  store->SetHeaderField(2, "ENQ-7");
  store->SetHeaderField(3, "Pump station");
  // The date is set as a day number, not as text.
  store->SetHeaderDate(DayNumberFromDate(2011, 6, 6));
  store->SetHeaderField(6, "J. Smith");
  store->SaveQuote();
  store->SelectNode(Customer("Acme"));
  ASSERT_EQ(store->QuoteList().size(), 1u);
  EXPECT_THAT(
      store->QuoteList()[0].Columns,
      ElementsAre("Q1", "ENQ-7", "Pump station", FormatShortDate(40700), "", "J. Smith", "", ""));
  EXPECT_EQ(store->Panel(), xStorePanel::Quotes);
  // With a customer selected, the quotes panel shows and item editing is off.
  EXPECT_FALSE(store->EditEnabled());
}

TEST_F(QuoteStoreTest, AMissingQuoteFileIsRemovedFromTheIndex) {
  Start();
  AddCustomer("Acme");
  AddQuote("Acme", "Q1");
  store->SaveQuote();
  AddQuote("Acme", "Q2");
  store->SaveQuote();
  // Deleting the file behind a quote, then restarting, makes RefreshTree find the reference
  // broken.
  std::filesystem::remove(folders.Data / "quotes" / "Q1.dqf");
  dialogs.Take();
  Start();
  EXPECT_THAT(
      dialogs.Take(),
      ElementsAre("Error: Can't find the quote file for quote Q1.  Removing the reference."));
  EXPECT_EQ(QuoteNode("Acme", "Q1"), nullptr);
  EXPECT_NE(QuoteNode("Acme", "Q2"), nullptr);
  // The dropped reference is already gone from the index file, without any save.
  EXPECT_EQ(Index(store->IndexFile()).find("Q1.dqf"), std::string::npos)
      << "the index is saved at once";
}

TEST_F(QuoteStoreTest, AMalformedQuoteFileIsReportedAndLeftAlone) {
  Start();
  AddCustomer("Acme");
  AddQuote("Acme", "Q1");
  store->SaveQuote();
  const auto file = folders.Data / "quotes" / "Q1.dqf";
  // Cuts the file off so that it no longer parses.
  WriteFileText(file, "<xml><quote><number>Q1</number>");
  const std::string index = Index(store->IndexFile());
  store->SelectNode(Customer("Acme"));
  dialogs.Take();
  store->SelectNode(QuoteNode("Acme", "Q1"));
  // The error message includes the file path and the XML parser's own description of where the
  // file went wrong.
  EXPECT_THAT(dialogs.Take(), ElementsAre("Error: Error loading the quote file.\n" +
                                           file.string() +
                                           ": Start-end tags mismatch at byte 30."));
  EXPECT_FALSE(store->Quote().Loaded());
  EXPECT_TRUE(store->ItemsEmpty());
  EXPECT_FALSE(store->EditEnabled());
  // With no quote loaded, SaveQuote and SetHeaderField show nothing and write nothing. Only
  // NewItem reports that a quote must be selected.
  store->SaveQuote();
  store->SetHeaderField(3, "typed after the failure");
  store->NewItem();
  EXPECT_THAT(dialogs.Take(), ElementsAre("Error: Please select a quote."));
  EXPECT_EQ(ReadFileText(file), "<xml><quote><number>Q1</number>");
  EXPECT_EQ(Index(store->IndexFile()), index);
}

TEST_F(QuoteStoreTest, AnUnreadableIndexIsKeptAsideNotOverwritten) {
  // An index that exists but is not well-formed XML.
  WriteFileText(folders.Data / "projman.xml", "<xml><customer><name>Acme");
  Start();
  // The broken index is renamed with .damaged appended, and an empty index is started in its
  // place.
  const auto kept = folders.Data / "projman.xml.damaged";
  EXPECT_THAT(dialogs.Take(),
              ElementsAre("Error: The quote index could not be read.  It has been kept as " +
                          kept.string() + " and a new index started."));
  EXPECT_EQ(ReadFileText(kept), "<xml><customer><name>Acme");
  // Closing writes the new index but does not touch the kept copy.
  store->CloseStore();
  EXPECT_EQ(ReadFileText(kept), "<xml><customer><name>Acme");
}

TEST_F(QuoteStoreTest, AnUnreadableDateIsReportedAndTodayShown) {
  Start();
  AddCustomer("Acme");
  AddQuote("Acme", "Q1");
  // Field 4 is the date box as text. An unparsable entry is saved as typed.
  store->SetHeaderField(4, "6 June");
  store->SaveQuote();
  store->SelectNode(Customer("Acme"));
  dialogs.Take();
  store->SelectNode(QuoteNode("Acme", "Q1"));
  EXPECT_THAT(dialogs.Take(), ElementsAre("Error: Error with date format."));
  // On opening, the unreadable date is reported and today is shown. The stored text stays until
  // the box is changed.
  EXPECT_EQ(store->HeaderDate(), DayNumberToday());
  EXPECT_EQ(ReadChildText(store->Quote().QuoteElement(), "date"), "6 June")
      << "kept until the box changes";
}

TEST_F(QuoteStoreTest, ImportingTwiceReportsTheDuplicate) {
  xTempFolder elsewhere;
  const auto file = elsewhere / "P-100.dqf";
  WriteFileText(
      file,
      "<xml><quote><number>P-100</number><customer>Orbit Chemicals</customer><date>40700</date>"
      "<items/></quote></xml>");
  Start();
  // Queues the chosen path for the open-file dialog that ImportQuotes shows.
  dialogs.Choose(file.string());
  store->ImportQuotes();
  EXPECT_THAT(dialogs.Take(), ElementsAre("Open: Import Quotes | Dorvik Quote File|*.dqf"));
  // The customer is created from the file's customer element, and the new quote is selected.
  ASSERT_NE(QuoteNode("Orbit Chemicals", "P-100"), nullptr);
  EXPECT_EQ(store->Selected(), QuoteNode("Orbit Chemicals", "P-100"));
  EXPECT_THAT(IndexFiles(), ElementsAre(file.string())) << "the file is referred to where it lies";
  store->SaveQuote();

  dialogs.Choose(file.string());
  // Importing the same customer and number again only shows a message. Neither a second quote nor
  // a second customer is added.
  store->ImportQuotes();
  EXPECT_THAT(
      dialogs.Take(),
      ElementsAre("Open: Import Quotes | Dorvik Quote File|*.dqf",
                  "Message: Customer Orbit Chemicals already contains a quote number P-100."));
  EXPECT_EQ(IndexFiles().size(), 1u);
  EXPECT_EQ(store->Customers().size(), 1u);
}

TEST_F(QuoteStoreTest, ExportThenCloseDoesNotAskAndKeepsTheOwnFile) {
  Start();
  AddCustomer("Acme");
  AddQuote("Acme", "Q1");
  store->SaveQuote();
  const auto own = folders.Data / "quotes" / "Q1.dqf";
  const std::string saved = ReadFileText(own);
  store->SetHeaderField(3, "Exported project");
  const auto exported = temp / "export.dqf";
  dialogs.Take();
  dialogs.Choose(exported.string());
  // Export shows a save dialog with the quote's own file as the starting name. The current
  // document, unsaved edit included, is written to the chosen path.
  store->ExportQuote();
  store->CloseStore();
  EXPECT_THAT(
      dialogs.Take(),
      ElementsAre("Save: Export Quote File | Dorvik Quote File|*.dqf | .dqf | " + own.string()));
  // After the export, closing raises no save question, and the quote's own file keeps its last
  // saved content.
  EXPECT_EQ(ReadFileText(own), saved);
  EXPECT_NE(ReadFileText(exported).find("Exported project"), std::string::npos);
}

TEST_F(QuoteStoreTest, CloseMarksTheSelectionAndTheNextStartReturnsToIt) {
  Start();
  AddCustomer("Acme");
  AddQuote("Acme", "Q1");
  dialogs.Answer(xDialogButton::Save);
  // Closing with unsaved changes asks first. Answering Save writes the quote, and the index marks
  // the open quote with selected="true".
  store->CloseStore();
  EXPECT_THAT(
      dialogs.Take(),
      ElementsAre(
          "Input: New Customer | Please enter the customer name | New Customer",
          "Input: New Quote | Please enter the quote number | New Quote",
          "Confirmation: The current quote has been modified.  Do you want to save the changes?"));
  EXPECT_NE(Index(store->IndexFile()).find("selected=\"true\""), std::string::npos);

  // On restart the marked quote is reopened under an expanded customer. The mark is removed from
  // the in-memory index.
  Start();
  EXPECT_EQ(store->Selected(), QuoteNode("Acme", "Q1"));
  ASSERT_NE(Customer("Acme"), nullptr);
  EXPECT_TRUE(Customer("Acme")->Expanded);
  EXPECT_EQ(store->Items().size(), 1u) << "the saved default item";
  EXPECT_FALSE(store->Quote().Modified());
  EXPECT_FALSE(
      store->Index().document_element().child("customer").child("quote").attribute("selected"));
}

TEST_F(QuoteStoreTest, CancellingTheCloseQuestionKeepsTheQuoteAndWritesNothing) {
  Start();
  AddCustomer("Acme");
  AddQuote("Acme", "Q1");
  store->SaveQuote();
  const auto own = folders.Data / "quotes" / "Q1.dqf";
  const std::string saved = ReadFileText(own);
  const std::string index = ReadFileText(store->IndexFile());
  store->SetHeaderField(3, "Not yet saved");
  dialogs.Take();
  dialogs.Answer(xDialogButton::Cancel);
  // Cancelling the question makes CloseStore return false and write nothing, not even the
  // selection mark.
  EXPECT_FALSE(store->CloseStore());
  EXPECT_TRUE(store->Quote().Modified());
  EXPECT_EQ(ReadFileText(own), saved);
  EXPECT_EQ(ReadFileText(store->IndexFile()), index) << "no selection mark written";
  // Discard then closes without writing the quote.
  dialogs.Answer(xDialogButton::Discard);
  // Answering Discard lets the close go ahead (true) without writing the quote.
  EXPECT_TRUE(store->CloseStore());
  EXPECT_EQ(ReadFileText(own), saved);
  EXPECT_EQ(dialogs.Unused(), 0u);
}

TEST_F(QuoteStoreTest, ClosingWhenTheQuoteCannotBeSavedThrowsSoTheWindowStaysOpen) {
  Start();
  AddCustomer("Acme");
  AddQuote("Acme", "Q1");
  dialogs.Take();
  // Moves the whole data folder away, so neither the quote nor the index can be written.
  std::filesystem::rename(folders.Data, temp / "moved");
  dialogs.Answer(xDialogButton::Save);
  // A failed quote save escapes as xError and the quote stays modified. This lets the caller keep
  // the window open.
  EXPECT_THROW(store->CloseStore(), xError);
  EXPECT_TRUE(store->Quote().Modified());
  // Answering Discard leaves only the index to save; its failure is reported
  // and closing goes on.
  dialogs.Answer(xDialogButton::Discard);
  EXPECT_NO_THROW(store->CloseStore());
  const auto log = dialogs.Take();
  // The log holds two save questions and one write error. rfind(..., 0) == 0 checks that the error
  // begins with the index path message.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[2].rfind("Error: Error writing file " + store->IndexFile().string(), 0), 0u)
      << log[2];
}

TEST_F(QuoteStoreTest, AFailedSaveKeepsTheChangesAndTheOldFile) {
  Start();
  AddCustomer("Acme");
  AddQuote("Acme", "Q1");
  store->SaveQuote();
  const auto file = folders.Data / "quotes" / "Q1.dqf";
  const std::string saved = ReadFileText(file);
  store->SetHeaderField(3, "Unsaved");
  // Without its folder the file cannot be written.
  std::filesystem::rename(folders.Data / "quotes", temp / "moved");
  // The failed save throws, keeps the changes, and leaves the old file as it was. Once the folder
  // is back, the same edits save normally.
  EXPECT_THROW(store->SaveQuote(), xError);
  EXPECT_TRUE(store->Quote().Modified());
  std::filesystem::rename(temp / "moved", folders.Data / "quotes");
  EXPECT_EQ(ReadFileText(file), saved);
  store->SaveQuote();
  EXPECT_NE(ReadFileText(file).find("Unsaved"), std::string::npos);
}

// ---------------------------------------------------------------- items

class QuoteItemsTest : public QuoteStoreTest {
 protected:
  // Each items test starts on quote Q1 with three saved items, described "one", "two" and "three",
  // and an empty log.
  void SetUp() override {
    QuoteStoreTest::SetUp();
    Start();
    AddCustomer("Acme");
    AddQuote("Acme", "Q1");
    DescribeItems({"one", "two", "three"});
    store->SaveQuote();
    dialogs.Take();
  }
};

TEST_F(QuoteItemsTest, CopyAndPasteAppendsDeepCopiesInGridOrder) {
  // Rows are 1-based and may be given in any order. The clipboard root records type="Item".
  store->CopyItems({3, 1});
  const auto clipboard = store->Clipboard().document_element().child("clipboard");
  EXPECT_STREQ(clipboard.attribute("type").value(), "Item");
  store->PasteItems();
  store->PasteItems();
  // Each paste appends the copied rows in grid order, not the order given, so row 1 comes before
  // row 3. Two pastes add four rows.
  EXPECT_THAT(Descriptions(), ElementsAre("one", "two", "three", "one", "three", "one", "three"));
  store->SetItemText(4, 1, "changed copy");
  // first_child() is the copy taken from row 1. It is unchanged after editing pasted row 4, so
  // each paste takes fresh copies.
  EXPECT_EQ(ReadChildText(clipboard.first_child(), "description"), "one")
      << "the clipboard holds copies";
  EXPECT_TRUE(store->Quote().Modified());
}

TEST_F(QuoteItemsTest, SavingWithDuplicateTagsAsksOnceForAllOfThem) {
  const auto file = folders.Data / "quotes" / "Q1.dqf";
  const std::string saved = ReadFileText(file);
  // Column 2 is the tag. "FV-1" and "fv-1" count as the same tag, so duplicates are found ignoring
  // case.
  store->SetItemText(1, 2, "FV-1");
  store->SetItemText(2, 2, "PV-7");
  store->SetItemText(3, 2, "fv-1");
  // Answering No cancels the save: the file is unchanged and the quote stays modified.
  dialogs.Answer(xDialogButton::No);
  store->SaveQuote();
  EXPECT_EQ(ReadFileText(file), saved);
  EXPECT_TRUE(store->Quote().Modified());
  dialogs.Answer(xDialogButton::Yes);
  store->SaveQuote();
  EXPECT_FALSE(store->Quote().Modified());
  EXPECT_NE(ReadFileText(file).find("PV-7"), std::string::npos);
  // One question lists each shared tag with its item numbers. The tag is written as it first
  // appears.
  const std::string question = "Warning: Items share a tag:\nFV-1: items 1 and 3\nSave the quote anyway?";
  EXPECT_THAT(dialogs.Take(), ElementsAre(question, question));
  // Distinct tags save without a question.
  store->SetItemText(3, 2, "FV-3");
  store->SaveQuote();
  EXPECT_FALSE(store->Quote().Modified());
  EXPECT_THAT(dialogs.Take(), ElementsAre());
}

TEST_F(QuoteItemsTest, CutRemovesAndPastesElsewhere) {
  // Cut removes row 2 at once and keeps it for pasting.
  store->CutItems({2});
  EXPECT_THAT(Descriptions(), ElementsAre("one", "three"));
  store->PasteItems();
  EXPECT_THAT(Descriptions(), ElementsAre("one", "three", "two"));
}

TEST_F(QuoteItemsTest, DeleteAsksAndAnEmptiedQuoteGetsADefaultItem) {
  dialogs.Answer(xDialogButton::No);
  // Answering No keeps all three rows.
  store->DeleteItemsAsked({1});
  EXPECT_EQ(store->Items().size(), 3u);
  dialogs.Answer(xDialogButton::Yes);
  store->DeleteItemsAsked({1, 2, 3});
  EXPECT_THAT(dialogs.Take(),
              ElementsAre("Confirmation: Are you sure you want to delete the selected items?",
                          "Confirmation: Are you sure you want to delete the selected items?"));
  // Deleting every row leaves one new default item, whose description is empty.
  EXPECT_THAT(Descriptions(), ElementsAre(""));
}

// One drag: the 1-based from and to rows and the expected order of descriptions afterwards.
struct MoveCase {
  const char* name;
  int from, to;
  std::vector<std::string> order;
};

class QuoteMoveTest : public QuoteItemsTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(QuoteMoveTest, ADraggedRowTakesItsNewPlace) {
  // Rows are 1-based. Example: from 3 to 1 takes "three" out and inserts it first, giving three,
  // one, two.
  store->MoveItem(GetParam().from, GetParam().to);
  EXPECT_EQ(Descriptions(), GetParam().order);
  std::vector<std::string> numbers;
  for (const xItemRow& row : store->Items()) numbers.push_back(row.Cells[0]);
  // Column 0 holds the row number. It is renumbered 1, 2, 3 after every move.
  EXPECT_THAT(numbers, ElementsAre("1", "2", "3"));
  // The document still has exactly three item elements, so the move neither copied nor lost an
  // item.
  EXPECT_EQ(store->Quote().QuoteElement().child("items").select_nodes("item").size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Rows, QuoteMoveTest,
                         ::testing::Values(MoveCase{"LastToFirst", 3, 1, {"three", "one", "two"}},
                                           MoveCase{"FirstToLast", 1, 3, {"two", "three", "one"}},
                                           MoveCase{"Down", 1, 2, {"two", "one", "three"}},
                                           MoveCase{"Up", 3, 2, {"one", "three", "two"}},
                                           MoveCase{"Nowhere", 2, 2, {"one", "two", "three"}}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(QuoteItemsTest, PdfOptionsComeFromTheTopRowAndGoToEverySelectedRow) {
  // Items() is 0-based, so index 1 is row 2.
  WritePdfOptions(store->Items()[1].Item, PdfOption::Valve | PdfOption::Trim);
  // Options are read from the lowest-numbered selected row, here row 2, whatever order the rows
  // are listed in.
  EXPECT_EQ(store->PdfOptionsOf({3, 2}), PdfOption::Valve | PdfOption::Trim);
  // The options are written to every selected row. The column shows the set flags joined by " | ".
  store->SetPdfOptions({2, 3}, PdfOption::Actuator | PdfOption::SpecSheet);
  EXPECT_EQ(store->Items()[1].Cells[ItemColumn::PdfOptions], "Actuator | SpecSheet");
  EXPECT_EQ(store->Items()[2].Cells[ItemColumn::PdfOptions], "Actuator | SpecSheet");
  // Row 1 is not selected, so it keeps its own options.
  EXPECT_EQ(store->Items()[0].Cells[ItemColumn::PdfOptions], "Valve");
  // Each flag is stored as a true or false child of pdfoptions. Trim was cleared on row 3.
  EXPECT_EQ(ReadChildText(store->Items()[2].Item.child("pdfoptions"), "trim"), "false");
}

TEST_F(QuoteItemsTest, DescriptionAndTagAreTheOnlyEditableTexts) {
  store->SetItemText(2, 2, "FV-101");
  // Only columns 1 and 2 take text. An edit to column 3 is ignored.
  store->SetItemText(2, 3, "ignored");
  EXPECT_EQ(ReadChildText(store->Items()[1].Item, "tag"), "FV-101");
  EXPECT_EQ(store->Items()[1].Cells[2], "FV-101");
  EXPECT_EQ(store->Items()[1].Cells[ItemColumn::Fluid], "Unselected");
}

TEST_F(QuoteItemsTest, DefaultItemErrorsLeaveTheQuoteUnchanged) {
  // The template is missing, then empty, then has no item element. Each NewItem reports its own
  // error.
  std::filesystem::remove(folders.Program / "defaultitem.xml");
  store->NewItem();
  WriteFileText(folders.Program / "defaultitem.xml", "");
  store->NewItem();
  WriteFileText(folders.Program / "defaultitem.xml", "<xml><notanitem/></xml>");
  store->NewItem();
  EXPECT_THAT(dialogs.Take(),
              ElementsAre("Error: Error finding default file.", "Error: Error with default file.",
                          "Error: Error with default file."));
  // None of the three failures adds a row or marks the quote as changed.
  EXPECT_EQ(store->Items().size(), 3u);
  EXPECT_FALSE(store->Quote().Modified());
}

TEST_F(QuoteItemsTest, NewItemsComeFromTheUsersOwnTemplateFirst) {
  // The user's own template is kept in the data folder; without one, the
  // program folder's is used: the shipped one, or the one an older version
  // saved over it where the program folder is the user's.
  const auto own = folders.Data / "defaultitem.xml";
  const auto program = folders.Program / "defaultitem.xml";
  // Loads the shipped template, puts the given description in its item, and saves it to the given
  // file. The ASSERT there only leaves the lambda, not the test.
  const auto write = [](const std::filesystem::path& file, const char* description) {
    pugi::xml_document doc;
    ASSERT_TRUE(LoadXmlFile(std::filesystem::path(DORVIK_BIN_DIR) / "defaultitem.xml", doc));
    WriteText(doc.document_element().child("item").child("description"), description);
    SaveXmlFile(doc, file);
  };
  struct Case {
    const char* name;
    const char* own;      ///< null: the user has none
    const char* program;  ///< null: the shipped template
    const char* made;     ///< the new item's description
  };
  const Case cases[] = {
      {"the shipped template", nullptr, nullptr, ""},
      {"an older version's save in the program folder", nullptr, "older save", "older save"},
      {"the user's own", "own save", "older save", "own save"},
  };
  // The cases run in order and share the folders. The program-folder file written in the second
  // case is still there in the third.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The data-folder template is removed every round, so only the current case's own template can
    // count.
    std::filesystem::remove(own);
    if (c.own) write(own, c.own);
    if (c.program) write(program, c.program);
    store->NewItem();
    // The data-folder template wins whenever it exists. Otherwise the program folder's template is
    // used.
    EXPECT_EQ(ReadChildText(store->Items().back().Item, "description"), c.made);
  }
  EXPECT_THAT(dialogs.Take(), IsEmpty());
}

TEST_F(QuoteItemsTest, EditItemReloadsWhatTheWizardSaved) {
  // The callback receives the item node of row 2. What it saves inside the call is kept.
  store->EditItem(2, [&](pugi::xml_node item) {
    WriteText(FindOrAddChild(item, "description"), "sized");
    store->SaveQuote();
    WriteText(FindOrAddChild(item, "tag"), "not saved");
  });
  // The quote is reloaded from its file after the callback, so the tag written after the save is
  // lost.
  EXPECT_THAT(Descriptions(), ElementsAre("one", "sized", "three"));
  EXPECT_EQ(store->Items()[1].Cells[2], "");
  EXPECT_FALSE(store->Quote().Modified());
  // CurrentRow is 0-based, so 1 is the edited row 2.
  EXPECT_EQ(store->CurrentRow(), 1);
}

TEST_F(QuoteItemsTest, EditItemAsksFirstWhenTheQuoteIsModified) {
  store->SetItemText(1, 1, "changed");
  bool opened = false;
  // With unsaved changes, EditItem asks first. Answering Cancel means the callback is never run.
  dialogs.Answer(xDialogButton::Cancel);
  store->EditItem(1, [&](pugi::xml_node) { opened = true; });
  EXPECT_FALSE(opened);
  // Answering Save writes the change, then runs the callback.
  dialogs.Answer(xDialogButton::Save);
  store->EditItem(1, [&](pugi::xml_node) { opened = true; });
  EXPECT_TRUE(opened);
  EXPECT_THAT(
      dialogs.Take(),
      ElementsAre(
          "Confirmation: The current quote has been modified.  Do you want to save the changes?",
          "Confirmation: The current quote has been modified.  Do you want to save the changes?"));
  EXPECT_THAT(Descriptions(), ElementsAre("changed", "two", "three"));
}

TEST_F(QuoteItemsTest, AFailingWizardIsReportedAndTheQuoteReloaded) {
  // The callback throws halfway through an edit.
  store->EditItem(1, [](pugi::xml_node item) {
    WriteText(FindOrAddChild(item, "description"), "half done");
    throw xError("Error loading page: no such page");
  });
  // The exception is caught and only a general error is shown. The quote is reloaded from its
  // file, so "half done" is lost.
  EXPECT_THAT(dialogs.Take(),
              ElementsAre("Error: An error has occured.  The program cannot continue."));
  EXPECT_THAT(Descriptions(), ElementsAre("one", "two", "three"));
  EXPECT_TRUE(store->EditEnabled());
}

TEST_F(QuoteItemsTest, AQuoteWrittenWithCommasReadsUnderPoints) {
  // Comma separator and a day/month/year date format.
  SetFormatSettings({',', "%d/%m/%Y"});
  const auto item = store->Items()[0].Item;
  // WriteFloat uses the current separator, so 85.5 is written as "85,5".
  WriteFloat(FindOrAddChild(item.child("process"), "maxnoise"), 85.5);
  WriteText(FindOrAddChild(item, "description"), "Pump 1,5");
  store->SaveQuote();
  ASSERT_NE(ReadFileText(folders.Data / "quotes" / "Q1.dqf").find("<maxnoise>85,5</maxnoise>"),
            std::string::npos);

  // Switching to points before reopening makes the file's numbers foreign to the user's format.
  SetFormatSettings({'.', "%d/%m/%Y"});
  // Selecting the customer and then the quote reloads it from the file.
  store->SelectNode(Customer("Acme"));
  store->SelectNode(QuoteNode("Acme", "Q1"));
  const auto process = store->Items()[0].Item.child("process");
  EXPECT_DOUBLE_EQ(ReadChildFloat(process, "maxnoise"), 85.5);
  // The number is read back as 85.5. A text containing letters keeps its comma.
  EXPECT_EQ(store->Items()[0].Cells[1], "Pump 1,5") << "texts with letters are left alone";
  // Converting the numbers counts as a change, even though no dialog was shown.
  EXPECT_TRUE(store->Quote().Modified()) << "localising changed the document";
  EXPECT_THAT(dialogs.Take(), IsEmpty());
}

TEST_F(QuoteItemsTest, TheDefaultItemTemplateIsLocalised) {
  SetFormatSettings({',', "%d/%m/%Y"});
  store->NewItem();
  // Index 3 is the new fourth row. Its template number takes the comma separator.
  EXPECT_EQ(ReadChildText(store->Items()[3].Item.child("process"), "atmpressure"), "1,01325");
}

TEST_F(QuoteItemsTest, ARenamedCustomerReachesItsQuoteFileWhenOpened) {
  store->SelectNode(store->Root());
  EXPECT_TRUE(store->RenameCustomer(CustomerEntry("Acme"), "Acme Mining"));
  // On opening, the quote file's customer element is updated to the new name, which marks the
  // quote as changed.
  store->SelectNode(QuoteNode("Acme Mining", "Q1"));
  EXPECT_EQ(ReadChildText(store->Quote().QuoteElement(), "customer"), "Acme Mining");
  EXPECT_EQ(store->ListHeader(), "  Acme Mining - Q1");
  EXPECT_TRUE(store->Quote().Modified());
}

TEST_F(QuoteStoreTest, AReferenceIsKeptWhileItsFileCannotBeChecked) {
  Start();
  AddCustomer("Acme");
  // A folder that cannot be looked into: the file may well be there.
  std::filesystem::create_symlink("loop", folders.Data / "loop");
  // Overwrites the store's index on disk with one reference through the loop, then restarts.
  WriteFileText(store->IndexFile(), "<xml><customer><name>Acme</name><quote><number>Q9</number>"
                                    "<file>" + (folders.Data / "loop" / "Q9.dqf").string() +
                                    "</file></quote></customer></xml>");
  dialogs.Take();
  Start();
  // An uncheckable reference is kept as written, without any dialog.
  EXPECT_THAT(dialogs.Take(), IsEmpty());
  EXPECT_NE(QuoteNode("Acme", "Q9"), nullptr);
  EXPECT_THAT(IndexFiles(), ElementsAre((folders.Data / "loop" / "Q9.dqf").string()));
}

TEST_F(QuoteStoreTest, AMovedDataFolderStillFindsItsQuotes) {
  Start();
  AddCustomer("Acme");
  AddQuote("Acme", "Q1");
  store->SaveQuote();
  // The index as a data folder restored from another place leaves it: one
  // absolute path that no longer exists, one path relative to the data folder.
  WriteFileText(folders.Data / "quotes" / "Q2.dqf",
                "<xml><quote><number>Q2</number><date>40700</date><items/></quote></xml>");
  // Q1 points to an absolute path that no longer exists. Q2 points to a path relative to the data
  // folder.
  WriteFileText(store->IndexFile(),
                "<xml><customer><name>Acme</name>"
                "<quote><number>Q1</number><file>/old/home/Pelmar/Dorvik/quotes/Q1.dqf</file>"
                "</quote><quote><number>Q2</number><file>quotes/Q2.dqf</file></quote>"
                "</customer></xml>");
  dialogs.Take();
  Start();
  EXPECT_THAT(dialogs.Take(), IsEmpty());
  ASSERT_NE(QuoteNode("Acme", "Q1"), nullptr);
  ASSERT_NE(QuoteNode("Acme", "Q2"), nullptr);
  const auto moved = std::filesystem::absolute(folders.Data / "quotes" / "Q1.dqf").lexically_normal();
  // Q1 is found in this data folder's quotes subfolder and is stored as an absolute, normalised
  // path. The relative Q2 path is kept as written.
  EXPECT_THAT(IndexFiles(), ElementsAre(moved.string(), "quotes/Q2.dqf"));
  EXPECT_NE(Index(store->IndexFile()).find(moved.string()), std::string::npos)
      << "the found path is saved at once";
  store->SelectNode(QuoteNode("Acme", "Q2"));
  // The relative path is resolved against the data folder, so Q2 opens.
  EXPECT_TRUE(store->Quote().Loaded());
  EXPECT_EQ(store->HeaderTexts()[0], "Q2");
}

TEST_F(QuoteStoreTest, AnIndexThatCannotBeReadIsLeftAloneAndNeverOverwritten) {
  // A looping link stands for any index that exists but cannot be opened
  // (permissions, a disk error); a folder is the other case.
  const struct {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    const char* reason;
  } cases[] = {
      {"loop", [](const auto& f) { std::filesystem::create_symlink(f.filename(), f); },
       "the path is a loop of symbolic links."},
      {"folder", [](const auto& f) { std::filesystem::create_directories(f / "inside"); },
       "this is a folder, not a file."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the previous case's link or folder.
    std::filesystem::remove_all(folders.Data / "projman.xml");
    c.make(folders.Data / "projman.xml");
    Start();
    const std::string message = "The quote index " + (folders.Data / "projman.xml").string() +
                                " cannot be read: " + c.reason +
                                "  It is left as it is, and no change is saved to it.";
    // The index is not renamed aside and is not replaced.
    EXPECT_THAT(dialogs.Take(), ElementsAre("Error: " + message));
    dialogs.Type("Acme");
    // Adding a customer needs the index to be saved, so it throws. CloseStore only reports the
    // same message again.
    EXPECT_THROW(store->NewCustomer(), xError);
    store->CloseStore();
    EXPECT_THAT(dialogs.Take(), ElementsAre("Input: New Customer | Please enter the customer "
                                            "name | New Customer",
                                            "Error: " + message));
    EXPECT_FALSE(std::filesystem::exists(folders.Data / "projman.xml.damaged"));
    std::error_code error;
    // The error_code overload keeps the looping link from throwing here.
    EXPECT_FALSE(std::filesystem::is_regular_file(folders.Data / "projman.xml", error));
  }
}

/// Lets no file grow beyond `bytes` for the life of the object, as a full
/// disk would.
class FileSizeLimit {
 public:
  // Sets only the soft limit and keeps the hard one. SIGXFSZ is ignored, so writing past the limit
  // fails with an error instead of ending the process.
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    previous_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // Restores the limit and the previous signal handler.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit old_{};
  sighandler_t previous_ = nullptr;
};

TEST_F(QuoteStoreTest, NewQuoteOnAFullDiskLeavesNoEmptyFile) {
  Start();
  AddCustomer("Acme");
  const std::string index = Index(store->IndexFile());
  dialogs.Take();
  {
    // A limit of 0 lets no write grow any file. The scope ends the limit before the checks and the
    // fixture's teardown run.
    const FileSizeLimit full(0);
    AddQuote("Acme", "Q1");
  }
  EXPECT_THAT(dialogs.Take(), ElementsAre("Input: New Quote | Please enter the quote number | "
                                          "New Quote",
                                          "Information: Error creating file."));
  // The failed creation leaves no empty file behind and does not touch the index.
  EXPECT_TRUE(std::filesystem::is_empty(folders.Data / "quotes"));
  EXPECT_EQ(Index(store->IndexFile()), index);
}

TEST_F(QuoteStoreTest, ADayNumberBeyondTheCalendarIsADateFormatError) {
  Start();
  AddCustomer("Acme");
  AddQuote("Acme", "Q1");
  // Text that reads as a number, but far beyond any day number a calendar date can have.
  store->SetHeaderField(4, "1E300");
  store->SaveQuote();
  store->SelectNode(Customer("Acme"));
  // The quote list shows the stored text unconverted.
  EXPECT_EQ(store->QuoteList()[0].Columns[3], "1E300") << "shown as it stands";
  dialogs.Take();
  store->SelectNode(QuoteNode("Acme", "Q1"));
  // Opening reports a date format error and shows today, as it does for text that is not a number.
  EXPECT_THAT(dialogs.Take(), ElementsAre("Error: Error with date format."));
  EXPECT_EQ(store->HeaderDate(), DayNumberToday());
}


TEST_F(QuoteStoreTest, TheShippedExamplesOpenWithoutErrors) {
  // Each example is copied from the source tree into the quotes folder. It is then imported on a
  // freshly started store.
  for (const char* name : {"sample_quote.dqf", "orbit-chemicals-Q-2024-017.dqf"}) {
    SCOPED_TRACE(name);
    const auto file = folders.Data / "quotes" / name;
    std::filesystem::copy_file(std::filesystem::path(DORVIK_SOURCE_DIR) / "examples" / name, file);
    Start();
    dialogs.Choose(file.string());
    store->ImportQuotes();
    ASSERT_TRUE(store->Quote().Loaded());
    EXPECT_THAT(dialogs.Take(), ElementsAre("Open: Import Quotes | Dorvik Quote File|*.dqf"));
    // Each import must load the quote with at least one item, and show only the open dialog.
    EXPECT_FALSE(store->ItemsEmpty());
  }
}
