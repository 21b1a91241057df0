#include "foundation/large_block.h"

#include <sys/mman.h>

#include <cerrno>
#include <cstdint>
#include <new>

namespace {

// Maps `bytes` (a multiple of kLargeBlockBytes) on a kLargeBlockBytes
// boundary: one huge page too many is mapped, then the unaligned head and
// the tail are unmapped. Null when the kernel refuses the mapping.
void* MapAligned(size_t bytes) {
  size_t span = bytes + kLargeBlockBytes;
  void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  uintptr_t start = reinterpret_cast<uintptr_t>(raw);
  uintptr_t aligned = (start + kLargeBlockBytes - 1) & ~(uintptr_t{kLargeBlockBytes} - 1);
  size_t head = aligned - start, tail = span - head - bytes;
  if (head > 0) munmap(raw, head);
  if (tail > 0) munmap(reinterpret_cast<void*>(aligned + bytes), tail);
  void* block = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
  // A refusal (no transparent huge pages in this kernel, or switched off
  // for the process) leaves an ordinary mapping, which works the same.
  madvise(block, bytes, MADV_HUGEPAGE);
#endif
#ifdef MADV_POPULATE_WRITE
  // The tables fill the block, so every page will be written: the kernel
  // puts them all in place in one call, several times faster than one fault
  // per page (most of all with small pages). A kernel without the call
  // leaves them to the faults; one without the memory answers ENOMEM, which
  // then is an allocation failure instead of a process killed on a fault.
  if (madvise(block, bytes, MADV_POPULATE_WRITE) != 0 && errno == ENOMEM) {
    munmap(block, bytes);
    throw std::bad_alloc();
  }
#endif
  return block;
}

}  // namespace

VRK_largeBlock VRK_allocateLarge(size_t bytes) {
  VRK_largeBlock block;
  if (bytes == 0) bytes = 1;
  if (bytes >= kLargeBlockBytes && bytes <= SIZE_MAX - 2 * kLargeBlockBytes) {
    size_t rounded = (bytes + kLargeBlockBytes - 1) & ~(kLargeBlockBytes - 1);
    if (void* mapped = MapAligned(rounded)) {
      block.data = mapped;
      block.bytes = rounded;
      block.mapped = true;
      return block;
    }
  }
  // Doubles are the largest thing these blocks hold, and the heap aligns
  // for them.
  block.data = ::operator new(bytes);
  block.bytes = bytes;
  return block;
}

void VRK_freeLarge(const VRK_largeBlock& block) {
  if (block.data == nullptr) return;
  if (block.mapped)
    munmap(block.data, block.bytes);
  else
    ::operator delete(block.data);
}
