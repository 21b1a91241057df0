// Unrolling a dynamic network into an ordinary one (one copy of every plate
// node per slice, temporal arcs turned into arcs between slices, terminal
// nodes after the last slice, every slice's evidence entered) and the belief
// update of a dynamic network through such a copy.
//
// Every operation on the unrolled network is checked: the first failure ends
// the unrolling with its code, and the dynamic network's values are then
// left as they were. Slices are walked in loops, never by recursion.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "definitions/disc_val.h"
#include "definitions/likelihood_pair.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "dynamic/dbn_impl.h"
#include "dynamic/equation_patchers.h"
#include "dynamic/slice_check.h"
#include "dynamic/temporal_equations.h"
#include "equations/equation_def.h"
#include "equations/equation_value.h"
#include "equations/eq_net_sampler.h"
#include "equations/expression.h"
#include "foundation/log_capture.h"
#include "foundation/logger.h"
#include "foundation/matrix.h"
#include "network/bn_algorithm.h"
#include "network/controlled_values.h"
#include "network/network.h"
#include "network/node.h"

namespace {

// An unroll map holds the plate nodes in handle order in its first n
// entries and the copy of plate node i in slice s at entry s * n + i.
// PlateIndexIn: the node's index among those n, -1 outside the plate.
int PlateIndexIn(const std::vector<int>& map, int n, int handle) {
  auto it = std::lower_bound(map.begin(), map.begin() + n, handle);
  return it != map.begin() + n && *it == handle ? static_cast<int>(it - map.begin()) : -1;
}

// The node's copy in slice s, given its PlateIndexIn i: a node outside the
// plate is its own copy.
int SliceCopyIn(const std::vector<int>& map, int n, int i, int handle, int slice) {
  return i < 0 ? handle : map[static_cast<size_t>(slice) * n + i];
}

}  // namespace

class VRK_dbnUnroller {
 public:
  VRK_dbnUnroller(VRK_dbnImpl& dbn, VRK_network& target, std::vector<int>& map)
      : dbn_(dbn), owner_(*dbn.owner_), u_(target), map_(map) {}

  int Run();

 private:
  // The index of a plate node among the first n map entries.
  int PlateIndex(int handle) const { return PlateIndexIn(map_, n_, handle); }
  int CopyIn(int handle, int slice) const { return SliceCopyIn(map_, n_, PlateIndex(handle), handle, slice); }
  int Fail(int status, const std::string& what) const {
    owner_.GetLogger()->Error(status, what.c_str(), "Unrolling failed: ");
    return status;
  }
  std::string SliceId(int handle, int slice) const;
  int AddSliceCopies(int slice);
  int ConnectDiscrete(int i, int slice);
  int ConnectEquation(int i, int slice);
  int OrderDecisions();
  int AssumeOrderWithin(const std::vector<int>& step);
  int OrderPair(int a, int b);
  int DetachTerminalNodes();
  int AttachTerminalNodes();
  int EnterOwnEvidence();
  int EnterTemporalEvidence();
  void MarkPlateCopies();

  VRK_dbnImpl& dbn_;
  VRK_network& owner_;
  VRK_network& u_;
  std::vector<int>& map_;
  int n_ = 0;
  int slices_ = 1;
  // Plate nodes whose slice equations use the slice number: their copies
  // differ from slice to slice.
  std::vector<bool> sliceDependent_;
};

std::string VRK_dbnUnroller::SliceId(int handle, int slice) const {
  std::string id = owner_.GetNode(handle)->GetId();
  id += '_';
  id += std::to_string(slice);
  return id;
}

