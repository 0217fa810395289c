// The sizing wizard's navigation, close question and item upkeep, with pages
// that stand in for the real ones.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <set>

#include "ScriptedDialogs.h"
#include "TempFolder.h"
#include "platform/uErrors.h"
#include "platform/uProgramFolders.h"
#include "platform/uXmlFile.h"
#include "item/uDefaultItemFile.h"
#include "item/uItemDocument.h"
#include "wizard/uPageSequence.h"
#include "wizard/uSizingWizard.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

/// What the stand-in pages did.
struct PageLog {
  // Page classes whose SaveData ran, in call order; tests compare it with the page sequence to see
  // which pages were saved when the user left them or closed.
  std::vector<std::string> saved;
  // Page classes whose OnDestroy ran; it stays empty when a new page cannot be made, which shows
  // the page the user was on was kept.
  std::vector<std::string> destroyed;
};

/// A page that follows the item's page sequence and can refuse to move on.
class StandInPage : public xPage {
 public:
  // With refuse set, OnNext writes 1 into Action instead of calling xPage::OnNext. The tests read
  // this as a refusal: GoNext and GoTo then leave this page current.
  StandInPage(const xPageArgs& args, std::string pageClass, PageLog& log, bool refuse)
      : xPage(args), pageClass_(std::move(pageClass)), log_(log), refuse_(refuse) {}
  void SaveData() override { log_.saved.push_back(pageClass_); }
  void OnNext(int& Action) override {
    if (refuse_) {
      Action = 1;
      return;
    }
    // A page that accepts defers to xPage's own OnNext, so the wizard's ordinary path for leaving
    // a page is what runs.
    xPage::OnNext(Action);
  }
  void OnDestroy() override { log_.destroyed.push_back(pageClass_); }
  // Reports the public edited flag; the close tests set it through CurrentPage so that CloseQuery
  // has a reason to ask its question.
  bool Edited() const override { return edited; }
  /// As if the user had typed into a control.
  bool edited = false;

 private:
  std::string pageClass_;
  PageLog& log_;
  bool refuse_;
};

class StandInFactory : public xPageFactory {
 public:
  // Throws for classes in missing before anything is made or counted. Otherwise it makes the page
  // and wires it from PageSequence for the item's phase and trim, so its number and neighbours
  // follow the real order.
  std::unique_ptr<xPage> CreatePage(const std::string& pageClass, const xPageArgs& args) override {
    if (missing.count(pageClass))
      throw xError("The " + PageHeading(pageClass) + " page is not available.");
    auto page = std::make_unique<StandInPage>(args, pageClass, log, refusing.count(pageClass) > 0);
    const auto process = args.Item.child("process");
    const auto sequence = PageSequence(ReadChildText(process, "phase"), HasMultiStageTrim(process));
    // The page's number is its index in the sequence, and pPage and nPage are the classes on
    // either side. For example, TValveSpecsPage in the Liquid sequence gets number 2, pPage
    // TProcessPage_Liquid and nPage TPlatesPage.
    for (std::size_t i = 0; i < sequence.size(); ++i) {
      if (sequence[i] != pageClass) continue;
      page->number = static_cast<int>(i);
      if (i > 0) page->pPage = sequence[i - 1];
      if (i + 1 < sequence.size()) page->nPage = sequence[i + 1];
    }
    // The first page has no pPage and the last (TPriceBuildUpPage) has no nPage, so Back is off on
    // the first page and Next is off on the last.
    page->pPageEnabled = !page->pPage.empty();
    page->nPageEnabled = !page->nPage.empty();
    // Counts only pages actually made, so a test can tell whether a GoTo built a new page or kept
    // the current one.
    ++created;
    return page;
  }
  PageLog log;
  // Page classes whose creation throws, as if the page could not be loaded.
  std::set<std::string> missing;
  // Page classes made with refuse set, so the wizard cannot move away from them.
  std::set<std::string> refusing;
  int created = 0;
};

/// The message of the xError that `action` throws.
std::string FailureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const xError& error) {
    return error.what();
  }
  return "(no failure)";
}

// A Liquid item that has reached only one page, so the wizard opens with a single navigation
// button.
constexpr const char* kLiquidItem = R"(<item><process><phase>Liquid</phase>
  <management><pagecount>1</pagecount></management></process></item>)";

