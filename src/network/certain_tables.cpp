#include "network/certain_tables.h"

#include <algorithm>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"

void VRK_certainTables::Grow(int handle) {
  if (static_cast<size_t>(handle) >= state_.size()) {
    state_.resize(static_cast<size_t>(handle) + 1, 0);
    certainChildren_.resize(static_cast<size_t>(handle) + 1, 0);
    acts_.resize(static_cast<size_t>(handle) + 1, 0);
  }
  // Kept apart: the marks are cleared where the lists empty, also while
  // every state is unknown.
  if (static_cast<size_t>(handle) >= inDirty_.size()) {
    inDirty_.resize(static_cast<size_t>(handle) + 1, 0);
    inChangedAround_.resize(static_cast<size_t>(handle) + 1, 0);
  }
}

// Evidence set and cleared over and over with nothing settling in between
// (no update, no relevance pass that derives afresh) would otherwise grow
// the lists without bound.
void VRK_certainTables::MarkDirty(int handle) {
  if (handle < 0) return;
  Grow(handle);
  char& in = inDirty_[static_cast<size_t>(handle)];
  if (in) return;
  in = 1;
  dirty_.push_back(handle);
}

void VRK_certainTables::MarkChangedAround(int handle) {
  if (handle < 0) return;
  Grow(handle);
  char& in = inChangedAround_[static_cast<size_t>(handle)];
  if (in) return;
  in = 1;
  changedAround_.push_back(handle);
}

void VRK_certainTables::Forget(VRK_network& net, int handle) {
  if (allUnknown_ || handle < 0) return;
  Grow(handle);
  signed char& state = state_[static_cast<size_t>(handle)];
  if (state == kUnknown) return;
  // The node counts for its parents again once it is known again, with the
  // parents it then has.
  if (state == 1)
    if (const VRK_node* node = net.GetNode(handle)) {
      const VRK_intArray& parents = node->Parents();
      for (int i = 0; i < parents.GetSize(); i++) {
        certainChildren_[static_cast<size_t>(parents[i])]--;
        MarkDirty(parents[i]);
      }
    }
  // The marks may have moved with Grow: state_ is read again.
  state_[static_cast<size_t>(handle)] = kUnknown;
  unknown_.push_back(handle);
  MarkDirty(handle);
  MarkChangedAround(handle);
}

void VRK_certainTables::ForgetAll() noexcept {
  allUnknown_ = true;
  state_.clear();
  certainChildren_.clear();
  unknown_.clear();
  dirty_.clear();
  inDirty_.clear();
  starts_.clear();
  acts_.clear();
  changedAround_.clear();
  inChangedAround_.clear();
  acting_ = 0;
}

// The tests of propagation from a node read its own evidence and its
// parents' (its outcome given theirs), and its children's evidence and
// their parents' (theirs given the node's): evidence at a node concerns the
// tests from it, its parents, its children and its children's parents.
void VRK_certainTables::EvidenceChanged(VRK_network& net, int handle) {
  if (allUnknown_) return;
  MarkDirty(handle);
  MarkChangedAround(handle);
  if (const VRK_node* node = net.GetNode(handle)) {
    const VRK_intArray& children = node->Children();
    for (int i = 0; i < children.GetSize(); i++) MarkChangedAround(children[i]);
  }
}

// Only nodes that take part in propagation count: it neither gives evidence
// to nor derives evidence from the tables of decision, utility, MAU and
// equation nodes. A parent with a single outcome is certain whatever the
// table says.
bool VRK_certainTables::HoldsCertainEntry(VRK_network& net, int handle) {
  VRK_node* node = net.GetNode(handle);
  if (node == nullptr) return false;
  int type = node->GetType();
  if (type == VRK_nodeDef::kEquation || VRK_nodeDef::IsDecisionType(type) || VRK_nodeDef::IsUtilityType(type))
    return false;
  const VRK_intArray& parents = node->Parents();
  for (int i = 0; i < parents.GetSize(); i++) {
    const VRK_node* parent = net.GetNode(parents[i]);
    if (parent != nullptr && parent->GetDefinition()->GetNumberOfOutcomes() == 1) return true;
  }
  const VRK_matrix* table = node->GetDefinition()->GetExpandedDefinition();
  if (table == nullptr) return false;
  const double* items = table->GetItems().Items();
  for (int i = 0, n = table->GetSize(); i < n; i++)
    if (items[i] == 0.0 || items[i] == 1.0) return true;
  return false;
}

void VRK_certainTables::Settle(VRK_network& net) {
  if (allUnknown_) {
    allUnknown_ = false;
    state_.assign(static_cast<size_t>(net.GetSlotCount()), 0);
    certainChildren_.assign(static_cast<size_t>(net.GetSlotCount()), 0);
    acts_.assign(static_cast<size_t>(net.GetSlotCount()), 0);
    acting_ = 0;
    unknown_.clear();
    dirty_.clear();
    inDirty_.assign(static_cast<size_t>(net.GetSlotCount()), 0);
    starts_.clear();
    changedAround_.clear();
    inChangedAround_.assign(static_cast<size_t>(net.GetSlotCount()), 0);
    for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
      unknown_.push_back(h);
      MarkChangedAround(h);
      state_[static_cast<size_t>(h)] = kUnknown;
    }
  }
  for (int h : unknown_) {
    if (state_[static_cast<size_t>(h)] != kUnknown) continue;
    bool certain = HoldsCertainEntry(net, h);
    state_[static_cast<size_t>(h)] = certain ? 1 : 0;
    MarkDirty(h);
    if (!certain) continue;
    const VRK_intArray& parents = net.GetNode(h)->Parents();
    for (int i = 0; i < parents.GetSize(); i++) {
      Grow(parents[i]);
      certainChildren_[static_cast<size_t>(parents[i])]++;
      MarkDirty(parents[i]);
    }
  }
  unknown_.clear();
  for (int h : dirty_) {
    inDirty_[static_cast<size_t>(h)] = 0;
    const VRK_node* node = net.GetNode(h);
    bool start = node != nullptr && node->GetValue()->HasEvidence() &&
                 (state_[static_cast<size_t>(h)] == 1 || certainChildren_[static_cast<size_t>(h)] > 0);
    if (start)
      starts_.insert(h);
    else
      starts_.erase(h);
  }
  dirty_.clear();

  // The nodes whose surroundings changed and their parents, each once.
  std::vector<int> again;
  for (int h : changedAround_) {
    inChangedAround_[static_cast<size_t>(h)] = 0;
    again.push_back(h);
    if (const VRK_node* node = net.GetNode(h)) {
      const VRK_intArray& parents = node->Parents();
      for (int i = 0; i < parents.GetSize(); i++) again.push_back(parents[i]);
    }
  }
  changedAround_.clear();
  std::sort(again.begin(), again.end());
  again.erase(std::unique(again.begin(), again.end()), again.end());
  for (int h : again) {
    if (h < 0) continue;
    Grow(h);
    bool acts = starts_.count(h) != 0 && net.PropagationWouldAct(h);
    char& known = acts_[static_cast<size_t>(h)];
    acting_ += (acts ? 1 : 0) - (known ? 1 : 0);
    known = acts ? 1 : 0;
  }
}

bool VRK_certainTables::AnyWouldAct(VRK_network& net) {
  Settle(net);
  return acting_ > 0;
}

const std::set<int>& VRK_certainTables::EvidenceNodesToPropagate(VRK_network& net) {
  Settle(net);
  return starts_;
}
