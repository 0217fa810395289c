#pragma once
// Text outside Windows-1252 on the pages of a document. The standard fonts
// keep every text they can show; a character they cannot is shown in an
// embedded subset of a Unicode face (a Type0 font of CIDFontType2 with
// Identity-H codes) under the resource names U0 to U2, with a ToUnicode map so
// that a reader copies and searches the text as it was written. A character
// no face has is drawn as the replacement mark, still mapped to itself.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/uPDFUnicodeFaces.h"
#include "pdf/uPDFUtils.h"

class xPDFUnicodeFonts {
 public:
  /// The content text with every literal string shown by Tj that holds
  /// characters outside Windows-1252 split into runs: those characters are
  /// shown in the Unicode font at the same size, then the standard font in
  /// use is set again. Strings of the Symbol font F5 stay as they are.
  std::string Rewrite(std::string_view content);

  /// The Unicode fonts used so far, by resource name ("U0"), for the page
  /// resources; the objects enter the body in AddToBody.
  std::vector<std::pair<std::string, const xPDFIndirectObject*>> Resources() const;

  /// Adds the used fonts with their subsets, widths and maps to the body;
  /// once, before the file is written. Throws xError when a subset cannot be
  /// made.
  void AddToBody(xPDFBody& body);

  /// What the reader should know: characters drawn as the replacement mark,
  /// or a face file that is missing. Distinct sentences, taken once.
  std::vector<std::string> TakeNotes();

 private:
  struct UsedFont {
    std::unique_ptr<xPDFIndirectObject> object;  ///< the Type0 font, filled in AddToBody
    std::map<char32_t, std::uint16_t> cidOf;
    std::vector<std::pair<char32_t, std::uint32_t>> cids;  ///< CID n+1: character, glyph
  };
  /// The hex string of CIDs for `codes` in `face`, new CIDs given as needed.
  std::string Codes(eUnicodeFace face, const std::vector<char32_t>& codes,
                    const std::vector<std::uint32_t>& glyphs);
  void Note(const std::string& note);

  std::array<UsedFont, kUnicodeFaces> fonts_;
  std::vector<std::string> notes_;
  bool added_ = false;
};
