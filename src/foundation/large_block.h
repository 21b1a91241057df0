// Memory for the large tables of belief updating. A block of at least
// kLargeBlockBytes is mapped from the kernel on a 2 MB boundary, rounded up
// to whole 2 MB pages and marked as wanting huge pages (madvise
// MADV_HUGEPAGE), so that a kernel whose transparent huge pages are on only
// on request backs it with a few hundred huge pages instead of hundreds of
// thousands of 4 KB ones, each faulted in separately. Where the mapping is
// refused the block comes from the ordinary heap, and where huge pages are
// refused or do not exist the mapping simply keeps small pages: the contents
// behave the same either way. Smaller blocks always come from the heap.
//
// The contents of a new block are not set.
//
// A mapped block that is freed is first offered to a few spare blocks of
// the process (at most two, together at most an eighth of the machine's
// memory), so that the next large request of about its size, for instance
// the first update of a network read again, finds its pages already in
// place instead of having the kernel clear hundreds of megabytes afresh.
// Spare blocks are marked as free to reclaim (madvise MADV_FREE): under
// memory pressure the kernel takes their pages back without writing them
// anywhere, and a spare block is dropped whenever a new mapping is refused.
#ifndef TARSK_FOUNDATION_LARGE_BLOCK_H
#define TARSK_FOUNDATION_LARGE_BLOCK_H

#include <cstddef>

struct VRK_largeBlock {
  void* data = nullptr;
  size_t bytes = 0;     // usable bytes, at least as many as asked for
  bool mapped = false;  // mapped from the kernel (else from the heap)
};

// Blocks from this size on are mapped; also the huge-page size they are
// aligned to and rounded up to.
constexpr size_t kLargeBlockBytes = size_t{2} << 20;

// The bytes a new block of `bytes` takes: whole 2 MB pages from the
// threshold on, `bytes` below it.
size_t VRK_largeBlockBytes(size_t bytes);
// A block of at least `bytes` bytes (at least one). Throws std::bad_alloc.
VRK_largeBlock VRK_allocateLarge(size_t bytes);
// Gives the block back (nothing for an empty one); a mapped one may become
// a spare block.
void VRK_freeLarge(const VRK_largeBlock& block);
// Gives the block back to the system at once, never as a spare: a mapped
// block is unmapped, so the process's resident memory falls by its size.
void VRK_returnLarge(const VRK_largeBlock& block);
// Returns every spare block to the system.
void VRK_releaseSpareBlocks();
// The bytes held in spare blocks.
size_t VRK_spareBlockBytes();

#endif
