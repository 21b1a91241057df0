// What the influence-diagram solvers share besides the candidate rules: the
// definition type of a handle, and scopes that put a network's automatic
// updating and relevance options back on every way out of a solve.
#ifndef TARSK_DECISION_SOLVER_SCOPES_H
#define TARSK_DECISION_SOLVER_SCOPES_H

#include "network/network.h"
#include "network/node.h"

namespace vrk_decision {

// The node's definition type code, -1 for a handle that names no node.
inline int TypeOf(const VRK_network& network, int handle) {
  const VRK_node* node = network.GetNode(handle);
  return node != nullptr ? node->GetType() : -1;
}

// Clears the automatic-updating bit for the life of the scope and sets it
// again when it was set.
class AutoUpdateOff {
 public:
  explicit AutoUpdateOff(VRK_network& network)
      : network_(network), wasOn_((network.GetFlags() & VRK_network::kAutoUpdateOn) != 0) {
    network.SetFlags(network.GetFlags() & ~VRK_network::kAutoUpdateOn);
  }
  ~AutoUpdateOff() {
    if (wasOn_) network_.SetFlags(network_.GetFlags() | VRK_network::kAutoUpdateOn);
  }
  AutoUpdateOff(const AutoUpdateOff&) = delete;
  AutoUpdateOff& operator=(const AutoUpdateOff&) = delete;

 private:
  VRK_network& network_;
  bool wasOn_;
};

// Keeps the relevance options as they are now and puts them back when the
// scope ends (or earlier, through Restore).
class RelevanceOptionsKeeper {
 public:
  explicit RelevanceOptionsKeeper(VRK_network& network)
      : network_(network), saved_(network.GetRelevanceOptions()) {}
  ~RelevanceOptionsKeeper() { Restore(); }
  RelevanceOptionsKeeper(const RelevanceOptionsKeeper&) = delete;
  RelevanceOptionsKeeper& operator=(const RelevanceOptionsKeeper&) = delete;
  void Restore() { network_.SetRelevanceOptions(saved_); }

 private:
  VRK_network& network_;
  int saved_;
};

}  // namespace vrk_decision

#endif
