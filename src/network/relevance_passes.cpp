// The relevance pass each kind of change owes: what it derives by
// deterministic propagation, what it refuses, and the walk it notes (or
// walks at once) to mark the values it makes stale (relevance_walk.h).
//
//   finding pass       evidence set (RelevanceOnEvidenceSet): an outcome
//                      the parents' evidence makes impossible is refused
//                      (-26), as the propagation from the node that follows
//                      refuses every other contradiction it meets, the
//                      finding's own family at the parents' outcomes the
//                      finding implies among them; it derives the outcomes
//                      the finding implies; the walk starts from the node.
//   cleared pass       evidence cleared
//   redefinition pass  a table, the outcomes or a new arc of a node
//   removal pass       an arc into a node removed; its walk is noted before
//                      the arc goes (NoteArcRemoval) and the pass follows
//   immediate pass     UpdateRelevance: walked at once, by itself
//     These four derive the propagated evidence afresh; the walk starts
//     from the node. The walks pass implied nodes as nodes without evidence
//     (relevance_walk.h), so the implied outcomes a change gives or takes
//     away start none of their own.
//   network-wide       likelihoods, evidence of equation nodes and
//                      interventions make every value without evidence
//                      stale; evidence in a later slice every value
//                      connected to the node.
//
// A pass joins the notes of the reasoning owed while that marks what
// walking it at once marks (CanDeferRelevance); otherwise the notes are
// walked first and the pass with them. Memory running out on the way
// takes every value for stale (relevance_guard.h).
#include <algorithm>
#include <climits>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "dynamic/dbn_impl.h"
#include "foundation/fault_text.h"
#include "foundation/id_array.h"
#include "foundation/logger.h"
#include "foundation/matrix.h"
#include "foundation/memory_budget.h"
#include "network/network.h"
#include "network/node.h"
#include "network/relevance_guard.h"
#include "network/table_bytes.h"

