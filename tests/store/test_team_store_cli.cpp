// dorvik store on a real PostgreSQL server: exit statuses, the messages on
// stderr, the JSON of list and history, names that look like SQL, and a data
// folder moved into the store and back out.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "CliRunner.h"
#include "QuoteSamples.h"
#include "StoreServer.h"
#include "ScriptedDialogs.h"
#include "TempFolder.h"
#include "quotes/uDataFolderStore.h"
#include "quotes/uQuoteStore.h"
#include "quotes/uTeamStore.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

class StoreCommandTest : public ::testing::Test {
 protected:
  void SetUp() override { database = xStoreServer::Shared().FreshDatabase(); }
  std::string Url(const std::string& user = "alice") const {
    return xStoreServer::Shared().Uri(user, database);
  }
  std::string QuoteFile(const std::string& name, const std::string& project) {
    const auto file = folder / name;
    WriteFileText(file, SampleQuoteXml("HW-1", project, {"FV-101"}));
    return file.string();
  }
  CliRun Put(const std::string& user, const std::string& customer, const std::string& quote,
             const std::string& file, const std::string& revision) {
    return RunCli({"store", "put", Url(user), customer, quote, file, "--revision", revision});
  }
  std::string database;
  xTempFolder folder;
};

TEST_F(StoreCommandTest, PutSavesTheNextRevisionAndRefusesAStaleOneWithStatusThree) {
  const std::string first = QuoteFile("first.dqf", "first issue");
  const std::string second = QuoteFile("second.dqf", "second issue");
  CliRun run = Put("alice", "Hartwell Power", "HW-1", first, "0");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Saved HW-1 as revision 1.\n");
  run = Put("bob", "Hartwell Power", "HW-1", second, "1");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Saved HW-1 as revision 2.\n");

  // alice saves on the revision she read, which bob has since saved over.
  run = Put("alice", "Hartwell Power", "HW-1", first, "1");
  EXPECT_EQ(run.status, 3);
  EXPECT_THAT(run.err, testing::MatchesRegex("HW-1 was saved by bob at [0-9]{2}:[0-9]{2} as "
                                             "revision 2 after you opened it; your changes "
                                             "were not saved.\n"));
  EXPECT_EQ(run.out, "");

  const auto out = folder / "out.dqf";
  run = RunCli({"store", "get", Url(), "Hartwell Power", "HW-1", out.string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "2\n");
  EXPECT_EQ(ProjectOf(ReadFileText(out)), "second issue");
  run = RunCli({"store", "get", Url(), "Hartwell Power", "HW-1", out.string(), "--revision", "1"});
  EXPECT_EQ(run.out, "1\n");
  EXPECT_EQ(ProjectOf(ReadFileText(out)), "first issue");

  run = RunCli({"store", "history", Url(), "Hartwell Power", "HW-1", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json history = nlohmann::json::parse(run.out);
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[0]["revision"], 1);
  EXPECT_EQ(history[0]["savedby"], "alice");
  EXPECT_EQ(history[1]["revision"], 2);
  EXPECT_EQ(history[1]["savedby"], "bob");
  EXPECT_THAT(history[1]["savedat"].get<std::string>(),
              testing::MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z"));
  EXPECT_EQ(history[1]["comment"], "");
}

TEST_F(StoreCommandTest, InitMayRunAgain) {
  for (int run = 0; run < 2; ++run) {
    const CliRun init = RunCli({"store", "init", xStoreServer::Shared().Uri("dorvik", database)});
    EXPECT_EQ(init.status, 0) << init.err;
    EXPECT_THAT(init.out, HasSubstr("is at schema version " +
                                    std::to_string(kTeamStoreSchemaVersion) + "."));
  }
}

struct FailureCase {
  const char* name;
  std::vector<std::string> args;  // "{url}" and "{file}" are filled in
  const char* message;
};

class StoreCommandFailures : public StoreCommandTest,
                             public ::testing::WithParamInterface<FailureCase> {};

TEST_P(StoreCommandFailures, SayWhyWithStatusTwo) {
  // A port nobody listens on: the one the fixture's server does not use, freed at once.
  const std::string closed = "postgresql://alice@127.0.0.1:1/" + database;
  const std::string wrongPassword =
      "postgresql://alice:not-her-password@127.0.0.1:" + xStoreServer::Shared().Port() + "/" + database;
  const std::string good = QuoteFile("good.dqf", "issue");
  const auto bad = folder / "bad.dqf";
  WriteFileText(bad, "<xml><quote>");
  std::vector<std::string> args;
  for (std::string arg : GetParam().args) {
    if (arg == "{url}") arg = Url();
    else if (arg == "{closed}") arg = closed;
    else if (arg == "{wrong}") arg = wrongPassword;
    else if (arg == "{reader}") arg = Url("reader");
    else if (arg == "{file}") arg = good;
    else if (arg == "{bad}") arg = bad.string();
    args.push_back(arg);
  }
  const CliRun run = RunCli(args);
  EXPECT_EQ(run.status, 2);
  EXPECT_THAT(run.err, HasSubstr(GetParam().message));
  EXPECT_THAT(run.err, Not(HasSubstr("not-her-password"))) << "a password is never shown";
  // Nothing was saved by any of them.
  EXPECT_EQ(RunCli({"store", "list", Url()}).out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Store, StoreCommandFailures,
    ::testing::Values(
        FailureCase{"UnreachableServer",
                    {"store", "put", "{closed}", "C", "Q", "{file}", "--revision", "0"},
                    "cannot be opened: connection to server at \"127.0.0.1\", port 1 failed: "
                    "Connection refused"},
        FailureCase{"WrongPassword",
                    {"store", "list", "{wrong}"},
                    "password authentication failed for user \"alice\""},
        FailureCase{"ReadRightsOnly",
                    {"store", "put", "{reader}", "C", "Q", "{file}", "--revision", "0"},
                    "Q was not saved. The database user reader may not make this change in the "
                    "quote store: ERROR: permission denied for table quotes"},
        FailureCase{"NotAQuoteFile",
                    {"store", "put", "{url}", "C", "Q", "{bad}", "--revision", "0"},
                    "Malformed XML in"},
        FailureCase{"NoRevisionGiven", {"store", "put", "{url}", "C", "Q", "{file}"},
                    "needs --revision N (0 for a new quote)"},
        FailureCase{"RevisionNotAWholeNumber",
                    {"store", "put", "{url}", "C", "Q", "{file}", "--revision", "1.5"},
                    "--revision takes a whole number from 0: 1.5"},
        FailureCase{"NoSuchQuote", {"store", "get", "{url}", "C", "Q", "out.dqf"},
                    "Customer C has no quote Q in the store."},
        FailureCase{"NotAUri", {"store", "list", "quotes.db"},
                    "Not a PostgreSQL connection URI: quotes.db"},
        FailureCase{"UnknownVerb", {"store", "drop", "{url}"}, "Usage: dorvik store init URL"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(StoreCommandTest, NamesThatLookLikeSqlAreStoredAndListedAsText) {
  struct Name {
    std::string customer, quote;
  };
  const std::vector<Name> names = {
      {"O'Brien & Sons", "OB-1"},
      {"Robert'); DROP TABLE quotes; --", "1; DELETE FROM quote_revisions"},
      {"Quote \"double\"; $1 $$ \\ backslash", "Q'1"},
      {"100% _wild_ cards", "%_"},
      {"Müller Kraftwerk", "MK-ü"},
  };
  const std::string file = QuoteFile("q.dqf", "issue");
  for (const Name& name : names) {
    SCOPED_TRACE(name.customer);
    const CliRun run = Put("alice", name.customer, name.quote, file, "0");
    EXPECT_EQ(run.status, 0) << run.err;
  }
  const CliRun run = RunCli({"store", "list", Url(), "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json listed = nlohmann::json::parse(run.out);
  ASSERT_EQ(listed.size(), names.size());
  std::vector<std::pair<std::string, std::string>> expected, got;
  for (const Name& name : names) expected.emplace_back(name.customer, name.quote);
  for (const auto& row : listed) {
    got.emplace_back(row["customer"], row["quote"]);
    EXPECT_EQ(row["revision"], 1);
    EXPECT_EQ(row["items"], 1);
    EXPECT_EQ(row["savedby"], "alice");
  }
  EXPECT_THAT(got, testing::UnorderedElementsAreArray(expected));
  // The LIKE wildcards matched nothing but themselves.
  const auto out = folder / "out.dqf";
  const CliRun get = RunCli({"store", "get", Url(), "100% _wild_ cards", "%_", out.string()});
  EXPECT_EQ(get.status, 0) << get.err;
}

TEST_F(StoreCommandTest, ARemovedQuoteIsListedNoMoreAndAPutOnItIsRefusedWithStatusThree) {
  const std::string file = QuoteFile("q.dqf", "issue");
  ASSERT_EQ(Put("alice", "O'Brien; Sons", "Q'1", file, "0").status, 0);
  ASSERT_EQ(Put("alice", "O'Brien; Sons", "Q-2", file, "0").status, 0);
  xTeamStore(Url("bob")).RemoveQuote("O'Brien; Sons", "Q'1");
  const CliRun list = RunCli({"store", "list", Url(), "--json"});
  ASSERT_EQ(list.status, 0) << list.err;
  const nlohmann::json listed = nlohmann::json::parse(list.out);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]["quote"], "Q-2");
  const CliRun put = Put("alice", "O'Brien; Sons", "Q'1", file, "1");
  EXPECT_EQ(put.status, 3);
  EXPECT_THAT(put.err, testing::MatchesRegex("Q'1 was removed by bob at [0-9: -]+; your changes "
                                             "were not saved\\.\n"));
  EXPECT_EQ(RunCli({"store", "history", Url(), "O'Brien; Sons", "Q'1"}).status, 2);
}

}  // namespace

namespace {

TEST_F(StoreCommandTest, ADataFolderMovesInWithoutOverwritingAndBackOut) {
  const auto data = folder / "alice-data";
  {
    xDataFolderStore own(data);
    own.AddCustomer("Quiet Customer");
    for (const auto& [customer, number] : std::vector<std::pair<std::string, std::string>>{
             {"Hartwell Power", "HW-1"}, {"Hartwell Power", "HW-2"}, {"Brannock Water", "BW-1"}}) {
      pugi::xml_document document;
      LoadSample(document, number, "project of " + number, {"FV-1", "FV-2", "FV-3"});
      ASSERT_TRUE(own.Save(customer, number, document, 0, "").Saved);
    }
  }
  CliRun run = RunCli({"store", "import", Url(), data.string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Imported 3 quotes.\n");
  run = RunCli({"store", "history", Url(), "Brannock Water", "BW-1", "--json"});
  EXPECT_EQ(nlohmann::json::parse(run.out)[0]["comment"], "imported from " + data.string());

  // bob changes HW-1 in the store; a second import clashes on every quote.
  ASSERT_EQ(Put("bob", "Hartwell Power", "HW-1", QuoteFile("bob.dqf", "bob's issue"), "1").status, 0);
  run = RunCli({"store", "import", Url(), data.string()});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.out, "Imported 0 quotes; 3 left as they were.\n");
  EXPECT_THAT(run.err, HasSubstr("Customer Hartwell Power already contains a quote number HW-1 "
                                 "(revision 2); it was left as it was.\n"));
  const auto out = folder / "out.dqf";
  EXPECT_EQ(RunCli({"store", "get", Url(), "Hartwell Power", "HW-1", out.string()}).out, "2\n");
  EXPECT_EQ(ProjectOf(ReadFileText(out)), "bob's issue");

  // Out again into a new data folder, which the quote manager opens.
  const auto back = folder / "exported";
  run = RunCli({"store", "export", Url(), back.string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Exported 3 quotes.\n");
  xScriptedDialogs dialogs;
  xQuoteStore manager({folder / "program", back}, dialogs);
  manager.RefreshTree();
  std::vector<std::string> tree;
  for (const auto& customer : manager.Tree().Children) {
    tree.push_back(customer->Text);
    for (const auto& quote : customer->Children) tree.push_back("  " + quote->Text);
  }
  EXPECT_THAT(tree, testing::UnorderedElementsAre("Brannock Water", "  BW-1", "Hartwell Power",
                                                  "  HW-1", "  HW-2", "Quiet Customer"));
  EXPECT_EQ(ProjectOf(xDataFolderStore(back).Open("Hartwell Power", "HW-1").Xml), "bob's issue");
  EXPECT_TRUE(std::filesystem::is_directory(back / "pdf"));
}

}  // namespace
