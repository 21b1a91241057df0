// VRK_valueState: what a node value held at one moment, kept so that a change
// the network then refuses can put it back (network/undo_journal.h). A light
// state holds the flags and the validity word only: what validity changes
// and evidence bookkeeping touch. A full state also holds the evidence, the
// table and the virtual evidence, taken before any of those changes.
#ifndef TARSK_DEFINITIONS_VALUE_STATE_H
#define TARSK_DEFINITIONS_VALUE_STATE_H

#include <cstdint>
#include <vector>

#include "definitions/likelihood_pair.h"
#include "foundation/int_array.h"
#include "foundation/matrix.h"

struct VRK_valueState {
  bool full = false;
  int flags = 0;
  uint64_t validity = 0;
  // Full states: the evidence outcome (or number of an equation node), where
  // it came from a number, the table and the likelihoods of virtual evidence.
  int evidence = -1;
  double number = 0.0;
  bool fromNumber = false;
  VRK_matrix table;
  // Set where the value held likelihoods.
  VRK_likelihoodPair likelihoods;
  // The nodes that index the table (an influence diagram's solved values):
  // evidence makes the table one cell per outcome and empties the list, so
  // a refused change must put both back together.
  VRK_intArray indexingParents;
};

#endif
