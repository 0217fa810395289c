#include "exchange/uDutyImport.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "exchange/uCsvFile.h"
#include "exchange/uDutyColumns.h"
#include "exchange/uDutyItems.h"
#include "exchange/uXlsxReader.h"
#include "item/uItemDocument.h"
#include "platform/uErrors.h"
#include "platform/uXmlFile.h"
#include "reference/uDatabase.h"
#include "sizing/uSizingChecks.h"

namespace {

std::string Extension(const std::filesystem::path& file) { return LowerText(file.extension().string()); }

std::vector<std::string> Names(const xDBConnection& db, const char* sql) {
  xQuery query(db, sql);
  query.Open();
  std::vector<std::string> out;
  for (; !query.Eof(); query.Next()) out.push_back(query.FieldByName("Name").AsString());
  return out;
}

/// The entry of `names` equal to `text` without letter case, or "".
std::string Listed(const std::vector<std::string>& names, const std::string& text) {
  for (const std::string& n : names)
    if (LowerText(n) == LowerText(text)) return n;
  return {};
}

class xDutyReader {
 public:
  xDutyReader(const xSheet& sheet, const xPageArgs& args, xDutyImport& result)
      : sheet_(sheet), args_(args), result_(result) {
    liquids_ = Names(*args.DBConnection, "select Name from Liquid order by Name ;");
    gases_ = Names(*args.DBConnection, "select Name from Gas order by Name ;");
    args.Units.Flow->getList(liquidFlows_, true);
    args.Units.Flow->getList(gasFlows_, false);
    pipes_ = ReadPipeSizes(*args.DBConnection);
  }

  std::vector<xDutyTag> Read() {
    columns_ = ReadDutyHeader(sheet_, args_.Units, result_.errors, result_.ignored);
    std::vector<xDutyTag> tags;
    std::map<std::string, std::size_t> byTag;
    for (std::size_t r = 1; r < sheet_.rows.size(); ++r) {
      if (RowEmpty(r)) continue;
      const xDutyColumn* tagColumn = Column(xDutyField::Tag);
      if (!tagColumn) break;  // reported with the header
      const std::string tag = TrimmedText(CellText(sheet_.Cell(r, tagColumn->column)));
      if (tag.empty()) {
        Error(r, *tagColumn, "no tag for this condition");
        continue;
      }
      auto [it, added] = byTag.try_emplace(tag, tags.size());
      if (added) {
        tags.emplace_back();
        tags.back().tag = tag;
      }
      xDutyTag& item = tags[it->second];
      if (item.conditions.size() == kMaxItemConditions) {
        Error(r, *tagColumn, "tag " + tag + " has more than nine conditions");
        item.failed = true;
      }
      ReadRow(r, item);
    }
    return tags;
  }

 private:
  bool RowEmpty(std::size_t r) const {
    if (r >= sheet_.rows.size()) return true;
    for (const xSheetCell& c : sheet_.rows[r])
      if (!c.Empty()) return false;
    return true;
  }

  const xDutyColumn* Column(xDutyField field) const {
    for (const xDutyColumn& c : columns_)
      if (c.field == field) return &c;
    return nullptr;
  }

  void Error(std::size_t row, const xDutyColumn& column, const std::string& text) {
    result_.errors.push_back(CellReference(sheet_.name, row, column.column) + ": " + text + " (" +
                             column.header + ")");
  }

  /// A text of the item: the first row that gives it decides, later rows must agree.
  void ItemText(std::size_t r, xDutyField field, xDutyTag& item) {
    const xDutyColumn* column = Column(field);
    if (!column) return;
    const std::string text = TrimmedText(CellText(sheet_.Cell(r, column->column)));
    if (text.empty()) return;
    auto [it, added] = item.texts.try_emplace(field, xDutyText{text, r, column->column});
    if (!added && LowerText(it->second.text) != LowerText(text)) {
      Error(r, *column, "'" + text + "' differs from '" + it->second.text + "' in " +
                            CellReference(sheet_.name, it->second.row, it->second.column) +
                            " for the same tag");
      item.failed = true;
    }
  }

