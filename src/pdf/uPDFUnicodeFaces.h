#pragma once
// The Unicode faces the documents embed for text that the standard fonts'
// Windows-1252 cannot hold (Greek, Cyrillic, Chinese and the like): DejaVu
// Sans and DejaVu Sans Bold, then Droid Sans Fallback for what DejaVu lacks
// (Chinese, Japanese, Korean). The font files lie in data/fonts of the
// program folder; a face is read once and kept for the program's life.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

struct hb_face_t;
struct hb_font_t;

/// One face file, read; it frees its face and font.
struct rUnicodeFace {
  rUnicodeFace() = default;
  rUnicodeFace(const rUnicodeFace&) = delete;
  rUnicodeFace& operator=(const rUnicodeFace&) = delete;
  ~rUnicodeFace();

  std::string PostScriptName;
  std::filesystem::path File;
  hb_face_t* Face = nullptr;
  hb_font_t* Font = nullptr;
  unsigned UnitsPerEm = 1000;
  /// The glyph of a character, or 0 when the face has none.
  std::uint32_t Glyph(char32_t code) const;
  /// The advance width of a glyph in 1/1000 of the font size.
  int Width(std::uint32_t glyph) const;
};

/// The faces in the order they are tried; regular and bold DejaVu share the
/// fallback.
enum class eUnicodeFace { Sans = 0, SansBold = 1, Fallback = 2 };
inline constexpr int kUnicodeFaces = 3;

/// The face, read from the program folder, or nullptr when its file is
/// missing or unreadable.
const rUnicodeFace* UnicodeFace(eUnicodeFace face);
/// Where the face's file is looked for.
std::filesystem::path UnicodeFaceFile(eUnicodeFace face);

/// How a character outside Windows-1252 is shown: the face and glyph that
/// have it, or, when no face does, the replacement mark "\uFFFD" of DejaVu
/// Sans (`Replaced`). `Face` is nullptr when not even that face can be read.
struct rUnicodeGlyph {
  const rUnicodeFace* Face = nullptr;
  eUnicodeFace Which = eUnicodeFace::Sans;
  std::uint32_t Glyph = 0;
  bool Replaced = false;
};
rUnicodeGlyph FindUnicodeGlyph(char32_t code, bool bold);

/// The width in points of a UTF-8 text as the documents set it in Helvetica
/// (or Helvetica-Bold) of `size`: the standard font's widths for what
/// Windows-1252 holds, the embedded face's for the rest.
double PDFTextWidth(std::string_view text, double size, bool bold);
