// EM by brute force, for tests: each record's expected family counts summed
// over every configuration of a small network of discrete CPT nodes, the
// tables re-estimated as EM's documentation says (start x equivalent sample
// size + counts, a column of no weight keeping its start), batch passes
// stopped by the documented rule, or online steps after each record;
// complete records with nothing fixed are counted in one pass instead, as
// EM's documentation says of complete data. A node with no value in the
// records and none below it keeps the network's own table.
#ifndef TARSK_TESTS_SUPPORT_EM_ORACLE_H
#define TARSK_TESTS_SUPPORT_EM_ORACLE_H

#include <vector>

#include "network/network.h"

namespace tarsk_test {

struct EmOracleOptions {
  double ess = 0;
  std::vector<int> fixed;  // handles whose tables stay
  bool uniformStart = false;
  bool online = false;  // one pass, a step after each record
  float learningRate = 0.6f;
  int updateDelay = 1;
};

struct EmOracleResult {
  // The first record impossible under the tables of its pass (-1: none),
  // and that pass (1 the start; online: 1 for the first record, else 0).
  int impossibleRecord = -1;
  int impossiblePass = 0;
  // Per handle, the learned table (empty for free slots).
  std::vector<std::vector<double>> tables;
  double score = 0;  // batch: the log-likelihood of the last pass
  int passes = 0;
  // A pass's ratio of log-likelihoods lay so near the stopping bound that
  // rounding could stop either side of it.
  bool nearBound = false;
};

// records[r][h]: the observed outcome of handle h in record r, -1 missing.
// The network's nodes must be CPT nodes; its tables are the start (or the
// uniform one) and are not changed.
EmOracleResult EnumerationEm(VRK_network& network, const std::vector<std::vector<int>>& records,
                             const EmOracleOptions& options);

}  // namespace tarsk_test

#endif
