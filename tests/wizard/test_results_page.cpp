// The results page's choices: which path opening the page takes, automatic
// sizing, a chosen size or flow coefficient, and the bespoke valve.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

#include "../sizing/SizingTestSupport.h"
#include "CliRunner.h"
#include "platform/uErrors.h"
#include "item/uPageManagement.h"
#include "trim/uPlatesPage.h"
#include "wizard/uResultsPage.h"

namespace {

std::string Text(const pugi::xml_document& doc) {
  std::ostringstream out;
  doc.save(out, "  ");
  return out.str();
}

class ResultsPage : public SizingTest {
 protected:
  /// A fixture item as the wizard brings it to the results page: with its
  /// management section, through the plates page (no plates: p2 = pout).
  xPageArgs Open(const std::string& fixture, const xDBConnection* db = nullptr) {
    xPageArgs args = Load(fixture, db);
    management_ = std::make_unique<xPageManagement>(args.Item, nullptr);
    args.Management = management_.get();
    xPlatesPage plates(args);
    return args;
  }
  /// The fixture sized automatically, as a first visit to the page leaves it.
  xPageArgs Sized(const std::string& fixture) {
    xPageArgs args = Open(fixture);
    xResultsPage(args).ChooseSize(kAutoSize);
    return args;
  }
  std::unique_ptr<xPageManagement> management_;
};

enum class Stored { NoValve, Catalogue, Bespoke };
enum class Flag { ValveReset, ValveRecalc, None };

struct ChoiceCase {
  const char* name;
  Stored stored;
  Flag flag;
  eShowChoice expected;
};

class ShowChoicePath : public ResultsPage, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(ShowChoicePath, FollowsTheStoredValveAndTheManagementFlags) {
  const ChoiceCase c = GetParam();
  xPageArgs args = Sized("sizing_liquid.xml");
  pugi::xml_node process = Process(args);
  if (c.stored == Stored::NoValve) process.remove_child("valve");
  if (c.stored == Stored::Bespoke) WriteBoolean(process.child("valve").child("bespoke"), true);
  management_ = std::make_unique<xPageManagement>(args.Item, nullptr);
  args.Management = management_.get();
  management_->SetValveReset(c.flag == Flag::ValveReset);
  management_->SetValveRecalc(c.flag == Flag::ValveRecalc);
  management_->SetTrimReset(false);
  // A result no calculation would write: a path that calculates replaces it.
  WriteFloat(Condition(args, 0).child("vc"), 1234.5);
  const std::string before = Text(doc_);

  xResultsPage page(args);
  EXPECT_EQ(page.ShowChoice(), c.expected);

