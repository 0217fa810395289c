#include "item/uDefaultItemFile.h"

namespace {
constexpr const char* kDefaultItemName = "defaultitem.xml";
}

std::filesystem::path OwnDefaultItemFile(const std::filesystem::path& dataFolder) {
  return dataFolder / kDefaultItemName;
}

std::filesystem::path DefaultItemFileToRead(const std::filesystem::path& programFolder,
                                            const std::filesystem::path& dataFolder) {
  const std::filesystem::path own = OwnDefaultItemFile(dataFolder);
  std::error_code error;
  if (std::filesystem::exists(own, error)) return own;
  return programFolder / kDefaultItemName;
}
