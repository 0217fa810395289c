// The store setting: which store it names, and how a URI appears in messages.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/uErrors.h"
#include "quotes/uQuoteBackend.h"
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
