#pragma once
// The wizard's view of a page: what it does when the user moves on, goes back
// or closes, and which pages come before and after it. The window's pages
// implement it (TFramePage); the wizard's navigation knows pages only through
// it and through their class names.
#include <memory>
#include <string>

#include "item/uPageArgs.h"

/// Class names of the wizard pages: navigation buttons and neighbouring pages
/// refer to pages by these names.
namespace PageClass {
inline constexpr const char* AnalysisType = "TAnalysisTypePage";
inline constexpr const char* ProcessLiquid = "TProcessPage_Liquid";
inline constexpr const char* ProcessGas = "TProcessPage_Gas";
inline constexpr const char* ProcessTwoPhase = "TProcessPage_TwoPhase";
inline constexpr const char* ValveSpecs = "TValveSpecsPage";
inline constexpr const char* Plates = "TPlatesPage";
inline constexpr const char* ResultsLiquid = "TResultsPage_Liquid";
inline constexpr const char* ResultsGas = "TResultsPage_Gas";
inline constexpr const char* ResultsTwoPhase = "TResultsPage_TwoPhase";
inline constexpr const char* Actuator = "TActuatorPage";
inline constexpr const char* TrimDesign = "TTrimDesignPage";
inline constexpr const char* SpecSheet = "TSpecSheetPage";
inline constexpr const char* PriceBuildUp = "TPriceBuildUpPage";
}  // namespace PageClass

/// The heading of a page class, shown in the wizard's header and on its
/// navigation button; "Base" for a class that is not a wizard page.
std::string PageHeading(const std::string& pageClass);

class xPage {
 public:
  explicit xPage(const xPageArgs& arguments) : Args(arguments) {}
  virtual ~xPage() = default;
  xPage(const xPage&) = delete;
  xPage& operator=(const xPage&) = delete;

  /// Writes the page's controls into the item document.
  virtual void SaveData() {}
  /// The page that "< Back" opens; empty for none.
  virtual std::string PrevPage() const { return pPage; }
  /// The page that "Next >" opens; empty for none.
  virtual std::string NextPage() const { return nPage; }
  /// Validates and saves before the wizard moves on: `Action` 0 moves on, 1
  /// stays (the page has told the user why).
  virtual void OnNext(int& Action) {
    Action = 0;
    SaveData();
  }
  /// Before going back; the page's data is not saved.
  virtual void OnPrev(int& Action) { Action = 0; }
  virtual void OnClose(bool SaveResults) {
    if (SaveResults) SaveData();
  }
  virtual void OnShow() {}
  /// True when the user has changed a control since the page was shown.
  virtual bool Edited() const { return false; }
  /// Frees what the page owns, just before it is destroyed.
  virtual void OnDestroy() {}

  /// Position code of the page, the image of its navigation button.
  int number = 0;
  bool pPageEnabled = false;
  bool nPageEnabled = false;
  xPageArgs Args;
  std::string pPage;
  std::string nPage;
};

/// Sets a page's `Loading` flag for a scope and restores its old value, so
/// change handlers run inside write nothing.
class xLoadingScope {
 public:
  explicit xLoadingScope(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
  ~xLoadingScope() { flag_ = old_; }
  xLoadingScope(const xLoadingScope&) = delete;
  xLoadingScope& operator=(const xLoadingScope&) = delete;

 private:
  bool& flag_;
  bool old_;
};

/// Makes pages by class name.
class xPageFactory {
 public:
  virtual ~xPageFactory() = default;
  /// A new page of `pageClass`, fully loaded from the item document. Throws
  /// xError when the page cannot be made or loaded.
  virtual std::unique_ptr<xPage> CreatePage(const std::string& pageClass,
                                            const xPageArgs& args) = 0;
};
