#pragma once
// The PDF object model and writer: a tree of PDF objects owned from the body,
// numbered indirect objects, and the file text of PDF 1.3 with CR LF line
// ends, a cross-reference table and a trailer. Nothing is compressed or
// encrypted; the system only writes PDF files.
//
// Ownership: an array owns its elements, a dictionary its keys and values, a
// stream its dictionary, an indirect object its value and the body its
// indirect objects. A reference owns nothing, so one indirect object can be
// referred to from many places; it must stay in the body it refers into.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/uFontMetrics.h"
#include "platform/uNumberFormat.h"  // PDFNumberText

/// `text` as a PDF literal string: "(" + text + ")" with each backslash, "("
/// and ")" preceded by a backslash. The text is otherwise unchanged.
std::string PDFLiteral(std::string_view text);

/// Abstract base of every PDF object.
class xPDFObject {
 public:
  virtual ~xPDFObject() = default;
  /// Appends the object's PDF text to `out`; returns the number of bytes appended.
  virtual std::size_t print(std::string& out) const = 0;
};

class xPDFBoolean final : public xPDFObject {
 public:
  explicit xPDFBoolean(bool v) : value(v) {}
  std::size_t print(std::string& out) const override;
  bool value;
};

/// A number; the object model only holds whole numbers (sizes, counts,
/// lengths), but a fraction is written as PDFNumberText writes it.
class xPDFNumber final : public xPDFObject {
 public:
  explicit xPDFNumber(double v) : value(v) {}
  std::size_t print(std::string& out) const override;
  double value;
};

/// A literal string; `value` is UTF-8 and is written in Windows-1252.
class xPDFString final : public xPDFObject {
 public:
  explicit xPDFString(std::string v) : value(std::move(v)) {}
  std::size_t print(std::string& out) const override;
  std::string value;
};

/// A name, stored without its leading slash. A byte that a PDF name cannot
/// hold as it is (blank, delimiter, "#", outside the printable range) is
/// written as "#" and two hex digits.
class xPDFName final : public xPDFObject {
 public:
  explicit xPDFName(std::string v) : value(std::move(v)) {}
  std::size_t print(std::string& out) const override;
  std::string value;
};

class xPDFArray final : public xPDFObject {
 public:
  /// Appends `element` at the end; returns it, still owned by the array.
  template <class T>
  T* addElement(std::unique_ptr<T> element) {
    static_assert(std::is_base_of_v<xPDFObject, T>);
    T* added = element.get();
    elements_.push_back(std::move(element));
    return added;
  }
  const std::vector<std::unique_ptr<xPDFObject>>& elements() const { return elements_; }
  std::size_t print(std::string& out) const override;

 private:
  std::vector<std::unique_ptr<xPDFObject>> elements_;
};

class xPDFDictionary final : public xPDFObject {
 public:
  struct Pair {
    std::unique_ptr<xPDFName> key;
    std::unique_ptr<xPDFObject> value;
  };

  /// Appends the pair (`name`, `value`) at the end, without looking for an
  /// existing key; returns the value, still owned by the dictionary.
  template <class T>
  T* addElement(std::string name, std::unique_ptr<T> value) {
    static_assert(std::is_base_of_v<xPDFObject, T>);
    T* added = value.get();
    pairs_.push_back({std::make_unique<xPDFName>(std::move(name)), std::move(value)});
    return added;
  }
  /// The value of the first pair whose key is exactly `key`, or nullptr.
  xPDFObject* find(std::string_view key) const;
  /// find, when the value is of type T; else nullptr.
  template <class T>
  T* findAs(std::string_view key) const {
    return dynamic_cast<T*>(find(key));
  }
  const std::vector<Pair>& pairs() const { return pairs_; }
  std::size_t print(std::string& out) const override;

 private:
  std::vector<Pair> pairs_;
};

