#include "pdf/uPDFTrim.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "item/uItemDocument.h"
#include "item/uPageArgs.h"
#include "pdf/uPDFCombo.h"
#include "pdf/uPDFContent.h"
#include "pdf/uPDFPagePictures.h"
#include "pdf/uPDFReference.h"
#include "pdf/uPDFUtils.h"
#include "platform/uErrors.h"
#include "platform/uNumberFormat.h"
#include "trim/uDiskGraph.h"
#include "trim/uTrimSection.h"

namespace {

constexpr int kColumns = 12;
constexpr double kColumnWidth = 40;
constexpr double kRowHeight = 12;
// Stage rows that fit between the section data and the graph, and on a page
// without the graph (the table starts at the same height on every page).
constexpr std::size_t kRowsAboveGraph = 16;
constexpr std::size_t kRowsPerPage = 30;

std::string Number3(pugi::xml_node parent, const char* name) {
  return SigFigText(3, ReadChildFloat(parent, name));
}

std::string Count(pugi::xml_node parent, const char* name) {
  return ReadChildText(parent, name).empty() ? std::string()
                                             : std::to_string(ReadChildInteger(parent, name));
}

/// "%g" in the user's number format.
std::string General(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  std::string text = buffer;
  for (char& c : text)
    if (c == '.') c = FormatSettings().DecimalSeparator;
  return text;
}

std::string With(const std::string& value, const std::string& unit) { return value + " " + unit; }

std::string Bracketed(const std::string& unit) { return "[ " + unit + " ]"; }

struct rUnits {
  std::string pressure, pressuredrop, vc, power, velocity, distance;
};

rUnits UnitsOf(pugi::xml_node process) {
  const pugi::xml_node u = process.child("units");
  return {ReadChildText(u, "pressure"), ReadChildText(u, "pressuredrop"), ReadChildText(u, "vc"),
          ReadChildText(u, "power"),    ReadChildText(u, "velocity"),     ReadChildText(u, "distance")};
}

bool EngineeringData(pugi::xml_node process, pugi::xml_node s) {
  return ReadChildBoolean(process, "enguser") && ReadChildBoolean(s, "printengdata");
}

}  // namespace

xPDFTrimPage::xPDFTrimPage(eKind kind, pugi::xml_node quote, pugi::xml_node item, int itemNumber,
                           int sectionNumber)
    : section(sectionNumber), kind_(kind) {
  const pugi::xml_node process = item.child("process");
  const pugi::xml_node management = process.child("management");
  const char* name = kind == eKind::ED ? "Disk Stack" : kind == eKind::ZZ ? "ZZ" : "CC";
  if (ReadChildBoolean(management, "trimreset"))
    throw xError(std::string(name) + " needs resizing.");
  if (ReadChildBoolean(management, "trimrecalc"))
    throw xError(std::string(name) + " needs recalculating.");
  const pugi::xml_node s = TrimItem::SectionByNumber(process, section);
  Header = MakeHeaderBlock(quote, item, itemNumber);
  SectionHeading = "Section " + std::to_string(section);
  FillRows(process, s);
  if (kind_ != eKind::CC) {
    FillTable(process, s);
    DrawGraph(item);
  }
}

void xPDFTrimPage::FillRows(pugi::xml_node process, pugi::xml_node s) {
  const rUnits u = UnitsOf(process);
  auto row = [&](int r, const std::string& label, const std::string& value) {
    SideField[r - 1] = label;
    SideValue[r - 1] = value;
  };
  auto right = [&](int r, const std::string& label, const std::string& value) {
    SideField[r + 9] = label;
    SideValue[r + 9] = value;
  };
  if (kind_ == eKind::CC) {
    // The holes' own coefficient, larger than the valve's share of the
    // section, which has the seat in series.
    row(1, "Holes " + u.vc + " for Section:", Number3(s, "vc"));
    row(2, "Stroke for Section:", With(Number3(s, "stroke"), u.distance));
    row(4, "Number of holes :", Count(s, "holes"));
    row(5, "Hole diameter :", With(SigFigText(4, ReadChildFloat(s, "holedia")), u.distance));
    return;
  }
  row(1, "Number of Stages :", Count(s, "stages"));
  right(1, u.vc + " for Section:", Number3(s, "vc"));
  row(2, "P1 :", With(Number3(s, "p1"), u.pressure));
  right(2, "Stroke for Section:", With(Number3(s, "stroke"), u.distance));
  row(3, "P2 :", With(Number3(s, "p2"), u.pressure));
  row(5, "PR Increment :",
      std::to_string(std::lround(ReadChildFloat(s, "princrement"))) + " %");
  row(6, "Offset :", With(Number3(s, "offset"), u.pressure));
  row(7, "Factor :", General(ReadChildFloat(s, "factor")));
  right(7, "Power per passage :", With(Number3(s, "totalpowerperpassage"), u.power));
  right(8, "Total Power :", With(Number3(s, "totalpower"), u.power));
  if (EngineeringData(process, s)) {
    pugi::xml_node last;
    for (pugi::xml_node stage : s.child("stagedata").children("stage")) last = stage;
    row(9, "Exit Velocity Head :", With(Number3(last, "velhead"), "kPa ?"));
  }
  if (kind_ == eKind::ZZ) {
    right(3, "Passageways :", Count(s, "passages"));
    return;
  }
  right(3, "Number of Disks :", Count(s, "disks"));
  right(4, "Disk Thickness :", With(Number3(s, "thickness"), u.distance));
  right(5, "Passages per Disk :", Count(s, "passages"));
  right(9, "Outlet Width Ratio :", SigFigText(2, ReadChildFloat(s, "ratio1")) + "%");
  right(10, "Disk Area Ratio :", SigFigText(2, ReadChildFloat(s, "ratio2")) + "%");
}

