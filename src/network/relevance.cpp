// Relevance reasoning: which values a change makes stale. A pass walks the
// graph from the changed nodes like a Bayes ball, passing or bouncing at
// each node according to its evidence and the direction it came from, and
// marks invalid exactly the values the change can reach. The walk keeps an
// explicit stack that visits nodes in the order a recursion would.
//
// Evidence changes are not walked one by one while that gives the same
// marks: the network notes them (VRK_pendingRelevance) and walks once from
// all of them when the result is needed (SettleRelevance). What a change
// must answer at once, a refused impossible outcome and what deterministic
// propagation derives or finds contradicted, is still done with the change.
#include <algorithm>
#include <new>
#include <utility>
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

const int kEvidenceOrImplied = VRK_nodeVal::kEvidence | VRK_nodeVal::kPropagated;

}  // namespace

class VRK_relevanceWalk {
 public:
  // With fresh stamps, the walk clears the marks of the pass on each node the
  // first time it meets it, instead of the caller clearing them on every
  // node beforehand. With overrides (per handle, -1 for none), the walk
  // sees those nodes with the evidence they had before the change that is
  // being reasoned about, and leaves their values alone.
  VRK_relevanceWalk(VRK_network& network, VRK_visitStamps* fresh, const std::vector<int>* overrides)
      : net_(network), fresh_(fresh), overrides_(overrides) {}

  // The node of a handle (null for none), its marks of the pass cleared
  // first when the walk clears them itself.
  VRK_node* Reach(int n) {
    VRK_node* node = net_.GetNode(n);
    if (node != nullptr && fresh_ != nullptr && fresh_->FirstVisit(n))
      node->RemoveMarks(kVisited | kEvidenceAncestor | kFromChild | kFromParent);
    return node;
  }

  bool Overridden(int n) const {
    return overrides_ != nullptr && static_cast<size_t>(n) < overrides_->size() && (*overrides_)[n] >= 0;
  }
  // The evidence flags the walk goes by.
  int FlagsOf(int n, const VRK_nodeVal* value) const {
    return Overridden(n) ? (*overrides_)[n] : value->EvidenceFlags();
  }
  void Invalidate(int n, VRK_nodeVal* value) {
    if (!Overridden(n)) value->MarkInvalid();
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
    int flags = FlagsOf(n, value);
    bool evidence = (flags & kEvidenceOrImplied) != 0;
    bool propagated = (flags & VRK_nodeVal::kPropagated) != 0;
    bool evidenceAncestor = node->HasMarks(kEvidenceAncestor);
    int type = node->GetType();
    bool blocking;  // n behaves as observed
    if (fromChild && VRK_nodeDef::IsDecisionType(type)) {
      if (!evidence) {
        Invalidate(n, value);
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
    Invalidate(n, value);
    NoteUtility(type);
    frame = {n, 0, 0, fromChild || evidenceAncestor};
    return true;
  }

  VRK_network& net_;
  VRK_visitStamps* fresh_;
  const std::vector<int>* overrides_;
  std::vector<Frame> stack_;
  bool utilityReached_ = false;
};

namespace {

int FlagsWithOverrides(const VRK_nodeVal* value, int h, const std::vector<int>* overrides) {
  if (overrides != nullptr && static_cast<size_t>(h) < overrides->size() && (*overrides)[h] >= 0)
    return (*overrides)[h];
  return value->EvidenceFlags();
}

// Marks 0x4 on the ancestors of every node with real evidence. Virtual
// evidence on a node is evidence on an unseen child of it: the node and its
// ancestors get the mark too, so that a change below or at such a node
// reaches the values above it.
void MarkEvidenceAncestors(VRK_network& net, const std::vector<int>* overrides) {
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    VRK_node* node = net.GetNode(h);
    int flags = FlagsWithOverrides(node->GetValue(), h, overrides);
    bool real = (flags & kEvidenceOrImplied) == VRK_nodeVal::kEvidence;
    bool virtualEvidence = (flags & VRK_nodeVal::kVirtual) != 0;
    if (virtualEvidence) node->AddMarks(kEvidenceAncestor);
    if (real || virtualEvidence) net.MarkAncestors(h);
  }
}

// Real or virtual evidence: what makes a node and its ancestors count as
// ancestors of evidence in a walk.
bool CountsAsEvidence(int flags) {
  return (flags & kEvidenceOrImplied) == VRK_nodeVal::kEvidence || (flags & VRK_nodeVal::kVirtual) != 0;
}

// Whether some node's value has evidence of any kind.
bool AnyEvidence(const VRK_network& net) {
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h))
    if (net.GetNode(h)->GetValue()->EvidenceFlags() & VRK_nodeVal::kAnyEvidence) return true;
  return false;
}

