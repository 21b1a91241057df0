// VRK_eqNetSampler: updates a network with equation nodes (and no decision,
// utility or MAU nodes) by forward sampling in topological order: equation
// nodes evaluate their equations from their parents' current values,
// discrete nodes draw from their tables. It lives on the stack for one
// belief update. Nodes whose value is known beforehand (evidence, and
// deterministic equations of such nodes) are computed once; when evidence
// lies below a node that is not known, or has probability 0 given the known
// nodes above it, forward sampling cannot honour it and Prepare declines, so
// that the network runs its Bayesian-network algorithm on the discretized
// equation nodes instead (which refuses evidence of probability 0).
#ifndef TARSK_EQUATIONS_EQ_NET_SAMPLER_H
#define TARSK_EQUATIONS_EQ_NET_SAMPLER_H

#include <cstdint>
#include <vector>

#include "foundation/double_array.h"
#include "foundation/int_array.h"

class VRK_network;
class VRK_progress;

class VRK_eqNetSampler {
 public:
  explicit VRK_eqNetSampler(VRK_network* network);
  ~VRK_eqNetSampler();
  VRK_eqNetSampler(const VRK_eqNetSampler&) = delete;
  VRK_eqNetSampler& operator=(const VRK_eqNetSampler&) = delete;

  // Finds the fixed nodes and their values; false when the network's
  // evidence needs another algorithm.
  bool Prepare();
  // After a Prepare that answered true: 0; -5 when some node got no valid
  // sample (one message per such node); -6 when an equation cannot be
  // solved for its node; -51 when a discrete node has fewer than 2 outcomes.
  int Sample(VRK_progress* progress);

  void SetValue(int handle, double value);
  // The fixed value of a node; false when the node is not fixed.
  bool GetFixedValue(int handle, double& value) const;
  int GetNumberOfFixedValues() const { return fixedValues_.GetSize(); }
  // Whether the evidence of a node whose parents are all fixed has
  // probability 0 given them: a discrete outcome its table's column gives
  // 0, or a number outside the interval of the value a deterministic
  // equation gives. Not for an intervention.
  bool RulesOutItsEvidence(int handle) const;
  // Flat index, in the node's expanded table, of the column its parents'
  // fixed states select.
  int GetColumnIndex(int handle) const;
  // Every equation node gets its fixed value as its single value.
  void CommitFixedValues();
  // Bit set over handles of the node's descendants; computed on first
  // request and kept for the rest of the run.
  const std::vector<uint64_t>& GetDescendants(int handle);

 private:
  struct NodeRecord;
  // Statistics and beliefs from the samples; logged tells whether a node
  // got no valid sample.
  void Finish(std::vector<NodeRecord>& records, bool& logged);

  VRK_network* network_;
  VRK_intArray fixedIndex_;
  VRK_doubleArray fixedValues_;
  std::vector<std::vector<uint64_t>> descendants_;
};

#endif
