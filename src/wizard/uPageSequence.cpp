#include "wizard/uPageSequence.h"

#include <algorithm>

#include "item/uItemDocument.h"
#include "wizard/uPage.h"

namespace {
constexpr int kPhasePages = 5;
}

std::vector<std::string> PageSequence(const std::string& phase, bool multiStageTrim) {
  std::vector<std::string> pages = {PageClass::AnalysisType};
  const char* process = nullptr;
  const char* results = nullptr;
  if (phase == "Liquid") {
    process = PageClass::ProcessLiquid;
    results = PageClass::ResultsLiquid;
  } else if (phase == "Gas") {
    process = PageClass::ProcessGas;
    results = PageClass::ResultsGas;
  } else if (phase == "Two Phase") {
    process = PageClass::ProcessTwoPhase;
    results = PageClass::ResultsTwoPhase;
  } else {
    return pages;
  }
  pages.insert(pages.end(),
               {process, PageClass::ValveSpecs, PageClass::Plates, results, PageClass::Actuator});
  if (multiStageTrim) pages.push_back(PageClass::TrimDesign);
  pages.insert(pages.end(), {PageClass::SpecSheet, PageClass::PriceBuildUp});
  return pages;
}

bool HasMultiStageTrim(pugi::xml_node process) {
  return ReadChildBoolean(process, "edtrim") || ReadChildBoolean(process, "zztrim") ||
         ReadChildBoolean(process, "cctrim");
}

std::vector<std::string> NavigationPages(pugi::xml_node item) {
  const pugi::xml_node process = item.child("process");
  const std::string phase = ReadChildText(process, "phase");
  FindOrAddChild(process, "phase", 0);
  const pugi::xml_node management = process.child("management");
  const int reached = management.child("pagecount")
                          ? static_cast<int>(ReadChildInteger(management, "pagecount"))
                          : 1;
  // The trim flags matter only beyond the fifth page.
  const bool trim = reached > kPhasePages && HasMultiStageTrim(process);
  std::vector<std::string> pages = PageSequence(phase, trim);
  pages.resize(static_cast<std::size_t>(std::clamp(reached, 1, static_cast<int>(pages.size()))));
  return pages;
}