// The evidence flags that nodes had before the changes logged, per handle
// (-1 for the nodes not logged); the first entry of a node is its oldest.
std::vector<int> FlagsBefore(const std::vector<std::pair<int, int>>& log, int slots) {
  std::vector<int> before(static_cast<size_t>(slots), -1);
  for (const auto& entry : log)
    if (entry.first >= 0 && entry.first < slots && before[static_cast<size_t>(entry.first)] < 0)
      before[static_cast<size_t>(entry.first)] = entry.second & ~VRK_nodeVal::kValid;
  return before;
}

// The nodes whose implied outcome differs between two sorted lists of
// (handle, outcome), in handle order.
std::vector<int> ImpliedChanges(const std::vector<std::pair<int, int>>& before,
                                const std::vector<std::pair<int, int>>& after) {
  std::vector<int> changed;
  size_t i = 0, j = 0;
  while (i < before.size() || j < after.size()) {
    if (j == after.size() || (i < before.size() && before[i].first < after[j].first)) {
      changed.push_back(before[i++].first);
    } else if (i == before.size() || after[j].first < before[i].first) {
      changed.push_back(after[j++].first);
    } else {
      if (before[i].second != after[j].second) changed.push_back(before[i].first);
      i++;
      j++;
    }
  }
  return changed;
}

// Logs the old flags of every evidence change in its bracket.
class FlagLog {
 public:
  FlagLog(std::vector<std::pair<int, int>>*& slot, std::vector<std::pair<int, int>>* log)
      : slot_(slot), saved_(slot) {
    slot_ = log;
  }
  ~FlagLog() { slot_ = saved_; }
  FlagLog(const FlagLog&) = delete;
  FlagLog& operator=(const FlagLog&) = delete;

 private:
  std::vector<std::pair<int, int>>*& slot_;
  std::vector<std::pair<int, int>>* saved_;
};

}  // namespace

// ---- Bookkeeping ---------------------------------------------------------------

void VRK_network::CountEvidence(int handle, int oldFlags, int newFlags) {
  certainTables_.EvidenceChanged(*this, handle);
  evidenceAncestors_.EvidenceChanged(*this, handle, oldFlags, newFlags);
  // Every moment counts; a finding refused is taken back from the record
  // with everything else it changed.
  if (pending_.historyKnown && CountsAsEvidence(newFlags)) AddToEvidenceHistory(handle);
  int gained = newFlags & ~oldFlags;
  if (gained & VRK_nodeVal::kAnyEvidence) evidenceFree_ = false;
  if (gained & VRK_nodeVal::kPropagated) propagated_.push_back(handle);
}

void VRK_network::EvidenceFlagsChanging(int handle, int oldFlags, int newFlags) {
  // An evidence change outside the changes that relevance reasoning notes:
  // the walks owed must see the evidence as it was.
  if (evidenceChanges_ == 0 && pending_.Any()) RunPendingRelevance(nullptr);
  if (flagLog_ != nullptr) flagLog_->push_back({handle, oldFlags});
  CountEvidence(handle, oldFlags, newFlags);
}

void VRK_network::BeginEvidenceChange(int event, int handle) {
  if (pending_.Any() &&
      (!CanDeferRelevance(event, handle) || (event == kOnEvidenceSet && FindingReachesImplied(handle))))
    RunPendingRelevance(nullptr);
  evidenceChanges_++;
}

void VRK_network::EndEvidenceChange() { evidenceChanges_--; }

bool VRK_network::AnyPropagatedEvidence() {
  while (!propagated_.empty()) {
    int h = propagated_.back();
    if (IsValidHandle(h) && slots_[h]->GetValue()->HasPropagatedEvidence()) return true;
    propagated_.pop_back();
  }
  return false;
}

bool VRK_network::IsInfluenceDiagramCached() {
  if (influenceDiagram_ < 0) influenceDiagram_ = IsInfluenceDiagram();
  return influenceDiagram_ != 0;
}

