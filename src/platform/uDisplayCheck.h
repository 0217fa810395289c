#pragma once
// Whether a desktop program can expect a display to open its windows on,
// decided before the window system is started, so that a machine without one
// gets a plain answer instead of the window system's plugin failure.
#include <functional>
#include <string>
#include <vector>

/// Reads one environment variable; null when it is not set.
using xEnvironment = std::function<const char*(const char* name)>;

/// The process environment.
const char* ProcessEnvironment(const char* name);

/// Empty when the windows can be shown: a display is set for the window
/// system that will be used, or another platform (such as offscreen) is
/// chosen through QT_QPA_PLATFORM or a "-platform" argument. Otherwise one
/// line for the user saying what is missing and what to do.
std::string MissingDisplayMessage(const std::string& program, const std::vector<std::string>& args,
                                  const xEnvironment& environment);
