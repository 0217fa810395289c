#include "exchange/uDutyItems.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

#include "item/uItemDocument.h"
#include "item/uPageManagement.h"
#include "platform/uNumberFormat.h"
#include "reference/uDatabase.h"
#include "wizard/uAnalysisTypePage.h"
#include "wizard/uProcessPage.h"
#include "wizard/uValveSpecsPage.h"

namespace {

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

bool ReadNumber(const std::string& text, double& value) {
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && r.ec == std::errc() && r.ptr == text.data() + text.size() && value >= 0;
}

/// Inches written as 1½, 1-1/2, 1 1/2, 1.5 or 3/4; -1 when not such a text.
double Inches(std::string text) {
  ReplaceAll(text, "\xC2\xBD", " 1/2");
  ReplaceAll(text, "\xC2\xBC", " 1/4");
  ReplaceAll(text, "\xC2\xBE", " 3/4");
  std::replace(text.begin(), text.end(), '-', ' ');
  std::istringstream parts(text);
  std::string part;
  double total = 0;
  int count = 0;
  while (parts >> part) {
    double value = 0;
    const std::size_t slash = part.find('/');
    if (slash != std::string::npos) {
      double a = 0, b = 0;
      if (!ReadNumber(part.substr(0, slash), a) || !ReadNumber(part.substr(slash + 1), b) || b == 0)
        return -1;
      value = a / b;
    } else if (!ReadNumber(part, value)) {
      return -1;
    }
    total += value;
    ++count;
  }
  return count == 0 ? -1 : total;
}

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

/// A schedule as the sheet names it: "Sched 40", "SCH 40", "40", "std".
std::string ScheduleKey(std::string text) {
  text = LowerText(TrimmedText(text));
  for (const char* prefix : {"schedule", "sched", "sch"})
    if (text.rfind(prefix, 0) == 0) {
      text = TrimmedText(text.substr(std::string(prefix).size()));
      break;
    }
  return text;
}

std::string FindSchedule(const std::vector<std::string>& schedules, const std::string& text) {
  for (const std::string& s : schedules)
    if (ScheduleKey(s) == ScheduleKey(text)) return s;
  return {};
}

/// The catalogue's name of a recommended trim.
std::string CatalogueTrim(const std::string& recommended) {
  if (recommended == "CC") return "Cav Control";
  if (recommended == "ED") return "ED Disk Stack";
  return recommended;
}

int FindText(const xChoiceList& list, const std::string& text) {
  for (std::size_t i = 0; i < list.Items.size(); ++i)
    if (LowerText(list.Items[i]) == LowerText(text)) return static_cast<int>(i);
  return -1;
}

xProcessKind KindOf(const std::string& phase) {
  return phase == "Gas" ? xProcessKind::Gas : phase == "Liquid" ? xProcessKind::Liquid : xProcessKind::TwoPhase;
}

int RowOfKind(const xProcessDetails& d, xRowKind kind) {
  for (const xProcessRow& row : d.Rows())
    if (row.kind == kind) return row.row;
  return -1;
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts)
    if (!p.empty()) out += (out.empty() ? "" : ", ") + p;
  return out;
}

std::string Shown(pugi::xml_node parent, const char* name, const std::string& label,
                  const std::string& unit) {
  const std::string value = ReadChildDisplay(parent, name);
  if (value.empty()) return {};
  return label + " " + value + (unit.empty() ? "" : " " + unit);
}

}  // namespace

std::string xDutyTag::Text(xDutyField field) const {
  const auto it = texts.find(field);
  return it == texts.end() ? std::string() : it->second.text;
}

