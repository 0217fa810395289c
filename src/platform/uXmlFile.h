#pragma once
// XML documents as files: read whole, written atomically. Comments,
// processing instructions and the document type declaration are kept, so a
// save changes only what the program changed.
#include <pugixml.hpp>

#include <filesystem>
#include <iosfwd>
#include <string>

/// How deeply elements may nest in a document we read. A quote nests about 8
/// levels; anything far deeper is not ours, and its indented text would grow
/// with the square of the depth.
inline constexpr int kMaxXmlDepth = 64;

/// Why a document file could not be read.
enum class xXmlFileProblem { None, Missing, Unreadable, Malformed };

struct xXmlFileResult {
  xXmlFileProblem Problem = xXmlFileProblem::None;
  /// The reason in words, the end of a sentence ("permission denied.").
  std::string Reason;
  explicit operator bool() const { return Problem == xXmlFileProblem::None; }
};

/// Reads an XML file into `document` and says what was wrong when it could
/// not: missing, unreadable (permissions, a folder, a name too long), or not
/// well-formed XML with a document element nested at most kMaxXmlDepth deep,
/// or in an encoding other than UTF-8, UTF-16, UTF-32, ISO-8859-1 and
/// Windows-1252 (each read as its byte-order mark or declaration says).
/// `document` is empty after a failure. Temporary copies a killed save left
/// beside the file are removed.
xXmlFileResult ReadXmlFile(const std::filesystem::path& file, pugi::xml_document& document);
/// Reads XML text (as a database holds a document) the way ReadXmlFile reads
/// a file: Malformed with the reason when it is not a document it would read.
xXmlFileResult ReadXmlText(const std::string& text, pugi::xml_document& document);
/// ReadXmlFile without the reason: false when the file could not be read.
bool LoadXmlFile(const std::filesystem::path& file, pugi::xml_document& document);
/// ReadXmlFile for a command: throws xError "File not found: <file>",
/// "Cannot read <file>: <reason>" or "Malformed XML in <file>: <reason>".
void LoadXmlFileOrThrow(const std::filesystem::path& file, pugi::xml_document& document);

/// True when no element of `document` lies deeper than `depth` levels.
bool XmlDepthWithin(const pugi::xml_document& document, int depth);

/// The document as it is written to files: UTF-8, indented, under a
/// declaration that says UTF-8 whatever encoding the document was read from.
/// Throws xError "Error writing file <file>: …" when the text cannot be made.
std::string XmlText(const pugi::xml_document& document);
/// Writes the document's text to `out` and checks the stream afterwards:
/// a stream that took only part of it throws xError "Error writing file
/// <file>: …", naming `file`.
void WriteXml(const pugi::xml_document& document, std::ostream& out,
              const std::filesystem::path& file);
/// Writes the document to `file` through WriteFileAtomic; the old file stays
/// whole when that fails. Throws xError naming the file and the reason.
void SaveXmlFile(const pugi::xml_document& document, const std::filesystem::path& file);