namespace {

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

// Whether a node other than `own` has an implied outcome now that it did
// not have before: `changed` (handles) against `before` (sorted by handle).
bool ImpliedElsewhere(int own, const std::vector<std::pair<int, int>>& before, const std::vector<int>& changed) {
  for (int h : changed) {
    if (h == own) continue;
    auto at = std::lower_bound(before.begin(), before.end(), std::make_pair(h, INT_MIN));
    if (at == before.end() || at->first != h) return true;
  }
  return false;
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

const int kNoMemory = -42;

// The refusal of a pass from the node that memory cut short, saying what
// the pass reads first: the tables of the node's children, and its own when
// it follows its causes, which propagation expands in full.
std::string PassRefusal(const std::bad_alloc& e, const VRK_network& network, int handle, bool ownTable,
                        const char* context) {
  int64_t needed = ownTable ? VRK_tableBytes(network, handle) : 0;
  if (const VRK_node* node = network.GetNode(handle))
    for (int i = 0; i < node->Children().GetSize(); i++)
      needed = VRK_addBytes(needed, VRK_tableBytes(network, node->Children()[i]));
  return VRK_outOfMemoryText(e, context, needed);
}

// The refusal of a pass that met a table too large for any table.
std::string TooLargeRefusal(const std::overflow_error& e, const char* context) {
  return std::string("Table too large ") + context + ": " + VRK_faultText(e);
}

// Logs the refusal of a pass (the general words when even it could not be
// put together); memory may be too short to log anything.
void LogPassRefusal(VRK_logger* logger, const std::string& refusal, const char* context) {
  try {
    std::string text = refusal.empty() ? std::string("Out of memory ") + context : refusal;
    logger->Error(kNoMemory, text.c_str());
  } catch (const std::bad_alloc&) {
  }
}

}  // namespace

// ---- Propagated evidence derived afresh ---------------------------------------------

std::vector<std::pair<int, int>> VRK_network::ImpliedOutcomes() {
  std::vector<std::pair<int, int>> implied;
  for (int h : propagated_)
    if (IsValidHandle(h) && slots_[h]->GetValue()->HasPropagatedEvidence())
      implied.push_back({h, slots_[h]->GetValue()->GetEvidence()});
  std::sort(implied.begin(), implied.end());
  implied.erase(std::unique(implied.begin(), implied.end()), implied.end());
  return implied;
}

void VRK_network::DeriveImpliedEvidence() {
  // A copy: the propagation changes evidence, which the set follows.
  const std::set<int>& candidates = certainTables_.EvidenceNodesToPropagate(*this);
  std::vector<int> starts(candidates.begin(), candidates.end());
  // The runs share one visited set: a node gains evidence once, and every
  // family it belongs to is tested again then, so what a start taken early
  // passed is not missed. A contradiction ends its run (the finding that
  // brought it is refused where there is one): what the rules would still
  // derive is then not known.
  // Each pass derives afresh, and meets again a contradiction the evidence
  // kept: it is logged once, by the change that brought it about.
  propagationStamps_.Begin(GetSlotCount());
  std::vector<std::string> met;
  for (int h : starts) PropagateEvidenceFrom(h, &met);
  if (!met.empty()) {
    impliedSupport_.SetContradicted();
    LogNewContradiction(std::move(met));
  } else {
    impliedSupport_.SetComplete(true);
  }
}

int VRK_network::DeriveImpliedFindings() {
  return Guarded(0, [&] {
    SettleRelevance();
    ClearAllPropagatedEvidence();
    impliedSupport_.SetComplete(evidenceFree_);
    if (!evidenceFree_) DeriveImpliedEvidence();
    return 0;
  });
}

// ---- The passes that derive afresh ----------------------------------------------------

int VRK_network::RelevancePass(int handle, PassKind kind, int event) {
  if (!IsRelevanceOn()) return MissedChange(true);
  if (GetNode(handle) == nullptr) return -2;
  if (IsInfluenceDiagramCached()) InvalidateSolvedValues();
  if (kind == kImmediatePass) SettleRelevance();
  std::vector<std::pair<int, int>> before, after;
  std::vector<std::pair<int, int>> log;
  {
    FlagLog logging(flagLog_, pending_.Any() ? &log : nullptr);
    if (kind == kClearedPass && ClearingRederivesLocally()) {
      // Only what the cleared finding reached is derived again.
      RederiveAfterClearing(handle, before, after);
    } else {
      before = ImpliedOutcomes();
      ClearAllPropagatedEvidence();
      impliedSupport_.SetComplete(false);
      if (IsPropagationOn()) {
        // With nothing propagated before, and nothing the propagation would
        // act on now, deriving afresh derives nothing.
        if (!evidenceFree_ && (!before.empty() || certainTables_.AnyWouldAct(*this)))
          DeriveImpliedEvidence();
        else
          impliedSupport_.SetComplete(true);
      }
      after = ImpliedOutcomes();
    }
  }
  std::vector<int> changed = ImpliedChanges(before, after);
  // A finding cleared joins the notes with the implied findings it took
  // away, or gave its own node (pending_relevance.h).
  bool joins = kind == kClearedPass && CanDeferRelevance(event, handle) && !ImpliedElsewhere(handle, before, changed);
  // Otherwise the walks owed are done first, leaving alone the values whose
  // implied outcome the pass set. A finding cleared joins them all the
  // same: they met its node as an observed one, as walks meet a node just
  // cleared; its own walk over the evidence now follows.
  if (!joins && !changed.empty() && pending_.Any()) {
    if (kind == kClearedPass) pending_.cleared.push_back(handle);
    std::vector<int> overrides = FlagsBefore(log, GetSlotCount());
    RunPendingRelevance(&overrides);
  }
  bool now = !joins && (kind == kImmediatePass || !changed.empty() || !CanDeferRelevance(event, handle));
  // A pass walked at once is walked as it always was, by itself.
  if (now && kind != kClearedPass && pending_.Any()) RunPendingRelevance(nullptr);
  if (kind == kClearedPass)
    pending_.cleared.push_back(handle);
  else if (now)
    pending_.structural.push_back(handle);
  else if (kind != kRemovalPass)
    pending_.redefined.push_back(handle);
  if (now)
    RunPendingRelevance(nullptr);
  else
    BoundRelevanceNotes();
  return 0;
}

int VRK_network::UpdateRelevance(int handle) {
  return Guarded(0, [&] { return RelevancePass(handle, kImmediatePass, 0); });
}

int VRK_network::RelevanceOnEvidenceCleared(int handle) {
  return Guarded(0, [&] {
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
  });
}

int VRK_network::RelevanceOnDefinitionChange(int handle, int kind) {
  NoteModelChange();
  // A temporal definition changed: what it changes in the dynamic network
  // is all the owner's temporal reasoning can tell.
  if (temporalOwner_ != nullptr) {
    temporalOwner_->NoteModelChange();
    temporalOwner_->InvalidateValuesIfRelevance();
  }
  return Guarded(0, [&] {
    // The outcomes of a node are dimensions of its children's tables too.
    if (VRK_node* node = GetNode(handle)) {
      TableMayChange(handle);
      for (int i = 0; i < node->Children().GetSize(); i++) TableMayChange(node->Children()[i]);
    }
    if (!IsRelevanceOn() || !(kind & relevanceOptions_)) return MissedChange(true);
    if (kind == kOnOutcomesChanged || kind == kOnTableChanged || kind == kOnEquationChanged)
      return RelevancePass(handle, kRedefinitionPass, kind);
    return 0;
  });
}

int VRK_network::RelevanceOnArcAdded(int child) {
  return Guarded(0, [&] {
    if (!IsRelevanceOn() || !(relevanceOptions_ & kOnArcAdded)) {
      // Propagation neither enters a decision nor leaves one for its
      // parents: an arc into a decision (such as the one an influence-diagram
      // solve adds to order two decisions) takes no derived finding away.
      VRK_node* node = GetNode(child);
      return MissedChange(node == nullptr || !VRK_nodeDef::IsDecisionType(node->GetType()));
    }
    return RelevancePass(child, kRedefinitionPass, kOnArcAdded);
  });
}

void VRK_network::BeforeArcAdded(int parent, int child) {
  // An arc that joins no notes (relevance reasoning off for it, or walked
  // at once) must not lead the walks owed where they did not go either; nor
  // may one that makes a decision an ancestor of evidence, which the walk
  // of the arc does not climb through to the nodes above it.
  bool owed = pending_.Any();
  if (owed && (!pending_.cleared.empty() || pending_.arcsRemoved || !CanDeferRelevance(kOnArcAdded, child) ||
               ArcReachesDecision(parent, child)))
    RunPendingRelevance(nullptr);
}

int VRK_network::RelevanceOnArcRemoved(int child) {
  return Guarded(0, [&] {
    if (!IsRelevanceOn() || !(relevanceOptions_ & kOnArcRemoved)) return MissedChange(true);
    return RelevancePass(child, kImmediatePass, 0);
  });
}

// ---- Removed arcs (pending_relevance.h) -----------------------------------------------

bool VRK_network::NoteArcRemoval(int parent, int child) {
  // In an influence diagram a node can be an ancestor of evidence through
  // a decision, which walks do not climb: whether a removal's walk goes on
  // to the parent is found as things are, by walking it at once.
  if (!CanDeferRelevance(kOnArcRemoved, child) || IsInfluenceDiagramCached()) return false;
  // The pass before the removal derives implied evidence afresh: when that
  // could give or contradict an outcome, the removal is walked at once.
  if (IsPropagationOn() && !evidenceFree_ && certainTables_.AnyWouldAct(*this)) return false;
  // Notes that memory did not let the network take are walked at once.
  return Guarded(0, [&] {
           if (!pending_.historyKnown) StartEvidenceHistory();
           pending_.arcsRemoved = true;
           pending_.redefined.push_back(child);
           // A walk from a decision never goes on to its parents.
           if (InEvidenceHistory(child) && !IsDecisionNode(child)) pending_.climbs.push_back(parent);
           return 1;
         }) == 1;
}

void VRK_network::AfterNotedArcRemoval(int child) {
  // Implied outcomes that the child's new table gives or takes away are
  // found now; with them, the pass is walked at once as before.
  Guarded(0, [&] { return RelevancePass(child, kRemovalPass, kOnArcRemoved); });
}

// ---- The finding pass -------------------------------------------------------------------

template <class Pass>
int VRK_network::RefusablePass(int handle, bool ownTable, const char* context, Pass pass) {
  std::string refusal;
  int status = Guarded(kNoMemory, [&] {
    try {
      return pass();
    } catch (const std::bad_alloc& e) {
      refusal = PassRefusal(e, *this, handle, ownTable, context);
      throw;
    } catch (const std::overflow_error& e) {
      refusal = TooLargeRefusal(e, context);
      throw;
    }
  });
  // The change is refused (and taken back): what it implies or contradicts
  // could not be worked out.
  if (status == kNoMemory) LogPassRefusal(logger_, refusal, context);
  return status;
}

int VRK_network::RelevanceOnEvidenceSet(int handle) {
  return RefusablePass(handle, true, "while working out what the finding implies",
                       [&] { return FindingPass(handle); });
}

int VRK_network::FindingPass(int handle) {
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
    // The node's own table rules the outcome out where its parents are at
    // the evidence they hold, set or implied: the contradiction that the
    // propagation finds in the family when the finding's own consequences
    // put the parents there, refused alike.
    if (table->AllItemsEqual(coordinates, 0.0) == 1)
      return logger_->Error(-26, RuledOutOutcomeText(handle, coordinates).c_str());
  }

