// VRK_noisyMAX: the canonical definition in which every parent acts as an
// independent cause and a leak stands for the causes not modelled. The node
// takes the dominant outcome any cause produces: a lower outcome index
// dominates a higher one, and the last outcome is the absent state.
//
// Each parent has a strength order, a permutation of its outcomes: position
// j of the order names the parent outcome whose parameters are in row
// offset + j of its block. The last position is the parent's distinguished
// state; its row is fixed at 0, ..., 0, 1 (it causes nothing). Free rows hold
// the leak-free distribution of the node when that parent outcome is the
// only cause at work; the leak row is the distribution when every parent is
// in its distinguished state.
#ifndef TARSK_DEFINITIONS_NOISY_MAX_H
#define TARSK_DEFINITIONS_NOISY_MAX_H

#include <vector>

#include "definitions/ci_def.h"

class VRK_noisyMAX : public VRK_ciDef {
 public:
  VRK_noisyMAX(VRK_network* network, int handle);
  VRK_noisyMAX(const VRK_noisyMAX& other, VRK_network* network);
  // Used when a node's type changes to noisy-MAX: the parameters are fitted
  // to the old definition's table when the record carries one.
  explicit VRK_noisyMAX(const VRK_conversionData& data);
  ~VRK_noisyMAX() override;

  VRK_nodeDef* Clone(VRK_network* network) const override;
  int GetType() const override { return kNoisyMax; }
  const char* GetTypeName() const override { return "NOISY_MAX"; }
  int AddParent(int parent) override;
  int RemoveParent(int parent) override;
  int AddParentOutcome(int parent, int position) override;
  int RemoveParentOutcome(int parent, int position) override;
  bool RemovalChangesOtherParentRows(int parent, int position) const override;
  // The fixed rows keep their certainty on the last outcome while the free
  // rows and the leak follow their outcomes: a new order is a new
  // distribution.
  bool ReorderingRelabelsOnly() const override { return false; }
  int ChangeOrderOfParentOutcomes(int parent, const VRK_intArray& permutation) override;
  int ChangeOrderOfParents(const VRK_intArray& permutation) override;
  // A parent all of whose rows put everything on the last outcome is not
  // relevant (the tolerance is not used).
  int IsParentRelevant(int position, bool& relevant, double epsilon) override;
  int CopyParameters(VRK_nodeDef& destination) const override;
  int CalculateCpt() override;
  void GetFreeRows(std::vector<int>& rows) const override;
  void FixDistinguishedRows() override;

  // ---- Strength orders ---------------------------------------------------
  const std::vector<VRK_intArray>& GetParentOutcomeStrengths() const { return strengths_; }
  // -2 for a bad position or an order of another length, -4 when it is not
  // a permutation. The rows stay where they are: row j now belongs to
  // outcome order[j].
  int SetParentOutcomeStrengths(int position, const VRK_intArray& order);
  void SetParentOutcomeStrengthsUnchecked(int position, const VRK_intArray& order);
  // Moves the block's rows so that new row offset + i is old row
  // offset + permutation[i], with the order permuted the same way; the row
  // arriving last becomes the fixed row. -2 when the permutation does not
  // fit the block.
  int ReorderParentOutcomeRows(int position, const VRK_intArray& permutation);
  int GetTemporalParentOutcomeStrengths(int order, std::vector<VRK_intArray>& out) const;
  int SetTemporalParentOutcomeStrengths(int order, const std::vector<VRK_intArray>& orders);
  // out[i]: the sum of the lengths of the strength orders before parent i.
  void GetRowOffsets(VRK_intArray& out) const;

  // ---- Expansion -------------------------------------------------------------
  // The noisy-MAX table of the given parameter matrix (laid out like this
  // definition's) into out; the matrix is cumulated in place and turned back.
  int ComputeCpt(VRK_matrix& parameters, VRK_matrix& out) const;

  // ---- Fit to a table (conversion) ---------------------------------------
  // FitParameters with an initial step of 1 / outcome count and a final step
  // of 1e-4.
  void FitParametersToCpt();
  // Greedy search for the parameters whose expansion comes closest (least
  // squares) to the table held in the CPT. Deterministic. Each trial expands
  // the whole table: the search ends, keeping the best parameters so far,
  // before an expansion would take the cells expanded past cellBudget. The
  // cells its expansions went through.
  static constexpr double kFitCellBudget = 2e7;
  double FitParameters(double initialStep, double finalStep, double cellBudget = kFitCellBudget);
  // The squared distance between the held table and the expansion after
  // moving item index by step; the parameters are left as they were.
  double TrialError(int index, double step);

 private:
  // The block rows' positions follow the strength order of the parent.
  int BlockLength(int position) const { return strengths_[position].GetSize(); }
  // The squared distance between the expansion of the current parameters
  // and the held table.
  double FitError(VRK_matrix& scratch, VRK_matrix& expanded) const;
  // Moves item index by delta keeping its row's sum.
  void MoveItem(int index, double delta);
  // Makes every free row a distribution again: no item below 0, sum 1.
  void NormalizeFreeRows();
  // The held table has the shape the strength orders call for.
  bool CptFitsOrders() const;

  std::vector<VRK_intArray> strengths_;
};

#endif