void VRK_network::NoteNodeType(int oldType, int newType) {
  bool comes = newType >= 0 && VRK_nodeDef::IsInfluenceDiagramType(newType);
  bool goes = oldType >= 0 && VRK_nodeDef::IsInfluenceDiagramType(oldType);
  // The walks owed are done as they were before a decision or a utility
  // comes or goes.
  if (comes || goes) SettleRelevance();
  if (comes)
    influenceDiagram_ = 1;
  else if (goes)
    influenceDiagram_ = -1;
}

// Notes are kept only while one walk from all the changed nodes marks what
// walks from each at the time of its change would mark: relevance reasoning
// is on for the event, no evidence is propagated (its blocking depends on
// evidence below it), and no walk can reach a utility (which makes every
// decision stale, also those set later).
bool VRK_network::CanDeferRelevance(int event, int handle) {
  if (!batchRelevance_ || !IsRelevanceOn() || (event != 0 && !(relevanceOptions_ & event))) return false;
  // A decision's evidence decides how walks pass it and whether its value
  // survives a walk that reaches a utility: walked at once.
  if (handle >= 0 && IsDecisionNode(handle)) return false;
  // Likelihoods make a node an ancestor of evidence without a walk of their
  // own; every value they make stale, but in an influence diagram walks
  // owed could then reach a utility that they did not reach at their time.
  if (event == 0 && IsInfluenceDiagramCached()) return false;
  return event == kOnEvidenceSet || !AnyPropagatedEvidence();
}

bool VRK_network::FindingReachesImplied(int handle) {
  return IsValidHandle(handle) && (AnyPropagatedEvidence() || IsInfluenceDiagramCached()) &&
         evidenceAncestors_.WouldReachImpliedOrDecision(*this, handle);
}

void VRK_network::TableMayChange(int handle) { certainTables_.Forget(*this, handle); }

void VRK_network::AllTablesMayChange() { certainTables_.ForgetAll(); }

std::vector<std::pair<int, int>> VRK_network::ImpliedOutcomes() {
  std::vector<std::pair<int, int>> implied;
  for (int h : propagated_)
    if (IsValidHandle(h) && slots_[h]->GetValue()->HasPropagatedEvidence())
      implied.push_back({h, slots_[h]->GetValue()->GetEvidence()});
  std::sort(implied.begin(), implied.end());
  implied.erase(std::unique(implied.begin(), implied.end()), implied.end());
  return implied;
}

// ---- The walk ------------------------------------------------------------------

void VRK_network::RunPendingRelevance(const std::vector<int>* overrides) {
  if (journal_.Open()) journal_.SavePending(pending_);
  VRK_pendingRelevance work;
  std::swap(work, pending_);
  try {
    WalkOwed(work, overrides);
  } catch (...) {
    // Memory ran out on the way: every value the walk could have reached is
    // taken for stale, which only costs an update.
    for (int h = GetFirstNode(); h >= 0; h = GetNextNode(h)) {
      VRK_nodeVal* value = slots_[h]->GetValue();
      if (!value->HasEvidence() || VRK_nodeDef::IsDecisionType(slots_[h]->GetType())) value->MarkInvalid();
    }
  }
}