  if (IsInfluenceDiagramCached()) InvalidateSolvedValues();
  int result = 0;
  if (IsPropagationOn()) {
    // Over a closure of the evidence before, propagation from the new
    // finding reaches the closure of the evidence with it.
    result = PropagateEvidence(handle);
  } else {
    impliedSupport_.SetComplete(false);
  }
  // A finding of a plate node is that of slice 0, which the evidence of
  // later slices can contradict through the temporal arcs; so can they
  // that of an anchor (a parent of slice 0), of a contemporal node (a
  // parent of every slice) or of a terminal node (a child of the last).
  // Two findings of slice 0 and outside the plate can meet through the
  // later slices too (a contemporal cause and a terminal effect), so every
  // finding of a network of several slices is tested.
  if (result == 0 && dbn_ != nullptr && dbn_->GetSliceCount() > 1)
    result = dbn_->CheckSliceFinding(handle, 0, node->GetValue()->GetEvidence(), nullptr);
  // A contradiction refuses the finding, and the change is taken back with
  // everything the propagation gave: there is nothing to walk.
  if (result != 0) return result;
  // The walks pass the nodes the propagation gave evidence to as nodes
  // without evidence (an implied outcome separates nothing): the walk from
  // this node reaches every value the finding can change.
  pending_.set.push_back(handle);
  if (!CanDeferRelevance(kOnEvidenceSet, handle))
    RunPendingRelevance(nullptr);
  else
    BoundRelevanceNotes();
  return 0;
}

