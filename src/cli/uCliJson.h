#pragma once
// The JSON form of the `model` commands: one input object whose fields are
// read by name, with messages that say which field is wrong and why, and one
// output object of every result.
#include <nlohmann/json.hpp>

#include <cmath>
#include <istream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cli/uCli.h"
#include "models/uNoiseSpectrum.h"
#include "platform/uErrors.h"

/// The fields of one JSON object, read by name with the errors a user can act
/// on. Every field must be known; a field the model needs must be present.
class xJsonFields {
 public:
  xJsonFields(const nlohmann::json& object, std::string where, std::set<std::string> known)
      : object_(object), where_(std::move(where)) {
    if (!object_.is_object()) throw xError("Expected a JSON object for " + Label(""));
    for (const auto& item : object_.items())
      if (!known.contains(item.key())) throw xError("Unknown field: " + Label(item.key()));
  }

  bool Has(const char* name) const { return object_.contains(name); }

  double Number(const char* name) const {
    const nlohmann::json& v = Field(name);
    if (!v.is_number()) throw xError("Field " + Label(name) + " must be a number");
    return v.get<double>();
  }
  /// A number that must be above 0 (a rated Cv, a diameter, a density).
  double Positive(const char* name) const {
    const double v = Number(name);
    if (!(v > 0)) throw xError("Field " + Label(name) + " must be above 0");
    return v;
  }
  long long Integer(const char* name, long long lowest, long long highest) const {
    const double v = Number(name);
    if (v != std::floor(v) || v < static_cast<double>(lowest) || v > static_cast<double>(highest))
      throw xError("Field " + Label(name) + " must be a whole number from " +
                   std::to_string(lowest) + " to " + std::to_string(highest));
    return static_cast<long long>(v);
  }
  std::string Text(const char* name) const {
    const nlohmann::json& v = Field(name);
    if (!v.is_string()) throw xError("Field " + Label(name) + " must be a text");
    return v.get<std::string>();
  }
  bool Boolean(const char* name) const {
    const nlohmann::json& v = Field(name);
    if (!v.is_boolean()) throw xError("Field " + Label(name) + " must be true or false");
    return v.get<bool>();
  }
  /// An enumeration value by its name or by its ordinal.
  int Enumeration(const char* name, const std::vector<std::string>& names) const {
    const nlohmann::json& v = Field(name);
    if (v.is_string()) {
      for (std::size_t i = 0; i < names.size(); ++i)
        if (v.get<std::string>() == names[i]) return static_cast<int>(i);
    } else if (v.is_number_integer() && v.get<long long>() >= 0 &&
               v.get<long long>() < static_cast<long long>(names.size())) {
      return v.get<int>();
    }
    std::string list;
    for (const auto& n : names) list += (list.empty() ? "" : ", ") + n;
    throw xError("Field " + Label(name) + " must be one of " + list + " or its ordinal");
  }

 private:
  const nlohmann::json& Field(const char* name) const {
    const auto it = object_.find(name);
    if (it == object_.end()) throw xError("Missing field: " + Label(name));
    return *it;
  }
  /// "valve.Cv"; the object itself is named by `where`, or "the input".
  std::string Label(const std::string& name) const {
    if (name.empty()) return where_.empty() ? "the input" : where_;
    return where_.empty() ? name : where_ + "." + name;
  }

  const nlohmann::json& object_;
  std::string where_;
};

/// Where byte `position` (from 1) of `text` stands: "line 2, column 7".
inline std::string TextPosition(const std::string& text, std::size_t position) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i + 1 < position && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      ++column;  // a character, not the continuation of one
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

/// The JSON value on `in`. Throws xError naming where the text stops being
/// JSON ("The input is not valid JSON at line 2, column 7.") or that it ends
/// too soon; the parser's own words never reach the user.
inline nlohmann::json ReadInput(std::istream& in) {
  std::string text;
  char block[4096];
  while (in.read(block, sizeof block) || in.gcount() > 0)
    text.append(block, static_cast<std::size_t>(in.gcount()));
  if (text.find_first_not_of(" \t\r\n") == std::string::npos)
    throw xError("The input is empty: give one JSON object on standard input.");
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& error) {
    // `byte` is the position of the last character read.
    if (error.byte > text.size())
      throw xError("The input ends at " + TextPosition(text, text.size() + 1) +
                   " before its JSON is complete.");
    throw xError("The input is not valid JSON at " + TextPosition(text, error.byte) + ".");
  } catch (const nlohmann::json::out_of_range&) {
    throw xError("The input holds a number too large to be held (beyond 1.8e308).");
  } catch (const nlohmann::json::exception&) {
    throw xError("The input is not valid JSON.");
  }
}

