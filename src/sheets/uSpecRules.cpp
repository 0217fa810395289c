// The engineering rules of the specification sheet: fields locked to what the
// earlier pages decided, and options pruned at the design pressure and
// temperature. Fields and entries are addressed by position, every position
// bounded: a short list simply has nothing to remove.
#include <cmath>

#include "item/uItemDocument.h"
#include "item/uPageArgs.h"
#include "reference/uDatabase.h"
#include "sheets/uSpecSheet.h"
#include "sizing/uCalculation_Phase.h"

namespace {

xSpecField* FieldOf(xSpecSheet& sheet, const char* tab, int k) {
  xSpecTab* t = sheet.Tab(tab);
  return t ? t->Field(k) : nullptr;
}

void LockText(xSpecField* field, const std::string& text) {
  if (field) field->Lock(text);
}

void LockEntry(xSpecField* field, int k) {
  if (!field || k > static_cast<int>(field->options.size())) return;
  field->SelectEntry(k);
  field->disabled = true;
}

void ApplyBody(const xDBConnection& db, xSpecSheet& sheet, const xSpecContext& c) {
  LockText(FieldOf(sheet, "Body", 1), c.size);
  LockText(FieldOf(sheet, "Body", 2), c.vlvtype);
  xSpecField* rating = FieldOf(sheet, "Body", 4);
  LockText(rating, c.prating);
  if (xSpecField* ends = FieldOf(sheet, "Body", 5)) {
    // Screwed and socket-weld ends stop at 3", integral flanges at 6" and class 600.
    if (c.diameter > 79) {
      ends->RemoveEntry(4);
      ends->RemoveEntry(3);
    }
    if ((rating && rating->selected >= 3) || c.diameter > 149) ends->RemoveEntry(1);
    ends->SelectFirstWhenNone();
  }
  UpdateFaceToFace(db, sheet);
  UpdateFlangeMaterial(sheet);
}

void ApplyBonnet(xSpecSheet& sheet, const xSpecContext& c) {
  if (xSpecField* bonnet = FieldOf(sheet, "Bonnet", 1)) {
    if (c.tmin > -100) {
      bonnet->RemoveEntry(3);
      bonnet->RemoveEntry(2);
    }
    if (c.balanced) {
      bonnet->Lock("Pressure Balanced");
    } else {
      bonnet->RemoveEntry(static_cast<int>(bonnet->options.size()));
      bonnet->disabled = false;
    }
    bonnet->SelectFirstWhenNone();
  }
  for (int k : {3, 4}) {
    xSpecField* field = FieldOf(sheet, "Bonnet", k);
    if (!field) continue;
    if (c.tmax > 300) field->RemoveEntry(3);
    if (c.pressure > 100 - 0.65 * c.tmax) field->RemoveEntry(1);
    field->SelectFirstWhenNone();
  }
  LockText(FieldOf(sheet, "Bonnet", 5), c.packing);
  if (xSpecField* gasket = FieldOf(sheet, "Bonnet", 6)) {
    if (c.pressure > 360 - 1.7 * c.tmax) gasket->RemoveEntry(1);
    gasket->SelectFirstWhenNone();
  }
}

void ApplyTrim(xSpecSheet& sheet, const xSpecContext& c) {
  if (xSpecField* trim = FieldOf(sheet, "Trim", 1)) {
    if (c.trim == "ED Disk Stack") {
      trim->Replace({"ED Disk Stack - StSt", "ED Disk Stack - Bronze"});
      trim->disabled = false;
    } else {
      trim->Lock(c.trim);
    }
  }
  LockText(FieldOf(sheet, "Trim", 2), c.flowchar);
  if (xSpecField* material = FieldOf(sheet, "Trim", 3)) {
    if (c.diameter < 150) material->RemoveEntry(3);
    material->SelectFirstWhenNone();
  }
  LockText(FieldOf(sheet, "Trim", 5), c.flowdirn);
  LockText(FieldOf(sheet, "Trim", 6), c.shutoff);
}

void ApplyActuator(xSpecSheet& sheet, const xSpecContext& c) {
  LockText(FieldOf(sheet, "Actuator", 1), c.actuatorType);
  xSpecField* model = FieldOf(sheet, "Actuator", 2);
  LockText(model, c.actuatorModel);
  LockText(FieldOf(sheet, "Actuator", 3), c.spring);
  if (xSpecField* fail = FieldOf(sheet, "Actuator", 4)) {
    fail->disabled = false;
    if (!model || model->selected < 7) {
      fail->RemoveEntry(4);
      fail->RemoveEntry(3);
    }
    if (c.failAction == "Fail None") {
      fail->RemoveEntry(2);
      fail->RemoveEntry(1);
      fail->SelectEntry(1);
    } else if (c.failAction == "Fail Closed") {
      LockEntry(fail, 1);
    } else if (c.failAction == "Fail Open") {
      LockEntry(fail, 2);
    }
  }
  // Mounting bars: stainless (entry 2) where carbon steel runs too hot or too cold.
  if (xSpecField* bars = FieldOf(sheet, "Actuator", 6)) {
    bars->disabled = false;
    if (c.tmax > 300 || c.tmin < -10) LockEntry(bars, 2);
  }
  LockText(FieldOf(sheet, "Actuator", 8), c.oversized ? "Yes" : "No");
}

void ApplyDownstream(xSpecSheet& sheet, const xSpecContext& c) {
  for (int k = 3; k <= 5; ++k) {
    if (xSpecField* field = FieldOf(sheet, "Downstream Devices", k)) {
      field->SelectEntry(1);
      field->disabled = false;
    }
  }
  for (int k : {1, 2}) {
    xSpecField* field = FieldOf(sheet, "Downstream Devices", k);
    if (!field) continue;
    if (c.plateSizes.empty()) field->SelectEntry(1);
    else if (field->selected <= 0) field->SelectEntry(2);
  }
  // Three plate fields, one per plate an item can hold.
  for (std::size_t n = 0; n < c.plateSizes.size() && n < 3; ++n)
    LockText(FieldOf(sheet, "Downstream Devices", static_cast<int>(n) + 3), c.plateSizes[n]);
}

}  // namespace

