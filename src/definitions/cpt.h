// VRK_cpt: the conditional probability table of an ordinary discrete chance
// node: one distribution over the node's outcomes per configuration of its
// parents (one dimension per parent in parent order, the outcomes last and
// fastest). The table follows every structural edit the network reports.
#ifndef TARSK_DEFINITIONS_CPT_H
#define TARSK_DEFINITIONS_CPT_H

#include "definitions/disc_def.h"
#include "foundation/matrix.h"

class VRK_cpt : public VRK_discDef {
 public:
  VRK_cpt(VRK_network* network, int handle);
  explicit VRK_cpt(const VRK_conversionData& data);
  VRK_cpt(const VRK_cpt& other, VRK_network* network);
  ~VRK_cpt() override;

  VRK_nodeDef* Clone(VRK_network* network) const override;
  int GetType() const override { return kCpt; }
  const char* GetTypeName() const override { return "CPT"; }
  int AddParent(int parent) override;
  int RemoveParent(int parent) override;
  int AddParentOutcome(int parent, int position) override;
  int RemoveParentOutcome(int parent, int position) override;
  int ChangeOrderOfParentOutcomes(int parent, const VRK_intArray& permutation) override;
  int ChangeOrderOfParents(const VRK_intArray& permutation) override;
  int MakeUniform() override;
  int Randomize(VRK_randGen& generator) override;
  void FillConversionData(VRK_conversionData& data) override;
  const VRK_matrix* GetDefinitionMatrix() const override { return &table_; }
  VRK_matrix* GetDefinitionMatrixForChange() override { return &table_; }
  int InsertOutcomeInTable(int position) override;
  int RemoveOutcomeFromTable(int position) override;
  int ReorderOutcomesInTable(const VRK_intArray& permutation) override;
  int ResetOutcomesInTable() override;
  // New outcomes get columns of 0 (InsertOutcomeInTable); rows of a new
  // parent outcome are uniform (AddParentOutcome normalizes the table).
  bool RemapsOutcomesInTableAtOnce() const override { return true; }
  int RemappedOutcomeTable(const VRK_intArray& from, VRK_matrix& table) const override;
  bool RemapsParentOutcomesAtOnce() const override { return true; }
  int RemappedParentTable(int parent, const VRK_intArray& from, VRK_matrix& table) const override;
  void TakeRemappedTable(VRK_matrix& table) override { table_.Swap(table); }

  // Deterministic rows: one outcome index (or identifier) per row.
  int SetResultingStates(const VRK_intArray& states);
  int SetResultingStatesByName(const VRK_stringArray& names);
  int GetResultingStates(VRK_intArray& out) const;
  int GetResultingStatesByName(VRK_stringArray& out) const;

  // The temporal definitions of a plate node, by order.
  const VRK_matrix* GetTemporalDefinition(int order) const;
  int SetTemporalProbabilities(int order, const VRK_matrix& table);
  int SetTemporalProbabilities(int order, const VRK_doubleArray& items);
  int GetTemporalResultingStates(int order, VRK_intArray& out) const;
  int SetTemporalResultingStates(int order, const VRK_intArray& states);

 protected:
  VRK_matrix& Table() { return table_; }
  const VRK_matrix& Table() const { return table_; }

 private:
  VRK_cpt* FindTemporalCpt(int order) const;

  VRK_matrix table_;
};

#endif
