#include "exchange/uQuoteExport.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <unistd.h>

#include "exchange/uCsvFile.h"
#include "exchange/uDutyColumns.h"
#include "exchange/uSheetData.h"
#include "item/uItemDocument.h"
#include "platform/uAtomicFile.h"
#include "platform/uErrors.h"
#include "platform/uNumberFormat.h"
#include "reference/uDatabase.h"
#include "sheets/uSpecSheet.h"

namespace {

using Cells = std::vector<xExportCell>;

xExportCell Text(const std::string& text) { return {text, std::nullopt, "", false}; }
xExportCell Bold(const std::string& text) { return {text, std::nullopt, "", true}; }

/// A numeric element as a number cell with its figures (4 without `sigfigs`,
/// as the pages show it); its display text when it carries one; empty when absent.
xExportCell Number(pugi::xml_node parent, const char* name) {
  const pugi::xml_node element = parent.child(name);
  if (ReadChildText(parent, name).empty()) return {};
  if (element.attribute("text")) return Text(element.attribute("text").as_string());
  double value = 0;
  if (!TryTextToFloat(ReadChildText(parent, name), value)) return Text(ReadChildText(parent, name));
  const int figures = element.attribute("sigfigs") ? element.attribute("sigfigs").as_int(4) : 4;
  return {"", value, FiguresFormat(value, figures), false};
}

xExportCell Converted(xExportCell cell, xConverter& converter, const std::string& from,
                      const std::string& to) {
  if (cell.number && from != to) cell.number = converter.convert(from, to, *cell.number);
  return cell;
}

std::string Unit(pugi::xml_node process, const char* name) {
  return ReadChildText(process.child("units"), name);
}

std::string FlowUnit(pugi::xml_node process, bool gas) {
  return ReadChildText(process.child("units").child("flow"), gas ? "gas" : "liquid");
}

std::string Phase(pugi::xml_node process) { return ReadChildText(process, "phase"); }

/// A saturated gas, as the gas process page marks it.
bool Saturated(pugi::xml_node process) {
  return Phase(process) == "Gas" && ReadChildBoolean(process.child("checkboxes"), "saturated");
}

/// The units of one quantity over all items, in order of first use.
struct xUnitColumns {
  std::vector<std::string> units;
  void Add(const std::string& unit) {
    if (!unit.empty() && std::find(units.begin(), units.end(), unit) == units.end()) units.push_back(unit);
  }
  /// Puts `cell` into the column of `unit` among the columns from `first`.
  void Put(std::vector<xExportCell>& row, std::size_t first, const std::string& unit,
           xExportCell cell) const {
    const auto at = std::find(units.begin(), units.end(), unit);
    if (at != units.end()) row[first + static_cast<std::size_t>(at - units.begin())] = std::move(cell);
  }
};

std::vector<pugi::xml_node> Conditions(pugi::xml_node process) {
  std::vector<pugi::xml_node> out;
  for (pugi::xml_node c : process.child("conditions").children("condition")) out.push_back(c);
  return out;
}

}  // namespace

std::string FiguresFormat(double value, int figures) {
  figures = std::clamp(figures, 1, 15);
  if (value == 0) return "0";
  const double magnitude = std::fabs(value);
  const int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
  if (exponent >= 15 || exponent < -4)
    return figures == 1 ? "0E+00" : "0." + std::string(static_cast<std::size_t>(figures - 1), '0') + "E+00";
  const int decimals = std::max(0, figures - 1 - exponent);
  return decimals == 0 ? "0" : "0." + std::string(static_cast<std::size_t>(decimals), '0');
}

