#include "pdf/uPDFUnicodeText.h"

#include <hb-subset.h>
#include <hb.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <tuple>
#include <utility>

#include "platform/uErrors.h"
#include "platform/uFontMetrics.h"

namespace {

constexpr char32_t kReplacementMark = 0xFFFD;

/// The standard fonts set in a bold face: Times-Bold, Helvetica-Bold and
/// Helvetica-BoldOblique.
bool IsBold(std::string_view font) {
  return font == "F1" || font == "F2" || font == "F4";
}

/// One character of a literal string as written in the content: an escape,
/// a byte that is not UTF-8, or a character that Windows-1252 holds or not.
struct Unit {
  std::string_view raw;
  bool unicode = false;
  char32_t code = 0;
};

std::vector<Unit> Units(std::string_view body) {
  std::vector<Unit> units;
  std::size_t i = 0;
  while (i < body.size()) {
    const std::size_t start = i;
    if (body[i] == '\\') {
      std::size_t end = i + 1;
      while (end < body.size() && end - i <= 3 && body[end] >= '0' && body[end] <= '7') ++end;
      if (end == i + 1) end = std::min(body.size(), i + 2);
      units.push_back({body.substr(i, end - i)});
      i = end;
      continue;
    }
    char32_t code = 0;
    const bool valid = NextUtf8CodePoint(body, i, code);
    units.push_back({body.substr(start, i - start), valid && !InWindows1252(code), code});
  }
  return units;
}

/// The index just past the ")" that closes the literal string opening at `open`.
std::size_t LiteralEnd(std::string_view content, std::size_t open) {
  int depth = 0;
  for (std::size_t j = open; j < content.size(); ++j) {
    if (content[j] == '\\') {
      ++j;
    } else if (content[j] == '(') {
      ++depth;
    } else if (content[j] == ')' && --depth == 0) {
      return j + 1;
    }
  }
  return content.size();
}

bool IsDelimiter(char c) {
  return std::isspace(static_cast<unsigned char>(c)) || c == '(' || c == '[' || c == '/' ||
         c == '<';
}

/// "U+1F600".
std::string CodeName(char32_t code) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code));
  return text;
}

/// A character as UTF-16BE hex digits, as a ToUnicode map writes it.
std::string Utf16Hex(char32_t code) {
  char text[16];
  if (code < 0x10000) {
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(code));
  } else {
    const char32_t v = code - 0x10000;
    std::snprintf(text, sizeof text, "%04X%04X", static_cast<unsigned>(0xD800 + (v >> 10)),
                  static_cast<unsigned>(0xDC00 + (v & 0x3FF)));
  }
  return text;
}

/// A subset of `face` holding the glyphs of `codes` and nothing else, and
/// the glyph of each code in it (the glyphs are numbered afresh).
std::string Subset(const rUnicodeFace& face, const std::vector<char32_t>& codes,
                   std::vector<std::uint32_t>& glyphs) {
  hb_subset_input_t* input = hb_subset_input_create_or_fail();
  if (!input) throw xError("The font subset cannot be made: out of memory.");
  hb_set_t* unicodes = hb_subset_input_unicode_set(input);
  for (const char32_t code : codes) hb_set_add(unicodes, code);
  // A PDF reader sets the glyphs by their codes; layout tables only add weight.
  hb_set_t* drop = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
  for (const hb_tag_t tag : {HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'),
                             HB_TAG('G', 'D', 'E', 'F'), HB_TAG('k', 'e', 'r', 'n')})
    hb_set_add(drop, tag);
  hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_NO_HINTING);
  hb_face_t* subset = hb_subset_or_fail(face.Face, input);
  hb_subset_input_destroy(input);
  if (!subset) throw xError("The font subset of " + face.File.string() + " cannot be made.");
  hb_blob_t* blob = hb_face_reference_blob(subset);
  hb_face_destroy(subset);
  unsigned length = 0;
  const char* data = hb_blob_get_data(blob, &length);
  std::string bytes(data ? data : "", data ? length : 0);
  hb_face_t* written = hb_face_create(blob, 0);
  hb_font_t* font = hb_font_create(written);
  glyphs.clear();
  for (const char32_t code : codes) {
    hb_codepoint_t glyph = 0;
    glyphs.push_back(hb_font_get_nominal_glyph(font, code, &glyph) ? glyph : 0);
  }
  hb_font_destroy(font);
  hb_face_destroy(written);
  hb_blob_destroy(blob);
  if (bytes.empty()) throw xError("The font subset of " + face.File.string() + " is empty.");
  return bytes;
}

