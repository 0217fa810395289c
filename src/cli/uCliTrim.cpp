// dorvik trim: builds and calculates the multi-stage trim sections of the
// items of a quote file or item document as the trim design page does,
// prints their stages, and on request writes the disk graphs and saves the
// document back.
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <cmath>
#include <filesystem>
#include <iomanip>
#include <optional>
#include <ostream>
#include <sstream>

#include "cli/uCli.h"
#include "cli/uCliItems.h"
#include "item/uItemDocument.h"
#include "platform/uAtomicFile.h"
#include "platform/uErrors.h"
#include "platform/uVectorPicture.h"
#include "reference/uConverters.h"
#include "sizing/uCalculation_Phase.h"
#include "trim/uDiskGraph.h"
#include "trim/uTrimDesign.h"
#include "trim/uTrimSection.h"

namespace {

constexpr const char* kUsage = "Usage: dorvik trim FILE [--item N] [--write] [--json] [--svg DIR]";

const rItemCommandSyntax kSyntax{kUsage, true, {"--svg"}};

constexpr const char* kNoTrim = "The valve has no multi-stage trim.";

bool HasMultiStageTrim(const xPageArgs& args) {
  const pugi::xml_node process = PhaseItem::Process(args);
  return ReadChildBoolean(process, "edtrim") || ReadChildBoolean(process, "zztrim") ||
         ReadChildBoolean(process, "cctrim");
}

/// Builds the sections when the page would, resets the empty ones and
/// calculates every section; returns them in calculation units. What the
/// calculation could not keep of a section's inputs goes to `notices`.
nlohmann::json TrimSections(const xPageArgs& args, int number, const std::string& svgFolder,
                            nlohmann::json& notices) {
  const pugi::xml_node process = PhaseItem::Process(args);
  if (!HasMultiStageTrim(args)) throw xError(kNoTrim);
  if (TrimDesign::NeedsBuild(args)) TrimDesign::BuildSections(args);
  nlohmann::json sections = nlohmann::json::array();
  const int count = TrimDesign::SectionCount(process);
  for (int n = 1; n <= count; ++n) {
    const std::string type = TrimDesign::SectionType(args, n);
    const pugi::xml_node s = TrimItem::FindSection(TrimItem::TrimDesign(process), n);
    const bool empty = !s.first_child();
    std::vector<rStageData> stages;
    if (type == "cc") {
      if (empty) TrimDesign::ResetCCSection(args, n);
    } else if (type == "zz" || type == "ed") {
      const std::string asked = ReadChildText(s, "stages");
      stages = empty ? TrimDesign::ResetDiskSection(args, n, type == "ed")
                     : TrimDesign::CalculateSection(args, n);
      if (const std::string notice = TrimDesign::StageCountNotice(args, n, asked); !notice.empty())
        notices.push_back(notice);
    }
    nlohmann::json rows = nlohmann::json::array();
    for (const rStageData& st : stages)
      rows.push_back({{"P1", st.P1}, {"P2", st.P2}, {"Ratio", st.Ratio}, {"DP", st.DP},
                      {"Cv", st.Cv}, {"Power", st.Power}});
    std::string kind = type;
    for (char& c : kind) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    sections.push_back({{"number", n}, {"kind", kind}, {"stages", rows}});
    if (!svgFolder.empty() && !stages.empty())
      xDiskGraph(args, n).makePictureGraph()->SaveToFile(
          std::filesystem::path(svgFolder) /
          ("item" + std::to_string(number) + "_section" + std::to_string(n) + ".svg"));
  }
  return sections;
}

void PrintSections(std::ostream& out, int number, const nlohmann::json& sections) {
  out << "Item " << number << "\n";
  if (sections.empty()) out << "  " << kNoTrim << " Nothing to design.\n";
  for (const auto& s : sections) {
    out << "  Section " << s["number"].get<int>() << " (" << s["kind"].get<std::string>()
        << ")\n";
    if (s["stages"].empty()) continue;
    out << "    Stage      Ratio  P1 kPa(a)  P2 kPa(a)     DP kPa         Cv   Power kW\n";
    int k = 1;
    for (const auto& st : s["stages"]) {
      out << "    " << std::setw(5) << k++;
      for (const char* name : {"Ratio", "P1", "P2", "DP", "Cv", "Power"})
        out << std::setw(11) << SigFigText(4, st[name]);
      out << "\n";
    }
  }
}

}  // namespace

int CliTrim(const std::vector<std::string>& args, xCliContext& context) {
  const rItemCommandArgs request = ParseItemCommand(args, kSyntax);
  const std::string svgFolder = request.Value("--svg");
  pugi::xml_document doc;
  LoadItems(doc, request.file, request.item);  // refused before any folder is made
  if (!svgFolder.empty()) std::filesystem::create_directories(svgFolder);
  // Over the whole file an item without such a trim is said and passed over,
  // so a batch run goes through every quote; an item asked for by number must
  // have one.
  const nlohmann::json all =
      RunOnItems(doc, request.file, request.item, [&](const xPageArgs& pageArgs, int number) {
        if (!request.item && !HasMultiStageTrim(pageArgs))
          return nlohmann::json{{"item", number}, {"sections", nlohmann::json::array()},
                                {"note", kNoTrim}};
        nlohmann::json notices = nlohmann::json::array();
        nlohmann::json sections = TrimSections(pageArgs, number, svgFolder, notices);
        return nlohmann::json{{"item", number}, {"sections", sections}, {"notices", notices}};
      });
  PrintNotices(context.err, all);

  if (request.json) {
    // One form for one item or many, so that a script reads every run alike.
    context.out << CliJsonText({{"file", request.file}, {"items", all}}) << "\n";
  } else {
    for (const auto& item : all) PrintSections(context.out, item["item"], item["sections"]);
  }

  if (request.write) SaveItemFile(request.file, doc);
  return 0;
}