int VRK_dbnUnroller::Run() {
  slices_ = dbn_.sliceCount_;
  map_.clear();
  for (int h = owner_.GetFirstNode(); h >= 0; h = owner_.GetNextNode(h))
    if (owner_.GetTemporalType(h) == VRK_node::kPlate) map_.push_back(h);
  n_ = static_cast<int>(map_.size());
  map_.resize(static_cast<size_t>(n_) * slices_, 0);
  sliceDependent_.assign(static_cast<size_t>(n_), false);

  u_.Copy(owner_, VRK_network::kCopyNoDynamicPart | VRK_network::kCopyNoListener);
  u_.GetLogger()->Redirect(owner_.GetLogger());
  // Built without automatic updates or relevance passes; the copy's values
  // are computed afresh.
  u_.SetFlags(u_.GetFlags() & ~(VRK_network::kAutoUpdateOn | VRK_network::kRelevanceOn));
  u_.InvalidateValues();

  // The owner's own evidence goes in while the copy holds only the owner's
  // nodes (entering it walks them all).
  int status = EnterOwnEvidence();
  if (status != 0) return status;
  status = DetachTerminalNodes();
  if (status != 0) return status;
  for (int i = 0; i < n_; i++) {
    const VRK_node* node = u_.GetNode(map_[i]);
    if (node->GetType() != VRK_nodeDef::kEquation) continue;
    PatchRemoveSubscript patcher;
    static_cast<VRK_equation*>(node->GetDefinition())->ApplyPatcher(&patcher);
  }
  for (int s = 1; s < slices_; s++) {
    status = AddSliceCopies(s);
    if (status != 0) return status;
    for (int i = 0; i < n_; i++) {
      bool equation = owner_.GetNode(map_[i])->GetType() == VRK_nodeDef::kEquation;
      status = equation ? ConnectEquation(i, s) : ConnectDiscrete(i, s);
      if (status != 0) return status;
    }
  }
  status = AttachTerminalNodes();
  if (status != 0) return status;
  status = OrderDecisions();
  if (status != 0) return status;
  status = EnterTemporalEvidence();
  if (status != 0) return status;
  MarkPlateCopies();
  if (owner_.IsRelevanceOn()) {
    // Switched on, relevance reasoning derives what the evidence implies.
    // Findings of several slices that contradict one another are the
    // update's to refuse, once and naming them; the derivation would
    // complain here in words that depend on the order of the nodes.
    VRK_logger sink;
    VRK_redirectKeeper keep(*u_.GetLogger());
    VRK_logCapture::Forwarding unseen;
    u_.GetLogger()->Redirect(&sink);
    u_.SetRelevanceOn(true);
  }
  return 0;
}

int VRK_dbnUnroller::DetachTerminalNodes() {
  for (int t = owner_.GetFirstNode(); t >= 0; t = owner_.GetNextNode(t)) {
    if (owner_.GetTemporalType(t) != VRK_node::kTerminal) continue;
    VRK_intArray parents(u_.GetNode(t)->Parents());
    bool plateParent = false;
    for (int j = 0; j < parents.GetSize(); j++)
      if (owner_.GetTemporalType(parents[j]) == VRK_node::kPlate) plateParent = true;
    if (!plateParent) continue;
    for (int j = parents.GetSize() - 1; j >= 0; j--) {
      int status = u_.RemoveArc(parents[j], t);
      if (status != 0) return Fail(status, "a terminal node could not be detached");
    }
  }
  return 0;
}

int VRK_dbnUnroller::AddSliceCopies(int slice) {
  for (int i = 0; i < n_; i++) {
    int x = map_[i];
    // A taken identifier (-2) gives the copy a generated one.
    std::string id = SliceId(x, slice);
    int copy = dbn_.AddNodeCopy(u_, owner_, x, id.c_str(), true);
    if (copy == -2) copy = dbn_.AddNodeCopy(u_, owner_, x, nullptr, true);
    if (copy < 0) return Fail(copy, "the copy of " + id + " could not be added");
    map_[static_cast<size_t>(slice) * n_ + i] = copy;
    if (u_.IsTarget(x) == 1) u_.SetTarget(copy, true);
  }
  return 0;
}

int VRK_dbnUnroller::ConnectDiscrete(int i, int slice) {
  int x = map_[i];
  int c = map_[static_cast<size_t>(slice) * n_ + i];
  VRK_nodeDef* target = u_.GetNode(c)->GetDefinition();
  std::vector<std::pair<int, int>> parents;
  int definition = -1;
  dbn_.GetUnrolledParents(x, slice, parents, &definition);
  if (definition >= 0) {
    for (const auto& p : parents) {
      int status = u_.AddArc(CopyIn(p.first, slice - p.second), c);
      if (status != 0) return Fail(status, "a temporal arc into " + SliceId(x, slice) + " could not be added");
    }
    // -51: a definition without a table (a decision) has nothing to copy.
    int status = dbn_.defNet_->GetNode(definition)->GetDefinition()->CopyParameters(*target);
    if (status != 0 && status != -51)
      return Fail(status, "the temporal table of " + SliceId(x, slice) + " does not fit");
    return 0;
  }
  VRK_intArray own(u_.GetNode(x)->Parents());
  for (int j = 0; j < own.GetSize(); j++) {
    int status = u_.AddArc(CopyIn(own[j], slice), c);
    if (status != 0) return Fail(status, "an arc into " + SliceId(x, slice) + " could not be added");
  }
  int status = owner_.GetNode(x)->GetDefinition()->CopyParameters(*target);
  if (status != 0 && status != -51) return Fail(status, "the table of " + SliceId(x, slice) + " does not fit");
  for (int j = own.GetSize() - 1; j >= 0; j--) {
    if (owner_.GetTemporalType(own[j]) != VRK_dbnImpl::kAnchor) continue;
    status = u_.RemoveArc(own[j], c);
    if (status != 0) return Fail(status, "an anchor arc could not be removed");
  }
  return 0;
}

