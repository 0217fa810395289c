#include "pdf/uPDFValve.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string_view>

#include "item/uItemDocument.h"
#include "item/uPageArgs.h"
#include "pdf/uPDFCombo.h"
#include "pdf/uPDFContent.h"
#include "pdf/uPDFDocBlocks.h"
#include "pdf/uPDFTextFit.h"
#include "pdf/uPDFUnicodeFaces.h"
#include "pdf/uPDFUtils.h"
#include "platform/uErrors.h"
#include "sizing/uCalculation_Phase.h"
#include "sizing/uCharacteristic.h"
#include "sizing/uSizingChecks.h"
#include "sizing/uSizingLimits.h"

namespace {

/// A unit name of `process`/`units` ("pressure", "flow/gas").
std::string UnitName(pugi::xml_node process, const char* path) {
  return process.child("units").first_element_by_path(path).text().get();
}

/// A management flag as the wizard reads it: a missing flag counts as set.
bool FlagSet(pugi::xml_node process, const char* name) {
  const pugi::xml_node management = process.child("management");
  return ReadChildText(management, name).empty() || ReadChildBoolean(management, name);
}

std::string JoinUnit(const std::string& value, const std::string& unit) {
  return value + " " + unit;
}

/// Where a Process Details row takes its unit from.
enum class UnitFrom { None, Units, Literal };

struct ProcessRow {
  const char* label;  ///< nullptr: the flow-coefficient unit name is the label
  const char* subsection;  ///< "liquid"/"gas" under the condition, or nullptr
  const char* element;
  UnitFrom unitFrom;
  const char* unit;  ///< a `units` path or the literal unit
};

constexpr ProcessRow kLiquidRows[] = {
    {"Inlet Pressure", nullptr, "p1", UnitFrom::Units, "pressure"},
    {"Outlet Pressure", nullptr, "p2", UnitFrom::Units, "pressure"},
    {"Temperature", nullptr, "temp", UnitFrom::Units, "temp"},
    {"Flow Rate", "liquid", "flow", UnitFrom::Units, "flow/liquid"},
    {"Pressure Drop", nullptr, "dp", UnitFrom::Units, "pressuredrop"},
    {"Choke Drop", nullptr, "dpchoked", UnitFrom::Units, "pressuredrop"},
    {"Incip Cav Drop", nullptr, "dpcavitation", UnitFrom::Units, "pressuredrop"},
    {"Noise", nullptr, "noise", UnitFrom::Literal, "dBA"},
    {"Power", nullptr, "power", UnitFrom::Units, "power"},
    {"Power Factor", nullptr, "pf", UnitFrom::None, ""},
    {"Sigma", nullptr, "sigma", UnitFrom::None, ""},
    {"Fl", nullptr, "fl", UnitFrom::None, ""},
    {"Velocity", nullptr, "velocity", UnitFrom::Units, "velocity"},
    {nullptr, nullptr, "vc", UnitFrom::None, ""},
    {"% Open", nullptr, "percentopen", UnitFrom::Literal, "%"},
};

constexpr ProcessRow kGasRows[] = {
    {"Inlet Pressure", nullptr, "p1", UnitFrom::Units, "pressure"},
    {"Outlet Pressure", nullptr, "p2", UnitFrom::Units, "pressure"},
    {"Temperature", nullptr, "temp", UnitFrom::Units, "temp"},
    {"Flow Rate", "gas", "flow", UnitFrom::Units, "flow/gas"},
    {"Pressure Drop", nullptr, "dp", UnitFrom::Units, "pressuredrop"},
    {"Choke Drop", nullptr, "dpchoked", UnitFrom::Units, "pressuredrop"},
    {"Noise", nullptr, "noise", UnitFrom::Literal, "dBA"},
    {"Power", nullptr, "power", UnitFrom::Units, "power"},
    {"Power Factor", nullptr, "pf", UnitFrom::None, ""},
    {"xt", nullptr, "xt", UnitFrom::None, ""},
    {"Velocity", nullptr, "mach", UnitFrom::Literal, "mach"},
    {"", nullptr, "velocity", UnitFrom::Units, "velocity"},
    {nullptr, nullptr, "vc", UnitFrom::None, ""},
    {"% Open", nullptr, "percentopen", UnitFrom::Literal, "%"},
};

constexpr ProcessRow kTwoPhaseRows[] = {
    {"Inlet Pressure", nullptr, "p1", UnitFrom::Units, "pressure"},
    {"Outlet Pressure", nullptr, "p2", UnitFrom::Units, "pressure"},
    {"Temperature", nullptr, "temp", UnitFrom::Units, "temp"},
    {"Liquid Flow Rate", "liquid", "flow", UnitFrom::Units, "flow/liquid"},
    {"Gas Flow Rate", "gas", "flow", UnitFrom::Units, "flow/gas"},
    {"Pressure Drop", nullptr, "dp", UnitFrom::Units, "pressuredrop"},
    {"Liquid Choke Drop", nullptr, "dpchokedliquid", UnitFrom::Units, "pressuredrop"},
    {"Gas Choke Drop", nullptr, "dpchokedgas", UnitFrom::Units, "pressuredrop"},
    {"Noise", nullptr, "noise", UnitFrom::Literal, "dBA"},
    {"Total Power", nullptr, "power", UnitFrom::Units, "power"},
    {"Power Factor", nullptr, "pf", UnitFrom::None, ""},
    {"Liquid Velocity", nullptr, "velocityliquid", UnitFrom::Units, "velocity"},
    {"Gas Velocity", nullptr, "velocitymach", UnitFrom::Literal, "mach"},
    {nullptr, nullptr, "vc", UnitFrom::None, ""},
    {"% Open", nullptr, "percentopen", UnitFrom::Literal, "%"},
};

struct ProcessTable {
  const ProcessRow* rows;
  std::size_t count;
};

/// The Process Details rows of a phase; none for an unknown phase.
ProcessTable RowsOfPhase(const std::string& phase) {
  if (phase == "Liquid") return {kLiquidRows, std::size(kLiquidRows)};
  if (phase == "Gas") return {kGasRows, std::size(kGasRows)};
  if (phase == "Two Phase") return {kTwoPhaseRows, std::size(kTwoPhaseRows)};
  return {nullptr, 0};
}

/// The gas's name, marked when the process page says it is saturated.
std::string GasName(pugi::xml_node process) {
  const std::string name = ReadChildText(process.child("fluid").child("gas"), "name");
  return ReadChildBoolean(process.child("checkboxes"), "saturated") ? "Saturated " + name : name;
}

/// The conditions `first` to `last` (from 1); a missing one is an empty node.
std::vector<pugi::xml_node> GroupConditions(pugi::xml_node process, int first, int last) {
  std::vector<pugi::xml_node> all;
  for (pugi::xml_node c : process.child("conditions").children("condition")) all.push_back(c);
  std::vector<pugi::xml_node> group;
  for (int n = first; n <= last; ++n)
    group.push_back(n - 1 < static_cast<int>(all.size()) ? all[n - 1] : pugi::xml_node());
  return group;
}

/// Values of one element in the group's conditions, joined by "/".
std::string JoinedFigures(const std::vector<pugi::xml_node>& group, const char* subsection,
                          const char* element) {
  std::string joined;
  for (std::size_t i = 0; i < group.size(); ++i) {
    if (i > 0) joined += "/";
    joined += ReadChildDisplay(group[i].child(subsection), element);
  }
  return joined;
}

/// Adds a datasheet page whose content `build(showLogo)` makes. The logo is
/// loaded before the page is added, so a page shows it only when it can be
/// embedded (once per document). Returns "" or why the logo is missing.
std::string AddSheetPage(xPDFCombo& combo, const std::function<std::string(bool showLogo)>& build) {
  std::optional<rJpegPicture> logo;
  std::string problem;
  try {
    logo = LoadJpegPicture(CompanyLogoFile());
  } catch (const xError& error) {
    problem = error.what();
  }
  combo.AddPage(build(logo.has_value()));
  if (logo && !combo.LocateImage(kLogoName)) combo.AddImage(std::move(*logo), kLogoName);
  return problem;
}

/// Appends a text of lines joined by "\n" (or CR LF) as content lines.
void AppendLines(xPDFContent& content, const std::string& text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) content.Line(line);
    start = end + 1;
  }
}

}  // namespace

