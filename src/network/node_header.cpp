#include "network/node_header.h"

#include "network/network.h"
#include "network/node.h"

VRK_nodeHeader::VRK_nodeHeader(VRK_node* owner, const char* id) : VRK_header(id), owner_(owner) {}

VRK_nodeHeader::VRK_nodeHeader(const VRK_nodeHeader& source, VRK_node* owner, int copyFlags)
    : VRK_header(source),
      owner_(owner),
      screen_(source.screen_),
      properties_(source.properties_) {
  if (!(copyFlags & 1)) documentation_ = source.documentation_;
}

VRK_nodeHeader::~VRK_nodeHeader() = default;

int VRK_nodeHeader::SetId(const char* id) {
  // The owner's network refuses invalid and duplicate identifiers and tells
  // the definitions that refer to the node.
  VRK_network* network = owner_->GetNetwork();
  int status = network->SetNodeId(owner_->GetHandle(), GetId(), id);
  if (status != 0) return status;
  // The network's identifier index follows every stored identifier.
  network->NodeIdChanging(owner_->GetHandle(), GetId(), id);
  try {
    SetIdUnchecked(id);
  } catch (...) {
    network->NodeIdChanging(owner_->GetHandle(), id, GetId());
    throw;
  }
  return 0;
}
