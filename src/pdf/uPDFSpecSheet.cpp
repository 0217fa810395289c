#include "pdf/uPDFSpecSheet.h"

#include <algorithm>

#include "item/uItemDocument.h"
#include "pdf/uPDFCombo.h"
#include "pdf/uPDFDocBlocks.h"
#include "pdf/uPDFPagePictures.h"
#include "pdf/uPDFReference.h"
#include "sheets/uSpecSheetPage.h"
#include "item/uPageArgs.h"
#include "platform/uErrors.h"
#include "platform/uNumberFormat.h"
#include "reference/uConverters.h"
#include "sizing/uCalculation_Phase.h"
#include "sizing/uSizingChecks.h"

namespace {

/// A line of the form that shows a chosen option: its number, which is also
/// the number the specification field is stored under (item<line>), and its
/// label.
struct rItemLine {
  int line;
  const char* label;
};
constexpr rItemLine kItemLines[] = {
    {5, "Size"},           {6, "Style"},          {7, "Material"},
    {8, "Flange Type"},    {9, "Flange Rating"},  {10, "Flange Material"},
    {11, "Face To Face"},  {12, "Type"},          {13, "Material"},
    {14, "Guide - Upper"}, {15, "Guide - Lower"}, {16, "Packing"},
    {17, "Gaskets"},       {18, "Live Loading"},  {19, "Type"},
    {20, "Characteristic"}, {21, "Plug Material"}, {22, "Seat Material"},
    {23, "Flow Direction"}, {24, "Leakage (FCI 70-2-2003)"},
    {25, "Type"},          {26, "Model Number"},  {27, "Spring Type"},
    {28, "Fail Position"}, {29, "Hand Wheel"},    {30, "Mounting Bars"},
    {31, "Act Mng Flange"}, {32, "Type"},         {33, "Spool"},
    {34, "Model Number"},  {35, "Valve Open @"},  {36, "Valve Closed @"},
    {37, "Pipework"},      {38, "Air Filter"},    {62, "Device"},
    {63, "Material"},      {64, "Stage 1"},       {65, "Stage 2"},
    {66, "Stage 3"}};

/// The condition elements the item holds, whatever the `number` attribute
/// of `conditions` says.
std::vector<pugi::xml_node> SheetConditions(pugi::xml_node process) {
  std::vector<pugi::xml_node> list;
  for (pugi::xml_node c : process.child("conditions").children("condition")) list.push_back(c);
  return list;
}

std::string Joined(const std::string& a, const std::string& b) {
  return a.empty() && b.empty() ? std::string() : a + " - " + b;
}

}  // namespace

xPDFSpecSheetPage::xPDFSpecSheetPage(pugi::xml_node quote, pugi::xml_node item, int first,
                                     int last) {
  const pugi::xml_node process = item.child("process");
  if (ReadChildBoolean(process.child("management"), "specsheetreset"))
    throw xError("Spec Sheet needs revisiting.");
  const pugi::xml_node specsheet = process.child("specsheet");
  if (!specsheet) throw xError("spec sheet not defined.");

  HeadField = {"CUSTOMER", "CONTACT", "FAX NUMBER", "ENQUIRY No",
               "PROJECT",  "QUOTE NUMBER", "PREPARED BY", "DATE"};
  HeadValue = {ReadChildText(quote, "customer"), ReadChildText(quote, "contact"),
               ReadChildText(quote, "fax"),      ReadChildText(quote, "enquiry"),
               ReadChildText(quote, "project"),  ReadChildText(quote, "number"),
               ReadChildText(quote, "quotedby"), MakeHeaderBlock(quote, item, 0).Value[5]};
  // Each value's box runs from x 144 to 259 (or 374 to 489) of the ruled head.
  for (std::size_t row = 0; row < HeadValue.size(); ++row)
    HeadValue[row] = FitHeaderValue(HeadValue[row], HeadField[row], 112, 6.5, Shortened);
  FillItemLines(item, specsheet);
  FillProcess(process, specsheet, first, last);

  for (int n = 0; n < 5; ++n) Accessory[n] = ReadChildText(specsheet, "note" + std::to_string(n + 1));
  const pugi::xml_node revisions = specsheet.child("revisions");
  const long long count =
      ReadChildText(revisions, "count").empty() ? 0 : ReadChildInteger(revisions, "count");
  for (int r = 0; r < std::clamp(count, 0LL, 3LL); ++r) {
    const pugi::xml_node revision = revisions.child(("revision" + std::to_string(r + 1)).c_str());
    const std::string date = ReadChildText(revision, "date");
    int day = 0;
    // A revision never dated is stored as day 0: no date to show.
    if (TryTextToDayNumber(date, day))
      Revisions[r] = day > 0 ? FormatShortDate(day) : std::string();
    else
      Revisions[r] = date;
    Revisions[3 + r] = std::to_string(r + 1);
    Revisions[6 + r] = ReadChildText(revision, "initials");
  }
}

