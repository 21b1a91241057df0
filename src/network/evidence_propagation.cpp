// Deterministic evidence propagation: evidence that other evidence makes
// certain through entries of 0 in tables is given to the nodes it concerns
// as propagated evidence, downwards (a child whose outcome the parents'
// evidence fixes) and upwards (a parent left with one possible outcome given
// the node's evidence and the evidence of all its other parents). A family
// whose evidence its table gives probability 0 (the node's own outcome
// ruled out where its parents are at theirs, or every outcome of a node
// without evidence) is a contradiction, reported with -26; so is an outcome
// derived for a node that holds another.
//
// Each rule reads one family, a node and its parents, with the evidence
// every member holds, and the rules are applied until none derives more:
// what is found, a contradiction among it, is the same whatever the order of
// the parents and of the evidence. A node that gains evidence has every
// family it belongs to tested again: its own (its parents, once) and each
// child's (the child's outcome, and when the child has evidence of its own,
// the child's other parents).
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
// Every finding it gives notes the family it came from (implied_support.h).
//
// A contradiction is logged where it refuses a change; a derivation of
// what the evidence held implies keeps its message instead, for the network
// to log once (implied_support.h).
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/id_array.h"
#include "foundation/logger.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"

namespace {

enum Stage {
  kChildren,        // each child's outcome given its parents, then its other parents
  kOwnOutcome,      // the node's own outcome given its parents (a family tested again)
  kPrepareParents,  // the node's evidence coordinates
  kParents,         // each parent given the node and the other parents
  kDone
};

struct Frame {
  int node;
  Stage stage = kChildren;
  int childIndex = 0;
  int parentIndex = 0;
  // The family at hand (the child at childIndex, or the node's own) was
  // tested.
  bool tested = false;
  // The child at childIndex got its evidence from this frame: its own frame
  // looked at its parents.
  bool gaveChild = false;
  VRK_intArray coordinates;
  Frame(int n, Stage s) : node(n), stage(s) {}
};

bool TakesPropagatedEvidence(int type) {
  return type != VRK_nodeDef::kEquation && !VRK_nodeDef::IsDecisionType(type) &&
         !VRK_nodeDef::IsUtilityType(type);
}

// The first parent whose outcome the coordinates fix, or -1: a rule acts on
// evidence, and a table certain whatever its parents derives nothing until
// one of them is known.
int FirstKnownParent(const VRK_intArray& coordinates) {
  for (int k = 0; k + 1 < coordinates.GetSize(); k++)
    if (coordinates[k] >= 0) return k;
  return -1;
}

}  // namespace

class VRK_evidencePropagation {
 public:
  // What a dry run answers when the propagation would give or contradict
  // an outcome.
  static constexpr int kWouldAct = 1;

  // A dry run gives nothing and logs nothing: it stops with kWouldAct at
  // the first outcome the node's own tests would give or contradict.
  // With `met`, the message of a contradiction is appended there instead
  // of logged.
  VRK_evidencePropagation(VRK_network& network, VRK_visitStamps& visited, bool dryRun,
                          std::vector<std::string>* met = nullptr)
      : net_(network), visited_(visited), dryRun_(dryRun), met_(met) {
    if (!dryRun_) net_.impliedEdits_++;
  }
  ~VRK_evidencePropagation() {
    if (!dryRun_) net_.impliedEdits_--;
  }
  VRK_evidencePropagation(const VRK_evidencePropagation&) = delete;
  VRK_evidencePropagation& operator=(const VRK_evidencePropagation&) = delete;

  int Run(int start) {
    VRK_node* first = net_.GetNode(start);
    if (first == nullptr || !first->GetValue()->HasEvidence()) return -2;
    if (!dryRun_) visited_.FirstVisit(start);
    stack_.emplace_back(start, kChildren);
    return Drain();
  }

  // The rules of each family tested again, as after a change of the
  // evidence its members hold.
  int RunFamilies(const std::vector<int>& families) {
    for (auto it = families.rbegin(); it != families.rend(); ++it)
      if (net_.GetNode(*it) != nullptr) stack_.emplace_back(*it, kOwnOutcome);
    return Drain();
  }

 private:
  int Drain() {
    while (!stack_.empty()) {
      int status = Step();
      if (status != 0) return status;
    }
    return 0;
  }

  int Report(const std::string& text) {
    if (met_ == nullptr) return net_.GetLogger()->Error(-26, text.c_str());
    met_->push_back(text);
    return -26;
  }

  int Conflict(const VRK_node* a, const VRK_node* b) {
    return Report(std::string("ERROR: conflicting evidence between nodes [") + a->GetMessageName() + "] and [" +
                  b->GetMessageName() + "]");
  }

