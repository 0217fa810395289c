#include "pdf/uPDFQuotation.h"

#include <algorithm>

#include "pdf/uPDFCombo.h"
#include "pdf/uPDFContent.h"
#include "pdf/uPDFPagePictures.h"
#include "pdf/uPDFUtils.h"
#include "platform/uFontMetrics.h"
#include "platform/uNumberFormat.h"

namespace {

constexpr double kLeft = 50, kRight = 546;
constexpr double kRow = 13;
/// Below this the schedule goes on on a new page.
constexpr double kFoot = 90;

// Columns of the price schedule: left edges of the texts, right edges of the figures.
constexpr double kItemX = 50, kTagX = 78, kDescriptionX = 148, kModelX = 318;
constexpr double kQuantityRight = 436, kUnitRight = 492, kExtendedRight = 546;
constexpr double kDescriptionWidth = kModelX - kDescriptionX - 6;
constexpr double kModelWidth = kQuantityRight - 24 - kModelX;

enum eFont { Regular = 3, Bold = 2 };

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// A text cut to `width` points, ended with "..." when it was cut.
std::string Fitted(const std::string& text, double size, bool bold, double width) {
  if (HelveticaTextWidth(text, size, bold) <= width) return text;
  std::string cut = text;
  while (!cut.empty() && HelveticaTextWidth(cut + "...", size, bold) > width) {
    cut.pop_back();
    while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80) cut.pop_back();
  }
  return cut + "...";
}

// Words wrapped to lines of at most `width` points.
std::vector<std::string> Wrapped(const std::string& text, double size, double width) {
  std::vector<std::string> out;
  for (const std::string& paragraph : Lines(text)) {
    std::string line;
    std::size_t at = 0;
    while (at < paragraph.size()) {
      const std::size_t space = paragraph.find(' ', at);
      const std::string word = paragraph.substr(at, space == std::string::npos ? std::string::npos : space - at);
      at = space == std::string::npos ? paragraph.size() : space + 1;
      const std::string longer = line.empty() ? word : line + " " + word;
      if (!line.empty() && HelveticaTextWidth(longer, size, false) > width) {
        out.push_back(line);
        line = word;
      } else {
        line = longer;
      }
    }
    if (!line.empty()) out.push_back(Fitted(line, size, false, width));
  }
  return out;
}

std::string Money(const std::string& currency, xMoney cents) {
  return currency + " " + GroupedMoney(cents);
}

class xPage {
 public:
  explicit xPage(xPDFContent& content) : c_(content) {}
  void Text(double x, double y, const std::string& text, eFont font, double size) {
    c_.BT().Tf(font, size).Td(x, y).Tj(text).ET();
  }
  void Right(double right, double y, const std::string& text, eFont font, double size) {
    Text(right - HelveticaTextWidth(text, size, font == Bold), y, text, font, size);
  }
  void Rule(double y, double width = 0.5) { c_.w(width).m(kLeft, y).l(kRight, y).S(); }

 private:
  xPDFContent& c_;
};

double Letterhead(xPage& page, const xLetterhead& head, bool showLogo, xPDFContent& content) {
  if (showLogo) content.Picture(kLogoName, 75, 75, kLeft, 745);
  const double x = showLogo ? 140 : kLeft;
  double y = 802;
  page.Text(x, y, head.company.empty() ? "Quotation" : head.company, Bold, 16);
  y -= 14;
  std::vector<std::string> lines = Lines(head.address);
  std::string reach;
  for (const auto& [label, value] : {std::pair{"Tel ", head.telephone}, {"E-mail ", head.email},
                                     {"", head.website}})
    if (!value.empty()) reach += (reach.empty() ? "" : "   ") + std::string(label) + value;
  if (!reach.empty()) lines.push_back(reach);
  for (const std::string& line : lines) {
    page.Text(x, y, Fitted(line, 8.5, false, 300), Regular, 8.5);
    y -= 10.5;
  }
  page.Right(kRight, 802, "QUOTATION", Bold, 18);
  const double rule = std::min(y + 2, 735.0);
  page.Rule(rule, 1);
  return rule;
}

// The customer on the left, the quote on the right; returns the lowest line.
double Addresses(xPage& page, const xQuotation& q, const xCustomerDetails& customer, double top) {
  double y = top - 18;
  page.Text(kLeft, y, "To:", Bold, 9);
  y -= 12;
  page.Text(kLeft, y, Fitted(q.customer, 10, true, 270), Bold, 10);
  y -= 12;
  for (const std::string& line : Lines(customer.address)) {
    page.Text(kLeft, y, Fitted(line, 9, false, 270), Regular, 9);
    y -= 11;
  }
  const auto person = std::find_if(customer.contacts.begin(), customer.contacts.end(),
                                   [&](const xContactPerson& c) { return c.name == q.contact; });
  if (!q.contact.empty()) {
    page.Text(kLeft, y, Fitted("Attention: " + q.contact, 9, false, 270), Regular, 9);
    y -= 11;
  }
  std::string tel = q.telephone, email;
  if (person != customer.contacts.end()) {
    if (tel.empty()) tel = person->telephone;
    email = person->email;
  }
  if (!tel.empty()) page.Text(kLeft, y, "Tel: " + tel, Regular, 9), y -= 11;
  if (!email.empty()) page.Text(kLeft, y, "E-mail: " + email, Regular, 9), y -= 11;

  double r = top - 18;
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"Quote No:", q.number},
      {"Date:", FormatShortDate(q.date)},
      {"Valid until:", FormatShortDate(q.validUntil)},
      {"Enquiry:", q.enquiry},
      {"Project:", q.project},
      {"Currency:", q.currency}};
  for (const auto& [label, value] : rows) {
    page.Text(340, r, label, Regular, 9);
    page.Text(410, r, Fitted(value, 9, true, kRight - 410), Bold, 9);
    r -= 12;
  }
  return std::min(y, r);
}