int VRK_dbnUnroller::ConnectEquation(int i, int slice) {
  int x = map_[i];
  int c = map_[static_cast<size_t>(slice) * n_ + i];
  const VRK_temporalEquations* entry = dbn_.FindTemporalEquations(x);
  const VRK_nodeEquation* chosen = entry != nullptr ? entry->FindForSlice(slice) : nullptr;
  std::string v;
  if (chosen != nullptr) {
    const VRK_expression* left = chosen->GetLeft();
    const VRK_subscript* s = left != nullptr && left->GetKind() == VRK_expression::kVariable
                                 ? static_cast<const VRK_variable*>(left)->GetSubscript()
                                 : nullptr;
    if (s != nullptr) v = s->name;
  } else {
    chosen = &static_cast<const VRK_equation*>(owner_.GetNode(x)->GetDefinition())->GetEquation();
  }
  VRK_nodeEquation e(*chosen);
  if (!v.empty() && e.UsesVariable(v)) {
    e.SubstituteValues({{v, static_cast<double>(slice)}});
    sliceDependent_[i] = true;
  }
  PatchSliceEquation patcher(slice, owner_, u_, map_, n_);
  e.ApplyPatcher(patcher);
  if (patcher.Failed()) return Fail(-2, "the equation of " + SliceId(x, slice) + " refers to a slice before the first");
  std::string text;
  e.ToString(text);
  int position = 0;
  std::string message;
  int status = static_cast<VRK_equation*>(u_.GetNode(c)->GetDefinition())->SetEquation(text, &position, &message);
  if (status != 0) return Fail(status, "the equation " + text + " was refused: " + message);
  return 0;
}

// The influence-diagram solvers take the decisions in the order the arcs
// give and assume one where the arcs leave it open, which in the unrolled
// network could put a later slice's copy of a decision before an earlier
// one, making the choice of slice 1 know what is seen only in slice 3, or a
// decision after the plate before the slices, or one before the plate after
// them. Time sets the order: the decisions outside the plate that only plate
// nodes may follow (anchor and contemporal ones: no plate or terminal node is
// their parent) come first, then the plate decisions slice by slice, then the
// terminal decisions. Every decision of one step gets an arc into every
// decision of the next step that has any (an arc into a decision only says
// what is known when it is made, and what was known at an earlier decision is
// known at every later one). Arcs already there are kept. No such arc closes
// a cycle: the ancestors of a node before the plate are before the plate, a
// plate node has only plate and terminal children, and a terminal node only
// terminal ones. Runs after the terminal nodes are attached to the last
// slice, since attaching skips a terminal node that has parents already.
//
// The decisions of one step that no path orders are taken in the dynamic
// network's own decision order, the same in every slice, as the solvers
// would assume it there; the unrolled network's numbering, which follows the
// dynamic network's handles, then decides nothing.
int VRK_dbnUnroller::OrderDecisions() {
  std::vector<int> before, plate, after;
  VRK_intArray order;
  owner_.GetDecisionOrder(order);
  for (int k = 0; k < order.GetSize(); k++) {
    int h = order[k];
    if (!VRK_nodeDef::IsDecisionType(owner_.GetNode(h)->GetType())) continue;
    int type = owner_.GetTemporalType(h);
    (type == VRK_node::kPlate ? plate : type == VRK_node::kTerminal ? after : before).push_back(h);
  }
  // The steps in time order, each in the decision order; empty ones are
  // passed over.
  std::vector<std::vector<int>> steps;
  steps.push_back(before);
  for (int s = 0; s < slices_; s++) {
    steps.emplace_back();
    for (int h : plate) steps.back().push_back(CopyIn(h, s));
  }
  steps.push_back(after);
  int status = AssumeOrderWithin(before);
  if (status == 0) status = AssumeOrderWithin(plate);
  if (status == 0) status = AssumeOrderWithin(after);
  const std::vector<int>* earlier = nullptr;
  for (const std::vector<int>& step : steps) {
    if (step.empty() || status != 0) continue;
    for (size_t j = 0; earlier != nullptr && j < step.size() && status == 0; j++)
      for (size_t i = 0; i < earlier->size() && status == 0; i++) status = OrderPair((*earlier)[i], step[j]);
    earlier = &step;
  }
  return status;
}

