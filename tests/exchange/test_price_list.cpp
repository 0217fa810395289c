// The company's price list: written out, read back with every fault named by
// its cell, kept in the data folder beside the quote index, and pricing the
// build-up wherever it has a row, while the program's own database stays
// untouched.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <cstring>
#include <string>
#include <sstream>
#include <thread>
#include <tuple>

#include "CliRunner.h"
#include "ExchangeTestSupport.h"
#include "TempFolder.h"
#include "platform/uErrors.h"
#include "platform/uProgramFolders.h"
#include "sheets/uPriceBuildUp.h"
#include "sheets/uPriceList.h"

namespace {

// A bare 4" ASME 300# valve: carbon steel body 12535, standard bonnet 1504,
// PTFE single packing 501, standard trim 3760 from the sample rows: 18300.
constexpr const char* kBareItem = R"(<?xml version="1.0" encoding="utf-8"?>
<items><item><description>Feedwater bypass</description><process>
  <valve><size>4"</size><diameter>100</diameter></valve>
  <prating>ASME 300#</prating><trim>Standard</trim>
  <actuator><type>None</type><model>None</model></actuator>
  <specsheet><item32>None</item32></specsheet>
</process></item></items>
)";

// The header the export writes: the table, every table's keys, the entry,
// the price and the currency (columns A to K).
constexpr const char* kHeader = "Table,Size,Rating,Model,Type,Item,Material,PlateSize,Entry,Price,Currency\n";

// An import's stamp: local time to the second with its offset.
bool IsStamp(const std::string& text) {
  return std::regex_match(text, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)"));
}

class PriceListTest : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    SetProgramFolder(DORVIK_BIN_DIR);
    // Each test has a data folder of its own (each runs in its own process).
    ::setenv("XDG_DATA_HOME", (folder / "xdg").c_str(), 1);
  }
  std::filesystem::path Stored() const { return PriceListFile(UserDataFolder()); }
  std::string Write(const std::string& name, const std::string& text) {
    WriteFileText(folder / name, text);
    return (folder / name).string();
  }
  // The first item of `item` as dorvik price --json gives it, with `extra` options.
  nlohmann::json PriceOf(const std::string& item, std::vector<std::string> extra) {
    std::vector<std::string> command{"price", item, "--item", "1", "--json"};
    command.insert(command.end(), extra.begin(), extra.end());
    const CliRun run = RunCli(command);
    EXPECT_EQ(run.status, 0) << run.err;
    return nlohmann::json::parse(run.out)["items"][0];
  }
  nlohmann::json PriceJson() {
    const CliRun run = RunCli({"price", Write("item.xml", kBareItem), "--item", "1", "--json"});
    EXPECT_EQ(run.status, 0) << run.err;
    return nlohmann::json::parse(run.out)["items"][0];
  }
};

// Every sample entry comes back with its own price through either file kind.
TEST_F(PriceListTest, ExportThenImportGivesTheSamePrices) {
  const std::vector<xPriceEntry> samples = SamplePriceEntries(*db);
  ASSERT_FALSE(samples.empty());
  for (const char* name : {"prices.xlsx", "prices.csv"}) {
    SCOPED_TRACE(name);
    const std::string file = (folder / name).string();
    const CliRun exported = RunCli({"prices", "export", file});
    ASSERT_EQ(exported.status, 0) << exported.err;
    const CliRun imported = RunCli({"prices", "import", file});
    ASSERT_EQ(imported.status, 0) << imported.err;
    const std::optional<xPriceList> list = LoadPriceList(Stored());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->info.name, name);
    EXPECT_EQ(list->info.currency, "ZAR");
    EXPECT_TRUE(IsStamp(list->info.imported)) << list->info.imported;
    EXPECT_EQ(list->entries.size(), samples.size());
    for (const xPriceEntry& sample : samples) {
      const std::optional<double> price = list->Find(sample.table, sample.keys, sample.column);
      ASSERT_TRUE(price) << sample.table << " " << sample.column;
      EXPECT_DOUBLE_EQ(*price, sample.price) << sample.table << " " << sample.column;
    }
  }
}

