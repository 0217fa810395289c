#pragma once
// Small quote documents for the store tests.
#include <pugixml.hpp>

#include <string>
#include <vector>

/// A quote with one item per tag; `project` tells revisions apart.
inline std::string SampleQuoteXml(const std::string& number, const std::string& project,
                                  const std::vector<std::string>& tags) {
  pugi::xml_document document;
  pugi::xml_node quote = document.append_child("xml").append_child("quote");
  quote.append_child("number").text().set(number.c_str());
  quote.append_child("project").text().set(project.c_str());
  pugi::xml_node items = quote.append_child("items");
  for (const std::string& tag : tags) {
    pugi::xml_node item = items.append_child("item");
    item.append_child("description").text().set("Feedwater control valve");
    item.append_child("tag").text().set(tag.c_str());
  }
  std::string text;
  struct Writer : pugi::xml_writer {
    std::string* out;
    void write(const void* data, size_t size) override {
      out->append(static_cast<const char*>(data), size);
    }
  } writer;
  writer.out = &text;
  document.save(writer);
  return text;
}

inline void LoadSample(pugi::xml_document& document, const std::string& number,
                       const std::string& project, const std::vector<std::string>& tags) {
  document.load_string(SampleQuoteXml(number, project, tags).c_str());
}

/// The project text of a stored quote document.
inline std::string ProjectOf(const std::string& xml) {
  pugi::xml_document document;
  document.load_string(xml.c_str());
  return document.document_element().child("quote").child("project").text().get();
}