void ScheduleHeading(xPage& page, double y) {
  page.Rule(y + 10);
  page.Text(kItemX, y, "Item", Bold, 8);
  page.Text(kTagX, y, "Tag", Bold, 8);
  page.Text(kDescriptionX, y, "Description", Bold, 8);
  page.Text(kModelX, y, "Valve / Size", Bold, 8);
  page.Right(kQuantityRight, y, "Qty", Bold, 8);
  page.Right(kUnitRight, y, "Unit Price", Bold, 8);
  page.Right(kExtendedRight, y, "Extended", Bold, 8);
  page.Rule(y - 4);
}

void ScheduleLine(xPage& page, const xQuotationLine& line, const std::string& currency, double y) {
  page.Text(kItemX, y, std::to_string(line.item), Regular, 8);
  page.Text(kTagX, y, Fitted(line.tag, 8, false, kDescriptionX - kTagX - 6), Regular, 8);
  page.Text(kDescriptionX, y, Fitted(line.description, 8, false, kDescriptionWidth), Regular, 8);
  const std::string model = line.model.empty() ? line.size : line.model + ", " + line.size;
  page.Text(kModelX, y, Fitted(model, 8, false, kModelWidth), Regular, 8);
  page.Right(kQuantityRight, y, std::to_string(line.quantity), Regular, 8);
  if (line.unitPrice) {
    page.Right(kUnitRight, y, GroupedMoney(*line.unitPrice), Regular, 8);
    page.Right(kExtendedRight, y, Money(currency, line.extended), Regular, 8);
  } else {
    page.Right(kExtendedRight, y, kPriceOnRequest, Bold, 8);
  }
}

// The terms under the total; returns the lowest line.
double Terms(xPage& page, const xQuotation& q, double y) {
  const xQuoteTerms& t = q.terms;
  std::vector<std::pair<std::string, std::string>> rows = {
      {"Validity:", "This quotation is valid for " + std::to_string(t.validityDays) +
                        " days, until " + FormatShortDate(q.validUntil) + "."}};
  for (const auto& [label, value] : {std::pair{"Delivery:", t.deliveryTime},
                                     {"Delivery terms:", t.deliveryTerms},
                                     {"Payment terms:", t.paymentTerms}, {"Note:", t.note}})
    if (!value.empty()) rows.push_back({label, value});
  for (const auto& [label, value] : rows) {
    page.Text(kLeft, y, label, Bold, 9);
    for (const std::string& line : Wrapped(value, 9, kRight - 130)) {
      page.Text(130, y, line, Regular, 9);
      y -= 11;
    }
    y -= 3;
  }
  return y;
}

}  // namespace

std::vector<std::string> QuotationPages(const xQuotation& quotation, const xLetterhead& letterhead,
                                        const xCustomerDetails& customer, bool showLogo) {
  std::vector<std::string> pages;
  xPDFContent content;
  xPage page(content);
  double y = Addresses(page, quotation, customer, Letterhead(page, letterhead, showLogo, content));
  y -= 24;
  ScheduleHeading(page, y);
  y -= kRow + 2;
  const auto newPage = [&] {
    pages.push_back(content.Text());
    content = xPDFContent();
    page.Text(kLeft, 802, "Quotation " + quotation.number + " (continued)", Bold, 10);
    y = 770;
    ScheduleHeading(page, y);
    y -= kRow + 2;
  };
  for (const xQuotationLine& line : quotation.lines) {
    if (y < kFoot) newPage();
    ScheduleLine(page, line, quotation.currency, y);
    y -= kRow;
  }
  if (y < kFoot + 60) newPage();
  page.Rule(y + 8);
  const std::string total = Money(quotation.currency, quotation.total);
  // The label stands clear of a total wider than the price column.
  const double label = std::min(kUnitRight, kExtendedRight - HelveticaTextWidth(total, 9, true) - 12);
  page.Right(label, y - 4, "Total", Bold, 9);
  page.Right(kExtendedRight, y - 4, total, Bold, 9);
  y -= 18;
  if (!quotation.unpriced.empty()) {
    page.Text(kLeft, y, "Items marked \"" + std::string(kPriceOnRequest) +
                            "\" are not included in the total.", Regular, 8);
    y -= 12;
  }
  y -= 14;
  if (y < kFoot + 40) newPage();
  Terms(page, quotation, y);
  pages.push_back(content.Text());
  return pages;
}

rQuotePDF MakeQuotationPDF(const xQuotation& quotation, const xLetterhead& letterhead,
                           const xCustomerDetails& customer, pugi::xml_node quote,
                           const std::filesystem::path& file) {
  xPDFCombo combo(file, 596, 842);
  rQuotePDF result;
  xPagePictures pictures;
  const bool logo = pictures.LoadLogo();
  bool first = true;
  for (const std::string& page : QuotationPages(quotation, letterhead, customer, logo)) {
    combo.AddPage(page);
    if (first) pictures.PlaceOn(combo);
    first = false;
  }
  result.Problems = pictures.Problems();
  AddQuoteDocuments(combo, quote, result.Problems);
  combo.CreateFile();
  result.Pages = combo.PageCount();
  return result;
}