// A list of one row prices that entry and leaves the rest to the sample rows:
// body 13000 in place of 12535, so 18300 - 12535 + 13000 = 18765.
TEST_F(PriceListTest, AnImportedPricePricesTheBuildUp) {
  EXPECT_EQ(PriceJson()["pricelist"]["name"], kSamplePriceListName);
  const std::string csv = Write("own.csv", "Table,Size,Rating,Entry,Price,Currency\n"
                                           "Spec_Prices,\"4\"\"\",asme 300#,BodyCS,13000,ZAR\n");
  const CliRun imported = RunCli({"prices", "import", csv, "--name", "Acme 2027"});
  ASSERT_EQ(imported.status, 0) << imported.err;
  const nlohmann::json json = PriceJson();
  EXPECT_EQ(json["lines"][0]["description"], "Valve body, A216 WCB");
  EXPECT_DOUBLE_EQ(json["lines"][0]["default"].get<double>(), 13000);
  EXPECT_DOUBLE_EQ(json["totaldefault"].get<double>(), 18765);
  EXPECT_EQ(json["pricelist"]["name"], "Acme 2027");
  EXPECT_EQ(json["pricelist"]["currency"], "ZAR");

  // The saved build-up records the list that priced it.
  const std::string item = (folder / "item.xml").string();
  ASSERT_EQ(RunCli({"price", item, "--write"}).status, 0);
  pugi::xml_document saved;
  ASSERT_TRUE(saved.load_file(item.c_str()));
  const pugi::xml_node list = saved.select_node("//pricebuildup/pricelist").node();
  EXPECT_STREQ(list.attribute("name").as_string(), "Acme 2027");
  EXPECT_STREQ(list.attribute("currency").as_string(), "ZAR");
  EXPECT_TRUE(IsStamp(list.attribute("imported").as_string())) << list.attribute("imported").as_string();
}

// The company's prices reach a quoted item only when the user asks: the list
// exported, edited and imported, the re-opened item keeps the prices it was
// saved with, marked, until it is repriced; a typed price stays through it.
// By hand, sample rows: body 12535 + bonnet 1504 + packing 501 + trim 3760 =
// 18300; the edited list has body 13000 and bonnet 1600, so repriced the
// Defaults are 13000 + 1600 + 501 + 3760 = 18861 and, with the bonnet typed
// at 2000, the Actuals 13000 + 2000 + 501 + 3760 = 19261.
TEST_F(PriceListTest, AnEditedListPricesAReopenedItemAfterReprice) {
  const std::string item = Write("item.xml", kBareItem);
  ASSERT_EQ(RunCli({"price", item, "--write"}).status, 0);
  {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(item.c_str()));
    pugi::xml_node bonnet = doc.select_node("//pricebuildup/items/item[text()='Standard bonnet']").node();
    ASSERT_TRUE(bonnet);
    bonnet.attribute("actual") = "2000";
    bonnet.attribute("override") = "true";
    bonnet.append_attribute("setagainst") = "1504";
    ASSERT_TRUE(doc.save_file(item.c_str()));
  }
  const std::string csv = (folder / "prices.csv").string();
  ASSERT_EQ(RunCli({"prices", "export", csv}).status, 0);
  // The user's edit: two prices of the 4" ASME 300# row.
  std::string edited;
  int changed = 0;
  std::istringstream exported(ReadFileText(csv));
  for (std::string line; std::getline(exported, line);) {
    if (line.rfind("Spec_Prices,\"4\"\"\",ASME 300#,", 0) == 0) {
      for (const auto& [entry, from, to] : {std::tuple{",BodyCS,", ",12535,", ",13000,"},
                                            std::tuple{",BonnetStd,", ",1504,", ",1600,"}}) {
        const std::size_t at = line.find(entry);
        if (at == std::string::npos) continue;
        ASSERT_EQ(line.find(from, at + 1), at + std::strlen(entry) - 1) << line;
        line.replace(at + std::strlen(entry) - 1, std::strlen(from), to);
        ++changed;
      }
    }
    edited += line + "\n";
  }
  ASSERT_EQ(changed, 2);
  WriteFileText(csv, edited);
  ASSERT_EQ(RunCli({"prices", "import", csv, "--name", "Acme 2027"}).status, 0);

  const std::string note = "The item keeps the prices of the price list \"Sample prices\"; the list in use is \"Acme 2027 (";
  const nlohmann::json kept = PriceOf(item, {"--write"});
  EXPECT_EQ(kept["pricelist"]["name"], kSamplePriceListName);
  EXPECT_FALSE(kept["pricelist"]["inuse"].get<bool>());
  EXPECT_DOUBLE_EQ(kept["totaldefault"].get<double>(), 18300);
  EXPECT_DOUBLE_EQ(kept["totalactual"].get<double>(), 18300 - 1504 + 2000);
  ASSERT_FALSE(kept["warnings"].empty());
  EXPECT_EQ(kept["warnings"].back().get<std::string>().rfind(note, 0), 0u) << kept["warnings"];

  const nlohmann::json repriced = PriceOf(item, {"--reprice", "--write"});
  EXPECT_EQ(repriced["pricelist"]["name"], "Acme 2027");
  EXPECT_TRUE(repriced["pricelist"]["inuse"].get<bool>());
  EXPECT_DOUBLE_EQ(repriced["lines"][0]["default"].get<double>(), 13000);
  EXPECT_DOUBLE_EQ(repriced["totaldefault"].get<double>(), 18861);
  EXPECT_DOUBLE_EQ(repriced["totalactual"].get<double>(), 19261);
  // The typed bonnet price stands, marked against the list price that moved.
  const nlohmann::json& bonnet = repriced["lines"][1];
  EXPECT_EQ(bonnet["description"], "Standard bonnet");
  EXPECT_DOUBLE_EQ(bonnet["default"].get<double>(), 1600);
  EXPECT_DOUBLE_EQ(bonnet["actual"].get<double>(), 2000);
  EXPECT_TRUE(bonnet["stale"].get<bool>());

  // Saved repriced, the item is priced by the list in use from then on.
  const nlohmann::json reopened = PriceOf(item, {});
  EXPECT_EQ(reopened["pricelist"]["name"], "Acme 2027");
  EXPECT_DOUBLE_EQ(reopened["totalactual"].get<double>(), 19261);
  for (const auto& warning : reopened["warnings"])
    EXPECT_EQ(warning.get<std::string>().find("keeps the prices"), std::string::npos) << warning;
}