xExportSheet DutiesSheet(const std::vector<pugi::xml_node>& items, const xPageArgs& args) {
  xUnitColumns pressure, temp, flow, gasFlow, velocity;
  bool twoPhase = false, saturated = false;
  for (const pugi::xml_node item : items) {
    const pugi::xml_node process = item.child("process");
    pressure.Add(Unit(process, "pressure"));
    temp.Add(Unit(process, "temp"));
    const std::string phase = Phase(process);
    flow.Add(FlowUnit(process, phase == "Gas"));
    if (phase == "Two Phase") {
      twoPhase = true;
      gasFlow.Add(FlowUnit(process, true));
    }
    velocity.Add(Unit(process, "velocity"));
    saturated = saturated || Saturated(process);
  }

  xExportSheet sheet;
  sheet.name = "Duties";
  sheet.frozenRows = 1;
  sheet.frozenColumns = 1;
  Cells header;
  for (const char* name : {DutyHeader::Tag, DutyHeader::Description, DutyHeader::Condition,
                           DutyHeader::Phase, DutyHeader::Fluid})
    header.push_back(Bold(name));
  if (twoPhase) header.push_back(Bold(DutyHeader::Gas));
  const std::size_t saturatedAt = header.size();
  if (saturated) header.push_back(Bold(DutyHeader::Saturated));
  const std::size_t p1At = header.size();
  for (const char* name : {DutyHeader::P1, DutyHeader::P2})
    for (const std::string& u : pressure.units) header.push_back(Bold(HeaderWithUnit(name, u)));
  const std::size_t tAt = header.size();
  for (const std::string& u : temp.units) header.push_back(Bold(HeaderWithUnit(DutyHeader::T, u)));
  const std::size_t qAt = header.size();
  for (const std::string& u : flow.units) header.push_back(Bold(HeaderWithUnit(DutyHeader::Q, u)));
  const std::size_t gasQAt = header.size();
  for (const std::string& u : gasFlow.units) header.push_back(Bold(HeaderWithUnit(DutyHeader::GasQ, u)));
  const std::size_t pipeAt = header.size();
  for (const char* name : {DutyHeader::PipeIn, DutyHeader::PipeOut, DutyHeader::Schedule})
    header.push_back(Bold(name));
  header.push_back(Bold(HeaderWithUnit(DutyHeader::MaxNoise, "dBA")));
  for (const char* name : {DutyHeader::ValveType, DutyHeader::Trim, DutyHeader::Characteristic,
                           DutyHeader::BodyMaterial})
    header.push_back(Bold(name));
  const std::size_t resultAt = header.size();
  const std::vector<std::string>& results = DutyResultNames();
  for (const std::string& name : results) {
    if (name == "Noise") header.push_back(Bold(HeaderWithUnit(name, "dBA")));
    else if (name == "Velocity")
      for (const std::string& u : velocity.units) header.push_back(Bold(HeaderWithUnit(name, u)));
    else header.push_back(Bold(name));
  }
  const std::size_t velocityAt = resultAt + 6;
  sheet.rows.push_back(header);

  for (const pugi::xml_node item : items) {
    const pugi::xml_node process = item.child("process");
    const std::string phase = Phase(process);
    const bool gas = phase == "Gas";
    const pugi::xml_node fluid = process.child("fluid");
    const pugi::xml_node valve = process.child("valve");
    const std::string vcUnit = Unit(process, "vc");
    for (const pugi::xml_node condition : Conditions(process)) {
      Cells row(header.size());
      row[0] = Text(ReadChildText(item, "tag"));
      row[1] = Text(ReadChildText(item, "description"));
      row[2] = Text(ReadChildText(condition, "title"));
      row[3] = Text(phase);
      row[4] = Text(ReadChildText(fluid.child(gas ? "gas" : "liquid"), "name"));
      if (twoPhase && phase == "Two Phase") row[5] = Text(ReadChildText(fluid.child("gas"), "name"));
      if (saturated && Saturated(process)) row[saturatedAt] = Text("Yes");
      const std::string pu = Unit(process, "pressure");
      pressure.Put(row, p1At, pu, Number(condition, "p1"));
      pressure.Put(row, p1At + pressure.units.size(), pu, Number(condition, "pout"));
      temp.Put(row, tAt, Unit(process, "temp"), Number(condition, "temp"));
      flow.Put(row, qAt, FlowUnit(process, gas), Number(condition.child(gas ? "gas" : "liquid"), "flow"));
      if (phase == "Two Phase")
        gasFlow.Put(row, gasQAt, FlowUnit(process, true), Number(condition.child("gas"), "flow"));
      row[pipeAt] = Text(ReadChildText(process, "pipein"));
      row[pipeAt + 1] = Text(ReadChildText(process, "pipeout"));
      row[pipeAt + 2] = Text(ReadChildText(process, "schedulein"));
      row[pipeAt + 3] = Number(process, "maxnoise");
      row[pipeAt + 4] = Text(ReadChildText(process, "vlvtype"));
      row[pipeAt + 5] = Text(ReadChildText(process, "trim"));
      row[pipeAt + 6] = Text(ReadChildText(process, "flowchar"));
      row[pipeAt + 7] = Text(ReadChildText(process, "bodymaterial"));
      row[resultAt] = Text(ReadChildText(valve, "name"));
      row[resultAt + 1] = Text(ReadChildText(valve, "size"));
      row[resultAt + 2] = Text(ReadChildText(process, "prating"));
      row[resultAt + 3] = Converted(Number(condition, "vc"), *args.Units.FlowCapacity, vcUnit, "Cv");
      row[resultAt + 4] = Number(condition, "percentopen");
      row[resultAt + 5] = Number(condition, "noise");
      velocity.Put(row, velocityAt, Unit(process, "velocity"), Number(condition, "velocity"));
      const std::size_t after = velocityAt + velocity.units.size();
      row[after] = Text(ReadChildText(process.child("actuator"), "model"));
      xExportCell price = Number(process.child("pricebuildup"), "sellingprice");
      if (price.number) price.format = "#,##0.00";
      row[after + 1] = price;
      sheet.rows.push_back(std::move(row));
    }
  }
  return sheet;
}

