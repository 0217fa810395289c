#include "pdf/uPDFUtils.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/uAtomicFile.h"
#include "platform/uErrors.h"

namespace {

constexpr std::string_view kCRLF = "\r\n";

/// Appends `text` and returns its length, the way every print counts.
std::size_t Put(std::string& out, std::string_view text) {
  out.append(text);
  return text.size();
}

/// A byte that a name holds as it is: printable, not a delimiter, not "#".
bool IsRegularNameByte(unsigned char c) {
  if (c < '!' || c > '~') return false;
  return std::string_view("()<>[]{}/%#").find(static_cast<char>(c)) == std::string_view::npos;
}

/// Appends the escaped literal-string body of `text` (no parentheses).
void AppendEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    if (c == '\\' || c == '(' || c == ')') out += '\\';
    out += c;
  }
}

}  // namespace

std::string PDFLiteral(std::string_view text) {
  std::string out = "(";
  AppendEscaped(out, text);
  out += ')';
  return out;
}

std::size_t xPDFBoolean::print(std::string& out) const {
  return Put(out, value ? "true" : "false");
}

std::size_t xPDFNumber::print(std::string& out) const {
  return Put(out, PDFNumberText(value));
}

std::size_t xPDFString::print(std::string& out) const {
  const std::size_t start = out.size();
  out += '(';
  AppendEscaped(out, Utf8ToWindows1252(value));
  out += ')';
  return out.size() - start;
}

std::size_t xPDFName::print(std::string& out) const {
  const std::size_t start = out.size();
  out += '/';
  for (const char c : Utf8ToWindows1252(value)) {
    const auto byte = static_cast<unsigned char>(c);
    if (IsRegularNameByte(byte)) {
      out += c;
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "#%02X", byte);
      out += hex;
    }
  }
  return out.size() - start;
}

std::size_t xPDFArray::print(std::string& out) const {
  std::size_t count = Put(out, "[ ");
  for (const auto& element : elements_) count += element->print(out) + Put(out, " ");
  return count + Put(out, "]");
}

xPDFObject* xPDFDictionary::find(std::string_view key) const {
  for (const auto& pair : pairs_)
    if (pair.key->value == key) return pair.value.get();
  return nullptr;
}

std::size_t xPDFDictionary::print(std::string& out) const {
  std::size_t count = Put(out, "<<") + Put(out, kCRLF);
  for (const auto& pair : pairs_)
    count += pair.key->print(out) + Put(out, " ") + pair.value->print(out) + Put(out, kCRLF);
  return count + Put(out, ">>");
}

xPDFStream::xPDFStream(std::string data)
    : dictionary_(std::make_unique<xPDFDictionary>()), data_(std::move(data)) {
  dictionary_->addElement("Length",
                          std::make_unique<xPDFNumber>(static_cast<double>(data_.size())));
}

std::size_t xPDFStream::print(std::string& out) const {
  if (data_.empty()) throw xError("Error with stream object.");
  std::size_t count = dictionary_->print(out);
  count += Put(out, kCRLF) + Put(out, "stream") + Put(out, kCRLF);
  count += Put(out, data_);
  return count + Put(out, kCRLF) + Put(out, "endstream");
}

xPDFIndirectObject::xPDFIndirectObject(std::unique_ptr<xPDFObject> value, std::uint16_t number,
                                       std::uint16_t generation)
    : identifier(number), generation_number(generation), value_(std::move(value)) {}

std::size_t xPDFIndirectObject::print(std::string& out) const {
  std::size_t count =
      Put(out, std::to_string(identifier) + " " + std::to_string(generation_number) + " obj");
  count += Put(out, kCRLF) + value_->print(out) + Put(out, kCRLF);
  return count + Put(out, "endobj") + Put(out, kCRLF);
}

std::size_t xPDFObjectReference::print(std::string& out) const {
  return Put(out, std::to_string(value->identifier) + " " +
                      std::to_string(value->generation_number) + " R");
}

void xPDFBody::checkRoom(int objects) const {
  if (objects_.size() + objects > std::numeric_limits<std::uint16_t>::max())
    throw xError("Too many objects in the PDF document.");
}

xPDFIndirectObject* xPDFBody::addObject(std::unique_ptr<xPDFIndirectObject> object) {
  checkRoom(1);
  objects_.push_back(std::move(object));
  objects_.back()->identifier = static_cast<std::uint16_t>(objects_.size());
  return objects_.back().get();
}

void xPDFBody::print(std::string& out) {
  if (objects_.empty()) throw xError("A PDF document needs at least one object.");
  std::uint64_t offset = Put(out, "%PDF-" + version) + Put(out, kCRLF) + Put(out, kCRLF);
  for (const auto& object : objects_) {
    if (offset > std::numeric_limits<std::uint32_t>::max())
      throw xError("The PDF document is too large.");
    object->tag = static_cast<std::uint32_t>(offset);
    offset += object->print(out) + Put(out, kCRLF);
  }

  out += "xref\r\n0 " + std::to_string(objects_.size() + 1) + "\r\n";
  out += "0000000000 65535 f\r\n";
  for (const auto& object : objects_) {
    char entry[32];
    std::snprintf(entry, sizeof entry, "%010u %05u n\r\n", static_cast<unsigned>(object->tag),
                  static_cast<unsigned>(object->generation_number));
    out += entry;
  }

  out += "\r\ntrailer\r\n";
  xPDFDictionary trailer;
  trailer.addElement("Size",
                     std::make_unique<xPDFNumber>(static_cast<double>(objects_.size() + 1)));
  trailer.addElement("Root", std::make_unique<xPDFObjectReference>(*objects_.front()));
  trailer.print(out);
  out += "\r\nstartxref\r\n" + std::to_string(offset) + "\r\n%%EOF\r\n";
}

void xPDFFile::SaveFile(const std::filesystem::path& fileName) {
  std::string text;
  body_->print(text);
  WriteFileAtomic(fileName, text);
}
