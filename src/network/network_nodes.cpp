// Adding and deleting nodes.
#include <cstring>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "dynamic/dbn_impl.h"
#include "foundation/identifiers.h"
#include "network/case_library.h"
#include "network/network.h"
#include "network/node.h"
#include "network/update_scope.h"

int VRK_network::ChooseHandle(int typeCode, const char* id) {
  if (allocator_ != nullptr) {
    int handle = allocator_->AllocateHandle(this, typeCode, id);
    if (handle < 0) return handle;
    if (handle >= GetSlotCount()) slots_.resize(static_cast<size_t>(handle) * 2 + 2, nullptr);
    // A hook that names an occupied slot would make us lose a node.
    if (slots_[handle] != nullptr) return -2;
    return handle;
  }
  if (liveNodes_ == GetSlotCount()) {
    slots_.push_back(nullptr);
    return GetSlotCount() - 1;
  }
  // The lowest empty slot; none lies below firstFree_.
  for (int h = firstFree_; h < GetSlotCount(); h++)
    if (slots_[h] == nullptr) return firstFree_ = h;
  for (int h = 0; h < firstFree_ && h < GetSlotCount(); h++)
    if (slots_[h] == nullptr) return firstFree_ = h;
  return -2;
}

int VRK_network::AddNode(int typeCode, const char* id) {
  if (!VRK_nodeDef::IsValidType(typeCode))
    return logger_->ErrorF(-51, "Cannot add node: %d is no node type (the types are %s)", typeCode,
                           VRK_nodeDef::TypeListText());
  std::string generated;
  if (id == nullptr || (id[0] != '@' && !VRK_isValidId(id))) {
    GenerateNodeId(generated, -1);
    id = generated.c_str();
  } else if (id[0] != '@' && !(readFlags_ & kNoIdTest) && IdExists(id, -1)) {
    const char* user = FindNode(id) >= 0 ? "another node"
                       : Header().GetId() != nullptr && std::strcmp(Header().GetId(), id) == 0
                           ? "the network"
                           : "a submodel";
    return logger_->ErrorF(-2, "Cannot add node '%s': the identifier is already used by %s", id, user);
  }
  // The walks owed may name a node deleted since they were noted, whose
  // slot the new node may take: they are done first.
  if (pending_.nodesDeleted) SettleRelevance();
  InvalidatePartialOrder();
  int handle = ChooseHandle(typeCode, id);
  if (handle < 0) return handle;
  VRK_node* node = new VRK_node(typeCode, handle, id, this);
  if (node->GetDefinition() == nullptr) {
    delete node;
    return -51;
  }
  slots_[handle] = node;
  liveNodes_++;
  IndexNode(handle);
  TableMayChange(handle);
  NoteNodeType(-1, typeCode);
  return handle;
}

int VRK_network::DeleteNode(int handle) {
  VRK_node* node = GetNode(handle);
  if (node == nullptr) return -2;
  // The arcs go one by one below, each removal noted for the walks owed
  // when that stays exact (pending_relevance.h); otherwise the walks owed
  // are done first, and each removal is walked at once. A node with a
  // temporal type may be the last that makes the network dynamic, and walks
  // owed from it need its temporal arcs: they too are done while the network
  // is as it was.
  if (!CanDeferRelevance(kOnArcRemoved) || IsInfluenceDiagramCached() ||
      node->GetTemporalType() != VRK_node::kContemporal)
    SettleRelevance();
  // Its temporal arcs go with it, without a removal of their own: what they
  // connected is reached from their other ends.
  std::vector<int> temporalEnds;
  VisitTemporalNeighbours(handle, [&](int end) {
    if (end != handle) temporalEnds.push_back(end);
  });
  // With automatic updating, the update runs once the node is gone, not after
  // each of its arcs: an influence-diagram solve in between may add arcs
  // (the assumed order of decisions), also to this node.
  VRK_updateScope scope(this, true);
  InvalidatePartialOrder();
  if (dbn_ != nullptr) dbn_->OnNodeDeleted(handle);
  int childCount = node->Children().GetSize();
  for (int i = 0; i < childCount && node->Children().GetSize() > 0; i++)
    RemoveArc(handle, node->Children()[0], 0);
  int parentCount = node->Parents().GetSize();
  for (int i = 0; i < parentCount && node->Parents().GetSize() > 0; i++)
    RemoveArc(node->Parents()[0], handle, 0);
  VRK_intArray costChildren(node->GetCostChildren());
  for (int i = 0; i < costChildren.GetSize(); i++) RemoveCostArc(handle, costChildren[i]);
  VRK_intArray costParents(node->GetCostParents());
  for (int i = 0; i < costParents.GetSize(); i++) RemoveCostArc(costParents[i], handle);
  if (node->IsTarget()) targetCount_--;
  DropValuesIndexedBy(handle);
  NoteNodeType(node->GetType(), -1);
  if (node->GetTemporalType() != VRK_node::kContemporal) dynamic_ = -1;
  UnindexNode(handle);
  ValueGoing(node->GetValue());
  delete node;
  slots_[handle] = nullptr;
  liveNodes_--;
  TableMayChange(handle);
  // Removing the arcs above may have computed the order again, with this node.
  InvalidatePartialOrder();
  if (handle < firstFree_) firstFree_ = handle;
  for (int end : temporalEnds) RelevanceOnTemporalChange(end);
  if (pending_.Any()) pending_.nodesDeleted = true;
  cases_->OnNodeDeleted(handle);
  return 0;
}

int VRK_network::DeleteAllNodes() {
  for (int h = GetSlotCount() - 1; h >= 0; h--)
    if (slots_[h] != nullptr) DeleteNode(h);
  return 0;
}
