// The shell examples of the README and the user guide run as written: each
// `dorvik` block is run in a scratch folder with a data folder of its own, on
// copies of the example files, with the program folder of the build where the
// text expects it, and every
// command must exit as the text says (0 unless its comment says "exits N").
// A failure names the line of the document to change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;

/// A piece of a shell block that runs as one: a line with its continuations,
/// or a whole loop or conditional.
struct rShellUnit {
  int line;  ///< line of the document where it starts, from 1
  std::string text;
  int expected = 0;
};

std::string Trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

bool StartsWord(const std::string& line, const char* word) {
  const std::string w = word;
  return line.rfind(w, 0) == 0 && (line.size() == w.size() || line[w.size()] == ' ' ||
                                   line[w.size()] == ';');
}

/// How much deeper a line takes the shell into a loop or conditional.
int Depth(const std::string& line) {
  int depth = 0;
  std::istringstream words(line);
  for (std::string word; words >> word;) {
    if (word[0] == '#') break;
    if (word == "do" || word == "then" || word == "{") ++depth;
    if (word == "done" || word == "fi" || word == "}" || word == "done;" || word == "fi;") --depth;
  }
  return depth;
}

/// The exit status the comment of a unit announces ("exits 2"), else 0.
int AnnouncedStatus(const std::string& text) {
  static const std::regex announced(R"(#[^\n]*\bexits ([0-9]+))");
  std::smatch match;
  return std::regex_search(text, match, announced) ? std::stoi(match[1]) : 0;
}

/// A block with a loop, a conditional or an exit is a script: it runs as one.
bool IsScript(const std::vector<rShellUnit>& block) {
  for (const rShellUnit& u : block)
    for (const char* word : {"for", "while", "if", "exit"})
      if (StartsWord(Trimmed(u.text), word)) return true;
  return false;
}

