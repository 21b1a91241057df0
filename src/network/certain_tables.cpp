#include "network/certain_tables.h"

#include <algorithm>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"

void VRK_certainTables::Forget(int handle) {
  if (allUnknown_ || handle < 0) return;
  if (static_cast<size_t>(handle) >= state_.size()) state_.resize(static_cast<size_t>(handle) + 1, 0);
  if (state_[static_cast<size_t>(handle)] == kUnknown) return;
  state_[static_cast<size_t>(handle)] = kUnknown;
  unknown_.push_back(handle);
}

void VRK_certainTables::ForgetAll() {
  allUnknown_ = true;
  state_.clear();
  unknown_.clear();
  certain_.clear();
}

// Only nodes that take part in propagation count: it neither gives evidence
// to nor derives evidence from the tables of decision, utility, MAU and
// equation nodes.
bool VRK_certainTables::HoldsCertainEntry(VRK_network& net, int handle) {
  VRK_node* node = net.GetNode(handle);
  if (node == nullptr) return false;
  int type = node->GetType();
  if (type == VRK_nodeDef::kEquation || VRK_nodeDef::IsDecisionType(type) || VRK_nodeDef::IsUtilityType(type))
    return false;
  const VRK_matrix* table = node->GetDefinition()->GetExpandedDefinition();
  if (table == nullptr) return false;
  const double* items = table->GetItems().Items();
  for (int i = 0, n = table->GetSize(); i < n; i++)
    if (items[i] == 0.0 || items[i] == 1.0) return true;
  return false;
}

void VRK_certainTables::Settle(VRK_network& net) {
  if (allUnknown_) {
    allUnknown_ = false;
    state_.assign(static_cast<size_t>(net.GetSlotCount()), 0);
    unknown_.clear();
    certain_.clear();
    for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h))
      if (HoldsCertainEntry(net, h)) {
        state_[static_cast<size_t>(h)] = 1;
        certain_.insert(h);
      }
    return;
  }
  for (int h : unknown_) {
    if (state_[static_cast<size_t>(h)] != kUnknown) continue;
    bool certain = HoldsCertainEntry(net, h);
    state_[static_cast<size_t>(h)] = certain ? 1 : 0;
    if (certain)
      certain_.insert(h);
    else
      certain_.erase(h);
  }
  unknown_.clear();
}

void VRK_certainTables::EvidenceNodesToPropagate(VRK_network& net, std::vector<int>& out) {
  Settle(net);
  size_t first = out.size();
  for (int h : certain_) {
    const VRK_node* node = net.GetNode(h);
    if (node == nullptr) continue;
    if (node->GetValue()->HasEvidence()) out.push_back(h);
    const VRK_intArray& parents = node->Parents();
    for (int i = 0; i < parents.GetSize(); i++) {
      const VRK_node* parent = net.GetNode(parents[i]);
      if (parent != nullptr && parent->GetValue()->HasEvidence()) out.push_back(parents[i]);
    }
  }
  std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
  out.erase(std::unique(out.begin() + static_cast<std::ptrdiff_t>(first), out.end()), out.end());
}
