// VRK_dataMatch: the binding of a data-set column to a node, in a time slice
// for the plate nodes of dynamic networks (slice 0 for every plain match).
// After a successful VRK_dataset::MatchNetwork every matched discrete column
// holds outcome indices of its node.
#ifndef TARSK_LEARNING_DATA_DATA_MATCH_H
#define TARSK_LEARNING_DATA_DATA_MATCH_H

struct VRK_dataMatch {
  int node = 0;
  int slice = 0;
  int column = 0;
};

#endif