// Consecutive decisions of one step (dynamic network's handles, in its
// decision order) that no path orders get an arc between their copies in
// every slice, announced once as the solvers announce the order they
// assume.
int VRK_dbnUnroller::AssumeOrderWithin(const std::vector<int>& step) {
  VRK_intArray descendants;
  for (size_t k = 1; k < step.size(); k++) {
    int a = step[k - 1], b = step[k];
    owner_.GetDescendants(a, descendants);
    if (descendants.FindPosition(b) >= 0) continue;
    owner_.GetLogger()->ErrorF(-2, "Temporal order assumed: node [%s] before node [%s]", owner_.GetNode(a)->GetId(),
                               owner_.GetNode(b)->GetId());
    bool plate = owner_.GetTemporalType(a) == VRK_node::kPlate;
    for (int s = 0; s < (plate ? slices_ : 1); s++)
      if (int status = OrderPair(CopyIn(a, s), CopyIn(b, s))) return status;
  }
  return 0;
}

int VRK_dbnUnroller::OrderPair(int a, int b) {
  if (u_.AreAdjacent(a, b)) return 0;
  int status = u_.AddArc(a, b);
  if (status != 0)
    return Fail(status, std::string("the decision ") + u_.GetNode(a)->GetId() + " could not be put before " +
                            u_.GetNode(b)->GetId());
  return 0;
}

int VRK_dbnUnroller::AttachTerminalNodes() {
  for (int t = owner_.GetFirstNode(); t >= 0; t = owner_.GetNextNode(t)) {
    if (owner_.GetTemporalType(t) != VRK_node::kTerminal || u_.GetNode(t)->Parents().GetSize() > 0) continue;
    const VRK_intArray& parents = owner_.GetNode(t)->Parents();
    for (int j = 0; j < parents.GetSize(); j++) {
      int status = u_.AddArc(CopyIn(parents[j], slices_ - 1), t);
      if (status != 0) return Fail(status, "a terminal node could not be attached to the last slice");
    }
    int status = owner_.GetNode(t)->GetDefinition()->CopyParameters(*u_.GetNode(t)->GetDefinition());
    if (status != 0 && status != -51) return Fail(status, "the table of a terminal node does not fit");
  }
  return 0;
}

namespace {

// A discretized chance node observed by a value rather than an outcome.
bool IsValueEvidence(const VRK_nodeVal* value) {
  const VRK_discVal* disc = dynamic_cast<const VRK_discVal*>(value);
  return disc != nullptr && disc->IsValueEvidence();
}

int EnterVirtualEvidence(const VRK_nodeVal& from, VRK_nodeVal& to) {
  VRK_likelihoodPair likelihoods;
  if (int status = from.GetLikelihoods(likelihoods)) return status;
  return to.SetLikelihoods(likelihoods);
}

}  // namespace

// The copy carried the evidence over with the owner's value states; entered
// afresh, every observed value of the copy is valid again. A controlled value
// is an intervention: it is entered as one, so that it cuts the node off from
// its causes in the unrolled network as it does in the owner; interventions
// go in before the other evidence.
int VRK_dbnUnroller::EnterOwnEvidence() {
  u_.ClearAllEvidence();
  int refused = -1;
  if (int status = VRK_enterControlledValues(owner_, u_, &refused))
    return Fail(status, std::string("the controlled value of ") + owner_.GetNode(refused)->GetId() + " was refused");
  for (int h = owner_.GetFirstNode(); h >= 0; h = owner_.GetNextNode(h)) {
    const VRK_nodeVal* from = owner_.GetNode(h)->GetValue();
    VRK_nodeVal* to = u_.GetNode(h)->GetValue();
    int status = 0;
    double x = 0.0;
    if (from->IsControlled()) {
      continue;
    } else if (from->HasEvidence() && from->GetType() == VRK_nodeVal::kEquationEvaluation) {
      from->GetContEvidence(x);
      status = to->SetEvidence(x);
    } else if (from->HasPropagatedEvidence()) {
      // The outcome follows from other evidence and is derived again in the
      // copy; a virtual finding of the node is a finding of its own.
      if (from->HasVirtualEvidence()) status = EnterVirtualEvidence(*from, *to);
    } else if (from->HasEvidence() && IsValueEvidence(from)) {
      from->GetContEvidence(x);
      status = to->SetEvidence(x);
    } else if (from->HasEvidence()) {
      status = to->SetEvidence(from->GetEvidence());
    } else if (from->GetFlags() & VRK_nodeVal::kVirtual) {
      status = EnterVirtualEvidence(*from, *to);
    }
    if (status != 0) return Fail(status, std::string("the evidence of ") + owner_.GetNode(h)->GetId() + " was refused");
  }
  return 0;
}

