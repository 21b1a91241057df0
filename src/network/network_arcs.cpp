// Adding and removing ordinary arcs, with the checks that keep the graph
// acyclic and its arcs fitting the types of their ends.
#include <cstdint>
#include <exception>
#include <new>
#include <string>

#include "definitions/node_def.h"
#include "dynamic/dbn_impl.h"
#include "foundation/fault_text.h"
#include "foundation/memory_budget.h"
#include "network/network.h"
#include "network/node.h"
#include "network/table_bytes.h"
#include "network/update_scope.h"

int VRK_network::ValidateArc(int parent, int child) {
  if (!IsValidHandle(parent) || !IsValidHandle(child) || parent == child) return -2;
  if (AreAdjacent(parent, child)) return -2;
  if (!(readFlags_ & kNoCycleTest) && ArcKeepsAcyclic(parent, child) == 0) return -11;
  const VRK_node* p = slots_[parent];
  const VRK_node* c = slots_[child];
  if (!VRK_nodeDef::IsArcAllowed(p->GetType(), c->GetType())) return -51;
  // Temporal types: a terminal parent feeds only terminal children, a plate
  // parent only plate or terminal children.
  int pt = p->GetTemporalType(), ct = c->GetTemporalType();
  if (pt == VRK_node::kTerminal && ct != VRK_node::kTerminal) return -51;
  if (pt == VRK_node::kPlate && ct != VRK_node::kPlate && ct != VRK_node::kTerminal) return -51;
  return 0;
}

namespace {

// Takes out the entries a failed arc addition appended (each list's last
// occurrence of the other end, which is the one just added).
void Unlink(VRK_node* parent, VRK_node* child, bool childAdded, bool parentAdded) {
  if (childAdded) {
    VRK_intArray& list = parent->Children();
    for (int i = list.GetSize() - 1; i >= 0; i--)
      if (list[i] == child->GetHandle()) {
        list.Delete(i);
        break;
      }
  }
  if (parentAdded) {
    VRK_intArray& list = child->Parents();
    for (int i = list.GetSize() - 1; i >= 0; i--)
      if (list[i] == parent->GetHandle()) {
        list.Delete(i);
        break;
      }
  }
}

// Why the temporal types cannot be joined (VRK_network::ValidateArc).
const char* TemporalRuleText(int parentType) {
  if (parentType == VRK_node::kTerminal)
    return "a terminal node exists once, after the last slice, so its children can only be terminal nodes";
  return "a plate node has a value in every slice, so its children can only be plate nodes (in the same slice) or "
         "terminal nodes (after the last slice); a contemporal or anchor node exists once, outside the slices";
}

}  // namespace

// The reason ValidateArc gave its code, in words.
int VRK_network::ArcRefused(int parent, int child, int status) {
  if (!IsValidHandle(parent) || !IsValidHandle(child))
    return logger_->ErrorF(status, "Cannot add the arc: %d is not a node",
                           IsValidHandle(parent) ? child : parent);
  const char* p = slots_[parent]->GetId() != nullptr ? slots_[parent]->GetId() : "";
  const char* c = slots_[child]->GetId() != nullptr ? slots_[child]->GetId() : "";
  if (parent == child) return logger_->ErrorF(status, "Cannot add an arc from node '%s' to itself", p);
  if (status == -2 && slots_[child]->Parents().FindPosition(parent) >= 0)
    return logger_->ErrorF(status, "The arc from '%s' to '%s' already exists", p, c);
  if (status == -2)
    return logger_->ErrorF(status, "The arc from '%s' to '%s' would close a cycle with the arc from '%s' to '%s'",
                           p, c, c, p);
  if (status == -11) return logger_->ErrorF(status, "The arc from '%s' to '%s' would close a cycle", p, c);
  const VRK_nodeDef& pd = *slots_[parent]->GetDefinition();
  const VRK_nodeDef& cd = *slots_[child]->GetDefinition();
  if (const char* reason = VRK_nodeDef::ArcRefusal(pd.GetType(), cd.GetType()))
    return logger_->ErrorF(status, "Cannot add the arc from the %s node '%s' to the %s node '%s': %s", pd.GetKindText(),
                           p, cd.GetKindText(), c, reason);
  int pt = slots_[parent]->GetTemporalType(), ct = slots_[child]->GetTemporalType();
  return logger_->ErrorF(status, "Cannot add the arc from %s node '%s' to %s node '%s': %s",
                         VRK_dbnImpl::TemporalTypeWithArticle(pt), p, VRK_dbnImpl::TemporalTypeWithArticle(ct), c,
                         TemporalRuleText(pt));
}

