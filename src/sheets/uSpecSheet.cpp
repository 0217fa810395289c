#include "sheets/uSpecSheet.h"

#include <algorithm>
#include <cctype>

#include "item/uItemDocument.h"
#include "reference/uDatabase.h"

namespace {

bool SameText(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

int IndexOf(const std::vector<std::string>& options, const std::string& text) {
  for (std::size_t i = 0; i < options.size(); ++i)
    if (SameText(options[i], text)) return static_cast<int>(i);
  return -1;
}

}  // namespace

std::string xSpecField::Text() const {
  return selected >= 0 && selected < static_cast<int>(options.size()) ? options[selected] : "";
}

bool xSpecField::Select(const std::string& text) {
  const int index = IndexOf(options, text);
  if (index >= 0) selected = index;
  return index >= 0;
}

void xSpecField::SelectEntry(int k) {
  if (k >= 1 && k <= static_cast<int>(options.size())) selected = k - 1;
}

void xSpecField::RemoveEntry(int k) {
  if (k < 1 || k > static_cast<int>(options.size())) return;
  options.erase(options.begin() + (k - 1));
  if (selected == k - 1) selected = -1;
  else if (selected > k - 1) --selected;
}

void xSpecField::Lock(const std::string& text) {
  // An item that has not decided the value yet leaves the choice as it is.
  if (!text.empty() && !Select(text)) {
    options.push_back(text);
    selected = static_cast<int>(options.size()) - 1;
  }
  disabled = true;
}

void xSpecField::Replace(std::vector<std::string> list) {
  const std::string previous = Text();
  options = std::move(list);
  selected = options.empty() ? -1 : 0;
  Select(previous);
}

void xSpecField::SelectFirstWhenNone() {
  if (selected < 0) SelectEntry(1);
}

xSpecField* xSpecTab::Field(int k) {
  return k >= 1 && k <= static_cast<int>(fields.size()) ? &fields[k - 1] : nullptr;
}

xSpecTab* xSpecSheet::Tab(const std::string& caption) {
  for (xSpecTab& tab : tabs)
    if (tab.caption == caption) return &tab;
  return nullptr;
}

int xSpecSheet::RevisionInUse() const {
  int highest = 0;
  // Every tab counts, the downstream devices too, so that no revision mark is
  // lost when the revisions are cut back.
  for (const xSpecTab& tab : tabs)
    for (const xSpecField& field : tab.fields) highest = std::max(highest, field.rev);
  return highest;
}

const std::vector<std::string>& SpecTabCaptions() {
  static const std::vector<std::string> captions = {
      "Body", "Bonnet", "Trim", "Actuator", "Positioner", "Downstream Devices", "Other"};
  return captions;
}

xSpecSheet LoadSpecFields(const xDBConnection& db) {
  xSpecSheet sheet;
  for (const std::string& caption : SpecTabCaptions()) sheet.tabs.push_back({caption, {}});
  // The rules address fields and entries by position: the stored order is read.
  xQuery q(db,
           "select Spec_Pages.Display as Page, Spec_Fields.Display as Field, Spec_Fields.Number, "
           "Spec_Options.Item from Spec_Options, Spec_Pages, Spec_Fields where "
           "Spec_Options.PageID=Spec_Pages.ID and Spec_Options.FieldID=Spec_Fields.ID "
           "order by Spec_Options.ID ;");
  q.Open();
  for (; !q.Eof(); q.Next()) {
    const std::string page = q.FieldByName("Page").AsString();
    xSpecTab* tab = nullptr;
    for (xSpecTab& t : sheet.tabs)
      if (SameText(t.caption, page)) tab = &t;
    if (!tab) continue;
    const std::string label = q.FieldByName("Field").AsString();
    auto field = std::find_if(tab->fields.begin(), tab->fields.end(),
                              [&](const xSpecField& f) { return SameText(f.label, label); });
    if (field == tab->fields.end()) {
      tab->fields.push_back({});
      field = tab->fields.end() - 1;
      field->label = label;
      field->number = static_cast<int>(q.FieldByName("Number").AsInteger());
    }
    const std::string item = q.FieldByName("Item").AsString();
    if (IndexOf(field->options, item) < 0) field->options.push_back(item);
  }
  return sheet;
}

void ReadSpecSection(xSpecSheet& sheet, pugi::xml_node specsheet) {
  const pugi::xml_node revisions = specsheet.child("revisions");
  // No stored count: no revisions (a missing whole number would read as 1).
  const long long count = revisions.child("count") ? ReadChildInteger(revisions, "count") : 0;
  sheet.revisionCount = static_cast<int>(std::clamp(count, 0LL, 3LL));
  for (int r = 0; r < 3; ++r) {
    const pugi::xml_node row = revisions.child(("revision" + std::to_string(r + 1)).c_str());
    if (!row) continue;
    sheet.revisions[r].date = ReadChildInteger(row, "date");
    sheet.revisions[r].initials = ReadChildText(row, "initials");
  }
  for (int n = 0; n < 5; ++n) sheet.notes[n] = ReadChildText(specsheet, "note" + std::to_string(n + 1));
  sheet.percentFlash = ReadChildText(specsheet, "percentflash");
  for (xSpecTab& tab : sheet.tabs) {
    for (xSpecField& field : tab.fields) {
      const pugi::xml_node element = specsheet.child(("item" + std::to_string(field.number)).c_str());
      field.selected = field.options.empty() ? -1 : 0;
      if (!element) continue;
      if (const pugi::xml_attribute chosen = element.attribute("selected")) {
        field.custom = true;
        field.customText = element.text().as_string();
        field.Select(chosen.as_string());
      } else {
        field.Select(element.text().as_string());
      }
      field.disabled = element.attribute("disabled").as_bool();
      field.rev = std::clamp(element.attribute("rev").as_int(), 0, 3);
    }
  }
}

void WriteSpecSection(const xSpecSheet& sheet, pugi::xml_node specsheet) {
  for (const xSpecTab& tab : sheet.tabs) {
    for (const xSpecField& field : tab.fields) {
      pugi::xml_node element = FindOrAddChild(specsheet, "item" + std::to_string(field.number));
      while (element.first_attribute()) element.remove_attribute(element.first_attribute());
      if (field.custom) {
        element.append_attribute("selected") = field.Text().c_str();
        WriteText(element, field.customText);
      } else {
        WriteText(element, field.Text());
      }
      if (field.disabled) element.append_attribute("disabled") = "true";
      if (field.rev > 0) element.append_attribute("rev") = field.rev;
    }
  }
  pugi::xml_node revisions = FindOrAddChild(specsheet, "revisions");
  for (int r = 0; r < 3; ++r) {
    pugi::xml_node row = FindOrAddChild(revisions, "revision" + std::to_string(r + 1));
    // A revision not in use keeps its stored date: the page shows today in
    // it only for the revision that may be taken next.
    if (r < sheet.revisionCount || ReadChildText(row, "date").empty())
      WriteText(FindOrAddChild(row, "date"), std::to_string(sheet.revisions[r].date));
    WriteText(FindOrAddChild(row, "initials"), sheet.revisions[r].initials);
  }
  WriteText(FindOrAddChild(revisions, "count"), std::to_string(sheet.revisionCount));
  for (int n = 0; n < 5; ++n)
    WriteText(FindOrAddChild(specsheet, "note" + std::to_string(n + 1)), sheet.notes[n]);
  WriteText(FindOrAddChild(specsheet, "percentflash"), sheet.percentFlash);
}

std::optional<std::string> ChooseRevisionCount(xSpecSheet& sheet, int count) {
  count = std::clamp(count, 0, 3);
  const int inUse = sheet.RevisionInUse();
  // Fewer revisions than a field carries would drop its mark: refused for any
  // lower count, not only for none.
  if (count < inUse) {
    sheet.revisionCount = inUse;
    return "Revision " + std::to_string(inUse) + " is in use.";
  }
  sheet.revisionCount = count;
  return std::nullopt;
}