int VRK_network::RelevanceOnControlReplaced(int handle) {
  return RefusablePass(handle, true, "while working out what the finding implies", [&] {
    if (!IsRelevanceOn() || !IsPropagationOn() || !(relevanceOptions_ & kOnEvidenceSet)) return 0;
    // The finding pass propagated from the node over the closure the
    // clearing of the intervention left, which stops at a contradiction
    // without refusing anything: everything is derived again, and the
    // contradiction it meets, the reason of the refusal, is logged.
    impliedSupport_.ForgetReported();
    RelevancePass(handle, kImmediatePass, 0);
    return impliedSupport_.Complete() ? 0 : -26;
  });
}

int VRK_network::RelevanceOnControlLifted(int handle) {
  return RefusablePass(handle, false, "while working out what the other evidence implies", [&] {
    if (!IsRelevanceOn() || !IsPropagationOn() || !(relevanceOptions_ & kOnEvidenceSet)) return 0;
    // The clearing derived the findings afresh, unless its pass was left out
    // of the relevance options or cut short.
    if (!impliedSupport_.Complete() && !impliedSupport_.Contradicted()) RelevancePass(handle, kImmediatePass, 0);
    if (!impliedSupport_.Contradicted()) return 0;
    const VRK_node* node = GetNode(handle);
    const char* id = node->GetId();
    return logger_->ErrorF(-26,
                           "A finding on node '%s' cannot replace its intervention: without the intervention the "
                           "other evidence contradicts itself (the intervention is kept)",
                           id != nullptr ? id : "");
  });
}

std::string VRK_network::RuledOutOutcomeText(int handle, const VRK_intArray& coordinates) const {
  const VRK_node* node = GetNode(handle);
  const VRK_idArray* ids = node->GetDefinition()->GetOutcomeIds();
  int outcome = coordinates[coordinates.GetSize() - 1];
  const char* id = ids != nullptr && outcome >= 0 && outcome < ids->GetSize() ? ids->Subscript(outcome) : nullptr;
  return std::string("ERROR: conflicting evidence: outcome [") + (id != nullptr ? id : "") + "] of node [" +
         node->GetMessageName() + "]" +
         (node->GetValue()->HasPropagatedEvidence() ? " (implied by other evidence)" : "") +
         " is impossible: the table of node [" + node->GetMessageName() + "] gives it probability 0" +
         ParentEvidenceText(handle, coordinates);
}

std::string VRK_network::ParentEvidenceText(int handle, const VRK_intArray& coordinates) const {
  const VRK_node* node = GetNode(handle);
  const VRK_intArray& parents = node->Parents();
  if (parents.GetSize() == 0) return "";
  std::string given;
  for (int k = 0; k < parents.GetSize(); k++) {
    if (coordinates[k] < 0) continue;
    const VRK_node* parent = GetNode(parents[k]);
    const VRK_idArray* ids = parent->GetDefinition()->GetOutcomeIds();
    const char* id = ids != nullptr ? ids->Subscript(coordinates[k]) : nullptr;
    given += given.empty() ? " where " : ", ";
    std::string outcome = id != nullptr && *id != '\0' ? id : std::to_string(coordinates[k]);
    given += std::string(parent->GetMessageName()) + " = " + outcome;
    if (parent->GetValue()->HasPropagatedEvidence()) given += " (implied by other evidence)";
  }
  return given.empty() ? " in every row, whatever its parents" : given;
}

