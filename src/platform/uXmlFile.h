#pragma once
// XML documents as files: read whole, written atomically. Comments,
// processing instructions and the document type declaration are kept, so a
// save changes only what the program changed.
#include <pugixml.hpp>

#include <filesystem>
#include <functional>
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

/// Called with an element whose one child is its text (character data or
/// CDATA), and that text: a value such as <p1>12.5</p1>.
using xXmlValueVisitor = std::function<void(pugi::xml_node element, pugi::xml_node text)>;

/// Walks `first`, the siblings after it and everything below them, in
/// document order and without recursion however deep, and hands `visit`
/// each element whose one child is a text, with that text. Stops at the
/// first element more than `depth` levels below `first`'s parent and then
/// returns false.
template <class Visit>
bool VisitValuesWithin(pugi::xml_node first, int depth, Visit&& visit) {
  // The library's own walk, which steps through the tree without a call per
  // link. A text right after its element is that element's first child, and
  // its only one unless the next node is its sibling (a text has no
  // children), so each node is asked only its type and depth.
  struct Walker : pugi::xml_tree_walker {
    Walker(pugi::xml_node start, int most, Visit& visitor)
        : first(start), limit(most), visit(visitor) {}
    bool for_each(pugi::xml_node& node) override {
      const int at = xml_tree_walker::depth();
      if (!started) {
        if (at != 0 || node != first) return true;
        started = true;
      }
      if (pending && at != textDepth) visit(element, text);
      pending = false;
      const pugi::xml_node_type type = node.type();
      if (afterElement && at == elementDepth + 1 &&
          (type == pugi::node_pcdata || type == pugi::node_cdata)) {
        text = node;
        textDepth = at;
        pending = true;
      }
      afterElement = type == pugi::node_element;
      if (!afterElement) return true;
      deep = at >= limit;
      element = node;
      elementDepth = at;
      return !deep;
    }
    bool end(pugi::xml_node&) override {
      if (pending) visit(element, text);
      return true;
    }
    pugi::xml_node first;
    int limit;
    Visit& visit;
    bool started = false;
    bool deep = false;
    bool afterElement = false;  ///< the node just visited is `element`
    pugi::xml_node element;
    int elementDepth = 0;
    bool pending = false;  ///< `text` is a first child whose siblings are not known yet
    pugi::xml_node text;
    int textDepth = 0;
  };
  if (!first) return true;
  Walker walker(first, depth, visit);
  pugi::xml_node top = first.parent();
  top.traverse(walker);
  return !walker.deep;
}

/// Reads an XML file into `document` and says what was wrong when it could
/// not: missing, unreadable (permissions, a folder, a name too long), or not
/// well-formed XML with a document element nested at most kMaxXmlDepth deep,
/// or in an encoding other than UTF-8, UTF-16, UTF-32, ISO-8859-1 and
/// Windows-1252 (each read as its byte-order mark or declaration says).
/// `document` is empty after a failure. Temporary copies a killed save left
/// beside the file are removed.
/// `visit`, when given, sees every value of the document (VisitValuesWithin)
/// in the walk that checks the depth; it may have seen some values of a
/// document that is then refused.
xXmlFileResult ReadXmlFile(const std::filesystem::path& file, pugi::xml_document& document,
                           const xXmlValueVisitor& visit = {});
/// Reads XML text (as a database holds a document) the way ReadXmlFile reads
/// a file: Malformed with the reason when it is not a document it would read.
xXmlFileResult ReadXmlText(const std::string& text, pugi::xml_document& document,
                           const xXmlValueVisitor& visit = {});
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
