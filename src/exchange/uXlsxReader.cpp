#include "exchange/uXlsxReader.h"

#include <pugixml.hpp>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <map>
#include <memory>

#include "platform/uErrors.h"

namespace {

class xZip {
 public:
  explicit xZip(const std::filesystem::path& file) : file_(file) {
    int error = 0;
    zip_ = zip_open(file.c_str(), ZIP_RDONLY, &error);
    if (!zip_) throw xError(file.string() + " is not an xlsx workbook (it cannot be opened as one).");
  }
  ~xZip() { zip_discard(zip_); }
  xZip(const xZip&) = delete;
  xZip& operator=(const xZip&) = delete;

  bool Has(const std::string& name) const { return zip_name_locate(zip_, name.c_str(), 0) >= 0; }

  /// The XML of one part; throws when the part is missing or broken.
  void Load(const std::string& name, pugi::xml_document& doc) const {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(zip_, name.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
      throw Broken(name);
    // A part far beyond any duty list is refused rather than unpacked.
    if (st.size > (512u << 20)) throw Broken(name);
    std::string bytes(static_cast<std::size_t>(st.size), '\0');
    zip_file_t* part = zip_fopen(zip_, name.c_str(), 0);
    if (!part) throw Broken(name);
    const zip_int64_t read = zip_fread(part, bytes.data(), st.size);
    zip_fclose(part);
    if (read != static_cast<zip_int64_t>(st.size) ||
        !doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8))
      throw Broken(name);
  }

 private:
  xError Broken(const std::string& part) const {
    return xError(file_.string() + " is not an xlsx workbook (" + part + " is missing or broken).");
  }
  std::filesystem::path file_;
  zip_t* zip_ = nullptr;
};

struct xSheetEntry {
  std::string name;
  std::string part;  ///< path inside the container
};

std::string LocalName(const char* name) {
  const char* colon = std::strrchr(name, ':');
  return colon ? colon + 1 : name;
}

/// A child by local name, whatever prefix the writer gave its namespace.
pugi::xml_node Child(pugi::xml_node node, const char* local) {
  for (pugi::xml_node c : node.children())
    if (LocalName(c.name()) == local) return c;
  return {};
}

std::vector<pugi::xml_node> Children(pugi::xml_node node, const char* local) {
  std::vector<pugi::xml_node> out;
  for (pugi::xml_node c : node.children())
    if (LocalName(c.name()) == local) out.push_back(c);
  return out;
}

pugi::xml_attribute Attribute(pugi::xml_node node, const char* local) {
  for (pugi::xml_attribute a : node.attributes())
    if (LocalName(a.name()) == local) return a;
  return {};
}

std::vector<xSheetEntry> SheetEntries(const xZip& zip) {
  pugi::xml_document workbook, rels;
  zip.Load("xl/workbook.xml", workbook);
  std::map<std::string, std::string> targets;
  if (zip.Has("xl/_rels/workbook.xml.rels")) {
    zip.Load("xl/_rels/workbook.xml.rels", rels);
    for (pugi::xml_node r : Children(rels.document_element(), "Relationship")) {
      std::string target = r.attribute("Target").as_string();
      if (!target.empty() && target.front() == '/') target.erase(0, 1);
      else target = "xl/" + target;
      targets[r.attribute("Id").as_string()] = target;
    }
  }
  std::vector<xSheetEntry> out;
  int n = 0;
  for (pugi::xml_node s : Children(Child(workbook.document_element(), "sheets"), "sheet")) {
    ++n;
    const std::string id = Attribute(s, "id").as_string();
    const auto it = targets.find(id);
    out.push_back({s.attribute("name").as_string(),
                   it != targets.end() ? it->second : "xl/worksheets/sheet" + std::to_string(n) + ".xml"});
  }
  return out;
}

/// The text of a string item: its `t`, or the `t` of each of its runs.
std::string ItemText(pugi::xml_node si) {
  if (pugi::xml_node t = Child(si, "t")) return t.text().as_string();
  std::string text;
  for (pugi::xml_node r : Children(si, "r")) text += Child(r, "t").text().as_string();
  return text;
}

std::vector<std::string> SharedStrings(const xZip& zip) {
  std::vector<std::string> out;
  if (!zip.Has("xl/sharedStrings.xml")) return out;
  pugi::xml_document doc;
  zip.Load("xl/sharedStrings.xml", doc);
  for (pugi::xml_node si : Children(doc.document_element(), "si")) out.push_back(ItemText(si));
  return out;
}

/// Decimal places of a number format code: the zeros after its first ".";
/// -1 for a format without a fixed count (General, scientific, dates).
int FormatDecimals(const std::string& code) {
  if (code.find_first_of("Ee@yYmMdDhHsS") != std::string::npos) return -1;
  const std::size_t point = code.find('.');
  if (point == std::string::npos) return code.find('0') != std::string::npos ? 0 : -1;
  int n = 0;
  for (std::size_t i = point + 1; i < code.size() && code[i] == '0'; ++i) ++n;
  return n;
}

/// Decimal places of each cell style (the `s` attribute of a cell).
std::vector<int> StyleDecimals(const xZip& zip) {
  std::vector<int> out;
  if (!zip.Has("xl/styles.xml")) return out;
  pugi::xml_document doc;
  zip.Load("xl/styles.xml", doc);
  const pugi::xml_node root = doc.document_element();
  // The built-in formats that fix their decimals: 1 "0", 2 "0.00", 3 "#,##0", 4 "#,##0.00".
  std::map<int, int> formats = {{1, 0}, {2, 2}, {3, 0}, {4, 2}};
  for (pugi::xml_node f : Children(Child(root, "numFmts"), "numFmt"))
    formats[f.attribute("numFmtId").as_int()] = FormatDecimals(f.attribute("formatCode").as_string());
  for (pugi::xml_node xf : Children(Child(root, "cellXfs"), "xf")) {
    const auto it = formats.find(xf.attribute("numFmtId").as_int());
    out.push_back(it == formats.end() ? -1 : it->second);
  }
  return out;
}

/// Row and column (from 0) of a reference "E3".
bool ParseReference(const std::string& ref, std::size_t& row, std::size_t& column) {
  std::size_t i = 0;
  while (i < ref.size() && std::isalpha(static_cast<unsigned char>(ref[i]))) ++i;
  const auto col = ColumnOfLetters(ref.substr(0, i));
  std::size_t r = 0;
  const auto result = std::from_chars(ref.data() + i, ref.data() + ref.size(), r);
  if (!col || result.ec != std::errc() || result.ptr != ref.data() + ref.size() || r == 0) return false;
  row = r - 1;
  column = *col;
  return true;
}

xSheetCell ReadCell(pugi::xml_node c, const std::vector<std::string>& strings,
                    const std::vector<int>& styles) {
  xSheetCell cell;
  const std::string type = c.attribute("t").as_string();
  const std::string value = Child(c, "v").text().as_string();
  if (type == "s") {
    // A broken index reads as an empty cell rather than another cell's text.
    const int index = Child(c, "v").text().as_int(-1);
    if (index >= 0 && static_cast<std::size_t>(index) < strings.size())
      cell.text = strings[static_cast<std::size_t>(index)];
  } else if (type == "inlineStr") {
    cell.text = ItemText(Child(c, "is"));
  } else if (type == "str" || type == "e") {
    cell.text = value;
  } else if (type == "b") {
    cell.text = value == "1" ? "TRUE" : "FALSE";
  } else if (!value.empty()) {
    double number = 0;
    const auto result = std::from_chars(value.data(), value.data() + value.size(), number);
    if (result.ec == std::errc() && result.ptr == value.data() + value.size()) cell.number = number;
    else cell.text = value;
    const auto style = static_cast<std::size_t>(c.attribute("s").as_uint(0));
    if (style < styles.size()) cell.decimals = styles[style];
  }
  return cell;
}

}  // namespace

