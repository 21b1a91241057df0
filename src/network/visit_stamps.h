// VRK_visitStamps: a visited-set over node handles that a walk can start
// afresh in constant time. A walk that reaches only a few nodes of a large
// network (the cycle test of a new arc, relevance reasoning in a network
// without evidence) must not pay for clearing a flag on every node first;
// each walk takes a new stamp instead, and a handle counts as visited when
// its entry holds the current stamp.
#ifndef TARSK_NETWORK_VISIT_STAMPS_H
#define TARSK_NETWORK_VISIT_STAMPS_H

#include <vector>

class VRK_visitStamps {
 public:
  // Starts a walk over handles below slotCount: nothing is visited yet.
  void Begin(int slotCount) {
    if (static_cast<int>(stamps_.size()) < slotCount)
      stamps_.resize(static_cast<size_t>(slotCount), 0);
    if (++current_ == 0) {
      // The counter wrapped: old stamps could be taken for the new one.
      for (unsigned& stamp : stamps_) stamp = 0;
      current_ = 1;
    }
  }
  // Whether the handle was seen in the current walk.
  bool Visited(int handle) const {
    return static_cast<size_t>(handle) < stamps_.size() && stamps_[static_cast<size_t>(handle)] == current_;
  }
  // The same for a handle that may lie above the slot count given to Begin
  // (a node added since).
  bool FirstVisitGrowing(int handle) {
    if (static_cast<size_t>(handle) >= stamps_.size()) stamps_.resize(static_cast<size_t>(handle) + 1, 0);
    return FirstVisit(handle);
  }
  // The handle counts as not seen in the current walk again.
  void Unvisit(int handle) {
    if (static_cast<size_t>(handle) < stamps_.size()) stamps_[static_cast<size_t>(handle)] = 0;
  }
  // True the first time a handle is seen in the current walk.
  bool FirstVisit(int handle) {
    unsigned& stamp = stamps_[static_cast<size_t>(handle)];
    if (stamp == current_) return false;
    stamp = current_;
    return true;
  }

 private:
  std::vector<unsigned> stamps_;
  unsigned current_ = 0;
};

#endif
