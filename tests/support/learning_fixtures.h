// Learning problems for tests: A -> B, both binary CPT nodes with uniform
// tables, and complete records given as (a, b) pairs, matched to the nodes;
// records given by node handle, as a data set matched to the nodes; a
// dynamic network whose anchor feeds a plate node of order 2; and a check
// that a network's tables hold distributions.
#ifndef TARSK_TESTS_SUPPORT_LEARNING_FIXTURES_H
#define TARSK_TESTS_SUPPORT_LEARNING_FIXTURES_H

#include <string>
#include <utility>
#include <vector>

#include "learning/data/data_match.h"
#include "learning/data/dataset.h"
#include "network/network.h"

namespace tarsk_test {

struct TwoNodeRecords {
  // Columns "A", "B", or "B", "A" when `reversed` (so that matching, not the
  // column order, decides which column feeds which node).
  TwoNodeRecords(const std::vector<std::pair<int, int>>& rows, bool reversed = false);
  VRK_network net;
  int a, b;
  VRK_dataset data;
  std::vector<VRK_dataMatch> matches;
};

// One column per node of the network, in handle order and named after it,
// matched to it by hand; records[r][h] is the outcome of handle h in record
// r, -1 for a missing cell.
struct HandleRecords {
  HandleRecords(VRK_network& net, const std::vector<std::vector<int>>& records);
  VRK_dataset data;
  std::vector<VRK_dataMatch> matches;
};

// A (anchor) -> X (plate) over three slices, X with a self-arc of order 2
// only; both binary CPT nodes with uniform tables. The unrolling gives
// slice 1 X's own table without the anchor's arc, so the rows that slice
// counts in are not those of the record's anchor. Fails the calling test
// (fatally) if the engine refuses a step.
void BuildAnchoredOrderTwoPlate(VRK_network& net, int& a, int& x);

// Empty when every row of every node's table (temporal ones too) holds a
// distribution: finite entries in [0, 1] summing to 1 within 1e-9; else
// the first row that does not, named.
std::string FirstRowNotADistribution(VRK_network& net);

}  // namespace tarsk_test

#endif