static_assert(kPDFMaxPlates == PhaseItem::kMaxItemPlates, "the plate page has a column per plate");

int DatasheetPlateCount(pugi::xml_node process) { return PhaseItem::PlateCount(process).Count; }

std::string DatasheetPlateCountNotice(pugi::xml_node process) {
  return PhaseItem::PlateCount(process).Notice;
}

// ---------------------------------------------------------------- datasheet page

xPDFValvePage::xPDFValvePage(pugi::xml_node quote, pugi::xml_node item, int itemNumber,
                             int first, int last)
    : quote_(quote), item_(item), itemNumber_(itemNumber) {
  const pugi::xml_node process = item.child("process");
  if (FlagSet(process, "valvereset")) throw xError("Valve needs resizing.");
  if (FlagSet(process, "valverecalc")) throw xError("Valve needs recalculating.");
  FillSpecifications(process);
  FillLimits(process, first, last);
  FillProcess(process, first, last);
  FillFluid(process, first, last);
  DrawGraph(item);
}

void xPDFValvePage::FillSpecifications(pugi::xml_node process) {
  const pugi::xml_node valve = process.child("valve");
  const pugi::xml_node actuator = process.child("actuator");
  const std::string vcUnit = UnitName(process, "vc");
  const std::string vc =
      ReadChildText(valve, "vc").empty() ? "" : SigFigText(4, ReadChildFloat(valve, "vc"));
  const bool linear = ReadChildBoolean(process, "linearactuator");
  const std::array<std::pair<std::string, std::string>, 20> rows = {{
      {"Valve Model :", ReadChildText(valve, "name")},
      {"Valve Size :", ReadChildText(valve, "size") + " - " + ReadChildText(process, "prating")},
      {"Valve " + vcUnit + " :", vc},
      {"Valve Type :", ReadChildText(process, "vlvtype")},
      {"Valve Trim :", ReadChildText(process, "trim")},
      {"Flow Direction :", ReadChildText(process, "flowdirn")},
      {"Trim Characteristic :", ReadChildText(process, "flowchar")},
      {"Max Noise :", ReadChildText(process, "maxnoise") + " dBA"},
      {"Noise Insulation :", ReadChildText(process, "noiseattenuation") + " dBA"},
      {linear ? "Pressure Balanced :" : "",
       linear ? (ReadChildBoolean(actuator, "balanced") ? "Yes" : "No") : ""},
      {"Pipe In :", ReadChildText(process, "pipein") + " - " + ReadChildText(process, "schedulein")},
      {"Pipe Out :",
       ReadChildText(process, "pipeout") + " - " + ReadChildText(process, "scheduleout")},
      {"", ""},
      {"Actuator Model :", ReadChildText(actuator, "model")},
      // The shut-off pressure is a difference the valve closes against,
      // stored in the pressure unit's figures: it reads in the drop's unit.
      {"Shut Off Pressure :",
       JoinUnit(ReadChildDisplay(actuator, "pshutoff"), UnitName(process, "pressuredrop"))},
      {"Air Supply Pressure :",
       JoinUnit(ReadChildDisplay(actuator, "psupply"), UnitName(process, "airsupply"))},
      {"Fail Action :", ReadChildText(actuator, "failaction")},
      {"Shut Off (FCI 70-2) :", ReadChildText(actuator, "shutoff")},
      {"Seat Material :", ReadChildText(actuator, "seatmaterial")},
      {"", ""},
  }};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SpecField[i] = rows[i].first;
    SpecValue[i] = rows[i].second;
  }
}

