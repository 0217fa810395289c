#include "pdf_test_support.h"

#include "platform/uProgramFolders.h"

#include <cctype>
#include <regex>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

extern char** environ;

namespace pdftest {

void ScratchFolder::SetUp() {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  dir_ = fs::temp_directory_path() / ("dorvik_pdf_" + std::to_string(::getpid()) + "_" + name);
  fs::remove_all(dir_);
  fs::create_directories(dir_);
}

void ScratchFolder::TearDown() {
  fs::remove_all(dir_);
}

std::size_t ScratchFolder::Entries() const {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {}));
}

void ProgramFolderTest::SetUp() {
  ScratchFolder::SetUp();
  SetProgramFolder(DORVIK_BIN_DIR);
}

void ProgramFolderTest::TearDown() {
  SetProgramFolder(DORVIK_BIN_DIR);
  ScratchFolder::TearDown();
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

fs::path LogoFile() {
  return fs::path(DORVIK_BIN_DIR) / "data" / "pelmar.jpg";
}

ToolRun RunTool(const std::vector<std::string>& argv) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::vector<char*> args;
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  ToolRun run;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
    run.output.append(buffer, static_cast<std::size_t>(n));
  ::close(pipeFds[0]);
  if (spawned != 0) {
    run.output = "cannot start " + argv[0];
    return run;
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

void ExpectQpdfClean(const fs::path& pdf) {
  const ToolRun run = RunTool({"qpdf", "--check", pdf.string()});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("No syntax or stream encoding errors found"), std::string::npos)
      << run.output;
  std::string lower = run.output;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(lower.find("warning"), std::string::npos) << run.output;
}

std::string PdfText(const fs::path& pdf) {
  const ToolRun run = RunTool({"pdftotext", "-enc", "UTF-8", pdf.string(), "-"});
  EXPECT_EQ(run.status, 0) << run.output;
  return run.output;
}

void KeepArtefact(const fs::path& pdf, const std::string& name) {
  // The artefacts folder sits beside the program folder in the build folder.
  const fs::path folder = fs::path(DORVIK_BIN_DIR).parent_path() / "artefacts";
  fs::create_directories(folder);
  fs::copy_file(pdf, folder / name, fs::copy_options::overwrite_existing);
}

void ExpectRendersCleanly(const fs::path& pdf, const fs::path& folder) {
  const ToolRun run =
      RunTool({"pdftoppm", "-r", "20", "-png", pdf.string(), (folder / "render").string()});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "") << pdf;
}

std::vector<std::string> ContentLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
  return lines;
}

std::vector<std::string> BadNumbers(const std::string& content) {
  static const std::regex fixedPoint(R"([+-]?([0-9]+\.?[0-9]*|\.[0-9]+))");
  std::vector<std::string> bad;
  std::string word;
  const auto endWord = [&] {
    const bool numeric = !word.empty() && (std::isdigit(static_cast<unsigned char>(word[0])) ||
                                           word[0] == '-' || word[0] == '+' || word[0] == '.');
    std::string lower = word;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if ((numeric && !std::regex_match(word, fixedPoint)) || lower.find("inf") == 0 ||
        lower.find("nan") == 0)
      bad.push_back(word);
    word.clear();
  };
  for (std::size_t i = 0; i < content.size(); ++i) {
    const char c = content[i];
    if (c == '(') {
      // Skip the literal string, its escapes included.
      endWord();
      for (++i; i < content.size() && content[i] != ')'; ++i)
        if (content[i] == '\\') ++i;
    } else if (std::isspace(static_cast<unsigned char>(c)) || c == '[' || c == ']' || c == '/') {
      endWord();
    } else {
      word += c;
    }
  }
  endWord();
  return bad;
}

std::vector<rPlacedWord> PlacedWords(const fs::path& pdf, const fs::path& scratch) {
  const fs::path html = scratch / "words.html";
  const ToolRun run = RunTool({"pdftotext", "-bbox", pdf.string(), html.string()});
  EXPECT_EQ(run.status, 0) << run.output;
  const std::string text = ReadBytes(html);
  std::vector<rPlacedWord> words;
  int page = 0;
  double x = 0, right = 0, top = 0, bottom = 0;
  char word[256];
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("<page ") != std::string::npos) ++page;
    if (std::sscanf(line.c_str(), " <word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">%255[^<]",
                    &x, &top, &right, &bottom, word) == 5)
      words.push_back({page, x, right, top, bottom, word});
  }
  return words;
}

