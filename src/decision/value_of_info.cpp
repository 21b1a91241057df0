/*
 * Holds the question a value-of-information computation answers, and afterwards its result. Each
 * handle is stored with the identity its node had when taken, and the two must change together,
 * index by index. The operations that add, remove or select nodes first run DropDeletedNodes and
 * only then check their argument against the lists. Removed observed nodes leave holes, which
 * CloseHoles squeezes out before the list is handed over.
 */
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
  nodeIdentities.clear();
  listedIdentities.clear();
  holes = 0;
  // Forces the next DropDeletedNodes to walk the lists: another network's stamp could equal the
  // one remembered here.
  checked = false;
  indexingNodes.Flush();
  indexingIdentities.clear();
  values.CleanUp();
  network = nullptr;
  decision = -1;
  pointOfView = -1;
  decisionIdentity = pointOfViewIdentity = 0;
}

int VRK_valueOfInfo::SetNetwork(VRK_network* net) {
  if (net == nullptr) return -2;
  // Clear also resets the network pointer, so it has to run before the assignment.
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
  // Taken after the sort, because identities are matched to handles by index.
  decisionIdentities = IdentitiesOf(decisions);
}

void VRK_valueOfInfo::RefreshActions() {
  network->GetDecisionOrder(actions);
  // Cuts what follows the last decision: for chance, decision, chance, decision, chance, end stops
  // at 4 and the final chance node goes.
  int end = actions.GetSize();
  while (end > 0 && !VRK_nodeDef::IsDecisionType(network->GetNode(actions[end - 1])->GetType())) end--;
  if (end > 0) actions.SetSize(end);
  actionIdentities = IdentitiesOf(actions);
}

bool VRK_valueOfInfo::IsLiveNode(int handle) const {
  return network != nullptr && network->IsValidHandle(handle);
}

unsigned long long VRK_valueOfInfo::IdentityOf(int handle) const {
  const VRK_node* node = network != nullptr ? network->GetNode(handle) : nullptr;
  return node != nullptr ? node->GetIdentity() : 0;
}

// Gives one entry per handle, 0 where no node is found, so the indices stay aligned with the list.
std::vector<unsigned long long> VRK_valueOfInfo::IdentitiesOf(const VRK_intArray& list) const {
  std::vector<unsigned long long> out;
  out.reserve(static_cast<size_t>(list.GetSize()));
  for (int i = 0; i < list.GetSize(); i++) out.push_back(IdentityOf(list[i]));
  return out;
}

bool VRK_valueOfInfo::DropDeleted(VRK_intArray& list, std::vector<unsigned long long>& identities) const {
  // An entry without a recorded identity is dropped, as is its list's tail
  // beyond the identities.
  const int size = list.GetSize();
  // Survivors move forward in place and keep their order. kept never passes i, so no unread entry
  // is overwritten: with the second of three nodes deleted, the third moves to index 1 and kept
  // ends at 2.
  int kept = 0;
  for (int i = 0; i < size; i++) {
    size_t at = static_cast<size_t>(i);
    if (at >= identities.size() || identities[at] == 0 || IdentityOf(list[i]) != identities[at]) continue;
    list[kept] = list[i];
    identities[static_cast<size_t>(kept)] = identities[at];
    kept++;
  }
  if (kept == size) return false;
  list.SetSize(kept);
  if (identities.size() > static_cast<size_t>(kept)) identities.resize(static_cast<size_t>(kept));
  return true;
}

void VRK_valueOfInfo::DropDeletedNodes() {
  if (network == nullptr) return;
  const unsigned long long stamp = network->GetModelStamp();
  if (checked && stamp == checkedStamp) return;
  DropDeleted(decisions, decisionIdentities);
  DropDeleted(actions, actionIdentities);
  // The holes go with the deleted nodes: DropDeleted drops every entry
  // without an identity.
  if (DropDeleted(nodes, nodeIdentities)) {
    holes = 0;
    // Survivors may have shifted and the dropped identities are no longer in the list, so the map
    // is rebuilt whole.
    ListPositions();
  }
  if (decision >= 0 && IdentityOf(decision) != decisionIdentity) {
    decision = -1;
    decisionIdentity = 0;
  }
  if (pointOfView >= 0 && IdentityOf(pointOfView) != pointOfViewIdentity) {
    pointOfView = -1;
    pointOfViewIdentity = 0;
  }
  if (DropDeleted(indexingNodes, indexingIdentities)) {
    indexingNodes.Flush();
    indexingIdentities.clear();
    values.CleanUp();
  }
  // Recorded last, so that an exception during the walk makes the next call repeat it.
  checkedStamp = stamp;
  checked = true;
}

