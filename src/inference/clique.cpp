/*
 * Keeps a tree's cliques and their node lists in chunks that never move, so the pointers linking
 * parents, children and lists hold until the store is cleared.
 */
#include "inference/clique.h"

#include <algorithm>

int* VRK_intPool::Allocate(int count) {
  if (count <= 0) return nullptr;
  // Only the last chunk is filled: with 4000 of 4096 ints used, a request for 200 opens a new
  // chunk and leaves 96 unused.
  if (used_ + count > capacity_) {
    int size = std::max(count, 4096);
    chunks_.emplace_back(new int[static_cast<size_t>(size)]);
    used_ = 0;
    capacity_ = size;
  }
  int* block = chunks_.back().get() + used_;
  used_ += count;
  return block;
}

void VRK_intPool::Clear() {
  chunks_.clear();
  used_ = 0;
  capacity_ = 0;
}

bool VRK_clique::Contains(int node) const {
  return std::binary_search(members, members + memberCount, node);
}

bool VRK_clique::ContainsAll(const int* nodes, int count) const {
  // Counts on distinct nodes: a list with repeats could be longer than the members and be refused
  // here.
  if (count > memberCount) return false;
  for (int i = 0; i < count; i++)
    if (!Contains(nodes[i])) return false;
  return true;
}

bool VRK_clique::HoldsFamily(int node, const int* parents, int count) const {
  return Contains(node) && ContainsAll(parents, count);
}

void VRK_clique::SetParent(VRK_clique* newParent) {
  if (parent != nullptr) {
    VRK_clique* before = nullptr;
    for (VRK_clique* c = parent->firstChild; c != nullptr; before = c, c = c->nextSibling) {
      if (c != this) continue;
      if (before != nullptr)
        before->nextSibling = nextSibling;
      else
        parent->firstChild = nextSibling;
      // For an only child `before` is null, so both ends of the old parent's list become null.
      if (parent->lastChild == this) parent->lastChild = before;
      break;
    }
  }
  parent = newParent;
  nextSibling = nullptr;
  if (newParent == nullptr) return;
  if (newParent->lastChild != nullptr)
    newParent->lastChild->nextSibling = this;
  else
    newParent->firstChild = this;
  newParent->lastChild = this;
}

VRK_clique* VRK_cliqueStore::Add(int64_t weight, int capacity) {
  // A chunk holds 64 cliques, so the clique with index 64 is the first to need chunk 1.
  if ((count_ >> kShift) >= static_cast<int>(chunks_.size()))
    chunks_.emplace_back(new VRK_clique[static_cast<size_t>(1) << kShift]);
  VRK_clique* c = At(count_);
  c->weight = weight;
  c->index = count_++;
  c->members = pool_.Allocate(capacity);
  c->separator = pool_.Allocate(capacity);
  return c;
}

void VRK_cliqueStore::Clear() {
  chunks_.clear();
  count_ = 0;
  pool_.Clear();
}
