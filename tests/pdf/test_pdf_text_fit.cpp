// Text fitted to its box: broken at blanks into the lines the box has room
// for, a word wider than a line broken inside, and the rest left off behind
// "…" when the lines run out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/uPDFTextFit.h"
#include "platform/uFontMetrics.h"

namespace {

struct rFitCase {
  const char* name;
  const char* text;
  double width;  ///< in characters: every character is one point wide here
  int maxLines;
  std::vector<std::string> lines;
  bool shortened;
};

class FitTextCases : public testing::TestWithParam<rFitCase> {};

TEST_P(FitTextCases, LinesAndShortening) {
  const rFitCase& c = GetParam();
  const rFittedText fitted =
      FitText(c.text, c.width, c.maxLines, [](std::string_view text) {
        // One point per character, whatever its bytes.
        double w = 0;
        for (const char b : text) w += (static_cast<unsigned char>(b) & 0xC0) != 0x80;
        return w;
      });
  EXPECT_EQ(fitted.Lines, c.lines);
  EXPECT_EQ(fitted.Shortened, c.shortened);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitTextCases,
    testing::Values(
        rFitCase{"Empty", "", 5, 1, {""}, false},
        rFitCase{"FitsExactly", "abc def", 7, 1, {"abc def"}, false},
        rFitCase{"WrapsAtTheBlank", "abc defg", 7, 2, {"abc", "defg"}, false},
        rFitCase{"BlanksBecomeOne", "abc \n  defg", 7, 2, {"abc", "defg"}, false},
        // "abc de" and the ellipsis are 7 characters.
        rFitCase{"OneLineKeepsWhatFits", "abc defg", 7, 1, {"abc de\u2026"}, true},
        rFitCase{"LongWordBrokenInside", "abcdefghij", 4, 3, {"abcd", "efgh", "ij"}, false},
        rFitCase{"LongWordShortened", "abcdefghij", 4, 2, {"abcd", "efg\u2026"}, true},
        rFitCase{"ShortenedInsideAWord", "ab cdefgh", 5, 1, {"ab c\u2026"}, true},
        rFitCase{"GreekCountsByCharacter", "\u03b1\u03b2\u03b3\u03b4", 3, 1,
                 {"\u03b1\u03b2\u2026"}, true},
        rFitCase{"ThirdLineLastOfThree", "one two three four", 5, 3,
                 {"one", "two", "thre\u2026"}, true}),
    [](const testing::TestParamInfo<rFitCase>& param) { return std::string(param.param.name); });

TEST(FitLine, HelveticaWidthsDecideAndAFittingTextStaysAsGiven) {
  bool shortened = true;
  // "Acme" in Helvetica-Bold 9: A 722 + c 556 + m 889 + e 556 = 2723 → 24.5 pt.
  EXPECT_EQ(FitLine("Acme  Ltd", 100, 9, true, shortened), "Acme  Ltd");
  EXPECT_FALSE(shortened);
  const std::string fitted = FitLine(std::string(2000, 'W'), 183, 9, true, shortened);
  EXPECT_TRUE(shortened);
  // W is 944/1000 of 9 points in Helvetica-Bold: 8.496 pt; the ellipsis 9 pt;
  // (183 − 9) / 8.496 = 20.5, so 20 W and the ellipsis.
  EXPECT_EQ(fitted, std::string(20, 'W') + "\u2026");
  EXPECT_LE(HelveticaTextWidth(fitted, 9, true), 183);
}

}  // namespace