void VRK_network::WalkOwed(const VRK_pendingRelevance& work, const std::vector<int>* overrides) {
  if (work.invalidateAll) {
    for (int h = GetFirstNode(); h >= 0; h = GetNextNode(h)) {
      VRK_nodeVal* value = slots_[h]->GetValue();
      if (overrides != nullptr && static_cast<size_t>(h) < overrides->size() && (*overrides)[h] >= 0) continue;
      if (!value->HasEvidence()) value->MarkInvalid();
    }
  }
  if (!work.slices.empty()) InvalidateConnected(work.slices);
  if (!work.AnyWalk()) return;

  // Without evidence anywhere there are no ancestors of evidence to mark,
  // and the walk clears the marks it uses as it meets the nodes: a pass
  // costs the nodes it reaches, not the whole network (a network built arc
  // by arc).
  bool withEvidence = overrides != nullptr || !evidenceFree_;
  if (withEvidence && overrides == nullptr) {
    evidenceFree_ = !AnyEvidence(*this);
    withEvidence = !evidenceFree_;
  }
  if (withEvidence) {
    ClearMarks(kVisited | kEvidenceAncestor | kFromChild | kFromParent);
    MarkEvidenceAncestors(*this, overrides);
  } else {
    relevanceStamps_.Begin(GetSlotCount());
  }
  VRK_relevanceWalk walk(*this, withEvidence ? nullptr : &relevanceStamps_, overrides);

  // Every start is marked before any walk runs: a walk that meets another
  // start stops there, since that start's own walk goes both ways (or, for
  // a structural change, where its single pass would have gone).
  auto evidenceOf = [&](int h) {
    return (walk.FlagsOf(h, slots_[h]->GetValue()) & kEvidenceOrImplied) != 0;
  };
  auto seed = [&](int h) -> VRK_node* {
    VRK_node* node = walk.Reach(h);
    if (node != nullptr) node->AddMarks(kVisited);
    return node;
  };
  for (int h : work.set) seed(h);
  for (int h : work.cleared)
    if (VRK_node* node = seed(h)) {
      node->AddMarks(kJustCleared);
      if (!evidenceOf(h)) {
        walk.Invalidate(h, node->GetValue());
        walk.NoteUtility(node->GetType());
      }
    }
  auto upwardOf = [&](int h, const VRK_node* node, bool evidence) {
    return !VRK_nodeDef::IsDecisionType(node->GetType()) &&
           (evidence || node->HasMarks(kEvidenceAncestor | kJustCleared));
  };
  for (int h : work.structural)
    if (VRK_node* node = seed(h)) {
      if (!evidenceOf(h)) {
        walk.Invalidate(h, node->GetValue());
        walk.NoteUtility(node->GetType());
      }
    }
  for (int h : work.redefined)
    if (VRK_node* node = seed(h)) {
      bool evidence = evidenceOf(h);
      if (!evidence) {
        walk.Invalidate(h, node->GetValue());
        walk.NoteUtility(node->GetType());
        // A walk from another change that meets the node from a child goes
        // on to its parents, as it would have met a node first reached from
        // a parent.
        if (!upwardOf(h, node, evidence)) node->AddMarks(kFromParent);
      }
    }
  for (int h : work.restarts)
    if (VRK_node* node = seed(h)) {
      if (!evidenceOf(h)) walk.Invalidate(h, node->GetValue());
    }
  // A parent entered from a child goes everywhere, or nowhere when it is
  // observed (then it must not stop the walks that meet it).
  for (int h : work.climbs)
    if (GetNode(h) != nullptr && !evidenceOf(h)) {
      VRK_node* node = seed(h);
      walk.Invalidate(h, node->GetValue());
      walk.NoteUtility(node->GetType());
    }
  for (int h : work.implied) seed(h);

  for (int h : work.set)
    if (IsValidHandle(h)) walk.Run(h, true, true);
  for (const std::vector<int>* list : {&work.structural, &work.redefined})
    for (int h : *list)
      if (VRK_node* node = GetNode(h)) {
        bool evidence = evidenceOf(h);
        walk.Run(h, !evidence, upwardOf(h, node, evidence));
      }
  for (int h : work.cleared)
    if (VRK_node* node = GetNode(h)) {
      bool evidence = evidenceOf(h);
      walk.Run(h, !evidence, !VRK_nodeDef::IsDecisionType(node->GetType()));
    }
  for (int h : work.restarts)
    if (IsValidHandle(h)) walk.Run(h, true, true);
  // A decision entered from a child is stale and stops the walk.
  for (int h : work.climbs)
    if (GetNode(h) != nullptr && !evidenceOf(h) && !IsDecisionNode(h)) walk.Run(h, true, true);
  for (int h : work.implied)
    if (VRK_node* node = GetNode(h)) walk.Run(h, true, node->HasMarks(kEvidenceAncestor));
  for (int h : work.cleared)
    if (VRK_node* node = GetNode(h)) node->RemoveMarks(kJustCleared);
  if (walk.UtilityReached()) InvalidateDecisionValues();
}

// ---- Deterministic propagation afresh -------------------------------------------

void VRK_network::DeriveImpliedEvidence() {
  // A copy: the propagation changes evidence, which the set follows.
  const std::set<int>& candidates = certainTables_.EvidenceNodesToPropagate(*this);
  if (candidates.empty()) return;
  std::vector<int> starts(candidates.begin(), candidates.end());
  propagationStamps_.Begin(GetSlotCount());
  for (int h : starts) PropagateEvidenceFrom(h);
}