  /// The one number a row gives for a quantity, from whichever of its columns is filled.
  std::optional<xDutyValue> Quantity(std::size_t r, xDutyField field, const char* what,
                                     bool required, xDutyTag& item) {
    std::vector<const xDutyColumn*> filled;
    const xDutyColumn* first = nullptr;
    for (const xDutyColumn& c : columns_) {
      if (c.field != field) continue;
      if (!first) first = &c;
      if (!sheet_.Cell(r, c.column).Empty()) filled.push_back(&c);
    }
    if (!first) {
      // A missing or refused column has been reported with the header.
      if (required) item.failed = true;
      return std::nullopt;
    }
    if (filled.empty()) {
      if (required) {
        std::string headers;
        for (const xDutyColumn& c : columns_)
          if (c.field == field) headers += (headers.empty() ? "" : ", ") + c.header;
        result_.errors.push_back(CellReference(sheet_.name, r, first->column) + ": no " + what +
                                 " in this row (" + headers + ")");
        item.failed = true;
      }
      return std::nullopt;
    }
    bool ok = true;
    for (std::size_t k = 1; k < filled.size(); ++k) {
      Error(r, *filled[k], std::string("a second ") + what + " in this row beside " +
                               ColumnLetters(filled[0]->column) + std::to_string(r + 1));
      ok = false;
    }
    const xSheetCell& cell = sheet_.Cell(r, filled[0]->column);
    const std::optional<double> number = CellNumber(sheet_, cell);
    if (!number) {
      Error(r, *filled[0], "'" + TrimmedText(CellText(cell)) + "' is not a number");
      ok = false;
    }
    if (!ok) {
      item.failed = true;
      return std::nullopt;
    }
    return xDutyValue{*number, FiguresOfCell(cell, *number), filled[0]->unit, r, filled[0]->column};
  }

  /// Every condition of an item gives a quantity in one unit, as the item holds one.
  void SameUnit(const xDutyTag& item, const std::optional<xDutyValue>& value, const char* what,
                std::size_t r, xDutyTag& target) {
    if (!value || item.conditions.empty()) return;
    const auto& previous = ValueOf(item.conditions.front(), what);
    if (!previous || previous->column == value->column) return;
    const xDutyColumn* column = nullptr;
    for (const xDutyColumn& c : columns_)
      if (c.column == value->column) column = &c;
    Error(r, *column, std::string("one item takes one unit: the tag's first condition gives ") +
                          what + " in " + previous->unit + " (" +
                          CellReference(sheet_.name, previous->row, previous->column) + ")");
    target.failed = true;
  }

  static const std::optional<xDutyValue>& ValueOf(const xDutyCondition& c, const std::string& what) {
    return what == "P1" ? c.p1 : what == "P2" ? c.p2 : what == "T" ? c.t : what == "flow" ? c.q : c.gasq;
  }

  void ReadRow(std::size_t r, xDutyTag& item) {
    if (item.conditions.empty()) item.firstRow = r;
    for (const xDutyField f : {xDutyField::Phase, xDutyField::Fluid, xDutyField::Gas,
                               xDutyField::Saturated, xDutyField::Description, xDutyField::LineSize, xDutyField::PipeIn,
                               xDutyField::PipeOut, xDutyField::Schedule, xDutyField::MaxNoise,
                               xDutyField::ValveType, xDutyField::Trim, xDutyField::Characteristic,
                               xDutyField::BodyMaterial})
      ItemText(r, f, item);
    if (item.conditions.empty()) CheckItemTexts(item);

    xDutyCondition condition;
    condition.row = r;
    if (const xDutyColumn* c = Column(xDutyField::Condition))
      condition.title = TrimmedText(CellText(sheet_.Cell(r, c->column)));
    condition.p1 = Quantity(r, xDutyField::P1, "P1", true, item);
    condition.p2 = Quantity(r, xDutyField::P2, "P2", true, item);
    condition.t = Quantity(r, xDutyField::T, "T", true, item);
    condition.q = Quantity(r, xDutyField::Q, "flow", true, item);
    const bool twoPhase = item.phase == "Two Phase";
    condition.gasq = Quantity(r, xDutyField::GasQ, "gas flow", twoPhase, item);
    if (!twoPhase && condition.gasq) {
      Error(r, *Column(xDutyField::GasQ), "a gas flow belongs to a two-phase duty only");
      item.failed = true;
    }
    if (condition.q && !item.phase.empty()) CheckFlowUnit(*condition.q, item, twoPhase || item.phase == "Liquid");
    SameUnit(item, condition.p1, "P1", r, item);
    SameUnit(item, condition.p2, "P2", r, item);
    SameUnit(item, condition.t, "T", r, item);
    SameUnit(item, condition.q, "flow", r, item);
    SameUnit(item, condition.gasq, "gas flow", r, item);
    if (item.conditions.size() < kMaxItemConditions) item.conditions.push_back(condition);
  }