// Two imports of one name on one day are two lists: the item priced by the
// first keeps its prices, marked, after the second, until it is repriced.
// Body 13000 from the first list: 18300 - 12535 + 13000 = 18765; 13100 from
// the second: 18865.
TEST_F(PriceListTest, TheSameNameImportedAgainTheSameDayIsAnotherList) {
  const std::string item = Write("item.xml", kBareItem);
  const std::string body = "Table,Size,Rating,Entry,Price,Currency\nSpec_Prices,\"4\"\"\",ASME 300#,BodyCS,";
  ASSERT_EQ(RunCli({"prices", "import", Write("morning.csv", body + "13000,ZAR\n"), "--name", "Acme 2027"}).status, 0);
  const std::string first = LoadPriceList(Stored())->info.imported;
  ASSERT_EQ(RunCli({"price", item, "--write"}).status, 0);
  // The next import a second later at the least, as a user's would be.
  while (ImportStamp(std::time(nullptr)) == first) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(RunCli({"prices", "import", Write("afternoon.csv", body + "13100,ZAR\n"), "--name", "Acme 2027"}).status, 0);
  const std::string second = LoadPriceList(Stored())->info.imported;
  ASSERT_NE(second, first);

  const nlohmann::json before = PriceOf(item, {});
  EXPECT_EQ(before["pricelist"]["name"], "Acme 2027");
  EXPECT_EQ(before["pricelist"]["imported"], first);
  EXPECT_FALSE(before["pricelist"]["inuse"].get<bool>());
  EXPECT_DOUBLE_EQ(before["totaldefault"].get<double>(), 18765);
  // Named to the minute, so the two read apart where the minutes differ.
  const std::string named = "The item keeps the prices of the price list \"Acme 2027 (" + ImportStampText(first) +
                            ")\"; the list in use is \"Acme 2027 (" + ImportStampText(second) + ")\"";
  ASSERT_FALSE(before["warnings"].empty());
  EXPECT_EQ(before["warnings"].back().get<std::string>().rfind(named, 0), 0u) << before["warnings"];

  const nlohmann::json repriced = PriceOf(item, {"--reprice", "--write"});
  EXPECT_EQ(repriced["pricelist"]["imported"], second);
  EXPECT_TRUE(repriced["pricelist"]["inuse"].get<bool>());
  EXPECT_DOUBLE_EQ(repriced["totaldefault"].get<double>(), 18865);
}