  // Gives a node propagated evidence, derived through the table of
  // `family`, and continues from it unless it was visited already; `pushed`
  // tells whether its frame was put on the stack (which may move every
  // frame).
  int Give(VRK_node* target, int outcome, int family, bool& pushed) {
    pushed = false;
    target->GetValue()->SetPropagatedEvidence(outcome);
    net_.impliedSupport_.Note(target->GetHandle(), family);
    if (visited_.Visited(target->GetHandle())) return 0;
    if (!target->GetValue()->HasEvidence()) return -2;
    visited_.FirstVisit(target->GetHandle());
    stack_.emplace_back(target->GetHandle(), kChildren);
    pushed = true;
    return 0;
  }

  // The table through which the parents' evidence may fix the node's
  // outcome, or null.
  const VRK_matrix* TableFixingOutcome(const VRK_node& node) const {
    if (!TakesPropagatedEvidence(node.GetType()) || node.GetValue()->IsControlled()) return nullptr;
    return node.GetDefinition()->GetExpandedDefinition();
  }

  // A contradiction within the node's family, named by the table that
  // rules it out: the node's outcome (the last coordinate), or with
  // `anyOutcome` every outcome of a node without evidence, has probability
  // 0 where its parents are at their evidence.
  int FamilyConflict(const VRK_node* node, const VRK_intArray& coordinates, bool anyOutcome) {
    std::string text = anyOutcome ? std::string("ERROR: conflicting evidence: node [") + node->GetMessageName() +
                                        "] has no possible outcome: its table gives every outcome probability 0" +
                                        net_.ParentEvidenceText(node->GetHandle(), coordinates)
                                  : net_.RuledOutOutcomeText(node->GetHandle(), coordinates);
    return Report(text);
  }

  // Tests the family of `node` given the evidence of its parents (the
  // coordinates, whose last entry is free), in one pass over the rows they
  // leave: the node's own evidence must be possible there, and a node
  // without evidence left with one possible outcome gets it, one left with
  // none is a contradiction. The frame at `at` ends when a frame for the
  // node was pushed. The coordinates may be the frame's own: they are not
  // read once the stack may have moved.
  int TestFamily(VRK_node* from, VRK_node* node, const VRK_matrix* table, VRK_intArray& coordinates, size_t at,
                 Stage endsAt) {
    const int last = coordinates.GetSize() - 1;
    coordinates[last] = -1;
    int only = -1;
    int count = table->CountNonZeroInLast(coordinates, only);
    if (count < 0) return 0;
    if (node->GetValue()->HasEvidence()) {
      int own = node->GetValue()->GetEvidence();
      if (count == 1 && only == own) return 0;
      // Another outcome is certain.
      if (count == 1) return dryRun_ ? kWouldAct : Conflict(from, node);
      if (count == 2) {
        coordinates[last] = own;
        bool ruledOut = table->AllItemsEqual(coordinates, 0.0) == 1;
        coordinates[last] = -1;
        if (!ruledOut) return 0;
      }
      if (dryRun_) return kWouldAct;
      coordinates[last] = own;
      return FamilyConflict(node, coordinates, false);
    }
    if (count == 2) return 0;
    if (count == 0) return dryRun_ ? kWouldAct : FamilyConflict(node, coordinates, true);
    if (dryRun_) return kWouldAct;
    Stage before = stack_[at].stage;
    stack_[at].stage = endsAt;
    if (endsAt == kChildren) stack_[at].gaveChild = true;
    bool pushed = false;
    int status = Give(node, only, node->GetHandle(), pushed);
    if (!pushed) {
      stack_[at].stage = before;
      stack_[at].gaveChild = false;
    }
    return status;
  }

  int Step() {
    size_t at = stack_.size() - 1;
    Frame& f = stack_[at];
    VRK_node* node = net_.GetNode(f.node);
    switch (f.stage) {
      case kChildren:
        return StepChild(f, node, at);
      case kOwnOutcome:
        return StepOwnOutcome(f, node, at);
      case kPrepareParents:
        return PrepareParents(f, node);
      case kParents:
        return StepParent(f, node, at);
      case kDone:
        break;
    }
    stack_.pop_back();
    return 0;
  }

  int StepChild(Frame& f, VRK_node* node, size_t at) {
    const VRK_intArray& children = node->Children();
    if (f.childIndex >= children.GetSize()) {
      f.stage = kPrepareParents;
      return 0;
    }
    VRK_node* child = net_.GetNode(children[f.childIndex]);
    const VRK_matrix* table = net_.SharesEvidenceSlice(*node, *child) ? TableFixingOutcome(*child) : nullptr;
    if (table == nullptr || f.tested) {
      bool gave = f.gaveChild;
      f.childIndex++;
      f.tested = false;
      f.gaveChild = false;
      if (table != nullptr && !dryRun_ && !gave && child->GetValue()->HasEvidence()) {
        // A child with evidence of its own: with this node's new evidence
        // its other parents may now be left with one outcome. A child that
        // got its evidence from this frame had its own frame look at them.
        stack_.emplace_back(child->GetHandle(), kPrepareParents);
      }
      return 0;
    }
    f.tested = true;
    VRK_intArray coordinates;
    net_.GetEvidenceCoordinates(child->GetHandle(), -1, coordinates);
    return TestFamily(node, child, table, coordinates, at, kChildren);
  }

