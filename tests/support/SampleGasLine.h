#pragma once
// The line the engineer gives the sample quote's gas item (item 2), whose
// conditions cannot describe one: from 42 bar(g) to a 19 bar(g) sink, 1 bar
// lost upstream at 30000 Sm³/h, nothing downstream, a positioner of 1 %
// resolution.
#include <pugixml.hpp>

#include <filesystem>

/// Adds that `installed` section to item 2 of the quote file; false when the
/// file cannot be read or written or item 2 is not the gas item.
inline bool GiveSampleGasItemItsLine(const std::filesystem::path& quote) {
  pugi::xml_document doc;
  if (!doc.load_file(quote.c_str())) return false;
  const pugi::xml_node gas =
      doc.first_element_by_path("dorvik/quote/items").child("item").next_sibling("item");
  if (std::string(gas.child("process").child_value("phase")) != "Gas") return false;
  pugi::xml_document section;
  if (!section.load_string(
          "<installed><system>line</system><source unit=\"bar(g)\">42</source>"
          "<sink unit=\"bar(g)\">19</sink><upstream><dp unit=\"bar(g)\">1</dp>"
          "<flow unit=\"Sm³/hr\">30000</flow></upstream><downstream><k>0</k></downstream>"
          "<resolution>1</resolution></installed>"))
    return false;
  gas.child("process").append_copy(section.first_child());
  return doc.save_file(quote.c_str());
}
