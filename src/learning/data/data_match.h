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

// A matching worked out but not yet applied: the matches, and for every
// discrete column that matching recodes, its column, the outcome position of
// each of its states and its new state names. The states of a named column
// are its cells 0, 1, ...; those of a column of integer codes are its
// distinct codes, listed in values.
struct VRK_dataMatchPlan {
  struct Recoding {
    int column = 0;
    int node = 0;
    std::vector<int> values;
    std::vector<int> position;
    std::vector<std::string> names;
  };
  std::vector<VRK_dataMatch> matches;
  std::vector<Recoding> recodings;
};

// Logs, as information (code 0) in the network's Logger, each column of
// integer codes that the plan takes to its node's outcomes by their names
// (the code 3 to the outcome x3, wherever that outcome stands), with the
// column, the node and the outcome of each code: the cells then no longer
// hold the codes they were read with.
void VRK_logRecodedCodes(const VRK_dataset& data, const VRK_network& network, const VRK_dataMatchPlan& plan);

// Logs, as a warning with code 0 in the network's Logger, the columns the
// plan leaves unmatched, when there are any (a misspelt identifier), with
// the nodes (but utility nodes) that no column feeds: learning would take
// those as never observed, without a word. Nothing when every column is
// matched: nodes without a column are then hidden on purpose.
void VRK_logUnmatchedColumns(const VRK_dataset& data, const VRK_network& network, const VRK_dataMatchPlan& plan);

// Empty when every match names a live node and an existing column, and no
// column is matched to a node other than the one that bears its identifier
// (a matching holds handles, which name other nodes in another network);
// else which entry does not ("entry 2 of the matching names column 7, but
// the data set has 3 columns"), for the learners that read matches without
// checks.
std::string VRK_badMatchText(const VRK_dataset& data, const VRK_network& network,
                             const std::vector<VRK_dataMatch>& matching);

// Whether a match made earlier still fits: a named discrete column holds
// outcome indices of its node only while its state names are the node's
// outcome identifiers, in order; an outcome added, deleted or renamed since
// the matching changes what the cells mean, and a matching made for another
// network names nodes whose outcomes may differ. False with the reason in
// *why.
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

// The distinct present values of a discrete column over every stored
// record, ascending.
std::vector<int> VRK_distinctValues(const VRK_dataset& data, int column);

// The state names the learners give integer values: each value's decimal
// text, made an outcome identifier as above ("x0", "x12", "x_3").
std::vector<std::string> VRK_integerStateNames(const std::vector<int>& values);

// The outcomes of a node made from a discrete column: its state names made
// identifiers, or, for a column of integer codes (no names), one outcome
// per distinct code, ascending, named as above. Appended to out.
void VRK_columnOutcomeIds(const VRK_dataset& data, int column, VRK_idArray& out);

#endif
