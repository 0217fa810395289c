#include "pdf/uPDFTextFit.h"

#include <algorithm>

#include "pdf/uPDFUnicodeFaces.h"

namespace {

constexpr std::string_view kEllipsis = "\u2026";

/// The UTF-8 characters of a text, each as its bytes; a stray byte stands alone.
std::vector<std::string_view> Characters(std::string_view text) {
  std::vector<std::string_view> characters;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = i + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80 &&
           end - i < 4)
      ++end;
    characters.push_back(text.substr(i, end - i));
    i = end;
  }
  return characters;
}

/// A word with the width of each of its characters.
struct Word {
  std::vector<std::string_view> characters;
  std::vector<double> widths;
  double width = 0;
};

std::vector<Word> Words(std::string_view text, const xTextMeasure& measure) {
  std::vector<Word> words(1);
  for (const std::string_view c : Characters(text)) {
    if (c == " " || c == "\n" || c == "\r" || c == "\t") {
      if (!words.back().characters.empty()) words.emplace_back();
      continue;
    }
    const double w = measure(c);
    words.back().characters.push_back(c);
    words.back().widths.push_back(w);
    words.back().width += w;
  }
  if (words.size() > 1 && words.back().characters.empty()) words.pop_back();
  return words;
}

/// Lines being built, with the width of the last one.
struct Lines {
  std::vector<std::string> text{std::string()};
  /// Per line: whether a blank stood where it begins (not inside a word).
  std::vector<bool> atBlank{false};
  double width = 0;
  void Break(bool blank) {
    text.emplace_back();
    atBlank.push_back(blank);
    width = 0;
  }
  void Add(std::string_view piece, double w) {
    text.back().append(piece);
    width += w;
  }
};

/// The last line shortened until it and "…" fit the width.
void EndWithEllipsis(std::string& line, double width, const xTextMeasure& measure) {
  const double ellipsis = measure(kEllipsis);
  std::vector<std::string_view> characters = Characters(line);
  double w = 0;
  for (const std::string_view c : characters) w += measure(c);
  while (!characters.empty() && (w + ellipsis > width || characters.back() == " ")) {
    w -= measure(characters.back());
    characters.pop_back();
  }
  std::string shortened;
  for (const std::string_view c : characters) shortened.append(c);
  line = shortened + std::string(kEllipsis);
}

}  // namespace

rFittedText FitText(std::string_view text, double width, int maxLines,
                    const xTextMeasure& measure) {
  maxLines = std::max(maxLines, 1);
  const double blank = measure(" ");
  Lines lines;
  for (const Word& word : Words(text, measure)) {
    if (word.characters.empty()) continue;
    const bool first = lines.text.back().empty();
    if (!first && lines.width + blank + word.width <= width) {
      lines.Add(" ", blank);
    } else if (!first) {
      lines.Break(true);
    }
    if (lines.width + word.width <= width) {
      for (const std::string_view c : word.characters) lines.text.back().append(c);
      lines.width += word.width;
      continue;
    }
    // A word wider than the line by itself is broken where the line is full.
    for (std::size_t k = 0; k < word.characters.size(); ++k) {
      if (lines.width + word.widths[k] > width && !lines.text.back().empty()) lines.Break(false);
      lines.Add(word.characters[k], word.widths[k]);
    }
  }
  rFittedText fitted;
  fitted.Lines = std::move(lines.text);
  const std::vector<bool> atBlank = std::move(lines.atBlank);
  if (static_cast<int>(fitted.Lines.size()) > maxLines) {
    // The last line kept takes as much of the rest as fits before the "…".
    const auto last = static_cast<std::size_t>(maxLines - 1);
    for (std::size_t k = last + 1; k < fitted.Lines.size(); ++k)
      fitted.Lines[last] += (atBlank[k] ? " " : "") + fitted.Lines[k];
    fitted.Lines.resize(last + 1);
    EndWithEllipsis(fitted.Lines.back(), width, measure);
    fitted.Shortened = true;
  }
  return fitted;
}

std::string FitLine(std::string_view text, double width, double size, bool bold,
                    bool& shortened) {
  const rFittedText fitted = FitText(text, width, 1, [size, bold](std::string_view t) {
    return PDFTextWidth(t, size, bold);
  });
  shortened = fitted.Shortened;
  // One line keeps the text as it was given when it fits.
  return shortened ? fitted.Lines.front() : std::string(text);
}
