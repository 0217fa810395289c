#pragma once
// The sample quote as the commands leave it, for the item documents' tests.
#include <filesystem>

namespace pdftest {

/// A copy of the sample quote in `folder`, sized, its actuators sized and its
/// spec sheets and price build-ups filled in, by the dorvik commands.
std::filesystem::path PreparedSampleQuote(const std::filesystem::path& folder);

}  // namespace pdftest
