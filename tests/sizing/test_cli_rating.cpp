// dorvik rating and dorvik recommend: the predictor and the recommendation
// from the command line, their output forms and their refusals.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

#include "CliRunner.h"
#include "TempFolder.h"
#include "platform/uProgramFolders.h"

namespace {

CliRun Dorvik(const std::vector<std::string>& args) {
  SetProgramFolder(DORVIK_BIN_DIR);
  return RunCli(args);
}

std::string Fixture(const char* name) { return std::string(DORVIK_FIXTURES_DIR) + "/" + name; }

TEST(RatingCommand, WCBAt200CAnd40BarGaugeByHand) {
  // 473.15 K, 40 bar(g) = 4101.325 kPa(a): class 300 allows 4481.325 kPa(a), 9.27 % more.
  const CliRun json = Dorvik({"rating", "A216 WCB", "473.15", "4101.325", "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const auto out = nlohmann::json::parse(json.out);
  EXPECT_EQ(out["rating"], "ASME 300#");
  EXPECT_NEAR(out["safety"].get<double>(), 9.2653, 5e-4);

  const CliRun text = Dorvik({"rating", "A216 WCB", "473.15", "4101.325"});
  EXPECT_EQ(text.out, "ASME 300#\nSafety factor: 9.27 %\n");
}

TEST(RatingCommand, OutsideTheMaterialsTemperaturesNotSuitableWithTheReason) {
  struct Case {
    const char* material;
    const char* T;
    const char* rating;
    const char* reason;  ///< empty: a rating within the material's data
  };
  // A216 WCB serves 244.15 to 698.15 K (−29 to 425 °C); A352 LCB from 227.15 K
  // (−46 °C); A351 CF8 from 77.15 K, where the lowest-temperature allowance of
  // its class 150 curve, 2001.325 kPa(a), still holds: (2001.325 − 1000) ÷ 1000 = 100 %.
  const Case cases[] = {
      {"A216 WCB", "200.15", "Not Suitable", "below the minimum temperature of A216 WCB, \u221229 \u00b0C"},
      {"A216 WCB", "1", "Not Suitable", "below the minimum temperature of A216 WCB, \u221229 \u00b0C"},
      {"A216 WCB", "1e-310", "Not Suitable", "below the minimum temperature of A216 WCB, \u221229 \u00b0C"},
      {"A216 WCB", "244.14", "Not Suitable", "below the minimum temperature of A216 WCB, \u221229 \u00b0C"},
      {"A216 WCB", "244.15", "ASME 150#", ""},
      {"A216 WCB", "698.15", "ASME 300#", ""},
      {"A216 WCB", "700", "Not Suitable", "above the maximum temperature of A216 WCB, 425 \u00b0C"},
      {"A352 LCB", "230", "ASME 150#", ""},
      {"A351 CF8", "100", "ASME 150#", ""},
      {"A351 CF8", "77", "Not Suitable", "below the minimum temperature of A351 CF8, \u2212196 \u00b0C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.material) + " at " + c.T + " K");
    const CliRun run = Dorvik({"rating", c.material, c.T, "1000", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto out = nlohmann::json::parse(run.out);
    EXPECT_EQ(out["rating"], c.rating);
    EXPECT_EQ(out.value("reason", ""), c.reason);
    if (*c.reason) {
      EXPECT_EQ(out["safety"].get<double>(), 0);
      const CliRun text = Dorvik({"rating", c.material, c.T, "1000"});
      EXPECT_EQ(text.out, std::string("Not Suitable\nReason: ") + c.reason + "\nSafety factor: 0 %\n");
    }
  }
  const auto cf8 = nlohmann::json::parse(Dorvik({"rating", "A351 CF8", "100", "1000", "--json"}).out);
  EXPECT_NEAR(cf8["safety"].get<double>(), 100.1325, 1e-9);
}

TEST(RatingCommand, PressureBeyondEveryRatingSaysSo) {
  const CliRun run = Dorvik({"rating", "A216 WCB", "473.15", "50000"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "Not Suitable\nReason: no rating of A216 WCB allows 50000 kPa(a) at 473.15 K\n"
            "Safety factor: 0 %\n");
}

TEST(RatingCommand, AnUnknownOrEmptyMaterialIsRefusedWithTheKnownOnes) {
  for (const char* material : {"WCB", "", "Cast iron"}) {
    SCOPED_TRACE(material);
    const CliRun run = Dorvik({"rating", material, "300", "200", "--json"});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.empty());
    EXPECT_EQ(run.err, "Unknown body material \"" + std::string(material) +
                           "\"; the materials are A216 WCB, A216 WCC, A352 LCB, A217 WC6, "
                           "A217 WC9, A351 CF8, A351 CF8M.\n");
  }
  // The names are matched as the page's list matches them, whatever the case.
  EXPECT_EQ(Dorvik({"rating", "a216 wcb", "473.15", "4101.325"}).status, 0);
}

TEST(RatingCommand, UsageAndHelpGiveTheUnits) {
  const CliRun usage = Dorvik({"rating"});
  EXPECT_NE(usage.err.find("(T in K, P in kPa(a))"), std::string::npos) << usage.err;
  const CliRun help = Dorvik({"--help"});
  EXPECT_NE(help.out.find("dorvik rating MATERIAL T P [--json]   (T in K, P in kPa(a))"),
            std::string::npos)
      << help.out;
}

TEST(RatingCommand, BadArgumentsAreRefused) {
  const std::vector<std::vector<std::string>> bad = {
      {"rating"},
      {"rating", "A216 WCB", "300"},
      {"rating", "A216 WCB", "hot", "200"},
      {"rating", "A216 WCB", "-5", "200"},
      {"rating", "A216 WCB", "300", "0"},
      {"rating", "A216 WCB", "300", "200", "--csv"},
      // Not finite, or a pressure whose safety factor would overflow.
      {"rating", "A216 WCB", "nan", "200"},
      {"rating", "A216 WCB", "300", "inf"},
      {"rating", "A216 WCB", "300", "1e-310"},
      {"rating", "A216 WCB", "300", "0.999"},
  };
  for (const auto& args : bad) {
    const CliRun run = Dorvik(args);
    EXPECT_EQ(run.status, 2) << args.size();
    EXPECT_FALSE(run.err.empty());
    EXPECT_TRUE(run.out.empty());
  }
}

TEST(RecommendCommand, LiquidFixtureTypeTrimAndRatingPerMaterialByHand) {
  const CliRun run = Dorvik({"recommend", Fixture("sizing_liquid.xml"), "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto all = nlohmann::json::parse(run.out);
  ASSERT_EQ(all["items"].size(), 1u);
  const auto& out = all["items"][0];
  EXPECT_EQ(out["item"], 1);
  EXPECT_EQ(out["vlvtype"], "Globe");
  EXPECT_EQ(out["vlvtrim"], "Standard");
  ASSERT_EQ(out["ratings"].size(), 7u);
  const auto& wcb = out["ratings"][0];
  EXPECT_EQ(wcb["material"], "A216 WCB");
  EXPECT_EQ(wcb["rating"], "ASME 150#");
  // Design 10.3 bar(g) at 40 °C; class 150 allows 19.6 − 0.4 × 2/12 bar(g) there.
  const double allowed = (19.6 - 0.4 * 2 / 12) * 100 + 101.325;
  EXPECT_NEAR(wcb["safety"].get<double>(), (allowed - 1131.325) / 1131.325 * 100, 1e-6);

  const CliRun text = Dorvik({"recommend", Fixture("sizing_liquid.xml"), "--item", "1"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.out.substr(0, text.out.find('\n')), "Item 1: Globe, trim Standard");
  EXPECT_NE(text.out.find("  A216 WCB: ASME 150#, safety factor 81.6 %\n"), std::string::npos)
      << text.out;
}

TEST(RecommendCommand, AnItemAndItsCopyKeepTheirRecommendationThroughSizing) {
  // Feedwater 150 m³/h, 60 → 45 bar(g) at 150 °C in a 6" line, twice (a pasted
  // copy): ratio 61.01325 / 46.01325 = 1.33 < 3 in a line above 100 mm; 150 °C
  // is past the butterfly's 100 °C and 6101 kPa(a) below the disk's limit, so
  // a disk. Sizing item 1 (a 3" globe of 43 Cv) changes nothing.
  xTempFolder folder;
  const std::string quote = (folder / "feedwater.dqf").string();
  std::filesystem::copy_file(Fixture("feedwater_pair.dqf"), quote);
  auto recommendations = [&] {
    const CliRun run = Dorvik({"recommend", quote, "--json"});
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> both;
    const auto all = nlohmann::json::parse(run.out);
    for (const auto& item : all["items"])
      both.push_back(item["vlvtype"].get<std::string>() + " / " + item["vlvtrim"].get<std::string>());
    return both;
  };
  const std::vector<std::string> expected = {"Disk / Standard", "Disk / Standard"};
  EXPECT_EQ(recommendations(), expected);
  const CliRun size = Dorvik({"size", quote, "--item", "1", "--write"});
  ASSERT_EQ(size.status, 0) << size.err;
  ASSERT_NE(size.out.find("Flow Coefficient: 43.3 Cv"), std::string::npos) << size.out;
  EXPECT_EQ(recommendations(), expected);
}

TEST(RecommendCommand, BadRequestsAreRefused) {
  const std::vector<std::vector<std::string>> bad = {
      {"recommend"},
      {"recommend", Fixture("no_such_file.xml")},
      {"recommend", Fixture("sizing_liquid.xml"), "--item", "2"},
      {"recommend", Fixture("sizing_liquid.xml"), "--item", "0"},
      {"recommend", Fixture("sizing_liquid.xml"), "--write"},
  };
  for (const auto& args : bad) {
    const CliRun run = Dorvik(args);
    EXPECT_EQ(run.status, 2) << args.back();
    EXPECT_FALSE(run.err.empty());
  }
}

}  // namespace
