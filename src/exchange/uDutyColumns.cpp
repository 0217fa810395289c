#include "exchange/uDutyColumns.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace {

struct xFieldName {
  const char* name;
  xDutyField field;
};

const xFieldName kFields[] = {
    {DutyHeader::Tag, xDutyField::Tag},
    {DutyHeader::Phase, xDutyField::Phase},
    {DutyHeader::Fluid, xDutyField::Fluid},
    {DutyHeader::Gas, xDutyField::Gas},
    {DutyHeader::Saturated, xDutyField::Saturated},
    {DutyHeader::Description, xDutyField::Description},
    {DutyHeader::Condition, xDutyField::Condition},
    {DutyHeader::LineSize, xDutyField::LineSize},
    {DutyHeader::PipeIn, xDutyField::PipeIn},
    {DutyHeader::PipeOut, xDutyField::PipeOut},
    {DutyHeader::Schedule, xDutyField::Schedule},
    {DutyHeader::MaxNoise, xDutyField::MaxNoise},
    {DutyHeader::ValveType, xDutyField::ValveType},
    {DutyHeader::Trim, xDutyField::Trim},
    {DutyHeader::Characteristic, xDutyField::Characteristic},
    {DutyHeader::BodyMaterial, xDutyField::BodyMaterial},
    {DutyHeader::P1, xDutyField::P1},
    {DutyHeader::P2, xDutyField::P2},
    {DutyHeader::T, xDutyField::T},
    {DutyHeader::Q, xDutyField::Q},
    {DutyHeader::GasQ, xDutyField::GasQ},
};

bool Quantity(xDutyField f) {
  return f == xDutyField::P1 || f == xDutyField::P2 || f == xDutyField::T ||
         f == xDutyField::Q || f == xDutyField::GasQ;
}

/// Several columns of a quantity may stand in different units; the others once only.
bool Repeatable(xDutyField f) { return Quantity(f) || f == xDutyField::Result; }

/// The unit names a quantity's brackets may hold, and what the error calls them.
std::vector<std::string> UnitsOf(xDutyField f, const xUnits& units, std::string& kind) {
  std::vector<std::string> list;
  if (f == xDutyField::P1 || f == xDutyField::P2) {
    kind = "pressure unit";
    units.Pressure->getList(list);
  } else if (f == xDutyField::T) {
    kind = "temperature unit";
    units.Temp->getList(list);
  } else if (f == xDutyField::Q) {
    kind = "flow unit";
    std::vector<std::string> gas;
    units.Flow->getList(list, true);
    units.Flow->getList(gas, false);
    for (const std::string& g : gas)
      if (std::find(list.begin(), list.end(), g) == list.end()) list.push_back(g);
  } else if (f == xDutyField::GasQ) {
    kind = "gas flow unit";
    units.Flow->getList(list, false);
  } else if (f == xDutyField::MaxNoise) {
    kind = "noise unit";
    list = {"dBA"};
  }
  return list;
}

int DigitsWritten(double value) {
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value));
  std::string text(buffer, r.ptr);
  const std::size_t e = text.find('e');
  if (e != std::string::npos) text.erase(e);
  text.erase(std::remove(text.begin(), text.end(), '.'), text.end());
  const std::size_t first = text.find_first_not_of('0');
  if (first == std::string::npos) return 1;
  text.erase(0, first);
  return static_cast<int>(text.size());
}

}  // namespace

const std::vector<std::string>& DutyResultNames() {
  static const std::vector<std::string> names = {
      "Valve Model", "Valve Size", "Rating", "Cv Required", "% Open", "Noise",
      "Velocity", "Actuator Model", "Selling Price"};
  return names;
}

std::string HeaderWithUnit(const std::string& name, const std::string& unit) {
  return unit.empty() ? name : name + " [" + unit + "]";
}

