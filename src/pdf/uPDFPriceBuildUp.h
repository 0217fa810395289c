#pragma once
// The one-page price sheet of an item: the quote and tag, every price line
// with its actual price, and the totals down to the (extended) selling price,
// from the item's stored price build-up.
#include <filesystem>
#include <string>
#include <vector>

#include <pugixml.hpp>

class xPDFCombo;

class xPDFPriceBuildUp {
 public:
  /// The price sheet of `item` (an `item` element) of `quote` (its `quote`
  /// element; an empty node prints empty quote texts).
  xPDFPriceBuildUp(pugi::xml_node quote, pugi::xml_node item);

  /// The page's content text. Throws xError when the price build-up lacks a
  /// total or holds a value that is not a number.
  std::string CreatePage(bool showLogo) const;

  /// Adds the page and its logo to `combo`. Returns why the logo was left
  /// off (empty when it is shown). Throws as CreatePage, before adding.
  std::vector<std::string> MakePDF(xPDFCombo& combo) const;
  /// Writes a document of its own to `file`; returns as MakePDF.
  std::vector<std::string> MakePDF(const std::filesystem::path& file) const;

 private:
  pugi::xml_node quote_;
  pugi::xml_node item_;
};

/// Writes the price sheet of `item` to `file`. Returns the pictures that
/// could not be shown (the file is written without them); throws xError as
/// xPDFPriceBuildUp::CreatePage or when the file cannot be written.
std::vector<std::string> MakePriceBuildUpPDF(pugi::xml_node quote, pugi::xml_node item,
                                             const std::filesystem::path& file);
/// The price sheets of several items of `quote`, one page each, in one file;
/// returns and throws as the one-item form.
std::vector<std::string> MakePriceBuildUpPDF(pugi::xml_node quote,
                                             const std::vector<pugi::xml_node>& items,
                                             const std::filesystem::path& file);
