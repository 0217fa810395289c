#pragma once
// Reading and writing the item document: every value is the text of an
// element; numbers are written in the user's number format.
#include <pugixml.hpp>

#include <string>

/// The child element `name` of `parent`, added empty at `position` (-1 after
/// the last child, 0 before the first) when missing. An empty parent gives an
/// empty element.
pugi::xml_node FindOrAddChild(pugi::xml_node parent, const std::string& name, int position = -1);

/// The child's text; "" when the parent or child is missing or without value.
std::string ReadChildText(pugi::xml_node parent, const std::string& name);
/// The child's number; 0 when missing or without value. Throws xError
/// "<path> holds '<text>', which is not a number." (the path from the item,
/// "process/conditions/condition[2]/p1") when the text is not a number in the
/// user's format.
double ReadChildFloat(pugi::xml_node parent, const std::string& name);
/// The child's whole number; 1 when missing or without value. Throws xError
/// as ReadChildFloat does ("…, which is not a whole number.") when the text is
/// not a whole number.
long long ReadChildInteger(pugi::xml_node parent, const std::string& name);
/// "true"/"false" in any letter case, or a number (non-zero is true); false
/// when missing or without value. Throws xError as ReadChildFloat does
/// ("…, which is not true or false.") for any other text.
bool ReadChildBoolean(pugi::xml_node parent, const std::string& name);
/// The display text of a numeric child: its `text` attribute when present,
/// else the number to `sigfigs` significant figures (4 when absent); "" when
/// the child is missing or without value.
std::string ReadChildDisplay(pugi::xml_node parent, const std::string& name);

/// Writes `value` as the element's text (replacing its content).
void WriteText(pugi::xml_node element, const std::string& value);
/// Writes `value` as the text of `parent`/`name`. A missing child is added
/// only when `value` differs from what its absence reads as (`missing`), so
/// that saving an untouched default adds nothing to an older item.
void WriteChildText(pugi::xml_node parent, const std::string& name, const std::string& value,
                    const std::string& missing = {});
/// Writes a number in the storage format.
void WriteFloat(pugi::xml_node element, double value);
/// Writes "true" or "false".
void WriteBoolean(pugi::xml_node element, bool value);
/// Writes a calculated result: all attributes cleared, the value, `sigfigs` 3,
/// and `error` / `text` only when given.
void WriteResult(pugi::xml_node element, double value, bool error = false,
                 const std::string& text = {});

/// `value` rounded to `sigfigs` significant figures, step by step in double
/// precision, and written in the storage format.
std::string SigFigText(int sigfigs, double value);
/// True when every character is a digit, ",", "-", "." or "E"; true for "".
bool IsNumberText(const std::string& text);
/// Makes every number-like text at and after `node` (its subtree and those of
/// its following siblings) use the user's decimal separator; true when that
/// changed any text. Attribute values, and identity and free-text fields (tag,
/// description, title, number, enquiry, project, customer, contact, tel, fax,
/// name, quotedby), are left alone, and so is a text that would not read as a
/// number with the separator changed.
bool LocaliseNumbers(pugi::xml_node node);
/// LocaliseNumbers for one value: the element and its one child, its text
/// (as a document walk hands them over, ReadXmlFile's visitor); true when
/// the text changed.
bool LocaliseNumber(pugi::xml_node element, pugi::xml_node text, char separator);
