// VRK_dataMatch: the binding of a data-set column to a node, in a time slice
// for the plate nodes of dynamic networks (slice 0 for every plain match).
// After a successful VRK_dataset::MatchNetwork every matched discrete column
// holds outcome indices of its node.
#ifndef TARSK_LEARNING_DATA_DATA_MATCH_H
#define TARSK_LEARNING_DATA_DATA_MATCH_H

#include <string>
#include <vector>

class VRK_dataset;
class VRK_idArray;
class VRK_network;

struct VRK_dataMatch {
  int node = 0;
  int slice = 0;
  int column = 0;
};

// Whether a match made earlier still fits: a named discrete column holds
// outcome indices of its node only while its state names are the node's
// outcome identifiers, in order; an outcome added, deleted or renamed since
// the matching changes what the cells mean. False with the reason in *why.
// (A column without names, or a continuous one, fits as far as this test
// can tell.)
bool VRK_matchStillFits(const VRK_dataset& data, const VRK_network& network, const VRK_dataMatch& match,
                        std::string* why);

// Outcome identifiers for state names, one per name in order, valid and
// distinct: a valid name stays (its first occurrence); another is repaired
// ("x" in front of a leading digit or sign, other bytes to '_') and numbered
// when it collides, as is a repeated valid name. Appended to out in time
// linear in the names (a column may have tens of thousands of states).
void VRK_makeOutcomeIds(const std::vector<std::string>& names, VRK_idArray& out);

#endif
