// Undoing an edit of several of a node's arcs that failed half way.
#ifndef TARSK_NETWORK_PARENTS_PUT_BACK_H
#define TARSK_NETWORK_PARENTS_PUT_BACK_H

class VRK_intArray;
class VRK_network;

// Gives the node the parents it had (`before`, in their order): removes the
// arcs from parents not in the list, adds back the missing ones, then
// restores the order. The steps go through the network as ordinary arc edits,
// so a definition that rewrites itself on an arc edit follows along.
void VRK_putParentsBack(VRK_network& network, int handle, const VRK_intArray& before);

#endif