std::vector<xPipeSize> ReadPipeSizes(const xDBConnection& db) {
  xQuery query(db, "select Display, Nominal from Pipe_Sizes order by Nominal ;");
  query.Open();
  std::vector<xPipeSize> sizes;
  for (; !query.Eof(); query.Next()) {
    xPipeSize size;
    size.display = query.FieldByName("Display").AsString();
    size.mm = query.FieldByName("Nominal").AsFloat();
    const std::size_t mark = size.display.find('"');
    size.inches = mark == std::string::npos ? -1 : Inches(size.display.substr(0, mark));
    sizes.push_back(size);
  }
  return sizes;
}

std::string MatchPipeSize(const std::vector<xPipeSize>& sizes, const std::string& text) {
  const std::string t = LowerText(TrimmedText(text));
  for (const xPipeSize& s : sizes)
    if (LowerText(s.display) == t) return s.display;
  double mm = -1, inches = -1;
  if (t.rfind("dn", 0) == 0) {
    if (!ReadNumber(TrimmedText(t.substr(2)), mm)) mm = -1;
  } else if (EndsWith(t, "mm")) {
    if (!ReadNumber(TrimmedText(t.substr(0, t.size() - 2)), mm)) mm = -1;
  } else {
    for (const char* mark : {"\"", "''", "inches", "inch", "in"})
      if (EndsWith(t, mark)) {
        inches = Inches(t.substr(0, t.size() - std::string(mark).size()));
        break;
      }
  }
  for (const xPipeSize& s : sizes) {
    if (mm > 0 && std::fabs(s.mm - mm) < 1e-9) return s.display;
    if (inches > 0 && std::fabs(s.inches - inches) < 1e-9) return s.display;
  }
  return {};
}

xDutyItemBuilder::xDutyItemBuilder(const xSheet& sheet, const xPageArgs& args)
    : sheet_(sheet), args_(args) {
  if (!sheet.rows.empty())
    for (std::size_t c = 0; c < sheet.rows[0].size(); ++c)
      headers_[c] = TrimmedText(CellText(sheet.rows[0][c]));
}

std::string xDutyItemBuilder::Cell(std::size_t row, std::size_t column, const std::string& text) const {
  const auto it = headers_.find(column);
  return CellReference(sheet_.name, row, column) + ": " + text + " (" +
         (it == headers_.end() ? std::string() : it->second) + ")";
}

