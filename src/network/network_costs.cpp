// Observation-cost arcs: a second layer of arcs beside the ordinary ones,
// saying that a node's cost of observation depends on the states of its cost
// parents. They carry no probability and are not part of the graph that
// inference sees. Both ends of a cost arc have at least two outcomes: the
// network refuses other arcs, and a type change that leaves a node with
// fewer removes its cost arcs (VRK_node::NotifyCostTypeChanged).
#include <strings.h>

#include <string>

#include "definitions/node_def.h"
#include "definitions/table_entries.h"
#include "foundation/double_array.h"
#include "foundation/matrix.h"
#include "foundation/user_properties.h"
#include "network/network.h"
#include "network/node.h"
#include "network/node_cost_info.h"

namespace {

const char kTestGroupCost[] = "DIAG_TESTGROUPCOST";

}  // namespace

VRK_nodeCostInfo::VRK_nodeCostInfo() {
  costTable.AddDimension(1);
  costTable.FillWith(0.0);
}

int VRK_network::AddCostArc(int parent, int child) {
  if (!IsValidHandle(parent) || !IsValidHandle(child)) return -2;
  const char* p = slots_[parent]->GetId();
  const char* c = slots_[child]->GetId();
  if (parent == child) return logger_->ErrorF(-2, "Cannot add a cost arc from node '%s' to itself", p);
  for (int end : {parent, child}) {
    const VRK_nodeDef* def = slots_[end]->GetDefinition();
    if (def->GetNumberOfOutcomes() < 2)
      return logger_->ErrorF(-19, "Cannot add the cost arc from '%s' to '%s': %s, and cost arcs join nodes with "
                                  "outcomes", p, c, (std::string("node '") + slots_[end]->GetId() + "': " +
                                                     def->NoOutcomesText()).c_str());
  }
  if (slots_[child]->GetCostParents().FindPosition(parent) >= 0)
    return logger_->ErrorF(-32, "The cost arc from '%s' to '%s' already exists", p, c);
  return slots_[child]->AddCostParent(parent);
}

int VRK_network::RemoveCostArc(int parent, int child) {
  if (!IsValidHandle(parent) || !IsValidHandle(child)) return -2;
  if (slots_[child]->GetCostParents().FindPosition(parent) < 0) return -2;
  if (slots_[parent]->GetCostChildren().FindPosition(child) < 0) return -2;
  slots_[child]->RemoveCostParent(parent);
  if (slots_[parent]->GetCostChildren().GetSize() == 0 && IsTestGroupCost(parent)) {
    VRK_userProperties& properties = slots_[parent]->Header().GetUserProperties();
    properties.DeleteProperty(properties.FindProperty(kTestGroupCost));
  }
  return 0;
}

bool VRK_network::IsTestGroupCost(int handle) const {
  const VRK_node* node = GetNode(handle);
  if (node == nullptr) return false;
  const VRK_userProperties& properties = node->Header().GetUserProperties();
  int position = properties.FindProperty(kTestGroupCost);
  if (position < 0) return false;
  const char* value = properties.GetValue(position);
  return value != nullptr && strcasecmp(value, "True") == 0;
}

int VRK_network::GetCostDescendants(int handle, VRK_intArray& out) {
  out.Flush();
  if (!IsValidHandle(handle)) return -2;
  ClearMarks(0x8);
  MarkCostDescendants(handle);
  for (int h = 0; h < GetSlotCount(); h++)
    if (slots_[h] != nullptr && slots_[h]->HasMarks(0x8)) out.Add(h);
  return 0;
}

// ---- The node's side ------------------------------------------------------

const VRK_intArray& VRK_node::GetCostParents() const {
  static const VRK_intArray empty;
  return costInfo_ != nullptr ? costInfo_->costParents : empty;
}

const VRK_intArray& VRK_node::GetCostChildren() const {
  static const VRK_intArray empty;
  return costInfo_ != nullptr ? costInfo_->costChildren : empty;
}

const VRK_matrix& VRK_node::GetCost() const {
  static const VRK_nodeCostInfo defaults;
  return costInfo_ != nullptr ? costInfo_->costTable : defaults.costTable;
}

namespace {

int SetCostItems(VRK_nodeCostInfo*& info, const double* costs, int count) {
  if (info != nullptr) {
    VRK_doubleArray& items = info->costTable.GetItems();
    if (count != items.GetSize()) return -4;
    for (int i = 0; i < count; i++) items[i] = costs[i];
    return 0;
  }
  if (count != 1) return -2;
  // A single cost 0 is what a node without cost data has already.
  if (costs[0] == 0.0) return 0;
  info = new VRK_nodeCostInfo();
  info->costTable.GetItems()[0] = costs[0];
  return 0;
}

}  // namespace

int VRK_node::SetCost(const VRK_doubleArray& costs) {
  network_->NoteModelChange();
  return SetCostItems(costInfo_, costs.Items(), costs.GetSize());
}