// ---- Network-wide passes ----------------------------------------------------------------

int VRK_network::InvalidateValuesIfRelevance() {
  return Guarded(0, [&] {
    // Propagation does not read virtual evidence.
    if (!IsRelevanceOn()) return MissedChange(false);
    ClearCliqueJoints();
    pending_.invalidateAll = true;
    if (!CanDeferRelevance(0)) RunPendingRelevance(nullptr);
    return 0;
  });
}

int VRK_network::RelevanceOnVirtualEvidenceCleared() { return InvalidateValuesIfRelevance(); }

int VRK_network::RelevanceOnIntervention(int handle) {
  if (GetNode(handle) == nullptr) return -2;
  auto pass = [&] {
    ClearCliqueJoints();
    if (!IsRelevanceOn() || !(relevanceOptions_ & kOnEvidenceSet)) {
      // Findings derived through the node's old place among its causes go.
      MissedChange(true);
    } else {
      // The walk from the node finds the decisions whose expected utilities
      // it reaches.
      pending_.set.push_back(handle);
      // Without propagated evidence held, the evidence held implied
      // nothing, when that closure is known to be whole (a contradiction,
      // since undone, may have cut its derivation short): only the tests
      // that read the node's outcome can derive something now, those from
      // the node (its children's outcomes) and from its children with
      // evidence (their other parents).
      if (AnyPropagatedEvidence() || !impliedSupport_.Complete() ||
          (IsPropagationOn() && InterventionWouldImply(handle))) {
        // The node is cut off from its causes: what propagation derived
        // through its table, or from the node up to them, no longer holds,
        // and the findings are derived afresh with the cut in place, once
        // the walks owed are done (none with propagation off, which still
        // leaves no derived finding that may no longer hold).
        SettleRelevance();
        ClearAllPropagatedEvidence();
        impliedSupport_.SetComplete(false);
        if (IsPropagationOn()) DeriveImpliedEvidence();
      }
    }
    // Setting a node from outside changes what its causes and everything
    // connected to them believe: every other value without evidence is
    // stale.
    pending_.invalidateAll = true;
    if (!CanDeferRelevance(kOnEvidenceSet, handle))
      RunPendingRelevance(nullptr);
    else
      BoundRelevanceNotes();
    return OnValueControlled();
  };
  // A controlled node's own table does not apply.
  return RefusablePass(handle, false, "while working out what the intervention implies", pass);
}

bool VRK_network::InterventionWouldImply(int handle) {
  if (PropagationWouldAct(handle)) return true;
  const VRK_intArray& children = slots_[handle]->Children();
  for (int i = 0; i < children.GetSize(); i++)
    if (slots_[children[i]]->GetValue()->HasEvidence() && PropagationWouldAct(children[i])) return true;
  return false;
}

int VRK_network::RelevanceOnTemporalEvidence(int handle) { return NoteSliceChange(handle, kOnEvidenceSet); }

int VRK_network::RelevanceOnTemporalChange(int handle) {
  NoteModelChange();
  return NoteSliceChange(handle, kOnTableChanged);
}

int VRK_network::NoteSliceChange(int handle, int option) {
  if (GetNode(handle) == nullptr) return -2;
  return Guarded(0, [&] {
    // A change of the temporal model may take an implied outcome away;
    // evidence of a later slice implies none.
    if (!IsRelevanceOn() || !(relevanceOptions_ & option)) return MissedChange(option == kOnTableChanged);
    pending_.slices.push_back(handle);
    if (!CanDeferRelevance(option))
      RunPendingRelevance(nullptr);
    else
      BoundRelevanceNotes();
    return 0;
  });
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
  while (!stack.empty()) {
    int h = stack.back();
    stack.pop_back();
    VRK_node* node = slots_[h];
    bool plate = node->GetTemporalType() == VRK_node::kPlate;
    if (!node->GetValue()->HasEvidence() || plate) node->GetValue()->MarkInvalid();
    for (int i = 0; i < node->Parents().GetSize(); i++) reach(node->Parents()[i]);
    for (int i = 0; i < node->Children().GetSize(); i++) reach(node->Children()[i]);
    if (plate) VisitTemporalNeighbours(h, reach);
  }
}
