#include "platform/uXmlFile.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <new>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/uAtomicFile.h"
#include "platform/uErrors.h"
#include "platform/uTextEncoding.h"

namespace {

namespace fs = std::filesystem;

// Comments and processing instructions are read as nodes so that a save
// writes them back where they were.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_comments |
                                   pugi::parse_doctype | pugi::parse_declaration |
                                   pugi::parse_pi;

/// The declaration every saved document starts with: the text is written as
/// UTF-8, whatever encoding the file was read from, so the declaration must
/// say so. The version and `standalone` of the document's own declaration stay.
std::string Utf8Declaration(const pugi::xml_document& document) {
  std::string version = "1.0";
  std::string standalone;
  for (pugi::xml_node node : document.children()) {
    if (node.type() != pugi::node_declaration) continue;
    // Only the values XML knows are written back: the text goes between quotes.
    if (std::string(node.attribute("version").value()) == "1.1") version = "1.1";
    const std::string alone = node.attribute("standalone").value();
    if (alone == "yes" || alone == "no") standalone = alone;
    break;
  }
  std::string text = "<?xml version=\"" + version + "\" encoding=\"UTF-8\"";
  if (!standalone.empty()) text += " standalone=\"" + standalone + "\"";
  return text + "?>\n";
}

/// The encoding the document's declaration names, in lower case; "" for none.
std::string DeclaredEncoding(const pugi::xml_document& document) {
  for (pugi::xml_node node : document.children()) {
    if (node.type() != pugi::node_declaration) continue;
    std::string name = node.attribute("encoding").value();
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
  }
  return {};
}

/// Encodings the parser turns into UTF-8 by itself (from the byte-order mark
/// or the declaration), or whose bytes are UTF-8 already.
bool ParserReads(const std::string& encoding) {
  static const char* const known[] = {"",          "utf-8",    "utf8",     "us-ascii", "ascii",
                                      "iso-8859-1", "latin1",  "utf-16",   "utf-16le", "utf-16be",
                                      "utf-32",    "utf-32le", "utf-32be"};
  for (const char* name : known)
    if (encoding == name) return true;
  return false;
}

/// Turns the bytes of a one-byte encoding into UTF-8.
using OneByteDecoder = std::string (*)(std::string_view);

/// The one-byte encodings read here: the other names of ISO-8859-1, and
/// Windows-1252. Null when `encoding` is neither.
OneByteDecoder OneByteReader(const std::string& encoding) {
  for (const char* name : {"latin-1", "iso_8859-1", "iso8859-1", "iso-ir-100", "l1", "cp819"})
    if (encoding == name) return Utf8FromLatin1;
  if (encoding == "windows-1252" || encoding == "cp1252") return Utf8FromWindows1252;
  return nullptr;
}

/// Reads `file` again when its declaration names a one-byte encoding the
/// parser took as UTF-8. Returns what is wrong with the encoding, empty when
/// the document now holds the file's text.
std::string ReadDeclaredEncoding(const fs::path& file, pugi::xml_document& document) {
  const std::string encoding = DeclaredEncoding(document);
  if (ParserReads(encoding)) return {};
  const auto toUtf8 = OneByteReader(encoding);
  if (!toUtf8)
    return "it is written in the encoding " + encoding +
           ", which the program does not read; save it as UTF-8.";
  std::string bytes;
  if (std::FILE* stream = std::fopen(file.c_str(), "rb")) {
    char block[65536];
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, stream)) > 0;) bytes.append(block, n);
    std::fclose(stream);
  }
  const std::string text = toUtf8(bytes);
  const pugi::xml_parse_result parsed =
      document.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8);
  return parsed ? std::string() : std::string(parsed.description()) + ".";
}

/// Opens the file to find out whether, and why not, it can be read.
xXmlFileResult CheckReadable(const fs::path& file) {
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  if (error && error != std::errc::no_such_file_or_directory)
    return {xXmlFileProblem::Unreadable, FileErrorText(error.value())};
  if (!fs::exists(status)) return {xXmlFileProblem::Missing, FileErrorText(ENOENT)};
  if (fs::is_directory(status)) return {xXmlFileProblem::Unreadable, FileErrorText(EISDIR)};
  std::FILE* stream = std::fopen(file.c_str(), "rb");
  if (!stream) return {xXmlFileProblem::Unreadable, FileErrorText(errno)};
  std::fclose(stream);
  return {};
}

}  // namespace