// The pass for one changed node: propagated evidence is derived afresh, and
// the walk starts from the node and from every node whose implied outcome
// changed. An immediate pass is walked at once; a cleared finding, a
// changed table or a new arc joins the walk owed while that stays exact
// (the event is the relevance option of the change), and so does the child
// of a removed arc, noted before the arc went (kNotedPass).
int VRK_network::RelevancePass(int handle, PassKind kind, int event) {
  if (!IsRelevanceOn()) return MissedChange(true);
  if (GetNode(handle) == nullptr) return -2;
  if (kind == kImmediatePass) SettleRelevance();
  std::vector<std::pair<int, int>> before = ImpliedOutcomes();
  std::vector<std::pair<int, int>> log;
  {
    FlagLog logging(flagLog_, pending_.Any() ? &log : nullptr);
    ClearAllPropagatedEvidence();
    // With nothing propagated before, and nothing the propagation would act
    // on now, deriving afresh derives nothing.
    if (IsPropagationOn() && !evidenceFree_ && (!before.empty() || certainTables_.AnyWouldAct(*this)))
      DeriveImpliedEvidence();
  }
  std::vector<int> changed = ImpliedChanges(before, ImpliedOutcomes());
  // The walks owed went by the implied evidence as it was.
  if (!changed.empty() && pending_.Any()) {
    std::vector<int> overrides = FlagsBefore(log, GetSlotCount());
    RunPendingRelevance(&overrides);
  }
  bool now = kind == kImmediatePass || !changed.empty() || !CanDeferRelevance(event, handle);
  // A pass walked at once is walked as it always was, by itself.
  if (now && kind != kClearedPass && pending_.Any()) RunPendingRelevance(nullptr);
  if (kind == kClearedPass)
    pending_.cleared.push_back(handle);
  else if (now)
    pending_.structural.push_back(handle);
  else if (kind != kNotedPass)
    pending_.redefined.push_back(handle);
  pending_.restarts.insert(pending_.restarts.end(), changed.begin(), changed.end());
  if (now) RunPendingRelevance(nullptr);
  return 0;
}

int VRK_network::UpdateRelevance(int handle) { return RelevancePass(handle, kImmediatePass, 0); }

// ---- Reactions -------------------------------------------------------------------

int VRK_network::RelevanceOnArcAdded(int child) {
  if (!IsRelevanceOn() || !(relevanceOptions_ & kOnArcAdded)) return MissedChange(true);
  return RelevancePass(child, kRedefinedPass, kOnArcAdded);
}

void VRK_network::BeforeArcAdded(int child) {
  // An arc that joins no notes (relevance reasoning off for it, or walked
  // at once) must not lead the walks owed where they did not go either.
  bool owed = pending_.Any();
  if (owed && (!pending_.cleared.empty() || pending_.arcsRemoved || !CanDeferRelevance(kOnArcAdded, child)))
    RunPendingRelevance(nullptr);
}

int VRK_network::RelevanceOnArcRemoved(int child) {
  if (!IsRelevanceOn() || !(relevanceOptions_ & kOnArcRemoved)) return MissedChange(true);
  return UpdateRelevance(child);
}

// ---- Removed arcs (pending_relevance.h) ---------------------------------------

bool VRK_network::NoteArcRemoval(int parent, int child) {
  // In an influence diagram a node can be an ancestor of evidence through
  // a decision, which walks do not climb: whether a removal's walk goes on
  // to the parent is found as things are, by walking it at once.
  if (!CanDeferRelevance(kOnArcRemoved, child) || IsInfluenceDiagramCached()) return false;
  // The pass before the removal derives implied evidence afresh: when that
  // could give or contradict an outcome, the removal is walked at once.
  if (IsPropagationOn() && !evidenceFree_ && certainTables_.AnyWouldAct(*this)) return false;
  if (!pending_.historyKnown) StartEvidenceHistory();
  pending_.arcsRemoved = true;
  pending_.redefined.push_back(child);
  // A walk from a decision never goes on to its parents.
  if (InEvidenceHistory(child) && !IsDecisionNode(child)) pending_.climbs.push_back(parent);
  return true;
}

void VRK_network::AfterNotedArcRemoval(int child) {
  // Implied outcomes that the child's new table gives or takes away are
  // found now; with them, the pass is walked at once as before.
  RelevancePass(child, kNotedPass, kOnArcRemoved);
}

void VRK_network::StartEvidenceHistory() {
  history_.Begin(GetSlotCount());
  pending_.historyKnown = true;
  // Without evidence now or cleared since, there is none to find: a
  // network edited without evidence pays only for what its walks reach.
  if (evidenceFree_ && pending_.cleared.empty()) return;
  for (int h = GetFirstNode(); h >= 0; h = GetNextNode(h))
    if (CountsAsEvidence(slots_[h]->GetValue()->EvidenceFlags())) AddToEvidenceHistory(h);
  for (int h : pending_.cleared)
    if (IsValidHandle(h)) AddToEvidenceHistory(h);
}

