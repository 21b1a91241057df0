// Where the expected family counts of one node go: the count table
// tables[slot][element] of VRK_jointree::CollectExpectedCounts. A count table
// has the dimensions of the node's probability table (one per parent in
// parent order, the node's outcomes last).
#ifndef TARSK_INFERENCE_EXPECTED_COUNTS_H
#define TARSK_INFERENCE_EXPECTED_COUNTS_H

struct VRK_countTableRef {
  int slot = 0;
  int element = 0;
};

#endif