bool XmlDepthWithin(const pugi::xml_document& document, int depth) {
  return VisitValuesWithin(document.first_child(), depth, [](pugi::xml_node, pugi::xml_node) {});
}

namespace {

xXmlFileResult ParseProblem(const pugi::xml_parse_result& parsed) {
  return {xXmlFileProblem::Malformed,
          std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset) + "."};
}

/// What makes a parsed document one the program does not read; nothing when it reads it.
xXmlFileResult DocumentProblem(const pugi::xml_document& document,
                               const xXmlValueVisitor& visit) {
  if (!document.document_element())
    return {xXmlFileProblem::Malformed, "there is no document element."};
  if (!(visit ? VisitValuesWithin(document.first_child(), kMaxXmlDepth, visit)
              : XmlDepthWithin(document, kMaxXmlDepth)))
    return {xXmlFileProblem::Malformed,
            "elements are nested deeper than " + std::to_string(kMaxXmlDepth) + " levels."};
  return {};
}

}  // namespace

xXmlFileResult ReadXmlFile(const fs::path& file, pugi::xml_document& document,
                           const xXmlValueVisitor& visit) {
  document.reset();
  xXmlFileResult result = CheckReadable(file);
  if (!result) return result;
  RemoveStaleTemporaries(file);
  const pugi::xml_parse_result parsed = document.load_file(file.c_str(), kParseOptions);
  if (!parsed) {
    result = ParseProblem(parsed);
  } else if (const std::string wrong = ReadDeclaredEncoding(file, document); !wrong.empty()) {
    result = {xXmlFileProblem::Malformed, wrong};
  } else {
    result = DocumentProblem(document, visit);
  }
  if (!result) document.reset();
  return result;
}

xXmlFileResult ReadXmlText(const std::string& text, pugi::xml_document& document,
                           const xXmlValueVisitor& visit) {
  document.reset();
  const pugi::xml_parse_result parsed =
      document.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8);
  const xXmlFileResult result = parsed ? DocumentProblem(document, visit) : ParseProblem(parsed);
  if (!result) document.reset();
  return result;
}

bool LoadXmlFile(const fs::path& file, pugi::xml_document& document) {
  return static_cast<bool>(ReadXmlFile(file, document));
}

void LoadXmlFileOrThrow(const fs::path& file, pugi::xml_document& document) {
  const xXmlFileResult result = ReadXmlFile(file, document);
  switch (result.Problem) {
    case xXmlFileProblem::None:
      return;
    case xXmlFileProblem::Missing:
      throw xError("File not found: " + file.string());
    case xXmlFileProblem::Unreadable:
      throw xError("Cannot read " + file.string() + ": " + result.Reason);
    case xXmlFileProblem::Malformed:
      throw xError("Malformed XML in " + file.string() + ": " + result.Reason);
  }
}

void WriteXml(const pugi::xml_document& document, std::ostream& out, const fs::path& file) {
  try {
    out << Utf8Declaration(document);
    for (pugi::xml_node node : document.children())
      if (node.type() != pugi::node_declaration)
        node.print(out, "  ", pugi::format_default, pugi::encoding_utf8);
    out.flush();
  } catch (const std::bad_alloc&) {
    out.setstate(std::ios::badbit);
  } catch (const std::length_error&) {
    out.setstate(std::ios::badbit);
  }
  // A stream that could not take everything only sets its state; what it
  // holds is then a truncated document that must never reach the disk.
  if (!out) throw xError("Error writing file " + file.string() + ": the document is too large.");
}

std::string XmlText(const pugi::xml_document& document) {
  std::ostringstream text;
  WriteXml(document, text, "(in memory)");
  return text.str();
}

void SaveXmlFile(const pugi::xml_document& document, const fs::path& file) {
  std::ostringstream text;
  WriteXml(document, text, file);
  WriteFileAtomic(file, text.str());
}