namespace {

/// A sheet name from a tag: without the characters sheet names may not hold,
/// at most 31 characters, unique without letter case.
std::string SheetName(const std::string& tag, int number, std::vector<std::string>& used) {
  std::string name;
  for (const char c : tag)
    if (std::string("[]:*?/\\").find(c) == std::string::npos) name += c;
  name = TrimmedText(name);
  while (!name.empty() && name.front() == '\'') name.erase(0, 1);
  while (!name.empty() && name.back() == '\'') name.pop_back();
  if (name.empty()) name = "Item " + std::to_string(number);
  const auto fit = [](std::string s, std::size_t size) {
    // Cut at a character boundary of UTF-8.
    if (s.size() <= size) return s;
    std::size_t end = size;
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
    return s.substr(0, end);
  };
  std::string candidate = fit(name, 31);
  for (int n = 2; std::find(used.begin(), used.end(), LowerText(candidate)) != used.end(); ++n) {
    const std::string suffix = " (" + std::to_string(n) + ")";
    candidate = fit(name, 31 - suffix.size()) + suffix;
  }
  used.push_back(LowerText(candidate));
  return candidate;
}

class xDataSheetBuilder {
 public:
  xDataSheetBuilder(pugi::xml_node item, const xPageArgs& args, const xSpecSheet& fields)
      : item_(item), process_(item.child("process")), args_(args), fields_(fields),
        conditions_(Conditions(process_)) {}

  xExportSheet Build(const std::string& name) {
    sheet_.name = name;
    sheet_.frozenColumns = 2;
    Row({Bold("Tag"), Text(""), Text(ReadChildText(item_, "tag"))});
    Row({Bold("Description"), Text(""), Text(ReadChildText(item_, "description"))});
    ServiceConditions();
    BodyAndBonnet();
    TrimSection();
    ActuatorSection();
    Section("Positioner and Accessories");
    for (const char* tab : {"Positioner", "Downstream Devices", "Other"}) SpecFields(tab);
    return std::move(sheet_);
  }

 private:
  void Row(Cells cells) { sheet_.rows.push_back(std::move(cells)); }
  void Section(const std::string& title) {
    Row({});
    Row({Bold(title)});
    sectionStart_ = sheet_.rows.size();
  }
  void Line(const std::string& label, const std::string& unit, const std::string& value) {
    Row({Text(label), Text(unit), Text(value)});
  }
  /// One value per condition.
  void PerCondition(const std::string& label, const std::string& unit, const char* section,
                    const char* name) {
    Cells row = {Text(label), Text(unit)};
    bool any = false;
    for (const pugi::xml_node c : conditions_) {
      row.push_back(Number(*section ? c.child(section) : c, name));
      any = any || row.back().number || !row.back().text.empty();
    }
    if (any) Row(std::move(row));
  }
  void SpecFields(const char* caption) {
    for (const xSpecTab& tab : fields_.tabs) {
      if (tab.caption != caption) continue;
      const pugi::xml_node specsheet = process_.child("specsheet");
      for (const xSpecField& field : tab.fields) {
        const std::string value =
            specsheet.child(("item" + std::to_string(field.number)).c_str()).text().as_string();
        // A field the section shows already from the item gets the sheet's text only when
        // the item holds none.
        Cells* same = nullptr;
        for (std::size_t r = sectionStart_; r < sheet_.rows.size(); ++r)
          if (!sheet_.rows[r].empty() && LowerText(sheet_.rows[r][0].text) == LowerText(field.label))
            same = &sheet_.rows[r];
        if (!same) Line(field.label, "", value);
        else if (same->size() > 2 && (*same)[2].text.empty() && !(*same)[2].number) (*same)[2] = Text(value);
      }
    }
  }

