// VRK_utility: the table of a utility node, one utility per configuration of
// its parents (one dimension per parent and a last dimension of size 1). A
// utility node has no outcomes. The undefined-value marker 2^-1021 marks a
// cell without a utility.
#ifndef TARSK_DEFINITIONS_UTILITY_H
#define TARSK_DEFINITIONS_UTILITY_H

#include "definitions/node_def.h"
#include "foundation/matrix.h"

class VRK_utility : public VRK_nodeDef {
 public:
  VRK_utility(VRK_network* network, int handle);
  explicit VRK_utility(const VRK_conversionData& data);
  VRK_utility(const VRK_utility& other, VRK_network* network);
  ~VRK_utility() override;

  VRK_nodeDef* Clone(VRK_network* network) const override;
  VRK_nodeVal* CreateValue() const override;
  VRK_nodeVal* CreateValue(const VRK_savedEvidence& saved) const override;
  int GetType() const override { return kUtility; }
  const char* GetTypeName() const override { return "TABLE"; }
  int AddParent(int parent) override;
  int RemoveParent(int parent) override;
  int AddParentOutcome(int parent, int position) override;
  int RemoveParentOutcome(int parent, int position) override;
  int ChangeOrderOfParentOutcomes(int parent, const VRK_intArray& permutation) override;
  int ChangeOrderOfParents(const VRK_intArray& permutation) override;
  int IsParentRelevant(int position, bool& relevant, double epsilon) override;
  int MakeUniform() override;
  int Randomize(VRK_randGen& generator) override;
  // Maps the utilities onto a two-outcome chance table.
  void FillConversionData(VRK_conversionData& data) override;
  const VRK_matrix* GetDefinitionMatrix() const override { return &table_; }
  VRK_matrix* GetDefinitionMatrixForChange() override { return &table_; }

  double GetMinUtility() const;
  double GetMaxUtility() const;
  // Rescales the utilities onto [0, 1]; undefined cells stay undefined.
  int NormalizeUtilities();

 private:
  VRK_matrix table_;
};

#endif