void xPDFSpecSheetPage::FillItemLines(pugi::xml_node item, pugi::xml_node specsheet) {
  const pugi::xml_node process = item.child("process");
  Field[0] = "Tag Number";
  Value[0] = ReadChildText(item, "tag");
  Field[1] = "Line Size - Up";
  Value[1] = Joined(ReadChildText(process, "pipein"), ReadChildText(process, "schedulein"));
  Field[2] = "          - Down";
  Value[2] = Joined(ReadChildText(process, "pipeout"), ReadChildText(process, "scheduleout"));
  Field[3] = "* (Line Schedule)";
  for (const rItemLine& line : kItemLines) {
    const pugi::xml_node chosen = specsheet.child(("item" + std::to_string(line.line)).c_str());
    Field[line.line - 1] = line.label;
    Value[line.line - 1] = chosen.text().as_string();
    Revision[line.line - 1] = chosen.attribute("rev").as_string();
  }
}

void xPDFSpecSheetPage::FillProcess(pugi::xml_node process, pugi::xml_node specsheet, int first,
                                    int last) {
  const std::string phase = ReadChildText(process, "phase");
  const bool liquid = phase == "Liquid", gas = phase == "Gas", twoPhase = !liquid && !gas;
  const pugi::xml_node units = process.child("units");
  const pugi::xml_node fluid = process.child("fluid");
  const pugi::xml_node actuator = process.child("actuator");
  const std::string pressure = ReadChildText(units, "pressure");
  const std::string temp = ReadChildText(units, "temp");
  const std::string rho = ReadChildText(units, "rho");
  const std::string nu = ReadChildText(units, "nu");
  const std::string liquidFlow = ReadChildText(units.child("flow"), "liquid");
  const std::string gasFlow = ReadChildText(units.child("flow"), "gas");
  const std::string vc = ReadChildText(units, "vc");
  std::vector<pugi::xml_node> group;
  const std::vector<pugi::xml_node> conditions = SheetConditions(process);
  for (int k = std::max(first, 1); k <= last && k <= static_cast<int>(conditions.size()); ++k)
    group.push_back(conditions[k - 1]);

  auto line = [&](int n, const std::string& label, const std::string& unit) {
    Field[n - 1] = label;
    Units[n - kFirstProcessLine] = unit;
  };
  // A value of every condition of the group, read from the condition's `parent` child.
  auto each = [&](int n, const char* parent, const char* name) {
    for (std::size_t c = 0; c < group.size() && c < 3; ++c) {
      const pugi::xml_node node = *parent ? group[c].child(parent) : group[c];
      ProcessValue[c][n - kFirstProcessLine] = ReadChildDisplay(node, name);
    }
  };
  auto single = [&](int n, int column, const std::string& value) {
    ProcessValue[column - 1][n - kFirstProcessLine] = value;
  };
  // The liquid's specific gravity at the flowing temperature, each figure to
  // its density's figures; without the unit table the density is shown, so labelled.
  auto gravity = [&](int n) {
    const xUnits& table = ReferenceDatabaseUnitsOrNone();
    if (!table.Rho) {
      line(n, "Density @ FT", rho);
      each(n, "liquid", "rho");
      return;
    }
    line(n, "SG @ FT", "");
    for (std::size_t c = 0; c < group.size() && c < 3; ++c) {
      const pugi::xml_node density = group[c].child("liquid").child("rho");
      double value = 0;
      if (!TryTextToFloat(density.text().get(), value)) continue;
      ProcessValue[c][n - kFirstProcessLine] =
          SigFigText(density.attribute("sigfigs").as_int(4),
                     table.Rho->convert(rho, kSpecificGravity, value));
    }
  };
  std::string gasName = ReadChildText(fluid.child("gas"), "name");
  if (ReadChildBoolean(process.child("checkboxes"), "saturated")) gasName = "Saturated " + gasName;
  const std::string liquidName = ReadChildText(fluid.child("liquid"), "name");

  for (int n = 39; n <= 61; ++n) line(n, "", "");
  if (twoPhase) {
    line(39, "Liquid", "");
    single(39, 1, liquidName);
    line(40, "Gas", "");
    single(40, 1, gasName);
    line(41, "Pressure In - P1", pressure);
    each(41, "", "p1");
    line(42, "Pressure Out - P2", pressure);
    each(42, "", "p2");
    line(43, "Temperature", temp);
    each(43, "", "temp");
    line(44, "Flow", liquidFlow);
    each(44, "liquid", "flow");
    gravity(45);
    line(46, "Vapour Pressure", pressure);
    each(46, "liquid", "vp");
    line(47, "Critical Pressure", pressure);
    single(47, 2, ReadChildDisplay(fluid.child("liquid"), "critp"));
    line(48, "Viscosity", nu);
    each(48, "liquid", "nu");
    line(49, "Flow", gasFlow);
    each(49, "gas", "flow");
    line(50, "Molecular Weight", "");
    single(50, 2, ReadChildDisplay(fluid.child("gas"), "mw"));
    line(51, "Spec. Heat Ratio", "");
    single(51, 2, ReadChildDisplay(fluid.child("gas"), "gamma"));
  } else {
    line(39, "Fluid", "");
    single(39, 1, liquid ? liquidName : gasName);
    line(40, "Pressure In - P1", pressure);
    each(40, "", "p1");
    line(41, "Pressure Out - P2", pressure);
    each(41, "", "p2");
    line(42, "Temperature", temp);
    each(42, "", "temp");
    line(43, "Flow", liquid ? liquidFlow : gasFlow);
    each(43, liquid ? "liquid" : "gas", "flow");
    line(44, "SG @ FT", "");
    line(45, "Vapour Pressure", liquid ? pressure : "");
    line(46, "% Flash", "");
    line(47, "Critical Pressure", liquid ? pressure : "");
    line(48, "Viscosity", liquid ? nu : "");
    line(49, "Molecular Weight", "");
    line(50, "Compressibility", "");
    line(51, "Spec. Heat Ratio", "");
    if (liquid) {
      gravity(44);
      each(45, "liquid", "vp");
      single(46, 2, ReadChildText(specsheet, "percentflash"));
      single(47, 2, ReadChildDisplay(fluid.child("liquid"), "critp"));
      each(48, "liquid", "nu");
    } else {
      single(49, 2, ReadChildDisplay(fluid.child("gas"), "mw"));
      each(50, "gas", "z");
      single(51, 2, ReadChildDisplay(fluid.child("gas"), "gamma"));
    }
  }
  line(52, "Maximum P1", pressure);
  single(52, 1, ReadChildDisplay(process, "maxp"));
  // The shut-off pressure is a difference the valve closes against.
  line(53, "Shut Off Pressure", ReadChildText(units, "pressuredrop"));
  single(53, 1, ReadChildDisplay(actuator, "pshutoff"));
  line(54, "Max/Min Temperature", temp);
  const std::string maxt = ReadChildDisplay(process, "maxt"), mint = ReadChildDisplay(process, "mint");
  single(54, 1, maxt.empty() && mint.empty() ? std::string() : maxt + " / " + mint);
  line(55, "Minimum Air Supply", ReadChildText(units, "airsupply"));
  single(55, 1, ReadChildDisplay(actuator, "psupply"));
  line(56, vc + " Calculated", "");
  each(56, "", "vc");
  line(57, vc + " Selected", "");
  single(57, 2, ReadChildDisplay(process.child("valve"), "vc"));
  line(58, "% Opening", "%");
  each(58, "", "percentopen");
  line(59, "Seat Diameter", ReadChildText(units, "distance"));
  single(59, 2, ReadChildDisplay(actuator, "seatdia"));
  if (twoPhase) {
    line(60, "Outlet Gas Velocity", "mach");
    each(60, "", "velocitymach");
  } else {
    line(60, "Outlet Velocity", ReadChildText(units, "velocity"));
    each(60, "", "velocity");
  }
  line(61, "Noise Level", "dBA");
  each(61, "", "noise");
}