int VRK_dbnUnroller::EnterTemporalEvidence() {
  for (const auto& entry : dbn_.evidence_) {
    int slice = entry.first.second;
    int i = PlateIndex(entry.first.first);
    if (i < 0 || slice < 1 || slice >= slices_) continue;
    VRK_nodeVal* value = u_.GetNode(map_[static_cast<size_t>(slice) * n_ + i])->GetValue();
    const VRK_temporalEvidence& e = entry.second;
    int status = 0;
    if (e.kind == VRK_temporalEvidence::kOutcome)
      status = value->SetEvidence(e.outcome);
    else if (e.kind == VRK_temporalEvidence::kNumber)
      status = value->SetEvidence(e.number);
    else if (e.kind == VRK_temporalEvidence::kLikelihoods)
      status = value->SetLikelihoods(e.likelihoods);
    if (status != 0) return Fail(status, "the evidence of " + SliceId(entry.first.first, slice) + " was refused");
  }
  return 0;
}

// The equation definitions take copies carrying the same plate node for
// interchangeable and share one discretized table among them; copies whose
// equations hold their own slice number are not, and stay unmarked.
void VRK_dbnUnroller::MarkPlateCopies() {
  int m = dbn_.GetMaxTemporalOrder();
  if (m < 1) return;
  for (int s = m; s < slices_; s++) {
    if (s == 0) continue;
    for (int i = 0; i < n_; i++) {
      if (sliceDependent_[i]) continue;
      char text[32];
      std::snprintf(text, sizeof text, "%d %d", map_[i], s);
      u_.GetNode(map_[static_cast<size_t>(s) * n_ + i])->Header().GetUserProperties().AddProperty("VRK_PLATE_NODE",
                                                                                                  text);
    }
  }
}

int VRK_dbnImpl::Unroll(VRK_network& target, std::vector<int>& nodeMap) {
  VRK_dbnUnroller unroller(*this, target, nodeMap);
  return unroller.Run();
}

// ---- Dynamic belief update ------------------------------------------------------------

