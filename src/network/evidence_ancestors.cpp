#include "network/evidence_ancestors.h"

#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"

namespace {

// Whether a node that comes into the set or leaves it changes how walks
// pass it in a way the walk of the change that moved it does not make up
// for: a decision stops every walk that comes from a child, so the walk of
// the change never climbs through it to the nodes above, whose part in the
// set changes with it. (A node with propagated evidence is passed as one
// without evidence, and takes its part in the set as such a node does.)
bool ChangesWalks(const VRK_node& node) { return VRK_nodeDef::IsDecisionType(node.GetType()); }

bool Real(int flags) {
  return (flags & (VRK_nodeVal::kEvidence | VRK_nodeVal::kPropagated)) == VRK_nodeVal::kEvidence;
}
bool Virtual(int flags) { return (flags & VRK_nodeVal::kVirtual) != 0; }

bool HasReal(const VRK_network& net, int handle) {
  const VRK_node* node = net.GetNode(handle);
  return node != nullptr && Real(node->GetValue()->EvidenceFlags());
}

}  // namespace

void VRK_evidenceAncestors::Forget() noexcept {
  known_ = false;
  empty_ = false;
}

void VRK_evidenceAncestors::Grow(int slots) {
  if (static_cast<size_t>(slots) > in_.size()) {
    in_.resize(static_cast<size_t>(slots), 0);
    reasons_.resize(static_cast<size_t>(slots), 0);
  }
}

void VRK_evidenceAncestors::Ensure(VRK_network& net, bool& evidenceFree) {
  if (known_) return;
  Forget();
  if (evidenceFree) {
    known_ = true;
    empty_ = true;
    return;
  }
  in_.assign(static_cast<size_t>(net.GetSlotCount()), 0);
  reasons_.assign(static_cast<size_t>(net.GetSlotCount()), 0);
  bool any = false;
  // The set, closed upwards: each node with real or virtual evidence adds
  // its ancestors (and itself for likelihoods) not in it yet.
  auto take = [this](int h) {
    if (In(h)) return false;
    in_[static_cast<size_t>(h)] = 1;
    return true;
  };
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    int flags = net.GetNode(h)->GetValue()->EvidenceFlags();
    if (flags & VRK_nodeVal::kAnyEvidence) any = true;
    if (!Real(flags) && !Virtual(flags)) continue;
    if (Virtual(flags)) reasons_[static_cast<size_t>(h)]++;
    if (Virtual(flags) && !take(h)) continue;
    Climb(net, h, take);
  }
  // Then the reasons of each member.
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    if (!In(h) && !HasReal(net, h)) continue;
    const VRK_intArray& parents = net.GetNode(h)->Parents();
    for (int i = 0; i < parents.GetSize(); i++) reasons_[static_cast<size_t>(parents[i])]++;
  }
  acyclic_ = Acyclic(net);
  known_ = true;
  evidenceFree = !any;
}

bool VRK_evidenceAncestors::Acyclic(const VRK_network& net) {
  // Kahn's order: a node is taken once all its parents are.
  std::vector<int> parentsLeft(static_cast<size_t>(net.GetSlotCount()), 0);
  std::vector<int> ready;
  int live = 0;
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    live++;
    parentsLeft[static_cast<size_t>(h)] = net.GetNode(h)->Parents().GetSize();
    if (parentsLeft[static_cast<size_t>(h)] == 0) ready.push_back(h);
  }
  int taken = 0;
  while (!ready.empty()) {
    int h = ready.back();
    ready.pop_back();
    taken++;
    const VRK_intArray& children = net.GetNode(h)->Children();
    for (int i = 0; i < children.GetSize(); i++)
      if (--parentsLeft[static_cast<size_t>(children[i])] == 0) ready.push_back(children[i]);
  }
  return taken == live;
}

template <class Take>
void VRK_evidenceAncestors::Climb(VRK_network& net, int handle, Take take) {
  stack_.assign(1, handle);
  while (!stack_.empty()) {
    const VRK_node* node = net.GetNode(stack_.back());
    stack_.pop_back();
    if (node == nullptr) continue;
    const VRK_intArray& parents = node->Parents();
    for (int i = 0; i < parents.GetSize(); i++)
      if (take(parents[i])) stack_.push_back(parents[i]);
  }
}

void VRK_evidenceAncestors::Raise(VRK_network& net, int handle) {
  stack_.assign(1, handle);
  while (!stack_.empty()) {
    int h = stack_.back();
    stack_.pop_back();
    if (reasons_[static_cast<size_t>(h)]++ > 0) continue;
    in_[static_cast<size_t>(h)] = 1;
    // A node with real evidence gave its parents their reason already.
    if (HasReal(net, h)) continue;
    const VRK_intArray& parents = net.GetNode(h)->Parents();
    for (int i = 0; i < parents.GetSize(); i++) stack_.push_back(parents[i]);
  }
}

