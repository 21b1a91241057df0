#include "inference/update_memory.h"

#include <cstdint>
#include <new>

#include "foundation/asan_poison.h"
#include "inference/wide_tree_shelf.h"

VRK_updateMemory::VRK_updateMemory() = default;

VRK_updateMemory::~VRK_updateMemory() { Release(); }

VRK_wideTreeShelf* VRK_updateMemory::GetWideTrees() {
  if (!wideTrees_) wideTrees_.reset(new (std::nothrow) VRK_wideTreeShelf());
  return wideTrees_.get();
}

// Under AddressSanitizer a kept block is marked unusable until it is taken
// again, and the rounding slack past what was asked for stays unusable.

VRK_largeBlock VRK_updateMemory::Take(size_t bytes) {
  if (bytes == 0) bytes = 1;
  size_t best = kept_.size();
  for (size_t i = 0; i < kept_.size(); i++) {
    size_t have = kept_[i].bytes;
    if (have >= bytes && have / 2 <= bytes && (best == kept_.size() || have < kept_[best].bytes))
      best = i;
  }
  VRK_largeBlock block;
  if (best < kept_.size()) {
    block = kept_[best];
    kept_.erase(kept_.begin() + static_cast<std::ptrdiff_t>(best));
  } else {
    for (size_t i = kept_.size(); i-- > 0;)
      if (kept_[i].bytes < bytes) {
        TARSK_UNPOISON(kept_[i].data, kept_[i].bytes);
        VRK_freeLarge(kept_[i]);
        kept_.erase(kept_.begin() + static_cast<std::ptrdiff_t>(i));
      }
    block = VRK_allocateLarge(bytes);
    TARSK_POISON(block.data, block.bytes);
  }
  TARSK_UNPOISON(block.data, bytes);
  return block;
}

void VRK_updateMemory::Keep(const VRK_largeBlock& block) {
  if (block.data == nullptr) return;
  if (!block.mapped) {
    TARSK_UNPOISON(block.data, block.bytes);
    VRK_freeLarge(block);
    return;
  }
  try {
    kept_.push_back(block);
  } catch (const std::bad_alloc&) {
    TARSK_UNPOISON(block.data, block.bytes);
    VRK_freeLarge(block);
    return;
  }
  TARSK_POISON(block.data, block.bytes);
}

void VRK_updateMemory::Release() {
  for (const VRK_largeBlock& block : kept_) {
    TARSK_UNPOISON(block.data, block.bytes);
    VRK_freeLarge(block);
  }
  kept_.clear();
  kept_.shrink_to_fit();
  wideTrees_.reset();
}

size_t VRK_updateMemory::KeptBytes() const {
  size_t total = 0;
  for (const VRK_largeBlock& block : kept_) total += block.bytes;
  return total;
}

double* VRK_heldBlock::HoldDoubles(size_t count, VRK_updateMemory* memory) {
  Reset();
  if (count > SIZE_MAX / sizeof(double)) throw std::bad_alloc();
  size_t bytes = count * sizeof(double);
  block_ = memory != nullptr ? memory->Take(bytes) : VRK_allocateLarge(bytes);
  memory_ = memory;
  return Doubles();
}

void VRK_heldBlock::Reset() {
  if (block_.data == nullptr) return;
  if (memory_ != nullptr) {
    memory_->Keep(block_);
  } else {
    VRK_freeLarge(block_);
  }
  block_ = VRK_largeBlock();
  memory_ = nullptr;
}
