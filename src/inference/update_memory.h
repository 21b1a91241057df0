// VRK_updateMemory: the large table blocks of one network's belief updates,
// kept from one update to the next. An update of a junction tree needs a
// block for its stored clique and separator tables (megabytes to hundreds
// of megabytes; the largest cliques are rebuilt instead of stored); mapped
// afresh each time, every page of it is faulted in (and zeroed by the
// kernel) again on each update. Kept here, the next update of the same
// network finds its block already in memory.
//
// A request takes the smallest kept block that holds it, as long as that
// block is at most twice as large (a tiny tree does not sit on a huge
// block); otherwise a new block is made, after freeing the kept blocks that
// are smaller than the request (they could serve nothing of that size). So
// any two kept blocks differ by more than a factor two, and all of them
// together hold less than twice the largest: the memory kept stays within a
// small factor of what one update needs.
//
// It also keeps the extended-range pass's clique trees (wide_tree_shelf.h).
//
// The network owns one (created on its first update, never shared with a
// copy) and frees it when it is destroyed, copied over, or its structure or
// outcomes change; ReleaseUpdateMemory frees it on request. One thread at a
// time, like the network.
#ifndef TARSK_INFERENCE_UPDATE_MEMORY_H
#define TARSK_INFERENCE_UPDATE_MEMORY_H

#include <cstddef>
#include <memory>
#include <vector>

#include "foundation/large_block.h"

class VRK_wideTreeShelf;

class VRK_updateMemory {
 public:
  VRK_updateMemory();
  ~VRK_updateMemory();
  VRK_updateMemory(const VRK_updateMemory&) = delete;
  VRK_updateMemory& operator=(const VRK_updateMemory&) = delete;

  // A block of at least `bytes` bytes, kept or new; its contents are not set.
  // Throws std::bad_alloc.
  VRK_largeBlock Take(size_t bytes);
  // Keeps a block taken before for later requests (a heap block, too small
  // to be worth keeping, is freed instead).
  void Keep(const VRK_largeBlock& block);
  // Frees every kept block (blocks taken and not yet kept are not affected)
  // and the kept trees.
  void Release();
  // The kept trees of the extended-range pass, null when there was no room
  // for the shelf.
  VRK_wideTreeShelf* GetWideTrees();

  size_t KeptBytes() const;
  int KeptCount() const { return static_cast<int>(kept_.size()); }

 private:
  std::vector<VRK_largeBlock> kept_;
  std::unique_ptr<VRK_wideTreeShelf> wideTrees_;
};

// A block held by one user: taken from an update memory (or, without one,
// allocated directly) and given back when replaced, reset or destroyed.
class VRK_heldBlock {
 public:
  VRK_heldBlock() = default;
  ~VRK_heldBlock() { Reset(); }
  VRK_heldBlock(const VRK_heldBlock&) = delete;
  VRK_heldBlock& operator=(const VRK_heldBlock&) = delete;

  // Gives back the held block, then holds one of at least `count` doubles
  // from `memory` (may be null). Throws std::bad_alloc.
  double* HoldDoubles(size_t count, VRK_updateMemory* memory);
  void Reset();
  double* Doubles() const { return static_cast<double*>(block_.data); }

 private:
  VRK_largeBlock block_;
  VRK_updateMemory* memory_ = nullptr;
};

#endif
