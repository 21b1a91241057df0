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

// A block of at least `bytes` bytes (at least one). Throws std::bad_alloc.
VRK_largeBlock VRK_allocateLarge(size_t bytes);
// Gives the block back (nothing for an empty one).
void VRK_freeLarge(const VRK_largeBlock& block);

#endif