class WizardTest : public ::testing::Test {
 protected:
  void Load(const char* item) { ASSERT_TRUE(document.load_string(item)); }
  // Builds a wizard over the loaded item with no parent and default units. Its save callback only
  // counts calls, so saves shows how often the wizard asked for the item to be written.
  xSizingWizard& Open() {
    wizard = std::make_unique<xSizingWizard>(document.child("item"), nullptr, xUnits{}, dialogs,
                                             factory, [this] { ++saves; });
    wizard->Open();
    return *wizard;
  }
  std::vector<std::string> Captions() {
    std::vector<std::string> captions;
    // The captions are the page headings, one per button, in button order.
    for (const auto& button : wizard->Navigation().Buttons()) captions.push_back(button.Caption);
    return captions;
  }
  std::vector<std::string> Classes() {
    std::vector<std::string> classes;
    for (const auto& button : wizard->Navigation().Buttons()) classes.push_back(button.PageClass);
    return classes;
  }
  // The pages reached, as the wizard records them in the item under management/pagecount; tests
  // check that it tracks the button count.
  int PageCount() {
    return static_cast<int>(
        ReadChildInteger(document.child("item").child("process").child("management"), "pagecount"));
  }

  // The wizard works on this document's item node, so whatever it writes there (pagecount,
  // trimreset, incomplete, pageleft) can be read back here.
  pugi::xml_document document;
  // Tests set the reply to the next question with Answer, and read the questions asked from Log.
  xScriptedDialogs dialogs;
  StandInFactory factory;
  std::unique_ptr<xSizingWizard> wizard;
  int saves = 0;
};

}  // namespace

// ---------------------------------------------------------------- sequence

struct SequenceCase {
  // Used as the test-name suffix by the name generator below.
  const char* name;
  const char* phase;
  // Whether the process has multi-stage trim, which adds TTrimDesignPage to the sequence.
  bool trim;
  std::vector<std::string> pages;
};

class PageSequenceTest : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(PageSequenceTest, FollowsThePhaseAndTheTrim) {
  // PageSequence maps a phase and the trim flag to the ordered page classes.
  EXPECT_EQ(PageSequence(GetParam().phase, GetParam().trim), GetParam().pages);
}

// "Two Phase" maps to the TwoPhase classes. With trim, TTrimDesignPage sits between the actuator
// and spec sheet pages. An unknown phase yields only the first page, even with trim set.
INSTANTIATE_TEST_SUITE_P(
    Phases, PageSequenceTest,
    ::testing::Values(SequenceCase{"Liquid",
                                   "Liquid",
                                   false,
                                   {"TAnalysisTypePage", "TProcessPage_Liquid", "TValveSpecsPage",
                                    "TPlatesPage", "TResultsPage_Liquid", "TActuatorPage",
                                    "TSpecSheetPage", "TPriceBuildUpPage"}},
                      SequenceCase{"GasWithTrim",
                                   "Gas",
                                   true,
                                   {"TAnalysisTypePage", "TProcessPage_Gas", "TValveSpecsPage",
                                    "TPlatesPage", "TResultsPage_Gas", "TActuatorPage",
                                    "TTrimDesignPage", "TSpecSheetPage", "TPriceBuildUpPage"}},
                      SequenceCase{"TwoPhase",
                                   "Two Phase",
                                   false,
                                   {"TAnalysisTypePage", "TProcessPage_TwoPhase", "TValveSpecsPage",
                                    "TPlatesPage", "TResultsPage_TwoPhase", "TActuatorPage",
                                    "TSpecSheetPage", "TPriceBuildUpPage"}},
                      SequenceCase{"UnknownPhase", "Slurry", true, {"TAnalysisTypePage"}}),
    [](const auto& row) { return std::string(row.param.name); });

struct RebuildCase {
  const char* name;
  const char* item;
  // Headings of the buttons NavigationPages rebuilds from the item, in order.
  std::vector<std::string> headings;
};

class RebuildTest : public ::testing::TestWithParam<RebuildCase> {};

TEST_P(RebuildTest, ButtonsReachThePageCount) {
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(GetParam().item));
  std::vector<std::string> headings;
  // NavigationPages takes the first pagecount classes of the item's sequence, but never fewer than
  // one nor more than the sequence holds. For example, pagecount 12 on a Liquid item stops at its
  // eight pages, and a missing pagecount gives one.
  for (const auto& page : NavigationPages(document.child("item")))
    headings.push_back(PageHeading(page));
  EXPECT_EQ(headings, GetParam().headings);
}

