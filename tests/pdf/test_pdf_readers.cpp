// Written documents as real readers see them: qpdf checks the structure,
// pdftotext reads the text back, pdftoppm draws the sample.
#include <gtest/gtest.h>

#include <sstream>

#include "CliRunner.h"
#include "cli/uCli.h"
#include "pdf/uPDFCombo.h"
#include "pdf/uPDFContent.h"
#include "pdf/uPDFSample.h"
#include "pdf_test_support.h"
#include "platform/uErrors.h"
#include "platform/uProgramFolders.h"

namespace {

using namespace pdftest;

class Readers : public ProgramFolderTest {};

const char* const kUnitLine = "120 °C, 450 m³/hr, 12.5 m², ±0.5 µm (rated) \\ € –";

TEST_F(Readers, TextInEveryFontReadsBackWithItsSpecialCharacters) {
  const fs::path pdf = dir_ / "fonts.pdf";
  xPDFContent content;
  content.BT().TD(50, 780);
  for (int font = 0; font < 5; ++font)
    content.Tf(font, 10).Tj("F" + std::to_string(font) + " " + kUnitLine).TD(0, -20);
  content.Tf(3, 10).Tj("Not in the code page: Δp ✓").TD(0, -20);
  content.Tf(5, 10).Line("(\\255) Tj ").Td(30, 0).Line("(\\257) Tj ").ET();
  xPDFCombo combo(pdf, 596, 842);
  combo.AddPage(content.Text());
  combo.CreateFile();

  ExpectQpdfClean(pdf);
  CheckCrossReference(ReadBytes(pdf));
  const std::string text = PdfText(pdf);
  for (int font = 0; font < 5; ++font)
    EXPECT_NE(text.find("F" + std::to_string(font) + " " + kUnitLine + "\n"), std::string::npos)
        << "font F" << font << " in:\n"
        << text;
  // Set in the embedded Unicode face, and read back as written.
  EXPECT_NE(text.find("Not in the code page: Δp ✓\n"), std::string::npos) << text;
  EXPECT_NE(text.find("↑"), std::string::npos) << text;
  EXPECT_NE(text.find("↓"), std::string::npos) << text;
}

TEST_F(Readers, SampleDocumentIsDrawnByARealReader) {
  const fs::path pdf = dir_ / "sample.pdf";
  const CliRun run = RunCli({"pdf-sample", pdf.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Wrote " + pdf.string() + " (2 pages)\n");

  ExpectQpdfClean(pdf);
  EXPECT_EQ(CheckCrossReference(ReadBytes(pdf)), 13) << "8 fixed, 2 pages of 2, one logo";
  const std::string text = PdfText(pdf);
  for (const char* expected :
       {"PDF Sample", "Steam 120 °C, 450 m³/hr, 12.5 m², ±0.5 µm (sample) \\ €", "↑", "↓",
        "Flow (m³/hr)", "-20 °C to 425 °C, accuracy ±2 %", "page 1 of 2", "page 2 of 2"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in:\n" << text;

  // Page 1 at 36 dpi: half a pixel per point, y from the top.
  const fs::path stem = dir_ / "page";
  const ToolRun draw = RunTool(
      {"pdftoppm", "-r", "36", "-f", "1", "-l", "1", "-singlefile", pdf.string(), stem.string()});
  ASSERT_EQ(draw.status, 0) << draw.output;
  const Picture page = ReadPpm(stem.string() + ".ppm");
  EXPECT_EQ(page.width, 298);
  EXPECT_EQ(page.height, 421);
  // The logo square (100..175, 730..805 points): its orange dome and navy valve.
  const auto orange = [](int r, int g, int b) { return r > 190 && g > 70 && g < 160 && b < 90; };
  const auto navy = [](int r, int g, int b) { return r < 90 && g < 110 && b > 80 && b > r + 40; };
  EXPECT_TRUE(page.Any(50, 18, 88, 56, orange));
  EXPECT_TRUE(page.Any(50, 18, 88, 56, navy));
  // Text in the font table, and an empty lower right corner.
  const auto dark = [](int r, int g, int b) { return r + g + b < 200; };
  EXPECT_TRUE(page.Any(37, 85, 260, 115, dark));
  const auto notWhite = [](int r, int g, int b) { return r + g + b < 750; };
  EXPECT_FALSE(page.Any(200, 300, 290, 400, notWhite));
}

TEST_F(Readers, SampleCommandReportsBadInput) {
  const CliRun usage = RunCli({"pdf-sample"});
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(usage.err, "Usage: dorvik pdf-sample OUT.pdf\n");

  const CliRun unwritable = RunCli({"pdf-sample", (dir_ / "no" / "sample.pdf").string()});
  EXPECT_EQ(unwritable.status, 2);
  EXPECT_NE(unwritable.err.find("sample.pdf"), std::string::npos) << unwritable.err;
  EXPECT_EQ(Entries(), 0u);
}

TEST_F(Readers, MissingLogoStopsTheDocumentBeforeAnythingIsWritten) {
  SetProgramFolder(dir_);
  const fs::path pdf = dir_ / "sample.pdf";
  try {
    MakeSamplePDF(pdf);
    FAIL() << "expected an error";
  } catch (const xError& e) {
    EXPECT_EQ(
        std::string(e.what()),
        "Error loading picture " + (dir_ / "data" / "pelmar.jpg").string() + ": the file or its folder does not exist.");
  }
  EXPECT_FALSE(fs::exists(pdf));
}

}  // namespace