// The stamp is the importer's local time with its offset, shown to the minute;
// a date alone, from before times were kept, reads as it stands.
TEST(ImportStamp, IsLocalTimeWithItsOffset) {
  const char* kept = std::getenv("TZ");
  const std::string before = kept ? kept : "";
  const struct {
    const char* zone;
    const char* stamp;
  } cases[] = {
      // 1797561067 s is 2026-12-18 02:31:07 UTC.
      {"UTC0", "2026-12-18T02:31:07+00:00"},
      {"SAST-2", "2026-12-18T04:31:07+02:00"},
      // Newfoundland: three and a half hours behind, the evening before.
      {"NST3:30", "2026-12-17T23:01:07-03:30"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    ::setenv("TZ", c.zone, 1);
    ::tzset();
    EXPECT_EQ(ImportStamp(1797561067), c.stamp);
  }
  if (kept) ::setenv("TZ", before.c_str(), 1);
  else ::unsetenv("TZ");
  ::tzset();
  EXPECT_EQ(ImportStampText("2026-12-18T04:31:07+02:00"), "2026-12-18 04:31");
  EXPECT_EQ(ImportStampText("2026-12-18T02:31:07Z"), "2026-12-18 02:31");
  EXPECT_EQ(ImportStampText("2026-12-18"), "2026-12-18");
  EXPECT_EQ(ImportStampText("last Tuesday"), "last Tuesday");
  EXPECT_EQ(PriceListText({"Acme 2027", "2026-12-18T04:31:07+02:00", "ZAR"}), "Acme 2027 (2026-12-18 04:31)");
  EXPECT_EQ(PriceListText({"Acme 2027", "2026-12-18", "ZAR"}), "Acme 2027 (2026-12-18)");
}

// The list in use is read from the stored list's first element alone, and
// reads the same as the whole list, awkward names included.
TEST_F(PriceListTest, TheListInUseReadsFromTheFirstElement) {
  EXPECT_FALSE(LoadPriceListInfo(Stored()));
  xPriceList list;
  list.info = {"Acme \"A&B\" <2027> 'east'", "2026-12-18T04:31:07+02:00", "ZAR"};
  list.entries.push_back({"Spec_Prices", {{"Size", "4\""}, {"Rating", "ASME 300#"}}, "BodyCS", 13000});
  SavePriceList(list, Stored());
  const std::optional<xPriceListInfo> info = LoadPriceListInfo(Stored());
  ASSERT_TRUE(info);
  EXPECT_EQ(*info, list.info);
  EXPECT_EQ(*info, LoadPriceList(Stored())->info);
  for (const char* text : {"", "not xml at all", "<?xml version=\"1.0\"?>\n<quote number=\"7\"/>",
                           "<?xml version=\"1.0\"?>\n<pricelist name=\"cut off"}) {
    SCOPED_TRACE(text);
    WriteFileText(Stored(), text);
    EXPECT_THROW(LoadPriceListInfo(Stored()), xError);
  }
}

// Prices follow the valve: an item kept under another list whose valve was
// resized since is priced from the list in use at once, and says so. The 6"
// body from the sample rows: 17500 × 1.15 = 20125.
TEST_F(PriceListTest, AResizedItemIsPricedFromTheListInUse) {
  const std::string item = Write("item.xml", kBareItem);
  ASSERT_EQ(RunCli({"price", item, "--write"}).status, 0);
  const std::string csv = Write("own.csv", "Table,Model,Entry,Price\nSpec_ActuatorPrices,PA-100,Price,9900\n");
  ASSERT_EQ(RunCli({"prices", "import", csv, "--name", "Acme 2027"}).status, 0);
  {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(item.c_str()));
    doc.select_node("//valve/size").node().text() = "6\"";
    doc.select_node("//valve/diameter").node().text() = "150";
    ASSERT_TRUE(doc.save_file(item.c_str()));
  }
  const CliRun run = RunCli({"price", item, "--item", "1", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json json = nlohmann::json::parse(run.out)["items"][0];
  EXPECT_EQ(json["pricelist"]["name"], "Acme 2027");
  EXPECT_TRUE(json["pricelist"]["inuse"].get<bool>());
  EXPECT_DOUBLE_EQ(json["lines"][0]["default"].get<double>(), 20125);
  bool told = false;
  for (const auto& warning : json["warnings"])
    told = told || warning.get<std::string>().rfind(
                       "The valve or its sheet changed since the item was priced from the price list "
                       "\"Sample prices\": the lines are priced from \"Acme 2027 (", 0) == 0;
  EXPECT_TRUE(told) << json["warnings"];
}

// A designed trim's row is the company's to price like any other: the 4" ZZ
// stack of 4 stages in the 11-20 disk band at 25000 (sample 21190).
TEST_F(PriceListTest, ADesignedTrimRowIsPricedFromTheList) {
  const std::string csv = Write("own.csv", "Table,Trim,Size,Stages,Disks,Entry,Price\n"
                                           "Spec_TrimStackPrices,ZZ,\"4\"\"\",4,11-20,Price,25000\n");
  const CliRun imported = RunCli({"prices", "import", csv});
  ASSERT_EQ(imported.status, 0) << imported.err;
  const std::optional<xPriceList> list = LoadPriceList(Stored());
  ASSERT_TRUE(list);
  const xPriceLines lines = BuildPriceLines(*db, {{5, "4\""}, {19, "ZZ"}}, &*list, {{1, "zz", 4, 12, 0}});
  ASSERT_EQ(lines.lines.size(), 1u);
  EXPECT_EQ(lines.lines[0].description, "Trim section 1, ZZ disk stack: 4 stages, 12 disks");
  EXPECT_EQ(lines.lines[0].defaultPrice, 2'500'000);
}

struct xBadSheet {
  const char* what;
  const char* rows;  // after the export's header
  std::vector<const char*> errors;
};

TEST_F(PriceListTest, EveryFaultIsNamedByItsCellAndNothingIsImported) {
  const xBadSheet cases[] = {
      {"unknown table", "Spec_Nothing,,,PA-100,,,,,Price,100,ZAR\n",
       {"Prices!A2: 'Spec_Nothing' is not a price table (Table)"}},
      {"unknown keys", "Spec_Prices,\"7\"\"\",ASME 300#,,,,,,BodyCS,100,ZAR\n",
       {"Prices!B2: Spec_Prices has no row of these keys (Size)"}},
      {"unknown entry", "Spec_ActuatorPrices,,,PA-100,,,,,Gold,100,ZAR\n",
       {"Prices!I2: 'Gold' is not a price of Spec_ActuatorPrices (Entry)"}},
      {"not a number", "Spec_ActuatorPrices,,,PA-100,,,,,Price,abc,ZAR\n",
       {"Prices!J2: 'abc' is not a number (Price)"}},
      {"empty price", "Spec_ActuatorPrices,,,PA-100,,,,,Price,,ZAR\n",
       {"Prices!J2: '' is not a number (Price)"}},
      {"negative", "Spec_ActuatorPrices,,,PA-100,,,,,Price,-5,ZAR\n",
       {"Prices!J2: '-5' is negative (Price)"}},
      {"a key the table lacks", "Spec_ActuatorPrices,,ASME 300#,PA-100,,,,,Price,100,ZAR\n",
       {"Prices!C2: 'ASME 300#' is not a key of Spec_ActuatorPrices (Rating)"}},
      {"a key left empty", "Spec_ActuatorPrices,,,,,,,,Price,100,ZAR\n",
       {"Prices!D2: empty, a key of Spec_ActuatorPrices (Model)"}},
      {"unknown currency", "Spec_ActuatorPrices,,,PA-100,,,,,Price,100,XYZ\n",
       {"Prices!K2: 'XYZ' is not a currency of the price list (Currency)"}},
      {"two currencies",
       "Spec_ActuatorPrices,,,PA-100,,,,,Price,100,ZAR\nSpec_ActuatorPrices,,,PA-150,,,,,Price,100,USD\n",
       {"Prices!K3: 'USD' differs from 'ZAR' of row 2 (Currency)"}},
      {"the same entry twice",
       "Spec_ActuatorPrices,,,PA-100,,,,,Price,100,ZAR\nSpec_ActuatorPrices,,,pa-100,,,,,price,120,ZAR\n",
       {"Prices!I3: the same entry as row 2 (Entry)"}},
      {"every fault listed",
       "Spec_ActuatorPrices,,,PA-100,,,,,Price,abc,ZAR\nSpec_ActuatorPrices,,,PA-150,,,,,Price,-1,ZAR\n",
       {"Prices!J2: 'abc' is not a number (Price)", "Prices!J3: '-1' is negative (Price)"}},
  };
  // A list imported earlier stays as it was.
  const std::string good = Write("good.csv", std::string(kHeader) + "Spec_ActuatorPrices,,,PA-100,,,,,Price,9900,ZAR\n");
  ASSERT_EQ(RunCli({"prices", "import", good}).status, 0);
  const std::string before = ReadFileText(Stored());
  for (const xBadSheet& bad : cases) {
    SCOPED_TRACE(bad.what);
    const CliRun run = RunCli({"prices", "import", Write("Prices.csv", std::string(kHeader) + bad.rows)});
    EXPECT_EQ(run.status, 2);
    std::string expected;
    for (const char* error : bad.errors) expected += std::string(error) + "\n";
    expected += std::to_string(bad.errors.size()) + (bad.errors.size() == 1 ? " error" : " errors") +
                ": nothing imported, the price list in use is unchanged.\n";
    EXPECT_EQ(run.err, expected);
    EXPECT_EQ(ReadFileText(Stored()), before);
  }
}

TEST_F(PriceListTest, ASheetWithoutThePriceColumnIsRefused) {
  const CliRun run = RunCli({"prices", "import", Write("Prices.csv", "Table,Model,Entry\nSpec_ActuatorPrices,PA-100,Price\n")});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("Prices!1:1: no \"Price\" column."), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(Stored()));
}

TEST_F(PriceListTest, TheProgramsOwnDatabaseIsNeverWritten) {
  const std::filesystem::path database = std::filesystem::path(DORVIK_BIN_DIR) / "dorvik.db";
  const std::string before = ReadFileText(database);
  const auto written = std::filesystem::last_write_time(database);
  const std::string file = (folder / "prices.xlsx").string();
  ASSERT_EQ(RunCli({"prices", "export", file}).status, 0);
  ASSERT_EQ(RunCli({"prices", "import", file}).status, 0);
  EXPECT_TRUE(std::filesystem::exists(Stored()));
  EXPECT_EQ(Stored().parent_path(), UserDataFolder());
  EXPECT_TRUE(ReadFileText(database) == before);
  EXPECT_EQ(std::filesystem::last_write_time(database), written);
}

// openpyxl finds the header in bold and the first sample entry with its
// price as a number cell: Spec_Prices, 1/2" ASME 150#... as the database holds it.
TEST_F(PriceListTest, AnIndependentReaderReadsTheExport) {
  const std::string file = (folder / "prices.xlsx").string();
  ASSERT_EQ(RunCli({"prices", "export", file}).status, 0);
  const nlohmann::json dump = ReadWithOpenpyxl(file, folder);
  ASSERT_EQ(dump["sheets"].size(), 1u);
  const nlohmann::json& sheet = dump["sheets"][0];
  EXPECT_EQ(sheet["name"], "Prices");
  const nlohmann::json& cells = sheet["cells"];
  const std::vector<std::string> header{"Table", "Size", "Rating", "Model", "Type", "Item",
                                        "Material", "PlateSize", "Trim",  "Stages", "Disks",
                                        "Holes", "Entry", "Price", "Currency"};
  ASSERT_EQ(cells[0].size(), header.size());
  for (std::size_t c = 0; c < header.size(); ++c) {
    EXPECT_EQ(cells[0][c]["value"], header[c]);
    EXPECT_TRUE(cells[0][c]["bold"].get<bool>());
  }
  const xPriceEntry first = SamplePriceEntries(*db).front();
  EXPECT_EQ(cells[1][0]["value"], first.table);
  EXPECT_EQ(cells[1][1]["value"], first.keys[0].second);
  EXPECT_EQ(cells[1][2]["value"], first.keys[1].second);
  EXPECT_EQ(cells[1][12]["value"], first.column);
  EXPECT_TRUE(cells[1][13]["number"].get<bool>());
  EXPECT_DOUBLE_EQ(cells[1][13]["value"].get<double>(), first.price);
  EXPECT_EQ(cells[1][14]["value"], "ZAR");
  EXPECT_EQ(cells.size(), SamplePriceEntries(*db).size() + 1);
}

}  // namespace