INSTANTIATE_TEST_SUITE_P(
    Items, RebuildTest,
    ::testing::Values(
        RebuildCase{"NewItem", kLiquidItem, {"Analysis Type"}},
        RebuildCase{"SevenWithZZTrim",
                    "<item><process><phase>Gas</phase><zztrim>true</zztrim>"
                    "<management><pagecount>7</pagecount></management></process></item>",
                    {"Analysis Type", "Process Details", "Valve Specification", "Downstream Plates",
                     "Valve Results", "Actuator", "Trim Design"}},
        RebuildCase{"SevenWithoutTrim",
                    "<item><process><phase>Gas</phase><zztrim>false</zztrim>"
                    "<management><pagecount>7</pagecount></management></process></item>",
                    {"Analysis Type", "Process Details", "Valve Specification", "Downstream Plates",
                     "Valve Results", "Actuator", "Spec Sheet"}},
        RebuildCase{
            "BeyondTheLastPage",
            "<item><process><phase>Liquid</phase><management><pagecount>12</pagecount></management>"
            "</process></item>",
            {"Analysis Type", "Process Details", "Valve Specification", "Downstream Plates",
             "Valve Results", "Actuator", "Spec Sheet", "Price Build Up"}},
        RebuildCase{"NoPageCount",
                    "<item><process><phase>Liquid</phase></process></item>",
                    {"Analysis Type"}},
        RebuildCase{
            "UnknownPhase",
            "<item><process><phase>Slurry</phase><management><pagecount>4</pagecount></management>"
            "</process></item>",
            {"Analysis Type"}}),
    [](const auto& row) { return std::string(row.param.name); });

// When process has no phase, NavigationPages creates one, and creates it as process's first child,
// ahead of the units already there.
TEST(RebuildTest, AMissingPhaseIsCreatedFirst) {
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string("<item><process><units/></process></item>"));
  NavigationPages(document.child("item"));
  EXPECT_STREQ(document.child("item").child("process").first_child().name(), "phase");
}

// ---------------------------------------------------------------- navigation

TEST_F(WizardTest, ANewItemShowsOneButtonAndFivePagesForwardGiveFive) {
  // Each GoNext saves and destroys the page left and adds a button for the page reached. Four
  // steps from Analysis Type therefore give five buttons and a pagecount of 5.
  Load(kLiquidItem);
  Open();
  EXPECT_THAT(Captions(), ElementsAre("Analysis Type"));
  EXPECT_EQ(wizard->Heading(), "Analysis Type");
  EXPECT_FALSE(wizard->BackEnabled());
  EXPECT_TRUE(wizard->NextEnabled());
  for (int i = 0; i < 4; ++i) wizard->GoNext();
  EXPECT_THAT(Captions(), ElementsAre("Analysis Type", "Process Details", "Valve Specification",
                                      "Downstream Plates", "Valve Results"));
  EXPECT_EQ(PageCount(), 5);
  EXPECT_EQ(wizard->CurrentClass(), "TResultsPage_Liquid");
  EXPECT_EQ(wizard->Navigation().Selected(), 4);
  // ImageIndex comes from the page's number, which the factory set to the class's index in the
  // sequence.
  EXPECT_EQ(wizard->Navigation().Buttons()[4].ImageIndex, 4) << "the page's own number";
  EXPECT_THAT(factory.log.saved, ElementsAre("TAnalysisTypePage", "TProcessPage_Liquid",
                                             "TValveSpecsPage", "TPlatesPage"));
  EXPECT_THAT(factory.log.destroyed, ElementsAre("TAnalysisTypePage", "TProcessPage_Liquid",
                                                 "TValveSpecsPage", "TPlatesPage"));
}

TEST_F(WizardTest, GoingBackNeverAddsButtonsOrSaves) {
  Load(kLiquidItem);
  Open();
  wizard->GoNext();
  wizard->GoNext();
  // Cleared so that only saves made while going back are seen.
  factory.log.saved.clear();
  wizard->GoBack();
  wizard->GoBack();
  EXPECT_EQ(wizard->CurrentClass(), "TAnalysisTypePage");
  // Going back leaves the three buttons reached in place, and the pagecount stays 3 to match.
  EXPECT_EQ(wizard->Navigation().Count(), 3);
  EXPECT_EQ(wizard->Navigation().Selected(), 0);
  EXPECT_EQ(PageCount(), 3);
  EXPECT_TRUE(factory.log.saved.empty());
  wizard->GoBack();  // the first page has nowhere to go back to
  EXPECT_EQ(wizard->CurrentClass(), "TAnalysisTypePage");
}

