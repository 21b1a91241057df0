// Temporal arcs into non-equation plate nodes and the temporal definitions
// they live in (the definition network of dbn_impl.h), with the queries over
// them. Arcs into equation nodes are handed to the equation side
// (dbn_equations.cpp).
#include <climits>
#include <cstdint>
#include <string>
#include <utility>

#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "dynamic/dbn_impl.h"
#include "dynamic/temporal_equations.h"
#include "equations/equation_def.h"
#include "foundation/int_array.h"
#include "foundation/logger.h"
#include "foundation/memory_budget.h"
#include "network/network.h"
#include "network/node.h"
#include "network/table_bytes.h"
#include "network/update_scope.h"

// Counts the child's ordinary parents that also appear in its temporal definitions. Those
// definitions list them first, so the count is also the index at which the temporal parents of the
// child's lowest order begin.
int VRK_dbnImpl::CountProxiedParents(int child) const {
  const VRK_node* node = owner_->GetNode(child);
  if (node == nullptr) return 0;
  int count = 0;
  for (int i = 0; i < node->Parents().GetSize(); i++)
    if (IsProxiedType(node->Parents()[i])) count++;
  return count;
}

// proxyOf_ covers both kinds of node in defNet_, the definitions and the proxies of their parents,
// since AddDefinitionNode records each one it makes.
int VRK_dbnImpl::GetOwnerNode(int defHandle) const {
  auto it = proxyOf_.find(defHandle);
  return it != proxyOf_.end() ? it->second : -1;
}

int VRK_dbnImpl::FindDefinition(int child, int order) const {
  auto it = definitions_.find({child, order});
  return it != definitions_.end() ? it->second : -1;
}

// A definition repeats the parents of the child's next lower order and puts its own after them, so
// its own start where that lower list ends. With two proxied parents and one temporal parent at
// order 1, order 1 starts at 2 and order 3 at 3. The result is -1 when the order has no
// definition.
int VRK_dbnImpl::GetOwnParentsStart(int child, int order) const {
  auto it = definitions_.find({child, order});
  if (it == definitions_.end()) return -1;
  if (it != definitions_.begin()) {
    // The map is sorted by child and then order, so the entry before this one is the next lower
    // order, unless it belongs to another child.
    auto prev = std::prev(it);
    if (prev->first.first == child) return defNet_->GetNode(prev->second)->Parents().GetSize();
  }
  return CountProxiedParents(child);
}

int VRK_dbnImpl::AddNodeCopy(VRK_network& target, const VRK_network& source, int node, const char* id,
                             bool copyOutcomeIds) const {
  const VRK_node* src = source.GetNode(node);
  int handle = target.AddNode(src->GetType(), id);
  if (handle < 0) return handle;
  const VRK_nodeDef* from = src->GetDefinition();
  VRK_nodeDef* to = target.GetNode(handle)->GetDefinition();
  int count = from->GetNumberOfOutcomes();
  // With fewer than two outcomes there is no outcome list to carry over; an equation still passes
  // on its bounds and its discretization, if it has one.
  if (count < 2) {
    if (from->GetType() == VRK_nodeDef::kEquation) {
      const VRK_equation* e = static_cast<const VRK_equation*>(from);
      VRK_equation* copy = static_cast<VRK_equation*>(to);
      copy->SetBounds(e->GetLowerBound(), e->GetUpperBound());
      if (e->HasDiscIntervals()) copy->SetDiscIntervals(e->GetDiscIntervals(), e->GetLowerBound(), e->GetUpperBound());
    }
    return handle;
  }
  // Callers that need only the table's shape stop here: the count fixes its size, while
  // identifiers, intervals and point values are left out.
  if (!copyOutcomeIds) {
    to->SetNumberOfOutcomes(count);
    return handle;
  }
  to->SetNumberOfOutcomes(*from->GetOutcomeIds());
  const VRK_discDef* disc = dynamic_cast<const VRK_discDef*>(from);
  VRK_discDef* discCopy = dynamic_cast<VRK_discDef*>(to);
  if (disc != nullptr && discCopy != nullptr) {
    std::vector<double> values;
    if (disc->HasIntervals()) {
      disc->GetIntervals(values);
      discCopy->SetIntervals(values, false);
    } else if (disc->HasPointValues()) {
      disc->GetPointValues(values);
      discCopy->SetPointValues(values);
    }
  }
  return handle;
}

