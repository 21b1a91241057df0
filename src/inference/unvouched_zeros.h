// The zeros of an exact update's doubles answer that stands though nothing
// vouches for it: the underflow ledger found that what the doubles lost
// could reach some answer, and the extended-range tables that would answer
// instead do not fit (wide_propagation.h). The answer is returned as it is,
// with a warning; but an entry that reads 0 there may be a positive
// posterior whose products fell below the smallest double, and 0 means
// impossible. So each posterior entry of a wanted node that reads 0 is
// decided on its own from the zeros of the tables, by the system's one
// check of evidence (VRK_checkPieceEvidence) with the outcome as one more
// finding of its sub-network: an outcome shown possible reads the smallest
// double, 4.9e-324, as every positive posterior below it does; one shown
// impossible keeps its 0. An entry that check cannot decide leaves the
// update without an answer.
#ifndef TARSK_INFERENCE_UNVOUCHED_ZEROS_H
#define TARSK_INFERENCE_UNVOUCHED_ZEROS_H

#include <string>

class VRK_network;

struct VRK_unvouchedZeros {
  // Entries shown possible, which now read the smallest double.
  int raised = 0;
  // Entries shown impossible, which keep their 0.
  int impossible = 0;
  // False where an entry could not be decided: `node` (a handle, -1 where
  // the sub-networks could not even be built) and `outcome` name the first
  // such entry, and `why` says what the check met.
  bool decided = true;
  int node = -1;
  int outcome = -1;
  std::string why;
};

// Decides every wanted posterior entry of the network that reads 0 and
// raises those shown possible to the smallest double. The processor's
// exception flags are left as they were found.
VRK_unvouchedZeros VRK_settleUnvouchedZeros(VRK_network* network);

#endif
