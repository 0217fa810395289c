// Text outside Windows-1252: what the standard fonts cannot show is set in an
// embedded Unicode face and copied out by a reader as it was written; what
// they can show stays in them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/uPDFCombo.h"
#include "pdf/uPDFContent.h"
#include "pdf/uPDFTextFit.h"
#include "pdf/uPDFUnicodeText.h"
#include "pdf_test_support.h"
#include "platform/uProgramFolders.h"

namespace {

using namespace pdftest;

class UnicodeText : public ProgramFolderTest {};

struct rRewriteCase {
  const char* name;
  const char* content;
  const char* rewritten;
};

class Rewrite : public UnicodeText, public testing::WithParamInterface<rRewriteCase> {};

// CIDs are numbered from 1 in each face in the order the characters first
// appear; U0 is DejaVu Sans, U1 DejaVu Sans Bold, U2 the fallback face.
TEST_P(Rewrite, OnlyWhatTheStandardFontsCannotShowMovesToAUnicodeFont) {
  xPDFUnicodeFonts fonts;
  EXPECT_EQ(fonts.Rewrite(GetParam().content), GetParam().rewritten);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Rewrite,
    testing::Values(
        rRewriteCase{"Windows1252Stays", "/F3 9 Tf (Caf\u00e9 \u00b0C \\(a\\)) Tj\r\n",
                     "/F3 9 Tf (Caf\u00e9 \u00b0C \\(a\\)) Tj\r\n"},
        rRewriteCase{"GreekBetweenLatin", "/F3 9 Tf (p \u0394\u03b1 bar) Tj 94.5 0  TD\r\n",
                     "/F3 9 Tf (p ) Tj /U0 9 Tf <00010002> Tj /F3 9 Tf ( bar) Tj 94.5 0  TD\r\n"},
        rRewriteCase{"RepeatedCharacterKeepsItsCode", "/F3 9 Tf (\u03a9\u03a9) Tj",
                     "/F3 9 Tf /U0 9 Tf <00010001> Tj /F3 9 Tf"},
        rRewriteCase{"BoldFontUsesTheBoldFace", "/F2 14.25 Tf (\u0416) Tj",
                     "/F2 14.25 Tf /U1 14.25 Tf <0001> Tj /F2 14.25 Tf"},
        rRewriteCase{"ChineseFromTheFallbackFace", "/F3 9 Tf (\u03b1\u8c03) Tj",
                     "/F3 9 Tf /U0 9 Tf <0001> Tj /F3 9 Tf /U2 9 Tf <0001> Tj /F3 9 Tf"},
        rRewriteCase{"FontRestoredAfterQ", "/F2 9 Tf q /F3 8 Tf Q (\u0436) Tj",
                     "/F2 9 Tf q /F3 8 Tf Q /U1 9 Tf <0001> Tj /F2 9 Tf"},
        rRewriteCase{"SymbolStringsStay", "/F5 9 Tf (\\255) Tj", "/F5 9 Tf (\\255) Tj"},
        rRewriteCase{"NotShownStays", "/F3 9 Tf (\u03b1) Tc", "/F3 9 Tf (\u03b1) Tc"}),
    [](const testing::TestParamInfo<rRewriteCase>& param) { return std::string(param.param.name); });

TEST_F(UnicodeText, AnEmojiNoFaceHasIsMarkedButCopiedAsWritten) {
  xPDFUnicodeFonts fonts;
  // Fire and a test tube: neither DejaVu Sans nor the fallback face has them.
  EXPECT_EQ(fonts.Rewrite("/F3 9 Tf (\U0001F525\U0001F9EA) Tj"),
            "/F3 9 Tf /U0 9 Tf <00010002> Tj /F3 9 Tf");
  EXPECT_EQ(fonts.TakeNotes(),
            (std::vector<std::string>{
                "No font of the document has the character U+1F525; it is printed as a "
                "replacement mark, and the text keeps it for copying and searching.",
                "No font of the document has the character U+1F9EA; it is printed as a "
                "replacement mark, and the text keeps it for copying and searching."}));
  EXPECT_TRUE(fonts.TakeNotes().empty()) << "taken once";
}

TEST_F(UnicodeText, WithoutTheFaceFilesTheTextPrintsAsBeforeAndSaysWhy) {
  SetProgramFolder(dir_ / "program");
  xPDFUnicodeFonts fonts;
  EXPECT_EQ(fonts.Rewrite("/F3 9 Tf (\u03b1) Tj"), "/F3 9 Tf (\u03b1) Tj");
  const std::vector<std::string> notes = fonts.TakeNotes();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("DejaVuSans.ttf cannot be read"), std::string::npos) << notes[0];
}