int VRK_node::SetCost(const VRK_matrix& costs) {
  if (costInfo_ != nullptr && !costInfo_->costTable.SameDimensions(costs)) return -4;
  network_->NoteModelChange();
  return SetCostItems(costInfo_, costs.GetItems().Items(), costs.GetSize());
}

int VRK_node::SetCostValues(const std::vector<double>& costs) {
  network_->NoteModelChange();
  return SetCostItems(costInfo_, costs.data(), static_cast<int>(costs.size()));
}

int VRK_node::AddCostParent(int parent) {
  VRK_node* p = network_->GetNode(parent);
  if (p == nullptr) return -2;
  network_->NoteModelChange();
  int states = p->GetDefinition()->GetNumberOfOutcomes();
  if (costInfo_ == nullptr) costInfo_ = new VRK_nodeCostInfo();
  if (p->costInfo_ == nullptr) p->costInfo_ = new VRK_nodeCostInfo();
  // The new dimension goes before the last one (size 1); costs repeat for
  // every state of the new parent until they are set again.
  int status = costInfo_->costTable.InsertDimension(costInfo_->costParents.GetSize(), states);
  if (status != 0) return status;
  p->costInfo_->costChildren.Add(handle_);
  costInfo_->costParents.Add(parent);
  return 0;
}

int VRK_node::RemoveCostParent(int parent) {
  VRK_node* p = network_->GetNode(parent);
  if (p == nullptr || costInfo_ == nullptr || p->costInfo_ == nullptr) return -2;
  int position = costInfo_->costParents.FindPosition(parent);
  if (position < 0) return -2;
  network_->NoteModelChange();
  p->costInfo_->costChildren.DeleteByContent(handle_);
  costInfo_->costParents.Delete(position);
  return costInfo_->costTable.RemoveDimension(position);
}

void VRK_node::NotifyCostOutcomeAdded(int position) {
  const VRK_intArray& children = GetCostChildren();
  for (int i = 0; i < children.GetSize(); i++) {
    VRK_node* child = network_->GetNode(children[i]);
    if (child == nullptr || child->costInfo_ == nullptr) continue;
    int d = child->costInfo_->costParents.FindPosition(handle_);
    if (d >= 0) VRK_insertTableEntry(child->costInfo_->costTable, d, position);
  }
}

void VRK_node::NotifyCostOutcomeRemoved(int position) {
  const VRK_intArray& children = GetCostChildren();
  for (int i = 0; i < children.GetSize(); i++) {
    VRK_node* child = network_->GetNode(children[i]);
    if (child == nullptr || child->costInfo_ == nullptr) continue;
    int d = child->costInfo_->costParents.FindPosition(handle_);
    if (d >= 0) VRK_removeTableEntry(child->costInfo_->costTable, d, position);
  }
}

void VRK_node::NotifyCostOutcomesReordered(const VRK_intArray& permutation) {
  const VRK_intArray& children = GetCostChildren();
  for (int i = 0; i < children.GetSize(); i++) {
    VRK_node* child = network_->GetNode(children[i]);
    if (child == nullptr || child->costInfo_ == nullptr) continue;
    int d = child->costInfo_->costParents.FindPosition(handle_);
    if (d >= 0) child->costInfo_->costTable.ReorderDimensionEntries(d, permutation);
  }
}

void VRK_node::NotifyCostTypeChanged() {
  if (costInfo_ == nullptr) return;
  const int states = definition_->GetNumberOfOutcomes();
  // Copies: every removal edits the lists.
  const VRK_intArray children(costInfo_->costChildren);
  if (states < 2) {
    // A node without two outcomes can be neither end of a cost arc (the
    // network refuses to add one), and a file holding such an arc would not
    // read back. Each child keeps the costs of this node's first outcome.
    const VRK_intArray parents(costInfo_->costParents);
    for (int i = 0; i < children.GetSize(); i++) network_->RemoveCostArc(handle_, children[i]);
    for (int i = 0; i < parents.GetSize(); i++) network_->RemoveCostArc(parents[i], handle_);
    return;
  }
  for (int i = 0; i < children.GetSize(); i++) {
    VRK_node* child = network_->GetNode(children[i]);
    if (child == nullptr || child->costInfo_ == nullptr) continue;
    int d = child->costInfo_->costParents.FindPosition(handle_);
    VRK_matrix& table = child->costInfo_->costTable;
    if (d < 0 || table.GetSizeOfDimension(d) == states) continue;
    // Leading outcomes keep their costs; outcomes past the old count cost 0.
    long long size = static_cast<long long>(table.GetSize() / table.GetSizeOfDimension(d)) * states;
    if (size > 0x7fffffff || table.ResizeDimension(d, states) != 0)
      network_->RemoveCostArc(handle_, children[i]);
  }
}
