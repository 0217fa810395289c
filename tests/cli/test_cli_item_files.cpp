// The item commands read and save files the same way: whatever encoding the
// file declares, keeping its comments and processing instructions, refusing
// files nested too deeply before any work, and telling the engineer what is
// wrong with an item in his own words.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "CliRunner.h"
#include "TempFolder.h"
#include "cli/uCliItems.h"
#include "platform/uErrors.h"
#include "platform/uProgramFolders.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

/// The trim fixture: a sized ZZ valve with an actuator stroke (actuator, trim, price).
const char* kTrimItem = "trim_liquid.xml";
/// The sample quote as shipped: three items not yet sized (size).
const char* kSampleQuote = "sample_quote.dqf";

class ItemFiles : public testing::Test {
 protected:
  void SetUp() override { SetProgramFolder(DORVIK_BIN_DIR); }

  /// A copy of fixture `name` in the test folder, edited by `edit`.
  fs::path Copy(const std::string& name, const std::function<void(std::string&)>& edit = {}) {
    const fs::path source = name == kSampleQuote
                                ? fs::path(DORVIK_SOURCE_DIR) / "examples" / name
                                : fs::path(DORVIK_FIXTURES_DIR) / name;
    std::string text = ReadFileText(source);
    if (edit) edit(text);
    const fs::path file = folder_ / name;
    WriteFileText(file, text);
    return file;
  }
  /// The sample quote sized and saved, as the engineer has it before the
  /// later pages.
  fs::path SizedQuote(const std::function<void(std::string&)>& edit = {}) {
    const fs::path file = Copy(kSampleQuote);
    const CliRun sized = RunCli({"size", file.string(), "--write"});
    EXPECT_EQ(sized.status, 0) << sized.err;
    if (edit) {
      std::string text = ReadFileText(file);
      edit(text);
      WriteFileText(file, text);
    }
    return file;
  }
  /// `args` with "F" replaced by `file` and "OUT" by a file of the test folder.
  std::vector<std::string> Args(std::vector<std::string> args, const fs::path& file) const {
    for (std::string& arg : args) {
      if (arg == "F") arg = file.string();
      if (arg.rfind("OUT", 0) == 0) arg = (folder_ / arg).string();
    }
    return args;
  }

  xTempFolder folder_;
};

/// Replaces the first `from` in `text` by `to`.
void Replace(std::string& text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

/// UTF-8 text whose characters all lie below 256, as ISO-8859-1 bytes.
std::string Latin1(const std::string& utf8) {
  std::string bytes;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c == 0xC2 || c == 0xC3)
      bytes += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
    else
      bytes += static_cast<char>(c);
  }
  return bytes;
}

/// The first declaration in the file, the one that names its encoding.
void DeclareLatin1(std::string& text) {
  const std::size_t end = text.find("?>");
  text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"" + text.substr(end);
}

/// A comment and processing instructions before and inside the document
/// element, where an engineer's tools put them.
void AddNotes(std::string& text) {
  const std::size_t declarationEnd = text.find("?>") + 2;
  text.insert(declarationEnd, "\n<?xml-stylesheet href=\"quote.xsl\"?>");
  Replace(text, "<item>",
          "<item>\n<!-- revision B: approved by site -->\n<?site-check pending?>");
}

struct WriteCase {
  const char* name;
  const char* fixture;
  std::vector<std::string> args;
};