// A failed copy returns its negative handle and records nothing in proxyOf_. The caller enters the
// new node in definitions_ or proxies_, depending on its role.
int VRK_dbnImpl::AddDefinitionNode(int ownerNode) {
  int d = AddNodeCopy(*defNet_, *owner_, ownerNode, nullptr, false);
  if (d >= 0) proxyOf_[d] = ownerNode;
  return d;
}

// Clears the node and its proxyOf_ entry only. The entry in definitions_ or proxies_ is the
// caller's to erase, or it would keep a handle that no longer exists.
void VRK_dbnImpl::DeleteDefNode(int defNode) {
  defNet_->DeleteNode(defNode);
  proxyOf_.erase(defNode);
}

// Returns the definition of the order, made if need be from the child's next lower order, or else
// from the child's own table without its anchor parents. On failure it returns -1 and puts the
// code in status. The caller still has to add the new temporal parent.
int VRK_dbnImpl::GetOrCreateTemporalDefinition(int child, int order, int* status) {
  *status = 0;
  auto found = definitions_.find({child, order});
  if (found != definitions_.end()) return found->second;
  int d = AddDefinitionNode(child);
  if (d < 0) {
    *status = d;
    return -1;
  }
  auto it = definitions_.emplace(std::make_pair(child, order), d).first;
  VRK_nodeDef* def = defNet_->GetNode(d)->GetDefinition();
  // The new entry is already in the map, so its predecessor is the lower order to copy. The
  // parents are added in the same order as there, so that the copied parameters line up with them.
  if (it != definitions_.begin() && std::prev(it)->first.first == child) {
    int model = std::prev(it)->second;
    VRK_intArray parents(defNet_->GetNode(model)->Parents());
    for (int i = 0; i < parents.GetSize(); i++) defNet_->AddArc(parents[i], d);
    defNet_->GetNode(model)->GetDefinition()->CopyParameters(*def);
    return d;
  }
  const VRK_node* c = owner_->GetNode(child);
  VRK_intArray parents(c->Parents());
  bool anchors = false;
  for (int i = 0; i < parents.GetSize(); i++) {
    int q = parents[i];
    if (!IsProxiedType(q)) {
      anchors = true;
      continue;
    }
    // The first proxy on record for this parent will do, because the new definition has no parents
    // from an earlier temporal arc that could be using it.
    auto p = proxies_.lower_bound({q, INT_MIN});
    int proxy;
    if (p != proxies_.end() && p->first == q) {
      proxy = p->second;
    } else {
      proxy = AddDefinitionNode(q);
      proxies_.insert({q, proxy});
    }
    defNet_->AddArc(proxy, d);
  }
  if (!anchors) {
    c->GetDefinition()->CopyParameters(*def);
    return d;
  }
  // The child's table without its anchor parents, which act on slice 0 only:
  // a scratch copy of the family drops them as any arc removal would.
  VRK_network scratch;
  // The scratch family includes the anchors and keeps the child's parent order, so that the full
  // table fits when it is copied in. The anchor arcs go only after that, which leaves the
  // remaining parents in the order already given to the definition.
  int copy = AddNodeCopy(scratch, *owner_, child, nullptr, false);
  std::vector<int> anchorCopies;
  for (int i = 0; i < parents.GetSize(); i++) {
    int pc = AddNodeCopy(scratch, *owner_, parents[i], nullptr, false);
    scratch.AddArc(pc, copy);
    if (!IsProxiedType(parents[i])) anchorCopies.push_back(pc);
  }
  c->GetDefinition()->CopyParameters(*scratch.GetNode(copy)->GetDefinition());
  for (int pc : anchorCopies) scratch.RemoveArc(pc, copy);
  scratch.GetNode(copy)->GetDefinition()->CopyParameters(*def);
  return d;
}

