// VRK_discVal: value of a node with a finite set of outcomes. It records
// evidence as an outcome index (possibly found from a number through the
// node's intervals) and holds a table over the outcomes, preceded by the
// dimensions of any indexing parents.
#ifndef TARSK_DEFINITIONS_DISC_VAL_H
#define TARSK_DEFINITIONS_DISC_VAL_H

#include "definitions/node_val.h"
#include "foundation/matrix.h"

class VRK_discDef;

class VRK_discVal : public VRK_nodeVal {
 public:
  VRK_discVal(VRK_network* network, int handle) : VRK_nodeVal(network, handle) {}
  explicit VRK_discVal(const VRK_savedEvidence& saved);
  VRK_discVal(const VRK_discVal& other, VRK_network* network);

  void ClearIndexingParents() override;
  const VRK_matrix* GetMatrix() const override { return &table_; }
  VRK_matrix* GetMatrix() override { return &table_; }
  int GetEvidence() const override;
  int GetContEvidence(double& value) const override;
  const char* GetEvidenceId() const override;
  int SetEvidence(double value) override;
  // The number must lie in one of the node's intervals: -2 outside them, -3
  // without intervals.
  int CheckContEvidence(double value) const override;
  int SetEvidence(int outcome) override;
  int SetEvidence(const char* outcomeId) override;
  int ClearEvidence() override;
  int ClearPropagatedEvidence() override;
  int SetPropagatedEvidence(int outcome) override;
  int GetMean(double& mean) const override;
  int GetStdDev(double& stdDev) const override;
  int GetTemporalMeanStdDev(VRK_doubleArray& means, VRK_doubleArray& stdDevs) const override;
  int GetTemporalMeanStdDev(std::vector<double>& means,
                            std::vector<double>& stdDevs) const override;
  int CheckTemporalEvidenceLists(const VRK_sliceOutcomeList& outcomes,
                                 const VRK_sliceValueList& values,
                                 const VRK_sliceVirtualList& virtuals) const override;
  void SaveEvidence(VRK_savedEvidence& saved) const override;
  // A finding on an outcome the node still has; a number only where the
  // node has intervals, else the finding it was taken as.
  void KeepSavedEvidence(VRK_savedEvidence& saved) const override;
  void SaveState(VRK_valueState& state) const override;
  void RestoreState(VRK_valueState& state) override;

  bool IsValueEvidence() const { return valueEvidence_; }

  // The node's own outcomes changed: evidence that names an outcome follows
  // it (evidence on a removed outcome is dropped) and a table over the old
  // outcomes is rebuilt.
  void OnOutcomeInserted(int position);
  void OnOutcomeRemoved(int position);
  void OnOutcomesReordered(const VRK_intArray& permutation);
  // The outcome list replaced in one step (VRK_nodeDef::RemappedParentTable
  // says how): the table's new outcome k holds what outcome from[k] held, 0
  // for a new one, and a finding follows its outcome. Only for a value
  // that FollowsRemapAtOnce: without likelihoods, intervention, implied
  // outcome or a finding given as a number, and with a finding on an
  // outcome kept (one removed would be cleared, with the reasoning that
  // brings, at its place among the edits one by one). The table is computed
  // first (RemappedTable, changing nothing; empty for a finding, whose table
  // is made anew), then put in place with the outcomes (OnOutcomesRemapped,
  // once the definition holds the new list).
  bool FollowsRemapAtOnce(const VRK_intArray& from) const;
  void RemappedTable(const VRK_intArray& from, VRK_matrix& table) const;
  void OnOutcomesRemapped(const VRK_intArray& from, VRK_matrix& table);

 protected:
  // Records the outcome (found from the number when fromValue) in the
  // table, which becomes valid.
  int RecordEvidence(int index, bool fromValue, double value = 0.0);
  // The body of every evidence setter; an intervention is recorded as a
  // controlled value. A refusal leaves everything as it was.
  int ApplyEvidence(int index, bool fromValue, double value, bool intervention);
  int SetControlledEvidence(int outcome) override;
  const VRK_discDef* GetDiscDef() const;
  // Takes over the saved outcome evidence that fits n outcomes.
  void RestoreEvidence(const VRK_savedEvidence& saved);
  // Whether the record holds a finding (of an outcome or a number) on an
  // outcome of the node, which has two or more; and whether its number is
  // kept beside it (the node has intervals).
  bool TakesSavedFinding(const VRK_savedEvidence& saved) const;
  bool TakesSavedNumber(const VRK_savedEvidence& saved) const;
  virtual void RemapVirtualEvidence(int kind, int position, const VRK_intArray* permutation) {}

 private:
  // Logs why outcome index cannot be observed and answers -26.
  int ReportConflict(int index) const;
  int MeanStdDevOfRow(const VRK_matrix& row, double& mean, double& stdDev) const;
  template <class Out>
  int TemporalMeanStdDev(Out& means, Out& stdDevs) const;

  int evidence_ = -1;
  double evidenceValue_ = 0.0;
  bool valueEvidence_ = false;
  VRK_matrix table_;
};

#endif