TEST_F(ItemFiles, EveryWriteKeepsNotesAndWritesUtf8UnderItsDeclaration) {
  // An ISO-8859-1 file holds "°C" as the one byte B0. A save that wrote
  // UTF-8 under the old declaration made the next read see "Â°C".
  const WriteCase cases[] = {
      {"size", kSampleQuote, {"size", "F", "--write"}},
      {"actuator", kTrimItem, {"actuator", "F", "--write"}},
      {"trim", kTrimItem, {"trim", "F", "--write"}},
      {"price", kTrimItem, {"price", "F", "--write"}},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = Copy(c.fixture, [](std::string& text) {
      AddNotes(text);
      DeclareLatin1(text);
      text = Latin1(text);
    });
    for (int run = 1; run <= 2; ++run) {
      SCOPED_TRACE(run);
      const CliRun result = RunCli(Args(c.args, file));
      ASSERT_EQ(result.status, 0) << result.err;
      const std::string saved = ReadFileText(file);
      EXPECT_EQ(saved.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u)
          << saved.substr(0, 80);
      EXPECT_THAT(saved, HasSubstr("<temp>\xC2\xB0" "C</temp>"));
      EXPECT_THAT(saved, HasSubstr("<?xml-stylesheet href=\"quote.xsl\"?>"));
      EXPECT_THAT(saved, HasSubstr("<!-- revision B: approved by site -->"));
      EXPECT_THAT(saved, HasSubstr("<?site-check pending?>"));
    }
  }
}

TEST_F(ItemFiles, EveryCommandRefusesAFileNestedTooDeeplyBeforeAnyWork) {
  // 20,000 levels: indented on a save, each level repeats the indentation
  // of all before it, and 178 KB became 800 MB.
  std::string nested;
  for (int i = 0; i < 20000; ++i) nested += "<n>";
  for (int i = 0; i < 20000; ++i) nested += "</n>";
  const std::vector<std::vector<std::string>> commands = {
      {"size", "F", "--write"},
      {"actuator", "F", "--write"},
      {"trim", "F", "--write", "--svg", "OUTgraphs"},
      {"price", "F", "--write", "--pdf", "OUTprice.pdf"},
      {"recommend", "F"},
      {"characteristic", "F", "--svg", "OUTcurve.svg"},
      {"pdf", "F", "OUTquote.pdf"},
  };
  const fs::path file = Copy(kSampleQuote, [&](std::string& text) {
    Replace(text, "<item>", "<item><notes>" + nested + "</notes>");
  });
  const std::string before = ReadFileText(file);
  for (const auto& command : commands) {
    SCOPED_TRACE(command[0]);
    const CliRun run = RunCli(Args(command, file));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "Malformed XML in " + file.string() +
                           ": elements are nested deeper than 64 levels.\n");
    EXPECT_EQ(ReadFileText(file), before);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_.Path()), {}), 1)
      << "nothing made beside the file";
}

TEST_F(ItemFiles, AnItemWithoutConditionsIsNamedNotAnIndexOutOfRange) {
  const std::vector<std::vector<std::string>> commands = {
      {"size", "F"},           {"actuator", "F"},
      {"trim", "F"},           {"recommend", "F"},
      {"characteristic", "F", "--svg", "OUTcurve.svg"},
  };
  const fs::path file = Copy(kTrimItem, [](std::string& text) {
    const std::size_t from = text.find("<condition>");
    const std::size_t to = text.find("</conditions>");
    text.erase(from, to - from);
  });
  for (const auto& command : commands) {
    SCOPED_TRACE(command[0]);
    const CliRun run = RunCli(Args(command, file));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "An item holds 1 to 9 operating conditions; item 1 has 0.\n");
  }
}