  void ServiceConditions() {
    Section("Service Conditions");
    const std::string phase = Phase(process_);
    const pugi::xml_node fluid = process_.child("fluid");
    Line("Phase", "", phase);
    if (phase != "Gas") Line("Liquid", "", ReadChildText(fluid.child("liquid"), "name"));
    if (phase != "Liquid") Line("Gas", "", ReadChildText(fluid.child("gas"), "name"));
    Cells titles = {Text("Condition"), Text("")};
    for (const pugi::xml_node c : conditions_) titles.push_back(Bold(ReadChildText(c, "title")));
    Row(std::move(titles));
    const std::string p = Unit(process_, "pressure");
    const std::string rho = Unit(process_, "rho"), nu = Unit(process_, "nu");
    PerCondition("Inlet Pressure", p, "", "p1");
    PerCondition("Outlet Pressure", p, "", "pout");
    PerCondition("Inlet Temperature", Unit(process_, "temp"), "", "temp");
    if (phase != "Gas") {
      PerCondition("Liquid Flow Rate", FlowUnit(process_, false), "liquid", "flow");
      PerCondition("Liquid Density", rho, "liquid", "rho");
      PerCondition("Liquid Kinematic Viscosity", nu, "liquid", "nu");
      PerCondition("Vapour Pressure", p, "liquid", "vp");
    }
    if (phase != "Liquid") {
      PerCondition("Gas Flow Rate", FlowUnit(process_, true), "gas", "flow");
      PerCondition("Compressibility", "", "gas", "z");
      PerCondition("Gas Density", rho, "gas", "rho");
      PerCondition("Gas Kinematic Viscosity", nu, "gas", "nu");
    }
    PerCondition("Required Flow Coefficient", Unit(process_, "vc"), "", "vc");
    PerCondition("Valve Opening", "%", "", "percentopen");
    PerCondition("Predicted Noise", "dBA", "", "noise");
    PerCondition("Outlet Velocity", Unit(process_, "velocity"), "", "velocity");
    Line("Allowable Noise", "dBA", ReadChildText(process_, "maxnoise"));
  }

  void BodyAndBonnet() {
    Section("Valve Body and Bonnet");
    const pugi::xml_node valve = process_.child("valve");
    Line("Valve Type", "", ReadChildText(process_, "vlvtype"));
    Line("Valve Model", "", ReadChildText(valve, "name"));
    Line("Valve Size", "", ReadChildText(valve, "size"));
    Line("Pressure Rating", "", ReadChildText(process_, "prating"));
    Line("Body Material", "", ReadChildText(process_, "bodymaterial"));
    Line("Pipe In", "", ReadChildText(process_, "pipein") + " " + ReadChildText(process_, "schedulein"));
    Line("Pipe Out", "", ReadChildText(process_, "pipeout") + " " + ReadChildText(process_, "scheduleout"));
    Row({Text("Rated Flow Coefficient"), Text(Unit(process_, "vc")), Number(valve, "vc")});
    SpecFields("Body");
    SpecFields("Bonnet");
  }

  void TrimSection() {
    Section("Trim");
    Line("Trim Type", "", ReadChildText(process_, "trim"));
    Line("Characteristic", "", ReadChildText(process_, "flowchar"));
    Line("Flow Direction", "", ReadChildText(process_, "flowdirn"));
    SpecFields("Trim");
  }

  void ActuatorSection() {
    Section("Actuator");
    const pugi::xml_node actuator = process_.child("actuator");
    Line("Actuator Model", "", ReadChildText(actuator, "model"));
    Row({Text("Air Supply"), Text(Unit(process_, "airsupply")), Number(actuator, "psupply")});
    Line("Fail Action", "", ReadChildText(actuator, "failaction"));
    Line("Shut Off", "", ReadChildText(actuator, "shutoff"));
    SpecFields("Actuator");
  }

