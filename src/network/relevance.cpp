// Relevance reasoning: which values a change makes stale. A pass walks the
// graph from the changed node like a Bayes ball, passing or bouncing at each
// node according to its evidence and the direction it came from, and marks
// invalid exactly the values the change can reach. The walk keeps an
// explicit stack that visits nodes in the order a recursion would.
#include <vector>

#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "dynamic/dbn_impl.h"
#include "foundation/id_array.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"
#include "network/update_scope.h"

namespace {

const int kVisited = 0x2;
const int kEvidenceAncestor = 0x4;
const int kFromChild = 0x80;
const int kFromParent = 0x100;
const int kJustCleared = 0x200;

}  // namespace

class VRK_relevanceWalk {
 public:
  // With fresh stamps, the walk clears the marks of the pass on each node the
  // first time it meets it, instead of the caller clearing them on every
  // node beforehand.
  explicit VRK_relevanceWalk(VRK_network& network, VRK_visitStamps* fresh = nullptr)
      : net_(network), fresh_(fresh) {}

  // The node of a handle (null for none), its marks of the pass cleared
  // first when the walk clears them itself.
  VRK_node* Reach(int n) {
    VRK_node* node = net_.GetNode(n);
    if (node != nullptr && fresh_ != nullptr && fresh_->FirstVisit(n))
      node->RemoveMarks(kVisited | kEvidenceAncestor | kFromChild | kFromParent);
    return node;
  }

  // Walks from a start node that the caller has already dealt with: first its
  // children entered from a parent (when visitChildren), then its parents
  // entered from a child (when visitParents).
  void Run(int start, bool visitChildren, bool visitParents) {
    if (!visitChildren && !visitParents) return;
    stack_.push_back({start, visitChildren ? 0 : 1, 0, visitParents});
    while (!stack_.empty()) {
      Frame& top = stack_.back();
      const VRK_node* node = net_.GetNode(top.node);
      if (top.phase == 2) {
        stack_.pop_back();
        continue;
      }
      const VRK_intArray& next = top.phase == 0 ? node->Children() : node->Parents();
      if (top.index >= next.GetSize()) {
        top.phase = (top.phase == 0 && top.parentsAfter) ? 1 : 2;
        top.index = 0;
        continue;
      }
      int neighbour = next[top.index++];
      bool fromChild = top.phase == 1;
      Frame frame;
      if (Enter(neighbour, fromChild, frame)) stack_.push_back(frame);
    }
  }

  bool UtilityReached() const { return utilityReached_; }
  void NoteUtility(int type) {
    if (VRK_nodeDef::IsUtilityType(type)) utilityReached_ = true;
  }

 private:
  struct Frame {
    int node;
    int phase;  // 0 children, 1 parents, 2 done
    int index;
    bool parentsAfter;
  };

  // The visit of node n; true when it goes on to n's neighbours as the frame
  // describes.
  bool Enter(int n, bool fromChild, Frame& frame) {
    VRK_node* node = Reach(n);
    if (node == nullptr) return false;
    VRK_nodeVal* value = node->GetValue();
    bool evidence = value->HasEvidence();
    bool propagated = value->HasPropagatedEvidence();
    bool evidenceAncestor = node->HasMarks(kEvidenceAncestor);
    int type = node->GetType();
    bool blocking;  // n behaves as observed
    if (fromChild && VRK_nodeDef::IsDecisionType(type)) {
      if (!evidence) {
        value->MarkInvalid();
        return false;
      }
      if (propagated && !evidenceAncestor) return false;
      blocking = true;
    } else {
      // Evidence that follows from other evidence blocks the walk.
      if (propagated && !evidenceAncestor) return false;
      blocking = evidence || node->HasMarks(kJustCleared);
    }
    if (blocking) {
      if (node->HasMarks(kVisited) || fromChild) return false;
      node->AddMarks(kVisited);
      frame = {n, 1, 0, false};
      return true;
    }
    if (node->HasMarks(kVisited)) {
      if (fromChild && node->HasMarks(kFromParent)) {
        node->RemoveMarks(kFromParent);
        frame = {n, 1, 0, false};
        return true;
      }
      return false;
    }
    node->AddMarks(kVisited | (fromChild ? kFromChild : kFromParent));
    value->MarkInvalid();
    NoteUtility(type);
    frame = {n, 0, 0, fromChild || evidenceAncestor};
    return true;
  }

  VRK_network& net_;
  VRK_visitStamps* fresh_;
  std::vector<Frame> stack_;
  bool utilityReached_ = false;
};

// Marks 0x4 on the ancestors of every node with real evidence. Virtual
// evidence on a node is evidence on an unseen child of it: the node and its
// ancestors get the mark too, so that a change below or at such a node
// reaches the values above it.
static void MarkEvidenceAncestors(VRK_network& net) {
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    VRK_node* node = net.GetNode(h);
    const VRK_nodeVal* value = node->GetValue();
    if (value->HasVirtualEvidence()) node->AddMarks(kEvidenceAncestor);
    if (value->HasRealEvidence() || value->HasVirtualEvidence()) net.MarkAncestors(h);
  }
}