void VRK_evidenceAncestors::Lower(VRK_network& net, int handle) {
  stack_.assign(1, handle);
  while (!stack_.empty()) {
    int h = stack_.back();
    stack_.pop_back();
    if (--reasons_[static_cast<size_t>(h)] > 0) continue;
    in_[static_cast<size_t>(h)] = 0;
    if (HasReal(net, h)) continue;
    const VRK_intArray& parents = net.GetNode(h)->Parents();
    for (int i = 0; i < parents.GetSize(); i++) stack_.push_back(parents[i]);
  }
}

void VRK_evidenceAncestors::EvidenceChanged(VRK_network& net, int handle, int oldFlags, int newFlags) {
  if (!known_) return;
  bool lost = (Real(oldFlags) && !Real(newFlags)) || (Virtual(oldFlags) && !Virtual(newFlags));
  bool gained = (Real(newFlags) && !Real(oldFlags)) || (Virtual(newFlags) && !Virtual(oldFlags));
  if (!lost && !gained) return;
  if (empty_ || (lost && !acyclic_)) {
    // Found afresh when next needed.
    Forget();
    return;
  }
  const VRK_node* node = net.GetNode(handle);
  if (node == nullptr) return;
  Grow(net.GetSlotCount());
  // Whether the node gives its parents a reason, before and after: real
  // evidence, or counting itself. Its own flags are the ones given (the
  // value may hold either).
  bool gaveBefore = Real(oldFlags) || In(handle);
  if (Virtual(newFlags) && !Virtual(oldFlags)) {
    if (reasons_[static_cast<size_t>(handle)]++ == 0) in_[static_cast<size_t>(handle)] = 1;
  } else if (Virtual(oldFlags) && !Virtual(newFlags)) {
    if (--reasons_[static_cast<size_t>(handle)] == 0) in_[static_cast<size_t>(handle)] = 0;
  }
  bool givesAfter = Real(newFlags) || In(handle);
  if (gaveBefore == givesAfter) return;
  const VRK_intArray& parents = node->Parents();
  for (int i = 0; i < parents.GetSize(); i++) {
    if (givesAfter)
      Raise(net, parents[i]);
    else
      Lower(net, parents[i]);
  }
}

bool VRK_evidenceAncestors::NewcomersChangeWalks(VRK_network& net, int handle, bool self) {
  // The ancestors not in the set yet, each once: the set is closed upwards.
  seen_.Begin(net.GetSlotCount());
  if (self) {
    const VRK_node* node = net.GetNode(handle);
    if (node == nullptr || Contains(handle)) return false;
    if (ChangesWalks(*node)) return true;
    seen_.FirstVisitGrowing(handle);
  }
  bool reached = false;
  Climb(net, handle, [&](int p) {
    if (reached || Contains(p) || !seen_.FirstVisitGrowing(p)) return false;
    reached = ChangesWalks(*net.GetNode(p));
    return !reached;
  });
  return reached;
}

bool VRK_evidenceAncestors::WouldReachDecision(VRK_network& net, bool& evidenceFree, int handle) {
  Ensure(net, evidenceFree);
  return NewcomersChangeWalks(net, handle, false);
}

bool VRK_evidenceAncestors::ArcWouldReachDecision(VRK_network& net, bool& evidenceFree, int parent, int child) {
  Ensure(net, evidenceFree);
  // The arc gives the parent a reason only from a child with real evidence
  // or in the set.
  if (!HasReal(net, child) && !Contains(child)) return false;
  return NewcomersChangeWalks(net, parent, true);
}

bool VRK_evidenceAncestors::ClearingWouldDropDecision(VRK_network& net, bool& evidenceFree, int handle) {
  Ensure(net, evidenceFree);
  const VRK_node* node = net.GetNode(handle);
  // A node in the set gives its parents their reason whatever its own
  // evidence; without real evidence it gives none to take away.
  if (node == nullptr || empty_ || !HasReal(net, handle) || In(handle)) return false;
  // With a directed cycle the set is found afresh once the finding goes:
  // what leaves it is not known beforehand.
  if (!acyclic_) return true;
  Grow(net.GetSlotCount());
  // Lower, tried: every reason taken is noted and given back at the end.
  bool reached = false;
  taken_.clear();
  auto giveBack = [this] {
    for (int h : taken_) reasons_[static_cast<size_t>(h)]++;
    taken_.clear();
  };
  try {
    const VRK_intArray& parents = node->Parents();
    stack_.clear();
    for (int i = 0; i < parents.GetSize(); i++) stack_.push_back(parents[i]);
    while (!stack_.empty() && !reached) {
      int h = stack_.back();
      stack_.pop_back();
      taken_.push_back(h);
      if (--reasons_[static_cast<size_t>(h)] > 0) continue;
      const VRK_node* leaving = net.GetNode(h);
      reached = ChangesWalks(*leaving);
      if (HasReal(net, h)) continue;
      const VRK_intArray& above = leaving->Parents();
      for (int i = 0; i < above.GetSize(); i++) stack_.push_back(above[i]);
    }
  } catch (...) {
    giveBack();
    throw;
  }
  giveBack();
  return reached;
}
