// The reduction steps of the relevant sub-networks that walk the graph:
// barren pruning, implied evidence and root absorption. Each follows chains
// as long as the network (an unrolled dynamic network can be a chain of
// thousands of nodes), so each keeps its own stack and visits the records in
// the order a recursion would.
#include <vector>

#include "definitions/node_val.h"
#include "inference/subnet_node.h"
#include "network/node.h"

bool VRK_subnetNode::IsWanted(bool hasTargets) const {
  return node != nullptr && (!hasTargets || node->IsTarget());
}

bool VRK_subnetNode::HasSetEvidence() const {
  if (node == nullptr) return observes >= 0;
  return (node->GetValue()->EvidenceFlags() & VRK_nodeVal::kEvidence) != 0;
}

namespace {

// Barren once no child is left (the caller counts the children).
bool MayBeBarren(const VRK_subnetNode* r, bool hasTargets, bool setEvidenceOnly) {
  bool observed = setEvidenceOnly ? r->HasSetEvidence() : r->evidence >= 0;
  return !observed && !r->IsWanted(hasTargets) && r->mark != VRK_subnetNode::kIrrelevant;
}

}  // namespace

// The barren records are found first, counting down each record's children
// not found barren, and unlinked afterwards: a parent's child list is then
// compacted once, in its order, rather than losing its barren children one
// at a time (a record with n barren children, a fault with n tests, would
// move its list n times at every update).
void VRK_subnetNode::PruneBarren(RecordList& records, bool hasTargets, bool setEvidenceOnly) {
  const int count = records.GetSize();
  for (int i = 0; i < count; i++) records[i]->liveChildren = records[i]->children.GetSize();
  std::vector<VRK_subnetNode*> stack, pruned, shrunk;
  auto prune = [&](VRK_subnetNode* r) {
    r->mark = kIrrelevant;
    r->liveChildren = -1;
    stack.push_back(r);
    pruned.push_back(r);
  };
  for (int i = 0; i < count; i++) {
    VRK_subnetNode* start = records[i];
    if (start->liveChildren != 0 || !MayBeBarren(start, hasTargets, setEvidenceOnly)) continue;
    prune(start);
    while (!stack.empty()) {
      VRK_subnetNode* r = stack.back();
      stack.pop_back();
      for (int k = 0; k < r->parents.GetSize(); k++) {
        VRK_subnetNode* parent = r->parents[k];
        if (parent->liveChildren == parent->children.GetSize()) shrunk.push_back(parent);
        if (--parent->liveChildren == 0 && MayBeBarren(parent, hasTargets, setEvidenceOnly)) prune(parent);
      }
    }
  }
  for (VRK_subnetNode* parent : shrunk) {
    if (parent->liveChildren < 0) continue;
    ChildList& children = parent->children;
    int kept = 0;
    for (int k = 0; k < children.GetSize(); k++)
      if (children[k]->liveChildren >= 0) children[kept++] = children[k];
    children.SetSize(kept);
  }
  for (VRK_subnetNode* r : pruned) {
    r->parents.Flush();
    r->children.Flush();
  }
}

void VRK_subnetNode::PropagateImpliedEvidence() {
  // A frame walks first a copy of its record's children (kept in `copies`
  // from `first` on), then the record's own parent array, which shrinks as
  // parents receive evidence.
  struct Frame {
    VRK_subnetNode* record;
    size_t first;
    int count;
    int next;
    bool parents;
  };
  std::vector<Frame> stack;
  std::vector<VRK_subnetNode*> copies;
  auto enter = [&stack, &copies](VRK_subnetNode* r) {
    r->mark = kImpliedDone;
    Frame f{r, copies.size(), r->children.GetSize(), 0, false};
    for (int i = 0; i < r->children.GetSize(); i++) copies.push_back(r->children[i]);
    stack.push_back(f);
  };
  enter(this);
  while (!stack.empty()) {
    Frame& top = stack.back();
    VRK_subnetNode* e = top.record;
    if (!top.parents) {
      if (top.next >= top.count) {
        copies.resize(top.first);
        top.parents = true;
        top.next = 0;
        continue;
      }
      VRK_subnetNode* child = copies[top.first + static_cast<size_t>(top.next++)];
      if (child->mark == kIrrelevant || child->evidence >= 0) continue;
      int forced = child->OnlyOutcomeLeft(e, e->evidence);
      if (forced < 0) continue;
      child->SetEvidenceState(forced);
      for (int i = 0; i < child->parents.GetSize(); i++) child->parents[i]->RemoveChild(child);
      child->parents.Flush();
      child->MakeIndicatorPotential();
      enter(child);
      continue;
    }
    if (top.next >= e->parents.GetSize()) {
      stack.pop_back();
      continue;
    }
    VRK_subnetNode* parent = e->parents[top.next];
    if (parent->mark == kIrrelevant || parent->evidence >= 0) {
      top.next++;
      continue;
    }
    int n = parent->GetOutcomeCount();
    int possible = -1, count = 0;
    for (int j = 0; j < n && count < 2; j++)
      if (!e->IsSliceConstant(parent, j, e->evidence, 0.0)) {
        possible = j;
        count++;
      }
    if (count != 1) {
      top.next++;
      continue;
    }
    parent->SetEvidenceState(possible);
    parent->RemoveChild(e);
    e->AbsorbParentEvidence(parent);
    e->RemoveParent(parent);
    // The parent array shrank: the same index now names the next parent.
    enter(parent);
  }
}

void VRK_subnetNode::AbsorbIntoChild(bool hasTargets) {
  VRK_subnetNode* a = this;
  while (a->evidence < 0 && !a->IsWanted(hasTargets) && a->mark != kAbsorbed &&
         a->parents.GetSize() == 0 && a->children.GetSize() == 1) {
    a->mark = kAbsorbed;
    VRK_subnetNode* child = a->children[0];
    child->SumOutParent(a);
    child->RemoveParent(a);
    a->children.Flush();
    a = child;
  }
}
