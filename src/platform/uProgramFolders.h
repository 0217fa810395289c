#pragma once
// The folders the program reads and writes: the program folder (next to the
// executable), the per-user data folder, and the working folder.
#include <filesystem>

/// The running executable itself; empty when the system cannot tell.
std::filesystem::path ProgramFile();
/// The folder that holds the running executable and its data files
/// (dorvik.db, the templates, data/pelmar.jpg, the update program and its
/// settings), whatever the working folder.
std::filesystem::path ProgramFolder();
/// Overrides the program folder (tests and tools that run from elsewhere).
void SetProgramFolder(const std::filesystem::path& folder);
/// $XDG_DATA_HOME (default ~/.local/share) followed by Pelmar/Dorvik/.
std::filesystem::path UserDataFolder();
/// The host name, which stands in for the computer name.
std::string ComputerName();