// GoTo saves the page being left (TPlatesPage, after three GoNext calls) but keeps all four
// buttons, even though the target lies earlier.
TEST_F(WizardTest, JumpingValidatesSavesAndKeepsTheButtons) {
  Load(kLiquidItem);
  Open();
  for (int i = 0; i < 3; ++i) wizard->GoNext();
  factory.log.saved.clear();
  const int created = factory.created;
  wizard->GoTo(1);
  EXPECT_EQ(wizard->CurrentClass(), "TProcessPage_Liquid");
  EXPECT_EQ(wizard->Navigation().Selected(), 1);
  EXPECT_EQ(wizard->Navigation().Count(), 4);
  EXPECT_THAT(factory.log.saved, ElementsAre("TPlatesPage"));

  wizard->GoTo(1);  // the current page's button: validate and save, nothing more
  // Only the first jump made a page; jumping to the current page's button made none, yet it still
  // saved TProcessPage_Liquid.
  EXPECT_EQ(factory.created, created + 1);
  EXPECT_THAT(factory.log.saved, ElementsAre("TPlatesPage", "TProcessPage_Liquid"));
  EXPECT_EQ(PageCount(), 4);
}

TEST_F(WizardTest, AFailedValidationKeepsThePageAndTheButtons) {
  Load(kLiquidItem);
  // The process page refuses, so the second GoNext stays put and the buttons stay at two.
  factory.refusing = {"TProcessPage_Liquid"};
  Open();
  wizard->GoNext();
  wizard->GoNext();
  EXPECT_EQ(wizard->CurrentClass(), "TProcessPage_Liquid");
  EXPECT_EQ(wizard->Navigation().Count(), 2);
  // Going back through a button also passes through the refusing page's check, so even GoTo(0) is
  // refused.
  wizard->GoTo(0);
  EXPECT_EQ(wizard->CurrentClass(), "TProcessPage_Liquid");
  EXPECT_EQ(wizard->Navigation().Selected(), 1) << "the current page's button stays selected";
}

TEST_F(WizardTest, APageThatCannotBeMadeLeavesTheUserWhereHeWas) {
  Load(kLiquidItem);
  factory.missing = {"TProcessPage_Liquid"};
  Open();
  // The wizard puts "Error loading page: " before the factory's message. The current page,
  // heading, buttons and pagecount are unchanged, and nothing is destroyed.
  EXPECT_EQ(FailureOf([&] { wizard->GoNext(); }),
            "Error loading page: The Process Details page is not available.");
  EXPECT_EQ(wizard->CurrentClass(), "TAnalysisTypePage");
  EXPECT_EQ(wizard->Heading(), "Analysis Type");
  EXPECT_THAT(Captions(), ElementsAre("Analysis Type"));
  EXPECT_EQ(PageCount(), 1);
  EXPECT_TRUE(factory.log.destroyed.empty());
}

TEST_F(WizardTest, AResetCascadeCutsTheButtons) {
  // With edtrim true, a Gas item has eight pages reached, so all eight buttons appear on opening.
  Load(R"(<item><process><phase>Gas</phase><edtrim>true</edtrim>
    <management><pagecount>8</pagecount></management></process></item>)");
  Open();
  EXPECT_EQ(wizard->Navigation().Count(), 8);
  int changes = 0;
  wizard->Navigation().OnChanged = [&] { ++changes; };
  // Setting the valve reset on the shared management object cuts the buttons back to Valve Results
  // and the pagecount to 5. It also writes trimreset true into the item and fires the navigation's
  // OnChanged.
  wizard->Args().Management->SetValveReset(true);
  EXPECT_THAT(Captions(), ElementsAre("Analysis Type", "Process Details", "Valve Specification",
                                      "Downstream Plates", "Valve Results"));
  EXPECT_EQ(PageCount(), 5);
  EXPECT_GT(changes, 0);
  const auto management = document.child("item").child("process").child("management");
  EXPECT_EQ(ReadChildText(management, "trimreset"), "true");
  // Going forward again adds each page reached.
  wizard->GoTo(4);
  wizard->GoNext();
  EXPECT_EQ(wizard->Navigation().Count(), 6);
  EXPECT_EQ(PageCount(), 6);
}

// ---------------------------------------------------------------- closing

TEST_F(WizardTest, NothingChangedClosesWithoutAQuestion) {
  // With no page edited and the item unchanged, CloseQuery closes at once: no question is asked
  // and no save is made.
  Load(kLiquidItem);
  Open();
  EXPECT_FALSE(wizard->Changed());
  EXPECT_TRUE(wizard->CloseQuery());
  EXPECT_THAT(dialogs.Log(), ElementsAre());
  EXPECT_EQ(saves, 0);
}