// Adds a proxy of ownerNode as the parent at the given position. A node that is a parent at orders
// 1 and 2 appears twice in the order 2 definition, which takes two different proxies, so one not
// yet among the parents is looked for first. If the arc fails, a proxy made here stays without
// children until PruneTemporalDefinitions runs.
int VRK_dbnImpl::AddDefinitionParent(int ownerNode, int defNode, int position) {
  const VRK_intArray& current = defNet_->GetNode(defNode)->Parents();
  int proxy = -1;
  for (auto it = proxies_.lower_bound({ownerNode, INT_MIN}); it != proxies_.end() && it->first == ownerNode; ++it)
    if (current.FindPosition(it->second) < 0) {
      proxy = it->second;
      break;
    }
  if (proxy < 0) {
    proxy = AddDefinitionNode(ownerNode);
    if (proxy < 0) return proxy;
    proxies_.insert({ownerNode, proxy});
  }
  int status = defNet_->AddArc(proxy, defNode);
  if (status != 0) return status;
  int n = defNet_->GetNode(defNode)->Parents().GetSize();
  // A new arc puts the parent last, and the permutation moves it into place. With n = 5 and
  // position 2 it reads 0, 1, 4, 2, 3: the new parent comes third and the later ones shift by one.
  if (n != position + 1) {
    VRK_intArray permutation;
    for (int i = 0; i < position; i++) permutation.Add(i);
    permutation.Add(n - 1);
    for (int i = position; i < n - 1; i++) permutation.Add(i);
    defNet_->PermuteParents(defNode, permutation);
  }
  return 0;
}

// Deletes the definitions that add no parent to the order below, then the proxies left without
// children. With one proxied parent and parent counts 2, 2 and 3 at orders 1, 2 and 3, order 2
// goes and the others stay. A removedParent of 0 or more names a node already taken out of the
// definitions but still a parent in the owner; -1 means there is none.
void VRK_dbnImpl::PruneTemporalDefinitions(int removedParent) {
  int current = -1, baseline = 0;
  for (auto it = definitions_.begin(); it != definitions_.end();) {
    int child = it->first.first;
    if (child != current) {
      current = child;
      baseline = CountProxiedParents(child);
      const VRK_node* c = owner_->GetNode(child);
      // The owner still counts the leaving parent while the definitions have lost it. Without this
      // correction the lowest order would be compared with a baseline one too high.
      if (removedParent >= 0 && c != nullptr && c->Parents().FindPosition(removedParent) >= 0 &&
          owner_->GetNode(removedParent) != nullptr && IsProxiedType(removedParent))
        baseline--;
    }
    int count = defNet_->GetNode(it->second)->Parents().GetSize();
    if (count == baseline) {
      DeleteDefNode(it->second);
      it = definitions_.erase(it);
    } else {
      baseline = count;
      ++it;
    }
  }
  // This pass comes second because deleting a definition can leave its proxies without children.
  for (auto it = proxies_.begin(); it != proxies_.end();) {
    if (defNet_->GetNode(it->second)->Children().GetSize() == 0) {
      DeleteDefNode(it->second);
      it = proxies_.erase(it);
    } else {
      ++it;
    }
  }
  maxOrder_ = -1;
}

// Takes the node out of the ordinary parents of its plate children's temporal definitions. It must
// run while the owner still has the arcs and the node its old type, because both the count of
// leading parents and the pruning rely on them.
void VRK_dbnImpl::LeaveChildDefinitions(int handle) {
  const VRK_node* node = owner_->GetNode(handle);
  bool removed = false;
  for (int k = 0; k < node->Children().GetSize(); k++) {
    int c = node->Children()[k];
    if (!IsPlate(c)) continue;
    int m = CountProxiedParents(c);
    for (auto it = definitions_.lower_bound({c, INT_MIN}); it != definitions_.end() && it->first.first == c; ++it) {
      VRK_intArray parents(defNet_->GetNode(it->second)->Parents());
      // Only the first m parents are searched, the ones that mirror the child's ordinary arcs. A
      // temporal arc from the same node lies further on and stays.
      for (int j = 0; j < m && j < parents.GetSize(); j++)
        if (GetOwnerNode(parents[j]) == handle) {
          defNet_->RemoveArc(parents[j], it->second);
          removed = true;
          break;
        }
    }
  }
  // Pruning waits until the loops are done, since it erases entries of definitions_, which they
  // walk.
  if (removed) PruneTemporalDefinitions(handle);
}

