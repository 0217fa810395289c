#include "platform/uErrors.h"

std::string FormatMessage(const std::string& pattern, const std::string& value) {
  const auto at = pattern.find("%s");
  if (at == std::string::npos) return pattern;
  return pattern.substr(0, at) + value + pattern.substr(at + 2);
}

std::string FormatMessage(const std::string& pattern, const std::string& first,
                          const std::string& second) {
  const auto at = pattern.find("%s");
  if (at == std::string::npos) return pattern;
  return pattern.substr(0, at) + first + FormatMessage(pattern.substr(at + 2), second);
}
