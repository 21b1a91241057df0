// Deterministic evidence propagation: evidence that other evidence makes
// certain through tables of 0 and 1 entries is given to the nodes it concerns
// as propagated evidence, downwards (a child whose outcome the parents'
// evidence fixes) and upwards (a parent left with one possible outcome).
// Conflicts with evidence already present are reported with -26.
//
// A controlled value is set from outside and cut off from its causes: its
// parents' evidence says nothing about it and it says nothing about them, so
// the propagation neither enters a controlled node from its parents nor goes
// from one up to its parents. It does go down from it: its children still
// depend on it.
//
// In a dynamic network the evidence of a plate node is of slice 0, and a
// terminal child follows the last slice: the propagation does not cross
// such an arc either way.
//
// The propagation follows a chain as deep as the network; it keeps its own
// stack and takes nodes in the order a recursion would. Its visited set
// starts empty in constant time, so a propagation costs what it reaches.
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"

namespace {

struct Frame {
  int node;
  int stage = 0;  // 0 children, 1 prepare the parents, 2 parents, 3 done
  int childIndex = 0;
  int outcome = 0;
  int parentIndex = 0;
  VRK_intArray coordinates;
  explicit Frame(int n) : node(n) {}
};

bool TakesPropagatedEvidence(int type) {
  return type != VRK_nodeDef::kEquation && !VRK_nodeDef::IsDecisionType(type) &&
         !VRK_nodeDef::IsUtilityType(type);
}

}  // namespace

class VRK_evidencePropagation {
 public:
  // What a dry run answers when the propagation would give or contradict
  // an outcome.
  static constexpr int kWouldAct = 1;

  // A dry run gives nothing and logs nothing: it stops with kWouldAct at
  // the first outcome the node's own tests would give or contradict.
  VRK_evidencePropagation(VRK_network& network, VRK_visitStamps& visited, bool dryRun)
      : net_(network), visited_(visited), dryRun_(dryRun) {}

  int Run(int start) {
    VRK_node* first = net_.GetNode(start);
    if (first == nullptr || !first->GetValue()->HasEvidence()) return -2;
    if (!dryRun_) visited_.FirstVisit(start);
    stack_.emplace_back(start);
    while (!stack_.empty()) {
      int status = Step();
      if (status != 0) return status;
    }
    return 0;
  }

 private:
  int Conflict(const VRK_node* a, const VRK_node* b) {
    return net_.GetLogger()->ErrorF(-26, "ERROR: conflicting evidence between nodes [%s] and [%s]",
                                    a->GetMessageName(), b->GetMessageName());
  }

  // Gives a node propagated evidence and continues from it unless it was
  // visited already.
  int Give(VRK_node* target, int outcome) {
    target->GetValue()->SetPropagatedEvidence(outcome);
    if (visited_.Visited(target->GetHandle())) return 0;
    if (!target->GetValue()->HasEvidence()) return -2;
    visited_.FirstVisit(target->GetHandle());
    stack_.emplace_back(target->GetHandle());
    return 0;
  }

  int Step() {
    Frame& f = stack_.back();
    VRK_node* node = net_.GetNode(f.node);
    if (f.stage == 0) {
      const VRK_intArray& children = node->Children();
      if (f.childIndex >= children.GetSize()) {
        f.stage = 1;
        return 0;
      }
      VRK_node* child = net_.GetNode(children[f.childIndex]);
      const VRK_matrix* table = TakesPropagatedEvidence(child->GetType()) && !child->GetValue()->IsControlled() &&
                                        net_.SharesEvidenceSlice(*node, *child)
                                    ? child->GetDefinition()->GetExpandedDefinition()
                                    : nullptr;
      int outcomes = child->GetDefinition()->GetNumberOfOutcomes();
      if (table == nullptr || f.outcome >= outcomes) {
        f.childIndex++;
        f.outcome = 0;
        if (table != nullptr && !dryRun_ && child->GetValue()->HasEvidence()) {
          // A child with evidence of its own: with this node's new evidence
          // its other parents may now be left with one outcome. Its parents
          // are looked at again (not its children: its own evidence has not
          // changed), whether or not the propagation passed it before, so
          // what is found does not hang on the order the evidence came in.
          // Every node gains evidence once, so these looks stay as many as
          // the children of the nodes that gain it.
          stack_.emplace_back(child->GetHandle());
          stack_.back().stage = 1;
        }
        return 0;
      }
      int i = f.outcome++;
      VRK_intArray coordinates;
      net_.GetEvidenceCoordinates(child->GetHandle(), i, coordinates);
      if (table->AllItemsEqual(coordinates, 1.0) != 1) return 0;
      if (child->GetValue()->HasEvidence()) {
        if (child->GetValue()->GetEvidence() == i) return 0;
        return dryRun_ ? kWouldAct : Conflict(node, child);
      }
      return dryRun_ ? kWouldAct : Give(child, i);
    }
    if (f.stage == 1) {
      int type = node->GetType();
      f.stage = 3;
      if (type == VRK_nodeDef::kEquation || VRK_nodeDef::IsDecisionType(type)) return 0;
      if (node->GetValue()->IsControlled()) return 0;
      if (node->GetDefinition()->GetExpandedDefinition() == nullptr) return 0;
      net_.GetEvidenceCoordinates(f.node, -1, f.coordinates);
      f.stage = 2;
      return 0;
    }
    if (f.stage == 2) {
      const VRK_intArray& parents = node->Parents();
      if (f.parentIndex >= parents.GetSize()) {
        f.stage = 3;
        return 0;
      }
      int k = f.parentIndex++;
      VRK_node* parent = net_.GetNode(parents[k]);
      int outcomes = parent->GetDefinition()->GetNumberOfOutcomes();
      if (VRK_nodeDef::IsDecisionType(parent->GetType()) || outcomes < 1) return 0;
      if (!net_.SharesEvidenceSlice(*parent, *node)) return 0;
      const VRK_matrix* table = node->GetDefinition()->GetExpandedDefinition();
      int possible = -1, count = 0;
      for (int j = 0; j < outcomes && count < 2; j++) {
        f.coordinates[k] = j;
        bool allZero = table->AllItemsEqual(f.coordinates, 0.0) == 1;
        f.coordinates[k] = -1;
        if (!allZero && ++count == 1) possible = j;
      }
      if (count != 1) return 0;
      if (parent->GetValue()->HasEvidence()) {
        if (parent->GetValue()->GetEvidence() == possible) return 0;
        return dryRun_ ? kWouldAct : Conflict(node, parent);
      }
      return dryRun_ ? kWouldAct : Give(parent, possible);
    }
    stack_.pop_back();
    return 0;
  }

  VRK_network& net_;
  // The nodes the propagation has started from or given evidence to.
  VRK_visitStamps& visited_;
  bool dryRun_;
  std::vector<Frame> stack_;
};

int VRK_network::PropagateEvidence(int handle) {
  propagationStamps_.Begin(GetSlotCount());
  return PropagateEvidenceFrom(handle);
}

int VRK_network::PropagateEvidenceFrom(int handle) {
  VRK_evidencePropagation propagation(*this, propagationStamps_, false);
  return propagation.Run(handle);
}

bool VRK_network::PropagationWouldAct(int handle) {
  VRK_evidencePropagation propagation(*this, propagationStamps_, true);
  return propagation.Run(handle) == VRK_evidencePropagation::kWouldAct;
}
