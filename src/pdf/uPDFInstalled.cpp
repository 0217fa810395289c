#include "pdf/uPDFInstalled.h"

#include <algorithm>

#include "item/uItemDocument.h"
#include "pdf/uPDFChart.h"
#include "pdf/uPDFCombo.h"
#include "pdf/uPDFDocBlocks.h"
#include "pdf/uPDFPagePictures.h"
#include "pdf/uPDFReference.h"
#include "sizing/uInstalledRules.h"
#include "pdf/uPDFTextFit.h"
#include "platform/uFontMetrics.h"
#include "platform/uNumberFormat.h"

namespace {

constexpr double kLeft = 40, kRight = 556;  ///< the page's text column [pt]
constexpr double kRow = 11;                 ///< line spacing of the tables and sentences
constexpr double kBottom = 40;              ///< nothing is set below it
constexpr int kBold = 2, kPlain = 3;

std::string N3(double value) { return SigFigText(3, value); }

/// Texts set at given places, line by line from the top.
class xPageText {
 public:
  xPageText(xPDFContent& content, double top) : c_(content), y_(top) {}
  double Y() const { return y_; }
  void Heading(const std::string& text) {
    y_ -= 4;
    At(kLeft, text, kBold, 10);
    y_ -= kRow + 3;
  }
  /// One row of cells, each starting at its column.
  void Row(const std::vector<std::string>& cells, const std::vector<double>& columns,
           int font = kPlain) {
    for (std::size_t i = 0; i < cells.size() && i < columns.size(); ++i)
      At(columns[i], cells[i], font, 8.5);
    y_ -= kRow;
  }
  void Sentence(const std::string& text) {
    At(kLeft, text, kPlain, 9);
    y_ -= kRow;
  }