void VRK_network::AddToEvidenceHistory(int handle) {
  try {
    // A change that may yet be refused keeps what it adds.
    auto add = [this](int h) {
      if (!history_.FirstVisitGrowing(h)) return false;
      if (journal_.Open()) journal_.NoteHistory(h);
      return true;
    };
    if (!add(handle)) return;
    std::vector<int> stack{handle};
    while (!stack.empty()) {
      const VRK_node* node = GetNode(stack.back());
      stack.pop_back();
      if (node == nullptr) continue;
      const VRK_intArray& parents = node->Parents();
      for (int i = 0; i < parents.GetSize(); i++)
        if (add(parents[i])) stack.push_back(parents[i]);
    }
  } catch (const std::bad_alloc&) {
    // Every removal then walks on to the parent: more values stale, which
    // only costs an update.
    pending_.historyPartial = true;
  }
}

bool VRK_network::InEvidenceHistory(int handle) {
  return pending_.historyPartial || CountsAsEvidence(slots_[handle]->GetValue()->EvidenceFlags()) ||
         history_.Visited(handle);
}

int VRK_network::RelevanceOnDefinitionChange(int handle, int kind) {
  // The outcomes of a node are dimensions of its children's tables too.
  if (VRK_node* node = GetNode(handle)) {
    TableMayChange(handle);
    for (int i = 0; i < node->Children().GetSize(); i++) TableMayChange(node->Children()[i]);
  }
  if (!IsRelevanceOn() || !(kind & relevanceOptions_)) return MissedChange(true);
  if (kind == kOnOutcomesChanged || kind == kOnTableChanged || kind == kOnEquationChanged)
    return RelevancePass(handle, kRedefinedPass, kind);
  return 0;
}

int VRK_network::RelevanceOnEvidenceSet(int handle) {
  VRK_node* node = GetNode(handle);
  if (node == nullptr) return -2;
  // New evidence takes no implied outcome away: what propagation derived
  // still follows.
  if (!IsRelevanceOn() || !(relevanceOptions_ & kOnEvidenceSet)) return MissedChange(false);
  if (node->GetType() == VRK_nodeDef::kEquation) {
    pending_.invalidateAll = true;
    if (!CanDeferRelevance(kOnEvidenceSet)) RunPendingRelevance(nullptr);
    return 0;
  }

  // A controlled value is set from outside: its table does not apply.
  const VRK_matrix* table =
      node->GetValue()->IsControlled() ? nullptr : node->GetDefinition()->GetExpandedDefinition();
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

  int result = 0;
  std::vector<std::pair<int, int>> log;
  if (IsPropagationOn()) {
    FlagLog logging(flagLog_, &log);
    result = PropagateEvidence(handle);
  }
  pending_.set.push_back(handle);
  bool likelihoodsGone = false;
  for (const auto& entry : log)
    if ((entry.second & VRK_nodeVal::kVirtual) && IsValidHandle(entry.first) &&
        !slots_[entry.first]->GetValue()->HasVirtualEvidence())
      likelihoodsGone = true;
  if (result != 0 || likelihoodsGone) {
    // The walk sees the nodes the propagation gave evidence to as they were
    // before, as it would have first.
    std::vector<int> overrides = FlagsBefore(log, GetSlotCount());
    RunPendingRelevance(log.empty() ? nullptr : &overrides);
    return result;
  }
  // Walks owed from other changes go by the evidence of the nodes they
  // start from, which the propagation may just have given some: they are
  // done first, seeing those nodes as they were.
  if (!log.empty() && !pending_.OnlyFindings()) {
    std::vector<int> overrides = FlagsBefore(log, GetSlotCount());
    pending_.set.pop_back();
    RunPendingRelevance(&overrides);
    pending_.set.push_back(handle);
  }
  // The walk starts from the nodes the propagation gave evidence to as
  // well; over the evidence as it now is, that marks what a walk from this
  // node over the evidence before the propagation marks.
  std::stable_sort(log.begin(), log.end(),
                   [](const std::pair<int, int>& a, const std::pair<int, int>& b) { return a.first < b.first; });
  for (size_t i = 0; i < log.size(); i++) {
    int h = log[i].first;
    if (i > 0 && log[i - 1].first == h) continue;
    // The first entry of a node holds its flags before the propagation.
    if (!(log[i].second & VRK_nodeVal::kPropagated) && IsValidHandle(h) &&
        slots_[h]->GetValue()->HasPropagatedEvidence())
      pending_.implied.push_back(h);
  }
  if (!CanDeferRelevance(kOnEvidenceSet, handle)) RunPendingRelevance(nullptr);
  return result;
}

