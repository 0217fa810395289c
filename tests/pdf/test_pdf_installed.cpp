// The "Installed Performance" page of the quote's PDF: switched on by its own
// PDF option, read back by real readers (the verdict and the characteriser
// as the analysis gives them) and drawn with its graphs.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <stdlib.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "CliRunner.h"
#include "SampleGasLine.h"
#include "item/uItemDocument.h"
#include "pdf/uPDFDocBlocks.h"
#include "pdf/uPDFInstalled.h"
#include "pdf_test_support.h"
#include "platform/uProgramFolders.h"
#include "reference/uDatabase.h"
#include "sizing/uInstalledRules.h"

namespace {

using namespace pdftest;
using nlohmann::json;

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class InstalledPage : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    // The user's own rules stay out of reach unless a case sets them here.
    ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
    quote_ = dir_ / "quote.dqf";
    fs::copy_file(fs::path(DORVIK_SOURCE_DIR) / "examples" / "sample_quote.dqf", quote_);
    const CliRun run = RunCli({"size", quote_.string(), "--write"});
    ASSERT_EQ(run.status, 0) << run.err;
  }

  /// Writes each item's PDF options: `options[i]` lists the switches that are
  /// true; `withInstalled` false leaves `installed` out, as older files do.
  void SetOptions(const std::vector<std::vector<std::string>>& options, bool withInstalled = true) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(quote_.c_str()));
    std::size_t i = 0;
    for (pugi::xml_node item : doc.child("dorvik").child("quote").child("items").children("item")) {
      item.remove_child("pdfoptions");
      pugi::xml_node pdf = item.append_child("pdfoptions");
      for (const char* name : {"valve", "actuator", "trim", "specsheet", "installed"}) {
        if (!withInstalled && std::string(name) == "installed") continue;
        const auto& on = i < options.size() ? options[i] : std::vector<std::string>{};
        const bool set = std::find(on.begin(), on.end(), name) != on.end();
        pdf.append_child(name).text().set(set ? "true" : "false");
      }
      ++i;
    }
    ASSERT_TRUE(doc.save_file(quote_.c_str()));
  }

  /// The item's analysis as `dorvik installed` gives it.
  json Analysis(int item) {
    const CliRun run = RunCli({"installed", quote_.string(), "--item", std::to_string(item), "--json"});
    EXPECT_EQ(run.status, 0) << run.err;
    return json::parse(run.out).at("items").at(0);
  }

  fs::path quote_;
};

