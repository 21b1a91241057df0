// VRK_copyFreshness: what a private copy of a network was taken from, so
// that the copy is taken again only when the network has changed since: the
// network's model stamp (VRK_network::GetModelStamp) and its user
// properties, which the stamp does not follow (callers change them through
// a reference) and some of which steer the algorithms (clique limits,
// triangulation). Evidence is not looked at: the owners of such copies
// carry the evidence over at every use.
#ifndef TARSK_DECISION_COPY_FRESHNESS_H
#define TARSK_DECISION_COPY_FRESHNESS_H

#include "foundation/user_properties.h"

class VRK_network;

class VRK_copyFreshness {
 public:
  // Notes the network as it is now: a copy has just been taken.
  void Take(const VRK_network& network);
  // Whether the network is as it was at the last Take (false before any).
  bool IsFresh(const VRK_network& network) const;
  // The next IsFresh answers false.
  void Forget() { taken_ = false; }

 private:
  bool taken_ = false;
  unsigned long long stamp_ = 0;
  VRK_userProperties properties_;
};

#endif
