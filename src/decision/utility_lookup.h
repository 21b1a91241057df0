// VRK_utilityLookup: the expected utility of a utility node all of whose
// parents are known in every complete scenario of Cooper's solver, read
// from its table instead of computed by a belief update.
//
// In a complete scenario every scenario node holds an outcome and every
// node with evidence holds its own, so such a node's expected (normalised)
// utility is the entry of its table at those outcomes. Left in the working
// copy, its table (one entry per configuration of its parents, as large as
// the scenario table when it depends on every scenario node) would be read
// by every run, each of which answers one cell of it: the solve would cost
// the square of that table. A utility node is a leaf without evidence,
// which tells the other nodes nothing, so the copy does without it.
#ifndef TARSK_DECISION_UTILITY_LOOKUP_H
#define TARSK_DECISION_UTILITY_LOOKUP_H

#include <vector>

#include "foundation/int_array.h"

class VRK_network;

class VRK_utilityLookup {
 public:
  // Takes the table of a utility node of the working copy already turned
  // into a two-outcome chance node (the first outcome's chance is the
  // normalised utility), when each parent is a scenario node or has
  // evidence in the copy; false, taking nothing, otherwise.
  bool Take(VRK_network& copy, int handle, const VRK_intArray& scenarioNodes);
  int Handle() const { return handle_; }
  // The normalised utility at the scenario's outcomes (by scenario position).
  double At(const VRK_intArray& scenarioStates) const;

 private:
  int handle_ = -1;
  // Per parent, in the table's order: its scenario position, or -1 and the
  // outcome its evidence fixes; and the table's stride for it.
  std::vector<int> positions_;
  std::vector<int> fixed_;
  std::vector<long long> strides_;
  std::vector<double> utilities_;  // per row of the parents
};

#endif
