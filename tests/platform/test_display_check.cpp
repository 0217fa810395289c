/*
 * Checks MissingDisplayMessage against a table of environments and command-line arguments. Each
 * row supplies its own variable lookup. The test expects one of two results: an empty message when
 * a window could be shown, or a single line that starts with the program name, contains the row's
 * missing text and suggests the offscreen platform.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/uDisplayCheck.h"

namespace {

struct DisplayCase {
  const char* name;
  std::map<std::string, std::string> environment;
  std::vector<std::string> args;
  const char* missing;  ///< part of the message, or null when the windows can show
};

class DisplayCheck : public testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayCheck, SaysWhatIsMissingInOneLine) {
  const DisplayCase& c = GetParam();
  // The lookup reads only the row's map, so the process's own environment never affects the
  // result; an absent name answers null, which differs from the empty value the EmptyDisplay row
  // passes.
  const std::string message = MissingDisplayMessage("dorvik3", c.args, [&](const char* name) {
    const auto found = c.environment.find(name);
    return found == c.environment.end() ? nullptr : found->second.c_str();
  });
  if (!c.missing) {
    EXPECT_EQ(message, "");
    return;
  }
  EXPECT_NE(message.find(c.missing), std::string::npos) << message;
  // rfind with a start position of 0 can only match at the beginning, so this checks that the name
  // is a prefix.
  EXPECT_EQ(message.rfind("dorvik3: ", 0), 0u) << message;
  EXPECT_NE(message.find("set QT_QPA_PLATFORM=offscreen"), std::string::npos) << message;
  EXPECT_EQ(message.find('\n'), std::string::npos) << "one line";
}

// A named platform needs its own display variable: xcb fails with only WAYLAND_DISPLAY set and
// wayland with only DISPLAY, while the list "wayland;xcb" passes with DISPLAY set; the last lambda
// turns each row's name into the test name.
INSTANTIATE_TEST_SUITE_P(
    Environments, DisplayCheck,
    testing::Values(
        DisplayCase{"NoDisplayAtAll", {}, {}, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        DisplayCase{"EmptyDisplay", {{"DISPLAY", ""}}, {}, "neither DISPLAY"},
        DisplayCase{"X11", {{"DISPLAY", ":0"}}, {}, nullptr},
        DisplayCase{"Wayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, {}, nullptr},
        DisplayCase{"Offscreen", {{"QT_QPA_PLATFORM", "offscreen"}}, {}, nullptr},
        DisplayCase{"XcbWithoutDisplay",
                    {{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "wayland-0"}},
                    {},
                    "QT_QPA_PLATFORM=xcb"},
        DisplayCase{"WaylandWithoutDisplay",
                    {{"QT_QPA_PLATFORM", "wayland"}, {"DISPLAY", ":0"}},
                    {},
                    "QT_QPA_PLATFORM=wayland"},
        DisplayCase{"ListWithOneThatStarts",
                    {{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":0"}},
                    {},
                    nullptr},
        DisplayCase{"PlatformArgument", {}, {"-platform", "offscreen"}, nullptr}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