/// A stream: its data bytes, written unchanged, and its dictionary, which
/// starts with `Length` = the number of data bytes. Further entries are added
/// by the caller.
class xPDFStream final : public xPDFObject {
 public:
  /// A stream of these bytes: an 8-bit text already converted to the code
  /// page (Utf8ToWindows1252), or the content of a picture file.
  explicit xPDFStream(std::string data);
  xPDFDictionary& dictionary() { return *dictionary_; }
  const xPDFDictionary& dictionary() const { return *dictionary_; }
  const std::string& data() const { return data_; }
  std::size_t streamLength() const { return data_.size(); }
  /// Throws xError "Error with stream object." for a stream without data.
  std::size_t print(std::string& out) const override;

 private:
  std::unique_ptr<xPDFDictionary> dictionary_;
  std::string data_;
};

/// A numbered object. Its identifier is given when it is added to a body;
/// `tag` receives its byte offset in the file while the file is written.
class xPDFIndirectObject final : public xPDFObject {
 public:
  explicit xPDFIndirectObject(std::unique_ptr<xPDFObject> value, std::uint16_t number = 0,
                              std::uint16_t generation = 0);
  xPDFObject& value() const { return *value_; }
  std::size_t print(std::string& out) const override;

  std::uint16_t identifier;
  std::uint16_t generation_number;
  std::uint32_t tag = 0;

 private:
  std::unique_ptr<xPDFObject> value_;
};

/// "identifier generation R": a reference that does not own the object.
class xPDFObjectReference final : public xPDFObject {
 public:
  explicit xPDFObjectReference(const xPDFIndirectObject& object) : value(&object) {}
  std::size_t print(std::string& out) const override;
  const xPDFIndirectObject* value;
};

/// The indirect objects of a file in file order.
class xPDFBody {
 public:
  /// The PDF version written in the header, "1.3" for every document of the system.
  std::string version;

  /// Appends `object` and numbers it: the count goes up by one and becomes its
  /// identifier, so objects are numbered 1, 2, 3 ... in the order they are
  /// added. Returns the object, now owned by the body. Object numbers are 16
  /// bits: throws xError beyond 65535 objects.
  xPDFIndirectObject* addObject(std::unique_ptr<xPDFIndirectObject> object);
  /// addObject of a new indirect object holding `value`.
  template <class T>
  xPDFIndirectObject* addObject(std::unique_ptr<T> value) {
    return addObject(std::make_unique<xPDFIndirectObject>(std::move(value)));
  }

  /// Throws xError when `objects` more would not fit in the 16-bit numbering,
  /// so that a caller adding several related objects can check first.
  void checkRoom(int objects) const;

  int count() const { return static_cast<int>(objects_.size()); }
  const std::vector<std::unique_ptr<xPDFIndirectObject>>& objects() const { return objects_; }

  /// Appends the whole file text to `out`: header, the objects (each one's
  /// `tag` set to its byte offset), the cross-reference table, the trailer
  /// with `Root` the first object, and `startxref`. Throws xError when the
  /// body is empty or an object cannot be written.
  void print(std::string& out);

 private:
  std::vector<std::unique_ptr<xPDFIndirectObject>> objects_;
};

/// Shorthands for the values a document's dictionaries are built of.
inline std::unique_ptr<xPDFName> MakeName(std::string value) {
  return std::make_unique<xPDFName>(std::move(value));
}
inline std::unique_ptr<xPDFNumber> MakeNumber(double value) {
  return std::make_unique<xPDFNumber>(value);
}
inline std::unique_ptr<xPDFObjectReference> MakeRef(const xPDFIndirectObject& object) {
  return std::make_unique<xPDFObjectReference>(object);
}

/// A PDF file: creates its body, whose version the caller sets.
class xPDFFile {
 public:
  xPDFFile() : body_(std::make_unique<xPDFBody>()) {}
  xPDFBody& body() { return *body_; }

  /// Writes the body to `fileName`, creating or replacing it. The whole text is
  /// built first and written through WriteFileAtomic: on any failure the old
  /// file, if any, stays whole, no half-written file is left, and xError is
  /// thrown.
  void SaveFile(const std::filesystem::path& fileName);

 private:
  std::unique_ptr<xPDFBody> body_;
};