TEST_F(WizardTest, CloseQuestionAnswersWhenThePageWasEdited) {
  Load(kLiquidItem);
  Open();
  static_cast<StandInPage*>(wizard->CurrentPage())->edited = true;
  // Cancel keeps the window open; the next CloseQuery asks again.
  dialogs.Answer(xDialogButton::Cancel);
  EXPECT_FALSE(wizard->CloseQuery());
  // Discard closes without saving the page or calling the save callback.
  dialogs.Answer(xDialogButton::Discard);
  EXPECT_TRUE(wizard->CloseQuery());
  EXPECT_EQ(saves, 0);
  EXPECT_TRUE(factory.log.saved.empty());
  // Save saves the current page and calls the callback once. Each of the three CloseQuery calls
  // asked the same question.
  dialogs.Answer(xDialogButton::Save);
  EXPECT_TRUE(wizard->CloseQuery());
  EXPECT_EQ(saves, 1);
  EXPECT_THAT(factory.log.saved, ElementsAre("TAnalysisTypePage"));
  EXPECT_THAT(dialogs.Log(),
              ElementsAre("Confirmation: Do you want to save the changes to the quote?",
                          "Confirmation: Do you want to save the changes to the quote?",
                          "Confirmation: Do you want to save the changes to the quote?"));
}

TEST_F(WizardTest, AChangedItemAsksUntilItIsSaved) {
  Load(kLiquidItem);
  Open();
  // GoNext raised the pagecount in the item, so the item counts as changed until it is saved.
  wizard->GoNext();  // the pages reached are part of the item
  EXPECT_TRUE(wizard->Changed());
  // After Save, Changed is false again and CloseQuery has nothing to ask.
  wizard->Save();
  EXPECT_FALSE(wizard->Changed());
  EXPECT_TRUE(wizard->CloseQuery());
  EXPECT_THAT(dialogs.Log(), ElementsAre());
}

TEST_F(WizardTest, SaveWithARefusingPageKeepsTheWindowAndWritesNothing) {
  Load(kLiquidItem);
  // The first page refuses, so answering Save runs its check and fails. CloseQuery keeps the
  // window open and the callback is not called.
  factory.refusing = {"TAnalysisTypePage"};
  Open();
  static_cast<StandInPage*>(wizard->CurrentPage())->edited = true;
  dialogs.Answer(xDialogButton::Save);
  EXPECT_FALSE(wizard->CloseQuery());
  EXPECT_EQ(saves, 0);
}

TEST_F(WizardTest, SaveAndCloseKeepsAHalfEnteredItemAndReopensWhereItWasLeft) {
  Load(kLiquidItem);
  factory.refusing = {"TProcessPage_Liquid"};
  Open();
  wizard->GoNext();
  ASSERT_EQ(wizard->CurrentClass(), "TProcessPage_Liquid");
  // SaveAndClose saves each page left and the current one and calls the callback once. It also
  // marks the item incomplete and records the current class as pageleft.
  wizard->SaveAndClose();  // the page's checks would refuse, but are not run
  EXPECT_EQ(saves, 1);
  EXPECT_THAT(factory.log.saved, ElementsAre("TAnalysisTypePage", "TProcessPage_Liquid"));
  const auto management = document.child("item").child("process").child("management");
  EXPECT_EQ(ReadChildText(management, "incomplete"), "true");
  EXPECT_EQ(ReadChildText(management, "pageleft"), "TProcessPage_Liquid");

  wizard.reset();
  // Opening an incomplete item goes straight to pageleft and selects its button, and this does not
  // count as a change.
  Open();
  EXPECT_EQ(wizard->CurrentClass(), "TProcessPage_Liquid");
  EXPECT_EQ(wizard->Navigation().Selected(), 1);
  EXPECT_FALSE(wizard->Changed()) << "returning to the page is no change";

  // Saved through the close question once the page accepts its input, the item is whole again.
  factory.refusing.clear();
  // management still refers to this document, so it shows what the save through CloseQuery
  // removed.
  wizard.reset();
  Open();
  static_cast<StandInPage*>(wizard->CurrentPage())->edited = true;
  dialogs.Answer(xDialogButton::Save);
  // With the page now accepting, saving through the close question removes incomplete and
  // pageleft, so the next opening starts on the first page.
  EXPECT_TRUE(wizard->CloseQuery());
  EXPECT_FALSE(management.child("incomplete"));
  EXPECT_FALSE(management.child("pageleft"));
  wizard.reset();
  Open();
  EXPECT_EQ(wizard->CurrentClass(), "TAnalysisTypePage");
}

