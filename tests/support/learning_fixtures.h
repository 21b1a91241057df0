// A small learning problem for tests: A -> B, both binary CPT nodes with
// uniform tables, and complete records given as (a, b) pairs, matched to the
// nodes.
#ifndef TARSK_TESTS_SUPPORT_LEARNING_FIXTURES_H
#define TARSK_TESTS_SUPPORT_LEARNING_FIXTURES_H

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

}  // namespace tarsk_test

#endif
