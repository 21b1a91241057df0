// The dynamic-network part: life cycle, temporal types, slice count, the
// cached largest order and the hooks through which the network reports
// structural edits.
#include "dynamic/dbn_impl.h"

#include <climits>
#include <initializer_list>
#include <string>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "definitions/saved_evidence.h"
#include "dynamic/equation_patchers.h"
#include "dynamic/slice_check.h"
#include "dynamic/temporal_equations.h"
#include "equations/equation_def.h"
#include "foundation/logger.h"
#include "network/network.h"
#include "network/node.h"

VRK_dbnImpl::VRK_dbnImpl(VRK_network* network)
    : owner_(network), defNet_(new VRK_network()), scratchEquation_(new VRK_nodeEquation()) {
  defNet_->SetTemporalOwner(owner_);
}

// The maps hold node handles of the definition network and are copied unchanged, so they rely on
// the copied network keeping the same handles. The scratch equation starts empty: it carries a
// value only between the two arc removal hooks.
VRK_dbnImpl::VRK_dbnImpl(const VRK_dbnImpl& other, VRK_network* network)
    : owner_(network),
      defNet_(new VRK_network(*other.defNet_, 0)),
      proxyOf_(other.proxyOf_),
      proxies_(other.proxies_),
      definitions_(other.definitions_),
      evidence_(other.evidence_),
      sliceCount_(other.sliceCount_),
      maxOrder_(other.maxOrder_),
      plateLeftWidth_(other.plateLeftWidth_),
      plateRightWidth_(other.plateRightWidth_),
      scratchEquation_(new VRK_nodeEquation()) {
  // Without this the copied definition network would not be tied to the network that owns the
  // copy.
  defNet_->SetTemporalOwner(owner_);
  // Entries are held by pointer and are copied one by one, so that editing the equations of one
  // network leaves the other's alone.
  for (const auto& e : other.equations_)
    equations_[e.first].reset(new VRK_temporalEquations(*e.second));
  for (int i = 0; i < 4; i++) plateRect_[i] = other.plateRect_[i];
}

VRK_dbnImpl::~VRK_dbnImpl() = default;

int VRK_dbnImpl::SetSliceCount(int count) {
  if (count <= 0) return -4;
  sliceCount_ = count;
  // Slices run from 0 to count - 1. Going from 10 slices to 5 erases the evidence of slices 5 to
  // 9, and each erased finding advances the version. Growing the count erases nothing.
  for (auto it = evidence_.begin(); it != evidence_.end();) {
    if (it->first.second >= count) {
      it = evidence_.erase(it);
      laterEvidenceVersion_++;
    } else {
      ++it;
    }
  }
  return 0;
}

int VRK_dbnImpl::GetMaxTemporalOrder() const {
  // The value -1 means both that the order is not known and that there is none, so a network
  // without temporal definitions and equations is counted again at each call. Edits that may
  // change the largest order must set the cache to -1. With definitions of orders 1 and 3 and an
  // equation of order 2 the result is 3.
  if (maxOrder_ >= 0) return maxOrder_;
  int m = -1;
  for (const auto& d : definitions_)
    if (d.first.second > m) m = d.first.second;
  for (const auto& e : equations_)
    if (e.second->GetMaxOrder() > m) m = e.second->GetMaxOrder();
  maxOrder_ = m;
  return m;
}

void VRK_dbnImpl::SetPlateLayout(const int rect[4], int leftWidth, int rightWidth) {
  for (int i = 0; i < 4; i++) plateRect_[i] = rect[i];
  plateLeftWidth_ = leftWidth;
  plateRightWidth_ = rightWidth;
}

void VRK_dbnImpl::GetPlateLayout(int rect[4], int& leftWidth, int& rightWidth) const {
  for (int i = 0; i < 4; i++) rect[i] = plateRect_[i];
  leftWidth = plateLeftWidth_;
  rightWidth = plateRightWidth_;
}

// ---- Node properties -------------------------------------------------------------

int VRK_dbnImpl::TypeOf(int handle) const { return owner_->GetTemporalType(handle); }

bool VRK_dbnImpl::IsPlate(int handle) const { return TypeOf(handle) == kPlate; }

bool VRK_dbnImpl::IsEquationNode(int handle) const {
  const VRK_node* node = owner_->GetNode(handle);
  return node != nullptr && node->GetType() == VRK_nodeDef::kEquation;
}

