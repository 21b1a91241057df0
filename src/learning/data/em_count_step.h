// The expectation step of EM for one evidence set: for every node of the
// inference network, the posterior probability of each configuration of its
// family is added to its count table. Fully observed families are counted
// directly, the others from the relevant sub-networks (single-node pieces
// from their stored table, the others from a junction tree).
#ifndef TARSK_LEARNING_DATA_EM_COUNT_STEP_H
#define TARSK_LEARNING_DATA_EM_COUNT_STEP_H

#include <vector>

#include "inference/expected_counts.h"
#include "network/network.h"

class VRK_matrix;

// Counts of inference node i go to tables[slots[i].slot][slots[i].element].
// 0; -1 when no sub-network list can be built ("EM: the sub-networks of a
// record could not be built: <why>"), -42 when memory runs out building it;
// -42 "EM: inference cannot be performed: <why>" when a junction
// tree cannot be built (the tree's own reason) or memory runs out (what it
// needed and what was left);
// -43 when some node got no counts ("EM: not all counts updated" with the
// relevance option, else "EM: please run with relevance enabled"). Messages
// go to `log`. When `probability` is given it receives the probability of
// the evidence from the same trees (the product of their collected sums and
// of the table entries of observed nodes outside them), or -1 when that
// could not be told.
int VRK_emCountStep(VRK_network& inference, const std::vector<VRK_countTableRef>& slots,
                    std::vector<std::vector<VRK_matrix*>>& tables, bool relevance, VRK_network::Logger* log,
                    double* probability = nullptr);

#endif