 private:
  void At(double x, const std::string& text, int font, double size) {
    c_.BT().Tf(font, size).Td(x, y_).Tj(text).ET();
  }
  xPDFContent& c_;
  double y_;
};

std::vector<std::string> VerdictSentences(const rInstalledVerdict& verdict) {
  std::vector<std::string> sentences = verdict.broken;
  for (const std::string& s : verdict.warnings) sentences.push_back("Warning: " + s);
  if (sentences.empty()) sentences.push_back("Every rule holds.");
  return sentences;
}

/// How the line of the analysis was given, in one sentence.
std::string LineSentence(const rInstalledItem& a) {
  const std::string unit = InstalledFlowUnitText(a);
  const rInstalledInputs& in = a.inputs;
  const std::string perFlow = " kPa per (" + unit + ")²";
  switch (in.system) {
    case eInstalledSystem::Conditions:
      return "Line fitted from the conditions: p1 = " + N3(a.fit.a) + " - " + N3(a.fit.Rup) +
             " Q², p2 = " + N3(a.fit.b) + " + " + N3(a.fit.Rdn) + " Q² (kPa(a), Q in " + unit +
             ").";
    case eInstalledSystem::Supply:
    case eInstalledSystem::Pump: {
      const std::string supply = in.system == eInstalledSystem::Supply
                                     ? "a supply of " + N3(in.supply) + " kPa"
                                     : "a pump table of " + std::to_string(in.pump.size()) + " points";
      return "Line as the item gives it: " + supply + " less a static head of " +
             N3(in.staticHead) + " kPa, line losses k = " + N3(in.loss.K()) + perFlow + ".";
    }
    case eInstalledSystem::Line:
      return "Line as the item gives it: source " + N3(in.source) + " kPa(a), sink " +
             N3(in.sink) + " kPa(a), losses k = " + N3(in.upstream.K()) + " upstream and " +
             N3(in.downstream.K()) + " downstream" + perFlow + ".";
  }
  return {};
}

void AddConditions(xPageText& text, const rInstalledPage& page) {
  const std::string unit = InstalledFlowUnitText(page.analysis);
  const std::vector<double> columns = {kLeft, 230, 300, 360, 410};
  text.Heading("Conditions");
  text.Row({"Condition", "Flow (" + unit + ")", "Travel (%)", "Gain",
            "Flow step of " + N3(page.analysis.resolution) + " % travel"},
           columns, kBold);
  for (const rInstalledConditionPoint& p : page.analysis.points) {
    bool shortened = false;
    text.Row({FitLine(p.label, columns[1] - columns[0] - 6, 8.5, false, shortened), N3(p.Q),
              N3(p.travel), N3(p.gain),
              N3(p.flowStepPercent) + " % (" + N3(p.flowStep) + " " + unit + ")"},
             columns);
  }
  const rInstalledItem& a = page.analysis;
  text.Sentence("Authority " + N3(a.curve.authority) + "; gain over the conditions " +
                N3(a.gainMin) + " to " + N3(a.gainMax) + ", ratio " + N3(a.gainMax / a.gainMin) +
                "; flow at full travel " + N3(a.curve.Qopen) + " " + unit + ".");
  bool shortened = false;
  text.Sentence(FitLine(LineSentence(a), kRight - kLeft, 9, false, shortened));
}

void AddCharacteriser(xPageText& text, const rInstalledPage& page) {
  text.Heading("Characteriser: the travel that makes installed flow linear in signal");
  std::vector<double> columns = {kLeft};
  std::vector<std::string> signal = {"Signal (%)"}, travel = {"Travel (%)"};
  for (std::size_t i = 0; i < page.analysis.characteriser.size(); ++i) {
    columns.push_back(kLeft + 60 + 41 * static_cast<double>(i));
    signal.push_back(N3(page.analysis.characteriser[i].signal));
    travel.push_back(N3(page.analysis.characteriser[i].travel));
  }
  text.Row(signal, columns, kBold);
  text.Row(travel, columns);
}

/// The verdict in `lines` lines at most; when sentences are left off, the
/// last line shown ends in "…".
void AddVerdict(xPageText& text, const rInstalledPage& page, int lines) {
  text.Heading("Verdict");
  const auto measure = [](std::string_view t) { return HelveticaTextWidth(t, 9); };
  std::vector<std::string> shown;
  bool cut = false;
  for (const std::string& s : VerdictSentences(page.verdict)) {
    const int room = lines - static_cast<int>(shown.size());
    if (room <= 0) {
      cut = true;
      break;
    }
    const rFittedText fitted = FitText(s, kRight - kLeft, room, measure);
    shown.insert(shown.end(), fitted.Lines.begin(), fitted.Lines.end());
    cut = fitted.Shortened;
  }
  if (cut && !shown.back().ends_with("…"))
    shown.back() = FitText(shown.back() + " …", kRight - kLeft, 1, measure).Lines.front();
  for (const std::string& line : shown) text.Sentence(line);
}

rInstalledPage WorkOutPage(pugi::xml_node item) {
  pugi::xml_document scratch;
  xPageArgs args;
  args.DBConnection = &DocumentReferenceDatabase();
  args.Units = ReferenceUnits();
  args.Item = scratch.append_copy(item);
  rInstalledPage page;
  const rInstalledRules rules = InstalledRulesInForce(*args.DBConnection);
  page.analysis = AnalyseInstalledItem(args, 101, rules.positionerResolution);
  page.verdict = InstalledVerdict(page.analysis, rules);
  page.charts = InstalledCharts(page.analysis, InherentFractions(args, page.analysis.curve), rules);
  return page;
}

}  // namespace

std::string InstalledPageContent(const rInstalledPage& page, const rHeaderBlock& header,
                                 bool showLogo) {
  xPDFContent content;
  AddTitleBlock(content, "Installed Performance", eTitleLayout::Document, showLogo);
  AddHeaderBlock(content, header);
  content.ET();
  AddPDFChart(content, page.charts.flow, kLeft, 420, 252, 225);
  AddPDFChart(content, page.charts.gain, kLeft + 264, 420, 252, 225);
  // The verdict first, in the room the two tables below it leave.
  constexpr double kTop = 402, kHeading = kRow + 7;
  const double tables = 2 * kHeading + (5 + static_cast<double>(page.analysis.points.size())) * kRow;
  const int lines = std::max(1, static_cast<int>((kTop - kBottom - kHeading - tables) / kRow));
  xPageText text(content, kTop);
  AddVerdict(text, page, lines);
  AddConditions(text, page);
  AddCharacteriser(text, page);
  return content.Text();
}

void MakeInstalledDocument(xPDFCombo& combo, pugi::xml_node quote, pugi::xml_node item,
                           int itemNumber) {
  const rInstalledPage page = WorkOutPage(item);
  const rHeaderBlock header = MakeHeaderBlock(quote, item, itemNumber);
  std::vector<std::string> problems = AddPageWithLogo(
      combo, [&](bool showLogo) { return InstalledPageContent(page, header, showLogo); });
  problems.insert(problems.end(), header.Shortened.begin(), header.Shortened.end());
  ThrowProblems(problems);
}
