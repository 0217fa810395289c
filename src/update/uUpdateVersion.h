#pragma once
// Published and installed versions: four whole numbers, major, minor,
// release and build, compared in turn.
#include <array>
#include <cstdint>
#include <string>

using xVersion = std::array<std::uint32_t, 4>;

/// Reads "a.b.c.d": exactly four decimal whole numbers, each below 2^32.
/// Throws xError "'%s' is not a valid integer value" naming the bad field.
xVersion ParseVersion(const std::string& text);
/// "a.b.c.d".
std::string VersionText(const xVersion& version);
/// True when `published` comes after `installed`.
bool IsNewerVersion(const xVersion& installed, const xVersion& published);
