// A customer's duty list read into new items: the duty as typed, the fluid
// properties and the valve choices as the pages make them, every error with
// its cell, and the command that adds the items to a quote.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CliRunner.h"
#include "ExchangeTestSupport.h"
#include "item/uItemDocument.h"
#include "platform/uErrors.h"
#include "platform/uProgramFolders.h"

namespace {

// Columns A to J; P1 stands in column E as in the customer lists we get.
const std::string kHeader =
    "Tag,Phase,Fluid,Condition,P1 [bar(g)],P2 [bar(g)],T [°C],Q [m³/hr],Q [kg/hr],Line Size\n";

pugi::xml_node Items(const xDutyImport& import) { return import.built.document_element(); }

struct ErrorCase {
  const char* name;
  std::string csv;
  std::vector<std::string> errors;
};

class DutyErrors : public ExchangeTest, public testing::WithParamInterface<ErrorCase> {};

TEST_P(DutyErrors, AreListedWithTheirCellsAndKeepEveryItemOut) {
  const ErrorCase& c = GetParam();
  xDutyImport import;
  ImportCsv(c.csv, import);
  EXPECT_EQ(import.errors, c.errors);
  EXPECT_FALSE(import.Ok());
  pugi::xml_document quote;
  pugi::xml_node items = quote.append_child("items");
  EXPECT_THROW(AddImportedItems(import, items), xError);
  EXPECT_FALSE(items.first_child());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DutyErrors,
    testing::Values(
        ErrorCase{"NotANumber",
                  kHeader + "FV-1,Liquid,Water,Min,10,5,25,40,,4\"\nFV-1,Liquid,Water,Max,abc,5,25,80,,4\"\n",
                  {"Duties!E3: 'abc' is not a number (P1 [bar(g)])"}},
        ErrorCase{"UnknownUnitInHeader",
                  "Tag,Phase,Fluid,P1 [barg],P2 [bar(g)],T [°C],Q [m³/hr]\nFV-1,Liquid,Water,10,5,25,40\n",
                  {"Duties!D1: 'barg' is not a pressure unit (P1 [barg])"}},
        ErrorCase{"QuantityWithoutUnit",
                  "Tag,Phase,Fluid,P1,P2 [bar(g)],T [°C],Q [m³/hr]\nFV-1,Liquid,Water,10,5,25,40\n",
                  {"Duties!D1: P1 needs its unit in square brackets (P1)"}},
        ErrorCase{"RequiredColumnMissing",
                  "Tag,Phase,Fluid,P1 [bar(g)],P2 [bar(g)],Q [m³/hr]\nFV-1,Liquid,Water,10,5,40\n",
                  {"Duties!1:1: the required column T [unit] is missing"}},
        ErrorCase{"ColumnTwice",
                  "Tag,Phase,Fluid,P1 [bar(g)],P2 [bar(g)],T [°C],Q [m³/hr],tag\nFV-1,Liquid,Water,10,5,25,40,X\n",
                  {"Duties!H1: a second column tag beside A1 (tag)"}},
        ErrorCase{"UnknownFluid", kHeader + "FV-1,Liquid,Watr,,10,5,25,40,,4\"\n",
                  {"Duties!C2: 'Watr' is not a reference liquid (Fluid)"}},
        ErrorCase{"LiquidNamedForAGas", kHeader + "PV-1,Gas,Water,,10,5,250,,500,4\"\n",
                  {"Duties!C2: 'Water' is not a reference gas (Fluid)"}},
        ErrorCase{"NotAPhase", kHeader + "FV-1,Steam,Water,,10,5,25,40,,4\"\n",
                  {"Duties!B2: 'Steam' is not a phase: Liquid, Gas or Two Phase (Phase)"}},
        ErrorCase{"NoFlow", kHeader + "FV-1,Liquid,Water,,10,5,25,,,4\"\n",
                  {"Duties!H2: no flow in this row (Q [m³/hr], Q [kg/hr])"}},
        ErrorCase{"TwoFlows", kHeader + "FV-1,Liquid,Water,,10,5,25,40,4000,4\"\n",
                  {"Duties!I2: a second flow in this row beside H2 (Q [kg/hr])"}},
        ErrorCase{"VolumeFlowForAGas", kHeader + "PV-1,Gas,Steam,,10,5,250,500,,4\"\n",
                  {"Duties!H2: m³/hr is not a gas flow unit, and the duty is Gas (Q [m³/hr])"}},
        ErrorCase{"TenConditions",
                  [] {
                    std::string csv = kHeader;
                    for (int i = 1; i <= 10; ++i)
                      csv += "FV-1,Liquid,Water,C" + std::to_string(i) + ",10,5,25," +
                             std::to_string(10 * i) + ",,4\"\n";
                    return csv;
                  }(),
                  {"Duties!A11: tag FV-1 has more than nine conditions (Tag)"}},
        ErrorCase{"PhaseDiffersWithinATag",
                  kHeader + "FV-1,Liquid,Water,,10,5,25,40,,4\"\nFV-1,Gas,Water,,10,5,25,40,,4\"\n",
                  {"Duties!B3: 'Gas' differs from 'Liquid' in Duties!B2 for the same tag (Phase)"}},
        ErrorCase{"UnitDiffersWithinATag",
                  kHeader + "FV-1,Liquid,Water,,10,5,25,40,,4\"\nFV-1,Liquid,Water,,10,5,25,,4000,4\"\n",
                  {"Duties!I3: one item takes one unit: the tag's first condition gives flow in "
                   "m³/hr (Duties!H2) (Q [kg/hr])"}},
        ErrorCase{"NoTag", kHeader + ",Liquid,Water,,10,5,25,40,,4\"\n",
                  {"Duties!A2: no tag for this condition (Tag)"}},
        ErrorCase{"NotAPipeSize", kHeader + "FV-1,Liquid,Water,,10,5,25,40,,7 in\n",
                  {"Duties!J2: '7 in' is not a pipe size (Line Size)"}},
        // The process page's own refusals, at the cell that holds the fault.
        ErrorCase{"OutletAboveInlet", kHeader + "FV-1,Liquid,Water,,5,10,25,40,,4\"\n",
                  {"Duties!E2: Inlet pressure must be greater than the outlet pressure. (P1 [bar(g)])"}},
        // Water boils at about 120 °C under 1 bar(g): at 150 °C the inlet is steam.
        ErrorCase{"VapourAtInlet", kHeader + "FV-1,Liquid,Water,,1,0.5,150,40,,4\"\n",
                  {"Duties!E2: At stated inlet pressure and temperature the fluid is a vapour - "
                   "decrease temperature or increase pressure. (P1 [bar(g)])"}},
        ErrorCase{"ZeroFlow", kHeader + "FV-1,Liquid,Water,,10,5,25,0,,4\"\n",
                  {"Duties!H2: Flow rate must be greater than zero. (Q [m³/hr])"}},
        // The valve specification page's lists.
        ErrorCase{"NotAValveType",
                  "Tag,Phase,Fluid,P1 [bar(g)],P2 [bar(g)],T [°C],Q [m³/hr],Valve Type\n"
                  "FV-1,Liquid,Water,10,5,25,40,Ball\n",
                  {"Duties!H2: 'Ball' is not a valve type offered for a liquid duty (Valve Type)"}},
        ErrorCase{"NotABodyMaterial",
                  "Tag,Phase,Fluid,P1 [bar(g)],P2 [bar(g)],T [°C],Q [m³/hr],Body Material\n"
                  "FV-1,Liquid,Water,10,5,25,40,Brass\n",
                  {"Duties!H2: 'Brass' is not a body material (Body Material)"}},
        ErrorCase{"TwoPhaseWithoutGas",
                  "Tag,Phase,Fluid,Gas,P1 [bar(g)],P2 [bar(g)],T [°C],Q [m³/hr],Gas Q [kg/hr]\n"
                  "TP-1,Two Phase,Water,,10,5,30,50,100\n",
                  {"Duties!D2: a two-phase duty needs its gas in the column Gas (Gas)"}},
        ErrorCase{"GasFlowOfALiquid",
                  "Tag,Phase,Fluid,P1 [bar(g)],P2 [bar(g)],T [°C],Q [m³/hr],Gas Q [kg/hr]\n"
                  "FV-1,Liquid,Water,10,5,25,40,100\n",
                  {"Duties!H2: a gas flow belongs to a two-phase duty only (Gas Q [kg/hr])"}},
        ErrorCase{"SaturatedNeitherYesNorNo",
                  "Tag,Phase,Fluid,Saturated,P1 [bar(g)],P2 [bar(g)],T [°C],Q [kg/hr]\n"
                  "PV-1,Gas,Steam,maybe,10,5,185,500\n",
                  {"Duties!D2: 'maybe' is neither Yes nor No (Saturated)"}},
        ErrorCase{"SaturatedLiquid",
                  "Tag,Phase,Fluid,Saturated,P1 [bar(g)],P2 [bar(g)],T [°C],Q [m³/hr]\n"
                  "FV-1,Liquid,Water,Yes,10,5,25,40\n",
                  {"Duties!D2: only a gas duty is saturated (Saturated)"}},
        ErrorCase{"HeaderOnly", kHeader, {"Duties!2:2: the sheet holds no duty below its header"}},
        // Every error of the sheet, not only the first; a sound tag is kept out too.
        ErrorCase{"EveryErrorListed",
                  kHeader + "FV-1,Liquid,Water,,10,5,25,40,,4\"\n"
                            "FV-2,Liquid,Water,,x,5,25,40,,4\"\n"
                            "FV-3,Liquid,Water,,10,5,25,,,4\"\n"
                            "FV-4,Liquid,Water,,5,10,25,40,,4\"\n",
                  {"Duties!E3: 'x' is not a number (P1 [bar(g)])",
                   "Duties!H4: no flow in this row (Q [m³/hr], Q [kg/hr])",
                   "Duties!E5: Inlet pressure must be greater than the outlet pressure. (P1 [bar(g)])"}},
        // In the semicolon dialect "," is the decimal separator and "." is refused.
        ErrorCase{"PointInTheSemicolonDialect",
                  "Tag;Phase;Fluid;P1 [bar(g)];P2 [bar(g)];T [°C];Q [m³/hr]\n"
                  "FV-1;Liquid;Water;10.5;5;25;40\n",
                  {"Duties!D2: '10.5' is not a number (P1 [bar(g)])"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ExchangeTest, LiquidDutyBecomesAnItemAsThePagesWouldMakeIt) {
  xDutyImport import;
  ImportCsv("Tag,Description,Condition,Phase,Fluid,P1 [bar(g)],P2 [bar(g)],T [°C],Q [m³/hr],"
            "Line Size,Schedule,Max Noise [dBA],Extra\n"
            "FV-101,Feed water,Minimum,Liquid,water,10,6,25,40,4\",sch 80,80,x\n"
            "FV-101,Feed water,Maximum,Liquid,Water,10.25,4,25,120.5,4\",sch 80,80,y\n",
            import);
  ASSERT_TRUE(import.Ok()) << import.errors.front();
  EXPECT_EQ(import.ignored, std::vector<std::string>{"Extra"});
  ASSERT_EQ(import.items.size(), 1u);
  const pugi::xml_node item = Items(import).child("item");
  EXPECT_EQ(ReadChildText(item, "tag"), "FV-101");
  EXPECT_EQ(ReadChildText(item, "description"), "Feed water");
  const pugi::xml_node process = item.child("process");
  EXPECT_EQ(ReadChildText(process, "phase"), "Liquid");
  EXPECT_EQ(ReadChildText(process.child("units"), "pressure"), "bar(g)");
  EXPECT_EQ(ReadChildText(process.child("units"), "temp"), "°C");
  EXPECT_EQ(ReadChildText(process.child("units").child("flow"), "liquid"), "m³/hr");
  EXPECT_EQ(ReadChildText(process.child("fluid").child("liquid"), "name"), "Water");
  EXPECT_EQ(ReadChildText(process, "pipein"), "4\"-100mm");
  EXPECT_EQ(ReadChildText(process, "pipeout"), "4\"-100mm");
  EXPECT_EQ(ReadChildText(process, "scheduleout"), "Sched 80");
  EXPECT_GT(ReadChildFloat(process, "pipeout_id"), 0);
  EXPECT_EQ(ReadChildFloat(process, "maxnoise"), 80);

  const pugi::xml_node conditions = process.child("conditions");
  EXPECT_EQ(conditions.attribute("number").as_int(), 2);
  const pugi::xml_node max = conditions.child("condition").next_sibling("condition");
  EXPECT_EQ(ReadChildText(max, "title"), "Maximum");
  EXPECT_EQ(ReadChildFloat(max, "p1"), 10.25);
  EXPECT_EQ(max.child("p1").attribute("sigfigs").as_int(), 4);
  EXPECT_EQ(ReadChildFloat(max, "pout"), 4);
  EXPECT_EQ(ReadChildFloat(max.child("liquid"), "flow"), 120.5);
  // Water at 298.15 K between the table's 295 K (997.762) and 300 K (996.514):
  // 997.762 − 3.15/5 × 1.248 = 996.98 kg/m³.
  EXPECT_NEAR(ReadChildFloat(max.child("liquid"), "rho"), 996.98, 0.05);
  EXPECT_EQ(ReadChildText(max.child("liquid"), "state"), "Liquid");
  // Vapour pressure 2.621 + 0.63 × (3.537 − 2.621) = 3.198 kPa(a), or
  // (3.198 − 101.325) / 100 = −0.9813 bar(g).
  EXPECT_NEAR(ReadChildFloat(max.child("liquid"), "vp"), -0.9813, 0.0005);

  // Pressure ratio (10.25 + 1.013) / (4 + 1.013) = 2.2, below 3: a standard globe.
  EXPECT_EQ(ReadChildText(process, "vlvtype"), "Globe");
  EXPECT_EQ(ReadChildText(process, "trim"), "Standard");
  EXPECT_FALSE(ReadChildText(process, "prating").empty());
  EXPECT_FALSE(ReadChildText(process, "valvechar").empty());
  EXPECT_EQ(ReadChildText(process, "bodymaterial"), "A216 WCB");
  EXPECT_TRUE(ReadChildBoolean(process.child("management"), "valvereset"));
}

TEST_F(ExchangeTest, SaturatedSteamTakesItsTemperatureFromItsPressure) {
  xDutyImport import;
  ImportCsv("Tag,Phase,Fluid,Saturated,P1 [bar(g)],P2 [bar(g)],T [°C],Q [kg/hr]\n"
            "PV-1,Gas,Steam,Yes,10,5,150,5000\n",
            import);
  ASSERT_TRUE(import.Ok()) << import.errors.front();
  const pugi::xml_node process = Items(import).child("item").child("process");
  EXPECT_TRUE(ReadChildBoolean(process.child("checkboxes"), "saturated"));
  // Steam boils at 184.1 °C (457.2 K) under 11.0 bar(a); the page takes the next
  // whole kelvin, 458 K = 184.85 °C, whatever the sheet's 150 °C.
  const pugi::xml_node condition = process.child("conditions").child("condition");
  EXPECT_GT(ReadChildFloat(condition, "temp"), 184);
  EXPECT_LT(ReadChildFloat(condition, "temp"), 186);
  EXPECT_EQ(ReadChildText(condition.child("gas"), "state"), "Gas");
}

TEST_F(ExchangeTest, GasAndTwoPhaseDutiesTakeTheirOwnFlowsAndFluids) {
  xDutyImport import;
  ImportCsv("Tag,Phase,Fluid,Gas,P1 [bar(g)],P2 [bar(g)],T [°C],Q [m³/hr],Q [kg/hr],Gas Q [kg/hr],"
            "Line Size,Valve Type,Characteristic\n"
            "PV-201,Gas,Steam,,40,10,300,,20000,,DN150,,\n"
            "TP-301,Two Phase,Water,Air,10,5,30,50,,100,3 in,Globe,Equal Percentage\n",
            import);
  ASSERT_TRUE(import.Ok()) << import.errors.front();
  const pugi::xml_node gas = Items(import).child("item").child("process");
  EXPECT_EQ(ReadChildText(gas.child("units").child("flow"), "gas"), "kg/hr");
  EXPECT_EQ(ReadChildText(gas.child("fluid").child("gas"), "name"), "Steam");
  const pugi::xml_node steam = gas.child("conditions").child("condition").child("gas");
  EXPECT_EQ(ReadChildFloat(steam, "flow"), 20000);
  EXPECT_EQ(ReadChildText(steam, "state"), "Gas");
  EXPECT_GT(ReadChildFloat(steam, "z"), 0.8);
  // Pressure ratio 41.0 / 11.0 = 3.7, between 3 and 6, not yet sized: one low-noise stage.
  EXPECT_EQ(ReadChildText(gas, "trim"), "Low Noise - 1 Stage");

  const pugi::xml_node two = Items(import).child("item").next_sibling("item").child("process");
  EXPECT_EQ(ReadChildText(two.child("fluid").child("liquid"), "name"), "Water");
  EXPECT_EQ(ReadChildText(two.child("fluid").child("gas"), "name"), "Air");
  const pugi::xml_node condition = two.child("conditions").child("condition");
  EXPECT_EQ(ReadChildFloat(condition.child("liquid"), "flow"), 50);
  EXPECT_EQ(ReadChildFloat(condition.child("gas"), "flow"), 100);
  EXPECT_EQ(ReadChildText(two, "flowchar"), "Equal Percentage");
}

struct EncodingCase {
  const char* name;
  std::string bytes;
};

class DutyEncodings : public ExchangeTest, public testing::WithParamInterface<EncodingCase> {};

// One duty written by four spreadsheet programs' CSV dialects and encodings.
TEST_P(DutyEncodings, GiveTheSameItem) {
  xDutyImport import;
  ImportCsv(GetParam().bytes, import);
  ASSERT_TRUE(import.Ok()) << import.errors.front();
  const pugi::xml_node process = Items(import).child("item").child("process");
  EXPECT_EQ(ReadChildText(process.child("units"), "temp"), "°C");
  EXPECT_EQ(ReadChildText(process.child("units").child("flow"), "liquid"), "m³/hr");
  const pugi::xml_node condition = process.child("conditions").child("condition");
  EXPECT_EQ(ReadChildText(condition, "title"), "Normal, winter");
  EXPECT_EQ(ReadChildFloat(condition, "p1"), 10.5);
  EXPECT_EQ(ReadChildFloat(condition.child("liquid"), "flow"), 40.25);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DutyEncodings,
    testing::Values(
        EncodingCase{"CommaUtf8", "Tag,Phase,Fluid,Condition,P1 [bar(g)],P2 [bar(g)],T [°C],Q [m³/hr]\n"
                                  "FV-1,Liquid,Water,\"Normal, winter\",10.5,5,25,40.25\n"},
        EncodingCase{"SemicolonUtf8WithMark",
                     "\xEF\xBB\xBFTag;Phase;Fluid;Condition;P1 [bar(g)];P2 [bar(g)];T [°C];Q [m³/hr]\r\n"
                     "FV-1;Liquid;Water;Normal, winter;10,5;5;25;40,25\r\n"},
        EncodingCase{"SemicolonWindows1252",
                     "Tag;Phase;Fluid;Condition;P1 [bar(g)];P2 [bar(g)];T [\xB0\x43];Q [m\xB3/hr]\r\n"
                     "FV-1;Liquid;Water;\"Normal, winter\";10,5;5;25;40,25\r\n"},
        EncodingCase{"CommaWindows1252",
                     "Tag,Phase,Fluid,Condition,P1 [bar(g)],P2 [bar(g)],T [\xB0\x43],Q [m\xB3/hr]\n"
                     "FV-1,Liquid,Water,\"Normal, winter\",10.5,5,25,40.25\n"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ExchangeTest, SheetWrittenByOpenpyxlIsImported) {
  const auto file = folder / "enquiry.xlsx";
  WriteWithOpenpyxl(file,
                    {{"sheets",
                      {{{"name", "Instrument list"},
                        {"rows",
                         {{"TAG", "phase", "FLUID", "p1 [BAR(G)]", "P2 [bar(g)]", "T [°C]", "Q [m³/hr]", "Pipe In", "Pipe Out"},
                          {"FV-7", "Liquid", "Water", 12.5, 4, 40, 75, "3\"", "4\""},
                          // A number typed as text is read as the number.
                          {"FV-7", "Liquid", "Water", "11", 4, 40, 90, nullptr, nullptr},
                          {nullptr},
                          {"FV-8", "Liquid", "Seawater", 6, 2, 20, 300, "DN200", "DN200"}}},
                        {"formats", {{"D2", "0.000"}}}}}}},
                    folder);
  xDutyImport import;
  ImportDuties(ReadDutySheet(file, "Instrument list"), args, templateItem, import);
  ASSERT_TRUE(import.Ok()) << import.errors.front();
  ASSERT_EQ(import.items.size(), 2u);
  const pugi::xml_node process = Items(import).child("item").child("process");
  EXPECT_EQ(ReadChildText(process, "pipein"), "3\"-80mm");
  EXPECT_EQ(ReadChildText(process, "pipeout"), "4\"-100mm");
  const pugi::xml_node first = process.child("conditions").child("condition");
  EXPECT_EQ(ReadChildFloat(first, "p1"), 12.5);
  // "0.000" on 12.5: five figures.
  EXPECT_EQ(first.child("p1").attribute("sigfigs").as_int(), 5);
  EXPECT_EQ(ReadChildFloat(first.next_sibling("condition"), "p1"), 11);
  EXPECT_EQ(ReadChildText(Items(import).child("item").next_sibling("item"), "tag"), "FV-8");

  // Errors name the sheet as the workbook does.
  WriteWithOpenpyxl(file,
                    {{"sheets",
                      {{{"name", "Duties"},
                        {"rows",
                         {{"Tag", "Phase", "Fluid", "Condition", "P1 [bar(g)]", "P2 [bar(g)]", "T [°C]", "Q [m³/hr]"},
                          {"FV-7", "Liquid", "Water", "Min", 12.5, 4, 40, 75},
                          {"FV-7", "Liquid", "Water", "Max", "abc", 4, 40, 90}}}}}}},
                    folder);
  ImportDuties(ReadDutySheet(file), args, templateItem, import);
  EXPECT_EQ(import.errors, std::vector<std::string>{"Duties!E3: 'abc' is not a number (P1 [bar(g)])"});
}

class ImportCommand : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    SetProgramFolder(DORVIK_BIN_DIR);
    quote = (folder / "q.dqf").string();
    std::filesystem::copy_file(std::string(DORVIK_SOURCE_DIR) + "/examples/sample_quote.dqf", quote);
    before = ReadFileText(quote);
  }
  std::string quote, before;
};

TEST_F(ImportCommand, PrintsWithoutWritingAndAddsItemsThatSizeAtOnce) {
  const auto sheet = folder / "list.csv";
  WriteFileText(sheet, kHeader + "FV-101,Liquid,Water,Max,10,4,25,120,,4\"\n"
                                 "PV-201,Gas,Steam,,40,10,300,,20000,6\"\n");
  CliRun run = RunCli({"import-duties", quote, sheet.string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("FV-101: Liquid, Water, pipe 4\"-100mm Sched 40"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("2 items would be added to " + quote), std::string::npos);
  EXPECT_EQ(ReadFileText(quote), before);

  run = RunCli({"import-duties", quote, sheet.string(), "--write"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("2 items added to " + quote + "."), std::string::npos);
  // The sample quote holds three items; the new ones are items 4 and 5.
  for (const char* item : {"4", "5"}) {
    run = RunCli({"size", quote, "--item", item, "--json"});
    EXPECT_EQ(run.status, 0) << run.err;
    const nlohmann::json sized = nlohmann::json::parse(run.out)["items"][0];
    EXPECT_FALSE(sized["valve"]["name"].get<std::string>().empty()) << run.out;
    EXPECT_GT(sized["valve"]["vc"].get<double>(), 0) << run.out;
  }
}

TEST_F(ImportCommand, ErrorsLeaveTheQuoteUntouchedAndExitWithTwo) {
  const auto sheet = folder / "Duties.csv";
  WriteFileText(sheet, kHeader + "FV-101,Liquid,Water,Min,10,4,25,120,,4\"\n"
                                 "FV-101,Liquid,Water,Max,abc,4,25,130,,4\"\n"
                                 "FV-102,Liquid,Watr,,10,4,25,120,,4\"\n");
  const CliRun run = RunCli({"import-duties", quote, sheet.string(), "--write"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "Duties!E3: 'abc' is not a number (P1 [bar(g)])\n"
                     "Duties!C4: 'Watr' is not a reference liquid (Fluid)\n"
                     "2 errors: nothing imported, " + quote + " is unchanged.\n");
  EXPECT_EQ(ReadFileText(quote), before);
}

TEST_F(ImportCommand, ReadsTheNamedSheetOfAWorkbook) {
  const std::string book = (folder / "quote.xlsx").string();
  ASSERT_EQ(RunCli({"export", quote, book}).status, 0);
  CliRun run = RunCli({"import-duties", quote, book, "--sheet", "duties"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("3 items would be added"), std::string::npos) << run.out;
  run = RunCli({"import-duties", quote, book, "--sheet", "Plant"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, book + " has no sheet named Plant.\n");
  EXPECT_EQ(ReadFileText(quote), before);
}

TEST_F(ImportCommand, RefusesWhatItCannotRead) {
  EXPECT_EQ(RunCli({"import-duties", quote}).status, 2);
  EXPECT_EQ(RunCli({"import-duties", quote, (folder / "none.csv").string()}).status, 2);
  const CliRun csvSheet = RunCli({"import-duties", quote, (folder / "x.csv").string(), "--sheet", "A"});
  EXPECT_EQ(csvSheet.err, "A CSV file holds one sheet: --sheet is for xlsx workbooks.\n");
  EXPECT_EQ(ReadFileText(quote), before);
}

}  // namespace