/// Six capital letters that name the subset, from the glyphs it holds.
std::string SubsetTag(const std::vector<char32_t>& codes) {
  std::uint32_t hash = 2166136261u;
  for (const char32_t code : codes) hash = (hash ^ code) * 16777619u;
  std::string tag;
  for (int i = 0; i < 6; ++i, hash /= 26) tag += static_cast<char>('A' + hash % 26);
  return tag;
}

/// The face's bounding box in 1/1000 of the font size, from its head table.
std::array<int, 4> BoundingBox(const rUnicodeFace& face) {
  hb_blob_t* head = hb_face_reference_table(face.Face, HB_TAG('h', 'e', 'a', 'd'));
  unsigned length = 0;
  const auto* data = reinterpret_cast<const unsigned char*>(hb_blob_get_data(head, &length));
  std::array<int, 4> box{0, -250, 1000, 1000};
  if (data && length >= 44)
    for (int k = 0; k < 4; ++k) {
      const auto value = static_cast<std::int16_t>((data[36 + 2 * k] << 8) | data[37 + 2 * k]);
      box[static_cast<std::size_t>(k)] = value * 1000 / static_cast<int>(face.UnitsPerEm);
    }
  hb_blob_destroy(head);
  return box;
}

std::string ToUnicodeMap(const std::vector<std::pair<char32_t, std::uint32_t>>& cids) {
  std::string map =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  for (std::size_t first = 0; first < cids.size(); first += 100) {
    const std::size_t count = std::min<std::size_t>(100, cids.size() - first);
    map += std::to_string(count) + " beginbfchar\n";
    for (std::size_t k = first; k < first + count; ++k) {
      char cid[8];
      std::snprintf(cid, sizeof cid, "%04X", static_cast<unsigned>(k + 1));
      map += "<" + std::string(cid) + "> <" + Utf16Hex(cids[k].first) + ">\n";
    }
    map += "endbfchar\n";
  }
  return map + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

}  // namespace

std::string xPDFUnicodeFonts::Codes(eUnicodeFace face, const std::vector<char32_t>& codes,
                                    const std::vector<std::uint32_t>& glyphs) {
  UsedFont& font = fonts_[static_cast<std::size_t>(face)];
  if (!font.object)
    font.object = std::make_unique<xPDFIndirectObject>(std::make_unique<xPDFDictionary>());
  std::string hex = "<";
  for (std::size_t k = 0; k < codes.size(); ++k) {
    auto found = font.cidOf.find(codes[k]);
    if (found == font.cidOf.end()) {
      if (font.cids.size() >= 0xFFFE) throw xError("Too many different characters in one font.");
      font.cids.emplace_back(codes[k], glyphs[k]);
      found = font.cidOf.emplace(codes[k], static_cast<std::uint16_t>(font.cids.size())).first;
    }
    char cid[8];
    std::snprintf(cid, sizeof cid, "%04X", static_cast<unsigned>(found->second));
    hex += cid;
  }
  return hex + ">";
}

void xPDFUnicodeFonts::Note(const std::string& note) {
  if (std::find(notes_.begin(), notes_.end(), note) == notes_.end()) notes_.push_back(note);
}

std::vector<std::string> xPDFUnicodeFonts::TakeNotes() {
  return std::exchange(notes_, {});
}

