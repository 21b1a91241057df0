// VRK_instanceCounts: per node, one count per row of its expanded table (one
// per configuration of its parents), for networks whose nodes are all CPT or
// truth-table nodes. Until parameter learning is built, counts cannot be
// gathered: Calculate refuses other networks with -51 and answers that the
// service is not available for the rest.
#ifndef TARSK_LEARNING_DATA_INSTANCE_COUNTS_H
#define TARSK_LEARNING_DATA_INSTANCE_COUNTS_H

class VRK_network;

class VRK_instanceCounts {
 public:
  explicit VRK_instanceCounts(VRK_network* network) : network_(network) {}
  int Calculate();
  // The count of a row of a node's table; 0 when none was gathered.
  int GetCount(int handle, int row) const { return 0; }

 private:
  VRK_network* network_;
};

#endif