std::vector<xDutyColumn> ReadDutyHeader(const xSheet& sheet, const xUnits& units,
                                        std::vector<std::string>& errors,
                                        std::vector<std::string>& ignored) {
  std::vector<xDutyColumn> columns;
  // Fields named in the header, also those whose unit was refused.
  std::vector<xDutyField> named;
  const std::size_t width = sheet.rows.empty() ? 0 : sheet.rows[0].size();
  for (std::size_t c = 0; c < width; ++c) {
    const std::string header = TrimmedText(CellText(sheet.Cell(0, c)));
    if (header.empty()) continue;
    std::string name = header, unit;
    bool bracket = false;
    const std::size_t open = header.find('[');
    if (open != std::string::npos && header.back() == ']') {
      name = TrimmedText(header.substr(0, open));
      unit = TrimmedText(header.substr(open + 1, header.size() - open - 2));
      bracket = true;
    }
    xDutyColumn column{xDutyField::Unknown, c, header, {}};
    for (const xFieldName& f : kFields)
      if (LowerText(name) == LowerText(f.name)) column.field = f.field;
    for (const std::string& r : DutyResultNames())
      if (LowerText(name) == LowerText(r)) column.field = xDutyField::Result;
    const std::string cell = CellReference(sheet.name, 0, c);
    named.push_back(column.field);
    if (column.field == xDutyField::Unknown) {
      ignored.push_back(header);
      continue;
    }
    if (Quantity(column.field) || column.field == xDutyField::MaxNoise) {
      std::string kind;
      const std::vector<std::string> offered = UnitsOf(column.field, units, kind);
      if (!bracket && column.field != xDutyField::MaxNoise) {
        errors.push_back(cell + ": " + name + " needs its unit in square brackets (" + header + ")");
        continue;
      }
      if (bracket || column.field != xDutyField::MaxNoise) {
        const auto it = std::find_if(offered.begin(), offered.end(),
                                     [&](const std::string& u) { return LowerText(u) == LowerText(unit); });
        if (it == offered.end()) {
          errors.push_back(cell + ": '" + unit + "' is not a " + kind + " (" + header + ")");
          continue;
        }
        column.unit = *it;
      }
    } else if (bracket && column.field != xDutyField::Result) {
      errors.push_back(cell + ": " + name + " takes no unit (" + header + ")");
      continue;
    }
    const auto same = std::find_if(columns.begin(), columns.end(), [&](const xDutyColumn& o) {
      return o.field == column.field && (!Repeatable(o.field) || o.unit == column.unit) &&
             (o.field != xDutyField::Result || LowerText(o.header) == LowerText(column.header));
    });
    if (same != columns.end()) {
      errors.push_back(cell + ": a second column " + header + " beside " +
                       ColumnLetters(same->column) + "1 (" + header + ")");
      continue;
    }
    columns.push_back(column);
  }
  const std::pair<xDutyField, const char*> required[] = {
      {xDutyField::Tag, "Tag"},       {xDutyField::Phase, "Phase"}, {xDutyField::Fluid, "Fluid"},
      {xDutyField::P1, "P1 [unit]"},  {xDutyField::P2, "P2 [unit]"}, {xDutyField::T, "T [unit]"},
      {xDutyField::Q, "Q [unit]"}};
  for (const auto& [field, label] : required) {
    const bool present = std::find(named.begin(), named.end(), field) != named.end();
    if (!present)
      errors.push_back(RowReference(sheet.name, 0) + ": the required column " + label + " is missing");
  }
  return columns;
}

int FiguresOfCell(const xSheetCell& cell, double value) {
  int figures = DigitsWritten(value);
  if (cell.decimals >= 0 && value != 0) {
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    figures = cell.decimals + magnitude + 1;
  }
  return std::clamp(figures, 3, 5);
}

std::optional<double> CellNumber(const xSheet& sheet, const xSheetCell& cell) {
  if (cell.number) return std::isfinite(*cell.number) ? cell.number : std::nullopt;
  std::string text = TrimmedText(cell.text);
  if (text.empty()) return std::nullopt;
  const char wrong = sheet.decimalComma ? '.' : ',';
  if (text.find(wrong) != std::string::npos) return std::nullopt;
  if (sheet.decimalComma) std::replace(text.begin(), text.end(), ',', '.');
  if (text.front() == '+') text.erase(0, 1);
  if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '-' || text.front() == '.'))
    return std::nullopt;
  double value = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::string CellText(const xSheetCell& cell) {
  if (!cell.number) return cell.text;
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, *cell.number);
  return std::string(buffer, r.ptr);
}
