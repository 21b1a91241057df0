#include "network/relevance_walk.h"

#include <exception>
#include <new>
#include <utility>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/fault_text.h"
#include "network/evidence_ancestors.h"
#include "network/network.h"
#include "network/node.h"
#include "network/pending_relevance.h"
#include "network/visit_stamps.h"

namespace {

// Marks a walk keeps on the nodes it meets.
const int kVisited = 0x2;
const int kFromChild = 0x80;
const int kFromParent = 0x100;
const int kJustCleared = 0x200;


}  // namespace

VRK_relevanceWalk::VRK_relevanceWalk(VRK_network& network, const VRK_evidenceAncestors& ancestors,
                                     VRK_visitStamps& stamps, const std::vector<int>* overrides)
    : net_(network), ancestors_(ancestors), stamps_(stamps), overrides_(overrides) {
  stamps_.Begin(net_.GetSlotCount());
}

VRK_relevanceWalk::~VRK_relevanceWalk() {
  // Also when memory ran out on the way: a node must not go on bouncing
  // walks as a finding just cleared.
  if (cleared_ != nullptr)
    for (int h : *cleared_)
      if (VRK_node* node = net_.GetNode(h)) node->RemoveMarks(kJustCleared);
}

VRK_node* VRK_relevanceWalk::Reach(int n) {
  VRK_node* node = net_.GetNode(n);
  if (node != nullptr && stamps_.FirstVisit(n)) node->RemoveMarks(kVisited | kFromChild | kFromParent);
  return node;
}

VRK_node* VRK_relevanceWalk::Seed(int n) {
  VRK_node* node = Reach(n);
  if (node != nullptr) node->AddMarks(kVisited);
  return node;
}

bool VRK_relevanceWalk::Overridden(int n) const {
  return overrides_ != nullptr && static_cast<size_t>(n) < overrides_->size() && (*overrides_)[n] >= 0;
}

int VRK_relevanceWalk::FlagsOf(int n, const VRK_nodeVal* value) const {
  return Overridden(n) ? (*overrides_)[n] : value->EvidenceFlags();
}

bool VRK_relevanceWalk::EvidenceOf(int n) const {
  return (FlagsOf(n, net_.GetNode(n)->GetValue()) & VRK_nodeVal::kEvidence) != 0;
}

bool VRK_relevanceWalk::AncestorOfEvidence(int n) const { return ancestors_.Contains(n); }

void VRK_relevanceWalk::MakeStale(int n, const VRK_node* node) {
  // An implied node shows the outcome other evidence implies, which still
  // follows while it holds it.
  if (!Overridden(n) && !node->GetValue()->HasPropagatedEvidence()) node->GetValue()->MarkInvalid();
  if (VRK_nodeDef::IsUtilityType(node->GetType())) utilityReached_ = true;
}

bool VRK_relevanceWalk::Upward(int n, const VRK_node* node, bool evidence) const {
  return !VRK_nodeDef::IsDecisionType(node->GetType()) &&
         (evidence || AncestorOfEvidence(n) || node->HasMarks(kJustCleared));
}

bool VRK_relevanceWalk::WalkFrom(const VRK_pendingRelevance& notes) {
  cleared_ = &notes.cleared;
  // Every start is marked first.
  for (int h : notes.set) Seed(h);
  for (int h : notes.cleared)
    if (VRK_node* node = Seed(h)) {
      node->AddMarks(kJustCleared);
      if (!EvidenceOf(h)) MakeStale(h, node);
    }
  for (int h : notes.structural)
    if (VRK_node* node = Seed(h)) {
      if (!EvidenceOf(h)) MakeStale(h, node);
    }
  for (int h : notes.redefined)
    if (VRK_node* node = Seed(h)) {
      if (EvidenceOf(h)) continue;
      MakeStale(h, node);
      // A walk from another change that meets the node from a child goes on
      // to its parents, as it would have met a node first reached from a
      // parent.
      if (!Upward(h, node, false)) node->AddMarks(kFromParent);
    }
  // A parent entered from a child goes everywhere (a decision stops there),
  // or nowhere when it is observed; then it must not stop the walks that
  // meet it.
  for (int h : notes.climbs)
    if (net_.GetNode(h) != nullptr && !EvidenceOf(h)) MakeStale(h, Seed(h));

  // Then each walks.
  for (int h : notes.set)
    if (net_.IsValidHandle(h)) Run(h, true, true);
  for (const std::vector<int>* list : {&notes.structural, &notes.redefined})
    for (int h : *list)
      if (VRK_node* node = net_.GetNode(h)) {
        bool evidence = EvidenceOf(h);
        Run(h, !evidence, Upward(h, node, evidence));
      }
  for (int h : notes.cleared)
    if (VRK_node* node = net_.GetNode(h)) Run(h, !EvidenceOf(h), !VRK_nodeDef::IsDecisionType(node->GetType()));
  for (int h : notes.climbs)
    if (VRK_node* node = net_.GetNode(h))
      if (!EvidenceOf(h) && !VRK_nodeDef::IsDecisionType(node->GetType())) Run(h, true, true);
  return utilityReached_;
}

