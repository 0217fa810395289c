#pragma once
// Whole-file writes that never leave a half-written file under the target
// name: quote files, the quote index, templates, settings and PDFs.
#include <filesystem>
#include <string>
#include <string_view>

/// Writes `bytes` to a temporary file in the folder of `path`, flushes it to
/// disk and renames it over `path`. A symbolic link stays and its target gets
/// the new content. The new file keeps the owner, group and permissions of
/// the old one as far as the writer may set them (the permissions always, the
/// owner when the writer is the administrator, the group when the writer
/// belongs to it). A folder, or a file with every write permission bit off,
/// is not replaced. Temporary copies left by an earlier save that was killed
/// are removed first. On any failure the old file is left whole, the
/// temporary file is removed, and xError "Error writing file <path>: <reason>"
/// is thrown.
void WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);

/// Removes the temporary copies of `file` that a killed save left beside it
/// (".<name>.XXXXXX"); a copy a running save is still writing stays.
/// Failures are ignored: the copies only take room.
void RemoveStaleTemporaries(const std::filesystem::path& file);

/// What a system error number means for a file, as the end of a sentence
/// ("permission denied.").
std::string FileErrorText(int error);
