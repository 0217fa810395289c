#pragma once
// The sizing wizard without its window: the navigation buttons of the pages
// reached, moving between pages, the question when the wizard closes, saving
// the quote and the default item, and what happens to an item when the wizard
// opens on it. The window shows what this holds and forwards its commands.
#include <pugixml.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/uUserDialogs.h"
#include "wizard/uPage.h"
#include "item/uPageManagement.h"

inline constexpr const char* kSaveQuoteQuestion = "Do you want to save the changes to the quote?";
inline constexpr const char* kErrorLoadingPage = "Error loading page: %s";
/// Under `process`/`management`: the item was kept half-entered with "Save
/// and close", and the page it was left on.
inline constexpr const char* kIncompleteFlag = "incomplete";
inline constexpr const char* kPageLeft = "pageleft";

/// The wizard's navigation buttons, one per page reached, each naming its page class.
class xNavigationList : public xNavigationButtons {
 public:
  struct xButton {
    std::string PageClass;
    std::string Caption;
    int ImageIndex = 0;
  };

  int Count() const override { return static_cast<int>(buttons_.size()); }
  void RemoveAfter(int keep) override;
  /// Appends a button captioned with the page's heading.
  void Append(const std::string& pageClass, int imageIndex);
  /// The first button of `pageClass`, or -1.
  int Find(const std::string& pageClass) const;
  void Select(int index);
  /// The selected button, or -1.
  int Selected() const { return selected_; }
  const std::vector<xButton>& Buttons() const { return buttons_; }

  /// Called after every change, so that the window can redraw the buttons.
  std::function<void()> OnChanged;

 private:
  void Changed() {
    if (OnChanged) OnChanged();
  }
  std::vector<xButton> buttons_;
  int selected_ = -1;
};

/// True when exactly one row of `EngUsers` names this computer (compared
/// without regard to case). An empty name is never an engineering user.
bool IsEngineeringUser(const xDBConnection& connection, const std::string& computerName);

/// Items saved by older versions name the actuator's shut-off class "ASME n";
/// they become "Class n", and the spec sheet's entry `item24` follows when it
/// held the same old text.
void UpgradeShutoff(pugi::xml_node item);

/// Copies the item's settings (PDF options, analysis type, valve choice, noise
/// and pipe settings, units, actuator supply and shut-off, currencies) into
/// the default item template; conditions, fluid and results are not copied.
/// Starts from the template new items are made from now and writes the user's
/// own in the data folder at once (the program folder's is never written).
/// Throws xError "Error finding default file." or "Error with default file."
/// when the template cannot be read, or the write error.
void SaveAsDefaultItem(pugi::xml_node item, const std::filesystem::path& programFolder,
                       const std::filesystem::path& dataFolder);

class xSizingWizard {
 public:
  /// Prepares the page arguments: the engineering-user lookup for this
  /// computer and the upgrade of old shut-off texts. `saveQuote` writes the
  /// whole quote document to its file.
  xSizingWizard(pugi::xml_node item, const xDBConnection* connection, const xUnits& units,
                xUserDialogs& dialogs, xPageFactory& factory, std::function<void()> saveQuote);
  ~xSizingWizard();
  xSizingWizard(const xSizingWizard&) = delete;
  xSizingWizard& operator=(const xSizingWizard&) = delete;

  /// Creates the page management, the first page and the navigation buttons
  /// up to the page the item has reached.
  void Open();

  /// "Next >": the page validates and saves, then the next page is shown and
  /// gets a button when it has none. Throws "Error loading page: %s" when the
  /// page cannot be made; the current page stays.
  void GoNext();
  /// "< Back": no save, no new button.
  void GoBack();
  /// A navigation button: validates and saves like "Next >", then shows that
  /// button's page.
  void GoTo(int button);
  /// The window is closing: asks Save / Discard / Cancel when the item or
  /// the page shown was changed since the wizard opened or last saved. True
  /// when it may close.
  bool CloseQuery();
  /// True when the item or the controls of the page shown differ from what
  /// the wizard opened on or last saved.
  bool Changed() const;
  /// "Save and close": keeps a half-entered item as it stands, without the
  /// page's checks, marked incomplete and remembering the page shown, so that
  /// the wizard opens there next time; writes the quote.
  void SaveAndClose();
  /// Writes the whole quote document to its file.
  void Save();
  /// Saves the page, then makes the item's settings the defaults for new items.
  void SaveAsDefault(const std::filesystem::path& programFolder,
                     const std::filesystem::path& dataFolder);

  xPage* CurrentPage() const { return current_.get(); }
  const std::string& CurrentClass() const { return currentClass_; }
  std::string Heading() const { return PageHeading(currentClass_); }
  bool BackEnabled() const { return current_ && current_->pPageEnabled; }
  bool NextEnabled() const { return current_ && current_->nPageEnabled; }
  xNavigationList& Navigation() { return navigation_; }
  const xPageArgs& Args() const { return args_; }
  pugi::xml_node Item() const { return item_; }

  /// Called after the current page has changed; the old page is gone.
  std::function<void()> OnPageChanged;

 private:
  void ChangePage(const std::string& pageClass);
  void SelectCurrentButton();
  void ReturnToPageLeft();
  void MarkIncomplete(bool incomplete);
  static std::string ItemText(pugi::xml_node item);

  pugi::xml_node item_;
  xUserDialogs& dialogs_;
  xPageFactory& factory_;
  std::function<void()> saveQuote_;
  xPageArgs args_;
  xNavigationList navigation_;
  std::unique_ptr<xPageManagement> management_;
  std::unique_ptr<xPage> current_;
  std::string currentClass_;
  std::string opened_;
};