TEST(ItemWork, AFailureComesBackAsASentenceNamingTheItemNeverInTheLibrarysWords) {
  const struct {
    const char* name;
    std::function<void()> fail;
    const char* message;
  } cases[] = {
      {"the item's own refusal", [] { throw xError("P1 must be greater than P2."); },
       "Item 3: P1 must be greater than P2."},
      {"an index out of range", [] { std::vector<int>().at(0); },
       "Item 3 holds data that cannot be worked out; check its values against the pages of the "
       "desktop program."},
      {"a JSON type", [] { static_cast<void>(nlohmann::json("text").get<int>()); },
       "Item 3 holds data that cannot be worked out; check its values against the pages of the "
       "desktop program."},
      {"no memory", [] { throw std::bad_alloc(); },
       "Item 3: there is not enough memory to work it out."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      WorkOnItem(3, [&]() -> nlohmann::json {
        c.fail();
        return {};
      });
      ADD_FAILURE() << "the failure was lost";
    } catch (const xError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST_F(ItemFiles, BytesThatAreNotUtf8AreReplacedInJsonAndTheSaveHappens) {
  // A description and a condition title typed in another encoding: the
  // single byte E9 for "é".
  const fs::path file = SizedQuote([](std::string& text) {
    Replace(text, "<description>Cooling water return", "<description>Caf\xE9 water return");
    Replace(text, "<title>Maximum flow", "<title>Maximum d\xE9" "bit");
  });
  const struct {
    std::vector<std::string> args;
    const char* shown;  ///< the text as printed: U+FFFD in place of E9
  } cases[] = {
      {{"actuator", "F", "--json", "--write"}, "Caf\xEF\xBF\xBD water return"},
      {{"characteristic", "F", "--svg", "OUTcurve.svg", "--json"}, "Maximum d\xEF\xBF\xBD" "bit"},
      {{"size", "F", "--json", "--write"}, "Caf\xEF\xBF\xBD water return"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const CliRun run = RunCli(Args(c.args, file));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.find(c.shown) != std::string::npos);
    EXPECT_FALSE(nlohmann::json::parse(run.out, nullptr, false).is_discarded()) << "valid JSON";
  }
  pugi::xml_document saved;
  ASSERT_TRUE(saved.load_file(file.c_str()));
  EXPECT_TRUE(saved.first_element_by_path("dorvik/quote/items/item/process/actuator/forces"))
      << "actuator --write --json saved the sizing";
}

struct MessageCase {
  const char* name;
  const char* fixture;
  std::function<void(std::string&)> edit;
  std::vector<std::string> args;
  std::string message;  ///< "F" stands for the file's path
};

TEST_F(ItemFiles, BadInputGetsASentenceThatNamesTheItemAndTheField) {
  const MessageCase cases[] = {
      {"not a number", kTrimItem,
       [](std::string& t) { Replace(t, "<p1 sigfigs=\"3\">8000</p1>", "<p1>NaN</p1>"); },
       {"actuator", "F"},
       "Item 1: process/conditions/condition[2]/p1 holds 'NaN', which is not a number."},
      {"no characteristic", kTrimItem,
       [](std::string& t) {
         const std::size_t from = t.find("<valvechar>");
         t.erase(from, t.find("</valvechar>") + 12 - from);
       },
       {"trim", "F"},
       "Item 1: The valve characteristic (valvechar) is missing."},
  };
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = Copy(c.fixture, c.edit);
    const std::string before = ReadFileText(file);
    const CliRun run = RunCli(Args(c.args, file));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, c.message + "\n");
    EXPECT_EQ(ReadFileText(file), before);
  }
}

TEST_F(ItemFiles, AUserDefinedCharacteristicThatIsMissingIsNamed) {
  const fs::path file = SizedQuote([](std::string& text) {
    const std::size_t from = text.find("<characteristic>") + 16;
    text.replace(from, text.find("</characteristic>") - from, "&lt;user defined&gt;");
  });
  const CliRun run = RunCli(Args({"characteristic", "F", "--svg", "OUTcurve.svg"}, file));
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "Item 1: The valve characteristic (valvechar) is missing.\n");
}

TEST_F(ItemFiles, TrimInputsTheSectionCannotTakeAreReportedOrRefused) {
  // The fixture's pressures (10000 to 500 kPa(a), 5 % ratio growth) allow
  // a ZZ section 3 to 10 stages; a stored count outside is brought to the
  // nearest, and that must not happen without a word.
  const struct {
    const char* name;
    const char* element;
    const char* value;
    int status;
    std::string err;
  } cases[] = {
      {"a thousand stages", "stages", "1000", 0,
       "Item 1: Section 1: 1000 stages were asked for; the section takes 3 to 10 stages, so 10 "
       "are used.\n"},
      {"2^31 stages", "stages", "2147483648", 0,
       "Item 1: Section 1: 2147483648 stages were asked for; the section takes 3 to 10 stages, "
       "so 10 are used.\n"},
      {"one stage", "stages", "1", 0,
       "Item 1: Section 1: 1 stages were asked for; the section takes 3 to 10 stages, so 3 are "
       "used.\n"},
      {"stages it can take", "stages", "5", 0, ""},
      {"passages beyond the bound", "passages", "100000", 2,
       "Item 1: The passages per disk (passages) must be from 1 to 10000; section 1 has "
       "100000.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = Copy(kTrimItem);
    ASSERT_EQ(RunCli({"trim", file.string(), "--write"}).status, 0);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(file.c_str()));
    pugi::xml_node section =
        doc.first_element_by_path("items/item/process/trimdesign/sections/section");
    section.child(c.element).text().set(c.value);
    ASSERT_TRUE(doc.save_file(file.c_str()));
    const CliRun run = RunCli({"trim", file.string(), "--json"});
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
  }
}