namespace {

bool IsEquation(const VRK_network& net, int handle) {
  return net.GetNode(handle)->GetType() == VRK_nodeDef::kEquation;
}

// Per-slice results of an equation plate node: intervals when any slice
// copy holds a discretized result, else the samples of all slices.
void CollectEquationSlices(const VRK_network& owner, int handle, const std::vector<VRK_nodeVal*>& slices,
                           VRK_nodeVal& target) {
  const VRK_equation* def = static_cast<const VRK_equation*>(owner.GetNode(handle)->GetDefinition());
  VRK_equationEvaluation& out = static_cast<VRK_equationEvaluation&>(target);
  bool discretized = false;
  for (VRK_nodeVal* w : slices)
    if (static_cast<VRK_equationEvaluation*>(w)->HasDiscretizedValue()) discretized = true;
  int S = static_cast<int>(slices.size());
  if (discretized) {
    int K = def->GetNumberOfDiscreteStates();
    VRK_matrix table;
    int sizes[2] = {S, K};
    table.Setup(sizes, 2);
    for (int s = 0; s < S; s++) {
      const VRK_equationEvaluation* w = static_cast<const VRK_equationEvaluation*>(slices[s]);
      double x;
      if (w->GetSingleValue(x) == 0)
        table.SetRowIndicator(s, def->FindInterval(x));
      else
        table.CopyRows(*w->GetMatrix(), 0, s, 1);
    }
    *out.GetMatrix() = table;
    out.MarkValid();
    return;
  }
  std::vector<double> samples;
  std::vector<int> counts;
  for (VRK_nodeVal* value : slices) {
    const VRK_equationEvaluation* w = static_cast<const VRK_equationEvaluation*>(value);
    const std::vector<double>& mine = w->GetSamples();
    if (!mine.empty()) {
      samples.insert(samples.end(), mine.begin(), mine.end());
      counts.push_back(static_cast<int>(mine.size()));
    } else {
      // A slice without samples is fully determined: its single value (or,
      // when even that is missing, NaN).
      double x;
      samples.push_back(w->GetSingleValue(x) == 0 ? x : std::numeric_limits<double>::quiet_NaN());
      counts.push_back(1);
    }
  }
  out.SetSamples(samples);
  out.SetSliceSampleCounts(counts);
}

// Evidence that forward sampling cannot honour sends the unrolled network
// to the discretized update. An equation node without intervals of its own
// would then be cut into the two halves of its bounds, and its slices would
// read those halves' midpoints whatever the equations say: refuse instead,
// naming the nodes that need intervals. Constants keep their one value and
// need none. -19 logged, or 0.
int CheckDiscretizedUpdate(const VRK_network& owner, VRK_network& unrolled, const std::vector<int>& map, int S) {
  int n = S > 0 ? static_cast<int>(map.size()) / S : 0;
  std::string missing;
  for (int h = owner.GetFirstNode(); h >= 0; h = owner.GetNextNode(h)) {
    const VRK_node* node = owner.GetNode(h);
    // Influence diagrams refuse equation nodes by themselves.
    if (VRK_nodeDef::IsInfluenceDiagramType(node->GetType())) return 0;
    if (node->GetType() != VRK_nodeDef::kEquation ||
        static_cast<const VRK_equation*>(node->GetDefinition())->HasDiscIntervals())
      continue;
    int i = PlateIndexIn(map, n, h);
    bool constant = true;
    for (int s = 0; s < (i >= 0 ? S : 1) && constant; s++) {
      int copy = SliceCopyIn(map, n, i, h, s);
      constant = static_cast<const VRK_equation*>(unrolled.GetNode(copy)->GetDefinition())->GetEquation().IsConstant();
    }
    if (constant) continue;
    missing += missing.empty() ? "" : ", ";
    missing += node->GetId();
  }
  if (missing.empty()) return 0;
  VRK_eqNetSampler sampler(&unrolled);
  if (sampler.Prepare()) return 0;
  std::string message =
      "The evidence of this dynamic network needs the discretized update, and these equation nodes have no "
      "discretization intervals: " +
      missing;
  return owner.GetLogger()->Error(-19, message.c_str());
}

// The owner's values with the slices they hold, in the order of time: the
// nodes before the plate (contemporal and anchor nodes, slice 0), the plate
// nodes slice by slice, the terminal nodes; within each, causes before their
// effects and the others by identifier (GetIdentifierOrder). The refusals
// below name the first value they find in this order, so that they name the
// same one however the network was built or read (its handles follow the
// order of creation).
std::vector<std::pair<int, int>> ValuesInTimeOrder(VRK_network& owner, int S) {
  std::vector<int> before, plate, after;
  VRK_intArray order;
  owner.GetIdentifierOrder(order);
  for (int k = 0; k < order.GetSize(); k++) {
    int h = order[k];
    int type = owner.GetTemporalType(h);
    (type == VRK_node::kPlate ? plate : type == VRK_node::kTerminal ? after : before).push_back(h);
  }
  std::vector<std::pair<int, int>> out;
  for (int h : before) out.push_back({h, 0});
  for (int s = 0; s < S; s++)
    for (int h : plate) out.push_back({h, s});
  for (int h : after) out.push_back({h, 0});
  return out;
}

// The solved copies' values are indexed by decisions and observations: a
// policy by those before it, a belief or an expected utility by every one it
// depends on. A plate node's value holds one block per slice and cannot name
// the slice copies (nor other indexing parents) its blocks would depend on;
// nor can a node outside the plate name a slice copy. Such a solution is
// refused rather than cut down to the first configuration: -2 logged, naming
// the first node and its indexing parents; 0 when every value can be shown.
int CheckIndexedValues(VRK_network& owner, VRK_network& unrolled, const std::vector<int>& map, int S) {
  int n = S > 0 ? static_cast<int>(map.size()) / S : 0;
  for (const auto& entry : ValuesInTimeOrder(owner, S)) {
    int h = entry.first, s = entry.second;
    int i = PlateIndexIn(map, n, h);
    bool plate = i >= 0;
    const VRK_nodeVal* value = unrolled.GetNode(SliceCopyIn(map, n, i, h, s))->GetValue();
    const VRK_intArray& parents = value->GetIndexingParents();
    if (!value->IsValid() || parents.GetSize() == 0) continue;
    bool shown = !plate;
    for (int k = 0; k < parents.GetSize() && shown; k++)
      shown = owner.IsValidHandle(parents[k]) && owner.GetTemporalType(parents[k]) != VRK_node::kPlate;
    if (shown) continue;
    // A decision's policy is given what was known before it; a belief or an
    // expected utility is given every scenario it depends on, later
    // observations too.
    bool decision = VRK_nodeDef::IsDecisionType(owner.GetNode(h)->GetType());
    std::string message = std::string("The value of ") + owner.GetNode(h)->GetId() + " in slice " +
                          std::to_string(s) + " depends on the decisions and observations " +
                          (decision ? "before it (" : "(");
    for (int k = 0; k < parents.GetSize(); k++)
      message += (k > 0 ? ", " : "") + std::string(unrolled.GetNode(parents[k])->GetId());
    message += "), which the values of a dynamic network cannot index: solve the unrolled network instead";
    return owner.GetLogger()->Error(-2, message.c_str());
  }
  return 0;
}

// The best-policy algorithm gives a choice for the first decision without
// evidence only. A plate decision with another slice copy it leaves without
// a value would come back invalid as a whole after a solve that succeeded,
// where Cooper's algorithm refuses the diagram because the later copies'
// values are indexed by the earlier ones: refused the same way, -2 logged,
// naming the first such decision and slice; 0 otherwise.
int CheckBestPolicyDecisions(VRK_network& owner, VRK_network& unrolled, const std::vector<int>& map, int S) {
  if (unrolled.GetDefaultIDAlgorithm() != 1) return 0;
  int n = S > 0 ? static_cast<int>(map.size()) / S : 0;
  for (const auto& entry : ValuesInTimeOrder(owner, S)) {
    int h = entry.first, s = entry.second;
    int i = PlateIndexIn(map, n, h);
    if (i < 0 || owner.GetNode(h)->GetType() != VRK_nodeDef::kDecision) continue;
    if (unrolled.GetNode(SliceCopyIn(map, n, i, h, s))->GetValue()->IsValid()) continue;
    std::string message = std::string("The value of ") + owner.GetNode(h)->GetId() + " in slice " +
                          std::to_string(s) +
                          " is a policy that depends on the decisions and observations before it, which the "
                          "best-policy algorithm (influence-diagram algorithm 1) does not give and the values of a "
                          "dynamic network cannot index: solve the unrolled network instead";
    return owner.GetLogger()->Error(-2, message.c_str());
  }
  return 0;
}

}  // namespace

