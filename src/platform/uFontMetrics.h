#pragma once
// Text in the standard Helvetica faces of the PDF documents: the Windows-1252
// bytes that the fonts show, and the width a text takes. The vector pictures
// measure with the same widths, so a layout placed by text width comes out
// alike in a picture and on a PDF page.
#include <string>
#include <string_view>

/// The Windows-1252 bytes of a UTF-8 text: the code page that the standard
/// Type1 fonts show through WinAnsiEncoding, so "°", "²", "³", "µ" and "±"
/// print as themselves. A character the code page cannot hold, and every byte
/// that is not part of valid UTF-8, becomes "?".
std::string Utf8ToWindows1252(std::string_view text);

/// The advance width of a UTF-8 text set in Helvetica (or Helvetica-Bold) of
/// `size`, in the units of `size`, without kerning, as a PDF viewer sets it.
/// A character outside Windows-1252 counts as "?", as it is printed.
double HelveticaTextWidth(std::string_view text, double size, bool bold = false);

/// Decodes one UTF-8 character at `text[i]` and advances `i` past it. An
/// invalid or truncated sequence, an overlong form or a surrogate advances by
/// one byte and gives false.
bool NextUtf8CodePoint(std::string_view text, std::size_t& i, char32_t& code);

/// Whether Windows-1252, and so the standard fonts, holds the character.
bool InWindows1252(char32_t code);
