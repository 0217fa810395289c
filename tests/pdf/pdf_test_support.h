#pragma once
// Shared helpers of the PDF tests: a scratch folder, whole-file reads, the
// structure of a written file, and the real PDF tools (qpdf, poppler).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace pdftest {

namespace fs = std::filesystem;

/// A fresh folder for the running test, removed afterwards.
class ScratchFolder : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  /// Number of entries in the folder (temporary files would show here).
  std::size_t Entries() const;
  fs::path dir_;
};

/// A scratch folder with the program folder set to the build's, as it is
/// again afterwards (a test may point it elsewhere).
class ProgramFolderTest : public ScratchFolder {
 protected:
  void SetUp() override;
  void TearDown() override;
};

std::string ReadBytes(const fs::path& path);
void WriteBytes(const fs::path& path, const std::string& bytes);

/// The committed company logo as the build copies it into the program folder.
fs::path LogoFile();

struct ToolRun {
  int status = -1;
  std::string output;  ///< standard output and standard error together
};
/// Runs a program (found on PATH) with these arguments, no shell involved.
ToolRun RunTool(const std::vector<std::string>& argv);

/// qpdf --check passes with no warning.
void ExpectQpdfClean(const fs::path& pdf);
/// The text pdftotext reads from the file, in UTF-8.
std::string PdfText(const fs::path& pdf);

/// Keeps a copy of a written document in the artefacts folder under `name`.
void KeepArtefact(const fs::path& pdf, const std::string& name);

/// pdftoppm draws every page of the file at a low resolution into `folder`
/// and says nothing (no warning, no error).
void ExpectRendersCleanly(const fs::path& pdf, const fs::path& folder);

/// The operator lines of a content text, each ended by CR LF.
std::vector<std::string> ContentLines(const std::string& text);

/// The operands of a content text that are not fixed-point numbers: every
/// word outside the literal strings that starts like a number ("-3.4e+06")
/// and every "inf" or "nan" word. Empty when all numbers can be read.
std::vector<std::string> BadNumbers(const std::string& content);

/// A word that pdftotext placed on a page: its left and right edges and its
/// height from the top [pt].
struct rPlacedWord {
  int page;
  double x, right, top, bottom;
  std::string text;
};
/// The words of every page of the document with where they stand.
std::vector<rPlacedWord> PlacedWords(const fs::path& pdf, const fs::path& scratch);

/// A PPM picture as pdftoppm writes it.
struct Picture {
  int width = 0, height = 0;
  std::string rgb;
  /// Some pixel of the box x0..x1, y0..y1 (from the top left) passes `test`.
  bool Any(int x0, int y0, int x1, int y1, bool (*test)(int r, int g, int b)) const;
};
Picture ReadPpm(const fs::path& file);

/// Every page of the document is drawn by pdftoppm at 36 dpi with nothing
/// said on its output, and the logo square of each page is not blank.
/// `pages` is the number of pages the document must have.
void ExpectEveryPageDrawnWithLogo(const fs::path& pdf, int pages, const fs::path& scratch);

/// What real readers make of a written document: qpdf --check is clean,
/// pdftotext reads text from it, and every one of its `pages` pages is drawn
/// by pdftoppm with nothing said. Returns the text.
std::string ExpectReadable(const fs::path& pdf, int pages, const fs::path& scratch);

/// Checks the cross-reference table of written PDF bytes against the bytes
/// themselves: startxref points at "xref", the subsection starts at 0 with one
/// entry more than there are objects, each entry is 20 bytes and points at the
/// first character of "<n> 0 obj". Returns the number of objects.
int CheckCrossReference(const std::string& bytes);

}  // namespace pdftest
