// VRK_noisyAdder: the canonical definition that adds up its causes. Each
// parent that is not in its distinguished state contributes its parameter
// row with a positive weight; the node's distribution is the weighted average
// of the contributions and the leak row (function 0), or, in the single-fault
// mode (function 1), the row of the one parent that is active (the leak row
// when none or several are). Row offset + k of a parent's block always
// belongs to the parent's outcome k; the row of the parent's distinguished
// state is fixed, deterministic on the node's distinguished state, and never
// read by the expansion.
#ifndef TARSK_DEFINITIONS_NOISY_ADDER_H
#define TARSK_DEFINITIONS_NOISY_ADDER_H

#include <cfloat>
#include <vector>

#include "definitions/ci_def.h"
#include "foundation/double_array.h"

class VRK_noisyAdder : public VRK_ciDef {
 public:
  static constexpr int kAverage = 0;
  static constexpr int kSingleFault = 1;

  VRK_noisyAdder(VRK_network* network, int handle);
  explicit VRK_noisyAdder(const VRK_conversionData& data);
  VRK_noisyAdder(const VRK_noisyAdder& other, VRK_network* network);
  ~VRK_noisyAdder() override;

  VRK_nodeDef* Clone(VRK_network* network) const override;
  int GetType() const override { return kNoisyAdder; }
  const char* GetTypeName() const override { return "NOISY_ADDER"; }
  int AddParent(int parent) override;
  int RemoveParent(int parent) override;
  int AddParentOutcome(int parent, int position) override;
  int RemoveParentOutcome(int parent, int position) override;
  bool RemovalChangesOtherParentRows(int parent, int position) const override;
  int ChangeOrderOfParentOutcomes(int parent, const VRK_intArray& permutation) override;
  int ChangeOrderOfParents(const VRK_intArray& permutation) override;
  int CopyParameters(VRK_nodeDef& destination) const override;
  int InsertOutcomeInTable(int position) override;
  int RemoveOutcomeFromTable(int position) override;
  int ReorderOutcomesInTable(const VRK_intArray& permutation) override;
  int ResetOutcomesInTable() override;
  int CalculateCpt() override;
  void GetFreeRows(std::vector<int>& rows) const override;
  void FixDistinguishedRows() override;

  // ---- Settings ----------------------------------------------------------
  int GetDistinguishedState() const { return distinguishedState_; }
  const VRK_intArray& GetParentDistinguishedStates() const { return parentStates_; }
  // One weight per parent in parent order, then the leak weight.
  const VRK_doubleArray& GetWeights() const { return weights_; }
  int GetFunction() const { return function_; }
  // -2 for an index outside the node's outcomes.
  int SetDistinguishedState(int state);
  // -2 for a bad position or outcome index.
  int SetParentDistinguishedState(int position, int state);
  // A weight the average can use: a number above 0 and finite (an
  // infinite weight would make every column it enters NaN).
  static bool IsValidWeight(double weight) { return weight > 0 && weight <= DBL_MAX; }
  // -2 for an index above the parent count (which names the leak) or a
  // weight that is not valid.
  int SetParentWeight(int index, double weight);
  // -2 for a code other than kAverage and kSingleFault.
  int SetFunction(int code);

  // The item lies in the fixed row of some parent.
  using VRK_ciDef::IsDistinguishedItem;
  bool IsDistinguishedItem(int index) const;

  // ---- Temporal definitions of plate nodes (-51 without one) ------------
  int GetTemporalFunction(int order, int& code) const;
  int SetTemporalFunction(int order, int code);
  int GetTemporalDistinguishedState(int order) const;
  int SetTemporalDistinguishedState(int order, int state);
  int GetTemporalWeightsAndParentStates(int order, VRK_doubleArray& weights,
                                        VRK_intArray& states) const;
  int SetTemporalWeightsAndParentStates(int order, const VRK_doubleArray& weights,
                                        const VRK_intArray& states);

 private:
  VRK_noisyAdder* FindTemporalAdder(int order) const;
  // The fixed row of the parent at position p, -1 when its distinguished
  // state names no row.
  int FixedRow(int p) const;
  void Average(const VRK_intArray& configuration, const VRK_intArray& offsets, double* out) const;
  void SingleFault(const VRK_intArray& configuration, const VRK_intArray& offsets,
                   double* out) const;

  int distinguishedState_;
  VRK_intArray parentStates_;
  VRK_doubleArray weights_;
  int function_ = kAverage;
};

#endif
