/*
 * Turns a sub-network's structure into a list of integers and looks up plans by comparing whole
 * lists, in a small vector ordered by last use.
 */
#include "inference/wide_tree_shelf.h"

#include <algorithm>
#include <iterator>

#include "inference/subnet.h"
#include "inference/subnet_node.h"

void VRK_wideTreeShelf::KeyOf(VRK_subnet* subnet, std::vector<int>& key) {
  const int n = subnet->GetSize();
  // All positions are set before any parent's is read below.
  for (int i = 0; i < n; i++) (*subnet)[i]->position = i;
  key.clear();
  key.push_back(n);
  for (int i = 0; i < n; i++) {
    const VRK_subnetNode* record = (*subnet)[i];
    // Two binary records, the second a child of the first, give 2, 2, 0, 2, 1, 0.
    key.push_back(record->GetOutcomeCount());
    key.push_back(record->parents.GetSize());
    for (int k = 0; k < record->parents.GetSize(); k++) {
      const VRK_subnetNode* parent = record->parents[k];
      const int p = parent->position;
      // A parent outside the sub-network: no tree is made for it.
      key.push_back(p >= 0 && p < n && (*subnet)[p] == parent ? p : -1);
    }
  }
}

const VRK_wideTreeShelf::Plan* VRK_wideTreeShelf::Find(const std::vector<int>& key) {
  for (size_t i = 0; i < kept_.size(); i++) {
    if (kept_[i].first != key) continue;
    // Moves entry i to the front, the others keeping their order: a b c with i = 2 becomes c a b.
    std::rotate(kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(i),
                kept_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    found_++;
    return kept_.front().second.get();
  }
  return nullptr;
}

const VRK_wideTreeShelf::Plan* VRK_wideTreeShelf::Keep(std::vector<int> key, std::unique_ptr<Plan> plan) {
  // Destroys the last plan, so pointers handed out for it dangle.
  if (kept_.size() >= kKept) kept_.pop_back();
  kept_.emplace(kept_.begin(), std::move(key), std::move(plan));
  return kept_.front().second.get();
}