int VRK_network::AddArc(int parent, int child, int layer) {
  if (layer == 1) return AddCostArc(parent, child);
  int status = ValidateArc(parent, child);
  if (status != 0) return ArcRefused(parent, child, status);
  // The child's table grows by the parent's outcomes: refused before any
  // change where the system cannot give that much. The outcome counts bound
  // what any definition of the child holds (a multi-attribute node's weights
  // a row per parent at most), and spare the look at the definition where
  // even that bound is small (every arc of an unrolling).
  const int parentOutcomes = slots_[parent]->GetDefinition()->GetNumberOfOutcomes();
  const double bound = static_cast<double>(VRK_tableBytesWithParent(*this, child, parent)) *
                       (slots_[child]->Parents().GetSize() + 1);
  const int64_t grown =
      bound < kCheckedBlockBytes ? 0 : VRK_tableWithParentBytes(*this, child, parentOutcomes);
  if (grown >= kCheckedBlockBytes) {
    const std::string p = slots_[parent]->GetId() != nullptr ? slots_[parent]->GetId() : "";
    const std::string c = slots_[child]->GetId() != nullptr ? slots_[child]->GetId() : "";
    status = VRK_refuseTablesBeyondMemory(*this, grown, "while adding the arc from '" + p + "' to '" + c + "'");
    if (status != 0) return status;
  }
  BeforeArcAdded(parent, child);
  // An arc added without the cycle test may close a cycle.
  if (readFlags_ & kNoCycleTest) mayHaveCycle_ = true;
  InvalidatePartialOrder();
  VRK_updateScope scope(this, true);
  VRK_node* p = slots_[parent];
  VRK_node* c = slots_[child];
  bool childAdded = false, parentAdded = false;
  TableMayChange(child);
  try {
    p->Children().Add(child);
    childAdded = true;
    c->Parents().Add(parent);
    parentAdded = true;
    status = c->GetDefinition()->AddParent(parent);
    // The ancestors of evidence follow the parent lists.
    evidenceAncestors_.Forget();
  } catch (const std::bad_alloc& e) {
    Unlink(p, c, childAdded, parentAdded);
    // The child's table grows by the parent's outcomes (the arc is unlinked
    // again, so its parents are those it had).
    const int64_t needed = VRK_tableBytesWithParent(*this, child, parent);
    std::string context = std::string("while adding the arc from '") + (p->GetId() != nullptr ? p->GetId() : "") + "' to '" +
                          (c->GetId() != nullptr ? c->GetId() : "") + "'";
    return logger_->Error(-42, VRK_outOfMemoryText(e, context.c_str(), needed).c_str());
  } catch (const std::exception& e) {
    Unlink(p, c, childAdded, parentAdded);
    return logger_->Error(-42, VRK_faultText(e).c_str(), "Can't add arc: ");
  }
  if (status != 0) {
    Unlink(p, c, true, true);
    return logger_->Error(status, "Arc rejected by child node");
  }
  if (dbn_ != nullptr) dbn_->OnArcAdded(parent, child);
  RelevanceOnArcAdded(child);
  return 0;
}

int VRK_network::RemoveArc(int parent, int child, int layer) {
  if (layer == 1) return RemoveCostArc(parent, child);
  if (!IsValidHandle(parent) || !IsValidHandle(child) || parent == child) return -2;
  VRK_node* p = slots_[parent];
  VRK_node* c = slots_[child];
  int childPos = p->Children().FindPosition(child);
  if (childPos < 0) return -2;
  // The walks the removal owes join those noted when that stays exact.
  // Otherwise the walks owed are done first, and the values the arc
  // connected to the child (the parent's side included) are found in the
  // graph as it still is; the pass after the removal finds those of the new
  // graph.
  bool noted = NoteArcRemoval(parent, child);
  if (!noted) SettleRelevance();
  VRK_updateScope scope(this, true);
  InvalidatePartialOrder();
  if (!noted) RelevanceOnArcRemoved(child);
  if (dbn_ != nullptr) dbn_->OnArcRemovedFromDefinitions(parent, child);
  TableMayChange(child);
  c->GetDefinition()->RemoveParent(parent);
  p->Children().Delete(childPos);
  c->Parents().DeleteByContent(parent);
  evidenceAncestors_.Forget();
  if (dbn_ != nullptr) dbn_->OnArcRemoved(parent, child);
  if (noted)
    AfterNotedArcRemoval(child);
  else
    RelevanceOnArcRemoved(child);
  // In a dynamic network every value connected to a change goes stale; the
  // parent's side is no longer reached from the child.
  if (IsDynamicCached()) RelevanceOnTemporalChange(parent);
  return 0;
}

int VRK_network::AddParentArcs(int child, const VRK_intArray& parents) {
  VRK_node* c = GetNode(child);
  if (c == nullptr) return -2;
  VRK_intArray existing(c->Parents());
  for (int i = 0; i < parents.GetSize(); i++) {
    if (existing.FindPosition(parents[i]) >= 0) continue;
    int status = AddArc(parents[i], child, 0);
    if (status != 0) return status;
  }
  return 0;
}

int VRK_network::RemoveAllArcs() {
  VRK_updateScope scope(this, true);
  for (int h = 0; h < GetSlotCount(); h++) {
    VRK_node* node = slots_[h];
    if (node == nullptr) continue;
    while (node->Parents().GetSize() > 0)
      if (RemoveArc(node->Parents()[0], h, 0) != 0) break;
  }
  return 0;
}

int VRK_network::PermuteParents(int handle, const VRK_intArray& permutation) {
  VRK_node* node = GetNode(handle);
  if (node == nullptr) return -2;
  SettleRelevance();
  TableMayChange(handle);
  VRK_intArray old(node->Parents());
  int status = node->Parents().Permute(permutation);
  if (status != 0) return status;
  status = node->GetDefinition()->ChangeOrderOfParents(permutation);
  // A definition that refuses keeps its dimensions in the old order, so the
  // parent list must keep it too.
  if (status != 0) node->Parents() = old;
  return status;
}
