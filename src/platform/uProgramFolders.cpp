#include "platform/uProgramFolders.h"

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {
std::optional<std::filesystem::path>& OverriddenProgramFolder() {
  static std::optional<std::filesystem::path> folder;
  return folder;
}
}  // namespace

std::filesystem::path ProgramFile() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return exe;
}

std::filesystem::path ProgramFolder() {
  if (OverriddenProgramFolder()) return *OverriddenProgramFolder();
  const std::filesystem::path exe = ProgramFile();
  if (exe.empty()) return std::filesystem::current_path();
  return exe.parent_path();
}

void SetProgramFolder(const std::filesystem::path& folder) {
  OverriddenProgramFolder() = folder;
}

std::filesystem::path UserDataFolder() {
  std::filesystem::path base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::filesystem::path(home) / ".local" / "share";
  } else {
    base = std::filesystem::current_path();
  }
  return base / "Pelmar" / "Dorvik";
}

std::string ComputerName() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}