int VRK_network::RelevanceOnEvidenceCleared(int handle) {
  if (!IsRelevanceOn() || !(relevanceOptions_ & kOnEvidenceCleared)) return MissedChange(true);
  VRK_node* node = GetNode(handle);
  if (node == nullptr) return -2;
  if (node->GetType() == VRK_nodeDef::kEquation) {
    pending_.invalidateAll = true;
    if (!CanDeferRelevance(kOnEvidenceCleared)) RunPendingRelevance(nullptr);
    return 0;
  }
  // The node walks on as an observed node while its own value and the
  // values beyond it become stale.
  return RelevancePass(handle, kClearedPass, kOnEvidenceCleared);
}

int VRK_network::InvalidateValuesIfRelevance() {
  // Propagation does not read virtual evidence.
  if (!IsRelevanceOn()) return MissedChange(false);
  ClearCliqueJoints();
  pending_.invalidateAll = true;
  if (!CanDeferRelevance(0)) RunPendingRelevance(nullptr);
  return 0;
}

int VRK_network::RelevanceOnVirtualEvidenceCleared() { return InvalidateValuesIfRelevance(); }

int VRK_network::RelevanceOnIntervention(int handle) {
  if (GetNode(handle) == nullptr) return -2;
  ClearCliqueJoints();
  if (!IsRelevanceOn() || !(relevanceOptions_ & kOnEvidenceSet)) {
    // Findings derived through the node's old place among its causes go.
    MissedChange(true);
  } else {
    // The walk from the node finds the decisions whose expected utilities
    // it reaches.
    pending_.set.push_back(handle);
    if (IsPropagationOn() && !evidenceFree_ && (AnyPropagatedEvidence() || certainTables_.AnyWouldAct(*this))) {
      // The node is cut off from its causes: what propagation derived
      // through its table, or from the node up to them, no longer holds,
      // and the findings are derived afresh with the cut in place, once
      // the walks owed are done.
      SettleRelevance();
      ClearAllPropagatedEvidence();
      DeriveImpliedEvidence();
    }
  }
  // Setting a node from outside changes what its causes and everything
  // connected to them believe: every other value without evidence is stale.
  pending_.invalidateAll = true;
  if (!CanDeferRelevance(kOnEvidenceSet, handle)) RunPendingRelevance(nullptr);
  return OnValueControlled();
}

int VRK_network::RelevanceOnTemporalEvidence(int handle) {
  if (GetNode(handle) == nullptr) return -2;
  if (!IsRelevanceOn() || !(relevanceOptions_ & kOnEvidenceSet)) return MissedChange(false);
  pending_.slices.push_back(handle);
  if (!CanDeferRelevance(kOnEvidenceSet)) RunPendingRelevance(nullptr);
  return 0;
}

// Evidence in a later slice reaches the other slices along temporal arcs,
// which the walk does not follow, and the value of a plate node holds every
// slice, so its own evidence in slice 0 does not keep it current.
void VRK_network::InvalidateConnected(const std::vector<int>& starts) {
  relevanceStamps_.Begin(GetSlotCount());
  std::vector<int> stack;
  auto reach = [&](int h) {
    if (IsValidHandle(h) && relevanceStamps_.FirstVisit(h)) stack.push_back(h);
  };
  for (int h : starts) reach(h);
  VRK_intArray orders, temporal;
  std::vector<std::pair<int, int>> temporalChildren;
  while (!stack.empty()) {
    int h = stack.back();
    stack.pop_back();
    VRK_node* node = slots_[h];
    bool plate = node->GetTemporalType() == VRK_node::kPlate;
    if (!node->GetValue()->HasEvidence() || plate) node->GetValue()->MarkInvalid();
    for (int i = 0; i < node->Parents().GetSize(); i++) reach(node->Parents()[i]);
    for (int i = 0; i < node->Children().GetSize(); i++) reach(node->Children()[i]);
    if (dbn_ == nullptr || !plate) continue;
    orders.Flush();
    dbn_->GetTemporalOrders(h, orders);
    for (int k = 0; k < orders.GetSize(); k++) {
      temporal.Flush();
      dbn_->GetTemporalParents(h, orders[k], temporal);
      for (int i = 0; i < temporal.GetSize(); i++) reach(temporal[i]);
    }
    temporalChildren.clear();
    dbn_->GetTemporalChildren(h, temporalChildren);
    for (const auto& child : temporalChildren) reach(child.first);
  }
}

