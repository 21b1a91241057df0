// Compares two networks section by section, the way a network saved as a
// native XML document and read back must match its original: settings,
// properties, user functions, every node (matched by identifier, not handle)
// with its definition, outcomes, attributes and layout, temporal arcs and
// their tables order by order, the slice count, observation costs,
// the network's own layout, saved cases and submodels (matched by
// identifier) with their windows and text boxes. Numbers must be equal bit for bit (NaN equals NaN).
//
// Unlike ExpectSameNetworks (network_compare.h) it takes an absent text and
// an empty one as equal, as the document does, compares the settings, user
// functions and saved cases too, and returns the differences as lines.
#ifndef TARSK_TESTS_SUPPORT_NETWORK_DIFF_H
#define TARSK_TESTS_SUPPORT_NETWORK_DIFF_H

#include <string>
#include <vector>

class VRK_network;

namespace tarsk_test {

// One line per difference, each starting with its section ("settings:",
// "properties:", "functions:", "dynamic:", "node <id>:", "costs <id>:", "cases <name>:",
// "submodel <id>:", "layout:"); empty
// when the networks match.
std::vector<std::string> NetworkDifferences(VRK_network& a, VRK_network& b);

}  // namespace tarsk_test

#endif