// The counterpart of LeaveChildDefinitions: puts the node among the leading parents of each
// temporal definition of its plate children, in the place it has in the child's own list.
void VRK_dbnImpl::JoinChildDefinitions(int handle) {
  const VRK_node* node = owner_->GetNode(handle);
  for (int k = 0; k < node->Children().GetSize(); k++) {
    int c = node->Children()[k];
    if (!IsPlate(c)) continue;
    const VRK_intArray& parents = owner_->GetNode(c)->Parents();
    // Counts the parents ahead of the node, anchors aside because the definitions leave them out.
    // For the parents anchor, P, node the position is 1.
    int j = 0;
    for (int i = 0; i < parents.GetSize() && parents[i] != handle; i++)
      if (TypeOf(parents[i]) != kAnchor) j++;
    for (auto it = definitions_.lower_bound({c, INT_MIN}); it != definitions_.end() && it->first.first == c; ++it)
      AddDefinitionParent(handle, it->second, j);
  }
}

// ---- Temporal arcs ------------------------------------------------------------------

int VRK_dbnImpl::CheckTemporalArcEnds(const char* verb, int parent, int child, int order) const {
  // A missing node returns -2 without a message, before NodeText is asked to describe it. The
  // parent and child may be the same node, which is how a node comes to depend on its own past.
  if (owner_->GetNode(parent) == nullptr || owner_->GetNode(child) == nullptr) return -2;
  VRK_logger* logger = owner_->GetLogger();
  std::string arc = "the temporal arc from " + NodeText(parent) + " to " + NodeText(child);
  if (order <= 0)
    return logger->ErrorF(-2, "Cannot %s %s of order %d: a temporal order is 1 or more", verb, arc.c_str(), order);
  for (int end : {parent, child})
    if (!IsPlate(end))
      return logger->ErrorF(-2, "Cannot %s %s: node %s is %s node, and temporal arcs join plate nodes only",
                            verb, arc.c_str(), NodeText(end).c_str(), TemporalTypeWithArticle(TypeOf(end)));
  return 0;
}

