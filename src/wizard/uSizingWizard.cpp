/*
 * Keeps the wizard's navigation buttons and page movement apart from its window, and looks after
 * the item when the wizard opens it and saves it. The constructor prepares the page arguments and
 * upgrades old shut-off texts. Open creates the management, the first page and the buttons, and
 * may return to the page recorded by "Save and close". Every page move goes through ChangePage,
 * which creates the new page before the old one is destroyed. Changed compares the item's printed
 * text with the snapshot taken at Open and at each Save. SaveAsDefaultItem copies listed sections
 * of the item into a localised copy of the default template.
 */
#include "wizard/uSizingWizard.h"

#include <exception>
#include <sstream>

#include "platform/uErrors.h"
#include "platform/uProgramFolders.h"
#include "platform/uXmlFile.h"
#include "reference/uDatabase.h"
#include "item/uDefaultItemFile.h"
#include "item/uItemDocument.h"
#include "wizard/uPageSequence.h"

// ---------------------------------------------------------------- navigation

void xNavigationList::RemoveAfter(int keep) {
  // A keep outside 0..Count()-1 changes nothing. With 5 buttons and keep 2, buttons 0 and 1
  // remain.
  if (keep < 0 || keep >= Count()) return;
  buttons_.resize(static_cast<std::size_t>(keep));
  // A selection on a removed button moves to the last kept one: in the example, selection 3
  // becomes 1; keep 0 leaves no selection (-1).
  if (selected_ >= keep) selected_ = keep - 1;
  Changed();
}

void xNavigationList::Append(const std::string& pageClass, int imageIndex) {
  // The caption is taken from the page heading when the button is appended.
  buttons_.push_back({pageClass, PageHeading(pageClass), imageIndex});
  Changed();
}

int xNavigationList::Find(const std::string& pageClass) const {
  for (int i = 0; i < Count(); ++i)
    if (buttons_[static_cast<std::size_t>(i)].PageClass == pageClass) return i;
  return -1;
}

void xNavigationList::Select(int index) {
  // Any index out of range clears the selection; the window is notified either way.
  selected_ = index >= 0 && index < Count() ? index : -1;
  Changed();
}

// ---------------------------------------------------------------- item upkeep

bool IsEngineeringUser(const xDBConnection& connection, const std::string& computerName) {
  // An empty name returns before any query is run.
  if (computerName.empty()) return false;
  xQuery query(connection, "select * from EngUsers where computer = ? ;");
  query.Parameters = {computerName};
  query.Open();
  // A computer listed twice is not trusted to be anyone's in particular.
  return query.RecordCount() == 1;
}

void UpgradeShutoff(pugi::xml_node item) {
  const pugi::xml_node process = item.child("process");
  const pugi::xml_node actuator = process.child("actuator");
  const std::string old = ReadChildText(actuator, "shutoff");
  // Only texts that begin with "ASME" are changed.
  if (old.rfind("ASME", 0) != 0) return;
  // Takes at most three characters from position 5: "ASME 600" becomes "Class 600", and "ASME"
  // alone becomes "Class ".
  const std::string upgraded = "Class " + (old.size() > 5 ? old.substr(5, 3) : std::string());
  WriteText(actuator.child("shutoff"), upgraded);
  const pugi::xml_node specsheet = process.child("specsheet");
  // The spec-sheet entry changes only when it holds exactly the old text.
  if (specsheet && ReadChildText(specsheet, "item24") == old)
    WriteText(specsheet.child("item24"), upgraded);
}

