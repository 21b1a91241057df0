/*
 * Recycles large blocks through a list in which a block sits only while nobody holds it. A
 * holder's request goes through Take, which removes a fitting block from the list or allocates
 * one, and its Reset hands the block to Keep, which lists it again and then trims the list. The
 * two are coupled by the largest ordinary request: Take records it, and Keep derives its trimming
 * limit from it.
 */
#include "inference/update_memory.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <new>

#include "foundation/asan_poison.h"
#include "inference/wide_tree_shelf.h"

namespace {

// Relaxed order is enough for this process-wide number, since no other data is published through
// it.
std::atomic<size_t> g_keptFloor{VRK_updateMemory::kKeptFloorBytes};

}  // namespace

size_t VRK_updateMemory::KeptFloor() { return g_keptFloor.load(std::memory_order_relaxed); }

void VRK_updateMemory::SetKeptFloor(size_t bytes) { g_keptFloor.store(bytes, std::memory_order_relaxed); }

VRK_updateMemory::VRK_updateMemory() = default;

VRK_updateMemory::~VRK_updateMemory() { Release(); }

VRK_wideTreeShelf* VRK_updateMemory::GetWideTrees() {
  if (!wideTrees_) wideTrees_.reset(new (std::nothrow) VRK_wideTreeShelf());
  return wideTrees_.get();
}

// Under AddressSanitizer a kept block is marked unusable until it is taken
// again, and the rounding slack past what was asked for stays unusable.

VRK_largeBlock VRK_updateMemory::Take(size_t bytes, Use use) {
  if (bytes == 0) bytes = 1;
  // Counted even when a kept block serves the request, and never lowered before Release.
  if (use == Use::kOrdinary) ordinaryBytes_ = std::max(ordinaryBytes_, VRK_largeBlockBytes(bytes));
  size_t best = kept_.size();
  for (size_t i = 0; i < kept_.size(); i++) {
    size_t have = kept_[i].block.bytes;
    // The smallest fit wins: for 10 MB, kept blocks of 12 and 18 MB both qualify and the 12 is
    // taken. Halving `have` avoids the overflow that doubling `bytes` could cause.
    if (have >= bytes && have / 2 <= bytes && (best == kept_.size() || have < kept_[best].block.bytes))
      best = i;
  }
  VRK_largeBlock block;
  if (best < kept_.size()) {
    block = kept_[best].block;
    kept_.erase(kept_.begin() + static_cast<std::ptrdiff_t>(best));
  } else {
    // A block of the extended-range pass leaves the kept blocks for the
    // next ordinary update (whether it is kept is settled when it comes
    // back).
    if (use == Use::kOrdinary)
      for (size_t i = kept_.size(); i-- > 0;)
        if (kept_[i].block.bytes < bytes) {
          Drop(kept_[i]);
          // Going down from the end, an erase shifts only entries already visited.
          kept_.erase(kept_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    block = VRK_allocateLarge(bytes);
    TARSK_POISON(block.data, block.bytes);
  }
  TARSK_UNPOISON(block.data, bytes);
  return block;
}

void VRK_updateMemory::Keep(const VRK_largeBlock& block, Use use) {
  if (block.data == nullptr) return;
  const Kept kept{block, use};
  if (!block.mapped) {
    Drop(kept);
    return;
  }
  // Keep also runs from the destructor of VRK_heldBlock, where an escaping exception would end the
  // process, so a failed push frees the block instead.
  try {
    kept_.push_back(kept);
  } catch (const std::bad_alloc&) {
    Drop(kept);
    return;
  }
  TARSK_POISON(block.data, block.bytes);
  // The pass's largest blocks go first, until the kept blocks are within the
  // bound or the pass has none left (the ordinary update's are kept as
  // before).
  size_t total = KeptBytes();
  while (total > KeptBound()) {
    size_t largest = kept_.size();
    for (size_t i = 0; i < kept_.size(); i++) {
      const bool larger = largest == kept_.size() || kept_[i].block.bytes > kept_[largest].block.bytes;
      if (kept_[i].use == Use::kExtended && larger) largest = i;
    }
    if (largest == kept_.size()) break;
    total -= kept_[largest].block.bytes;
    Drop(kept_[largest]);
    kept_.erase(kept_.begin() + static_cast<std::ptrdiff_t>(largest));
  }
}

void VRK_updateMemory::Drop(const Kept& kept) {
  // Poison marks stay on the addresses until cleared, so they must go before the block has another
  // owner.
  TARSK_UNPOISON(kept.block.data, kept.block.bytes);
  if (kept.use == Use::kExtended) {
    VRK_returnLarge(kept.block);
  } else {
    VRK_freeLarge(kept.block);
  }
}

void VRK_updateMemory::Release() {
  for (const Kept& kept : kept_) Drop(kept);
  kept_.clear();
  kept_.shrink_to_fit();
  ordinaryBytes_ = 0;
  // Pointers obtained from GetWideTrees dangle from here on; its next call makes a new shelf.
  wideTrees_.reset();
}

size_t VRK_updateMemory::KeptBound() const {
  // Saturates instead of wrapping. With the default 16 MB floor, a 4 MB ordinary block gives 16 MB
  // and a 10 MB one gives 30 MB.
  const size_t scaled =
      ordinaryBytes_ > SIZE_MAX / kKeptOverOrdinary ? SIZE_MAX : ordinaryBytes_ * kKeptOverOrdinary;
  return std::max(KeptFloor(), scaled);
}

size_t VRK_updateMemory::KeptBytes() const {
  size_t total = 0;
  for (const Kept& kept : kept_) total += kept.block.bytes;
  return total;
}

size_t VRK_updateMemory::KeptBytes(Use use) const {
  size_t total = 0;
  for (const Kept& kept : kept_)
    if (kept.use == use) total += kept.block.bytes;
  return total;
}

double* VRK_heldBlock::HoldDoubles(size_t count, VRK_updateMemory* memory, VRK_updateMemory::Use use) {
  // Giving the old block back first lets the same request reuse it; if a throw follows, the holder
  // is left empty.
  Reset();
  if (count > SIZE_MAX / sizeof(double)) throw std::bad_alloc();
  size_t bytes = count * sizeof(double);
  block_ = memory != nullptr ? memory->Take(bytes, use) : VRK_allocateLarge(bytes);
  memory_ = memory;
  use_ = use;
  return Doubles();
}

void VRK_heldBlock::Reset() {
  if (block_.data == nullptr) return;
  // The memory is held by plain pointer, so it must outlive the block.
  if (memory_ != nullptr) {
    memory_->Keep(block_, use_);
  } else if (use_ == VRK_updateMemory::Use::kExtended) {
    VRK_returnLarge(block_);
  } else {
    VRK_freeLarge(block_);
  }
  block_ = VRK_largeBlock();
  memory_ = nullptr;
}