xImportedItem xDutyItemBuilder::Build(const xDutyTag& tag, pugi::xml_node item,
                                      std::vector<std::string>& errors) {
  xPageArgs args = args_;
  args.Item = item;
  WriteText(FindOrAddChild(item, "tag"), tag.tag);
  WriteText(FindOrAddChild(item, "description"), tag.Text(xDutyField::Description));
  xPageManagement management(item, nullptr);
  args.Management = &management;

  // The analysis type page: the phase and the number of conditions.
  xAnalysisTypeInput analysis = LoadAnalysisType(args);
  analysis.Phase = tag.phase;
  analysis.Conditions = static_cast<int>(tag.conditions.size());
  analysis.RemovalAgreed = true;
  SaveAnalysisType(args, analysis);

  // The units of the first condition are the item's; the process page reads them.
  const pugi::xml_node process = item.child("process");
  const pugi::xml_node units = FindOrAddChild(process, "units");
  const xDutyCondition& first = tag.conditions.front();
  const std::string pressure = first.p1->unit;
  WriteText(FindOrAddChild(units, "pressure"), pressure);
  WriteText(FindOrAddChild(units, "temp"), first.t->unit);
  const xProcessKind kind = KindOf(tag.phase);
  const pugi::xml_node flow = FindOrAddChild(units, "flow");
  WriteText(FindOrAddChild(flow, kind == xProcessKind::Gas ? "gas" : "liquid"), first.q->unit);
  if (kind == xProcessKind::TwoPhase) WriteText(FindOrAddChild(flow, "gas"), first.gasq->unit);

  xProcessDetails page(args, kind);
  // The page has chosen its default fluids already; another is chosen as the user would.
  if (kind == xProcessKind::Gas) {
    if (page.Gas.Selected != tag.fluid) page.ChangeFluid(true, tag.fluid);
  } else {
    if (page.Liquid.Selected != tag.fluid) page.ChangeFluid(false, tag.fluid);
    if (kind == xProcessKind::TwoPhase && page.Gas.Selected != tag.gas) page.ChangeFluid(true, tag.gas);
  }
  const std::string in = !tag.pipeIn.empty() ? tag.pipeIn : tag.lineSize;
  const std::string out = !tag.pipeOut.empty() ? tag.pipeOut : tag.lineSize;
  // A new inlet size sets the outlet to the same size.
  if (!in.empty()) page.ChangePipeInSize(in);
  if (!out.empty() && out != page.PipeOut.Size) page.ChangePipeOutSize(out);
  const auto schedule = tag.texts.find(xDutyField::Schedule);
  if (schedule != tag.texts.end()) {
    const xDutyText& s = schedule->second;
    const std::string inSchedule = FindSchedule(page.PipeIn.Schedules, s.text);
    const std::string outSchedule = FindSchedule(page.PipeOut.Schedules, s.text);
    if (inSchedule.empty() || outSchedule.empty())
      errors.push_back(Cell(s.row, s.column, "'" + s.text + "' is not a schedule of the pipe " +
                                                 (inSchedule.empty() ? page.PipeIn.Size : page.PipeOut.Size)));
    else {
      page.ChangePipeInSchedule(inSchedule);
      page.ChangePipeOutSchedule(outSchedule);
    }
  }

  const int liquidFlow = RowOfKind(page, xRowKind::LiquidFlow);
  const int gasFlow = RowOfKind(page, xRowKind::GasFlow);
  for (std::size_t i = 0; i < tag.conditions.size(); ++i) {
    const xDutyCondition& c = tag.conditions[i];
    const int column = static_cast<int>(i);
    if (!c.title.empty()) page.Columns[i].title = c.title;
    const auto set = [&](int row, const xDutyValue& v, double value) {
      xProcessValue& cell = page.Cell(row, column);
      cell.val = value;
      cell.sigfig = v.figures;
      cell.set = true;
    };
    set(1, *c.p1, c.p1->value);
    // An outlet pressure in another column's unit is taken into the item's.
    set(2, *c.p2, args.Units.Pressure->convert(c.p2->unit, pressure, c.p2->value));
    set(3, *c.t, c.t->value);
    set(kind == xProcessKind::Gas ? gasFlow : liquidFlow, *c.q, c.q->value);
    if (kind == xProcessKind::TwoPhase) set(gasFlow, *c.gasq, c.gasq->value);
  }
  if (tag.maxNoise) page.MaxNoise = {tag.maxNoise->value, tag.maxNoise->figures, true, true};
  if (tag.saturated) page.SetSaturated(true);
  page.ComputeProperties();
  if (const std::optional<xProcessRefusal> refusal = page.CheckNext()) {
    const xDutyCondition& c = tag.conditions[static_cast<std::size_t>(std::max(0, refusal->column))];
    const xDutyValue* at = &*c.p1;
    if (refusal->message == kTemperatureAboveZero) at = &*c.t;
    else if (refusal->row == 2) at = &*c.p2;
    else if (refusal->row == gasFlow && kind == xProcessKind::TwoPhase) at = &*c.gasq;
    else if (refusal->row == liquidFlow || refusal->row == gasFlow) at = &*c.q;
    errors.push_back(Cell(at->row, at->column, refusal->message));
  }
  page.SaveData();

  // The valve specification page: the recommendation unless the sheet chose.
  xValveSpecsPage spec(args);
  spec.Load();
  const auto choose = [&](xDutyField field, const xChoiceList& list, const std::string& proposed,
                          const char* what) {
    const auto given = tag.texts.find(field);
    if (given == tag.texts.end()) return std::max(0, FindText(list, proposed));
    const int index = FindText(list, given->second.text);
    if (index < 0)
      errors.push_back(Cell(given->second.row, given->second.column,
                            "'" + given->second.text + "' is not a " + what + " offered for a " +
                                LowerText(tag.phase) + " duty" +
                                (field == xDutyField::ValveType ? "" : " with this valve type")));
    return std::max(0, index);
  };
  if (!spec.Types.Items.empty()) {
    spec.SelectType(choose(xDutyField::ValveType, spec.Types, spec.Recommendation.vlvtype, "valve type"));
    if (!spec.Trims.Items.empty())
      spec.SelectTrim(choose(xDutyField::Trim, spec.Trims, CatalogueTrim(spec.Recommendation.vlvtrim), "trim"));
    const auto characteristic = tag.texts.find(xDutyField::Characteristic);
    if (characteristic != tag.texts.end()) {
      // The characteristic may come with another flow direction of the trim.
      bool found = false;
      for (std::size_t d = 0; d < spec.FlowDirns.Items.size() && !found; ++d) {
        spec.SelectFlowDirn(static_cast<int>(d));
        const int index = FindText(spec.Characteristics, characteristic->second.text);
        if (index >= 0) {
          spec.SelectCharacteristic(index);
          found = true;
        }
      }
      if (!found) {
        const xDutyText& t = characteristic->second;
        errors.push_back(Cell(t.row, t.column, "'" + t.text + "' is not a characteristic offered for a " +
                                                   LowerText(tag.phase) + " duty with this valve type and trim"));
      }
    }
  }
  const auto material = tag.texts.find(xDutyField::BodyMaterial);
  if (material != tag.texts.end()) {
    const int index = FindText(spec.Materials, material->second.text);
    if (index < 0)
      errors.push_back(Cell(material->second.row, material->second.column,
                            "'" + material->second.text + "' is not a body material"));
    else
      spec.SelectMaterial(index);
  }
  spec.SaveData();

  xImportedItem shown;
  shown.tag = tag.tag;
  shown.description = tag.Text(xDutyField::Description);
  shown.phase = tag.phase;
  shown.fluid = kind == xProcessKind::TwoPhase ? tag.fluid + " / " + tag.gas : tag.fluid;
  shown.pipe = ReadChildText(process, "pipeout") + " " + ReadChildText(process, "scheduleout");
  shown.valveType = ReadChildText(process, "vlvtype");
  shown.trim = ReadChildText(process, "trim");
  shown.characteristic = ReadChildText(process, "flowchar");
  shown.rating = ReadChildText(process, "prating");
  shown.bodyMaterial = ReadChildText(process, "bodymaterial");
  const std::string rho = ReadChildText(units, "rho");
  std::size_t i = 0;
  for (pugi::xml_node c : process.child("conditions").children("condition")) {
    const xDutyCondition& read = tag.conditions[i++];
    const pugi::xml_node liquid = c.child("liquid"), gas = c.child("gas");
    std::vector<std::string> parts = {
        Shown(c, "p1", "P1", pressure), Shown(c, "pout", "P2", pressure),
        Shown(c, "temp", "T", read.t->unit)};
    if (kind != xProcessKind::Gas) {
      parts.push_back(Shown(liquid, "flow", "Q", read.q->unit));
      parts.push_back(Shown(liquid, "rho", "density", rho));
      parts.push_back(ReadChildText(liquid, "state"));
    }
    if (kind != xProcessKind::Liquid) {
      parts.push_back(Shown(gas, "flow", kind == xProcessKind::Gas ? "Q" : "Gas Q",
                            kind == xProcessKind::Gas ? read.q->unit : read.gasq->unit));
      parts.push_back(Shown(gas, "z", "Z", ""));
      parts.push_back(Shown(gas, "rho", "density", rho));
      parts.push_back(ReadChildText(gas, "state"));
    }
    shown.conditions.push_back(ReadChildText(c, "title") + ": " + Joined(parts));
  }
  return shown;
}
