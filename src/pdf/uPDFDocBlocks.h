#pragma once
// The blocks every document page of a quote opens with: the title block
// (company name, the document's title and the logo) and the header block that
// names the quote, the customer, the item and its tag. The pages are read by
// people comparing documents side by side, so every document sets these blocks
// with the same operators, to the point.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "pdf/uPDFContent.h"

/// Where the document's title and the logo stand in the title block.
enum class eTitleLayout {
  Document,    ///< datasheets, plates, actuator, disk stack trim, spec sheet
  ShortTitle,  ///< a two-letter title ("ZZ", "CC") moved right to stand centred
  PriceSheet,  ///< the price build-up: a longer title moved left, the logo further left
};

/// Appends the title block: the company name in Times-Bold 24, `title` in
/// Times-Roman 20.25 and the logo, a 75-point square. The logo must be made
/// available on the page as "logo" (AddCompanyLogo) once the page is added.
/// Without `showLogo` (the logo could not be loaded) the block ends at "ET",
/// so the page names no picture it lacks.
void AddTitleBlock(xPDFContent& content, std::string_view title,
                   eTitleLayout layout = eTitleLayout::Document, bool showLogo = true);

/// A text shown at the current point ("(text) Tj"); a figure beyond its
/// limit is shown in red and the colour set back to black after it.
std::string ShownFigure(std::string_view text, bool red);

/// Appends one row of two label/value pairs: labels in Helvetica 9, values in
/// Helvetica-Bold 9, the right label 283.5 points right of the left one, each
/// value 94.5 points right of its label, and the next row 12 points lower.
/// `leftValueRed`: the left value is a figure beyond its limit, printed red.
void AddFourTextRow(xPDFContent& content, std::string_view leftLabel, std::string_view rightLabel,
                    std::string_view leftValue, std::string_view rightValue,
                    bool leftValueRed = false);

/// `value` on one line of `width` points in Helvetica-Bold of `size`,
/// shortened with "…" when it is wider; then a sentence naming `field` (its
/// label, without a trailing " :") is added to `shortened`.
std::string FitHeaderValue(const std::string& value, std::string_view field, double width,
                           double size, std::vector<std::string>& shortened);

/// The header block's texts: left column rows 0 to 3, right column 4 to 7.
struct rHeaderBlock {
  std::array<std::string, 8> Field;
  std::array<std::string, 8> Value;
  /// A sentence for each value shortened to fit its box.
  std::vector<std::string> Shortened;
};

/// The header block of item `itemNumber` (from 1) of `quote`: quote number,
/// customer, project and tag on the left; item number, date (the user's
/// short date), quoted by and enquiry on the right. Each value is fitted to
/// its box in Helvetica-Bold 9 (a left value up to the right label, a right
/// one up to 30 points from the page's edge); the rows are 12 points apart,
/// so a longer one is shortened with "…" and said so in `Shortened`.
rHeaderBlock MakeHeaderBlock(pugi::xml_node quote, pugi::xml_node item, int itemNumber);

/// Opens a text object at (75, 708) and appends the header block's four rows.
/// The text object stays open for the rows that follow.
void AddHeaderBlock(xPDFContent& content, const rHeaderBlock& header);