std::vector<std::string> xPDFSpecSheetPage::MakePDF(xPDFCombo& combo) const {
  std::vector<std::string> problems =
      AddPageWithLogo(combo, [this](bool showLogo) { return CreatePage(showLogo); });
  problems.insert(problems.end(), Shortened.begin(), Shortened.end());
  return problems;
}

xPDFSpecSheet::xPDFSpecSheet(pugi::xml_node quote, pugi::xml_node item, int itemNumber)
    : quote_(quote), item_(item), itemNumber_(itemNumber) {}

std::vector<std::string> xPDFSpecSheet::MakePDF(xPDFCombo& combo) const {
  const pugi::xml_node process = item_.child("process");
  const int count = HeldConditionCount(process, itemNumber_);
  // The downstream device lines show the plates the item is taken to have.
  const std::string plates = PhaseItem::PlateCount(process).Notice;
  // Every page is read before the first is added, so a sheet that cannot be
  // printed adds nothing.
  std::vector<xPDFSpecSheetPage> pages;
  for (int first = 1; first <= count; first += 3)
    pages.emplace_back(quote_, item_, first, std::min(first + 2, count));
  std::vector<std::string> problems;
  if (!plates.empty()) problems.push_back(plates);
  for (const xPDFSpecSheetPage& page : pages)
    for (std::string& problem : page.MakePDF(combo)) problems.push_back(std::move(problem));
  return problems;
}

std::vector<std::string> xPDFSpecSheet::MakePDF(const std::filesystem::path& file) const {
  return WriteOwnDocument(file, [this](xPDFCombo& combo) { return MakePDF(combo); });
}

void MakeSpecSheetDocument(xPDFCombo& combo, pugi::xml_node quote, pugi::xml_node item,
                           int itemNumber) {
  pugi::xml_document scratch;
  ThrowProblems(xPDFSpecSheet(quote, CurrentSheetItem(item, scratch), itemNumber).MakePDF(combo));
}

pugi::xml_node CurrentSheetItem(pugi::xml_node item, pugi::xml_document& scratch) {
  const pugi::xml_node process = item.child("process");
  // A sheet to be revisited or never made is not printed; the sheet says so.
  if (!process.child("specsheet") ||
      ReadChildBoolean(process.child("management"), "specsheetreset"))
    return item;
  xPageArgs args;
  args.DBConnection = &DocumentReferenceDatabase();
  args.Units = ReferenceUnits();
  args.Item = scratch.append_copy(item);
  RefreshSpecSheet(args);
  return args.Item;
}
