// The memory a network keeps between belief updates (VRK_updateMemory).
#include <new>

#include "inference/update_memory.h"
#include "network/network.h"

VRK_updateMemory* VRK_network::GetUpdateMemory() {
  if (updateMemory_ == nullptr) updateMemory_ = new (std::nothrow) VRK_updateMemory();
  return updateMemory_;
}

// The object stays (a tree of an update under way may still hold a block it
// will give back); only the kept blocks go.
void VRK_network::ReleaseUpdateMemory() {
  if (updateMemory_ != nullptr) updateMemory_->Release();
}