  void CheckFlowUnit(const xDutyValue& q, xDutyTag& item, bool liquid) {
    const std::vector<std::string>& list = liquid ? liquidFlows_ : gasFlows_;
    if (std::find(list.begin(), list.end(), q.unit) != list.end()) return;
    for (const xDutyColumn& c : columns_)
      if (c.column == q.column)
        Error(q.row, c, q.unit + " is not a " + (liquid ? "liquid" : "gas") +
                            " flow unit, and the duty is " + item.phase);
    item.failed = true;
  }

  /// Phase, fluids, pipes and noise limit, checked once from the item's first row.
  void CheckItemTexts(xDutyTag& item) {
    const auto text = [&](xDutyField f) -> const xDutyText* {
      const auto it = item.texts.find(f);
      return it == item.texts.end() ? nullptr : &it->second;
    };
    const auto fail = [&](xDutyField f, const std::string& message) {
      const xDutyText* t = text(f);
      const xDutyColumn* c = Column(f);
      if (t && c) Error(t->row, *c, message);
      item.failed = true;
    };
    const xDutyText* phase = text(xDutyField::Phase);
    if (!phase) {
      if (const xDutyColumn* c = Column(xDutyField::Phase)) Error(item.firstRow, *c, "no phase");
      item.failed = true;
    } else {
      for (const char* p : {"Liquid", "Gas", "Two Phase"})
        if (LowerText(phase->text) == LowerText(p)) item.phase = p;
      if (item.phase.empty())
        fail(xDutyField::Phase, "'" + phase->text + "' is not a phase: Liquid, Gas or Two Phase");
    }
    const bool gasDuty = item.phase == "Gas";
    if (const xDutyText* fluid = text(xDutyField::Fluid)) {
      item.fluid = Listed(gasDuty ? gases_ : liquids_, fluid->text);
      if (item.fluid.empty() && !item.phase.empty())
        fail(xDutyField::Fluid, "'" + fluid->text + "' is not a reference " + (gasDuty ? "gas" : "liquid"));
    } else if (const xDutyColumn* c = Column(xDutyField::Fluid)) {
      Error(item.firstRow, *c, "no fluid");
      item.failed = true;
    }
    const xDutyText* gas = text(xDutyField::Gas);
    if (item.phase == "Two Phase") {
      if (gas) {
        item.gas = Listed(gases_, gas->text);
        if (item.gas.empty()) fail(xDutyField::Gas, "'" + gas->text + "' is not a reference gas");
      } else {
        const xDutyColumn* c = Column(xDutyField::Gas);
        if (!c) c = Column(xDutyField::Fluid);
        if (c) Error(item.firstRow, *c, "a two-phase duty needs its gas in the column Gas");
        item.failed = true;
      }
    } else if (gas && !item.phase.empty()) {
      fail(xDutyField::Gas, "a second fluid belongs to a two-phase duty only");
    }
    if (const xDutyText* saturated = text(xDutyField::Saturated)) {
      const std::string answer = LowerText(saturated->text);
      item.saturated = answer == "yes" || answer == "true" || answer == "1";
      if (!item.saturated && answer != "no" && answer != "false" && answer != "0")
        fail(xDutyField::Saturated, "'" + saturated->text + "' is neither Yes nor No");
      else if (item.saturated && !gasDuty && !item.phase.empty())
        fail(xDutyField::Saturated, "only a gas duty is saturated");
    }
    for (const xDutyField f : {xDutyField::LineSize, xDutyField::PipeIn, xDutyField::PipeOut}) {
      const xDutyText* t = text(f);
      if (!t) continue;
      const std::string size = MatchPipeSize(pipes_, t->text);
      if (size.empty()) fail(f, "'" + t->text + "' is not a pipe size");
      (f == xDutyField::LineSize ? item.lineSize : f == xDutyField::PipeIn ? item.pipeIn : item.pipeOut) = size;
    }
    if (const xDutyText* noise = text(xDutyField::MaxNoise)) {
      xSheetCell cell = sheet_.Cell(noise->row, noise->column);
      const std::optional<double> value = CellNumber(sheet_, cell);
      if (!value) fail(xDutyField::MaxNoise, "'" + noise->text + "' is not a number");
      else item.maxNoise = xDutyValue{*value, FiguresOfCell(cell, *value), "dBA", noise->row, noise->column};
    }
  }

