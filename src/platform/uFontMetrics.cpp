#include "platform/uFontMetrics.h"

#include <array>
#include <cstdint>

namespace {

#include "platform/uHelveticaWidths.inc"

/// The Windows-1252 byte of a code point, or '?' when the code page has none.
/// 0x80..0x9F hold typographic characters instead of the C1 controls.
char Windows1252Byte(char32_t code) {
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<char>(code);
  static constexpr char32_t kHigh[32] = {
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == code) return static_cast<char>(0x80 + i);
  return '?';
}

/// Decodes one UTF-8 character at `text[i]`, advancing `i`. An invalid or
/// truncated sequence, an overlong form or a surrogate consumes one byte and
/// gives no character.
bool NextCodePoint(std::string_view text, std::size_t& i, char32_t& code) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  int extra = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    code = lead;
    ++i;
    return true;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1, code = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, code = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, code = lead & 0x07, minimum = 0x10000;
  } else {
    ++i;
    return false;
  }
  if (i + extra >= text.size()) {
    ++i;
    return false;
  }
  for (int k = 1; k <= extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return false;
    }
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    ++i;
    return false;
  }
  i += extra + 1;
  return true;
}

}  // namespace

std::string Utf8ToWindows1252(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t code = 0;
    bytes += NextCodePoint(text, i, code) ? Windows1252Byte(code) : '?';
  }
  return bytes;
}

double HelveticaTextWidth(std::string_view text, double size, bool bold) {
  const auto& widths = bold ? kHelveticaBoldWidths : kHelveticaWidths;
  long units = 0;
  for (const char c : Utf8ToWindows1252(text)) {
    const auto code = static_cast<unsigned char>(c);
    // Control characters have no glyph and take no room.
    if (code >= 32) units += widths[static_cast<std::size_t>(code - 32)];
  }
  return static_cast<double>(units) * size / 1000;
}

bool NextUtf8CodePoint(std::string_view text, std::size_t& i, char32_t& code) {
  return NextCodePoint(text, i, code);
}

bool InWindows1252(char32_t code) {
  return code == '?' || Windows1252Byte(code) != '?';
}
