#include "quotes/uAboutBox.h"

#include "platform/uVersionRecord.h"

std::string AboutVersionText(const std::filesystem::path& program) {
  const std::optional<rFileVersion> version = ReadFileVersion(program);
  return version ? "Version " + VersionText(*version) : kUnknownVersion;
}
