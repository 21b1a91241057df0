// One entry of a network's list of clique joint probabilities: the handles of
// the clique's nodes and the joint table over them. In the network's own list
// the network owns the table; copies handed out share the pointer.
#ifndef TARSK_NETWORK_CLIQUE_JOINT_H
#define TARSK_NETWORK_CLIQUE_JOINT_H

#include "foundation/int_array.h"

class VRK_matrix;

struct VRK_cliqueJoint {
  VRK_intArray nodes;
  VRK_matrix* table = nullptr;
};

#endif