void xPDFValvePage::FillProcess(pugi::xml_node process, int first, int last) {
  const std::vector<pugi::xml_node> group = GroupConditions(process, first, last);
  for (std::size_t column = 0; column < group.size() && column < ProcessHead.size(); ++column)
    ProcessHead[column] = "Condition " + std::to_string(first + static_cast<int>(column));

  const std::string phase = ReadChildText(process, "phase");
  const std::string method = PhaseItem::NoiseMethodUsed(process, phase);
  const ProcessTable table = RowsOfPhase(phase);
  std::size_t line = 0;
  for (std::size_t r = 0; r < table.count; ++r, ++line) {
    const ProcessRow& row = table.rows[r];
    ProcessField[line] = row.label ? row.label : UnitName(process, "vc");
    ProcessUnit[line] = row.unitFrom == UnitFrom::Units     ? UnitName(process, row.unit)
                        : row.unitFrom == UnitFrom::Literal ? row.unit
                                                            : "";
    for (std::size_t column = 0; column < group.size() && column < 3; ++column) {
      const pugi::xml_node parent =
          row.subsection ? group[column].child(row.subsection) : group[column];
      ProcessValue[column][line] = ReadChildDisplay(parent, row.element);
      ProcessRed[column][line] = !row.subsection && Flags(groupLimits_[column], row.element);
    }
    // A noise by a current edition says so on the line beneath its figures.
    if (!method.empty() && std::string_view(row.element) == "noise")
      ProcessValue[0][++line] = "by " + method;
  }

  if (!ReadChildBoolean(process, "pdfwarnings")) return;
  const std::size_t notes = std::max<std::size_t>(line, 15);
  bool any = false;
  for (std::size_t column = 0; column < group.size() && column < 3; ++column)
    for (std::size_t w = 0; w < 3; ++w) {
      const std::string warning = ReadChildText(group[column], "warning" + std::to_string(w + 1));
      ProcessValue[column][notes + w] = warning;
      any = any || !warning.empty();
    }
  if (!any) return;
  ProcessField[notes] = "Notes";
  NotesRow = notes;
  FitNotes(group, first);
}

