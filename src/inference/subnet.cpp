/*
 * Orders, prunes and frees the records of a sub-network, and manages the list of sub-networks that
 * a build yields. Both sorts clear the marks, copy the record array, empty it and refill it
 * through AppendWithAncestors, so the marks are the shared state that tells what is already
 * placed. The free functions at the end build and delete through a list pointer, with standard
 * exceptions turned into a false result.
 */
#include "inference/subnet.h"

#include <algorithm>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "foundation/fault_text.h"
#include "foundation/matrix.h"
#include "foundation/memory_budget.h"
#include "network/network.h"

namespace {

// Marks a record whose ancestors are being placed, so a graph that holds a
// directed cycle (possible after a file read without the cycle test) ends the
// walk instead of looping.
const int kPlacing = -VRK_subnetNode::kPlaced;

}  // namespace

VRK_subnet::VRK_subnet(int capacity) { records_.Reserve(capacity); }

VRK_subnet::~VRK_subnet() {
  for (int i = 0; i < records_.GetSize(); i++)
    if (records_[i]->owner == this) VRK_subnetPool::Destroy(records_[i]);
}

void VRK_subnet::RemoveMarked(int mark) {
  std::vector<VRK_subnetNode*> leaving;
  for (int i = 0; i < records_.GetSize(); i++)
    if (records_[i]->mark == mark) leaving.push_back(records_[i]);
  if (leaving.empty()) return;
  // Has to run before the Destroy calls below, while the pointers it receives still lead to live
  // records.
  VRK_subnetNode::UnlinkAll(leaving);
  int kept = 0;
  for (int i = 0; i < records_.GetSize(); i++) {
    VRK_subnetNode* record = records_[i];
    if (record->mark != mark) {
      records_[kept++] = record;
      continue;
    }
    if (record->owner == this) VRK_subnetPool::Destroy(record);
  }
  records_.SetSize(kept);
}

void VRK_subnet::ClearMarks() {
  for (int i = 0; i < records_.GetSize(); i++) records_[i]->mark = 0;
}

void VRK_subnet::AppendWithAncestors(VRK_subnetNode* record) {
  // Marks left from an earlier ordering count as placed, so a fresh order starts with ClearMarks.
  if (record->mark == VRK_subnetNode::kPlaced || record->mark == kPlacing) return;
  // Depth first through the parents in parent order, as a recursion would
  // go, with an explicit stack so long chains cannot exhaust the call stack.
  struct Frame {
    VRK_subnetNode* record;
    int next;
  };
  std::vector<Frame> stack;
  record->mark = kPlacing;
  stack.push_back({record, 0});
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next < top.record->parents.GetSize()) {
      // The index advances before the push below, because push_back can move the frames and leave
      // top dangling; the next pass fetches it again.
      VRK_subnetNode* parent = top.record->parents[top.next++];
      if (parent->mark == VRK_subnetNode::kPlaced || parent->mark == kPlacing) continue;
      parent->mark = kPlacing;
      stack.push_back({parent, 0});
      continue;
    }
    VRK_subnetNode* done = top.record;
    stack.pop_back();
    done->mark = VRK_subnetNode::kPlaced;
    // A record is appended once its parents are dealt with: for A -> B -> C, starting at C stacks
    // C, B, A and appends A, B, C. In a cycle, a parent still being placed is skipped, so it lands
    // after its child.
    records_.Add(done);
  }
}

void VRK_subnet::SortTopologically() {
  ClearMarks();
  VRK_smallArray<VRK_subnetNode*, 8> previous(records_);
  records_.Flush();
  for (int i = 0; i < previous.GetSize(); i++) AppendWithAncestors(previous[i]);
}

void VRK_subnet::SortEvidenceFirst() {
  ClearMarks();
  VRK_smallArray<VRK_subnetNode*, 8> order(records_);
  records_.Flush();
  std::vector<double> keys;
  int front = 0;
  for (int i = 0; i < order.GetSize(); i++) {
    VRK_subnetNode* record = order[i];
    if (record->evidence < 0) continue;
    double key = 0;
    const VRK_matrix* potential = record->GetPotential();
    if (potential != nullptr && potential->GetSize() > 0) {
      int zeros = 0;
      const double* items = potential->GetItems().Items();
      for (int k = 0; k < potential->GetSize(); k++)
        if (items[k] == 0.0) zeros++;
      // Share of zeros, between 0 and 1: 3 zeros in 4 entries give 0.75. An observed record
      // without potential entries keeps key 0.
      key = static_cast<double>(zeros) / potential->GetSize();
    }
    // The record at the end of the front block changes places with the observed one, so unobserved
    // records can lose their relative order.
    order[i] = order[front];
    order[front] = record;
    keys.push_back(key);
    // Insertion into the front block by ascending key, behind equal keys.
    int at = front;
    // The strict comparison keeps equal keys in the order met: keys 0.5, 0, 0.5 become 0 followed
    // by the two 0.5 records, first one first.
    while (at > 0 && keys[static_cast<size_t>(at - 1)] > key) {
      order[at] = order[at - 1];
      keys[static_cast<size_t>(at)] = keys[static_cast<size_t>(at - 1)];
      at--;
    }
    order[at] = record;
    keys[static_cast<size_t>(at)] = key;
    front++;
  }
  for (int i = 0; i < order.GetSize(); i++)
    if (order[i]->mark != VRK_subnetNode::kPlaced) AppendWithAncestors(order[i]);
}

// ---- List ---------------------------------------------------------------------

VRK_subnetList::~VRK_subnetList() {
  for (int i = 0; i < subnets_.GetSize(); i++) delete subnets_[i];
  ClearToCheck();
}

void VRK_subnetList::NoteImpossible(int handle) {
  int* begin = impossible_.Items();
  int* at = std::lower_bound(begin, begin + impossible_.GetSize(), handle);
  // With 3 and 7 noted, 5 goes in at index 1, and a second 7 changes nothing.
  if (at == begin + impossible_.GetSize() || *at != handle) impossible_.Insert(static_cast<int>(at - begin), handle);
}

void VRK_subnetList::ClearToCheck() {
  for (int i = 0; i < toCheck_.GetSize(); i++) delete toCheck_[i];
  toCheck_.Flush();
}

void VRK_subnetList::DeleteAt(int i) {
  if (i < 0 || i >= subnets_.GetSize()) return;
  delete subnets_[i];
  // Null keeps the indices of later entries unchanged, and the list's destructor can delete it
  // without effect.
  subnets_[i] = nullptr;
}

void VRK_subnetList::RemoveAt(int i) {
  if (i < 0 || i >= subnets_.GetSize()) return;
  delete subnets_[i];
  subnets_.Delete(i);
}

bool TryBuildRelevantSubnets(VRK_subnetList** list, VRK_network* network, int mode, std::string* why) {
  try {
    *list = network->BuildRelevantSubnets(mode);
    return true;
  } catch (const std::bad_alloc& e) {
    // Caught ahead of std::exception, its base class, whose handler would otherwise take it.
    if (why != nullptr) *why = VRK_outOfMemoryText(e, "while building the relevant sub-networks");
    return false;
  } catch (const std::exception& e) {
    if (why != nullptr) *why = "The relevant sub-networks could not be built: " + VRK_faultText(e);
    return false;
  }
}

void DeleteSubnetList(VRK_subnetList** list) {
  if (list == nullptr || *list == nullptr) return;
  delete *list;
  *list = nullptr;
}

void DeleteSubnetAt(VRK_subnetList** list, int index) {
  if (list == nullptr || *list == nullptr) return;
  (*list)->DeleteAt(index);
}
