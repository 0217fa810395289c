#pragma once
// The duties of one tag as read from the sheet, and the item built from them
// through the same page functions the sizing wizard runs.
#include <pugixml.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "exchange/uDutyColumns.h"
#include "exchange/uDutyImport.h"

class xDBConnection;

/// A number read from the sheet with its figures, its unit and its cell.
struct xDutyValue {
  double value = 0;
  int figures = 3;
  std::string unit;
  std::size_t row = 0, column = 0;
};

struct xDutyText {
  std::string text;
  std::size_t row = 0, column = 0;
};

struct xDutyCondition {
  std::size_t row = 0;
  std::string title;
  std::optional<xDutyValue> p1, p2, t, q, gasq;
};

struct xDutyTag {
  std::string tag;
  std::size_t firstRow = 0;
  /// The item's texts by column, as its first row that gives them.
  std::map<xDutyField, xDutyText> texts;
  std::string phase;  ///< "Liquid", "Gas" or "Two Phase"
  std::string fluid, gas;  ///< reference names
  std::string lineSize, pipeIn, pipeOut;  ///< reference pipe names
  std::optional<xDutyValue> maxNoise;
  /// A saturated gas: the page takes its temperature from its pressure.
  bool saturated = false;
  std::vector<xDutyCondition> conditions;
  /// A row of the tag had an error: no item is built for it.
  bool failed = false;

  std::string Text(xDutyField field) const;
};

/// A nominal pipe size of the reference data.
struct xPipeSize {
  std::string display;  ///< 4"-100mm
  double inches = 0;    ///< 4
  double mm = 0;        ///< 100
};

std::vector<xPipeSize> ReadPipeSizes(const xDBConnection& db);

/// The reference pipe named by a sheet's text: its own name (4"-100mm), inches
/// (4", 4 in, 1½", 1-1/2", 1.5 inch) or millimetres (DN100, 100 mm); "" when
/// none matches.
std::string MatchPipeSize(const std::vector<xPipeSize>& sizes, const std::string& text);

/// Builds one item per tag into a copy of the default item.
class xDutyItemBuilder {
 public:
  xDutyItemBuilder(const xSheet& sheet, const xPageArgs& args);
  /// Fills `item` (a copy of the default item) with the tag's duty; appends
  /// the refusals of the pages, each naming its cell, to `errors`.
  xImportedItem Build(const xDutyTag& tag, pugi::xml_node item, std::vector<std::string>& errors);

 private:
  std::string Cell(std::size_t row, std::size_t column, const std::string& header) const;

  const xSheet& sheet_;
  xPageArgs args_;
  std::map<std::size_t, std::string> headers_;
};