void VRK_relevanceWalk::Run(int start, bool children, bool parents) {
  if (!children && !parents) return;
  // An explicit stack that visits nodes in the order a recursion would: a
  // walk can go as deep as the network.
  stack_.push_back({start, children ? 0 : 1, 0, parents});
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

// The visit of node n; true when the walk goes on to n's neighbours as the
// frame says.
bool VRK_relevanceWalk::Enter(int n, bool fromChild, Frame& frame) {
  VRK_node* node = Reach(n);
  if (node == nullptr) return false;
  // An implied outcome separates nothing: the evidence that implies it says
  // all it says, and where that evidence is impossible, which the rules do
  // not always find, the values beyond rest on it. The walk passes an
  // implied node as one without evidence.
  bool evidence = (FlagsOf(n, node->GetValue()) & VRK_nodeVal::kEvidence) != 0;
  bool evidenceAncestor = AncestorOfEvidence(n);
  bool blocking;  // n behaves as observed
  if (fromChild && VRK_nodeDef::IsDecisionType(node->GetType())) {
    if (!evidence) {
      if (!Overridden(n)) node->GetValue()->MarkInvalid();
      return false;
    }
    blocking = true;
  } else {
    blocking = evidence || node->HasMarks(kJustCleared);
  }
  if (blocking) {
    if (node->HasMarks(kVisited) || fromChild) return false;
    node->AddMarks(kVisited);
    frame = {n, 1, 0, false};
    return true;
  }
  if (node->HasMarks(kVisited)) {
    // First reached from a parent, now from a child: on to its parents.
    if (fromChild && node->HasMarks(kFromParent)) {
      node->RemoveMarks(kFromParent);
      frame = {n, 1, 0, false};
      return true;
    }
    return false;
  }
  node->AddMarks(kVisited | (fromChild ? kFromChild : kFromParent));
  MakeStale(n, node);
  frame = {n, 0, 0, fromChild || evidenceAncestor};
  return true;
}

namespace {

// Logging may itself fail for want of memory: the values are already taken
// for stale, which is what matters.
void LogWalkFault(VRK_logger* logger, const std::exception* fault) noexcept {
  try {
    if (logger != nullptr)
      logger->ErrorF(-1, "Internal fault in relevance reasoning: %s",
                     fault != nullptr ? VRK_faultText(*fault).c_str() : "unknown exception");
  } catch (...) {
  }
}

}  // namespace

// ---- Walking the notes ----------------------------------------------------------

void VRK_network::RunPendingRelevance(const std::vector<int>* overrides) noexcept {
  try {
    if (journal_.Open()) journal_.SavePending(pending_);
    VRK_pendingRelevance work;
    std::swap(work, pending_);
    WalkOwed(work, overrides);
  } catch (const std::bad_alloc&) {
    // Memory ran out on the way: every value the walk could have reached is
    // taken for stale, which only costs an update.
    TakeAllForStale();
  } catch (const std::exception& fault) {
    // A fault of the walk itself must not pass for a shortage of memory, nor
    // end the process that hosts the engine: it is logged as the fault it
    // is, and the values are taken for stale so that none answers wrongly.
    TakeAllForStale();
    LogWalkFault(logger_, &fault);
  } catch (...) {
    // The function is noexcept: anything else that escaped would end the
    // process as surely as an uncaught fault.
    TakeAllForStale();
    LogWalkFault(logger_, nullptr);
  }
}

void VRK_network::BoundRelevanceNotes() {
  // Walking them now marks what walking them later would; it costs at most
  // the network once per so many changes.
  if (pending_.Size() > 4 * static_cast<size_t>(GetSlotCount()) + 64) RunPendingRelevance(nullptr);
}

void VRK_network::WalkOwed(const VRK_pendingRelevance& work, const std::vector<int>* overrides) {
  bool dynamic = IsDynamicCached();
  // A change an influence-diagram solve answered for: every solved value
  // goes (solved_values.cpp); the walk still derives what evidence needs.
  if (work.Any() && IsInfluenceDiagramCached()) InvalidateSolvedValues();
  if (work.invalidateAll) {
    for (int h = GetFirstNode(); h >= 0; h = GetNextNode(h)) {
      VRK_nodeVal* value = slots_[h]->GetValue();
      if (overrides != nullptr && static_cast<size_t>(h) < overrides->size() && (*overrides)[h] >= 0) continue;
      if (!value->HasEvidence() || (dynamic && slots_[h]->GetTemporalType() == VRK_node::kPlate))
        value->MarkInvalid();
    }
  }
  if (dynamic) {
    // Temporal arcs and evidence of later slices are beyond the walk: what
    // any change is connected to goes stale (the walk below still finds the
    // decisions a change makes stale through a utility).
    std::vector<int> starts;
    for (const std::vector<int>* list : work.Lists()) starts.insert(starts.end(), list->begin(), list->end());
    if (!starts.empty()) InvalidateConnected(starts);
  } else if (!work.slices.empty()) {
    InvalidateConnected(work.slices);
  }
  if (!work.AnyWalk()) return;
  // Without evidence anywhere there are no ancestors of evidence to find: a
  // walk then costs the nodes it reaches (a network built arc by arc).
  evidenceAncestors_.Ensure(*this, evidenceFree_);
  VRK_relevanceWalk walk(*this, evidenceAncestors_, relevanceStamps_, overrides);
  if (walk.WalkFrom(work)) InvalidateDecisionValues();
}
