#include "prepared_quote.h"

#include <gtest/gtest.h>

#include "CliRunner.h"

namespace pdftest {

namespace fs = std::filesystem;

fs::path PreparedSampleQuote(const fs::path& folder) {
  const fs::path quote = folder / "sample_quote.dqf";
  fs::copy_file(fs::path(DORVIK_SOURCE_DIR) / "examples" / "sample_quote.dqf", quote);
  for (const char* command : {"size", "actuator"}) {
    const CliRun run = RunCli({command, quote.string(), "--write"});
    EXPECT_EQ(run.status, 0) << command << ": " << run.err;
  }
  // The price command works on one item at a time.
  for (const char* item : {"1", "2", "3"}) {
    const CliRun run = RunCli({"price", quote.string(), "--item", item, "--write"});
    EXPECT_EQ(run.status, 0) << "price of item " << item << ": " << run.err;
  }
  return quote;
}

}  // namespace pdftest