TEST_F(WizardTest, APageLeftThatIsNoLongerReachedOpensTheFirstPage) {
  const struct {
    const char* name;
    const char* item;
  } cases[] = {
      {"beyond the pages reached",
       R"(<item><process><phase>Liquid</phase><management><pagecount>2</pagecount>
          <incomplete>true</incomplete><pageleft>TValveSpecsPage</pageleft></management>
          </process></item>)"},
      {"not a page",
       R"(<item><process><phase>Liquid</phase><management><pagecount>2</pagecount>
          <incomplete>true</incomplete><pageleft>TNoSuchPage</pageleft></management>
          </process></item>)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each pass reloads the document and Open replaces the wizard, so the cases do not see each
    // other's state.
    Load(c.item);
    Open();
    EXPECT_EQ(wizard->CurrentClass(), "TAnalysisTypePage");
    EXPECT_EQ(wizard->Navigation().Selected(), 0);
  }
  // A page left that fails to load leaves the item on its first page too.
  Load(R"(<item><process><phase>Liquid</phase><management><pagecount>2</pagecount>
          <incomplete>true</incomplete><pageleft>TProcessPage_Liquid</pageleft></management>
          </process></item>)");
  factory.missing = {"TProcessPage_Liquid"};
  // Open does not let the load failure escape here; it falls back to the first page.
  Open();
  EXPECT_EQ(wizard->CurrentClass(), "TAnalysisTypePage");
}

// ---------------------------------------------------------------- item upkeep