TEST_F(InstalledPage, ShowsTheVerdictAndTheCharacteriserOfTheAnalysis) {
  SetOptions({{"installed"}});
  const fs::path pdf = dir_ / "quote.pdf";
  const CliRun run = RunCli({"pdf", quote_.string(), pdf.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Wrote " + pdf.string() + " (1 pages)\n");
  const std::string text = ExpectReadable(pdf, 1, dir_);
  KeepArtefact(pdf, "installed_performance.pdf");
  const json analysis = Analysis(1);
  // The sample's first item: 180 m³/h at 86 % travel, a gain ratio of 2.3.
  const std::vector<std::string> broken = analysis["verdict"]["broken"];
  ASSERT_EQ(broken.size(), 2u);
  for (const std::string& sentence : broken)
    EXPECT_NE(text.find(sentence), std::string::npos) << sentence << " in:\n" << text;
  for (const char* expected : {"Installed Performance", "TV-2101", "Flow vs travel",
                               "Installed gain vs travel", "Acceptable gain", "Verdict",
                               "Condition 3 (Minimum flow)", "Characteriser"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in:\n" << text;

  // The characteriser's travels stand in one row, under the signals 0 to 100.
  const std::vector<rPlacedWord> words = PlacedWords(pdf, dir_);
  const auto signal = std::find_if(words.begin(), words.end(),
                                   [](const rPlacedWord& w) { return w.text == "Signal"; });
  ASSERT_NE(signal, words.end());
  std::vector<std::pair<double, std::string>> signals, travels;
  for (const rPlacedWord& w : words) {
    if (w.x < signal->x + 50) continue;
    if (std::abs(w.top - signal->top) < 2) signals.emplace_back(w.x, w.text);
    if (std::abs(w.top - signal->top - 11) < 2) travels.emplace_back(w.x, w.text);
  }
  std::sort(signals.begin(), signals.end());
  std::sort(travels.begin(), travels.end());
  const json& table = analysis["characteriser"];
  ASSERT_EQ(signals.size(), table.size());
  ASSERT_EQ(travels.size(), table.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(signals[i].second, SigFigText(3, table[i]["signal"].get<double>()));
    EXPECT_EQ(travels[i].second, SigFigText(3, table[i]["travel"].get<double>()));
  }

  // Drawn at 72 dpi, a pixel per point from the top: the gain graph's shaded
  // band and both graphs' blue installed curves.
  const fs::path stem = dir_ / "page";
  const ToolRun draw = RunTool({"pdftoppm", "-r", "72", "-singlefile", pdf.string(), stem.string()});
  ASSERT_EQ(draw.status, 0) << draw.output;
  const Picture page = ReadPpm(stem.string() + ".ppm");
  const auto band = [](int r, int g, int b) { return r > 195 && r < 215 && g > 228 && b > 200 && b < 222; };
  const auto blue = [](int r, int g, int b) { return r < 60 && g < 110 && b > 140; };
  EXPECT_FALSE(page.Any(40, 197, 292, 422, band)) << "the flow graph has no band";
  EXPECT_TRUE(page.Any(304, 197, 556, 422, band));
  EXPECT_TRUE(page.Any(80, 240, 292, 400, blue));
  EXPECT_TRUE(page.Any(350, 240, 556, 400, blue));
}

TEST_F(InstalledPage, PrintedOnlyWhenItsOptionIsOn) {
  const fs::path pdf = dir_ / "quote.pdf";
  // An older file: the four documents' flags only, all off.
  SetOptions({}, false);
  const CliRun none = RunCli({"pdf", quote_.string(), pdf.string()});
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.err.find("No item of this quote has a document to print."), std::string::npos)
      << none.err;
  EXPECT_FALSE(fs::exists(pdf));

  // Beside item 1's valve datasheet; the gas item in the line its section
  // gives, in mass flow; the two-phase item cannot be analysed and says so.
  SetOptions({{"valve", "installed"}, {"installed"}, {"installed"}});
  ASSERT_TRUE(GiveSampleGasItemItsLine(quote_));
  const CliRun mixed = RunCli({"pdf", quote_.string(), pdf.string(), "--json"});
  EXPECT_EQ(mixed.status, 1);
  const json made = json::parse(mixed.out);
  EXPECT_EQ(made["problems"],
            json::array({"item 3: The installed characteristic is worked out for liquid and gas "
                         "items, not for two-phase ones."}));
  EXPECT_EQ(made["pages"], 3) << "item 1's datasheet and two installed pages";
  const std::string text = ExpectReadable(pdf, 3, dir_);
  KeepArtefact(pdf, "installed_performance_gas.pdf");
  EXPECT_EQ(Count(text, "Installed Performance"), 2);
  for (const char* expected :
       {"Line as the item gives it: source 4300 kPa(a), sink 2000 kPa(a)", "Flow (kg/h)",
        "Flow step of 1 % travel",
        "Line fitted from the conditions: p1 = 1140 - 0.00429 Q"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in:\n" << text;
}

TEST_F(InstalledPage, FollowsTheRulesInForce) {
  SetOptions({{"installed"}});
  // An engineering user's limit of 90 % travel at the maximum flow lets the
  // 86 % of the sample's first item pass.
  xDBConnection db(ReferenceDatabasePath());
  SetInstalledRule(db, InstalledRulesFile(UserDataFolder()), "TravelAtMaxFlowMax", 90);
  const fs::path pdf = dir_ / "quote.pdf";
  const CliRun run = RunCli({"pdf", quote_.string(), pdf.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string text = PdfText(pdf);
  EXPECT_EQ(text.find("Undersized"), std::string::npos) << text;
  EXPECT_NE(text.find("Gain varies too much"), std::string::npos) << text;
}

/// A page of nine conditions whose every rule is broken at length: more
/// sentences than the page has room for.
rInstalledPage CrowdedPage() {
  rInstalledPage page;
  rInstalledItem& a = page.analysis;
  for (int i = 0; i <= 10; ++i) {
    const double h = 10.0 * i;
    a.curve.points.push_back({h, 2 * h, h / 100, 1, 100 - h, false});
    a.characteriser.push_back({h, h});
  }
  a.curve.Qopen = 200;
  a.curve.authority = 0.1;
  for (int i = 1; i <= 9; ++i) {
    a.points.push_back({"Condition " + std::to_string(i) + " (a long name for a condition)",
                        20.0 * i, 10.0 * i, 0.3 * i, 1, 1});
    a.conditions.push_back({20.0 * i, 900, 300});
  }
  a.gainMin = 0.3;
  a.gainMax = 2.7;
  for (int i = 0; i < 30; ++i)
    page.verdict.broken.push_back("Sentence " + std::to_string(i + 1) +
                                  ": the gain at this condition is far outside its band, and "
                                  "the valve should be chosen again from the alternatives.");
  page.charts = InstalledCharts(a, std::vector<double>(a.curve.points.size(), 0.5), {});
  return page;
}

TEST(InstalledPageContent, NothingRunsBelowTheFootAndACutVerdictSaysSo) {
  const std::string content = InstalledPageContent(CrowdedPage(), rHeaderBlock{}, true);
  std::istringstream lines(content);
  int texts = 0;
  std::string last;
  for (std::string line; std::getline(lines, line);) {
    // Every text of the page body is placed by an absolute Td after BT; the
    // turned axis titles are placed by cm and start at 0 0.
    std::smatch placed;
    static const std::regex td(R"(^(-?[0-9.]+) (-?[0-9.]+) Td\r?$)");
    if (!std::regex_match(line, placed, td)) continue;
    const double x = std::stod(placed[1]), y = std::stod(placed[2]);
    if (!(x == 0 && y == 0)) {
      ++texts;
      EXPECT_GE(y, 40) << line;
      EXPECT_LE(x, 556) << line;
    }
  }
  std::istringstream again(content);
  for (std::string line; std::getline(again, line);)
    if (line.find(") Tj") != std::string::npos) last = line;
  EXPECT_GT(texts, 50);
  EXPECT_EQ(BadNumbers(content), std::vector<std::string>{}) << "every operand fixed point";
  // The table of the characteriser comes last, the verdict above it cut short.
  EXPECT_NE(content.find("(Sentence 1: the gain"), std::string::npos);
  EXPECT_EQ(content.find("(Sentence 30:"), std::string::npos);
  EXPECT_NE(content.find("…) Tj"), std::string::npos);
  EXPECT_NE(content.find("(Condition 9 \\(a long"), std::string::npos) << "a literal escapes its brackets";
  EXPECT_NE(last.find("(100) Tj"), std::string::npos) << last;
}

TEST(InstalledPageContent, NamesTheLineAsItWasGiven) {
  struct Case {
    const char* name;
    rInstalledInputs inputs;
    bool gas;
    const char* sentence;
  };
  rInstalledInputs supply, pump, line;
  supply.system = eInstalledSystem::Supply;
  supply.supply = 400;
  supply.staticHead = 50;
  supply.loss.k = 0.03;
  pump = supply;
  pump.system = eInstalledSystem::Pump;
  pump.pump = {{0, 600}, {100, 500}, {200, 300}};
  line.system = eInstalledSystem::Line;
  line.source = 4300;
  line.sink = 2000;
  // 100 kPa lost upstream at 20000 kg/h: k = 100/20000² = 2.5E-7.
  line.upstream = {true, 0, 100, 20000};
  const Case cases[] = {
      {"supply", supply, false,
       "(Line as the item gives it: a supply of 400 kPa less a static head of 50 kPa, line "
       "losses k = 0.03 kPa per \\(m³/h\\)².) Tj"},
      {"pump", pump, false,
       "(Line as the item gives it: a pump table of 3 points less a static head of 50 kPa, line "
       "losses k = 0.03 kPa per \\(m³/h\\)².) Tj"},
      {"gas line", line, true,
       "(Line as the item gives it: source 4300 kPa\\(a\\), sink 2000 kPa\\(a\\), losses k = "
       "2.5E-7 upstream and 0 downstream kPa per \\(kg/h\\)².) Tj"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rInstalledPage page = CrowdedPage();
    page.analysis.inputs = c.inputs;
    page.analysis.gas = c.gas;
    const std::string content = InstalledPageContent(page, rHeaderBlock{}, true);
    EXPECT_NE(content.find(c.sentence), std::string::npos) << content.substr(content.find("Line "), 200);
    EXPECT_EQ(content.find("Line fitted"), std::string::npos);
  }
}

}  // namespace