// Whether some node's value has evidence of any kind.
static bool AnyEvidence(const VRK_network& net) {
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h))
    if (net.GetNode(h)->GetValue()->GetFlags() & VRK_nodeVal::kAnyEvidence) return true;
  return false;
}

int VRK_network::UpdateRelevance(int handle) {
  if (!IsRelevanceOn()) return 0;
  VRK_node* node = GetNode(handle);
  if (node == nullptr) return -2;
  if (!evidenceFree_) evidenceFree_ = !AnyEvidence(*this);
  if (evidenceFree_) {
    UpdateRelevanceWithoutEvidence(node);
    return 0;
  }
  // Propagated evidence as it stands before the pass derives it anew.
  std::vector<int> impliedBefore(slots_.size(), -1);
  for (int h = 0; h < GetSlotCount(); h++)
    if (slots_[h] != nullptr && slots_[h]->GetValue()->HasPropagatedEvidence())
      impliedBefore[h] = slots_[h]->GetValue()->GetEvidence();
  ClearAllPropagatedEvidence();
  ClearMarks(kVisited);
  VRK_intArray withEvidence;
  GetEvidenceNodes(withEvidence);
  if (IsPropagationOn())
    for (int i = 0; i < withEvidence.GetSize(); i++) PropagateEvidence(withEvidence[i]);
  ClearMarks(kVisited | kEvidenceAncestor | kFromChild | kFromParent);
  MarkEvidenceAncestors(*this);

  VRK_relevanceWalk walk(*this);
  node->AddMarks(kVisited);
  VRK_nodeVal* value = node->GetValue();
  bool evidence = value->HasEvidence();
  if (!evidence) {
    value->MarkInvalid();
    walk.NoteUtility(node->GetType());
  }
  bool upward = !VRK_nodeDef::IsDecisionType(node->GetType()) &&
                (evidence || node->HasMarks(kEvidenceAncestor | kJustCleared));
  walk.Run(handle, !evidence, upward);
  // A changed definition can change what other evidence implies. A node
  // whose implied outcome appeared, vanished or moved is changed evidence
  // for its neighbours: the walk starts again from it.
  for (int h = 0; h < GetSlotCount(); h++) {
    VRK_node* other = slots_[h];
    if (other == nullptr) continue;
    int implied = other->GetValue()->HasPropagatedEvidence() ? other->GetValue()->GetEvidence() : -1;
    if (implied == impliedBefore[h]) continue;
    if (!other->GetValue()->HasEvidence()) other->GetValue()->MarkInvalid();
    other->AddMarks(kVisited);
    walk.Run(h, true, true);
  }
  if (walk.UtilityReached()) InvalidateDecisionValues();
  return 0;
}

// Without evidence anywhere, the pass above has no propagated evidence to
// drop or derive and no ancestors of evidence to mark: all that is left is
// the walk from the changed node over marks that start cleared. Each
// relevance pass of a network being built arc by arc thus costs the nodes
// the walk reaches, not the whole network.
void VRK_network::UpdateRelevanceWithoutEvidence(VRK_node* node) {
  relevanceStamps_.Begin(GetSlotCount());
  VRK_relevanceWalk walk(*this, &relevanceStamps_);
  int handle = node->GetHandle();
  walk.Reach(handle);
  node->AddMarks(kVisited);
  node->GetValue()->MarkInvalid();
  walk.NoteUtility(node->GetType());
  bool upward = !VRK_nodeDef::IsDecisionType(node->GetType()) && node->HasMarks(kJustCleared);
  walk.Run(handle, true, upward);
  if (walk.UtilityReached()) InvalidateDecisionValues();
}

int VRK_network::RelevanceOnArcAdded(int child) {
  if (!IsRelevanceOn() || !(relevanceOptions_ & kOnArcAdded)) return 0;
  return UpdateRelevance(child);
}

int VRK_network::RelevanceOnArcRemoved(int child) {
  if (!IsRelevanceOn() || !(relevanceOptions_ & kOnArcRemoved)) return 0;
  return UpdateRelevance(child);
}

int VRK_network::RelevanceOnDefinitionChange(int handle, int kind) {
  if (!IsRelevanceOn() || !(kind & relevanceOptions_)) return 0;
  if (kind == kOnOutcomesChanged || kind == kOnTableChanged || kind == kOnEquationChanged)
    return UpdateRelevance(handle);
  return 0;
}