void SaveAsDefaultItem(pugi::xml_node item, const std::filesystem::path& programFolder,
                       const std::filesystem::path& dataFolder) {
  const std::filesystem::path templateFile = DefaultItemFileToRead(programFolder, dataFolder);
  std::error_code error;
  // Under the error_code overload, a failed existence check counts as a missing file.
  if (!std::filesystem::exists(templateFile, error)) throw xError("Error finding default file.");
  pugi::xml_document defaults;
  if (!LoadXmlFile(templateFile, defaults) || !defaults.document_element().child("item"))
    throw xError("Error with default file.");
  // The whole template is written in the user's number format, as the copied values are.
  LocaliseNumbers(defaults.document_element());
  const pugi::xml_node target = defaults.document_element().child("item");

  struct Section {
    std::vector<const char*> path;
    std::vector<const char*> names;
  };
  // Each section names a path walked in both the item and the template, and the child elements
  // whose text is copied along it.
  const Section sections[] = {
      {{"pdfoptions"}, {"valve", "actuator", "trim", "specsheet", "installed"}},
      {{"process"},
       {"phase", "vlvtype", "trim", "flowdirn", "flowchar", "maxnoise", "noiseattenuation",
        "noisedist", "atmpressure", "pipein", "schedulein", "pipeout", "scheduleout", "iecnoise"}},
      {{"process", "units"},
       {"temp", "pressure", "vc", "rho", "nu", "power", "velocity", "force", "distance",
        "airsupply"}},
      {{"process", "units", "flow"}, {"liquid", "gas"}},
      {{"process", "actuator"}, {"psupply", "shutoff"}},
      {{"process", "pricebuildup"}, {"localcurrency", "foreigncurrency", "exchange", "foreign"}},
  };
  for (const Section& section : sections) {
    pugi::xml_node from = item;
    pugi::xml_node to = target;
    for (const char* step : section.path) {
      from = from.child(step);
      // Missing path elements are created in the template, so every listed name has somewhere to
      // go.
      to = FindOrAddChild(to, step);
    }
    for (const char* name : section.names)
      WriteText(FindOrAddChild(to, name), ReadChildText(from, name));
  }
  std::filesystem::create_directories(dataFolder);
  // The data folder is created above so the user's default file can be written there.
  SaveXmlFile(defaults, OwnDefaultItemFile(dataFolder));
}

// ---------------------------------------------------------------- wizard

xSizingWizard::xSizingWizard(pugi::xml_node item, const xDBConnection* connection,
                             const xUnits& units, xUserDialogs& dialogs, xPageFactory& factory,
                             std::function<void()> saveQuote)
    : item_(item), dialogs_(dialogs), factory_(factory), saveQuote_(std::move(saveQuote)) {
  args_.Item = item;
  args_.DBConnection = connection;
  args_.Units = units;
  args_.Dialogs = &dialogs;
  if (connection) {
    // A failed lookup makes the user a non-engineering user and does not stop the wizard.
    try {
      args_.EngUser = IsEngineeringUser(*connection, ComputerName());
    } catch (const std::exception&) {
      args_.EngUser = false;
    }
  }
  // The upgrade runs before Open takes its snapshot, so it does not count as a change to the item.
  UpgradeShutoff(item);
}

xSizingWizard::~xSizingWizard() {
  if (current_) current_->OnDestroy();
}

void xSizingWizard::Open() {
  management_ = std::make_unique<xPageManagement>(item_, &navigation_);
  args_.Management = management_.get();
  // The first page is always the analysis-type page, whatever page the buttons reach.
  current_ = factory_.CreatePage(PageClass::AnalysisType, args_);
  currentClass_ = PageClass::AnalysisType;
  for (const std::string& page : NavigationPages(item_)) navigation_.Append(page, 0);
  navigation_.Select(0);
  if (OnPageChanged) OnPageChanged();
  // The snapshot is taken after any return to the page left, so that page's loading is not counted
  // as an edit.
  ReturnToPageLeft();
  opened_ = ItemText(item_);
}

void xSizingWizard::ReturnToPageLeft() {
  const pugi::xml_node management = item_.child("process").child("management");
  // Only items marked incomplete by "Save and close" return to a page.
  if (!ReadChildBoolean(management, kIncompleteFlag)) return;
  const std::string left = ReadChildText(management, kPageLeft);
  // No move when no page was recorded, when it is already shown, or when it has no button.
  if (left.empty() || left == currentClass_ || navigation_.Find(left) < 0) return;
  // A page that no longer loads leaves the item on its first page.
  try {
    ChangePage(left);
  } catch (const std::exception&) {
    return;
  }
  SelectCurrentButton();
}

std::string xSizingWizard::ItemText(pugi::xml_node item) {
  std::ostringstream printed;
  item.print(printed, "", pugi::format_raw);
  // Line ends as a reloaded file has them: a graph drawn again with CR LF is
  // the same graph.
  std::string text = printed.str();
  // Every carriage return is removed, so text loaded from a file with CR LF line ends compares
  // equal.
  std::erase(text, '\r');
  return text;
}

