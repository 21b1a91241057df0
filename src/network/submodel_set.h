// VRK_submodelSet: the tree of submodels that groups a network's nodes for
// display, as a table of slots addressed by handles with bit 0x8000 set. Slot
// 0 holds the main submodel, whose header is the network's own identifier,
// name and comment. The set also keeps the display defaults of new nodes and
// new submodels.
//
// This holds the main submodel, the defaults and the lookups the network
// needs; creating, moving and deleting submodels and the arc queries for
// drawing are added with the rest of the submodel operations.
#ifndef TARSK_NETWORK_SUBMODEL_SET_H
#define TARSK_NETWORK_SUBMODEL_SET_H

#include <vector>

#include "foundation/header.h"
#include "foundation/screen_info.h"

class VRK_network;

class VRK_submodel {
 public:
  explicit VRK_submodel(const char* id) : header(id) {}
  VRK_header header;
  VRK_screenInfo display;
  // Window of the submodel's own canvas: centre x, centre y, width, height.
  int window[4] = {0, 0, 0, 0};
  int backgroundColor = 0xFFFFFF;
};

class VRK_submodelSet {
 public:
  static constexpr int kMain = 0x8000;

  explicit VRK_submodelSet(VRK_network* network);
  ~VRK_submodelSet();
  VRK_submodelSet(const VRK_submodelSet&) = delete;
  VRK_submodelSet& operator=(const VRK_submodelSet&) = delete;

  VRK_submodel* GetSubmodel(int handle) const;
  bool IsValidHandle(int handle) const;
  int GetParent(int handle) const;
  int FindSubmodel(const char* id) const;
  bool IdExists(const char* id) const;
  int GetSubmodelCount() const;

  VRK_screenInfo& NodeDefaults() { return nodeDefaults_; }
  const VRK_screenInfo& NodeDefaults() const { return nodeDefaults_; }
  VRK_screenInfo& SubmodelDefaults() { return submodelDefaults_; }
  const VRK_screenInfo& SubmodelDefaults() const { return submodelDefaults_; }

 private:
  struct Slot {
    VRK_submodel* submodel;
    int parent;  // slot index of the parent; -8888 for the main, -8889 when free
  };

  VRK_network* network_;
  std::vector<Slot> slots_;
  int growStep_ = 8;
  VRK_screenInfo nodeDefaults_;
  VRK_screenInfo submodelDefaults_;
};

#endif
