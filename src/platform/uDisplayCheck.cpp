#include "platform/uDisplayCheck.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace {

bool IsSet(const xEnvironment& environment, const char* name) {
  const char* value = environment(name);
  return value && *value;
}

bool StartsWith(const std::string& text, const char* prefix) {
  return text.rfind(prefix, 0) == 0;
}

/// True when the platform plugin `name` (with its options after ":") can
/// start in this environment as far as a display goes.
bool CanStart(const std::string& name, const xEnvironment& environment) {
  if (StartsWith(name, "xcb")) return IsSet(environment, "DISPLAY");
  if (StartsWith(name, "wayland")) return IsSet(environment, "WAYLAND_DISPLAY");
  return true;  // offscreen, vnc, eglfs and the like need no desktop
}

}  // namespace

const char* ProcessEnvironment(const char* name) {
  return std::getenv(name);
}

std::string MissingDisplayMessage(const std::string& program, const std::vector<std::string>& args,
                                  const xEnvironment& environment) {
  if (std::find(args.begin(), args.end(), "-platform") != args.end()) return {};
  const char* chosen = environment("QT_QPA_PLATFORM");
  std::string platforms = chosen ? chosen : "";
  std::string missing;
  if (platforms.empty()) {
    // The window system's own choice: X11 or Wayland, whichever is there.
    if (IsSet(environment, "DISPLAY") || IsSet(environment, "WAYLAND_DISPLAY")) return {};
    missing = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  } else {
    // A list separated by ";" is tried in order; one that can start is enough.
    std::istringstream list(platforms);
    for (std::string name; std::getline(list, name, ';');)
      if (!name.empty() && CanStart(name, environment)) return {};
    missing = "no display for QT_QPA_PLATFORM=" + platforms +
              " (DISPLAY or WAYLAND_DISPLAY is not set)";
  }
  return program + ": cannot show its windows: " + missing +
         "; start it from a desktop session, or set QT_QPA_PLATFORM=offscreen to run it "
         "without a screen.";
}