std::vector<std::string> XlsxSheetNames(const std::filesystem::path& file) {
  const xZip zip(file);
  std::vector<std::string> names;
  for (const xSheetEntry& e : SheetEntries(zip)) names.push_back(e.name);
  return names;
}

xSheet ReadXlsxSheet(const std::filesystem::path& file, const std::string& sheet) {
  const xZip zip(file);
  const std::vector<xSheetEntry> entries = SheetEntries(zip);
  if (entries.empty()) throw xError(file.string() + " holds no sheet.");
  const std::string wanted = LowerText(sheet.empty() ? "Duties" : sheet);
  auto it = std::find_if(entries.begin(), entries.end(),
                         [&](const xSheetEntry& e) { return LowerText(e.name) == wanted; });
  if (it == entries.end()) {
    if (!sheet.empty()) throw xError(file.string() + " has no sheet named " + sheet + ".");
    it = entries.begin();
  }
  const std::vector<std::string> strings = SharedStrings(zip);
  const std::vector<int> styles = StyleDecimals(zip);
  pugi::xml_document doc;
  zip.Load(it->part, doc);

  xSheet out;
  out.name = it->name;
  // A cell far outside any duty list is a broken sheet, not a reason to allocate.
  constexpr std::size_t kMaxRows = 1u << 20, kMaxColumns = 16384;
  std::size_t nextRow = 0;
  for (pugi::xml_node row : Children(Child(doc.document_element(), "sheetData"), "row")) {
    std::size_t r = row.attribute("r") ? row.attribute("r").as_uint() - 1 : nextRow;
    std::size_t nextColumn = 0;
    for (pugi::xml_node c : Children(row, "c")) {
      std::size_t cr = r, cc = nextColumn;
      if (c.attribute("r") && !ParseReference(c.attribute("r").as_string(), cr, cc))
        throw xError(file.string() + ": the cell reference " + c.attribute("r").as_string() +
                     " of sheet " + out.name + " is broken.");
      if (cr >= kMaxRows || cc >= kMaxColumns)
        throw xError(file.string() + ": sheet " + out.name + " reaches beyond the last row or column.");
      if (out.rows.size() <= cr) out.rows.resize(cr + 1);
      if (out.rows[cr].size() <= cc) out.rows[cr].resize(cc + 1);
      out.rows[cr][cc] = ReadCell(c, strings, styles);
      nextColumn = cc + 1;
    }
    nextRow = r + 1;
  }
  return out;
}
