#include "network/evidence_ancestors.h"

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"

namespace {

// A node with propagated evidence that becomes an ancestor of evidence
// bounces walks that come from a parent up to its parents: only a parent
// without evidence lets them go on from there.
bool AnyParentWithoutEvidence(const VRK_network& net, const VRK_node& node) {
  const VRK_intArray& parents = node.Parents();
  for (int i = 0; i < parents.GetSize(); i++)
    if (!net.GetNode(parents[i])->GetValue()->HasEvidence()) return true;
  return false;
}

bool Real(int flags) {
  return (flags & (VRK_nodeVal::kEvidence | VRK_nodeVal::kPropagated)) == VRK_nodeVal::kEvidence;
}
bool Virtual(int flags) { return (flags & VRK_nodeVal::kVirtual) != 0; }

}  // namespace

void VRK_evidenceAncestors::Forget() noexcept {
  known_ = false;
  empty_ = false;
  additions_.clear();
  added_.clear();
}

void VRK_evidenceAncestors::Ensure(VRK_network& net, bool& evidenceFree) {
  if (known_) return;
  Forget();
  known_ = true;
  if (evidenceFree) {
    empty_ = true;
    return;
  }
  in_.assign(static_cast<size_t>(net.GetSlotCount()), 0);
  bool any = false;
  // Nothing found here is taken out again by a finding going.
  recording_ = false;
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    int flags = net.GetNode(h)->GetValue()->EvidenceFlags();
    if (flags & VRK_nodeVal::kAnyEvidence) any = true;
    if (Real(flags) || Virtual(flags)) Add(net, h, Virtual(flags));
  }
  recording_ = true;
  evidenceFree = !any;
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

void VRK_evidenceAncestors::Add(VRK_network& net, int handle, bool self) {
  if (static_cast<size_t>(net.GetSlotCount()) > in_.size()) in_.resize(static_cast<size_t>(net.GetSlotCount()), 0);
  auto take = [this](int h) {
    if (In(h)) return false;
    in_[static_cast<size_t>(h)] = 1;
    if (recording_) added_.push_back(h);
    return true;
  };
  if (self && !take(handle)) return;
  Climb(net, handle, take);
}

void VRK_evidenceAncestors::EvidenceChanged(VRK_network& net, int handle, int oldFlags, int newFlags) {
  if (!known_) return;
  bool lost = (Real(oldFlags) && !Real(newFlags)) || (Virtual(oldFlags) && !Virtual(newFlags));
  bool gained = (Real(newFlags) && !Real(oldFlags)) || (Virtual(newFlags) && !Virtual(oldFlags));
  if (!lost && !gained) return;
  if (empty_) {
    // The set was never written down: it is found when next needed.
    Forget();
    return;
  }
  if (lost && !gained && !Real(newFlags) && !Virtual(newFlags) && !additions_.empty() &&
      additions_.back().first == handle) {
    // The last finding goes as it came: what it added goes with it.
    for (size_t i = additions_.back().second; i < added_.size(); i++) in_[static_cast<size_t>(added_[i])] = 0;
    added_.resize(additions_.back().second);
    additions_.pop_back();
    return;
  }
  if (lost) {
    Forget();
    return;
  }
  additions_.push_back({handle, added_.size()});
  Add(net, handle, Virtual(newFlags) && !Virtual(oldFlags));
}

bool VRK_evidenceAncestors::WouldReachImpliedOrDecision(VRK_network& net, bool& evidenceFree, int handle) {
  Ensure(net, evidenceFree);
  // The ancestors not in the set yet, each once: the set is closed upwards.
  seen_.Begin(net.GetSlotCount());
  bool reached = false;
  Climb(net, handle, [&](int p) {
    if (reached || Contains(p) || !seen_.FirstVisitGrowing(p)) return false;
    const VRK_node* parent = net.GetNode(p);
    reached = VRK_nodeDef::IsDecisionType(parent->GetType()) ||
              (parent->GetValue()->HasPropagatedEvidence() && AnyParentWithoutEvidence(net, *parent));
    return !reached;
  });
  return reached;
}
