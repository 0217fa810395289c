// The about box shows the version record of the program file.
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "quotes/uAboutBox.h"

namespace {

TEST(AboutBox, ShowsTheVersionRecordOfTheDesktopProgram) {
  EXPECT_EQ(AboutVersionText(std::filesystem::path(DORVIK_BIN_DIR) / "dorvik3"),
            "Version 3.5.0.5");
}

TEST(AboutBox, AProgramFileWithoutARecordShowsVersion3x) {
  xTempFolder folder;
  WriteFileText(folder / "dorvik3", "#!/bin/sh\n");
  EXPECT_EQ(AboutVersionText(folder / "dorvik3"), "Version 3.x");
  EXPECT_EQ(AboutVersionText(folder / "missing"), "Version 3.x");
}

}  // namespace
