// The one reader of "FILE [--item N] [--json] [--write]" and a command's own
// value options, shared by the commands that work on the items of a file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/uCliItems.h"
#include "platform/uErrors.h"

namespace {

const rItemCommandSyntax kWithSvg{"Usage: dorvik x FILE", true, {"--svg"}};
const rItemCommandSyntax kReadOnly{"Usage: dorvik y FILE", false, {}};

TEST(ItemCommandArgs, ReadsTheFileTheItemTheSwitchesAndTheValues) {
  const rItemCommandArgs a =
      ParseItemCommand({"--json", "q.dqf", "--item", "3", "--svg", "out", "--write"}, kWithSvg);
  EXPECT_EQ(a.file, "q.dqf");
  EXPECT_EQ(a.item, 3);
  EXPECT_TRUE(a.json);
  EXPECT_TRUE(a.write);
  EXPECT_EQ(a.Value("--svg"), "out");
  EXPECT_EQ(a.Value("--pdf"), "");

  const rItemCommandArgs plain = ParseItemCommand({"q.dqf"}, kWithSvg);
  EXPECT_FALSE(plain.item.has_value());
  EXPECT_FALSE(plain.json);
  EXPECT_FALSE(plain.write);
}

struct Refusal {
  const char* name;
  std::vector<std::string> args;
  const rItemCommandSyntax* syntax;
  const char* message;
};

class ItemCommandRefusals : public testing::TestWithParam<Refusal> {};

TEST_P(ItemCommandRefusals, SayWhatIsWrong) {
  const Refusal& c = GetParam();
  try {
    ParseItemCommand(c.args, *c.syntax);
    ADD_FAILURE() << "accepted";
  } catch (const xError& error) {
    EXPECT_EQ(std::string(error.what()), c.message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ItemCommandRefusals,
    testing::Values(
        Refusal{"NoFile", {"--json"}, &kWithSvg, "Usage: dorvik x FILE"},
        Refusal{"TwoFiles", {"a.dqf", "b.dqf"}, &kWithSvg, "Usage: dorvik x FILE"},
        Refusal{"UnknownOption", {"a.dqf", "--pdf", "x.pdf"}, &kWithSvg, "Usage: dorvik x FILE"},
        Refusal{"WriteWhereNotTaken", {"a.dqf", "--write"}, &kReadOnly, "Usage: dorvik y FILE"},
        Refusal{"ItemWithoutNumber", {"a.dqf", "--item"}, &kWithSvg, "Missing value after --item"},
        Refusal{"ValueMissing", {"a.dqf", "--svg"}, &kWithSvg, "Missing value after --svg"},
        Refusal{"ValueEmpty", {"a.dqf", "--svg", ""}, &kWithSvg, "Missing value after --svg"},
        Refusal{"ItemZero", {"a.dqf", "--item", "0"}, &kWithSvg,
                "--item takes an item number from 1"},
        Refusal{"ItemFraction", {"a.dqf", "--item", "1.5"}, &kWithSvg,
                "--item takes an item number from 1"},
        Refusal{"ItemBeyondAnyFile", {"a.dqf", "--item", "1e300"}, &kWithSvg,
                "--item takes an item number from 1"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