xSpecContext SpecContextOf(const xPageArgs& args) {
  const pugi::xml_node process = PhaseItem::Process(args);
  xSpecContext c;
  // An item without units is taken to be in the units the rules use.
  const auto convert = [&](xConverter& converter, const char* unitPath, const char* ruleUnit,
                           const char* name) {
    const std::string unit = PhaseItem::Unit(process, unitPath);
    const double value = ReadChildFloat(process, name);
    return unit.empty() ? value : converter.convert(unit, ruleUnit, value);
  };
  c.pressure = convert(*args.Units.Pressure, "pressure", "bar(a)", "maxp");
  c.tmax = convert(*args.Units.Temp, "temp", "°C", "maxt");
  c.tmin = convert(*args.Units.Temp, "temp", "°C", "mint");
  const pugi::xml_node valve = process.child("valve");
  // A bespoke bore such as 52.5 mm is a diameter like any other.
  c.diameter = ReadChildFloat(valve, "diameter");
  if (!std::isfinite(c.diameter)) c.diameter = 0;
  c.size = ReadChildText(valve, "size");
  for (auto [into, name] : {std::pair{&c.vlvtype, "vlvtype"}, {&c.prating, "prating"},
                           {&c.trim, "trim"}, {&c.flowchar, "flowchar"}, {&c.flowdirn, "flowdirn"}})
    *into = ReadChildText(process, name);
  const pugi::xml_node actuator = process.child("actuator");
  c.balanced = ReadChildBoolean(actuator, "balanced");
  c.shutoff = ReadChildText(actuator, "shutoff");
  c.packing = ReadChildText(actuator, "packingmaterial");
  c.actuatorType = ReadChildText(actuator, "type");
  c.actuatorModel = ReadChildText(actuator, "model");
  c.spring = ReadChildText(actuator, "spring");
  c.failAction = ReadChildText(actuator, "failaction");
  c.oversized = ReadChildBoolean(actuator, "oversized");
  // The plates the item is taken to have: a stored count outside 0 to 3 is
  // brought into range, and whoever shows the sheet reports that.
  const pugi::xml_node plates = process.child("plates");
  for (int n = 1; n <= PhaseItem::PlateCount(process).Count; ++n)
    c.plateSizes.push_back(
        ReadChildText(plates.child(("plate" + std::to_string(n)).c_str()), "size"));
  return c;
}

void ApplySpecRules(const xDBConnection& db, xSpecSheet& sheet, const xSpecContext& context) {
  ApplyBody(db, sheet, context);
  ApplyBonnet(sheet, context);
  ApplyTrim(sheet, context);
  ApplyActuator(sheet, context);
  UpdatePositionerType(sheet, true);
  ApplyDownstream(sheet, context);
}

void UpdateFaceToFace(const xDBConnection& db, xSpecSheet& sheet) {
  xSpecField* f2f = FieldOf(sheet, "Body", 8);
  if (!f2f) return;
  const xSpecField* size = FieldOf(sheet, "Body", 1);
  const xSpecField* ends = FieldOf(sheet, "Body", 5);
  const xSpecField* rating = FieldOf(sheet, "Body", 6);
  std::string value = "N/A";
  if (size && ends && rating) {
    xQuery q(db, "select Value from Spec_Face2face where VlvSize=? and Flange=? and Rating=? ;");
    q.Parameters = {xValue(size->Text()), xValue(ends->Text()), xValue(rating->Text())};
    q.Open();
    if (q.RecordCount() == 1) value = q.FieldByName("Value").AsString();
  }
  f2f->options = {value};
  f2f->selected = 0;
}

void UpdateFlangeMaterial(xSpecSheet& sheet) {
  xSpecField* material = FieldOf(sheet, "Body", 7);
  const xSpecField* ends = FieldOf(sheet, "Body", 5);
  if (!material) return;
  const bool separable = ends && ends->Text() == "Separable";
  material->disabled = !separable;
  if (!separable) material->SelectEntry(1);
}
