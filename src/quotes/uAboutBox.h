#pragma once
// What the about box shows of the program.
#include <filesystem>
#include <string>

/// Shown when the program file carries no readable version record.
inline constexpr const char* kUnknownVersion = "Version 3.x";

/// "Version %d.%d.%d.%d" from the version record of `program`, or
/// "Version 3.x" when the file has none.
std::string AboutVersionText(const std::filesystem::path& program);
