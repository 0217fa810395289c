#include "update/uUpdateVersion.h"

#include <charconv>

#include "platform/uErrors.h"

namespace {

std::uint32_t ParseField(const std::string& field) {
  std::uint32_t value = 0;
  const char* first = field.data();
  const char* last = first + field.size();
  const auto [end, error] = std::from_chars(first, last, value);
  if (field.empty() || error != std::errc() || end != last)
    throw xError(FormatMessage("'%s' is not a valid integer value", field));
  return value;
}

}  // namespace

xVersion ParseVersion(const std::string& text) {
  xVersion version{};
  std::size_t start = 0;
  for (std::size_t i = 0; i < version.size(); ++i) {
    const std::size_t dot = text.find('.', start);
    const bool last = i + 1 == version.size();
    if (last != (dot == std::string::npos))
      throw xError(FormatMessage("'%s' is not a valid integer value", text));
    version[i] = ParseField(text.substr(start, last ? std::string::npos : dot - start));
    start = dot + 1;
  }
  return version;
}

std::string VersionText(const xVersion& version) {
  return std::to_string(version[0]) + "." + std::to_string(version[1]) + "." +
         std::to_string(version[2]) + "." + std::to_string(version[3]);
}

bool IsNewerVersion(const xVersion& installed, const xVersion& published) {
  return published > installed;
}