  const bool calculated = c.expected != eShowChoice::BespokeShown &&
                          c.expected != eShowChoice::CatalogueShown;
  if (calculated) {
    EXPECT_NE(ReadChildFloat(Condition(args, 0), "vc"), 1234.5);
    EXPECT_FALSE(management_->ValveReset());
    EXPECT_FALSE(management_->ValveRecalc());
    // The same valve recalculated for the same conditions leaves the trim
    // the user designed; a new valve or a changed process does not.
    const bool trimToRedo = c.stored == Stored::NoValve || c.flag == Flag::ValveReset;
    EXPECT_EQ(management_->TrimReset(), trimToRedo);
  } else {
    EXPECT_EQ(Text(doc_), before);  // byte for byte
  }
  if (c.stored != Stored::Bespoke) {
    // The page's lists and model show the stored valve.
    EXPECT_EQ(page.SelectedSize, ReadChildText(process.child("valve"), "size"));
    EXPECT_EQ(page.ModelName(), ReadChildText(process.child("valve"), "name"));
    EXPECT_EQ(page.CvList.at(page.SelectedCv),
              page.Valves.FieldByName("MaxCv").AsString());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShowChoicePath,
    testing::Values(ChoiceCase{"NoValve_None", Stored::NoValve, Flag::None, eShowChoice::AutoSized},
                    ChoiceCase{"NoValve_ValveRecalc", Stored::NoValve, Flag::ValveRecalc, eShowChoice::AutoSized},
                    ChoiceCase{"Catalogue_ValveReset", Stored::Catalogue, Flag::ValveReset, eShowChoice::AutoSized},
                    ChoiceCase{"Catalogue_ValveRecalc", Stored::Catalogue, Flag::ValveRecalc,
                               eShowChoice::CatalogueRecalculated},
                    ChoiceCase{"Catalogue_None", Stored::Catalogue, Flag::None, eShowChoice::CatalogueShown},
                    ChoiceCase{"Bespoke_ValveReset", Stored::Bespoke, Flag::ValveReset, eShowChoice::BespokeRecalculated},
                    ChoiceCase{"Bespoke_ValveRecalc", Stored::Bespoke, Flag::ValveRecalc,
                               eShowChoice::BespokeRecalculated},
                    ChoiceCase{"Bespoke_None", Stored::Bespoke, Flag::None, eShowChoice::BespokeShown}),
    [](const auto& test) { return std::string(test.param.name); });

class AutoSizeAsCommand : public ResultsPage, public testing::WithParamInterface<const char*> {};

TEST_P(AutoSizeAsCommand, ChoosesTheValveAndResultsOfTheSizeCommand) {
  SetProgramFolder(DORVIK_BIN_DIR);
  const std::string fixture = std::string(DORVIK_FIXTURES_DIR) + "/" + GetParam();
  const CliRun run = RunCli({"size", fixture, "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto item = nlohmann::json::parse(run.out)["items"][0];

  xPageArgs args = Open(GetParam());
  xResultsPage page(args);
  EXPECT_EQ(page.ShowChoice(), eShowChoice::AutoSized);
  const pugi::xml_node valve = Process(args).child("valve");
  EXPECT_EQ(ReadChildText(valve, "name"), item["valve"]["name"].get<std::string>());
  EXPECT_EQ(page.ModelName(), item["valve"]["name"].get<std::string>());
  EXPECT_EQ(page.SelectedSize, item["valve"]["size"].get<std::string>());
  int i = 0;
  for (const auto& condition : item["conditions"]) {
    for (const auto& result : condition["results"])
      EXPECT_EQ(ReadChildDisplay(Condition(args, i), result["name"].get<std::string>()),
                result["display"].get<std::string>())
          << result["name"];
    ++i;
  }
  EXPECT_FALSE(ReadChildText(Process(args), "characteristicgraph").empty());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, AutoSizeAsCommand,
                         testing::Values("sizing_liquid.xml", "sizing_gas.xml",
                                         "sizing_twophase.xml"),
                         [](const auto& test) {
                           std::string name = test.param;
                           return name.substr(0, name.find('.'));
                         });

TEST_F(ResultsPage, AChosenSizeTakesItsLargestCvAndMarksActuatorAndTrim) {
  xPageArgs args = Sized("sizing_liquid.xml");
  management_->SetActuatorReset(false);
  management_->SetTrimReset(false);
  xResultsPage page(args);
  const std::vector<std::string> sizes = page.SizeList();
  ASSERT_GE(sizes.size(), 3u);
  EXPECT_EQ(sizes[0], kAutoSize);
  const std::string size = sizes.back();
  page.ChooseSize(size);

  // The largest usable Cv of that size, straight from the catalogue.
  xQuery all(*args.DBConnection);
  OpenValveCatalogue(all, "Liquid", ReadValveSpecification(Process(args)));
  double largest = 0;
  for (; !all.Eof(); all.Next())
    if (all.FieldByName("VlvSizeDisplay").AsString() == size)
      largest = std::max(largest, all.FieldByName("MaxCv").AsFloat());
  const pugi::xml_node valve = Process(args).child("valve");
  EXPECT_EQ(ReadChildText(valve, "size"), size);
  EXPECT_DOUBLE_EQ(ReadChildFloat(valve, "maxcv"), largest);
  EXPECT_EQ(page.SelectedCv, static_cast<int>(page.CvList.size()) - 1);
  EXPECT_TRUE(management_->ActuatorReset());
  EXPECT_TRUE(management_->TrimReset());

  // Another flow coefficient of the same size recalculates that valve.
  management_->SetActuatorReset(false);
  page.ChooseCv(0);
  EXPECT_EQ(ReadChildFloat(valve, "maxcv"), TextToFloat(page.CvList[0]));
  EXPECT_TRUE(management_->ActuatorReset());
}

TEST_F(ResultsPage, AutoSizeThatFindsNoValveKeepsTheValveMarkedForSizing) {
  const auto db = ChangedCatalogue("update Valves set UpStop = 0;");
  xPageArgs args = Open("sizing_liquid.xml", db.get());
  management_->SetValveReset(true);
  management_->SetValveRecalc(true);
  xResultsPage page(args);
  EXPECT_THROW(page.ShowChoice(), xError);
  EXPECT_TRUE(management_->ValveReset());
  EXPECT_TRUE(management_->ValveRecalc());
}

TEST_F(ResultsPage, RecalculationAfterACharacteristicEditTakesTheNewUsableCv) {
  xPageArgs args = Sized("sizing_liquid.xml");
  const pugi::xml_node valve = Process(args).child("valve");
  const double stdcv = ReadChildFloat(valve, "stdcv");
  const double openBefore = ReadChildFloat(Condition(args, 0), "percentopen");
  Set(Process(args), "percentcv", 50);  // the editor limits the valve to half its Cv
  management_->SetValveRecalc(true);

  xResultsPage page(args);
  EXPECT_EQ(page.ShowChoice(), eShowChoice::CatalogueRecalculated);
  // By hand: MaxCv = Cv × percentcv ÷ 100 × factorcv = stdcv × 0.5.
  EXPECT_NEAR(ReadChildFloat(valve, "maxcv"), stdcv * 0.5, 1e-9 * stdcv);
  EXPECT_GT(ReadChildFloat(Condition(args, 0), "percentopen"), openBefore);
}

TEST_F(ResultsPage, AStoredValveTheCatalogueNoLongerHoldsIsSizedAgain) {
  xPageArgs args = Sized("sizing_liquid.xml");
  const pugi::xml_node valve = Process(args).child("valve");
  const std::string sized = ReadChildText(valve, "name");
  WriteText(valve.child("name"), "Withdrawn model");
  xResultsPage page(args);
  EXPECT_EQ(page.ShowChoice(), eShowChoice::AutoSized);
  EXPECT_EQ(ReadChildText(valve, "name"), sized);
  EXPECT_EQ(page.ModelName(), sized);
}

class EmptyChoice : public ResultsPage, public testing::WithParamInterface<const char*> {};

TEST_P(EmptyChoice, ReportsNoValvesAndWritesNothing) {
  xPageArgs args = Sized(GetParam());
  const std::string before = Text(doc_);
  xResultsPage page(args);
  page.ChooseSize(page.SizeList().back(), false);
  try {
    page.ChooseCv(static_cast<int>(page.CvList.size()));  // no such coefficient
    FAIL() << "no error";
  } catch (const xError& e) {
    EXPECT_STREQ(e.what(), kNoValvesFound);
  }
  EXPECT_EQ(Text(doc_), before);
}

INSTANTIATE_TEST_SUITE_P(Phases, EmptyChoice,
                         testing::Values("sizing_liquid.xml", "sizing_gas.xml",
                                         "sizing_twophase.xml"),
                         [](const auto& test) {
                           std::string name = test.param;
                           return name.substr(0, name.find('.'));
                         });

TEST_F(ResultsPage, ClearingBespokeBringsBackTheAutomaticallySizedValve) {
  xPageArgs args = Sized("sizing_liquid.xml");
  const pugi::xml_node valve = Process(args).child("valve");
  const std::string sized = ReadChildText(valve, "name");
  xResultsPage page(args);
  page.ShowChoice();
  page.SetBespoke(true);
  EXPECT_TRUE(ReadChildBoolean(valve, "bespoke"));
  EXPECT_TRUE(management_->bespoke);
  WriteText(valve.child("name"), "Special");
  WriteFloat(valve.child("maxcv"), 1.0);

  page.SetBespoke(false);
  EXPECT_FALSE(ReadChildBoolean(valve, "bespoke"));
  EXPECT_FALSE(management_->bespoke);
  EXPECT_EQ(ReadChildText(valve, "name"), sized);
}

TEST_F(ResultsPage, ABespokeEditIsCalculatedWithTheEditedCv) {
  xPageArgs args = Sized("sizing_liquid.xml");
  const pugi::xml_node valve = Process(args).child("valve");
  WriteBoolean(valve.child("bespoke"), true);
  const double open = ReadChildFloat(Condition(args, 0), "percentopen");
  WriteFloat(valve.child("maxcv"), ReadChildFloat(valve, "maxcv") * 2);
  management_->SetActuatorReset(false);
  xResultsPage page(args);
  page.BespokeEdited();
  EXPECT_LT(ReadChildFloat(Condition(args, 0), "percentopen"), open);
  EXPECT_TRUE(management_->ActuatorReset());
  EXPECT_TRUE(ReadChildBoolean(valve, "bespoke"));
}

struct CellCase {
  const char* name;
  const char* xml;
  rResultCell expected;
};

class ResultCellShown : public testing::TestWithParam<CellCase> {};

TEST_P(ResultCellShown, TakesValueSigFigsErrorAndText) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(GetParam().xml));
  const rResultCell cell = ResultCell(doc.child("condition"), "percentopen");
  const rResultCell& e = GetParam().expected;
  EXPECT_EQ(cell.Value, e.Value);
  EXPECT_EQ(cell.SigFigs, e.SigFigs);
  EXPECT_EQ(cell.Error, e.Error);
  EXPECT_EQ(cell.Text, e.Text);
  EXPECT_EQ(cell.IsNumber, e.IsNumber);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, ResultCellShown,
    testing::Values(
        CellCase{"Number", "<condition><percentopen sigfigs=\"3\">47.25</percentopen></condition>",
                 {47.25, 3, false, "", true}},
        CellCase{"FullyOpenText", "<condition><percentopen sigfigs=\"3\" error=\"true\" text=\"&gt;100\">100"
                 "</percentopen></condition>",
                 {100, 3, true, ">100", true}},
        CellCase{"NotANumber", "<condition><percentopen>n/a</percentopen></condition>",
                 {0, 3, false, "n/a", false}},
        CellCase{"Missing", "<condition/>", {0, 3, false, "", false}}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace

namespace {

// ---- the noise method and spectrum -----------------------------------------

struct CaptionCase {
  const char* name;
  const char* phase;
  const char* method;  // process/noisemethod; nullptr: absent
  const char* caption;
};

class NoiseMethodCaptionTable : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(NoiseMethodCaptionTable, NamesTheMethodTheResultsComeFrom) {
  const auto& c = GetParam();
  pugi::xml_document doc;
  pugi::xml_node process = doc.append_child("process");
  if (c.method) process.append_child("noisemethod").text().set(c.method);
  EXPECT_EQ(NoiseMethodCaption(process, c.phase), c.caption);
}

INSTANTIATE_TEST_SUITE_P(
    Phases, NoiseMethodCaptionTable,
    ::testing::Values(
        CaptionCase{"LiquidAbsent", "Liquid", nullptr, "Noise method: Standard"},
        CaptionCase{"LiquidEdition", "Liquid", "IEC 60534-8-4:2015",
                    "Noise method: IEC 60534-8-4:2015"},
        CaptionCase{"LiquidGasEdition", "Liquid", "IEC 60534-8-3:2010", "Noise method: Standard"},
        CaptionCase{"GasEdition", "Gas", "IEC 60534-8-3:2010", "Noise method: IEC 60534-8-3:2010"},
        CaptionCase{"TwoPhase", "Two Phase", "IEC 60534-8-3:2010", "Noise method: Standard"}),
    [](const auto& test) { return std::string(test.param.name); });

using ResultsSpectrum = SizingTest;

TEST_F(ResultsSpectrum, EachConditionHasItsOwnSpectrum) {
  const xPageArgs args = Load("sizing_liquid.xml");
  FindOrAddChild(Process(args), "noisemethod").text().set("IEC 60534-8-4:2015");
  auto valves = Catalogue(args);
  auto calc = Calculation(args);
  calc->SelectNoDiffuser(args);
  calc->SizeValve(args, *valves);
  const auto first = ConditionSpectrum(Process(args), 0);
  const auto second = ConditionSpectrum(Process(args), 1);
  ASSERT_EQ(first.size(), 33u);
  ASSERT_EQ(second.size(), 33u);
  EXPECT_NE(first[20].LA, second[20].LA);
  EXPECT_TRUE(ConditionSpectrum(Process(args), 9).empty());
  EXPECT_TRUE(ConditionSpectrum(Process(args), -1).empty());
}

}  // namespace
