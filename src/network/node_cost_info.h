// VRK_nodeCostInfo: the observation-cost data of one node, created on the
// first cost arc or non-zero cost: its cost parents and children (a second
// layer of arcs beside the ordinary ones) and its cost table, one dimension
// per cost parent and a last dimension of size 1.
#ifndef TARSK_NETWORK_NODE_COST_INFO_H
#define TARSK_NETWORK_NODE_COST_INFO_H

#include "foundation/int_array.h"
#include "foundation/matrix.h"

struct VRK_nodeCostInfo {
  VRK_nodeCostInfo();
  VRK_intArray costParents;
  VRK_intArray costChildren;
  VRK_matrix costTable;
};

#endif