namespace {

// The notes are set smaller than the figures and broken to their column: a
// note such as "Incipient Cavitation." is wider than a condition's column.
constexpr double kNoteSize = 7, kNoteLeading = 8;
constexpr double kNoteWidth = 45;  // the 47.25-point column less a gap
constexpr double kProcessRow = 12;
constexpr std::size_t kProcessRows = 19;

}  // namespace

void xPDFValvePage::FitNotes(const std::vector<pugi::xml_node>& group, int first) {
  // Lines from the notes row down to the table's last row.
  const double room = static_cast<double>(kProcessRows - NotesRow) * kProcessRow - kNoteLeading;
  const int most = static_cast<int>(room / kNoteLeading) + 1;
  const xTextMeasure measure = [](std::string_view text) {
    return PDFTextWidth(text, kNoteSize, true);
  };
  for (std::size_t column = 0; column < group.size() && column < 3; ++column) {
    std::vector<std::string>& lines = NoteLines[column];
    bool shortened = false;
    for (std::size_t w = 0; w < 3; ++w) {
      const std::string& note = ProcessValue[column][NotesRow + w];
      if (note.empty()) continue;
      const int left = most - static_cast<int>(lines.size());
      if (left < 1) {
        shortened = true;
        continue;
      }
      rFittedText fitted = FitText(note, kNoteWidth, left, measure);
      shortened = shortened || fitted.Shortened;
      for (std::string& l : fitted.Lines) lines.push_back(std::move(l));
    }
    if (shortened)
      Shortened.push_back("The notes of condition " +
                          std::to_string(first + static_cast<int>(column)) +
                          " are too long for their column on the page and are printed shortened.");
  }
}

void xPDFValvePage::AddNotes(xPDFContent& content) const {
  // The cursor stands at the start of the row below the table; the notes
  // start on the baseline of the notes row, each column at its figures.
  const double top = static_cast<double>(kProcessRows - NotesRow) * kProcessRow;
  double x = 0, y = 0;
  content.Line("/F2 " + PDFNumberText(kNoteSize) + " Tf");
  for (std::size_t column = 0; column < NoteLines.size(); ++column)
    for (std::size_t k = 0; k < NoteLines[column].size(); ++k) {
      const double toX = 94.5 + 47.25 * static_cast<double>(column);
      const double toY = top - kNoteLeading * static_cast<double>(k);
      content.Line(PDFNumberText(toX - x) + " " + PDFNumberText(toY - y) + " TD " +
                   PDFLiteral(NoteLines[column][k]) + " Tj");
      x = toX;
      y = toY;
    }
  content.Line(PDFNumberText(-x) + " " + PDFNumberText(-y) + " TD");
}