bool VRK_dbnImpl::IsProxiedType(int handle) const {
  int type = TypeOf(handle);
  // Only these two types take part in the parents of temporal definitions. Anchor and terminal
  // nodes do not, which is why a change from or to anchor has to edit the definitions of the
  // children.
  return type == kContemporal || type == kPlate;
}

// Returns null for a missing node as well as for one of another type, so callers can test the
// result alone.
VRK_equation* VRK_dbnImpl::EquationOf(int handle) const {
  const VRK_node* node = owner_->GetNode(handle);
  if (node == nullptr || node->GetType() != VRK_nodeDef::kEquation) return nullptr;
  return static_cast<VRK_equation*>(node->GetDefinition());
}

bool VRK_dbnImpl::HasTemporalArcs(int handle) const {
  if (IsEquationNode(handle)) {
    if (equations_.count(handle) != 0) return true;
  } else {
    // Keys are pairs of handle and order, so this finds the node's lowest order if it has one.
    // With keys (4,1), (7,1) and (7,2) the search for 7 stops at (7,1), but so does the search for
    // 5; hence the check of the handle. The other range loops over definitions_ and proxies_ work
    // the same way.
    auto it = definitions_.lower_bound({handle, INT_MIN});
    if (it != definitions_.end() && it->first.first == handle) return true;
  }
  // As a temporal parent of a definition...
  for (auto it = proxies_.lower_bound({handle, INT_MIN}); it != proxies_.end() && it->first == handle; ++it) {
    const VRK_intArray& children = defNet_->GetNode(it->second)->Children();
    for (int j = 0; j < children.GetSize(); j++) {
      int d = children[j];
      int child = GetOwnerNode(d);
      // A definition lists the proxies of the child's ordinary parents first and its temporal
      // parents after them. With two ordinary parents, positions 0 and 1 are ordinary arcs and
      // position 2 is the first temporal one.
      int position = defNet_->GetNode(d)->Parents().FindPosition(it->second);
      if (position >= CountProxiedParents(child)) return true;
    }
  }
  // ...or of an equation.
  for (const auto& e : equations_)
    if (e.second->HasParent(handle)) return true;
  return false;
}

// ---- Temporal types ----------------------------------------------------------------

const char* VRK_dbnImpl::TemporalTypeWithArticle(int type) {
  switch (type) {
    case kContemporal: return "a contemporal";
    case kAnchor: return "an anchor";
    case kTerminal: return "a terminal";
    case kPlate: return "a plate";
    default: return "an unknown";
  }
}

std::string VRK_dbnImpl::NodeText(int handle) const {
  // A missing node or identifier gives empty quotes, so that building a message cannot fail on it.
  const VRK_node* node = owner_->GetNode(handle);
  const char* id = node != nullptr ? node->GetId() : nullptr;
  return std::string("'") + (id != nullptr ? id : "") + "'";
}

