// Names that the writers of other formats put in place of identifiers.
// Formats that refer to nodes by name (XMLBIF) or that need a unique
// printable word per node must never write two nodes under one name or a
// node without one, or the file would not read back.
#ifndef TARSK_FORMATS_OTHER_OTHER_FORMAT_NAMES_H
#define TARSK_FORMATS_OTHER_OTHER_FORMAT_NAMES_H

#include <string>
#include <vector>

class VRK_network;

// For every slot of the network (indexed by handle; empty for free slots) the
// node's name, or its identifier when the name is empty or was already given
// to a node of a smaller handle; a clash left after that gets "_<n>".
std::vector<std::string> VRK_uniqueNodeNames(const VRK_network& network);

#endif