int VRK_dbnImpl::CheckTables() {
  int status = owner_->CheckProbabilityTables();
  if (status != 0) return status;
  std::string message;
  for (const auto& entry : definitions_) {
    const int handle = entry.first.first, order = entry.first.second;
    // A table of an order no slice reaches is never read.
    if (order >= sliceCount_) continue;
    const std::string suffix = " for order " + std::to_string(order);
    status = defNet_->GetNode(entry.second)->GetDefinition()->CheckProbabilitiesAs(owner_->GetNode(handle)->GetId(),
                                                                                  suffix.c_str(), message);
    if (status != 0) return owner_->GetLogger()->Error(status, message.c_str());
  }
  return 0;
}

namespace {

// Whether the update of the network is an exact propagation of beliefs
// alone, the update the copy of checked findings is kept for: a sampler
// spends its time drawing rather than unrolling, and a solve of decisions
// or equations changes more of the copy than its values.
bool ExactBeliefsOnly(const VRK_network& net) {
  if (!VRK_bnAlgorithm::IsExact(net.GetDefaultBNAlgorithm())) return false;
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    const int type = net.GetNode(h)->GetType();
    if (type == VRK_nodeDef::kEquation || VRK_nodeDef::IsInfluenceDiagramType(type)) return false;
  }
  return true;
}

}  // namespace

