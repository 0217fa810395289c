#pragma once
// The one failure type of the system: it carries the exact message text that
// the window or command line shows to the user.
#include <stdexcept>
#include <string>

class xError : public std::runtime_error {
 public:
  explicit xError(const std::string& message) : std::runtime_error(message) {}
};

/// Formats a message with one "%s" placeholder, as the system's fixed texts use.
std::string FormatMessage(const std::string& pattern, const std::string& value);
/// A message with two "%s" placeholders, filled in order.
std::string FormatMessage(const std::string& pattern, const std::string& first,
                          const std::string& second);