void xPDFValvePage::FillFluid(pugi::xml_node process, int first, int last) {
  const std::string phase = ReadChildText(process, "phase");
  const pugi::xml_node liquid = process.child("fluid").child("liquid");
  const pugi::xml_node gas = process.child("fluid").child("gas");
  const std::vector<pugi::xml_node> group = GroupConditions(process, first, last);
  const std::string temp = UnitName(process, "temp");
  const std::string pressure = UnitName(process, "pressure");
  const auto set = [this](int row, std::string label, std::string value) {
    SideField[static_cast<std::size_t>(row - 1)] = std::move(label);
    SideValue[static_cast<std::size_t>(row - 1)] = std::move(value);
  };
  // Every figure by its own display rule (its `sigfigs`, else 4 figures), as
  // the spec sheet shows it: one value reads the same on every document.
  const auto critical = [&](int row, pugi::xml_node fluid) {
    set(row, "Critical Temperature :", JoinUnit(ReadChildDisplay(fluid, "critt"), temp));
    set(row + 1, "Critical Pressure :", JoinUnit(ReadChildDisplay(fluid, "critp"), pressure));
  };
  if (phase == "Liquid") {
    set(1, "Fluid :", ReadChildText(liquid, "name"));
    critical(2, liquid);
    set(4, "Density :", JoinUnit(JoinedFigures(group, "liquid", "rho"), UnitName(process, "rho")));
  } else if (phase == "Gas") {
    set(1, "Fluid :", GasName(process));
    critical(2, gas);
    set(4, "Specific Heat Ratio :", ReadChildDisplay(gas, "gamma"));
    set(5, "Molecular Weight :", ReadChildDisplay(gas, "mw"));
    set(6, "Compressibility :", JoinedFigures(group, "gas", "z"));
  } else if (phase == "Two Phase") {
    set(1, "Liquid :", ReadChildText(liquid, "name"));
    critical(2, liquid);
    set(5, "Gas :", GasName(process));
    critical(6, gas);
    set(8, "Specific Heat Ratio :", ReadChildDisplay(gas, "gamma"));
    set(9, "Molecular Weight :", ReadChildDisplay(gas, "mw"));
  }
}

void xPDFValvePage::FillLimits(pugi::xml_node process, int first, int last) {
  const auto valve = ValveLimitFlags(process);
  SizeRed = !valve.empty();
  for (const rLimitFlag& flag : valve) LimitNotes.push_back(flag.Note);
  const std::vector<pugi::xml_node> group = GroupConditions(process, first, last);
  for (std::size_t column = 0; column < group.size() && column < groupLimits_.size(); ++column) {
    if (group[column])
      groupLimits_[column] = ConditionLimitFlags(ReferenceDatabaseUnitsOrNone(), process, group[column]);
    for (const rLimitFlag& flag : groupLimits_[column])
      LimitNotes.push_back("Condition " + std::to_string(first + static_cast<int>(column)) +
                           ": " + flag.Note);
  }
}