// The written document: qpdf and poppler read it, pdftotext gives back every
// script as written, the emoji included, and Helvetica stays for the rest.
TEST_F(UnicodeText, GreekCyrillicChineseAndEmojiAreDrawnAndExtracted) {
  const std::vector<std::string> texts = {
      "Customer: \u0398\u03b5\u03c1\u03bc\u03bf\u03b7\u03bb\u03b5\u03ba\u03c4\u03c1\u03b9\u03ba\u03cc\u03c2 "
      "\u03a3\u03c4\u03b1\u03b8\u03bc\u03cc\u03c2",
      "Project: \u041d\u0435\u0444\u0442\u0435\u043f\u0435\u0440\u0435\u0440\u0430\u0431\u043e\u0442\u043a\u0430",
      "Tag: \u8c03\u8282\u9600-101",
      // DejaVu Sans draws the smiling face; no face has the fire.
      "Description: pump \U0001F600 \U0001F525 stop"};
  xPDFContent content;
  content.BT().Tf(3, 14).TD(60, 760);
  for (const std::string& text : texts) content.Tj(text).TD(0, -30);
  content.Tf(2, 14).Tj("Bold: \u0416\u0438\u0434\u043a\u043e\u0441\u0442\u044c \u00b0C").ET();
  const fs::path pdf = dir_ / "unicode.pdf";
  xPDFCombo combo(pdf, 596, 842);
  combo.AddPage(content.Text());
  combo.AddPage(xPDFContent().BT().Tf(3, 9).TD(60, 760).Tj("Latin only").ET().Text());
  ASSERT_EQ(combo.TakeNotes().size(), 1u);
  combo.CreateFile();
  const std::string text = ExpectReadable(pdf, 2, dir_);
  for (const std::string& expected : texts) EXPECT_NE(text.find(expected), std::string::npos) << expected << " in:\n" << text;
  EXPECT_NE(text.find("Bold: \u0416\u0438\u0434\u043a\u043e\u0441\u0442\u044c \u00b0C"),
            std::string::npos)
      << text;
  const std::string bytes = ReadBytes(pdf);
  for (const char* expected : {"/Subtype /Type0", "/Subtype /CIDFontType2", "/Encoding /Identity-H",
                               "/ToUnicode", "/FontFile2", "+DejaVuSans\r\n", "+DejaVuSans-Bold",
                               "+DroidSansFallback", "/BaseFont /Helvetica\r\n"})
    EXPECT_NE(bytes.find(expected), std::string::npos) << expected;
  KeepArtefact(pdf, "unicode_text.pdf");
  // A subset, not the whole face: DejaVu Sans alone is over 700 KB.
  EXPECT_LT(bytes.size(), 200u * 1024);
}

TEST_F(UnicodeText, ADocumentOfLatinTextEmbedsNoFont) {
  const fs::path pdf = dir_ / "latin.pdf";
  xPDFCombo combo(pdf, 596, 842);
  combo.AddPage(xPDFContent().BT().Tf(3, 9).TD(60, 760).Tj("Caf\u00e9 \u00b0C \u00b1 \u00b5").ET().Text());
  combo.CreateFile();
  EXPECT_EQ(ReadBytes(pdf).find("Type0"), std::string::npos);
  EXPECT_NE(ExpectReadable(pdf, 1, dir_).find("Caf\u00e9 \u00b0C \u00b1 \u00b5"), std::string::npos);
}

TEST_F(UnicodeText, FittingMeasuresTheUnicodeFace) {
  // 2000 Greek capitals are far wider than the 183 points of a header value.
  std::string greek;
  for (int i = 0; i < 2000; ++i) greek += "\u03a9";
  bool shortened = false;
  const std::string fitted = FitLine(greek, 183, 9, true, shortened);
  EXPECT_TRUE(shortened);
  EXPECT_LE(PDFTextWidth(fitted, 9, true), 183);
  EXPECT_GT(PDFTextWidth(fitted, 9, true), 183 - 2 * PDFTextWidth("\u03a9", 9, true));
}

}  // namespace
