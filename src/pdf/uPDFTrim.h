#pragma once
// The trim sheets of an item: one page per section of its multi-stage trim
// (disk stack, ZZ or CC), each with the section's design data, its stage
// table and the pressure profile of its stages.
#include <array>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "pdf/uPDFDocBlocks.h"

class xPDFCombo;

/// The page of one trim section. The three kinds differ in title, data rows
/// and whether a stage table and graph follow.
class xPDFTrimPage {
 public:
  virtual ~xPDFTrimPage() = default;

  /// The stage rows of one page of the section and whether the graph is on it.
  struct rPageRows {
    std::size_t first = 0, count = 0;
    bool graph = true;
  };
  /// The pages the section needs: one while its stage table fits above the
  /// graph; a longer table runs on over further pages, and the graph goes
  /// beneath the last rows when they leave room for it, else on a page of
  /// its own.
  std::vector<rPageRows> Pages() const;
  /// The content text of page `page` (from 0) of Pages().
  std::string CreatePage(bool showLogo, std::size_t page = 0) const;
  /// Adds the pages and the logo; returns why the logo or the graph was left off.
  std::vector<std::string> MakePDF(xPDFCombo& combo) const;

  int section = 0;
  rHeaderBlock Header;
  std::array<std::string, 20> SideField, SideValue;
  /// 12 column headings, then their 12 unit texts; unused columns empty.
  std::array<std::string, 24> TableField;
  /// Per stage, the texts of the used columns.
  std::vector<std::vector<std::string>> TableValue;
  std::string SectionHeading;
  /// The pressure profile's page operators, drawn afresh from the item.
  std::string graph;
  /// Why the graph could not be drawn; empty when drawn or nothing to draw.
  std::string graphProblem;

 protected:
  enum class eKind { ED, ZZ, CC };
  /// Reads section `section` (from 1) of `item`. Throws xError when the item
  /// says the trim needs resizing or recalculating, when the section is
  /// missing ("Error loading section data.") or a stored number is not one.
  xPDFTrimPage(eKind kind, pugi::xml_node quote, pugi::xml_node item, int itemNumber,
               int sectionNumber);

 private:
  void FillRows(pugi::xml_node process, pugi::xml_node s);
  void FillTable(pugi::xml_node process, pugi::xml_node s);
  void DrawGraph(pugi::xml_node item);
  eKind kind_;
};

class xPDFEDDesign : public xPDFTrimPage {
 public:
  xPDFEDDesign(pugi::xml_node quote, pugi::xml_node item, int itemNumber, int sectionNumber)
      : xPDFTrimPage(eKind::ED, quote, item, itemNumber, sectionNumber) {}
};
class xPDFZZDesign : public xPDFTrimPage {
 public:
  xPDFZZDesign(pugi::xml_node quote, pugi::xml_node item, int itemNumber, int sectionNumber)
      : xPDFTrimPage(eKind::ZZ, quote, item, itemNumber, sectionNumber) {}
};
class xPDFCCDesign : public xPDFTrimPage {
 public:
  xPDFCCDesign(pugi::xml_node quote, pugi::xml_node item, int itemNumber, int sectionNumber)
      : xPDFTrimPage(eKind::CC, quote, item, itemNumber, sectionNumber) {}
};

/// The page maker of a section of type `type` ("ed", "zz" or "cc"). Throws
/// xError for any other type, and as the page makers do.
std::unique_ptr<xPDFTrimPage> MakeTrimPage(const std::string& type, pugi::xml_node quote,
                                           pugi::xml_node item, int itemNumber, int section);

class xPDFTrim {
 public:
  xPDFTrim(pugi::xml_node quote, pugi::xml_node item, int itemNumber);
  /// Adds one page per section of the trim design (none without one).
  /// Returns why pictures or graphs were left off; throws xError when a
  /// section cannot be printed (the pages before it stay).
  std::vector<std::string> MakePDF(xPDFCombo& combo) const;
  std::vector<std::string> MakePDF(const std::filesystem::path& file) const;

 private:
  pugi::xml_node quote_, item_;
  int itemNumber_;
};

/// Adds the trim sheets of item `itemNumber` to a quote's document. Throws
/// xError with the reason when a sheet cannot be printed, or, once the pages
/// are added, naming what was left off them.
void MakeTrimDocuments(xPDFCombo& combo, pugi::xml_node quote, pugi::xml_node item,
                       int itemNumber);
