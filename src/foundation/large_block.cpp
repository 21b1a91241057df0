#include "foundation/large_block.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <mutex>
#include <new>

#include "foundation/asan_poison.h"
#include "foundation/memory_budget.h"

namespace {

// Puts every page of a block in place in one call; false when the memory is
// not there.
bool Populate(void* block, size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  // The tables fill the block, so every page will be written: the kernel
  // puts them all in place in one call, several times faster than one fault
  // per page (most of all with small pages). A kernel without the call
  // leaves them to the faults; one without the memory answers ENOMEM, which
  // then is an allocation failure instead of a process killed on a fault.
  if (madvise(block, bytes, MADV_POPULATE_WRITE) != 0 && errno == ENOMEM) return false;
#else
  (void)block;
  (void)bytes;
#endif
  return true;
}

// ---- Spare blocks ----------------------------------------------------------

const int kSpareCount = 2;

struct SpareBlocks {
  std::mutex lock;
  VRK_largeBlock blocks[kSpareCount];  // the oldest first
  int count = 0;
  size_t bytes = 0;
};

// Never destroyed: a block freed while the program ends still finds it, and
// the kernel takes the pages back at exit.
SpareBlocks& Spares() {
  static SpareBlocks* spares = new SpareBlocks();
  return *spares;
}

size_t SpareLimit() {
  static const size_t limit = [] {
    long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || size <= 0) return size_t{0};
    return static_cast<size_t>(pages) / 8 * static_cast<size_t>(size);
  }();
  return limit;
}

// The smallest spare block that holds `bytes` and is at most twice as
// large, taken out of the spares; an empty block when there is none.
VRK_largeBlock TakeSpare(size_t bytes) {
  SpareBlocks& spares = Spares();
  std::lock_guard<std::mutex> hold(spares.lock);
  int best = -1;
  for (int i = 0; i < spares.count; i++) {
    size_t have = spares.blocks[i].bytes;
    if (have >= bytes && have / 2 <= bytes && (best < 0 || have < spares.blocks[best].bytes))
      best = i;
  }
  if (best < 0) return VRK_largeBlock();
  VRK_largeBlock block = spares.blocks[best];
  for (int i = best; i + 1 < spares.count; i++) spares.blocks[i] = spares.blocks[i + 1];
  spares.count--;
  spares.bytes -= block.bytes;
  return block;
}

// Keeps a mapped block as a spare, dropping the oldest spares when there are
// too many or too large; false (nothing kept) when the block alone is too
// large.
bool OfferSpare(const VRK_largeBlock& block) {
  if (block.bytes > SpareLimit()) return false;
#ifdef MADV_FREE
  madvise(block.data, block.bytes, MADV_FREE);
#endif
  TARSK_POISON(block.data, block.bytes);
  VRK_largeBlock dropped[kSpareCount];
  int droppedCount = 0;
  {
    SpareBlocks& spares = Spares();
    std::lock_guard<std::mutex> hold(spares.lock);
    while (spares.count > 0 &&
           (spares.count == kSpareCount || spares.bytes + block.bytes > SpareLimit())) {
      dropped[droppedCount++] = spares.blocks[0];
      spares.bytes -= spares.blocks[0].bytes;
      for (int i = 0; i + 1 < spares.count; i++) spares.blocks[i] = spares.blocks[i + 1];
      spares.count--;
    }
    spares.blocks[spares.count++] = block;
    spares.bytes += block.bytes;
  }
  for (int i = 0; i < droppedCount; i++) {
    TARSK_UNPOISON(dropped[i].data, dropped[i].bytes);
    munmap(dropped[i].data, dropped[i].bytes);
  }
  return true;
}

// Maps `bytes` (a multiple of kLargeBlockBytes) on a kLargeBlockBytes
// boundary: one huge page too many is mapped, then the unaligned head and
// the tail are unmapped, and its pages are put in place. Null when the
// kernel refuses the mapping, or has not the memory for its pages (then
// `noMemory` is set).
void* MapAligned(size_t bytes, bool* noMemory) {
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
  if (!Populate(block, bytes)) {
    munmap(block, bytes);
    *noMemory = true;
    return nullptr;
  }
  return block;
}

}  // namespace

namespace {

// A large block the system refused says its size and what was left, so
// that the operation that catches it can say what did not fit.
[[noreturn]] void Refuse(size_t bytes) {
  VRK_refuseBlock(bytes > static_cast<size_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(bytes));
}

}  // namespace

size_t VRK_largeBlockBytes(size_t bytes) {
  if (bytes < kLargeBlockBytes || bytes > SIZE_MAX - 2 * kLargeBlockBytes) return bytes;
  return (bytes + kLargeBlockBytes - 1) & ~(kLargeBlockBytes - 1);
}

VRK_largeBlock VRK_allocateLarge(size_t bytes) {
  VRK_largeBlock block;
  if (bytes == 0) bytes = 1;
  if (bytes >= kLargeBlockBytes && bytes <= SIZE_MAX - 2 * kLargeBlockBytes) {
    size_t rounded = VRK_largeBlockBytes(bytes);
    block = TakeSpare(rounded);
    if (block.data != nullptr) {
      TARSK_UNPOISON(block.data, block.bytes);
      // Pages the kernel took back since are put in place again.
      if (Populate(block.data, block.bytes)) return block;
      munmap(block.data, block.bytes);
      block = VRK_largeBlock();
    }
    bool noMemory = false;
    void* mapped = MapAligned(rounded, &noMemory);
    if (mapped == nullptr && VRK_spareBlockBytes() > 0) {
      // The spare blocks may be what stands in the way.
      VRK_releaseSpareBlocks();
      noMemory = false;
      mapped = MapAligned(rounded, &noMemory);
    }
    if (noMemory) Refuse(rounded);
    if (mapped != nullptr) {
      block.data = mapped;
      block.bytes = rounded;
      block.mapped = true;
      return block;
    }
  }
  // Doubles are the largest thing these blocks hold, and the heap aligns
  // for them.
  try {
    block.data = ::operator new(bytes);
  } catch (const std::bad_alloc&) {
    if (bytes < kLargeBlockBytes) throw;
    Refuse(bytes);
  }
  block.bytes = bytes;
  return block;
}

void VRK_freeLarge(const VRK_largeBlock& block) {
  if (block.data == nullptr) return;
  if (block.mapped) {
    if (!OfferSpare(block)) munmap(block.data, block.bytes);
  } else {
    ::operator delete(block.data);
  }
}

void VRK_returnLarge(const VRK_largeBlock& block) {
  if (block.data == nullptr) return;
  if (block.mapped) {
    munmap(block.data, block.bytes);
  } else {
    ::operator delete(block.data);
  }
}

void VRK_releaseSpareBlocks() {
  SpareBlocks& spares = Spares();
  VRK_largeBlock dropped[kSpareCount];
  int count;
  {
    std::lock_guard<std::mutex> hold(spares.lock);
    count = spares.count;
    for (int i = 0; i < count; i++) dropped[i] = spares.blocks[i];
    spares.count = 0;
    spares.bytes = 0;
  }
  for (int i = 0; i < count; i++) {
    TARSK_UNPOISON(dropped[i].data, dropped[i].bytes);
    munmap(dropped[i].data, dropped[i].bytes);
  }
}

size_t VRK_spareBlockBytes() {
  SpareBlocks& spares = Spares();
  std::lock_guard<std::mutex> hold(spares.lock);
  return spares.bytes;
}