void xPDFTrimPage::FillTable(pugi::xml_node process, pugi::xml_node s) {
  const rUnits u = UnitsOf(process);
  struct Column {
    std::string heading, unit;
    const char* name;
    bool display;  ///< the stored display text, not 3 figures
  };
  std::vector<Column> columns = {{"Stage", "", nullptr, false},
                                 {"Ratio", "", "ratio", false},
                                 {"P1", Bracketed(u.pressure), "p1", false},
                                 {"P2", Bracketed(u.pressure), "p2", false},
                                 {"deltaP", Bracketed(u.pressuredrop), "dp", false},
                                 {u.vc, "", "vc", false},
                                 {"Power", Bracketed(u.power), "power", false}};
  if (EngineeringData(process, s)) {
    columns.push_back({"Velocity", Bracketed(u.velocity), "velocity", false});
    columns.push_back({"Area", "[ " + u.distance + "² ]", "area", false});
    columns.push_back({"Width", Bracketed(u.distance), "width", true});
    columns.push_back({"Depth", Bracketed(u.distance), "height", true});
    if (kind_ == eKind::ZZ) columns.push_back({"Diameter", Bracketed(u.distance), "diameter", true});
  }
  for (std::size_t c = 0; c < columns.size(); ++c) {
    TableField[c] = columns[c].heading;
    TableField[c + kColumns] = columns[c].unit;
  }
  int number = 0;
  for (pugi::xml_node stage : s.child("stagedata").children("stage")) {
    std::vector<std::string> values;
    ++number;
    for (const Column& column : columns) {
      if (!column.name)
        values.push_back(std::to_string(number));
      else
        values.push_back(column.display ? ReadChildDisplay(stage, column.name)
                                        : Number3(stage, column.name));
    }
    TableValue.push_back(std::move(values));
  }
}

void xPDFTrimPage::DrawGraph(pugi::xml_node item) {
  const pugi::xml_node s = TrimItem::SectionByNumber(item.child("process"), section);
  if (!s.child("stagedata").child("stage")) return;  // nothing designed, nothing to draw
  try {
    xPageArgs args;
    args.Item = item;
    args.Units = ReferenceDatabaseUnits();
    graph = xDiskGraph(args, section).makePDFGraph();
  } catch (const xError& e) {
    graphProblem = SectionHeading + " graph: " + e.what();
  }
}

std::vector<xPDFTrimPage::rPageRows> xPDFTrimPage::Pages() const {
  const std::size_t rows = kind_ == eKind::CC ? 0 : TableValue.size();
  if (rows <= kRowsAboveGraph) return {{0, rows, true}};
  std::vector<rPageRows> pages;
  for (std::size_t first = 0; first < rows; first += kRowsPerPage)
    pages.push_back({first, std::min(kRowsPerPage, rows - first), false});
  if (pages.back().count <= kRowsAboveGraph)
    pages.back().graph = true;
  else
    pages.push_back({rows, 0, true});
  return pages;
}