int VRK_dbnImpl::AddTemporalArc(int parent, int child, int order) {
  if (int status = CheckTemporalArcEnds("add", parent, child, order)) return status;
  if (TemporalArcExists(parent, child, order))
    return owner_->GetLogger()->ErrorF(-2, "The temporal arc from %s to %s of order %d exists already",
                                       NodeText(parent).c_str(), NodeText(child).c_str(), order);
  // A parent the child's definition type cannot take is refused before
  // anything changes, so that a success always means the arc is there.
  const VRK_nodeDef* parentDef = owner_->GetNode(parent)->GetDefinition();
  const VRK_nodeDef* childDef = owner_->GetNode(child)->GetDefinition();
  if (const char* reason = VRK_nodeDef::ArcRefusal(parentDef->GetType(), childDef->GetType()))
    return owner_->GetLogger()->ErrorF(-51, "A temporal arc from the %s node %s to the %s node %s is not allowed: %s",
                                       parentDef->GetKindText(), NodeText(parent).c_str(), childDef->GetKindText(),
                                       NodeText(child).c_str(), reason);
  if (!IsEquationNode(child)) {
    // The temporal tables of that order and above take the parent and grow
    // by its outcomes (a table made for the order starts as the child's
    // own): refused before anything changes where the system cannot give
    // that much. A table past what one table indexes is left to the
    // definition's own refusal.
    const int outcomes = parentDef->GetNumberOfOutcomes();
    int64_t bytes = 0;
    bool beyond = false;
    auto it = definitions_.lower_bound({child, order});
    // lower_bound finds the first definition of this order or above. With orders 1 and 3 in place
    // and order 2 asked for, it lands on order 3, so made is false and one more table is added to
    // the sum.
    const bool made = it != definitions_.end() && it->first == std::make_pair(child, order);
    if (!made) {
      const int64_t own = VRK_tableWithParentBytes(*owner_, child, outcomes);
      beyond = own < 0;
      bytes = VRK_addBytes(bytes, own);
    }
    for (; it != definitions_.end() && it->first.first == child; ++it) {
      const int64_t grown = VRK_tableWithParentBytes(*defNet_, it->second, outcomes);
      beyond = beyond || grown < 0;
      bytes = VRK_addBytes(bytes, grown);
    }
    if (!beyond && bytes >= kCheckedBlockBytes) {
      const std::string context = "while adding the temporal arc from " + NodeText(parent) + " to " +
                                  NodeText(child) + " of order " + std::to_string(order);
      if (int status = VRK_refuseTablesBeyondMemory(*owner_, bytes, context)) return status;
    }
  }
  VRK_updateScope scope(owner_, true);
  maxOrder_ = -1;
  if (IsEquationNode(child)) {
    // The order zero equation has to be set up before the lookup below, which creates an empty
    // entry if there is none and would make the count test fail from then on.
    if (equations_.count(child) == 0) MakeEquationOrderZero(child);
    auto& entry = equations_[child];
    if (!entry) entry.reset(new VRK_temporalEquations());
    entry->AddArc(owner_->GetNode(child)->GetId(), parent, owner_->GetNode(parent)->GetId(), order);
    return 0;
  }
  // This comes before the proxy is made, because AddNodeCopy takes over the parent's outcomes or
  // intervals as they stand at that moment.
  if (VRK_equation* eq = EquationOf(parent)) eq->EnsureDiscretized();
  // Noted before the call below, after which the definition exists either way; the undo needs to
  // know whether this call made it.
  bool created = definitions_.count({child, order}) == 0;
  int status = 0;
  int d = GetOrCreateTemporalDefinition(child, order, &status);
  if (d < 0) return status;
  // The parent goes in at the end of this order's list and at the same index in the higher orders,
  // so that each list still begins with the one below it. If order 1 has 3 parents and order 2 has
  // 5, index 3 is used in both and order 2's own parents move to 4 and 5.
  int position = defNet_->GetNode(d)->Parents().GetSize();
  std::vector<int> done;
  for (auto it = definitions_.find({child, order}); it != definitions_.end() && it->first.first == child; ++it) {
    status = AddDefinitionParent(parent, it->second, position);
    if (status != 0) break;
    done.push_back(it->second);
  }
  if (status == 0) return 0;
  // Take the arc out of the definitions that got it, and the definition
  // this call made.
  for (int def : done) defNet_->RemoveArc(defNet_->GetNode(def)->Parents()[position], def);
  // A definition that was there before keeps its entry. The pruning that follows clears the
  // proxies made on the way that no definition uses.
  if (created) {
    DeleteDefNode(d);
    definitions_.erase({child, order});
  }
  PruneTemporalDefinitions(-1);
  return owner_->GetLogger()->Error(status, "The temporal definition refused the parent");
}

int VRK_dbnImpl::RemoveTemporalArc(int parent, int child, int order) {
  if (int status = CheckTemporalArcEnds("delete", parent, child, order)) return status;
  if (!TemporalArcExists(parent, child, order))
    return owner_->GetLogger()->ErrorF(-2, "There is no temporal arc from %s to %s of order %d",
                                       NodeText(parent).c_str(), NodeText(child).c_str(), order);
  maxOrder_ = -1;
  VRK_updateScope scope(owner_, true);
  if (IsEquationNode(child)) {
    RemoveTemporalEquationArc(parent, child, order);
    return 0;
  }
  // Looked up once, before the loop: the first removal changes the list that the lookup reads. The
  // index holds for the higher orders too, since they begin with the same parents.
  int position = GetTemporalParentPosition(parent, child, order);
  for (auto it = definitions_.find({child, order}); it != definitions_.end() && it->first.first == child; ++it)
    defNet_->RemoveArc(defNet_->GetNode(it->second)->Parents()[position], it->second);
  PruneTemporalDefinitions(-1);
  return 0;
}

