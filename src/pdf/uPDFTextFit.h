#pragma once
// Fitting a text into its box on a page by the widths the reader sets it
// with: broken into lines at blanks (inside a word only when the word alone is
// wider than the box), and, where the box has no room for all the lines, the
// last line kept ending in "…" so that nothing runs over its neighbours or
// off the page.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// The advance width of a text in points, as the page's font sets it.
using xTextMeasure = std::function<double(std::string_view text)>;

struct rFittedText {
  std::vector<std::string> Lines;
  /// Part of the text did not fit and was left off, marked by "…".
  bool Shortened = false;
};

/// Fits the UTF-8 `text` into lines at most `width` wide, at most `maxLines`
/// of them (at least one). Widths add up character by character, as in the
/// page's fonts (no kerning). Blanks and line breaks between words become one
/// blank; an empty text gives one empty line.
rFittedText FitText(std::string_view text, double width, int maxLines,
                    const xTextMeasure& measure);

/// The text on one line of `width` points in Helvetica (bold) of `size`
/// (PDFTextWidth: the embedded face's widths for what Helvetica cannot show),
/// shortened with "…" when it is wider; `shortened` tells whether it was.
std::string FitLine(std::string_view text, double width, double size, bool bold,
                    bool& shortened);