int VRK_network::MissedChange(bool findingsMayGo) {
  missedChanges_ = true;
  // An implied outcome whose source changed must not outlive the change:
  // with nothing to derive it again, it goes (and is derived again when
  // relevance reasoning comes back).
  if (findingsMayGo && AnyPropagatedEvidence()) ClearAllPropagatedEvidence();
  return 0;
}

void VRK_network::RepairMissedChanges() {
  missedChanges_ = false;
  SettleRelevance();
  ClearAllPropagatedEvidence();
  if (IsPropagationOn() && !evidenceFree_) DeriveImpliedEvidence();
  InvalidateStaleValues();
}

void VRK_network::InvalidateStaleValues() {
  ClearCliqueJoints();
  for (VRK_node* node : slots_) {
    if (node == nullptr) continue;
    VRK_nodeVal* value = node->GetValue();
    if (!value->HasEvidence() || node->GetTemporalType() == VRK_node::kPlate) value->MarkInvalid();
  }
}

void VRK_network::SetRelevanceOn(bool on) {
  if (on == IsRelevanceOn()) return;
  if (!on) {
    // Nothing owed crosses the switch.
    SettleRelevance();
    flags_ &= ~kRelevanceOn;
    return;
  }
  flags_ |= kRelevanceOn;
  if (missedChanges_) RepairMissedChanges();
}

void VRK_network::RestoreSettings(int flags, int relevanceOptions, bool missedChanges) {
  flags_ = flags;
  relevanceOptions_ = relevanceOptions;
  missedChanges_ = missedChanges;
}

// ---- Network-wide operations ---------------------------------------------------

int VRK_network::InvalidateValues() {
  ClearCliqueJoints();
  for (VRK_node* node : slots_)
    if (node != nullptr && !node->GetValue()->HasEvidence()) node->GetValue()->MarkInvalid();
  return 0;
}

int VRK_network::InvalidateOtherValues(int handle) {
  for (int h = 0; h < GetSlotCount(); h++) {
    VRK_node* node = slots_[h];
    if (node != nullptr && h != handle && !node->GetValue()->HasEvidence()) node->GetValue()->MarkInvalid();
  }
  return 0;
}

void VRK_network::InvalidateDecisionValues() {
  for (VRK_node* node : slots_)
    if (node != nullptr && VRK_nodeDef::IsDecisionType(node->GetType()) && node->GetValue()->IsValid())
      node->GetValue()->MarkInvalid();
}

int VRK_network::ClearAllPropagatedEvidence() {
  // Every value that gained propagated evidence is listed.
  std::vector<int> listed;
  listed.swap(propagated_);
  for (int h : listed)
    if (IsValidHandle(h) && slots_[h]->GetValue()->HasPropagatedEvidence())
      slots_[h]->GetValue()->ClearPropagatedEvidence();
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
    // A node may carry virtual evidence beside propagated evidence.
    if (value->HasPropagatedEvidence()) value->ClearPropagatedEvidence();
    if (value->EvidenceFlags() & VRK_nodeVal::kEvidence) value->ClearEvidence();
    if (value->HasVirtualEvidence()) value->ClearVirtualEvidence();
  }
  if (dbn_ != nullptr) dbn_->ClearAllTemporalEvidence();
  InvalidateValues();
  return 0;
}

int VRK_network::ClearAllDecisions() {
  VRK_updateScope scope(this, true);
  for (VRK_node* node : slots_)
    if (node != nullptr && VRK_nodeDef::IsDecisionType(node->GetType())) node->GetValue()->ClearEvidence();
  return 0;
}

int VRK_network::IsThereAnyEvidence() const {
  for (const VRK_node* node : slots_)
    if (node != nullptr && node->GetValue()->HasEvidence()) return 1;
  return 0;
}

int VRK_network::IsThereAnyDecision() const {
  for (const VRK_node* node : slots_)
    if (node != nullptr && VRK_nodeDef::IsDecisionType(node->GetType()) && node->GetValue()->HasEvidence())
      return 1;
  return 0;
}
