// What the readers of other tools' formats make of a file, which their
// writers write in the first place, so that a file read and written again is
// the same file: a network's identifier beside its nodes' identifiers, and
// the places of nodes that all stand at one place (a file without
// positions), which the Hugin and XMLBIF readers lay out anew.
#ifndef TARSK_FORMATS_OTHER_WRITTEN_AS_READ_H
#define TARSK_FORMATS_OTHER_WRITTEN_AS_READ_H

#include <functional>
#include <string>
#include <utility>
#include <vector>

class VRK_network;

// The identifier a network takes beside its nodes, whose identifiers it may
// not share: id itself, or, where a node holds id, id with "_net" added
// ("_net1", "_net2", ... where nodes hold those too). heldByNode answers
// whether a node holds a text.
std::string VRK_networkIdBesideNodes(const std::string& id,
                                     const std::function<bool(const std::string&)>& heldByNode);

// True for a network of more than one node whose nodes all stand at one
// centre: a file that gives no positions.
bool VRK_allAtOnePlace(const VRK_network& network);

// The centre of every node (by handle, the slots without a node left at
// (0, 0)) as a writer whose reader lays out a file without positions writes
// it: the nodes' own centres, or, where they all stand at one place, the
// places of the automatic layout (with every box of the network's default
// node size), which the reader keeps. The network is not touched.
std::vector<std::pair<int, int>> VRK_writtenCentres(const VRK_network& network);

#endif