namespace {

/// Words of `text` in lines of at most `width` characters (a longer word
/// stands on its own line).
std::vector<std::string> Wrapped(const std::string& text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    start = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

void xPDFValvePage::AddLimitNotes(xPDFContent& content) const {
  if (LimitNotes.empty()) return;
  // The notes stand beside the process table, one row below the fluid data,
  // and stop short of the graph.
  constexpr double kRow = 12, kLeading = 9;
  constexpr std::size_t kCharacters = 52;  // Helvetica 7 across the 200 points beside the table
  constexpr std::size_t kLastRow = 21;     // the lowest table row that clears the graph
  std::size_t used = 0;
  for (std::size_t row = 0; row < 12; ++row)
    if (!SideField[row].empty()) used = row + 1;
  // Rows counted from 0 at the table's first row: a blank row, the heading,
  // then the notes at the closer leading.
  const std::size_t first = used + 1;
  std::vector<std::string> lines;
  for (const std::string& note : LimitNotes)
    for (const std::string& line : Wrapped(note, kCharacters)) lines.push_back(line);
  const std::size_t room =
      static_cast<std::size_t>(static_cast<double>(kLastRow - 1 - first - 1) * kRow / kLeading) + 1;
  if (lines.size() > room) {
    lines.resize(room - 1);
    lines.push_back("More limits are passed: see the results page.");
  }
  // The cursor stands at fluid row 13 after the fluid block.
  content.Line("0 " + PDFNumberText((12.0 - static_cast<double>(first)) * kRow) + " TD")
      .Line("/F3 9  Tf")
      .Line("(Limits :) Tj 0 -" + PDFNumberText(kRow) + " TD")
      .Line("/F3 7  Tf");
  for (const std::string& line : lines)
    content.Line(PDFLiteral(line) + " Tj 0 -" + PDFNumberText(kLeading) + " TD");
}

void xPDFValvePage::DrawGraph(pugi::xml_node item) {
  // The graph is drawn from the item's valve and conditions as they are now,
  // never taken from a text stored in the file.
  xPageArgs args;
  args.Item = item;
  try {
    std::vector<std::string> offGraph;
    chargraph = xCharacteristic(args).makePDFGraph(&offGraph);
    for (const std::string& note : offGraph)
      GraphProblem += (GraphProblem.empty() ? "" : " ") + note;
  } catch (const std::exception& error) {
    chargraph.clear();
    GraphProblem = std::string("The characteristic graph cannot be drawn: ") + error.what();
  }
}

/// A heading in Helvetica-BoldOblique 14.25, centred over the rows that follow.
void Heading(xPDFContent& content, const std::string& literal) {
  content.Line("/F4 14.25 Tf")
      .Line("115.5 -14.5  TD " + literal + " Tj")
      .Line("-115.5 -14.25  TD");
}

std::string xPDFValvePage::CreatePage(bool showLogo) const {
  xPDFContent content;
  AddTitleBlock(content, "Dor Vik", eTitleLayout::Document, showLogo);
  AddHeaderBlock(content, MakeHeaderBlock(quote_, item_, itemNumber_));

  Heading(content, "(Specifications)");
  for (std::size_t row = 0; row < 10; ++row)
    AddFourTextRow(content, SpecField[row], SpecField[row + 10], SpecValue[row],
                   SpecValue[row + 10], row == 1 && SizeRed);

  Heading(content, "(Process Details)");
  content.Line("/F3 9  Tf")
      .Line("94.5 0  TD " + PDFLiteral(ProcessHead[0]) + " Tj")
      .Line("47.25 0  TD " + PDFLiteral(ProcessHead[1]) + " Tj")
      .Line("47.25 0  TD " + PDFLiteral(ProcessHead[2]) + " Tj")
      .Line("-189 -12  TD");
  for (std::size_t row = 0; row < ProcessField.size(); ++row) {
    content.Line("/F3 9  Tf").Line(PDFLiteral(ProcessField[row]) + " Tj 94.5 0  TD");
    // The notes' rows hold their label; the notes are set afterwards.
    if (NotesRow > 0 && row >= NotesRow)
      content.Line("141.75 0 TD");
    else
      content.Line("/F2 9  Tf")
          .Line(ShownFigure(ProcessValue[0][row], ProcessRed[0][row]) + " 47.25 0  TD")
          .Line(ShownFigure(ProcessValue[1][row], ProcessRed[1][row]) + " 47.25 0 TD")
          .Line(ShownFigure(ProcessValue[2][row], ProcessRed[2][row]) + " 47.25 0 TD");
    content.Line(PDFLiteral(ProcessUnit[row]) + " Tj -236.25 -12 TD");
  }
  if (NotesRow > 0) AddNotes(content);

  // The fluid block stands beside the process table, level with its first row.
  content.Line("283.5 228 TD");
  for (std::size_t row = 0; row < 12; ++row)
    content.Line("/F3 9  Tf")
        .Line(PDFLiteral(SideField[row]) + " Tj 94.5 0  TD")
        .Line("/F2 9  Tf")
        .Line(PDFLiteral(SideValue[row]) + " Tj -94.5 -12  TD");
  AddLimitNotes(content);
  content.ET();

  content.q().Line("1 0 0 1 75 50 cm");
  AppendLines(content, chargraph);
  content.Q();

  content.BT()
      .Line("350 30 TD")
      .Line("/F3 9  Tf")
      .Line("(Calculation based on IEC standard 60534-2-1) Tj")
      .ET();
  content.BT().Line("75 30 TD").Line("/F3 9  Tf").ET();
  return content.Text();
}

std::string xPDFValvePage::MakePDF(xPDFCombo& combo) const {
  return AddSheetPage(combo, [this](bool showLogo) { return CreatePage(showLogo); });
}

// ---------------------------------------------------------------- plate page

xPDFPlatePage::xPDFPlatePage(pugi::xml_node quote, pugi::xml_node item, int itemNumber)
    : quote_(quote), item_(item), itemNumber_(itemNumber) {
  const pugi::xml_node process = item.child("process");
  Plates = DatasheetPlateCount(process);
  PressureUnit = UnitName(process, "pressure");
  for (pugi::xml_node condition : process.child("conditions").children("condition")) {
    if (Conditions == kPDFMaxConditions) break;
    const auto c = static_cast<std::size_t>(Conditions++);
    PressureField[c] = "Condition " + std::to_string(Conditions);
    for (int column = 0; column <= Plates; ++column)
      PressureValue[static_cast<std::size_t>(column)][c] =
          ReadChildDisplay(condition, "p" + std::to_string(column + 1));
    PressureValue[static_cast<std::size_t>(Plates + 1)][c] = ReadChildDisplay(condition, "pout");
  }

  const std::string vcUnit = UnitName(process, "vc");
  const bool engineering = ReadChildBoolean(process, "enguser");
  PlateField = {"Plate Size :", "Plate " + vcUnit + " :", "Max Pressure Ratio :",
                "Max Velocity :", "Max Noise :", "Comment :",
                engineering ? vcUnit + " Multiplier :" : "",
                engineering ? "Modified " + vcUnit + " :" : ""};
  PlateUnit = {"", "", "", UnitName(process, "velocity"), "dBA", "", "", ""};
  for (int p = 0; p < Plates; ++p) {
    const pugi::xml_node plate = process.child("plates").child(("plate" + std::to_string(p + 1)).c_str());
    auto& values = PlateValue[static_cast<std::size_t>(p)];
    values = {ReadChildText(plate, "size"),          ReadChildDisplay(plate, "vc"),
              ReadChildDisplay(plate, "maxpr"),       ReadChildDisplay(plate, "maxvelocity"),
              ReadChildDisplay(plate, "maxnoise"),    ReadChildText(plate, "comment"),
              engineering ? ReadChildDisplay(plate, "cvmultiplier") : "",
              engineering ? ReadChildDisplay(plate, "cvmodified") : ""};
  }
}

namespace {

void Stroke(xPDFContent& content, std::initializer_list<std::pair<double, double>> points) {
  bool first = true;
  for (const auto& [x, y] : points) {
    first ? content.m(x, y) : content.l(x, y);
    first = false;
  }
  content.S();
}

/// The valve, its pipes and the plates, as a line sketch above the tables.
void PlateSketch(xPDFContent& content, int plates) {
  constexpr double kPipe = 569.25;
  content.q().Line("1 0 0 1 25 0 cm").w(1.5);
  // Body: two triangles meeting on the pipe's axis; stem; actuator cap.
  Stroke(content, {{132, 561}, {132, 577.5}, {157.5, 561}, {157.5, 577.5}, {132, 561}});
  Stroke(content, {{144.75, kPipe}, {144.75, 590}});
  Stroke(content, {{134, 590}, {134, 596}, {144.75, 603}, {155.5, 596}, {155.5, 590}, {134, 590}});
  content.w(2);
  Stroke(content, {{75, kPipe}, {132, kPipe}});
  Stroke(content, {{157.5, kPipe}, {plates > 0 ? 214.5 : 197.5, kPipe}});
  for (int p = 0; p < plates; ++p) {
    const double x = 217.5 + 69.0 * p;
    // A perforated plate: short strokes across the pipe.
    for (const double y : {557.25, 566.25, 575.25}) Stroke(content, {{x, y}, {x, y + 6}});
    const double end = p + 1 < plates ? x + 66 : x + 43;
    Stroke(content, {{x + 3, kPipe}, {end, kPipe}});
  }
  content.Q();
}

}  // namespace

std::string xPDFPlatePage::CreatePage(bool showLogo) const {
  xPDFContent content;
  AddTitleBlock(content, "Plates", eTitleLayout::Document, showLogo);
  AddHeaderBlock(content, MakeHeaderBlock(quote_, item_, itemNumber_));
  content.ET();
  content.BT().Line("184.5 608 TD").Line("/F4 14.5 Tf").Line("(Pressure Details) Tj").ET();
  PlateSketch(content, Plates);

  content.BT().Line("60.75 543 TD").Line("/F3 8.25  Tf");
  const double rowWidth = 60 + 82.5 + 69.0 * (Plates + 1) - 39;
  for (std::size_t c = 0; c < static_cast<std::size_t>(Conditions); ++c) {
    content.Line(PDFLiteral(PressureField[c]) + " Tj 60 0 TD");
    content.Line(PDFLiteral(PressureValue[0][c]) + " Tj 82.5 0 TD");
    for (int column = 1; column <= Plates + 1; ++column)
      content.Line(PDFLiteral(PressureValue[static_cast<std::size_t>(column)][c]) + " Tj 69 0 TD");
    content.Line("-39 0 TD " + PDFLiteral(PressureUnit) + " Tj");
    content.Line("-" + PDFNumberText(rowWidth) + " -11.25 TD");
  }
  content.Line("150 -11.25 TD");
  const int plateRowWidth = 90 + 69 * Plates - 30;
  for (std::size_t row = 0; row < PlateField.size(); ++row) {
    if (PlateField[row].empty()) continue;
    content.Line(PDFLiteral(PlateField[row]) + " Tj 90 0 TD");
    for (int p = 0; p < Plates; ++p)
      content.Line(PDFLiteral(PlateValue[static_cast<std::size_t>(p)][row]) + " Tj 69 0 TD");
    content.Line("-30 0 TD " + PDFLiteral(PlateUnit[row]) + " Tj");
    content.Line("-" + std::to_string(plateRowWidth) + " -11.25 TD");
  }
  content.ET();
  return content.Text();
}

std::string xPDFPlatePage::MakePDF(xPDFCombo& combo) const {
  return AddSheetPage(combo, [this](bool showLogo) { return CreatePage(showLogo); });
}

// ---------------------------------------------------------------- the datasheet

void MakeValveDatasheet(xPDFCombo& combo, pugi::xml_node quote, pugi::xml_node item,
                        int itemNumber) {
  const pugi::xml_node process = item.child("process");
  const int conditions = HeldConditionCount(process, itemNumber);
  std::vector<std::string> problems;
  const auto note = [&problems](const std::string& problem) {
    if (!problem.empty() &&
        std::find(problems.begin(), problems.end(), problem) == problems.end())
      problems.push_back(problem);
  };
  note(DatasheetPlateCountNotice(process));
  for (int first = 1; first <= conditions; first += 3) {
    const xPDFValvePage page(quote, item, itemNumber, first, std::min(first + 2, conditions));
    note(page.GraphProblem);
    note(page.MakePDF(combo));
    for (const std::string& shortened : page.Shortened) note(shortened);
  }
  if (DatasheetPlateCount(process) >= 1) note(xPDFPlatePage(quote, item, itemNumber).MakePDF(combo));
  for (const std::string& shortened : MakeHeaderBlock(quote, item, itemNumber).Shortened)
    note(shortened);

  if (problems.empty()) return;
  std::string message = problems.front();
  for (std::size_t i = 1; i < problems.size(); ++i) message += " " + problems[i];
  throw xError(message);
}