std::string xPDFUnicodeFonts::Rewrite(std::string_view content) {
  std::string out;
  out.reserve(content.size());
  // The font in use, as the content's Tf operators, q and Q leave it.
  std::string font = "F3", size = "9";
  std::vector<std::pair<std::string, std::string>> saved;
  std::vector<std::string> words;
  std::string word;
  const auto endWord = [&] {
    if (word.empty()) return;
    if (word == "Tf" && words.size() >= 2 && words[words.size() - 2].starts_with("/")) {
      font = words[words.size() - 2].substr(1);
      size = words.back();
    } else if (word == "q") {
      saved.emplace_back(font, size);
    } else if (word == "Q" && !saved.empty()) {
      std::tie(font, size) = saved.back();
      saved.pop_back();
    }
    words.push_back(std::move(word));
    if (words.size() > 2) words.erase(words.begin());
    word.clear();
  };

  std::size_t i = 0;
  while (i < content.size()) {
    const char c = content[i];
    if (c != '(') {
      if (IsDelimiter(c)) endWord();
      if (!std::isspace(static_cast<unsigned char>(c))) word += c;
      out += c;
      ++i;
      continue;
    }
    endWord();
    const std::size_t end = LiteralEnd(content, i);
    std::size_t next = end;
    while (next < content.size() && (content[next] == ' ' || content[next] == '\t')) ++next;
    const bool shown = content.compare(next, 2, "Tj") == 0 &&
                       (next + 2 == content.size() || IsDelimiter(content[next + 2]));
    const std::string_view body = content.substr(i + 1, end - i - 2);
    const std::vector<Unit> units = Units(body);
    const bool needed =
        std::any_of(units.begin(), units.end(), [](const Unit& u) { return u.unicode; });
    if (!shown || !needed || font == "F5" || end > content.size() || end < i + 2) {
      out.append(content.substr(i, end - i));
      i = end;
      continue;
    }
    const bool bold = IsBold(font);
    std::string plain;
    std::vector<char32_t> codes;
    std::vector<std::uint32_t> glyphs;
    eUnicodeFace current = eUnicodeFace::Sans;
    std::vector<std::string> pieces;
    const auto flushPlain = [&] {
      if (!plain.empty()) pieces.push_back("(" + plain + ") Tj");
      plain.clear();
    };
    const auto flushCodes = [&] {
      if (codes.empty()) return;
      pieces.push_back("/U" + std::to_string(static_cast<int>(current)) + " " + size + " Tf " +
                       Codes(current, codes, glyphs) + " Tj /" + font + " " + size + " Tf");
      codes.clear();
      glyphs.clear();
    };
    for (const Unit& unit : units) {
      const rUnicodeGlyph glyph = unit.unicode ? FindUnicodeGlyph(unit.code, bold) : rUnicodeGlyph{};
      if (!glyph.Face) {
        if (unit.unicode)
          Note("The font file " + UnicodeFaceFile(bold ? eUnicodeFace::SansBold : eUnicodeFace::Sans).string() +
               " cannot be read, so text the standard fonts cannot show prints as \"?\".");
        flushCodes();
        plain.append(unit.raw);
        continue;
      }
      if (glyph.Replaced)
        Note("No font of the document has the character " + CodeName(unit.code) +
             "; it is printed as a replacement mark, and the text keeps it for copying and "
             "searching.");
      flushPlain();
      if (!codes.empty() && glyph.Which != current) flushCodes();
      current = glyph.Which;
      codes.push_back(unit.code);
      glyphs.push_back(glyph.Glyph);
    }
    flushPlain();
    flushCodes();
    for (std::size_t k = 0; k < pieces.size(); ++k) out += (k ? " " : "") + pieces[k];
    i = next + 2;
  }
  return out;
}

std::vector<std::pair<std::string, const xPDFIndirectObject*>> xPDFUnicodeFonts::Resources()
    const {
  std::vector<std::pair<std::string, const xPDFIndirectObject*>> resources;
  for (std::size_t k = 0; k < fonts_.size(); ++k)
    if (fonts_[k].object) resources.emplace_back("U" + std::to_string(k), fonts_[k].object.get());
  return resources;
}

