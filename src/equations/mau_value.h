// VRK_mauExpectedUtility: the value of a MAU node, one expected utility per
// configuration of its indexing parents (their dimensions, then a last
// dimension of size 1). The influence-diagram solver fills it with Compute
// after the utility nodes' expected utilities are in place.
#ifndef TARSK_EQUATIONS_MAU_VALUE_H
#define TARSK_EQUATIONS_MAU_VALUE_H

#include "definitions/node_val.h"
#include "foundation/matrix.h"

class VRK_mauExpectedUtility : public VRK_nodeVal {
 public:
  VRK_mauExpectedUtility(VRK_network* network, int handle);
  explicit VRK_mauExpectedUtility(const VRK_savedEvidence& saved);
  VRK_mauExpectedUtility(const VRK_mauExpectedUtility& other, VRK_network* network);
  ~VRK_mauExpectedUtility() override;

  VRK_nodeVal* Clone(VRK_network* network) const override;
  int GetType() const override { return kMauExpectedUtility; }
  // The base clearing, then the table shrinks back to the single item [1].
  void ClearIndexingParents() override;
  const VRK_matrix* GetMatrix() const override { return &table_; }
  VRK_matrix* GetMatrix() override { return &table_; }
  void SaveEvidence(VRK_savedEvidence& saved) const override {}

  // Fills the table from the utility parents' expected utilities and the
  // definition's weights or expressions; leaves the flags alone. Always 0.
  // An item whose inputs cannot be found (a decision parent that is neither
  // indexing nor observed, tables of the wrong shape) becomes NaN.
  int Compute();
  // The utility of one decision configuration (a cell of the expression
  // matrix, or the position of its first weight) from the utility parents'
  // utilities in parent order; the undefined marker when one of them is it.
  double EvaluateCell(const VRK_doubleArray& utilities, int cell) const;
  // For each indexing parent of the parent's value, the coordinate of the
  // same node in coordinates (taken over this value's indexing parents);
  // false when one of them is not an indexing parent here.
  bool GetParentCoordinates(int parent, const VRK_intArray& coordinates, VRK_intArray& out) const;

 private:
  VRK_matrix table_;
};

#endif