// Each refusal names the neighbour in the way and the rule it breaks: arcs
// lead from contemporal and anchor nodes to any node, from plate nodes into
// the plate or to terminal nodes, and from terminal nodes to terminal nodes.
int VRK_dbnImpl::SetNodeTemporalType(int handle, int type) {
  // Checks the arcs against the wanted type and then adjusts the definitions and equations that
  // depend on it. All refusals come before the first adjustment, so a refused change leaves them
  // untouched. This body does not store the type on the node itself.
  VRK_node* node = owner_->GetNode(handle);
  if (node == nullptr) return -2;
  VRK_logger* logger = owner_->GetLogger();
  const std::string id = NodeText(handle);
  int old = node->GetTemporalType();
  // A type that is none is refused as such first, whatever the node's arcs.
  if (type < kContemporal || type > kPlate)
    return logger->ErrorF(-4,
                          "Cannot give node %s the temporal type %d: the types are 0 (contemporal), 1 (anchor), "
                          "2 (terminal) and 3 (plate)",
                          id.c_str(), type);
  if (old == kPlate && HasTemporalArcs(handle))
    return logger->ErrorF(-2, "Node %s cannot leave the temporal plate while it has temporal arcs; delete them first",
                          id.c_str());
  const VRK_intArray& parents = node->Parents();
  const VRK_intArray& children = node->Children();
  // The first neighbour of one of the given types, -1 when none.
  auto find = [&](const VRK_intArray& list, std::initializer_list<int> types) {
    for (int i = 0; i < list.GetSize(); i++)
      for (int t : types)
        if (TypeOf(list[i]) == t) return list[i];
    return -1;
  };
  // Logs the refusal and returns its -2, so each check can return the call directly. A message
  // reads: Node 'B' cannot become an anchor node: its parent 'A' is a plate node, and a plate
  // node's children must be plate or terminal nodes.
  auto refuse = [&](int neighbour, bool isParent, const char* rule) {
    return logger->ErrorF(-2, "Node %s cannot become %s node: its %s %s is %s node, and %s", id.c_str(),
                          TemporalTypeWithArticle(type), isParent ? "parent" : "child", NodeText(neighbour).c_str(),
                          TemporalTypeWithArticle(TypeOf(neighbour)), rule);
  };
  const char* fromPlate = "a plate node's children must be plate or terminal nodes";
  const char* fromTerminal = "a terminal node's children must be terminal nodes";
  int neighbour;
  switch (type) {
    case kAnchor:
    case kContemporal:
      // Only the parents are checked, since anchor and contemporal nodes may have children of any
      // type.
      if ((neighbour = find(parents, {kPlate})) >= 0) return refuse(neighbour, true, fromPlate);
      if ((neighbour = find(parents, {kTerminal})) >= 0) return refuse(neighbour, true, fromTerminal);
      // Anchors have no place among the parents of temporal definitions, so a new anchor is taken
      // out of its children's definitions and a former one is put back. A former plate node needs
      // no such step, as it was proxied already, and neither does a former terminal node, whose
      // children are all terminal.
      if (type == kAnchor)
        LeaveChildDefinitions(handle);
      else if (old == kAnchor)
        JoinChildDefinitions(handle);
      return 0;
    case kTerminal:
      // Only the children are checked, because nodes of each type may lead to a terminal node.
      if ((neighbour = find(children, {kPlate, kContemporal, kAnchor})) >= 0)
        return refuse(neighbour, false, fromTerminal);
      return 0;
    default:  // kPlate
      if ((neighbour = find(parents, {kTerminal})) >= 0) return refuse(neighbour, true, fromTerminal);
      if ((neighbour = find(children, {kContemporal, kAnchor})) >= 0) return refuse(neighbour, false, fromPlate);
      // An anchor had no part in its children's definitions; as a plate node it must be among
      // their parents.
      if (old == kAnchor) JoinChildDefinitions(handle);
      OnParentMovedIntoPlate(handle);
      return 0;
  }
}

// ---- Hooks ---------------------------------------------------------------------------

