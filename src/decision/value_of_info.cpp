#include "decision/value_of_info.h"

#include "definitions/node_def.h"
#include "network/network.h"
#include "network/node.h"

VRK_valueOfInfo::VRK_valueOfInfo(VRK_network* net) : network(net) {
  if (network != nullptr) Refresh();
}

VRK_valueOfInfo::~VRK_valueOfInfo() { Clear(); }

void VRK_valueOfInfo::Clear() {
  nodes.Flush();
  indexingNodes.Flush();
  values.CleanUp();
  network = nullptr;
  decision = -1;
  pointOfView = -1;
}

int VRK_valueOfInfo::SetNetwork(VRK_network* net) {
  if (net == nullptr) return -2;
  Clear();
  network = net;
  return Refresh();
}

int VRK_valueOfInfo::Refresh() {
  if (network == nullptr) return -2;
  RefreshDecisions();
  RefreshActions();
  return 0;
}

void VRK_valueOfInfo::RefreshDecisions() {
  decisions.Flush();
  for (int h = network->GetFirstNode(); h >= 0; h = network->GetNextNode(h))
    if (VRK_nodeDef::IsDecisionType(network->GetNode(h)->GetType())) decisions.Add(h);
  network->SortByDecisionOrder(decisions);
}

void VRK_valueOfInfo::RefreshActions() {
  network->GetDecisionOrder(actions);
  int end = actions.GetSize();
  while (end > 0 && !VRK_nodeDef::IsDecisionType(network->GetNode(actions[end - 1])->GetType())) end--;
  if (end > 0) actions.SetSize(end);
}

bool VRK_valueOfInfo::IsLiveNode(int handle) const {
  return network != nullptr && network->IsValidHandle(handle);
}

int VRK_valueOfInfo::AddNode(int handle) {
  if (!IsLiveNode(handle) || nodes.FindPosition(handle) >= 0) return -2;
  nodes.Add(handle);
  return 0;
}

int VRK_valueOfInfo::RemoveNode(int handle) {
  int position = nodes.FindPosition(handle);
  if (position < 0) return -2;
  nodes.Delete(position);
  return 0;
}

// The point of view must stay at or before the decision in the decision
// order; a node outside the actions has no position there.
int VRK_valueOfInfo::SetDecision(int handle) {
  if (!IsLiveNode(handle) || decisions.GetSize() == 0 || decisions.FindPosition(handle) < 0) return -2;
  if (!IsLiveNode(pointOfView)) pointOfView = handle;
  int view = actions.FindPosition(pointOfView);
  if (actions.GetSize() == 0 || view < 0) {
    decision = handle;
    return 0;
  }
  int position = actions.FindPosition(handle);
  if (position < 0 || position < view) return -2;
  decision = handle;
  return 0;
}

int VRK_valueOfInfo::SetPointOfView(int handle) {
  if (!IsLiveNode(handle) || actions.GetSize() == 0 || actions.FindPosition(handle) < 0) return -2;
  if (!IsLiveNode(decision)) decision = handle;
  int position = actions.FindPosition(decision);
  if (position < 0 || position < actions.FindPosition(handle)) return -2;
  pointOfView = handle;
  return 0;
}

void VRK_valueOfInfo::SetResult(const VRK_intArray& indexing, const VRK_matrix& table) {
  indexingNodes = indexing;
  values = table;
}
