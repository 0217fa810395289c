#include "item/uItemDocument.h"

#include <strings.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include "platform/uErrors.h"
#include "platform/uNumberFormat.h"
#include "platform/uXmlFile.h"

namespace {

/// The element's text, or nothing when it has no value.
bool ChildValue(pugi::xml_node parent, const std::string& name, std::string& text) {
  if (!parent) return false;
  const pugi::xml_node child = parent.child(name.c_str());
  if (!child) return false;
  text = child.text().get();
  return !text.empty();
}

/// Where `element` lies in its item (or its document): "process/conditions/
/// condition[2]/p1", a position given where siblings share the name.
std::string ElementPath(pugi::xml_node element) {
  std::string path;
  for (pugi::xml_node node = element; node.type() == pugi::node_element;
       node = node.parent()) {
    if (node != element && std::string_view(node.name()) == "item") break;
    std::string step = node.name();
    int position = 1;
    for (pugi::xml_node before = node.previous_sibling(node.name()); before;
         before = before.previous_sibling(node.name()))
      ++position;
    if (position > 1 || node.next_sibling(node.name())) step += "[" + std::to_string(position) + "]";
    path = path.empty() ? step : step + "/" + path;
  }
  return path;
}

/// The child's text read by `read`, refused with where the child lies and
/// what it holds: a file's "NaN" must not come back without its place.
template <class Read>
auto ReadValueOf(pugi::xml_node parent, const std::string& name, const char* kind, Read read) {
  const std::string text = parent.child(name.c_str()).text().get();
  try {
    return read(text);
  } catch (const xError&) {
    throw xError(ElementPath(parent.child(name.c_str())) + " holds '" + text + "', which is not " +
                 kind + ".");
  }
}

/// Identity and free-text fields: what the user typed there is a name, never
/// a number, even when it looks like one ("101,102" is a tag).
bool IsFreeText(pugi::xml_node node) {
  static constexpr std::string_view kNames[] = {
      "tag",     "description", "title",   "number", "enquiry", "project", "customer",
      "contact", "tel",         "fax",     "name",   "quotedby"};
  const std::string_view name = node.name();
  for (const std::string_view freeText : kNames)
    if (name == freeText) return true;
  return false;
}

bool IsNumber(const std::string& text, char separator) {
  try {
    TextToFloat(text, separator);
    return true;
  } catch (const xError&) {
    return false;
  }
}

/// What a character is in a number text: not part of one (0), a numeral
/// (digit, "-" or "E"), or one of the two decimal separators.
enum : unsigned char { kNumeral = 1, kComma = 2, kPoint = 4 };
constexpr std::array<unsigned char, 256> kNumberParts = [] {
  std::array<unsigned char, 256> parts{};
  for (unsigned char c = '0'; c <= '9'; ++c) parts[c] = kNumeral;
  parts['-'] = parts['E'] = kNumeral;
  parts[','] = kComma;
  parts['.'] = kPoint;
  return parts;
}();

unsigned char NumberPart(char c) {
  return kNumberParts[static_cast<unsigned char>(c)];
}

bool IsNumberCharacter(char c) {
  return NumberPart(c) != 0;
}

}  // namespace

/// Reads the text in place and copies it only when it must change, as a
/// quote holds thousands of numbers that are nearly all right already;
/// whether the element is a free-text field is asked only then.
bool LocaliseNumber(pugi::xml_node node, pugi::xml_node text, char separator) {
  // One look at each character: a text that is not number-like, or has no
  // separator other than the user's, stays as it is.
  unsigned seen = 0;
  for (const char* c = text.value(); *c; ++c) {
    const unsigned part = NumberPart(*c);
    if (!part) return false;
    seen |= part;
  }
  const unsigned foreign = (kComma | kPoint) & ~static_cast<unsigned>(NumberPart(separator));
  if (!(seen & foreign) || IsFreeText(node)) return false;
  std::string localised = text.value();
  for (char& c : localised)
    if (c == ',' || c == '.') c = separator;
  // A text that would still not read as a number ('1,234.5') keeps its
  // form, so that the message about it quotes what the file holds.
  if (!IsNumber(localised, separator)) return false;
  text.set_value(localised.c_str());
  return true;
}

pugi::xml_node FindOrAddChild(pugi::xml_node parent, const std::string& name, int position) {
  if (!parent) return {};
  if (pugi::xml_node child = parent.child(name.c_str())) return child;
  if (position == 0) return parent.prepend_child(name.c_str());
  if (position > 0) {
    // Insert before the child now at `position`; past the end means after the last.
    pugi::xml_node at = parent.first_child();
    for (int i = 0; at && i < position; ++i) at = at.next_sibling();
    if (at) return parent.insert_child_before(name.c_str(), at);
  }
  return parent.append_child(name.c_str());
}