  int StepOwnOutcome(Frame& f, VRK_node* node, size_t at) {
    const VRK_matrix* table = TableFixingOutcome(*node);
    if (table == nullptr || f.tested) {
      f.tested = false;
      f.stage = kPrepareParents;
      return 0;
    }
    net_.GetEvidenceCoordinates(f.node, -1, f.coordinates);
    int known = FirstKnownParent(f.coordinates);
    if (known < 0) {
      f.stage = kPrepareParents;
      return 0;
    }
    f.tested = true;
    // A finding given here starts the node's own frame, which tests its
    // parents with it.
    return TestFamily(net_.GetNode(node->Parents()[known]), node, table, f.coordinates, at, kDone);
  }

  int PrepareParents(Frame& f, VRK_node* node) {
    int type = node->GetType();
    f.stage = kDone;
    if (!TakesPropagatedEvidence(type) || !node->GetValue()->HasEvidence()) return 0;
    if (node->GetValue()->IsControlled()) return 0;
    if (node->GetDefinition()->GetExpandedDefinition() == nullptr) return 0;
    net_.GetEvidenceCoordinates(f.node, -1, f.coordinates);
    f.parentIndex = 0;
    f.stage = kParents;
    return 0;
  }

  int StepParent(Frame& f, VRK_node* node, size_t at) {
    const VRK_intArray& parents = node->Parents();
    if (f.parentIndex >= parents.GetSize()) {
      f.stage = kDone;
      // No parent was left with one outcome it did not hold: the whole
      // family at its evidence, where the node's outcome must be possible
      // (a root's, under its own table).
      const VRK_matrix* table = node->GetDefinition()->GetExpandedDefinition();
      net_.GetEvidenceCoordinates(f.node, -1, f.coordinates);
      if (table->AllItemsEqual(f.coordinates, 0.0) == 1)
        return dryRun_ ? kWouldAct : FamilyConflict(node, f.coordinates, false);
      return 0;
    }
    int k = f.parentIndex++;
    VRK_node* parent = net_.GetNode(parents[k]);
    int outcomes = parent->GetDefinition()->GetNumberOfOutcomes();
    if (VRK_nodeDef::IsDecisionType(parent->GetType()) || outcomes < 1) return 0;
    if (!net_.SharesEvidenceSlice(*parent, *node)) return 0;
    const VRK_matrix* table = node->GetDefinition()->GetExpandedDefinition();
    // Every other parent keeps its evidence: the test is of the whole family.
    int own = f.coordinates[k];
    int possible = -1, count = 0;
    for (int j = 0; j < outcomes && count < 2; j++) {
      f.coordinates[k] = j;
      bool allZero = table->AllItemsEqual(f.coordinates, 0.0) == 1;
      if (!allZero && ++count == 1) possible = j;
    }
    f.coordinates[k] = own;
    if (count != 1) return 0;
    if (parent->GetValue()->HasEvidence()) {
      if (parent->GetValue()->GetEvidence() == possible) return 0;
      return dryRun_ ? kWouldAct : Conflict(node, parent);
    }
    if (dryRun_) return kWouldAct;
    // The parent's frame looks at this node's parents again, the new
    // finding among them (this node is a child with evidence there): the
    // rest of this look would repeat it with less.
    f.stage = kDone;
    bool pushed = false;
    int status = Give(parent, possible, f.node, pushed);
    if (!pushed) stack_[at].stage = kParents;
    return status;
  }

  VRK_network& net_;
  // The nodes the propagation has started from or given evidence to.
  VRK_visitStamps& visited_;
  bool dryRun_;
  std::vector<std::string>* met_;
  std::vector<Frame> stack_;
};

int VRK_network::PropagateEvidence(int handle) {
  propagationStamps_.Begin(GetSlotCount());
  return PropagateEvidenceFrom(handle);
}

int VRK_network::PropagateEvidenceFrom(int handle, std::vector<std::string>* met) {
  VRK_evidencePropagation propagation(*this, propagationStamps_, false, met);
  return propagation.Run(handle);
}

int VRK_network::PropagateInFamilies(const std::vector<int>& families, std::vector<std::string>* met) {
  propagationStamps_.Begin(GetSlotCount());
  VRK_evidencePropagation propagation(*this, propagationStamps_, false, met);
  return propagation.RunFamilies(families);
}

void VRK_network::LogNewContradiction(std::vector<std::string> met) {
  if (const std::string* fresh = impliedSupport_.NewContradiction(std::move(met))) logger_->Error(-26, fresh->c_str());
}

bool VRK_network::PropagationWouldAct(int handle) {
  VRK_evidencePropagation propagation(*this, propagationStamps_, true);
  return propagation.Run(handle) == VRK_evidencePropagation::kWouldAct;
}