void VRK_valueOfInfo::ListPositions() {
  listedIdentities.clear();
  for (size_t i = 0; i < nodeIdentities.size(); i++)
    if (nodeIdentities[i] != 0) listedIdentities[nodeIdentities[i]] = static_cast<int>(i);
}

void VRK_valueOfInfo::CloseHoles() {
  if (holes == 0) return;
  int kept = 0;
  for (int i = 0; i < nodes.GetSize(); i++) {
    const size_t at = static_cast<size_t>(i);
    if (nodeIdentities[at] == 0) continue;
    // Only positions need updating in the map, since RemoveNode has already erased the removed
    // identities.
    nodes[kept] = nodes[i];
    nodeIdentities[static_cast<size_t>(kept)] = nodeIdentities[at];
    listedIdentities[nodeIdentities[at]] = kept;
    kept++;
  }
  nodes.SetSize(kept);
  nodeIdentities.resize(static_cast<size_t>(kept));
  holes = 0;
}

const VRK_intArray& VRK_valueOfInfo::GetNodes() {
  // This closes holes but does not look for nodes deleted from the network; DropDeletedNodes does
  // that.
  CloseHoles();
  return nodes;
}

int VRK_valueOfInfo::AddNode(int handle) {
  DropDeletedNodes();
  if (!IsLiveNode(handle)) return -2;
  const unsigned long long identity = IdentityOf(handle);
  if (listedIdentities.count(identity) > 0) return -2;
  // Counts holes too, because the map stores indices into the list as it stands.
  const int position = nodes.GetSize();
  listedIdentities.emplace(identity, position);
  // The map, the identities and the handles must agree, so a failed append undoes the steps before
  // it and passes the exception on.
  try {
    nodeIdentities.push_back(identity);
    try {
      nodes.Add(handle);
    } catch (...) {
      nodeIdentities.pop_back();
      throw;
    }
  } catch (...) {
    listedIdentities.erase(identity);
    throw;
  }
  return 0;
}

int VRK_valueOfInfo::RemoveNode(int handle) {
  DropDeletedNodes();
  if (!IsLiveNode(handle)) return -2;
  auto listed = listedIdentities.find(IdentityOf(handle));
  if (listed == listedIdentities.end()) return -2;
  // Read before the erase, which invalidates the iterator.
  const size_t position = static_cast<size_t>(listed->second);
  listedIdentities.erase(listed);
  nodes[static_cast<int>(position)] = -1;
  nodeIdentities[position] = 0;
  // With five nodes listed, the first two removals only leave holes; the third gives 6 > 5 and
  // shrinks the list to two.
  holes++;
  // The list, holes and all, stays within twice the nodes it holds.
  if (2 * holes > nodes.GetSize()) CloseHoles();
  return 0;
}

// The point of view must stay at or before the decision in the decision
// order; a node outside the actions has no position there.
int VRK_valueOfInfo::SetDecision(int handle) {
  DropDeletedNodes();
  if (!IsLiveNode(handle) || decisions.GetSize() == 0 || decisions.FindPosition(handle) < 0) return -2;
  // Without a live point of view the decision becomes its own, which always meets the order check
  // below.
  if (!IsLiveNode(pointOfView)) {
    pointOfView = handle;
    pointOfViewIdentity = IdentityOf(handle);
  }
  // With the point of view at index 1 of the actions, a decision at 0 is refused and one at 2
  // accepted.
  int view = actions.FindPosition(pointOfView);
  if (actions.GetSize() != 0 && view >= 0) {
    int position = actions.FindPosition(handle);
    if (position < 0 || position < view) return -2;
  }
  decision = handle;
  decisionIdentity = IdentityOf(handle);
  return 0;
}

int VRK_valueOfInfo::SetPointOfView(int handle) {
  DropDeletedNodes();
  if (!IsLiveNode(handle) || actions.GetSize() == 0 || actions.FindPosition(handle) < 0) return -2;
  if (!IsLiveNode(decision)) {
    decision = handle;
    decisionIdentity = IdentityOf(handle);
  }
  // Equal positions pass, so a decision can be its own point of view. A decision absent from the
  // actions gives -1 and the call is refused.
  int position = actions.FindPosition(decision);
  if (position < 0 || position < actions.FindPosition(handle)) return -2;
  pointOfView = handle;
  pointOfViewIdentity = IdentityOf(handle);
  return 0;
}

void VRK_valueOfInfo::SetResult(const VRK_intArray& indexing, const VRK_matrix& table) {
  indexingNodes = indexing;
  // Identities are read now, so the handles must still name the nodes the table was computed for.
  indexingIdentities = IdentitiesOf(indexing);
  values = table;
}
