#include "network/submodel_set.h"

#include <cstring>

namespace {

const int kMainParent = -8888;

int SlotOf(int handle) { return handle & ~VRK_submodelSet::kMain; }

}  // namespace

VRK_submodelSet::VRK_submodelSet(VRK_network* network) : network_(network) {
  VRK_submodel* main = new VRK_submodel("Sub0");
  slots_.push_back({main, kMainParent});
  VRK_screenInfo& display = main->display;
  display.width = 76;
  display.height = 36;
  display.color = 0xF7F6E5;
  display.selColor = 0xBBBBBB;
  display.font = 1;
  display.fontColor = 0;
  display.borderThickness = 3;
  display.borderColor = 0xBB0000;
  main->backgroundColor = 0xFFFFFF;
  submodelDefaults_ = display;
  nodeDefaults_.width = 76;
  nodeDefaults_.height = 36;
  nodeDefaults_.color = 0xF7F6E5;
  nodeDefaults_.selColor = 0xBBBBBB;
  nodeDefaults_.font = 1;
  nodeDefaults_.fontColor = 0;
  nodeDefaults_.borderThickness = 1;
  nodeDefaults_.borderColor = 0xBB0000;
}

VRK_submodelSet::~VRK_submodelSet() {
  for (Slot& slot : slots_) delete slot.submodel;
}

VRK_submodel* VRK_submodelSet::GetSubmodel(int handle) const {
  if (handle < 0) return nullptr;
  int slot = SlotOf(handle);
  if (slot >= static_cast<int>(slots_.size())) return nullptr;
  return slots_[slot].submodel;
}

bool VRK_submodelSet::IsValidHandle(int handle) const { return GetSubmodel(handle) != nullptr; }

int VRK_submodelSet::GetParent(int handle) const {
  if (!IsValidHandle(handle)) return -2;
  int parent = slots_[SlotOf(handle)].parent;
  return parent == kMainParent ? kMainParent : (parent | kMain);
}

int VRK_submodelSet::FindSubmodel(const char* id) const {
  if (id == nullptr) return -2;
  for (size_t i = 0; i < slots_.size(); i++) {
    const VRK_submodel* s = slots_[i].submodel;
    if (s != nullptr && s->header.GetId() != nullptr && std::strcmp(s->header.GetId(), id) == 0)
      return static_cast<int>(i) | kMain;
  }
  return -2;
}

bool VRK_submodelSet::IdExists(const char* id) const { return FindSubmodel(id) >= 0; }

int VRK_submodelSet::GetSubmodelCount() const {
  int count = 0;
  for (const Slot& slot : slots_)
    if (slot.submodel != nullptr) count++;
  return count;
}
