// The store setting: which store it names, and how a URI appears in messages.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "ScriptedDialogs.h"
#include "TempFolder.h"
#include "platform/uErrors.h"
#include "quotes/uQuoteBackend.h"
#include "quotes/uStoreSetting.h"
#include "quotes/uTeamStore.h"

namespace {

struct RedactCase {
  const char* name;
  const char* uri;
  const char* shown;
};

class StoreUriInMessages : public ::testing::TestWithParam<RedactCase> {};

TEST_P(StoreUriInMessages, NeverShowAPassword) {
  EXPECT_EQ(RedactedStoreUri(GetParam().uri), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Store, StoreUriInMessages,
    ::testing::Values(
        RedactCase{"NoPassword", "postgresql://alice@db:5432/quotes",
                   "postgresql://alice@db:5432/quotes"},
        RedactCase{"PasswordAfterTheUser", "postgresql://alice:s3cret@db:5432/quotes",
                   "postgresql://alice@db:5432/quotes"},
        RedactCase{"AnAtSignInThePassword", "postgresql://alice:a@b@db/quotes",
                   "postgresql://alice@db/quotes"},
        RedactCase{"PasswordParameter",
                   "postgresql://db/quotes?sslmode=require&password=s3cret&user=alice",
                   "postgresql://db/quotes?sslmode=require&password=&user=alice"},
        RedactCase{"PasswordParameterFirst", "postgres://db/quotes?password=s3cret",
                   "postgres://db/quotes?password="},
        RedactCase{"NoHostPart", "postgresql:///quotes", "postgresql:///quotes"},
        RedactCase{"KeyValueSetting", "host=db password=s3cret user=alice",
                   "host=db password= user=alice"},
        RedactCase{"ANameEndingInPassword", "postgresql://db/q?oldpassword=x",
                   "postgresql://db/q?oldpassword=x"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(StoreSetting, EmptyIsTheDataFolderAUriTheTeamStoreAnythingElseAnError) {
  xTempFolder data;
  EXPECT_THAT(OpenQuoteBackend("", data.Path())->Describe(),
              testing::StartsWith("data folder "));
  EXPECT_TRUE(IsTeamStoreSetting("postgresql://db/quotes"));
  EXPECT_TRUE(IsTeamStoreSetting("postgres://db/quotes"));
  EXPECT_FALSE(IsTeamStoreSetting("mysql://db/quotes"));
  EXPECT_THAT([&] { OpenQuoteBackend("host=db password=s3cret", data.Path()); },
              testing::ThrowsMessage<xError>(testing::AllOf(testing::HasSubstr("neither empty"),
                                                            testing::Not(testing::HasSubstr("s3cret")))));
}

}  // namespace

namespace {

TEST(StoreSettingFile, KeepsTheSettingAndNeverAPassword) {
  xTempFolder data;
  EXPECT_EQ(ReadStoreSetting(data.Path()), "") << "no file: the data folder";
  WriteStoreSetting(data.Path(), "postgresql://alice@db:5432/quotes?sslmode=require");
  EXPECT_EQ(ReadStoreSetting(data.Path()), "postgresql://alice@db:5432/quotes?sslmode=require");

  struct Refused {
    const char* setting;
    const char* reason;
  };
  for (const Refused& refused :
       {Refused{"postgresql://alice:s3cret@db/quotes", "holds a password"},
        Refused{"postgresql://db/quotes?password=s3cret", "holds a password"},
        Refused{"mysql://db/quotes", "must be empty"}}) {
    SCOPED_TRACE(refused.setting);
    EXPECT_THAT([&] { WriteStoreSetting(data.Path(), refused.setting); },
                testing::ThrowsMessage<xError>(testing::AllOf(
                    testing::HasSubstr(refused.reason), testing::Not(testing::HasSubstr("s3cret")))));
    EXPECT_EQ(ReadStoreSetting(data.Path()), "postgresql://alice@db:5432/quotes?sslmode=require")
        << "the old setting is kept";
  }
  WriteStoreSetting(data.Path(), "");
  EXPECT_EQ(ReadStoreSetting(data.Path()), "");

  std::ofstream(data / kStoreSettingFile) << "<xml><store>";
  EXPECT_THAT([&] { ReadStoreSetting(data.Path()); },
              testing::ThrowsMessage<xError>(testing::HasSubstr("cannot be read")));
}

TEST(StoreSettingFile, ATeamStoreThatCannotBeOpenedIsReportedAndTheDataFolderOpened) {
  xTempFolder folder;
  xScriptedDialogs dialogs;
  // Nothing listens on port 1 of this machine: the connection is refused at once.
  const std::unique_ptr<xQuoteStore> store = OpenSettingStore(
      {folder / "program", folder / "data"}, "postgresql://alice@127.0.0.1:1/quotes", dialogs);
  ASSERT_EQ(dialogs.Log().size(), 1u);
  EXPECT_THAT(dialogs.Log()[0], testing::StartsWith("Error: The quote store at "
                                                    "postgresql://alice@127.0.0.1:1/quotes cannot "
                                                    "be opened"));
  EXPECT_THAT(dialogs.Log()[0],
              testing::EndsWith("The quotes of your own data folder are opened instead."));
  EXPECT_FALSE(store->IsTeamStore());
  EXPECT_EQ(store->StoreTitle(), "data folder " + (folder / "data").string());
}

}  // namespace