bool Picture::Any(int x0, int y0, int x1, int y1, bool (*test)(int r, int g, int b)) const {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::size_t at = 3 * (static_cast<std::size_t>(y) * width + x);
      if (test(static_cast<unsigned char>(rgb[at]), static_cast<unsigned char>(rgb[at + 1]),
               static_cast<unsigned char>(rgb[at + 2])))
        return true;
    }
  return false;
}

Picture ReadPpm(const fs::path& file) {
  const std::string bytes = ReadBytes(file);
  std::istringstream in(bytes);
  std::string magic;
  int maxValue = 0;
  Picture picture;
  in >> magic >> picture.width >> picture.height >> maxValue;
  EXPECT_EQ(magic, "P6");
  EXPECT_EQ(maxValue, 255);
  picture.rgb = bytes.substr(static_cast<std::size_t>(in.tellg()) + 1);
  EXPECT_EQ(picture.rgb.size(), 3u * picture.width * picture.height);
  return picture;
}

std::string ExpectReadable(const fs::path& pdf, int pages, const fs::path& scratch) {
  ExpectQpdfClean(pdf);
  const std::string text = PdfText(pdf);
  EXPECT_FALSE(text.empty());
  const ToolRun draw =
      RunTool({"pdftoppm", "-r", "20", pdf.string(), (scratch / "readable").string()});
  EXPECT_EQ(draw.status, 0);
  EXPECT_EQ(draw.output, "");
  int drawn = 0;
  for (const auto& entry : fs::directory_iterator(scratch))
    if (entry.path().filename().string().rfind("readable", 0) == 0) {
      ++drawn;
      fs::remove(entry.path());
    }
  EXPECT_EQ(drawn, pages);
  return text;
}

void ExpectEveryPageDrawnWithLogo(const fs::path& pdf, int pages, const fs::path& scratch) {
  const ToolRun info = RunTool({"pdfinfo", pdf.string()});
  const auto at = info.output.find("Pages:");
  ASSERT_NE(at, std::string::npos) << info.output;
  EXPECT_EQ(std::stoi(info.output.substr(at + 6)), pages) << info.output;
  for (int page = 1; page <= pages; ++page) {
    const std::string number = std::to_string(page);
    const fs::path stem = scratch / ("drawn" + number);
    const ToolRun draw = RunTool({"pdftoppm", "-r", "36", "-f", number, "-l", number,
                                  "-singlefile", pdf.string(), stem.string()});
    EXPECT_EQ(draw.status, 0) << draw.output;
    EXPECT_EQ(draw.output, "") << "page " << page;
    const Picture picture = ReadPpm(stem.string() + ".ppm");
    // The logo square (100..175, 730..805 points): half a pixel per point.
    const auto notWhite = [](int r, int g, int b) { return r + g + b < 600; };
    EXPECT_TRUE(picture.Any(50, 18, 88, 56, notWhite)) << "logo of page " << page;
  }
}

int CheckCrossReference(const std::string& bytes) {
  const std::string tail = "\r\n%%EOF\r\n";
  EXPECT_EQ(bytes.substr(bytes.size() - std::min(bytes.size(), tail.size())), tail);
  const auto start = bytes.rfind("startxref\r\n");
  if (start == std::string::npos) {
    ADD_FAILURE() << "no startxref";
    return 0;
  }
  const std::size_t xref = std::stoul(bytes.substr(start + 11));
  EXPECT_EQ(bytes.compare(xref, 8, "xref\r\n0 "), 0) << "startxref does not point at xref";
  const std::size_t sizeAt = xref + 8;
  const std::size_t lineEnd = bytes.find("\r\n", sizeAt);
  const int entries = std::stoi(bytes.substr(sizeAt, lineEnd - sizeAt));
  std::size_t entry = lineEnd + 2;
  EXPECT_EQ(bytes.substr(entry, 20), "0000000000 65535 f\r\n");
  for (int object = 1; object < entries; ++object) {
    entry += 20;
    const std::string line = bytes.substr(entry, 20);
    EXPECT_EQ(line.substr(10), " 00000 n\r\n") << "entry " << object;
    const std::size_t offset = std::stoul(line.substr(0, 10));
    const std::string header = std::to_string(object) + " 0 obj\r\n";
    EXPECT_EQ(bytes.compare(offset, header.size(), header), 0)
        << "entry " << object << " points at offset " << offset;
  }
  EXPECT_EQ(bytes.compare(entry + 20, 11, "\r\ntrailer\r\n"), 0);
  const std::string size = "/Size " + std::to_string(entries) + "\r\n/Root 1 0 R\r\n";
  EXPECT_NE(bytes.find(size, entry), std::string::npos) << "trailer";
  return entries - 1;
}

}  // namespace pdftest