// Answers 0 rather than an error code for an order below 1 or a node outside the plate.
int VRK_dbnImpl::TemporalArcExists(int parent, int child, int order) const {
  if (order <= 0 || !IsPlate(parent) || !IsPlate(child)) return 0;
  if (IsEquationNode(child)) {
    auto it = equations_.find(child);
    return it != equations_.end() && it->second->HasArc(parent, order) ? 1 : 0;
  }
  return GetTemporalParentPosition(parent, child, order) >= 0 ? 1 : 0;
}

// ---- Queries ---------------------------------------------------------------------------

int VRK_dbnImpl::GetTemporalOrders(int handle, VRK_intArray& orders) const {
  // The orders are appended to what the caller's array holds, for definitions in ascending order
  // because the map is sorted that way.
  if (!IsPlate(handle)) return -2;
  if (IsEquationNode(handle)) {
    auto it = equations_.find(handle);
    if (it != equations_.end())
      for (const auto& e : it->second->equations) orders.Add(e.first);
    return 0;
  }
  for (auto it = definitions_.lower_bound({handle, INT_MIN}); it != definitions_.end() && it->first.first == handle;
       ++it)
    orders.Add(it->first.second);
  return 0;
}

int VRK_dbnImpl::GetTemporalParents(int handle, int order, VRK_intArray& parents) const {
  if (order <= 0 || !IsPlate(handle)) return -2;
  if (IsEquationNode(handle)) {
    auto it = equations_.find(handle);
    const std::set<int>* set = it != equations_.end() ? it->second->GetParents(order) : nullptr;
    if (set != nullptr)
      for (int p : *set) parents.Add(p);
    return 0;
  }
  int d = FindDefinition(handle, order);
  // An order without a definition has no parents to report, which is not an error. Returning here
  // also keeps the -1 of GetOwnParentsStart from being used as an index.
  if (d < 0) return 0;
  const VRK_intArray& list = defNet_->GetNode(d)->Parents();
  for (int j = GetOwnParentsStart(handle, order); j < list.GetSize(); j++) parents.Add(GetOwnerNode(list[j]));
  return 0;
}

// The index counts from the start of the whole parent list, but the search begins at the order's
// own part. A parent inherited from a lower order is therefore not found at this one.
int VRK_dbnImpl::GetTemporalParentPosition(int parent, int child, int order) const {
  int d = FindDefinition(child, order);
  if (d < 0) return -1;
  const VRK_intArray& list = defNet_->GetNode(d)->Parents();
  for (int j = GetOwnParentsStart(child, order); j < list.GetSize(); j++)
    if (GetOwnerNode(list[j]) == parent) return j;
  return -1;
}

int VRK_dbnImpl::GetTemporalChildren(int handle, std::vector<std::pair<int, int>>& children) const {
  if (!IsPlate(handle)) return -2;
  for (auto it = proxies_.lower_bound({handle, INT_MIN}); it != proxies_.end() && it->first == handle; ++it) {
    const VRK_intArray& kids = defNet_->GetNode(it->second)->Children();
    for (int j = 0; j < kids.GetSize(); j++) {
      int d = kids[j];
      int c = GetOwnerNode(d);
      for (auto e = definitions_.lower_bound({c, INT_MIN}); e != definitions_.end() && e->first.first == c; ++e) {
        if (e->second != d) continue;
        // A proxy is also a parent in the higher orders that repeat the arc. Only a position in
        // the order's own part counts: an order 1 arc repeated in the order 3 definition is
        // reported once, with order 1.
        int position = defNet_->GetNode(d)->Parents().FindPosition(it->second);
        if (position >= GetOwnParentsStart(c, e->first.second)) children.emplace_back(c, e->first.second);
        break;
      }
    }
  }
  for (const auto& e : equations_) e.second->GetArcsFrom(handle, e.first, children);
  return 0;
}