void xPDFUnicodeFonts::AddToBody(xPDFBody& body) {
  if (added_) return;
  added_ = true;
  for (std::size_t k = 0; k < fonts_.size(); ++k) {
    UsedFont& used = fonts_[k];
    if (!used.object) continue;
    const rUnicodeFace& face = *UnicodeFace(static_cast<eUnicodeFace>(k));
    // Each CID's character as the subset holds it: itself, or the
    // replacement mark drawn for a character the face lacks.
    std::vector<char32_t> shown;
    for (const auto& cid : used.cids)
      shown.push_back(face.Glyph(cid.first) ? cid.first : kReplacementMark);
    const std::string baseFont = SubsetTag(shown) + "+" + face.PostScriptName;
    body.checkRoom(6);

    std::vector<std::uint32_t> glyphs;
    auto file = std::make_unique<xPDFStream>(Subset(face, shown, glyphs));
    file->dictionary().addElement("Length1",
                                  MakeNumber(static_cast<double>(file->streamLength())));
    const xPDFIndirectObject* fontFile = body.addObject(std::move(file));

    hb_font_extents_t extents{};
    hb_font_get_h_extents(face.Font, &extents);
    const double scale = 1000.0 / face.UnitsPerEm;
    auto descriptor = std::make_unique<xPDFDictionary>();
    descriptor->addElement("Type", MakeName("FontDescriptor"));
    descriptor->addElement("FontName", MakeName(baseFont));
    descriptor->addElement("Flags", MakeNumber(32));
    auto* box = descriptor->addElement("FontBBox", std::make_unique<xPDFArray>());
    for (const int value : BoundingBox(face)) box->addElement(MakeNumber(value));
    descriptor->addElement("ItalicAngle", MakeNumber(0));
    descriptor->addElement("Ascent", MakeNumber(std::round(extents.ascender * scale)));
    descriptor->addElement("Descent", MakeNumber(std::round(extents.descender * scale)));
    descriptor->addElement("CapHeight", MakeNumber(std::round(extents.ascender * scale)));
    descriptor->addElement("StemV", MakeNumber(80));
    descriptor->addElement("FontFile2", MakeRef(*fontFile));
    const xPDFIndirectObject* descriptorObject = body.addObject(std::move(descriptor));

    std::string map(2 * (used.cids.size() + 1), '\0');
    for (std::size_t c = 0; c < glyphs.size(); ++c) {
      map[2 * (c + 1)] = static_cast<char>(glyphs[c] >> 8);
      map[2 * (c + 1) + 1] = static_cast<char>(glyphs[c] & 0xFF);
    }
    const xPDFIndirectObject* cidToGid = body.addObject(std::make_unique<xPDFStream>(map));

    auto cidFont = std::make_unique<xPDFDictionary>();
    cidFont->addElement("Type", MakeName("Font"));
    cidFont->addElement("Subtype", MakeName("CIDFontType2"));
    cidFont->addElement("BaseFont", MakeName(baseFont));
    auto* info = cidFont->addElement("CIDSystemInfo", std::make_unique<xPDFDictionary>());
    info->addElement("Registry", std::make_unique<xPDFString>("Adobe"));
    info->addElement("Ordering", std::make_unique<xPDFString>("Identity"));
    info->addElement("Supplement", MakeNumber(0));
    cidFont->addElement("FontDescriptor", MakeRef(*descriptorObject));
    auto* widths = cidFont->addElement("W", std::make_unique<xPDFArray>());
    widths->addElement(MakeNumber(1));
    auto* list = widths->addElement(std::make_unique<xPDFArray>());
    for (const auto& cid : used.cids) list->addElement(MakeNumber(face.Width(cid.second)));
    cidFont->addElement("CIDToGIDMap", MakeRef(*cidToGid));
    const xPDFIndirectObject* cidFontObject = body.addObject(std::move(cidFont));

    const xPDFIndirectObject* toUnicode =
        body.addObject(std::make_unique<xPDFStream>(ToUnicodeMap(used.cids)));

    auto& type0 = static_cast<xPDFDictionary&>(used.object->value());
    type0.addElement("Type", MakeName("Font"));
    type0.addElement("Subtype", MakeName("Type0"));
    type0.addElement("BaseFont", MakeName(baseFont));
    type0.addElement("Encoding", MakeName("Identity-H"));
    auto* descendants = type0.addElement("DescendantFonts", std::make_unique<xPDFArray>());
    descendants->addElement(MakeRef(*cidFontObject));
    type0.addElement("ToUnicode", MakeRef(*toUnicode));
    body.addObject(std::move(used.object));
  }
}
