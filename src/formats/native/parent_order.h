// Putting a node's parents back into the order a file gave them.
//
// Installing the expressions of a multi-attribute utility node makes its
// utility parents exactly the nodes the expressions name, which the engine
// adds in the order of their names. A file lists the parents in the order
// the node had them; the readers restore that order afterwards, so that the
// node reads back as it was written.
#ifndef TARSK_FORMATS_NATIVE_PARENT_ORDER_H
#define TARSK_FORMATS_NATIVE_PARENT_ORDER_H

#include <vector>

class VRK_network;

// The node's parents that occur in order come first, in that order, then
// the others in their present order. 0, or the code with which the network
// refused the permutation (the parents then stay as they were).
int VRK_restoreParentOrder(VRK_network& network, int handle, const std::vector<int>& order);

#endif