// Lists the parents a slice copy has when arcs up to the given order reach back to existing
// slices, as pairs of node and order, with order 0 for the same slice. With definitions at orders
// 1 and 3, order 2 yields only those of order 1.
int VRK_dbnImpl::GetUnrolledParents(int handle, int order, std::vector<std::pair<int, int>>& parents,
                                    int* definition) const {
  if (definition != nullptr) *definition = -1;
  if (order <= 0 || !IsPlate(handle)) return -2;
  if (IsEquationNode(handle)) {
    auto it = equations_.find(handle);
    // An equation node gives its arcs only for INT_MAX; for other valid orders the list stays as
    // it was and the result is still 0.
    if (order != INT_MAX || it == equations_.end()) return 0;
    const VRK_intArray& list = owner_->GetNode(handle)->Parents();
    for (int i = 0; i < list.GetSize(); i++)
      if (TypeOf(list[i]) != kAnchor) parents.emplace_back(list[i], 0);
    it->second->GetArcs(parents);
    return 0;
  }
  auto first = definitions_.lower_bound({handle, INT_MIN});
  if (first == definitions_.end() || first->first.first != handle || first->first.second > order) return 0;
  int proxied = CountProxiedParents(handle);
  const VRK_intArray& base = defNet_->GetNode(first->second)->Parents();
  // The same-slice parents come first and the orders follow in ascending order, so the pairs added
  // match the parent list of the definition handed back, index by index.
  for (int j = 0; j < proxied && j < base.GetSize(); j++) parents.emplace_back(GetOwnerNode(base[j]), 0);
  int last = -1;
  for (auto it = first; it != definitions_.end() && it->first.first == handle && it->first.second <= order; ++it) {
    const VRK_intArray& list = defNet_->GetNode(it->second)->Parents();
    for (int j = GetOwnParentsStart(handle, it->first.second); j < list.GetSize(); j++)
      parents.emplace_back(GetOwnerNode(list[j]), it->first.second);
    last = it->second;
  }
  if (definition != nullptr) *definition = last;
  return 0;
}

int VRK_dbnImpl::GetMaxNodeTemporalOrder(int handle) const {
  if (!IsPlate(handle)) return -2;
  if (IsEquationNode(handle)) {
    auto it = equations_.find(handle);
    return it != equations_.end() && it->second->GetMaxOrder() > 0 ? it->second->GetMaxOrder() : 0;
  }
  // Steps to the first entry past this node and back by one, which is its highest order if it has
  // one. With the entries (4,1), (4,3) and (7,1), node 4 gives 3, while node 5 also lands on (4,3)
  // and gives 0.
  auto it = definitions_.lower_bound({handle + 1, INT_MIN});
  if (it == definitions_.begin()) return 0;
  --it;
  return it->first.first == handle ? it->first.second : 0;
}

// The result still belongs to defNet_, so a pointer kept by the caller does not outlast the
// pruning of that definition.
VRK_nodeDef* VRK_dbnImpl::GetTemporalDefinition(int handle, int order) const {
  int d = FindDefinition(handle, order);
  return d >= 0 ? defNet_->GetNode(d)->GetDefinition() : nullptr;
}

// Stops at the first failure, with the lower orders already made uniform. A node without temporal
// definitions returns 0.
int VRK_dbnImpl::MakeUniformTemporalDefinitions(int handle) {
  for (auto it = definitions_.lower_bound({handle, INT_MIN}); it != definitions_.end() && it->first.first == handle;
       ++it) {
    int status = defNet_->GetNode(it->second)->GetDefinition()->MakeUniform();
    if (status != 0) return status;
  }
  return 0;
}

// One generator serves the orders in ascending order, so what a higher order draws depends on the
// lower orders present.
int VRK_dbnImpl::RandomizeTemporalDefinitions(int handle, VRK_randGen& generator) {
  for (auto it = definitions_.lower_bound({handle, INT_MIN}); it != definitions_.end() && it->first.first == handle;
       ++it) {
    int status = defNet_->GetNode(it->second)->GetDefinition()->Randomize(generator);
    if (status != 0) return status;
  }
  return 0;
}