// The definition-network nodes of an owner node: its proxies and its
// temporal definitions, in either order.
std::vector<int> VRK_dbnImpl::DefinitionNodesOf(int handle, bool proxiesFirst) const {
  std::vector<int> proxies, definitions;
  for (auto it = proxies_.lower_bound({handle, INT_MIN}); it != proxies_.end() && it->first == handle; ++it)
    proxies.push_back(it->second);
  for (auto it = definitions_.lower_bound({handle, INT_MIN}); it != definitions_.end() && it->first.first == handle;
       ++it)
    definitions.push_back(it->second);
  // The chosen group comes first and the other is appended to it. The handles are returned in a
  // list of their own, so a caller can edit or delete the nodes without walking the maps
  // meanwhile.
  std::vector<int>& first = proxiesFirst ? proxies : definitions;
  std::vector<int>& second = proxiesFirst ? definitions : proxies;
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

void VRK_dbnImpl::OnNodeIdChanged(const char* oldId, const char* newId) {
  if (oldId == nullptr || newId == nullptr) return;
  // Only equations refer to nodes by identifier; the maps of proxies and definitions use handles
  // and need no renaming.
  for (auto& e : equations_) e.second->RenameVariable(oldId, newId);
}

void VRK_dbnImpl::OnNodeTypeChanged(int handle, int oldType) {
  const VRK_node* node = owner_->GetNode(handle);
  if (node == nullptr) return;
  int type = node->GetType();
  std::vector<int> targets = DefinitionNodesOf(handle, true);
  for (int d : targets) defNet_->GetNode(d)->ChangeType(type);
  // A new type may refuse some parents (as the owner's own arcs are dropped):
  // definitions left without their own parents go.
  PruneTemporalDefinitions(-1);
  // The later slices keep what the node's new value kept of its own.
  const VRK_nodeVal* value = node->GetValue();
  // Each later finding is written out in the form of saved evidence, cut down by the node's new
  // value under its own rules, and read back. Whether the old type was an equation is passed
  // along, because it affects how the finding is saved.
  EditNodeEvidence(handle, [&](VRK_temporalEvidence& e) {
    VRK_savedEvidence saved(owner_, handle);
    e.Save(saved, oldType == VRK_nodeDef::kEquation);
    value->KeepSavedEvidence(saved);
    return e.Take(saved);
  });
}

// The outcome edits reach the node's temporal definitions and proxies, and
// its evidence of later slices, which follows them as its own does.
void VRK_dbnImpl::OnOutcomeAdded(int handle, int position) {
  const VRK_node* node = owner_->GetNode(handle);
  if (node == nullptr) return;
  // The owner's node must already have the new outcome, because the count tells an append from an
  // insertion. With 3 outcomes now, position 2 was an append and position 0 an insertion before
  // the others.
  int count = node->GetDefinition()->GetNumberOfOutcomes();
  std::vector<int> targets = DefinitionNodesOf(handle, true);
  for (int d : targets) {
    VRK_nodeDef* def = defNet_->GetNode(d)->GetDefinition();
    if (position + 1 == count)
      def->AddOutcome(nullptr);
    else
      def->InsertOutcome(position, nullptr);
  }
  EditNodeEvidence(handle, [&](VRK_temporalEvidence& e) {
    e.InsertOutcome(position);
    return true;
  });
}

void VRK_dbnImpl::OnOutcomeRemoved(int handle, int position) {
  std::vector<int> targets = DefinitionNodesOf(handle, false);
  // The evidence of later slices is edited after the definitions, with the same position, so the
  // outcome numbers in both keep the same meaning.
  for (int d : targets) defNet_->GetNode(d)->GetDefinition()->RemoveOutcome(position);
  EditNodeEvidence(handle, [&](VRK_temporalEvidence& e) { return e.RemoveOutcome(position); });
}

void VRK_dbnImpl::OnOutcomesReordered(int handle, const VRK_intArray& permutation) {
  std::vector<int> targets = DefinitionNodesOf(handle, false);
  for (int d : targets) defNet_->GetNode(d)->GetDefinition()->ChangeOrderOfOutcomes(permutation);
  EditNodeEvidence(handle, [&](VRK_temporalEvidence& e) {
    e.Permute(permutation);
    return true;
  });
}

void VRK_dbnImpl::OnDiscretizationChanged(int handle) {
  const VRK_equation* source = EquationOf(handle);
  if (source == nullptr) return;
  // Only proxies need the new intervals: the temporal part of an equation node lies in equations_,
  // not in definition nodes of its own. A proxy that is not an equation is skipped.
  for (auto it = proxies_.lower_bound({handle, INT_MIN}); it != proxies_.end() && it->first == handle; ++it) {
    VRK_nodeDef* def = defNet_->GetNode(it->second)->GetDefinition();
    if (def->GetType() == VRK_nodeDef::kEquation)
      static_cast<VRK_equation*>(def)->SetDiscIntervals(source->GetDiscIntervals(), source->GetLowerBound(),
                                                        source->GetUpperBound());
  }
}

int VRK_dbnImpl::OnArcAdded(int parent, int child) {
  // An ordinary arc matters to the temporal part only if the child is in the plate and the parent
  // is of a type that has proxies.
  if (!IsPlate(child) || !IsProxiedType(parent)) return 0;
  if (IsEquationNode(child)) {
    // A child with temporal arcs has its order-0 equation written with order subscripts, so the
    // reference to a new plate parent must get one too. A parent outside the plate is left
    // without.
    if (HasTemporalArcs(child)) {
      VRK_equation* eq = EquationOf(child);
      const char* id = owner_->GetNode(parent)->GetId();
      if (eq != nullptr && IsPlate(parent)) {
        PatchZeroOrderParent patcher(id);
        eq->ApplyPatcher(&patcher);
      }
    }
    return 0;
  }
  // The arc must already be in the owner's network, so that the count includes the new parent.
  // With two proxied parents before, the count is now 3 and the new one goes in at position 2,
  // ahead of the temporal parents, which keeps ordinary parents first.
  int position = CountProxiedParents(child) - 1;
  for (auto it = definitions_.lower_bound({child, INT_MIN}); it != definitions_.end() && it->first.first == child;
       ++it)
    AddDefinitionParent(parent, it->second, position);
  return 0;
}

// First half of an arc removal, to be called while the owner still has the arc; OnArcRemoved is
// the second half.
void VRK_dbnImpl::OnArcRemovedFromDefinitions(int parent, int child) {
  if (IsEquationNode(child)) {
    if (equations_.count(child) == 0) return;
    // Only references at lag 0 go, so temporal arcs from the same parent stay. An entry emptied by
    // this is kept on purpose: OnArcRemoved looks for it to know that the order-0 equation, saved
    // next in the scratch equation, has to be put back.
    RemoveEquationParent(parent, child, 0);
    *scratchEquation_ = EquationOf(child)->GetEquation();
    return;
  }
  // The count limits the search to ordinary parents, so that a temporal arc from the same parent
  // is not taken by mistake. It must still include the parent being removed, or the last ordinary
  // parent would fall outside the range.
  int m = CountProxiedParents(child);
  bool removed = false;
  for (auto it = definitions_.lower_bound({child, INT_MIN}); it != definitions_.end() && it->first.first == child;
       ++it) {
    // A copy of the list is walked, because removing the arc changes the original.
    VRK_intArray parents(defNet_->GetNode(it->second)->Parents());
    for (int j = 0; j < m && j < parents.GetSize(); j++) {
      if (GetOwnerNode(parents[j]) != parent) continue;
      defNet_->RemoveArc(parents[j], it->second);
      removed = true;
      break;
    }
  }
  // A definition that has lost an arc may have no reason left to exist; without a removed arc
  // there is nothing to prune.
  if (removed) PruneTemporalDefinitions(parent);
}

void VRK_dbnImpl::OnArcRemoved(int parent, int child) {
  // Nothing was saved for a child without temporal equations, and the scratch equation must not be
  // put into its definition.
  if (!IsEquationNode(child) || equations_.count(child) == 0) return;
  VRK_equation* eq = EquationOf(child);
  VRK_temporalEquations::Rewrite rewrite;
  bool goes = false;
  // The reference is taken out of the saved copy, which still has the order subscripts and the
  // form it had before the arc went. The copy replaces the definition's equation in either case;
  // only the log entry depends on whether the parent was found in it.
  bool found =
      VRK_temporalEquations::RemoveParentFrom(*scratchEquation_, owner_->GetNode(parent)->GetId(), 0, &goes, &rewrite);
  PatchReplaceEquation replace(*scratchEquation_);
  eq->ApplyPatcher(&replace);
  if (found) LogEquationRewrite(parent, child, rewrite.before, rewrite.after);
  *scratchEquation_ = VRK_nodeEquation();
}

// The node must still be in the owner's network, because its identifier is needed to find the
// references to it in other equations.
void VRK_dbnImpl::OnNodeDeleted(int handle) {
  // Equation side: the node's own entry, then its references elsewhere.
  equations_.erase(handle);
  // The children are collected first, since removing an arc can erase an entry of equations_ and
  // would break a loop over that map.
  std::vector<int> children;
  for (const auto& e : equations_)
    if (e.second->HasParent(handle)) children.push_back(e.first);
  for (int c : children) RemoveTemporalEquationArc(handle, c, -1);
  // Definition side.
  std::vector<int> doomed;
  for (auto it = definitions_.lower_bound({handle, INT_MIN}); it != definitions_.end() && it->first.first == handle;)
  {
    // The map entries go before the nodes themselves, so no map still names a definition node by
    // the time it is deleted. Definitions are queued ahead of proxies.
    doomed.push_back(it->second);
    it = definitions_.erase(it);
  }
  for (auto it = proxies_.lower_bound({handle, INT_MIN}); it != proxies_.end() && it->first == handle;) {
    doomed.push_back(it->second);
    it = proxies_.erase(it);
  }
  for (int d : doomed) DeleteDefNode(d);
  // Definitions of other nodes may have lost a parent with the deleted proxies, so they are pruned
  // once all of those are gone.
  if (!doomed.empty()) PruneTemporalDefinitions(handle);
  ClearNodeTemporalEvidence(handle);
  maxOrder_ = -1;
}
