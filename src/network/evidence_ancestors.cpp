#include "network/evidence_ancestors.h"

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"

namespace {

// Real or virtual evidence: what makes a node's ancestors (and, for virtual
// evidence, the node) count.
bool Real(int flags) {
  return (flags & (VRK_nodeVal::kEvidence | VRK_nodeVal::kPropagated)) == VRK_nodeVal::kEvidence;
}
bool Virtual(int flags) { return (flags & VRK_nodeVal::kVirtual) != 0; }

}  // namespace

void VRK_evidenceAncestors::Build(VRK_network& net) {
  in_.assign(static_cast<size_t>(net.GetSlotCount()), 0);
  known_ = true;
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    int flags = net.GetNode(h)->GetValue()->EvidenceFlags();
    if (Real(flags) || Virtual(flags)) Add(net, h, Virtual(flags));
  }
}

void VRK_evidenceAncestors::Add(VRK_network& net, int handle, bool self) {
  if (static_cast<size_t>(net.GetSlotCount()) > in_.size()) in_.resize(static_cast<size_t>(net.GetSlotCount()), 0);
  stack_.clear();
  if (self) {
    if (In(handle)) return;
    in_[static_cast<size_t>(handle)] = 1;
  }
  stack_.push_back(handle);
  while (!stack_.empty()) {
    const VRK_node* node = net.GetNode(stack_.back());
    stack_.pop_back();
    if (node == nullptr) continue;
    const VRK_intArray& parents = node->Parents();
    for (int i = 0; i < parents.GetSize(); i++) {
      if (In(parents[i])) continue;
      in_[static_cast<size_t>(parents[i])] = 1;
      stack_.push_back(parents[i]);
    }
  }
}

void VRK_evidenceAncestors::EvidenceChanged(VRK_network& net, int handle, int oldFlags, int newFlags) {
  if (!known_) return;
  if ((Real(oldFlags) && !Real(newFlags)) || (Virtual(oldFlags) && !Virtual(newFlags))) {
    known_ = false;
    return;
  }
  if (Real(newFlags) && !Real(oldFlags)) Add(net, handle, false);
  if (Virtual(newFlags) && !Virtual(oldFlags)) Add(net, handle, true);
}

bool VRK_evidenceAncestors::WouldReachImpliedOrDecision(VRK_network& net, int handle) {
  if (!known_) Build(net);
  // The ancestors not in the set yet, each once: the set is closed upwards.
  std::vector<int> stack{handle}, seen;
  bool reached = false;
  while (!stack.empty() && !reached) {
    const VRK_node* node = net.GetNode(stack.back());
    stack.pop_back();
    if (node == nullptr) continue;
    const VRK_intArray& parents = node->Parents();
    for (int i = 0; i < parents.GetSize() && !reached; i++) {
      int p = parents[i];
      if (In(p)) continue;
      const VRK_node* parent = net.GetNode(p);
      if (parent->GetValue()->HasPropagatedEvidence() || VRK_nodeDef::IsDecisionType(parent->GetType())) reached = true;
      // Visited for this question only: taken out again below.
      if (static_cast<size_t>(p) >= in_.size()) in_.resize(static_cast<size_t>(p) + 1, 0);
      in_[static_cast<size_t>(p)] = 2;
      seen.push_back(p);
      stack.push_back(p);
    }
  }
  for (int p : seen) in_[static_cast<size_t>(p)] = 0;
  return reached;
}