bool xSizingWizard::Changed() const {
  // The page's own Edited covers control changes not yet written into the item.
  return ItemText(item_) != opened_ || (current_ && current_->Edited());
}

void xSizingWizard::MarkIncomplete(bool incomplete) {
  // process/management is created when missing, so the flag can be written.
  pugi::xml_node management = FindOrAddChild(FindOrAddChild(item_, "process"), "management");
  if (incomplete) {
    WriteBoolean(FindOrAddChild(management, kIncompleteFlag), true);
    WriteText(FindOrAddChild(management, kPageLeft), currentClass_);
  } else {
    // A complete item loses both the flag and the recorded page.
    management.remove_child(kIncompleteFlag);
    management.remove_child(kPageLeft);
  }
}

void xSizingWizard::SaveAndClose() {
  // SaveData is used without OnNext, so the page's checks do not run.
  current_->SaveData();
  MarkIncomplete(true);
  Save();
}

void xSizingWizard::ChangePage(const std::string& pageClass) {
  std::unique_ptr<xPage> page;
  try {
    // The new page is made first; a failure becomes kErrorLoadingPage with the failure's message,
    // and the current page stays.
    page = factory_.CreatePage(pageClass, args_);
  } catch (const std::exception& failure) {
    throw xError(FormatMessage(kErrorLoadingPage, failure.what()));
  }
  // The old page is destroyed only after the new one exists.
  if (current_) current_->OnDestroy();
  current_ = std::move(page);
  currentClass_ = pageClass;
  if (OnPageChanged) OnPageChanged();
}

void xSizingWizard::SelectCurrentButton() {
  navigation_.Select(navigation_.Find(currentClass_));
}

void xSizingWizard::GoNext() {
  int action = 0;
  current_->OnNext(action);
  // An action of 1 from the page stops the move.
  if (action == 1) return;
  const std::string next = current_->NextPage();
  if (next.empty()) return;
  ChangePage(next);
  // current_ is already the new page here, so the new button takes the new page's number as its
  // image index.
  if (navigation_.Find(next) < 0) navigation_.Append(next, current_->number);
  SelectCurrentButton();
  // The management is told how many pages now have buttons.
  management_->SetPages(navigation_.Count());
}

void xSizingWizard::GoBack() {
  int action = 0;
  current_->OnPrev(action);
  if (action == 1) return;
  const std::string previous = current_->PrevPage();
  if (previous.empty()) return;
  ChangePage(previous);
  // A page without a button leaves the selection as it was.
  if (navigation_.Find(previous) >= 0) SelectCurrentButton();
}

void xSizingWizard::GoTo(int button) {
  if (button < 0 || button >= navigation_.Count()) return;
  const std::string target = navigation_.Buttons()[static_cast<std::size_t>(button)].PageClass;
  int action = 0;
  // The page validates and saves even when the target is the page already shown.
  current_->OnNext(action);
  // Whatever stops the move, the current page's button stays the selected one.
  if (action == 1 || target == currentClass_) {
    SelectCurrentButton();
    return;
  }
  try {
    ChangePage(target);
  } catch (...) {
    SelectCurrentButton();
    // The current button is reselected before the load error passes on.
    throw;
  }
  navigation_.Select(button);
}

bool xSizingWizard::CloseQuery() {
  if (!Changed()) return true;
  const xDialogButton answer =
      dialogs_.MessageBox(xMessageKind::Confirmation, kSaveQuoteQuestion,
                          {xDialogButton::Save, xDialogButton::Discard, xDialogButton::Cancel});
  // Discard closes without saving; Cancel, or any other answer, keeps the wizard open.
  if (answer == xDialogButton::Discard) return true;
  if (answer != xDialogButton::Save) return false;
  int action = 0;
  current_->OnNext(action);
  if (action == 1) return false;
  // A save that passed the page's checks clears the incomplete mark.
  MarkIncomplete(false);
  Save();
  return true;
}

void xSizingWizard::Save() {
  if (saveQuote_) saveQuote_();
  // The new snapshot makes Changed false until the next edit.
  opened_ = ItemText(item_);
}

void xSizingWizard::SaveAsDefault(const std::filesystem::path& programFolder,
                                  const std::filesystem::path& dataFolder) {
  // The page's controls are written into the item first, so the defaults include them.
  current_->SaveData();
  SaveAsDefaultItem(item_, programFolder, dataFolder);
}
