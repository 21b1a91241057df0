// Large blocks: mapped on a 2 MB boundary and rounded to whole 2 MB pages
// from the threshold on, from the heap below it; every byte usable either way.
#include <gtest/gtest.h>

#include <cstdint>

#include "foundation/large_block.h"

namespace large_block_test {

namespace {

struct SizeCase {
  size_t asked;
  bool mapped;
  size_t bytes;
};

TEST(LargeBlock, MapsFromTheThresholdOnAlignedAndRoundedAndUsesTheHeapBelow) {
  VRK_releaseSpareBlocks();  // a spare block could be handed out instead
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
    VRK_releaseSpareBlocks();
  }
  VRK_freeLarge(VRK_largeBlock());  // an empty block is nothing to free
}

// A freed mapped block waits as a spare for the next request it holds
// within a factor two; at most two wait, the oldest goes first; heap blocks
// never wait; releasing gives them all back.
TEST(LargeBlock, FreedMappedBlocksWaitAsSparesForRequestsOfAboutTheirSize) {
  const size_t mb = size_t{1} << 20;
  VRK_releaseSpareBlocks();
  VRK_largeBlock first = VRK_allocateLarge(6 * mb);
  ASSERT_TRUE(first.mapped);
  static_cast<unsigned char*>(first.data)[0] = 7;
  VRK_freeLarge(first);
  EXPECT_EQ(VRK_spareBlockBytes(), 6 * mb);

  // Too small a request (under half) and too large a one map anew.
  VRK_largeBlock small = VRK_allocateLarge(2 * mb);
  VRK_largeBlock large = VRK_allocateLarge(7 * mb);
  EXPECT_NE(small.data, first.data);
  EXPECT_NE(large.data, first.data);
  EXPECT_EQ(VRK_spareBlockBytes(), 6 * mb);
  // One it holds within twice gets it, whole and usable.
  VRK_largeBlock again = VRK_allocateLarge(3 * mb + 1);
  EXPECT_EQ(again.data, first.data);
  EXPECT_EQ(again.bytes, 6 * mb);
  EXPECT_TRUE(again.mapped);
  EXPECT_EQ(VRK_spareBlockBytes(), 0u);
  unsigned char* p = static_cast<unsigned char*>(again.data);
  for (size_t i = 0; i < again.bytes; i += 4096) p[i] = static_cast<unsigned char>(i >> 12);
  size_t wrong = 0;
  for (size_t i = 0; i < again.bytes; i += 4096) wrong += p[i] != static_cast<unsigned char>(i >> 12);
  EXPECT_EQ(wrong, 0u);

  // Three freed: the oldest is given back, the two newest wait.
  VRK_freeLarge(small);
  VRK_freeLarge(large);
  VRK_freeLarge(again);
  EXPECT_EQ(VRK_spareBlockBytes(), 8 * mb + 6 * mb);
  VRK_largeBlock heap = VRK_allocateLarge(mb);
  EXPECT_FALSE(heap.mapped);
  VRK_freeLarge(heap);
  EXPECT_EQ(VRK_spareBlockBytes(), 14 * mb);

  VRK_releaseSpareBlocks();
  EXPECT_EQ(VRK_spareBlockBytes(), 0u);
}

}  // namespace

}  // namespace large_block_test
