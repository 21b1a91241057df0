// VRK_submodelHeader: the identifier, name and comment of a submodel (the
// main submodel's are the network's own). The submodel set looks submodels
// up by identifier through an index of its own; every change of an
// identifier, checked or not, goes through this header, which tells the set
// that holds it, so that the index never answers with a stale identifier.
#ifndef TARSK_NETWORK_SUBMODEL_HEADER_H
#define TARSK_NETWORK_SUBMODEL_HEADER_H

#include "foundation/header.h"

class VRK_submodelSet;

class VRK_submodelHeader : public VRK_header {
 public:
  explicit VRK_submodelHeader(const char* id) : VRK_header(id) {}
  // A copy belongs to no set until a set takes it (Attach).
  VRK_submodelHeader(const VRK_submodelHeader& other) : VRK_header(other) {}
  VRK_submodelHeader& operator=(const VRK_submodelHeader&) = delete;

  int SetId(const char* text) override;
  void SetIdUnchecked(const char* text) override;

  // The set and slot whose index holds this header's identifier.
  void Attach(VRK_submodelSet* set, int slot) {
    set_ = set;
    slot_ = slot;
  }

 private:
  VRK_submodelSet* set_ = nullptr;
  int slot_ = -1;
};

#endif