  const xSheet& sheet_;
  const xPageArgs& args_;
  xDutyImport& result_;
  std::vector<xDutyColumn> columns_;
  std::vector<std::string> liquids_, gases_, liquidFlows_, gasFlows_;
  std::vector<xPipeSize> pipes_;
};

}  // namespace

xSheet ReadDutySheet(const std::filesystem::path& file, const std::string& sheet) {
  const std::string ext = Extension(file);
  if (ext == ".xlsx") return ReadXlsxSheet(file, sheet);
  if (ext == ".csv") {
    if (!sheet.empty()) throw xError("A CSV file holds one sheet: --sheet is for xlsx workbooks.");
    return ReadCsvFile(file);
  }
  throw xError("Not a spreadsheet: " + file.string() + " (the duty list is read from .xlsx or .csv).");
}

void ImportDuties(const xSheet& sheet, const xPageArgs& args, pugi::xml_node templateItem,
                  xDutyImport& result) {
  result.sheetName = sheet.name;
  result.items.clear();
  result.errors.clear();
  result.ignored.clear();
  result.built.reset();
  pugi::xml_node root = result.built.append_child("items");
  xDutyReader reader(sheet, args, result);
  const std::vector<xDutyTag> tags = reader.Read();
  xDutyItemBuilder builder(sheet, args);
  for (const xDutyTag& tag : tags) {
    if (tag.failed) continue;
    pugi::xml_node item = root.append_copy(templateItem);
    const std::size_t before = result.errors.size();
    xImportedItem shown = builder.Build(tag, item, result.errors);
    if (result.errors.size() == before) result.items.push_back(std::move(shown));
  }
  if (tags.empty() && result.errors.empty())
    result.errors.push_back(RowReference(sheet.name, 1) + ": the sheet holds no duty below its header");
}

void AddImportedItems(const xDutyImport& import, pugi::xml_node items) {
  if (!import.Ok()) throw xError("The duty list has errors: nothing is imported.");
  for (pugi::xml_node item : import.built.document_element().children("item")) items.append_copy(item);
}

pugi::xml_node LoadItemTemplate(const std::filesystem::path& file, pugi::xml_document& doc) {
  std::error_code error;
  if (!std::filesystem::exists(file, error)) throw xError("Error finding default file.");
  if (!LoadXmlFile(file, doc) || !doc.document_element().child("item"))
    throw xError("Error with default file.");
  LocaliseNumbers(doc.document_element());
  return doc.document_element().child("item");
}

std::string DutyImportText(const xDutyImport& import) {
  std::string out;
  if (!import.Ok()) {
    for (const std::string& e : import.errors) out += e + "\n";
    return out;
  }
  for (const xImportedItem& item : import.items) {
    out += item.tag + (item.description.empty() ? "" : " (" + item.description + ")") + ": " +
           item.phase + ", " + item.fluid + ", pipe " + item.pipe + "\n";
    out += "  " + item.valveType + ", trim " + item.trim + ", " + item.characteristic + ", " +
           item.rating + ", " + item.bodyMaterial + "\n";
    for (const std::string& c : item.conditions) out += "  " + c + "\n";
  }
  for (const std::string& h : import.ignored) out += "Column read past: " + h + "\n";
  return out;
}