/// Reads one field when the model needs it; leaves the default otherwise.
template <typename T, typename Read>
void ReadIf(bool needed, const xJsonFields& fields, const char* name, T& target, Read read) {
  if (needed || fields.Has(name)) target = read(name);
}

/// The noise method of a model's valve record: absent or empty keeps the
/// described method, else it must be `edition`.
inline std::string ReadNoiseMethod(const xJsonFields& fields, const char* edition) {
  if (!fields.Has("NoiseMethod")) return {};
  std::string method = fields.Text("NoiseMethod");
  if (!method.empty() && method != edition)
    throw xError(std::string("Field valve.NoiseMethod must be empty or \"") + edition + "\"");
  return method;
}

/// A noise spectrum as [[centre frequency Hz, level dB(A)], ...].
inline nlohmann::ordered_json SpectrumJson(const std::vector<rSpectrumBand>& bands) {
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const auto& b : bands) out.push_back({b.f, b.LA});
  return out;
}

/// The common frame of a model run: `{"valve": {...}, "process": {...},
/// "diffuser": false}`, the diffuser flag optional.
struct xModelInput {
  nlohmann::json input;
  bool diffuser = false;
  const nlohmann::json& valve() const { return input["valve"]; }
  const nlohmann::json& process() const { return input["process"]; }
};

/// Reads the frame of a model run from `in`. Throws xError for invalid JSON,
/// an unknown top-level field, or a missing valve or process object.
inline xModelInput ReadModelInput(std::istream& in) {
  xModelInput m{ReadInput(in)};
  const xJsonFields top(m.input, "", {"valve", "process", "diffuser"});
  m.diffuser = top.Has("diffuser") && top.Boolean("diffuser");
  if (!top.Has("valve")) throw xError("Missing field: valve");
  if (!top.Has("process")) throw xError("Missing field: process");
  return m;
}

/// What a model result means, for a message about it.
inline std::string ResultCaption(const std::string& key) {
  static const std::pair<const char*, const char*> kCaptions[] = {
      {"Cv", "flow coefficient"},
      {"PercentOpen", "valve opening"},
      {"Noise", "noise level"},
      {"Velocity", "outlet velocity"},
      {"dp", "pressure drop"},
      {"dpchoked", "choked pressure drop"},
      {"dpcavitation", "pressure drop for incipient cavitation"},
      {"kWPower", "power"},
      {"pf", "power factor"},
      {"Sigma", "cavitation index (sigma)"},
      {"Fl", "liquid pressure recovery factor (FL)"},
      {"xfz", "incipient cavitation factor (xFz)"},
      {"SumZeta", "sum of velocity head coefficients (ΣK)"},
      {"SumZeta1", "inlet velocity head coefficient sum (ΣK1)"},
      {"p1", "inlet pressure"},
      {"pr", "pressure ratio"}};
  for (const auto& [name, caption] : kCaptions)
    if (key == name) return caption;
  return key;
}

/// Throws xError "The model gives no finite <caption>; check the valve and
/// process data." for the first top-level number of `out` that is not finite
/// (JSON has no such numbers: they would print as null).
inline void CheckFiniteOutput(const nlohmann::ordered_json& out) {
  for (const auto& [key, value] : out.items())
    if (value.is_number_float() && !std::isfinite(value.get<double>()))
      throw xError("The model gives no finite " + ResultCaption(key) +
                   "; check the valve and process data.");
}

/// Runs `Model`, or `Diffuser` (which adds the inlet pressure found `p1` and
/// the pressure ratio `pr`), on the two records and prints the results that
/// `results(model)` collects as one JSON object. Model errors propagate
/// before anything is printed.
template <typename Model, typename Diffuser, typename Valve, typename Process, typename Results>
int PrintModelRun(xCliContext& context, bool diffuser, const Valve& valve, const Process& process,
                  Results results) {
  nlohmann::ordered_json out;
  if (diffuser) {
    Diffuser model(valve, process);
    model.Calculate();
    out = results(model);
    // A plate has no travel, so no opening to report.
    out.erase("PercentOpen");
    out["p1"] = model.p1;
    out["pr"] = model.pr;
  } else {
    Model model(valve, process);
    model.Calculate();
    out = results(model);
  }
  CheckFiniteOutput(out);
  context.out << out.dump(2) << "\n";
  return 0;
}
