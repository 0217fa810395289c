// The positioner lists follow its type and material. The model names are our
// own range of positioners.
#include "sheets/uSpecSheet.h"

namespace {

xSpecField* PositionerField(xSpecSheet& sheet, int k) {
  xSpecTab* tab = sheet.Tab("Positioner");
  return tab ? tab->Field(k) : nullptr;
}

void ReplaceIn(xSpecSheet& sheet, int k, std::vector<std::string> options) {
  if (xSpecField* field = PositionerField(sheet, k)) field->Replace(std::move(options));
}

void SelectLast(xSpecField* field) {
  if (field) field->SelectEntry(static_cast<int>(field->options.size()));
}

}  // namespace

void UpdatePositionerType(xSpecSheet& sheet, bool loading) {
  xSpecField* type = PositionerField(sheet, 1);
  if (!type) return;
  if (!loading)
    for (int k : {6, 7, 8})
      if (xSpecField* field = PositionerField(sheet, k)) field->SelectEntry(1);
  const std::string kind = type->Text();
  const std::vector<std::string> blank = {" "};
  const std::vector<std::string> pressureMax = {"100kPa", "60kPa", "20kPa", "15psi", "9psi", "3psi"};
  const std::vector<std::string> pressureMin = {"20kPa", "60kPa", "100kPa", "3psi", "9psi", "15psi"};
  const std::vector<std::string> currentMax = {"20mA", "12mA", "4mA"};
  const std::vector<std::string> currentMin = {"4mA", "12mA", "20mA"};
  if (kind == "Pneumatic" || kind == "Electro-Pneumatic") {
    ReplaceIn(sheet, 2, {"Brass", "StSt"});
    const bool pneumatic = kind == "Pneumatic";
    ReplaceIn(sheet, 4, pneumatic ? pressureMax : currentMax);
    ReplaceIn(sheet, 5, pneumatic ? pressureMin : currentMin);
  } else if (kind == "Smart - 4-20mA") {
    ReplaceIn(sheet, 2, blank);
    ReplaceIn(sheet, 3, {"SP-420", "SP-430"});
    ReplaceIn(sheet, 4, currentMax);
    ReplaceIn(sheet, 5, currentMin);
  } else if (kind == "Smart - Fieldbus") {
    ReplaceIn(sheet, 2, blank);
    ReplaceIn(sheet, 3, {"Profibus", "Foundation Fieldbus", "SF-100", "SF-200"});
    ReplaceIn(sheet, 4, blank);
    ReplaceIn(sheet, 5, blank);
  } else if (kind == "None") {
    for (int k = 2; k <= 5; ++k) ReplaceIn(sheet, k, blank);
    for (int k : {6, 7, 8}) SelectLast(PositionerField(sheet, k));
  }
  for (int k = 2; k <= 5; ++k)
    if (xSpecField* field = PositionerField(sheet, k)) field->SelectFirstWhenNone();
  UpdatePositionerMaterial(sheet);
}

void UpdatePositionerMaterial(xSpecSheet& sheet) {
  const xSpecField* type = PositionerField(sheet, 1);
  const xSpecField* material = PositionerField(sheet, 2);
  xSpecField* model = PositionerField(sheet, 3);
  if (!type || !material || !model) return;
  const bool pneumatic = type->Text() == "Pneumatic";
  if (type->Text() != "Pneumatic" && type->Text() != "Electro-Pneumatic") return;
  if (material->Text() == "Brass")
    model->options = pneumatic ? std::vector<std::string>{"PN-10", "PN-20"}
                               : std::vector<std::string>{"EP-10", "EP-20"};
  else if (material->Text() == "StSt")
    model->options = {pneumatic ? "PN-30 StSt" : "EP-30 StSt"};
  else
    return;
  model->selected = 0;
}
