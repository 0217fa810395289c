#pragma once
// One-byte text from other programs (quotes written on Windows, spreadsheets
// saved as CSV) turned into the UTF-8 the program works in.
#include <string>
#include <string_view>

/// Appends code point `cp` (below U+10000) as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

/// ISO-8859-1 bytes as UTF-8: every byte is its own code point.
std::string Utf8FromLatin1(std::string_view bytes);

/// Windows-1252 bytes as UTF-8: ISO-8859-1 but for the printing characters
/// Windows puts at 80 to 9F (€, curly quotes, dashes); its five unused bytes
/// become the replacement character U+FFFD.
std::string Utf8FromWindows1252(std::string_view bytes);
