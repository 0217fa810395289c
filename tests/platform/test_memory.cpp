#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <vector>

#include "platform/uMemory.h"

namespace {

// A closed quote's document is many small blocks and one large text; both
// must stay in the process for the next quote instead of going back to the
// system.
TEST(RetainFreedMemory, KeepsAFreedDocumentsMemoryForTheNext) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer replaces the C library's allocator, whose pools this measures";
#endif
  RetainFreedMemory();
  constexpr std::size_t kBlock = 32 << 10, kBlocks = 256;  // 8 MiB of document pages
  constexpr std::size_t kText = 4 << 20;                   // the file's text
  const std::size_t mappedBefore = mallinfo2().hblkhd;
  void* text = std::malloc(kText);
  ASSERT_NE(text, nullptr);
  EXPECT_LT(mallinfo2().hblkhd, mappedBefore + kText) << "a large text is mapped on its own";
  std::vector<void*> blocks;
  for (std::size_t i = 0; i < kBlocks; ++i) blocks.push_back(std::malloc(kBlock));
  for (void* block : blocks) std::free(block);
  std::free(text);
  EXPECT_GE(mallinfo2().fordblks, kBlock * kBlocks + kText) << "freed memory went back";
}

}  // namespace