int VRK_dbnImpl::UpdateBeliefs() {
  // Checked here, so that a table the unrolled copy would refuse is named
  // after the dynamic network's node and order, not a slice copy.
  int status = CheckTables();
  if (status != 0) return status;
  // After findings checked as they were set, the unrolled copy they were
  // tested on holds what an unrolling would give, the outcomes they imply
  // derived: the update runs on it, sparing an unrolling and the teardown
  // of a copy, and after a success keeps it for the next finding.
  std::unique_ptr<VRK_sliceCheck> kept;
  if (sliceCheck_ != nullptr && ExactBeliefsOnly(*owner_) &&
      sliceCheck_->Serves(*owner_, laterEvidenceVersion_, sliceCount_)) {
    kept = std::move(sliceCheck_);
    // Its words reach the caller as those of a fresh unrolling do.
    kept->Unrolled().GetLogger()->Redirect(owner_->GetLogger());
  }
  VRK_network fresh;
  std::vector<int> freshMap;
  if (kept == nullptr) {
    status = Unroll(fresh, freshMap);
    if (status != 0) return status;
  }
  VRK_network& unrolled = kept != nullptr ? kept->Unrolled() : fresh;
  const std::vector<int>& map = kept != nullptr ? kept->Map() : freshMap;
  status = CheckDiscretizedUpdate(*owner_, unrolled, map, sliceCount_);
  if (status != 0) return status;
  {
    // The copy's words name its slice copies: they reach the caller with
    // the dynamic network's nodes and slices.
    VRK_logger said;
    {
      VRK_redirectKeeper keep(*unrolled.GetLogger());
      unrolled.GetLogger()->Redirect(&said);
      VRK_logCapture::Muted muted;
      status = unrolled.UpdateBeliefs();
    }
    // Impossible evidence is said with the findings that make it so: the
    // family the propagation met may lie slices away from them.
    const std::string named = status == -43 ? NameContradictingFindings() : std::string();
    const int saidCount = said.GetNumberOfErrors();
    for (int k = 0; k < saidCount; k++) {
      std::string text = NameSliceCopies(unrolled, map, said.GetErrorMessage(k));
      if (k + 1 == saidCount && !named.empty()) text += ": " + named;
      owner_->GetLogger()->Log(said.GetError(k), text.c_str());
    }
  }
  if (status != 0) return status;
  status = CheckIndexedValues(*owner_, unrolled, map, sliceCount_);
  if (status != 0) return status;
  status = CheckBestPolicyDecisions(*owner_, unrolled, map, sliceCount_);
  if (status != 0) return status;
  // The values taken over are a solve's where the unrolled network's are:
  // later changes treat them so, and a value the solver left invalid tells
  // why as it does in a network without a plate.
  if (unrolled.HasSolvedValues()) owner_->NoteSolvedValues();
  int S = sliceCount_;
  int n = S > 0 ? static_cast<int>(map.size()) / S : 0;
  std::vector<VRK_nodeVal*> slices(S);
  for (int h = owner_->GetFirstNode(); h >= 0; h = owner_->GetNextNode(h)) {
    VRK_nodeVal* target = owner_->GetNode(h)->GetValue();
    int i = PlateIndexIn(map, n, h);
    if (i < 0) {
      VRK_nodeVal* w = unrolled.GetNode(h)->GetValue();
      if (!w->IsValid()) {
        target->MarkInvalid();
      } else if (IsEquation(*owner_, h) && !static_cast<VRK_equationEvaluation*>(w)->HasDiscretizedValue()) {
        static_cast<VRK_equationEvaluation*>(target)->SetSamples(static_cast<VRK_equationEvaluation*>(w)->GetSamples());
      } else {
        // Indexing parents outside the plate are the owner's own nodes.
        const VRK_intArray& indexing = w->GetIndexingParents();
        if (indexing.GetSize() > 0 || target->GetIndexingParents().GetSize() > 0) {
          target->ClearIndexingParents();
          for (int k = 0; k < indexing.GetSize(); k++) target->AddIndexingParent(indexing[k]);
        }
        *target->GetMatrix() = *w->GetMatrix();
        target->MarkValid();
      }
      continue;
    }
    bool valid = true;
    for (int s = 0; s < S; s++) {
      slices[s] = unrolled.GetNode(SliceCopyIn(map, n, i, h, s))->GetValue();
      if (!slices[s]->IsValid()) valid = false;
    }
    if (!valid) {
      target->MarkInvalid();
      continue;
    }
    if (IsEquation(*owner_, h)) {
      CollectEquationSlices(*owner_, h, slices, *target);
      continue;
    }
    // A utility node has no outcomes and one expected utility per slice.
    int K = std::max(owner_->GetNode(h)->GetDefinition()->GetNumberOfOutcomes(), 1);
    VRK_matrix table;
    int sizes[2] = {S, K};
    table.Setup(sizes, 2);
    for (int s = 0; s < S; s++) table.CopyRows(*slices[s]->GetMatrix(), 0, s, 1);
    *target->GetMatrix() = table;
    target->MarkValid();
  }
  if (kept != nullptr && !unrolled.HasSolvedValues()) {
    kept->Unrolled().GetLogger()->Redirect(nullptr);
    sliceCheck_ = std::move(kept);
  }
  return 0;
}