int VRK_network::RelevanceOnEvidenceSet(int handle) {
  VRK_node* node = GetNode(handle);
  if (node == nullptr) return -2;
  if (!IsRelevanceOn() || !(relevanceOptions_ & kOnEvidenceSet)) return 0;
  if (node->GetType() == VRK_nodeDef::kEquation) return InvalidateOtherValues(handle);

  const VRK_matrix* table = node->GetDefinition()->GetExpandedDefinition();
  if (table != nullptr) {
    VRK_intArray coordinates;
    GetEvidenceCoordinates(handle, -1, coordinates);
    if (table->AllItemsEqual(coordinates, 0.0) == 1) {
      const VRK_idArray* ids = node->GetDefinition()->GetOutcomeIds();
      int outcome = node->GetValue()->GetEvidence();
      const char* outcomeId = ids != nullptr ? ids->Subscript(outcome) : nullptr;
      return logger_->ErrorF(-2, "Outcome [%s] of node [%s] is impossible",
                             outcomeId != nullptr ? outcomeId : "", node->GetId());
    }
  }

  ClearMarks(kVisited | kEvidenceAncestor | kFromChild | kFromParent);
  MarkEvidenceAncestors(*this);
  VRK_relevanceWalk walk(*this);
  node->AddMarks(kVisited);
  walk.Run(handle, true, true);
  int result = 0;
  if (IsPropagationOn()) {
    ClearMarks(kVisited);
    result = PropagateEvidence(handle);
  }
  if (walk.UtilityReached()) InvalidateDecisionValues();
  return result;
}

int VRK_network::RelevanceOnEvidenceCleared(int handle) {
  if (!IsRelevanceOn() || !(relevanceOptions_ & kOnEvidenceCleared)) return 0;
  VRK_node* node = GetNode(handle);
  if (node == nullptr) return -2;
  if (node->GetType() == VRK_nodeDef::kEquation) return InvalidateOtherValues(handle);
  // The node walks on as an observed node while its own value and the
  // values beyond it become stale.
  node->AddMarks(kJustCleared);
  int result = UpdateRelevance(handle);
  node->RemoveMarks(kJustCleared);
  return result;
}

int VRK_network::InvalidateValuesIfRelevance() {
  if (IsRelevanceOn()) InvalidateValues();
  return 0;
}

int VRK_network::RelevanceOnVirtualEvidenceCleared() { return InvalidateValuesIfRelevance(); }

int VRK_network::InvalidateValues() {
  ClearCliqueJoints();
  for (VRK_node* node : slots_)
    if (node != nullptr && !node->GetValue()->HasEvidence()) node->GetValue()->MarkInvalid();
  return 0;
}

int VRK_network::InvalidateOtherValues(int handle) {
  for (int h = 0; h < GetSlotCount(); h++) {
    VRK_node* node = slots_[h];
    if (node != nullptr && h != handle && !node->GetValue()->HasEvidence())
      node->GetValue()->MarkInvalid();
  }
  return 0;
}

void VRK_network::InvalidateDecisionValues() {
  for (VRK_node* node : slots_)
    if (node != nullptr && VRK_nodeDef::IsDecisionType(node->GetType()) &&
        node->GetValue()->IsValid())
      node->GetValue()->MarkInvalid();
}

int VRK_network::ClearAllPropagatedEvidence() {
  for (VRK_node* node : slots_)
    if (node != nullptr && node->GetValue()->HasPropagatedEvidence())
      node->GetValue()->ClearPropagatedEvidence();
  return 0;
}

int VRK_network::GetEvidenceNodes(VRK_intArray& out) const {
  for (int h = 0; h < GetSlotCount(); h++)
    if (slots_[h] != nullptr && slots_[h]->GetValue()->HasEvidence()) out.Add(h);
  return 0;
}

int VRK_network::GetEvidenceCoordinates(int handle, int outcome, VRK_intArray& out) const {
  const VRK_node* node = GetNode(handle);
  if (node == nullptr) return -2;
  const VRK_intArray& parents = node->Parents();
  out.SetSize(parents.GetSize() + 1);
  for (int i = 0; i < parents.GetSize(); i++) {
    const VRK_nodeVal* value = slots_[parents[i]]->GetValue();
    int evidence = value->HasEvidence() ? value->GetEvidence() : -1;
    out[i] = evidence >= 0 ? evidence : -1;
  }
  out[parents.GetSize()] = outcome >= 0 ? outcome : node->GetValue()->GetEvidence();
  return 0;
}

int VRK_network::ClearAllEvidence() {
  VRK_updateScope scope(this, true);
  VRK_relevanceSuspender suspender(this);
  for (VRK_node* node : slots_) {
    if (node == nullptr) continue;
    VRK_nodeVal* value = node->GetValue();
    if (value->HasPropagatedEvidence())
      value->ClearPropagatedEvidence();
    else
      value->ClearEvidence();
  }
  if (dbn_ != nullptr) dbn_->ClearAllTemporalEvidence();
  InvalidateValues();
  return 0;
}

int VRK_network::ClearAllDecisions() {
  VRK_updateScope scope(this, true);
  for (VRK_node* node : slots_)
    if (node != nullptr && VRK_nodeDef::IsDecisionType(node->GetType()))
      node->GetValue()->ClearEvidence();
  return 0;
}

int VRK_network::IsThereAnyEvidence() const {
  for (const VRK_node* node : slots_)
    if (node != nullptr && node->GetValue()->HasEvidence()) return 1;
  return 0;
}

int VRK_network::IsThereAnyDecision() const {
  for (const VRK_node* node : slots_)
    if (node != nullptr && VRK_nodeDef::IsDecisionType(node->GetType()) &&
        node->GetValue()->HasEvidence())
      return 1;
  return 0;
}
