// VRK_decision: a decision node, a discrete node whose outcomes are the
// choices of the decision maker. It has no table; its parents are
// informational and its value holds the expected utility of each choice.
#ifndef TARSK_DEFINITIONS_DECISION_H
#define TARSK_DEFINITIONS_DECISION_H

#include "definitions/disc_def.h"

class VRK_decision : public VRK_discDef {
 public:
  VRK_decision(VRK_network* network, int handle);
  explicit VRK_decision(const VRK_conversionData& data);
  VRK_decision(const VRK_decision& other, VRK_network* network);
  ~VRK_decision() override;

  VRK_nodeDef* Clone(VRK_network* network) const override;
  VRK_nodeVal* CreateValue() const override;
  VRK_nodeVal* CreateValue(const VRK_savedEvidence& saved) const override;
  int GetType() const override { return kDecision; }
  const char* GetTypeName() const override { return "LIST"; }
  int AddParent(int) override { return 0; }
  int RemoveParent(int) override { return 0; }
  int AddParentOutcome(int, int) override { return 0; }
  int RemoveParentOutcome(int, int) override { return 0; }
  int ChangeOrderOfParentOutcomes(int, const VRK_intArray&) override { return 0; }
  bool RemapsParentOutcomesAtOnce() const override { return true; }
  int RemappedParentTable(int, const VRK_intArray&, VRK_matrix&) const override { return 0; }
  // Removes the node's incoming arcs, then lends the outcomes.
  void FillConversionData(VRK_conversionData& data) override;
  const VRK_matrix* GetDefinitionMatrix() const override { return nullptr; }
  VRK_matrix* GetDefinitionMatrixForChange() override { return nullptr; }
  const char* GetDefaultOutcomePrefix() const override { return "Choice"; }
  int ResetOutcomesInTable() override { return 0; }
};

#endif
