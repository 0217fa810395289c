#pragma once
// Page composition: a PDF document of A4 pages built on the object model. The
// combo creates the catalogue, the page tree and six fonts, adds pages from
// ready-made content-stream text, embeds JPEG pictures once per document
// (shared by every page that shows them) and writes the file.
//
// Objects 1 to 8 are always: 1 catalogue, 2 page tree, 3 to 8 the fonts F0
// Times-Roman, F1 Times-Bold, F2 Helvetica-Bold, F3 Helvetica,
// F4 Helvetica-BoldOblique (Type1, Windows-1252 text) and F5 Symbol (its own
// encoding, for the arrow glyphs "\255" and "\257"). Each page then adds its
// page object and its content stream; each picture one image object after the
// page that first shows it.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/uJpegHeader.h"
#include "pdf/uPDFUnicodeText.h"
#include "pdf/uPDFUtils.h"

class xPDFCombo {
 public:
  /// A document to be written to `fname`, pages `pageWidth` by `pageHeight`
  /// points (the system passes 596 and 842, A4 portrait).
  xPDFCombo(std::filesystem::path fname, double pageWidth, double pageHeight);
  xPDFCombo(const xPDFCombo&) = delete;
  xPDFCombo& operator=(const xPDFCombo&) = delete;

  /// Adds a page showing `content`, a content-stream text in UTF-8 that is
  /// written in Windows-1252; text the standard fonts cannot show is set in
  /// the embedded Unicode fonts (xPDFUnicodeFonts). The page becomes the
  /// current page. An empty content cannot be written: CreateFile then fails
  /// with "Error with stream object.".
  void AddPage(std::string_view content);

  /// Embeds the JPEG file `picture` unchanged as an image object and names it
  /// `name` in the resources of the current page. Throws xError when the file
  /// is missing or not a JPEG, or when there is no page yet; nothing is added.
  void AddImage(const std::filesystem::path& picture, const std::string& name);
  void AddImage(rJpegPicture picture, const std::string& name);

  /// Looks through the pages in order for the first one that names a picture
  /// `name`; when found, the current page names the same image object and the
  /// result is true. Otherwise false and nothing changes.
  bool LocateImage(const std::string& name);

  /// Writes the document to the file name given at creation (xPDFFile::SaveFile),
  /// with the subsets of the Unicode fonts its pages use.
  void CreateFile();

  /// What the pages added so far leave the reader to know about their text
  /// (characters drawn as a replacement mark); each sentence taken once.
  std::vector<std::string> TakeNotes() { return unicode_.TakeNotes(); }

  xPDFFile& PDFFile() { return PDFFile_; }
  const std::filesystem::path& FileName() const { return fname_; }
  int PageCount() const { return static_cast<int>(PagesKidsArray_->elements().size()); }
  /// The page added last, nullptr before the first page.
  const xPDFIndirectObject* CurrentPage() const { return CurrentPage_; }

 private:
  /// The XObject dictionary of the current page, added when missing.
  xPDFDictionary& CurrentXObjects();

  std::filesystem::path fname_;
  double pageWidth_;
  double pageHeight_;
  xPDFFile PDFFile_;
  std::array<xPDFIndirectObject*, 6> fonts_{};
  xPDFIndirectObject* Pages_ = nullptr;
  xPDFArray* PagesKidsArray_ = nullptr;
  xPDFNumber* PagesKidsCount_ = nullptr;
  xPDFIndirectObject* CurrentPage_ = nullptr;
  xPDFDictionary* CurrentPageResources_ = nullptr;
  xPDFUnicodeFonts unicode_;
};

/// The name under which every document shows the company logo.
inline constexpr const char* kLogoName = "logo";

/// The company logo file: data/pelmar.jpg in the program folder.
std::filesystem::path CompanyLogoFile();

/// Makes the company logo available as "logo" on the current page: through
/// LocateImage when an earlier page shows it, else loaded from
/// CompanyLogoFile() and added, so it is embedded once per document.
void AddCompanyLogo(xPDFCombo& combo);
