// "Create PDF": where the quote's PDF goes, the replace question, the
// problems box and the viewer, with every box answered by a script.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <vector>

#include "ScriptedDialogs.h"
#include "TempFolder.h"
#include "../pdf/pdf_test_support.h"
#include "item/uItemDocument.h"
#include "platform/uProgramFolders.h"
#include "quotes/uCreatePdf.h"

namespace {

namespace fs = std::filesystem;

struct FileNameCase {
  const char* name;
  std::string customer;
  std::string number;
  std::string file;
};

class PdfFileName : public testing::TestWithParam<FileNameCase> {};

TEST_P(PdfFileName, StaysOneFileInsideThePdfFolder) {
  const FileNameCase& c = GetParam();
  const fs::path data = "/data";
  const fs::path file = QuotePdfFile(data, c.customer, c.number);
  EXPECT_EQ(file.filename().string(), c.file);
  EXPECT_EQ(file.parent_path(), data / "pdf");
}

INSTANTIATE_TEST_SUITE_P(
    Names, PdfFileName,
    testing::Values(FileNameCase{"Plain", "Acme", "Q-17", "Acme - Q-17.pdf"},
                    FileNameCase{"Slashes", "A/B Ltd", "Q/2024/1", "AB Ltd - Q20241.pdf"},
                    FileNameCase{"ClimbingOut", "../..", "../../etc", ".... - ....etc.pdf"},
                    FileNameCase{"Nul", std::string("Ac\0me", 5), std::string("Q\0", 2),
                                 "Acme - Q.pdf"},
                    FileNameCase{"Empty", "", "", " - .pdf"}),
    [](const testing::TestParamInfo<FileNameCase>& param) { return std::string(param.param.name); });

class CreatePdf : public testing::Test {
 protected:
  void SetUp() override {
    SetProgramFolder(DORVIK_BIN_DIR);
    ASSERT_TRUE(doc_.load_file((fs::path(DORVIK_FIXTURES_DIR) / "quote_pdf.dqf").c_str()));
    LocaliseNumbers(doc_.document_element());
    // Item 1 counts as sized; the others print nothing.
    pugi::xml_node item = Quote().child("items").child("item");
    pugi::xml_node management = FindOrAddChild(item.child("process"), "management");
    WriteBoolean(FindOrAddChild(management, "valvereset"), false);
    WriteBoolean(FindOrAddChild(management, "valverecalc"), false);
    for (item = item.next_sibling("item"); item; item = item.next_sibling("item"))
      item.remove_child("pdfoptions");
  }
  void TearDown() override { EXPECT_EQ(dialogs_.Unused(), 0u) << "scripted answers left over"; }

  pugi::xml_node Quote() { return doc_.child("dorvik").child("quote"); }
  void Create() {
    CreateQuotePdf(Quote(), data_.Path(), dialogs_,
                   [this](const fs::path& file) {
                     opened_.push_back(file);
                     return viewer_;
                   });
  }
  fs::path File() const { return data_.Path() / "pdf" / "Example Utilities - Q-2024-0117.pdf"; }

  xTempFolder data_;
  xScriptedDialogs dialogs_;
  pugi::xml_document doc_;
  std::vector<fs::path> opened_;
  bool viewer_ = true;  // whether a program opens what is handed to the desktop
};

TEST_F(CreatePdf, WritesTheFileShowsTheProblemsAndOpensIt) {
  Create();
  ASSERT_TRUE(fs::exists(File()));
  EXPECT_NE(pdftest::ExpectReadable(File(), 1, data_.Path()).find("Example Utilities"),
            std::string::npos);
  EXPECT_EQ(opened_, std::vector<fs::path>{File()});
  // The item was never sized, so its graph cannot be drawn; the other items
  // have no PDF options.
  const std::vector<std::string> log = dialogs_.Take();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].rfind("Warning: item 1: The characteristic graph cannot be drawn: ", 0), 0u)
      << log[0];
  EXPECT_NE(log[0].find("\nerror finding pdf options in item 2\nerror finding pdf options in "
                        "item 3\nerror finding pdf options in item 4\nerror finding pdf options "
                        "in item 5"),
            std::string::npos)
      << log[0];
}

TEST_F(CreatePdf, WithoutAViewerAMessageNamesTheFileAndOffersItsFolder) {
  viewer_ = false;
  const std::string message = "Information: The PDF is saved as " + File().string() +
                              ".  No program opened it; Open shows its folder.";
  dialogs_.Answer(xDialogButton::Ok);
  Create();
  ASSERT_TRUE(fs::exists(File()));
  std::vector<std::string> log = dialogs_.Take();
  ASSERT_EQ(log.size(), 2u) << "the warning about unprintable items, then the file";
  EXPECT_EQ(log[1], message);
  EXPECT_EQ(opened_, std::vector<fs::path>{File()});

  opened_.clear();
  dialogs_.Answer(xDialogButton::Yes);  // replace the file written above
  dialogs_.Answer(xDialogButton::Open);
  Create();
  log = dialogs_.Take();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[2], message);
  EXPECT_EQ(opened_, (std::vector<fs::path>{File(), File().parent_path()}));
}

TEST_F(CreatePdf, AnExistingFileIsReplacedOnlyOnYes) {
  fs::create_directories(File().parent_path());
  WriteFileText(File(), "older");
  dialogs_.Answer(xDialogButton::No);
  Create();
  EXPECT_EQ(dialogs_.Take(), std::vector<std::string>{"Confirmation: " + std::string(kReplacePdfFile)});
  EXPECT_EQ(ReadFileText(File()), "older");
  EXPECT_TRUE(opened_.empty());

  dialogs_.Answer(xDialogButton::Yes);
  Create();
  EXPECT_EQ(dialogs_.Take().front(), "Confirmation: File exists.  Would you like to replace it?");
  EXPECT_EQ(ReadFileText(File()).rfind("%PDF-1.3", 0), 0u);
  EXPECT_EQ(opened_, std::vector<fs::path>{File()});
}

TEST_F(CreatePdf, NothingPrintableWritesAndOpensNothing) {
  WriteBoolean(Quote().child("items").child("item").child("process").child("management").child(
                   "valvereset"),
               true);
  Create();
  EXPECT_FALSE(fs::exists(File()));
  EXPECT_TRUE(opened_.empty());
  const std::vector<std::string> log = dialogs_.Take();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].rfind("Warning: item 1: Valve needs resizing.\nerror finding pdf options in item 2", 0), 0u)
      << log[0];
}

}  // namespace