TEST_F(ItemFiles, AFolderThatCannotBeMadeIsNamedWithTheReason) {
  const fs::path file = Copy(kTrimItem);
  const fs::path graphs = folder_ / "graphs";
  WriteFileText(graphs, "a file where the folder should go");
  const struct {
    const char* name;
    fs::path folder;
    const char* reason;
  } cases[] = {
      {"a file of the name", graphs, "a part of the path is not a folder."},
      {"under a file", graphs / "item1", "a part of the path is not a folder."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CliRun run = RunCli({"trim", file.string(), "--svg", c.folder.string()});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "Cannot use " + c.folder.string() + ": " + c.reason + "\n");
  }
}

/// The management flags of the first item, as the file holds them.
pugi::xml_node FirstManagement(pugi::xml_document& doc) {
  return doc.first_element_by_path("dorvik/quote/items/item/process/management");
}

TEST_F(ItemFiles, ResetsAreSetOnlyWhenWhatTheStageDependsOnChanged) {
  // A trimreset set for nothing turned the user's five trim stages into one
  // on the next trim --write.
  const struct {
    const char* name;
    const char* flagBefore;  ///< set to true before the command, all other resets false
    std::vector<std::string> args;
    bool trimReset, actuatorReset;
  } cases[] = {
      {"the same valve sized again", nullptr, {"size", "F", "--item", "1", "--write"}, false, false},
      {"a size the user picked", nullptr,
       {"size", "F", "--item", "1", "--size", "6\"", "--write"}, true, true},
      {"the process changed", "valvereset", {"size", "F", "--item", "1", "--write"}, true, false},
      {"the actuator sized again for the same stroke", "actuatorreset",
       {"actuator", "F", "--item", "1", "--write"}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = SizedQuote();
    ASSERT_EQ(RunCli({"actuator", file.string(), "--item", "1", "--write"}).status, 0);
    {
      pugi::xml_document doc;
      ASSERT_TRUE(doc.load_file(file.c_str()));
      for (const char* flag : {"valvereset", "actuatorreset", "trimreset", "specsheetreset"}) {
        pugi::xml_node element = FirstManagement(doc).child(flag);
        if (!element) element = FirstManagement(doc).append_child(flag);
        element.text().set(c.flagBefore && std::string(flag) == c.flagBefore);
      }
      ASSERT_TRUE(doc.save_file(file.c_str()));
    }
    const CliRun run = RunCli(Args(c.args, file));
    ASSERT_EQ(run.status, 0) << run.err;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(file.c_str()));
    EXPECT_EQ(FirstManagement(doc).child("trimreset").text().as_bool(), c.trimReset);
    EXPECT_EQ(FirstManagement(doc).child("actuatorreset").text().as_bool(), c.actuatorReset);
  }
}

TEST_F(ItemFiles, APathThatIsNoFileSaysWhatItIs) {
  fs::create_directories(folder_ / "Q-2024-017.dqf");
  fs::create_symlink("loop.dqf", folder_ / "loop.dqf");
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {
      {"Q-2024-017.dqf", "this is a folder, not a file."},
      {"loop.dqf", "the path is a loop of symbolic links."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* command : {"size", "actuator", "trim", "price", "recommend"}) {
      SCOPED_TRACE(command);
      const std::string file = (folder_ / c.name).string();
      const CliRun run = RunCli({command, file});
      EXPECT_EQ(run.status, 2);
      EXPECT_EQ(run.err, "Cannot read " + file + ": " + c.reason + "\n");
    }
  }
}

}  // namespace
