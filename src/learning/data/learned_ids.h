// The identifiers a learner gives to what it makes from a data set: the
// nodes it makes of the columns and the outcomes it makes of their states.
// Every learner names them through these, so that a network learned by any
// of them has the same node identifiers and matches the data it came from
// (VRK_dataset::MatchNetwork repairs a column identifier the same way when
// no node bears it as it is).
#ifndef TARSK_LEARNING_DATA_LEARNED_IDS_H
#define TARSK_LEARNING_DATA_LEARNED_IDS_H

#include <string>
#include <vector>

class VRK_dataset;

// One identifier per text, all distinct. A valid identifier stays as it is
// (a second text equal to it takes a suffix); any other text is repaired
// with VRK_makeValidId (fill 'x': "5-12" becomes x5_12, "a/b" a_b, the empty
// text x) and, when that identifier is taken by a valid text of the list or
// an earlier repair, takes the first free suffix _1, _2, ... ("a/b" beside a
// column a_b becomes a_b_1).
std::vector<std::string> VRK_learnedIds(const std::vector<std::string>& texts);

// The identifier of the node a learner makes of each column of the data set.
std::vector<std::string> VRK_learnedNodeIds(const VRK_dataset& data);

// The base a learned identifier may have been numbered from: the identifier
// without a final "_<digits>" (a_b for a_b_1, x for x_12), or the
// identifier itself when it has no such ending.
std::string VRK_learnedIdBase(const std::string& id);

#endif
