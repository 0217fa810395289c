#pragma once
// The file version of the programs. Every program carries it in a version
// record, a small marked block in its own section of the executable, so that
// the version of an installed program can be read from its file without
// running it (the update program compares it with the published version).
#include <array>
#include <compare>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

/// Four whole numbers: major, minor, release, build.
struct rFileVersion {
  std::uint16_t Major = 0, Minor = 0, Release = 0, Build = 0;
  auto operator<=>(const rFileVersion&) const = default;
};

/// The record as it lies in the executable: a marker, then the numbers.
struct rVersionRecord {
  std::array<char, 16> Marker;
  std::array<std::uint16_t, 4> Numbers;
};

/// The executable section that holds the record, and the record's marker.
inline constexpr const char* kVersionSection = ".dorvik_version";
inline constexpr std::array<char, 16> kVersionMarker = {'D', 'o', 'r', 'v', 'i', 'k', ' ', 'v',
                                                        'e', 'r', 's', 'i', 'o', 'n', '1', '\0'};

/// The version this build was made with (the number the record carries).
rFileVersion BuiltVersion();

/// "%d.%d.%d.%d" of major, minor, release, build.
std::string VersionText(const rFileVersion& version);

/// Reads the version record of a program file (64-bit ELF). Empty when the
/// file cannot be read, is not such a program, or carries no well-formed
/// record; never throws for a bad file.
std::optional<rFileVersion> ReadFileVersion(const std::filesystem::path& program);