std::string ReadChildText(pugi::xml_node parent, const std::string& name) {
  std::string text;
  return ChildValue(parent, name, text) ? text : std::string();
}

double ReadChildFloat(pugi::xml_node parent, const std::string& name) {
  std::string text;
  if (!ChildValue(parent, name, text)) return 0.0;
  return ReadValueOf(parent, name, "a number",
                     [](const std::string& t) { return TextToFloat(t); });
}

long long ReadChildInteger(pugi::xml_node parent, const std::string& name) {
  std::string text;
  if (!ChildValue(parent, name, text)) return 1;
  return ReadValueOf(parent, name, "a whole number",
                     [](const std::string& t) { return TextToInteger(t); });
}

bool ReadChildBoolean(pugi::xml_node parent, const std::string& name) {
  std::string text;
  if (!ChildValue(parent, name, text)) return false;
  if (::strcasecmp(text.c_str(), "true") == 0) return true;
  if (::strcasecmp(text.c_str(), "false") == 0) return false;
  return ReadValueOf(parent, name, "true or false", [](const std::string& t) {
    double number = 0;
    if (!TryTextToFloat(t, number)) throw xError("not a boolean");
    return number != 0.0;
  });
}

std::string ReadChildDisplay(pugi::xml_node parent, const std::string& name) {
  std::string text;
  if (!ChildValue(parent, name, text)) return {};
  const pugi::xml_node child = parent.child(name.c_str());
  if (const pugi::xml_attribute shown = child.attribute("text")) return shown.value();
  int sigfigs = 4;
  // A double carries 17 significant figures; more would only make
  // SigFigText's scaling loops run for ever.
  if (const pugi::xml_attribute figures = child.attribute("sigfigs"))
    sigfigs = static_cast<int>(std::clamp(TextToInteger(figures.value()), 1LL, 17LL));
  return SigFigText(sigfigs, TextToFloat(text));
}

void WriteText(pugi::xml_node element, const std::string& value) {
  if (!element) return;
  if (value.empty()) {
    // No text at all, as a file read back holds an empty element: writing an
    // empty value again leaves the item as it was.
    if (const pugi::xml_node text = element.text().data()) element.remove_child(text);
    return;
  }
  element.text().set(value.c_str());
}

void WriteChildText(pugi::xml_node parent, const std::string& name, const std::string& value,
                    const std::string& missing) {
  if (!parent.child(name.c_str()) && value == missing) return;
  WriteText(FindOrAddChild(parent, name), value);
}

void WriteFloat(pugi::xml_node element, double value) {
  WriteText(element, FloatToText(value));
}

void WriteBoolean(pugi::xml_node element, bool value) {
  WriteText(element, value ? "true" : "false");
}

void WriteResult(pugi::xml_node element, double value, bool error, const std::string& text) {
  if (!element) return;
  element.remove_attributes();
  WriteFloat(element, value);
  element.append_attribute("sigfigs").set_value("3");
  if (error) element.append_attribute("error").set_value("true");
  if (!text.empty()) element.append_attribute("text").set_value(text.c_str());
}

std::string SigFigText(int sigfigs, double value) {
  if (value == 0) return "0";
  if (!std::isfinite(value)) return FloatToText(value);  // the scaling loops would never end
  const bool negative = value < 0;
  double x = negative ? -value : value;
  int e = 0;
  while (x < 1) {
    x *= 10;
    --e;
  }
  while (x >= 1) {
    x /= 10;
    ++e;
  }
  for (int i = 0; i < sigfigs; ++i) x *= 10;
  x = RoundHalfEven(x);
  for (int i = 0; i < sigfigs; ++i) x /= 10;
  for (int i = 0; i < e; ++i) x *= 10;
  for (int i = 0; i < -e; ++i) x /= 10;
  return FloatToText(negative ? -x : x);
}

bool IsNumberText(const std::string& text) {
  for (const char c : text)
    if (!IsNumberCharacter(c)) return false;
  return true;
}

bool LocaliseNumbers(pugi::xml_node node) {
  // The node, then everything below it and everything after it, in document
  // order; a node without a parent (a document) has nothing after it.
  const char separator = FormatSettings().DecimalSeparator;
  bool changed = false;
  VisitValuesWithin(node.parent() ? node : node.first_child(), std::numeric_limits<int>::max(),
                    [&](pugi::xml_node element, pugi::xml_node text) {
                      changed |= LocaliseNumber(element, text, separator);
                    });
  return changed;
}
