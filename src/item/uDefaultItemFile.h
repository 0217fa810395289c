#pragma once
// Where the default item template new items are made from is kept. The
// program ships one in the program folder and only ever reads it (installed
// from the package, that folder is the system's); the user's own, written by
// "Save As Default Item", lives in the data folder and comes first.
#include <filesystem>

/// The user's own template: defaultitem.xml in the data folder.
std::filesystem::path OwnDefaultItemFile(const std::filesystem::path& dataFolder);
/// The template to read: the user's own when there is one, else the program
/// folder's defaultitem.xml, which is the shipped template or the one an older
/// version saved over it in a user's own program folder.
std::filesystem::path DefaultItemFileToRead(const std::filesystem::path& programFolder,
                                            const std::filesystem::path& dataFolder);
