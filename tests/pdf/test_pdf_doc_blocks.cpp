// The title and header blocks every document page opens with, line by line.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "pdf/uPDFDocBlocks.h"
#include "platform/uNumberFormat.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
  return lines;
}

TEST(TitleBlock, DocumentTitleAndLogoStandWhereEveryDocumentHasThem) {
  xPDFContent content;
  AddTitleBlock(content, "Dor Vik");
  const std::vector<std::string> expected = {
      "BT", "239.25 801  TD", "0 0 0 rg", "/F0 9  Tf", "0.1442  Tc -0.1442  Tw () Tj",
      "41.25 -12  TD -0.166  Tc 0.166  Tw () Tj", "-32.25 -24.75  TD /F1 24  Tf",
      "-0.168  Tc 0  Tw (PELMAR) Tj", "18 -26.25  TD /F0 20.25  Tf",
      "-0.2504  Tc 0.4379  Tw (Dor Vik) Tj", "ET", "q", "75 0 0 75 100 730 cm", "/logo Do", "Q"};
  EXPECT_EQ(Lines(content.Text()), expected);
}

TEST(TitleBlock, PriceSheetMovesTitleAndLogoLeftAndEscapesTheTitle) {
  xPDFContent content;
  AddTitleBlock(content, "Price (Build) Up", eTitleLayout::PriceSheet);
  const std::vector<std::string> lines = Lines(content.Text());
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[8], "-98.5 -26.25  TD /F0 20.25  Tf");
  EXPECT_EQ(lines[9], "-0.2504  Tc 0.4379  Tw (Price \\(Build\\) Up) Tj");
  EXPECT_EQ(lines[12], "75 0 0 75 75 730 cm");
}

TEST(TitleBlock, TwoLetterTitlesStandFurtherRight) {
  xPDFContent content;
  AddTitleBlock(content, "ZZ", eTitleLayout::ShortTitle);
  const std::vector<std::string> lines = Lines(content.Text());
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[8], "38 -26.25  TD /F0 20.25  Tf");
  EXPECT_EQ(lines[12], "75 0 0 75 100 730 cm");
}

class HeaderBlock : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = FormatSettings();
    xFormatSettings settings;
    settings.ShortDateFormat = "%d/%m/%Y";
    SetFormatSettings(settings);
    ASSERT_TRUE(document_.load_string(R"(<quote><number>Q-17</number><date>45387</date>
        <customer>Acme (Pty) Ltd</customer><project>Boiler feed</project>
        <quotedby>JS</quotedby><enquiry>E-9</enquiry>
        <items><item><tag>FV-101</tag></item></items></quote>)"));
  }
  void TearDown() override { SetFormatSettings(saved_); }
  pugi::xml_node Quote() { return document_.child("quote"); }
  pugi::xml_node Item() { return Quote().child("items").child("item"); }

  xFormatSettings saved_;
  pugi::xml_document document_;
};

TEST_F(HeaderBlock, FillsFromQuoteAndItemWithTheShortDate) {
  const rHeaderBlock header = MakeHeaderBlock(Quote(), Item(), 3);
  const std::array<std::string, 8> values = {"Q-17", "Acme (Pty) Ltd", "Boiler feed", "FV-101",
                                             "3",    "05/04/2024",     "JS",          "E-9"};
  EXPECT_EQ(header.Value, values);
  EXPECT_EQ(header.Field[0], "Quote No :");
  EXPECT_EQ(header.Field[7], "Enquiry No :");
}

TEST_F(HeaderBlock, ReadingAQuoteWithoutFieldsAddsNothingToIt) {
  pugi::xml_document bare;
  pugi::xml_node quote = bare.append_child("quote");
  pugi::xml_node item = quote.append_child("items").append_child("item");
  const rHeaderBlock header = MakeHeaderBlock(quote, item, 1);
  EXPECT_EQ(header.Value[0], "");
  EXPECT_EQ(header.Value[5], "");
  std::ostringstream out;
  bare.save(out, "", pugi::format_raw);
  EXPECT_EQ(out.str(), "<?xml version=\"1.0\"?><quote><items><item/></items></quote>");
}

TEST_F(HeaderBlock, RowsPairLeftAndRightColumnsAtTheirOffsets) {
  xPDFContent content;
  AddHeaderBlock(content, MakeHeaderBlock(Quote(), Item(), 3));
  const std::vector<std::string> lines = Lines(content.Text());
  ASSERT_EQ(lines.size(), 2u + 4u * 6u);
  const std::vector<std::string> firstRows = {
      "BT", "75 708 TD", "/F3 9  Tf", "(Quote No :) Tj 283.5 0  TD", "(Item No :) Tj -189  0  TD",
      "/F2 9  Tf", "(Q-17) Tj 283.5 0  TD", "(3) Tj -378 -12 TD", "/F3 9  Tf",
      "(Customer :) Tj 283.5 0  TD", "(Date :) Tj -189  0  TD", "/F2 9  Tf",
      "(Acme \\(Pty\\) Ltd) Tj 283.5 0  TD", "(05/04/2024) Tj -378 -12 TD"};
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 14), firstRows);
  EXPECT_EQ(lines.back(), "(E-9) Tj -378 -12 TD");
}

}  // namespace