TEST(UpgradeShutoffTest, OldClassTextsBecomeClassN) {
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(R"(<item><process><actuator><shutoff>ASME IV</shutoff></actuator>
    <specsheet><item24>ASME IV</item24></specsheet></process></item>)"));
  // UpgradeShutoff rewrites "ASME IV" to "Class IV" in both the actuator's shutoff and the spec
  // sheet's item24.
  UpgradeShutoff(document.child("item"));
  const auto process = document.child("item").child("process");
  EXPECT_EQ(ReadChildText(process.child("actuator"), "shutoff"), "Class IV");
  EXPECT_EQ(ReadChildText(process.child("specsheet"), "item24"), "Class IV");

  ASSERT_TRUE(document.load_string(R"(<item><process><actuator><shutoff>ASME VI</shutoff></actuator>
    <specsheet><item24>something else</item24></specsheet></process></item>)"));
  // An item24 that does not hold the old shutoff text is left as it was.
  UpgradeShutoff(document.child("item"));
  EXPECT_EQ(ReadChildText(document.child("item").child("process").child("specsheet"), "item24"),
            "something else");

  ASSERT_TRUE(document.load_string(
      "<item><process><actuator><shutoff>Class V</shutoff></actuator></process></item>"));
  // A shutoff already written as Class V is unchanged.
  UpgradeShutoff(document.child("item"));
  EXPECT_EQ(ReadChildText(document.child("item").child("process").child("actuator"), "shutoff"),
            "Class V");
}

class EngineeringUserTest : public ::testing::Test {
 protected:
  // The computer column compares with NOCASE, so 'shared' and 'SHARED' are two rows for one name.
  // This gives the test a computer that is listed twice.
  void SetUp() override {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    const char* sql =
        "CREATE TABLE EngUsers (ID INTEGER PRIMARY KEY, computer TEXT COLLATE NOCASE NOT NULL);"
        "INSERT INTO EngUsers (computer) VALUES ('design-01');"
        "INSERT INTO EngUsers (computer) VALUES ('shared');"
        "INSERT INTO EngUsers (computer) VALUES ('SHARED');";
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  xTempFolder temp;
  std::filesystem::path file = temp / "users.db";
};

TEST_F(EngineeringUserTest, ExactlyOneRowMakesAnEngineeringUser) {
  xDBConnection connection(file.string());
  // A computer is an engineering user only when exactly one row matches, compared without case.
  // Two rows, no row or an empty name all give false.
  EXPECT_TRUE(IsEngineeringUser(connection, "design-01"));
  EXPECT_TRUE(IsEngineeringUser(connection, "DESIGN-01"));
  EXPECT_FALSE(IsEngineeringUser(connection, "shared")) << "listed twice";
  EXPECT_FALSE(IsEngineeringUser(connection, "office-7"));
  EXPECT_FALSE(IsEngineeringUser(connection, ""));
}

TEST(EngineeringUserShippedTest, TheShippedTableIsEmpty) {
  xDBConnection connection(std::string(DORVIK_BIN_DIR) + "/dorvik.db");
  // The database shipped beside the binaries lists no computers, so the machine running the tests
  // is never an engineering user.
  EXPECT_FALSE(IsEngineeringUser(connection, ComputerName()));
}

/// The program folder as installed, holding the shipped template, and a data
/// folder the first save has to make.
class SaveAsDefaultTest : public testing::Test {
 protected:
  // The program folder gets a copy of the shipped template; the data folder is not made, so the
  // first save must create it.
  void SetUp() override {
    std::filesystem::create_directories(program_);
    std::filesystem::copy_file(kShipped, program_ / "defaultitem.xml");
  }
  /// The template with its item's description set: the description is no
  /// setting, so a save keeps it and shows which template the save started from.
  static void WriteTemplate(const std::filesystem::path& file, const std::string& description) {
    pugi::xml_document doc;
    ASSERT_TRUE(LoadXmlFile(kShipped, doc));
    WriteText(doc.document_element().child("item").child("description"), description);
    SaveXmlFile(doc, file);
  }
  // SaveAsDefaultItem starts from a template in the program or data folder and writes the result
  // into the data folder.
  void Save(pugi::xml_node item) { SaveAsDefaultItem(item, program_, data_); }
  // EXPECT rather than ASSERT because the helper returns a node; a failed load leaves an empty
  // node and the checks that follow fail.
  pugi::xml_node Saved(pugi::xml_document& doc) {
    EXPECT_TRUE(LoadXmlFile(data_ / "defaultitem.xml", doc));
    return doc.document_element().child("item");
  }

  inline static const std::filesystem::path kShipped =
      std::filesystem::path(DORVIK_BIN_DIR) / "defaultitem.xml";
  xTempFolder temp_;
  const std::filesystem::path program_ = temp_ / "program";
  const std::filesystem::path data_ = temp_ / "data";
};

TEST_F(SaveAsDefaultTest, CopiesTheSettingsAndNothingElse) {
  pugi::xml_document item;
  ASSERT_TRUE(item.load_string(R"(<item><description>Feed pump</description>
    <process><phase>Gas</phase><maxnoise>80</maxnoise>
      <units><temp>°F</temp><rho>lb/ft³</rho><flow><liquid>US gpm</liquid><gas>SCFH</gas></flow></units>
      <conditions number="1"><condition><title>Design</title></condition></conditions>
      <fluid><gas><name>Air</name></gas></fluid>
      <actuator><shutoff>Class VI</shutoff></actuator>
    </process>
    <pdfoptions><valve>false</valve><actuator>true</actuator><trim>false</trim><specsheet>true</specsheet></pdfoptions>
    </item>)"));
  // Settings (phase, maxnoise, units, actuator shutoff, pdfoptions) are copied. Settings the item
  // lacks, such as units/vc and actuator/psupply, are written empty. The description, conditions
  // and fluid are not carried over, and the pagecount reads 1.
  Save(item.child("item"));

  pugi::xml_document saved;
  const auto target = Saved(saved);
  const auto process = target.child("process");
  EXPECT_EQ(ReadChildText(process, "phase"), "Gas");
  EXPECT_EQ(ReadChildText(process, "maxnoise"), "80");
  EXPECT_EQ(ReadChildText(process.child("units"), "temp"), "°F");
  EXPECT_EQ(ReadChildText(process.child("units").child("flow"), "gas"), "SCFH");
  EXPECT_EQ(ReadChildText(process.child("units"), "vc"), "")
      << "missing in the item: written empty";
  EXPECT_EQ(ReadChildText(process.child("actuator"), "shutoff"), "Class VI");
  EXPECT_EQ(ReadChildText(process.child("actuator"), "psupply"), "");
  EXPECT_EQ(ReadChildText(target.child("pdfoptions"), "actuator"), "true");
  EXPECT_EQ(ReadChildText(target, "description"), "") << "not a setting";
  EXPECT_FALSE(process.child("conditions"));
  EXPECT_FALSE(process.child("fluid"));
  EXPECT_EQ(ReadChildText(process.child("management"), "pagecount"), "1");
  EXPECT_EQ(ReadFileText(program_ / "defaultitem.xml"), ReadFileText(kShipped))
      << "the shipped template is never written";
}

TEST_F(SaveAsDefaultTest, StartsFromTheTemplateNewItemsAreMadeFrom) {
  struct Case {
    const char* name;
    const char* own;      ///< the user's own template's description; none when null
    const char* program;  ///< the program folder's; null: the shipped one
    const char* kept;     ///< the description the saved template keeps
  };
  // The template is read from the data folder when the user has one, otherwise from the program
  // folder. After any save it is read from the data folder, and the program folder's copy is never
  // touched.
  const Case cases[] = {
      {"first save: the shipped template", nullptr, nullptr, ""},
      {"an older version saved over the program folder's", nullptr, "older save", "older save"},
      {"the user's own comes first", "own save", "older save", "own save"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts without a data folder, so only the own-template case has one before
    // saving.
    std::filesystem::remove_all(data_);
    if (c.own) {
      std::filesystem::create_directories(data_);
      WriteTemplate(data_ / "defaultitem.xml", c.own);
    }
    if (c.program) WriteTemplate(program_ / "defaultitem.xml", c.program);
    const std::string programBefore = ReadFileText(program_ / "defaultitem.xml");
    EXPECT_EQ(DefaultItemFileToRead(program_, data_),
              (c.own ? data_ : program_) / "defaultitem.xml");

    pugi::xml_document item;
    item.append_child("item").append_child("process").append_child("phase").text().set(
        "Two Phase");
    Save(item.child("item"));

    pugi::xml_document saved;
    const auto target = Saved(saved);
    EXPECT_EQ(ReadChildText(target, "description"), c.kept);
    EXPECT_EQ(ReadChildText(target.child("process"), "phase"), "Two Phase");
    EXPECT_EQ(ReadFileText(program_ / "defaultitem.xml"), programBefore);
    EXPECT_EQ(DefaultItemFileToRead(program_, data_), data_ / "defaultitem.xml")
        << "new items come from the saved template now";
  }
}

TEST_F(SaveAsDefaultTest, AReadOnlyProgramFolderIsNoHindrance) {
  // Installed from the package the program folder is the system's: nothing
  // in it may be written, and saving the defaults must not try.
  namespace fs = std::filesystem;
  // The template and its folder lose all write permission while execute stays, so files can still
  // be read and the folder listed.
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec |
                             fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(program_ / "defaultitem.xml", fs::perms::owner_read | fs::perms::group_read |
                                                    fs::perms::others_read);
  fs::permissions(program_, readOnly);
  pugi::xml_document item;
  item.append_child("item").append_child("process").append_child("phase").text().set("Gas");
  EXPECT_EQ(FailureOf([&] { Save(item.child("item")); }), "(no failure)");
  // Write access comes back so the temporary folder can be cleared afterwards.
  fs::permissions(program_, fs::perms::owner_all);

  pugi::xml_document saved;
  EXPECT_EQ(ReadChildText(Saved(saved).child("process"), "phase"), "Gas");
  EXPECT_EQ(ReadFileText(program_ / "defaultitem.xml"), ReadFileText(kShipped));
  // The folder still holds only the shipped template.
  EXPECT_EQ(std::distance(fs::directory_iterator(program_), {}), 1)
      << "no temporary copy beside the shipped template either";
}

TEST_F(SaveAsDefaultTest, ASecondSaveReplacesTheOwnTemplateWhole) {
  pugi::xml_document item;
  pugi::xml_node phase =
      item.append_child("item").append_child("process").append_child("phase");
  // Two saves in a row; the second replaces the first whole, and the data folder ends with a
  // single file.
  for (const char* saved : {"Two Phase", "Gas"}) {
    phase.text().set(saved);
    Save(item.child("item"));
  }
  pugi::xml_document saved;
  EXPECT_EQ(ReadChildText(Saved(saved).child("process"), "phase"), "Gas");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data_), {}), 1)
      << "the data folder holds the template and no temporary copy";
}

TEST_F(SaveAsDefaultTest, AMissingOrBrokenTemplateIsReported) {
  pugi::xml_document item;
  item.append_child("item").append_child("process");
  const auto save = [&] { Save(item.child("item")); };
  std::filesystem::remove(program_ / "defaultitem.xml");
  // With no template in either folder, the save fails with this message.
  EXPECT_EQ(FailureOf(save), "Error finding default file.");
  // The user's own template broken (typed over by hand): it is reported and
  // left for him to see, not silently replaced by the shipped one.
  std::filesystem::copy_file(kShipped, program_ / "defaultitem.xml");
  std::filesystem::create_directories(data_);
  // A data-folder template that does not parse fails with a different message, and the file keeps
  // the text it had.
  WriteFileText(data_ / "defaultitem.xml", "<xml><item>");
  EXPECT_EQ(FailureOf(save), "Error with default file.");
  EXPECT_EQ(ReadFileText(data_ / "defaultitem.xml"), "<xml><item>");
}