  pugi::xml_node item_, process_;
  const xPageArgs& args_;
  const xSpecSheet& fields_;
  std::vector<pugi::xml_node> conditions_;
  xExportSheet sheet_;
  std::size_t sectionStart_ = 0;
};

/// Characters as a reader counts them: UTF-8 continuation bytes do not count.
std::size_t VisibleLength(const std::string& s) {
  return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::string Shown(const xExportCell& cell) {
  if (!cell.number) return cell.text;
  char buffer[64];
  const std::size_t point = cell.format.find('.');
  const int decimals = point == std::string::npos ? 0 : static_cast<int>(cell.format.size() - point - 1);
  std::snprintf(buffer, sizeof buffer, "%.*f", std::min(decimals, 15), *cell.number);
  return buffer;
}

void WriteXlsxFile(const std::vector<xExportSheet>& sheets, const std::string& path) {
  lxw_workbook* book = workbook_new(path.c_str());
  if (!book) throw xError("Error writing file " + path + ".");
  std::map<std::pair<std::string, bool>, lxw_format*> formats;
  const auto format = [&](const xExportCell& cell) -> lxw_format* {
    if (cell.format.empty() && !cell.bold) return nullptr;
    lxw_format*& f = formats[{cell.format, cell.bold}];
    if (!f) {
      f = workbook_add_format(book);
      if (!cell.format.empty()) format_set_num_format(f, cell.format.c_str());
      if (cell.bold) format_set_bold(f);
    }
    return f;
  };
  for (const xExportSheet& sheet : sheets) {
    lxw_worksheet* ws = workbook_add_worksheet(book, sheet.name.c_str());
    if (!ws) {
      workbook_close(book);
      throw xError("Error writing file " + path + ": the sheet name " + sheet.name + " is refused.");
    }
    std::vector<std::size_t> widths;
    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
      const Cells& row = sheet.rows[r];
      if (widths.size() < row.size()) widths.resize(row.size(), 0);
      for (std::size_t c = 0; c < row.size(); ++c) {
        const xExportCell& cell = row[c];
        const auto rr = static_cast<lxw_row_t>(r);
        const auto cc = static_cast<lxw_col_t>(c);
        if (cell.number) worksheet_write_number(ws, rr, cc, *cell.number, format(cell));
        else if (!cell.text.empty()) worksheet_write_string(ws, rr, cc, cell.text.c_str(), format(cell));
        widths[c] = std::max(widths[c], VisibleLength(Shown(cell)));
      }
    }
    for (std::size_t c = 0; c < widths.size(); ++c)
      worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                           static_cast<double>(std::clamp<std::size_t>(widths[c] + 2, 8, 60)), nullptr);
    if (sheet.frozenRows || sheet.frozenColumns)
      worksheet_freeze_panes(ws, static_cast<lxw_row_t>(sheet.frozenRows),
                             static_cast<lxw_col_t>(sheet.frozenColumns));
  }
  const lxw_error error = workbook_close(book);
  if (error != LXW_NO_ERROR)
    throw xError("Error writing file " + path + ": " + lxw_strerror(error) + ".");
}

std::string CsvText(const xExportSheet& sheet) {
  std::string out = "\xEF\xBB\xBF";
  for (const Cells& row : sheet.rows) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c) line += ',';
      // The full value, so that the duty reads back as it is stored.
      line += row[c].number ? FloatToTextC(*row[c].number) : CsvField(row[c].text);
    }
    out += line + "\r\n";
  }
  return out;
}

}  // namespace

std::vector<xExportSheet> QuoteSheets(const std::vector<pugi::xml_node>& items, const xPageArgs& args) {
  std::vector<xExportSheet> sheets = {DutiesSheet(items, args)};
  const xSpecSheet fields = LoadSpecFields(*args.DBConnection);
  std::vector<std::string> used = {"duties"};
  int number = 0;
  for (const pugi::xml_node item : items) {
    const std::string name = SheetName(ReadChildText(item, "tag"), ++number, used);
    sheets.push_back(xDataSheetBuilder(item, args, fields).Build(name));
  }
  return sheets;
}

void WriteSpreadsheet(const std::vector<xExportSheet>& sheets, const std::filesystem::path& file) {
  const std::string ext = LowerText(file.extension().string());
  if (ext == ".csv") {
    WriteFileAtomic(file, sheets.empty() ? std::string() : CsvText(sheets.front()));
    return;
  }
  if (ext != ".xlsx")
    throw xError("Not a spreadsheet: " + file.string() + " (the export writes .xlsx or .csv).");
  // The library writes a file of its own; it is then put in place as every save is.
  std::string temporary = (std::filesystem::temp_directory_path() / "dorvik-export-XXXXXX").string();
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) throw xError("Error writing file " + file.string() + ": no temporary file.");
  ::close(fd);
  try {
    WriteXlsxFile(sheets, temporary);
    std::FILE* in = std::fopen(temporary.c_str(), "rb");
    std::string bytes;
    if (in) {
      char buffer[65536];
      for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) bytes.append(buffer, n);
      std::fclose(in);
    }
    std::remove(temporary.c_str());
    if (bytes.empty()) throw xError("Error writing file " + file.string() + ".");
    WriteFileAtomic(file, bytes);
  } catch (...) {
    std::remove(temporary.c_str());
    throw;
  }
}

void ExportQuoteItems(const std::vector<pugi::xml_node>& items, const xPageArgs& args,
                      const std::filesystem::path& file) {
  const std::string ext = LowerText(file.extension().string());
  WriteSpreadsheet(ext == ".csv" ? std::vector<xExportSheet>{DutiesSheet(items, args)}
                                 : QuoteSheets(items, args),
                   file);
}
