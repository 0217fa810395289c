#pragma once
// The quote file that the quote manager has loaded: its document, the file it
// came from and whether it holds changes that are not yet on disk.
#include <pugixml.hpp>

#include <filesystem>
#include <string>

#include "platform/uXmlFile.h"

inline constexpr const char* kErrorLoadingQuote = "Error loading the quote file.";

class xQuoteDocument {
 public:
  /// Loads a quote file and makes its numbers use the user's decimal
  /// separator; the document counts as modified when that changed anything.
  /// A file that cannot be read, is not XML or has no `quote` element leaves
  /// nothing loaded and throws xError "Error loading the quote file." with
  /// the file and the reason on a second line.
  void Load(const std::filesystem::path& file);
  /// Loads a quote document as a store holds it, as Load() loads a file;
  /// `origin` names it in the error. There is no file to save it to.
  void LoadText(const std::string& xml, const std::string& origin);
  /// Writes the document to its own file; it counts as saved afterwards.
  /// Throws xError when the write fails, and the document stays modified.
  void Save();
  /// Writes the document to another file (export); its own file is not
  /// written, and the document counts as saved afterwards.
  void SaveAs(const std::filesystem::path& file);
  /// Discards the document and any unsaved change.
  void Close();
  /// The document has been stored elsewhere (a team store): it counts as saved.
  void MarkSaved() { modified_ = false; }

  bool Loaded() const { return loaded_; }
  bool Modified() const { return modified_; }
  void SetModified() { modified_ = loaded_; }
  const std::filesystem::path& File() const { return file_; }
  /// The `quote` element; empty when nothing is loaded.
  pugi::xml_node QuoteElement() const;
  pugi::xml_document& Document() { return document_; }

 private:
  /// Takes the document just read from `origin`, or throws the load error.
  void Accept(xXmlFileResult read, const std::string& origin, bool localised);

  pugi::xml_document document_;
  std::filesystem::path file_;
  bool loaded_ = false;
  bool modified_ = false;
};

/// Reads a quote file for its header fields only (listing, import): the
/// `quote` element of `document`, or empty when the file cannot be read.
pugi::xml_node ReadQuoteHeader(const std::filesystem::path& file, pugi::xml_document& document);
