// The nodes whose tables the data say nothing of. The probability of a
// record is a sum over the nodes it leaves hidden, and there the table of
// a hidden node with nothing observed below it sums to 1 whatever it holds:
// no record bears on it, and EM would hand back the table it started from
// (a random or uniform one) as learned. Such a node keeps its own table.
//
// A node is observed when its column holds a value in some record EM reads
// (in any slice, for a plate node). The nodes that bear on the data are the
// observed ones and their ancestors, through ordinary and temporal arcs of
// every order (over every slice, which may count a temporal parent that no
// slice of the data reaches: such a node is learned as before, from what
// EM's passes give it).
#ifndef TARSK_LEARNING_DATA_EM_BEYOND_DATA_H
#define TARSK_LEARNING_DATA_EM_BEYOND_DATA_H

#include <vector>

class VRK_dataset;
class VRK_network;
struct VRK_dataMatch;

// The nodes neither fixed nor bearing on the data, in handle order.
std::vector<int> VRK_emNodesBeyondData(const VRK_dataset& data, VRK_network& network,
                                       const std::vector<VRK_dataMatch>& matches, const std::vector<int>& fixed);

// Says, with code 0 in the network's Logger, that those nodes kept their
// tables and why; nothing for none.
void VRK_emLogNodesBeyondData(VRK_network& network, const std::vector<int>& nodes);

#endif