/// The units of the ```sh blocks of `text` that run the dorvik command.
std::vector<rShellUnit> DorvikUnits(const std::string& text) {
  std::vector<rShellUnit> units;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  bool inBlock = false;
  std::vector<rShellUnit> block;
  rShellUnit open{0, {}};
  int depth = 0;
  bool continued = false;
  std::string hereDocEnd;  // the word that closes an open here-document
  static const std::regex hereDoc(R"(<<-?\s*['"]?([A-Za-z_][A-Za-z0-9_]*)['"]?)");
  while (std::getline(in, line)) {
    ++number;
    const std::string t = Trimmed(line);
    if (!hereDocEnd.empty()) {
      open.text += line + "\n";
      if (t != hereDocEnd) continue;
      hereDocEnd.clear();
      if (depth == 0 && !continued) {
        open.expected = AnnouncedStatus(open.text);
        block.push_back(open);
      }
      continue;
    }
    if (!inBlock) {
      inBlock = t == "```sh";
      block.clear();
      continue;
    }
    if (t == "```") {
      inBlock = false;
      bool dorvik = false;
      for (const rShellUnit& u : block)
        dorvik = dorvik || u.text.find("bin/dorvik") != std::string::npos ||
                 u.text.find("$DORVIK") != std::string::npos;
      if (!dorvik || block.empty()) continue;
      if (IsScript(block)) {
        rShellUnit script{block.front().line, {}};
        for (const rShellUnit& u : block) script.text += u.text;
        units.push_back(script);
      } else {
        units.insert(units.end(), block.begin(), block.end());
      }
      continue;
    }
    if (!continued && depth == 0) {
      if (t.empty() || t[0] == '#') continue;
      open = {number, {}};
    }
    open.text += line + "\n";
    std::smatch here;
    if (std::regex_search(t, here, hereDoc)) {
      hereDocEnd = here[1];
      continue;
    }
    depth += Depth(t);
    const std::string code = Trimmed(t.substr(0, t.find(" #")));
    continued = !code.empty() && (code.back() == '\\' || code.ends_with("&&") ||
                                  code.ends_with("||") || code.back() == '|');
    if (depth == 0 && !continued) {
      open.expected = AnnouncedStatus(open.text);
      block.push_back(open);
    }
  }
  return units;
}

/// A plain assignment (NAME=value): it must stay in the script's own shell.
bool IsAssignment(const std::string& text) {
  static const std::regex assignment(R"(^[A-Za-z_][A-Za-z0-9_]*=[^ ;&|]*\n$)");
  return std::regex_match(text, assignment);
}

struct rFailure {
  int line, status;
  std::string output;
};

/// Runs the units one after the other in `folder` and returns those that
/// exited otherwise than announced.
std::vector<rFailure> RunUnits(const std::vector<rShellUnit>& units, const fs::path& folder) {
  std::ostringstream script;
  script << "cd '" << folder.string() << "' || exit 99\n";
  // A data folder of the scratch folder's own: a price list the text imports
  // reaches no other test.
  script << "export XDG_DATA_HOME='" << (folder / "data").string() << "'\n";
  for (std::size_t i = 0; i < units.size(); ++i) {
    const rShellUnit& u = units[i];
    if (IsAssignment(u.text)) {
      script << u.text;
      continue;
    }
    const std::string out = ".unit" + std::to_string(i);
    // Each unit in a subshell of its own: an "exit" in it ends the unit only.
    script << "(\n" << u.text << ") > " << out << " 2>&1\n"
           << "s=$?; [ $s -eq " << u.expected << " ] || echo \"" << u.line
           << " $s " << out << "\" >> .failures\n";
  }
  WriteFileText(folder / ".script.sh", script.str());
  const std::string command = "bash '" + (folder / ".script.sh").string() + "' > '" +
                              (folder / ".log").string() + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << ReadFileText(folder / ".log");
  std::vector<rFailure> failures;
  std::istringstream lines(ReadFileText(folder / ".failures"));
  for (rFailure f{}; lines >> f.line >> f.status >> f.output;)
    failures.push_back({f.line, f.status, ReadFileText(folder / f.output)});
  return failures;
}

/// A scratch folder laid out as a clone after a build: the examples, and the
/// program folder of this build at build/default/bin.
void PrepareFolder(const fs::path& folder) {
  fs::copy(fs::path(DORVIK_SOURCE_DIR) / "examples", folder / "examples",
           fs::copy_options::recursive);
  fs::create_directories(folder / "build/default");
  fs::create_directory_symlink(DORVIK_BIN_DIR, folder / "build/default/bin");
}

const char* const kDocuments[] = {"README.md", "docs/user-guide.md"};

class DocumentedCommandsRun : public testing::TestWithParam<const char*> {};

TEST_P(DocumentedCommandsRun, EveryCommandExitsAsTheTextSays) {
  const std::string document = GetParam();
  const std::string text = ReadFileText(fs::path(DORVIK_SOURCE_DIR) / document);
  const std::vector<rShellUnit> units = DorvikUnits(text);
  ASSERT_FALSE(units.empty()) << document << " has no dorvik examples";
  xTempFolder folder;
  PrepareFolder(folder.Path());
  for (const rFailure& f : RunUnits(units, folder.Path())) {
    std::string command;
    for (const rShellUnit& u : units)
      if (u.line == f.line) command = u.text;
    int expected = 0;
    for (const rShellUnit& u : units)
      if (u.line == f.line) expected = u.expected;
    ADD_FAILURE() << document << ":" << f.line << ": exited " << f.status << ", the text says "
                  << expected << ":\n"
                  << command << "--- its output:\n"
                  << f.output;
  }
}

INSTANTIATE_TEST_SUITE_P(Documents, DocumentedCommandsRun, testing::ValuesIn(kDocuments),
                         [](const testing::TestParamInfo<const char*>& p) {
                           return std::string(p.param) == "README.md" ? "Readme" : "UserGuide";
                         });

// The reading of the blocks itself, on a small document.
TEST(DocumentedCommandsReading, UnitsLinesAndAnnouncedStatuses) {
  const std::string text =
      "Text\n"
      "```sh\n"
      "make test   # not a dorvik block\n"
      "```\n"
      "```sh\n"
      "# a comment line\n"
      "D=build/default/bin/dorvik\n"
      "$D size q.dqf --write   # size\n"
      "$D pdf q.dqf out.pdf \\\n"
      "  --json                # exits 1 when a document reports a problem\n"
      "```\n"
      "A script:\n"
      "```sh\n"
      "D=build/default/bin/dorvik\n"
      "for q in *.dqf; do\n"
      "  $D size \"$q\" ||\n"
      "    echo bad\n"
      "done\n"
      "```\n";
  const std::vector<rShellUnit> units = DorvikUnits(text);
  ASSERT_EQ(units.size(), 4u);
  EXPECT_EQ(units[0].line, 7);
  EXPECT_TRUE(IsAssignment(units[0].text));
  EXPECT_EQ(units[1].line, 8);
  EXPECT_FALSE(IsAssignment(units[1].text));
  EXPECT_EQ(units[1].expected, 0);
  EXPECT_EQ(units[2].line, 9);
  EXPECT_EQ(units[2].expected, 1);
  EXPECT_EQ(units[3].line, 14);
  EXPECT_EQ(units[3].expected, 0);
  EXPECT_EQ(units[3].text,
            "D=build/default/bin/dorvik\nfor q in *.dqf; do\n  $D size \"$q\" ||\n    echo bad\ndone\n");

  // A here-document is part of the command that opens it.
  const std::vector<rShellUnit> here = DorvikUnits(
      "```sh\ncat > d.csv <<'EOF'\nTag,P1\nFV-1,10\nEOF\nbuild/default/bin/dorvik import-duties q.dqf d.csv\n```\n");
  ASSERT_EQ(here.size(), 2u);
  EXPECT_EQ(here[0].line, 2);
  EXPECT_EQ(here[0].text, "cat > d.csv <<'EOF'\nTag,P1\nFV-1,10\nEOF\n");
  EXPECT_EQ(here[1].line, 6);
}

TEST(DocumentedCommandsReading, AFailingCommandIsNamedByItsLine) {
  // `false` exits 1 where 0 is expected; `exit 3` is announced; the
  // assignment carries into the later unit.
  const std::vector<rShellUnit> units = {
      {3, "false\n"}, {4, "exit 3   # exits 3\n", 3}, {5, "X=4\n"}, {6, "exit $X\n"}};
  xTempFolder folder;
  const std::vector<rFailure> failures = RunUnits(units, folder.Path());
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_EQ(failures[0].line, 3);
  EXPECT_EQ(failures[0].status, 1);
  EXPECT_EQ(failures[1].line, 6);
  EXPECT_EQ(failures[1].status, 4);
}

}  // namespace
