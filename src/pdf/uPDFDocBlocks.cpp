#include "pdf/uPDFDocBlocks.h"

#include <string>

#include "item/uItemDocument.h"
#include "pdf/uPDFTextFit.h"
#include "pdf/uPDFUtils.h"
#include "platform/uNumberFormat.h"

namespace {

// The header's value boxes in points: a left value runs up to 6 points before
// the right label (283.5 − 94.5 − 6), a right one from x 453 to 566.
constexpr double kLeftValueWidth = 183;
constexpr double kRightValueWidth = 113;

/// A text shown with Tj followed by the move to the next text, on one line.
std::string Shown(std::string_view text, std::string_view move) {
  return PDFLiteral(text) + " Tj " + std::string(move);
}

/// A stored day number as the user's short date; any other text unchanged.
std::string QuoteDateText(const std::string& stored) {
  int day = 0;
  if (stored.empty() || !TryTextToDayNumber(stored, day)) return stored;
  return FormatShortDate(day);
}

/// The move from the company name to the title line.
std::string TitleMove(eTitleLayout layout) {
  switch (layout) {
    case eTitleLayout::ShortTitle: return "38 -26.25  TD /F0 20.25  Tf";
    case eTitleLayout::PriceSheet: return "-98.5 -26.25  TD /F0 20.25  Tf";
    case eTitleLayout::Document: break;
  }
  return "18 -26.25  TD /F0 20.25  Tf";
}

}  // namespace

void AddTitleBlock(xPDFContent& content, std::string_view title, eTitleLayout layout,
                   bool showLogo) {
  const bool price = layout == eTitleLayout::PriceSheet;
  content.Line("BT")
      .Line("239.25 801  TD")
      .Line("0 0 0 rg")
      .Line("/F0 9  Tf")
      .Line("0.1442  Tc -0.1442  Tw () Tj")
      .Line("41.25 -12  TD -0.166  Tc 0.166  Tw () Tj")
      .Line("-32.25 -24.75  TD /F1 24  Tf")
      .Line("-0.168  Tc 0  Tw (PELMAR) Tj")
      .Line(TitleMove(layout))
      .Line("-0.2504  Tc 0.4379  Tw " + PDFLiteral(title) + " Tj")
      .Line("ET");
  if (!showLogo) return;
  content.Line("q")
      .Line(price ? "75 0 0 75 75 730 cm" : "75 0 0 75 100 730 cm")
      .Line("/logo Do")
      .Line("Q");
}

std::string ShownFigure(std::string_view text, bool red) {
  const std::string shown = PDFLiteral(text) + " Tj";
  return red ? "1 0 0 rg " + shown + " 0 0 0 rg" : shown;
}

void AddFourTextRow(xPDFContent& content, std::string_view leftLabel, std::string_view rightLabel,
                    std::string_view leftValue, std::string_view rightValue,
                    bool leftValueRed) {
  content.Line("/F3 9  Tf")
      .Line(Shown(leftLabel, "283.5 0  TD"))
      .Line(Shown(rightLabel, "-189  0  TD"))
      .Line("/F2 9  Tf")
      .Line(ShownFigure(leftValue, leftValueRed) + " 283.5 0  TD")
      .Line(Shown(rightValue, "-378 -12 TD"));
}

std::string FitHeaderValue(const std::string& value, std::string_view field, double width,
                           double size, std::vector<std::string>& shortened) {
  bool cut = false;
  std::string fitted = FitLine(value, width, size, true, cut);
  if (cut)
    shortened.push_back("The " + std::string(field.substr(0, field.find(" :"))) +
                        " is too long for its box on the page and is printed shortened.");
  return fitted;
}

rHeaderBlock MakeHeaderBlock(pugi::xml_node quote, pugi::xml_node item, int itemNumber) {
  rHeaderBlock header;
  header.Field = {"Quote No :", "Customer :",  "Project :",   "Tag No :",
                  "Item No :",  "Date :",      "Quoted By :", "Enquiry No :"};
  header.Value = {ReadChildText(quote, "number"),
                  ReadChildText(quote, "customer"),
                  ReadChildText(quote, "project"),
                  ReadChildText(item, "tag"),
                  std::to_string(itemNumber),
                  QuoteDateText(ReadChildText(quote, "date")),
                  ReadChildText(quote, "quotedby"),
                  ReadChildText(quote, "enquiry")};
  for (std::size_t row = 0; row < header.Value.size(); ++row)
    header.Value[row] =
        FitHeaderValue(header.Value[row], header.Field[row],
                       row < 4 ? kLeftValueWidth : kRightValueWidth, 9, header.Shortened);
  return header;
}

void AddHeaderBlock(xPDFContent& content, const rHeaderBlock& header) {
  content.Line("BT").Line("75 708 TD");
  for (std::size_t row = 0; row < 4; ++row)
    AddFourTextRow(content, header.Field[row], header.Field[row + 4], header.Value[row],
                   header.Value[row + 4]);
}
