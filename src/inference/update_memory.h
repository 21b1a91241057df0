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
// The extended-range pass (wide_propagation.h) takes its tables here too,
// but they store every clique at 16 bytes an entry, where the ordinary
// update stores the smaller cliques at 8: on a network such as munin1 they
// take 10 to 100 times the ordinary update's block, and their size changes
// with every finding. The pass needs that room only while it runs, so its
// blocks are kept only while all kept blocks together stay within
// KeptBound(): three times the largest block an ordinary update of the
// network asked for, in whole 2 MB pages (or kKeptFloorBytes, for networks
// whose ordinary tables are small). Beyond it, the pass's largest kept blocks are given back to
// the system at once, the one it just gave back among them (the ordinary
// update's blocks are kept as above). A request of the pass frees no kept
// block, as the next ordinary update wants them again. Blocks of the pass
// go back to the system also when the memory is released (never left as
// the process's spare blocks, large_block.h), so that a network closed
// after such an update leaves no more resident memory than one that never
// left the range of doubles.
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
  // Who takes a block: an ordinary update's tables of doubles, or the
  // extended-range pass's.
  enum class Use { kOrdinary, kExtended };

  // The least KeptBound(): room a network of small ordinary tables keeps
  // for the pass all the same (its pages cost a few milliseconds to fault
  // in again).
  static constexpr size_t kKeptFloorBytes = size_t{16} << 20;
  // KeptBound() over the largest ordinary block.
  static constexpr size_t kKeptOverOrdinary = 3;
  // The floor every update memory uses (kKeptFloorBytes unless changed):
  // tests raise it to make the pass's blocks kept and reused.
  static size_t KeptFloor();
  static void SetKeptFloor(size_t bytes);

  VRK_updateMemory();
  ~VRK_updateMemory();
  VRK_updateMemory(const VRK_updateMemory&) = delete;
  VRK_updateMemory& operator=(const VRK_updateMemory&) = delete;

  // A block of at least `bytes` bytes, kept or new; its contents are not set.
  // Throws std::bad_alloc.
  VRK_largeBlock Take(size_t bytes, Use use = Use::kOrdinary);
  // Keeps a block taken before for later requests, given the use it was
  // taken for. A heap block, too small to be worth keeping, is freed
  // instead; then, while the kept blocks hold more than KeptBound(), the
  // largest block of the extended-range pass goes back to the system.
  void Keep(const VRK_largeBlock& block, Use use = Use::kOrdinary);
  // Frees every kept block (blocks taken and not yet kept are not affected)
  // and the kept trees, and forgets the ordinary updates' largest block.
  // Blocks last kept by the extended-range pass go back to the system.
  void Release();
  // What the kept blocks may hold together once the extended-range pass
  // gives its block back: KeptFloor(), or kKeptOverOrdinary times the
  // largest block an ordinary update asked for (as a new block would hold
  // it, in whole 2 MB pages), whichever is more.
  size_t KeptBound() const;
  // The kept trees of the extended-range pass, null when there was no room
  // for the shelf.
  VRK_wideTreeShelf* GetWideTrees();

  size_t KeptBytes() const;
  // The bytes of the kept blocks last given back for the use.
  size_t KeptBytes(Use use) const;
  int KeptCount() const { return static_cast<int>(kept_.size()); }

 private:
  struct Kept {
    VRK_largeBlock block;
    Use use;
  };
  // Frees a kept block the way its use asks.
  static void Drop(const Kept& kept);

  std::vector<Kept> kept_;
  // The largest block an ordinary update asked for since the last release.
  size_t ordinaryBytes_ = 0;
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
  // from `memory` (may be null) for the given use: without a memory, a
  // block of the extended-range pass goes back to the system when given
  // back, and an ordinary one may become a spare block. Throws
  // std::bad_alloc.
  double* HoldDoubles(size_t count, VRK_updateMemory* memory,
                      VRK_updateMemory::Use use = VRK_updateMemory::Use::kOrdinary);
  void Reset();
  double* Doubles() const { return static_cast<double*>(block_.data); }

 private:
  VRK_largeBlock block_;
  VRK_updateMemory* memory_ = nullptr;
  VRK_updateMemory::Use use_ = VRK_updateMemory::Use::kOrdinary;
};

#endif
