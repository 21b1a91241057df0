// VRK_keptValues: every node value of a network as it is now (its flags,
// validity word and, when it is valid, its table), so that a computation
// the caller then refuses can put them back. A diagnosis session updates
// its network's beliefs on the caller's behalf; when the call fails (the
// observations are impossible, a ranking cannot be made), the values the
// caller could read before, and which were stale, are as they were.
//
// Evidence is not kept: the computations that use it leave it alone. Nodes
// must not be added or deleted while the keeper lives.
#ifndef TARSK_DECISION_KEPT_VALUES_H
#define TARSK_DECISION_KEPT_VALUES_H

#include <vector>

#include "definitions/value_state.h"

class VRK_network;

class VRK_keptValues {
 public:
  explicit VRK_keptValues(VRK_network& network);
  VRK_keptValues(const VRK_keptValues&) = delete;
  VRK_keptValues& operator=(const VRK_keptValues&) = delete;

  // Puts every kept value back.
  void Restore();

 private:
  struct Kept {
    int handle;
    VRK_valueState state;  // flags and validity word
    bool hasTable;         // the table below was taken (the value was valid)
    VRK_matrix table;
  };
  VRK_network& network_;
  std::vector<Kept> kept_;
};

#endif
