// VRK_expectedUtility: the value of a utility node: the expected utility for
// every configuration of its indexing parents (their dimensions, then a last
// dimension of size 1), written by the influence-diagram solvers. It takes no
// evidence. The solvers work on utilities normalized to [0, 1]; Rescale maps
// the results back onto the range of the utility table.
#ifndef TARSK_DEFINITIONS_EXPECTED_UTILITY_H
#define TARSK_DEFINITIONS_EXPECTED_UTILITY_H

#include "definitions/node_val.h"
#include "foundation/matrix.h"

class VRK_expectedUtility : public VRK_nodeVal {
 public:
  VRK_expectedUtility(VRK_network* network, int handle);
  explicit VRK_expectedUtility(const VRK_savedEvidence& saved);
  VRK_expectedUtility(const VRK_expectedUtility& other, VRK_network* network);
  ~VRK_expectedUtility() override;

  VRK_nodeVal* Clone(VRK_network* network) const override;
  int GetType() const override { return kExpectedUtility; }
  void ClearIndexingParents() override;
  const VRK_matrix* GetMatrix() const override { return &table_; }
  VRK_matrix* GetMatrix() override { return &table_; }
  void SaveEvidence(VRK_savedEvidence& saved) const override {}

  double GetMinValue() const;
  double GetMaxValue() const;
  // Maps the table linearly from [a, b] (widened to the table's range) onto
  // [c, d]; undefined cells keep their marker.
  int Rescale(double a, double b, double c, double d);

 private:
  VRK_matrix table_;
};

#endif