std::string xPDFTrimPage::CreatePage(bool showLogo, std::size_t page) const {
  const std::vector<rPageRows> pages = Pages();
  const rPageRows& rows = pages.at(page);
  xPDFContent content;
  const char* title = kind_ == eKind::ED ? "Disk Stack" : kind_ == eKind::ZZ ? "ZZ" : "CC";
  AddTitleBlock(content, title,
                kind_ == eKind::ED ? eTitleLayout::Document : eTitleLayout::ShortTitle, showLogo);
  AddHeaderBlock(content, Header);
  content.Line("/F4 14.25 Tf")
      .Line("115.5 -14.5  TD " + PDFLiteral(SectionHeading) + " Tj")
      .Line("-115.5 -28.5  TD");
  for (std::size_t row = 0; row < 10; ++row)
    AddFourTextRow(content, SideField[row], SideField[row + 10], SideValue[row],
                   SideValue[row + 10]);
  if (kind_ != eKind::CC && (rows.count > 0 || pages.size() == 1)) {
    const std::string next = " Tj " + PDFNumberText(kColumnWidth) + " 0  TD";
    const std::string back = PDFNumberText(-kColumns * kColumnWidth);
    content.Line("/F4 14.25 Tf").Line("115.5 -14.5  TD () Tj").Line("-115.5 -14.25  TD");
    content.Line("/F2 9  Tf");
    for (int c = 0; c < kColumns; ++c) content.Line(PDFLiteral(TableField[c]) + next);
    content.Line(back + " -12  TD");
    for (int c = kColumns; c < 2 * kColumns; ++c) content.Line(PDFLiteral(TableField[c]) + next);
    content.Line("/F3 9  Tf  " + back + " -16  TD");
    const std::size_t used = TableValue.empty() ? 0 : TableValue.front().size();
    const std::string up = PDFNumberText(kColumnWidth) + " " +
                           PDFNumberText(kRowHeight * static_cast<double>(rows.count)) + " TD";
    for (std::size_t c = 0; c < used; ++c) {
      for (std::size_t r = rows.first; r < rows.first + rows.count; ++r)
        content.Line(PDFLiteral(TableValue[r][c]) + " Tj 0 -12  TD");
      content.Line(up);
    }
  }
  content.Line("ET");
  content.Line("BT").Line("75 30 TD").Line("/F3 9  Tf").Line("ET");
  if (rows.graph && !graph.empty()) {
    content.Line("q").Line("1 0 0 1 75 75 cm");
    std::size_t start = 0;
    for (std::size_t end; (end = graph.find("\r\n", start)) != std::string::npos; start = end + 2)
      content.Line(std::string_view(graph).substr(start, end - start));
    content.Line("Q");
  }
  return content.Text();
}

std::vector<std::string> xPDFTrimPage::MakePDF(xPDFCombo& combo) const {
  std::vector<std::string> problems;
  for (std::size_t page = 0; page < Pages().size(); ++page) {
    std::vector<std::string> logo = AddPageWithLogo(
        combo, [this, page](bool showLogo) { return CreatePage(showLogo, page); });
    problems.insert(problems.end(), logo.begin(), logo.end());
  }
  if (!graphProblem.empty()) problems.push_back(graphProblem);
  problems.insert(problems.end(), Header.Shortened.begin(), Header.Shortened.end());
  return problems;
}

std::unique_ptr<xPDFTrimPage> MakeTrimPage(const std::string& type, pugi::xml_node quote,
                                           pugi::xml_node item, int itemNumber, int section) {
  if (type == "ed") return std::make_unique<xPDFEDDesign>(quote, item, itemNumber, section);
  if (type == "zz") return std::make_unique<xPDFZZDesign>(quote, item, itemNumber, section);
  if (type == "cc") return std::make_unique<xPDFCCDesign>(quote, item, itemNumber, section);
  throw xError("Section " + std::to_string(section) + " has an unknown trim type \"" + type +
               "\".");
}

xPDFTrim::xPDFTrim(pugi::xml_node quote, pugi::xml_node item, int itemNumber)
    : quote_(quote), item_(item), itemNumber_(itemNumber) {}

std::vector<std::string> xPDFTrim::MakePDF(xPDFCombo& combo) const {
  std::vector<std::string> problems;
  const pugi::xml_node trimdesign = item_.child("process").child("trimdesign");
  if (!trimdesign) return problems;
  int section = 0;
  for (pugi::xml_node s : trimdesign.child("sections").children()) {
    const auto page = MakeTrimPage(s.attribute("type").value(), quote_, item_, itemNumber_, ++section);
    for (std::string& problem : page->MakePDF(combo)) problems.push_back(std::move(problem));
  }
  return problems;
}

std::vector<std::string> xPDFTrim::MakePDF(const std::filesystem::path& file) const {
  return WriteOwnDocument(file, [this](xPDFCombo& combo) { return MakePDF(combo); });
}

void MakeTrimDocuments(xPDFCombo& combo, pugi::xml_node quote, pugi::xml_node item,
                       int itemNumber) {
  ThrowProblems(xPDFTrim(quote, item, itemNumber).MakePDF(combo));
}
