// Large blocks: mapped on a 2 MB boundary and rounded to whole 2 MB pages
// from the threshold on, from the heap below it; every byte usable either way.
#include <gtest/gtest.h>

#include <cstdint>

#include "foundation/large_block.h"

namespace {

struct SizeCase {
  size_t asked;
  bool mapped;
  size_t bytes;
};

TEST(LargeBlock, MapsFromTheThresholdOnAlignedAndRoundedAndUsesTheHeapBelow) {
  const size_t mb = size_t{1} << 20;
  const SizeCase cases[] = {
      {0, false, 1},
      {1000, false, 1000},
      {2 * mb - 8, false, 2 * mb - 8},
      {2 * mb, true, 2 * mb},
      {2 * mb + 8, true, 4 * mb},
      {9 * mb + 4096, true, 10 * mb},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.asked);
    VRK_largeBlock block = VRK_allocateLarge(c.asked);
    ASSERT_NE(block.data, nullptr);
    EXPECT_EQ(block.mapped, c.mapped);
    EXPECT_EQ(block.bytes, c.bytes);
    if (block.mapped) {
      EXPECT_EQ(reinterpret_cast<uintptr_t>(block.data) % kLargeBlockBytes, 0u);
    }
    // Every byte is there and keeps what was written.
    unsigned char* p = static_cast<unsigned char*>(block.data);
    for (size_t i = 0; i < block.bytes; i++) p[i] = static_cast<unsigned char>(i % 251);
    size_t wrong = 0;
    for (size_t i = 0; i < block.bytes; i++) wrong += p[i] != i % 251;
    EXPECT_EQ(wrong, 0u);
    VRK_freeLarge(block);
  }
  VRK_freeLarge(VRK_largeBlock());  // an empty block is nothing to free
}

}  // namespace
