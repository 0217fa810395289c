#pragma once
// The engineer's quote store setting: empty for the data folder, or the
// PostgreSQL connection URI of the team store. It is kept in the user's data
// folder, never with a password in it: libpq's password file, service file
// or environment provide that.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/uUserDialogs.h"
#include "quotes/uQuoteStore.h"

inline constexpr const char* kStoreSettingFile = "quotestore.xml";

/// The setting kept in `dataFolder`; empty when there is none. Throws
/// xError when the file exists but cannot be read.
std::string ReadStoreSetting(const std::filesystem::path& dataFolder);
/// Keeps `setting` in `dataFolder`, atomically. Throws xError, keeping the
/// old setting, when it is neither empty nor a PostgreSQL URI, or holds a password.
void WriteStoreSetting(const std::filesystem::path& dataFolder, const std::string& setting);

/// The quote manager's store for `setting`. A team store that cannot be
/// opened is reported, and the data folder is opened instead (the window
/// title says which store is open).
std::unique_ptr<xQuoteStore> OpenSettingStore(const xStoreFolders& folders,
                                              const std::string& setting, xUserDialogs& dialogs);
