// VRK_discDef: abstract base of every definition whose node has a finite,
// named list of outcomes. It owns the outcome identifiers and, optionally, a
// discretization (interval bounds or point values) and per-outcome
// information, and implements the outcome operations once for all discrete
// types: each edit reaches the definition's own table (through the table
// hooks of the subclasses), the children's tables, the node's value and,
// through the network, the cost tables, saved cases and dynamic part.
//
// Discrete nodes keep at least two outcomes. A permutation gives new position
// i the old outcome permutation[i].
#ifndef TARSK_DEFINITIONS_DISC_DEF_H
#define TARSK_DEFINITIONS_DISC_DEF_H

#include <string>

#include "definitions/node_def.h"
#include "foundation/id_array.h"

class VRK_discVal;
class VRK_doubleArray;
class VRK_documentation;
class VRK_outcomeInfoSet;

class VRK_discDef : public VRK_nodeDef {
 public:
  VRK_discDef(VRK_network* network, int handle, const VRK_idArray& ids);
  explicit VRK_discDef(const VRK_conversionData& data);
  VRK_discDef(const VRK_discDef& other, VRK_network* network);
  ~VRK_discDef() override;

  VRK_nodeVal* CreateValue() const override;
  VRK_nodeVal* CreateValue(const VRK_savedEvidence& saved) const override;
  int AddOutcome(const char* id) override;
  int InsertOutcome(int position, const char* id) override;
  int RemoveOutcome(int index) override;
  int GetNumberOfOutcomes() const override { return outcomeIds_.GetSize(); }
  int RenameOutcome(int index, const char* id) override;
  int RenameOutcomes(const VRK_stringArray& ids) override;
  int RenameOutcomes(const std::vector<std::string>& ids) override;
  const VRK_idArray* GetOutcomeIds() const override { return &outcomeIds_; }
  int SetNumberOfOutcomes(int count) override;
  int SetNumberOfOutcomes(const VRK_idArray& ids) override;
  int ChangeOrderOfOutcomes(const VRK_intArray& permutation) override;
  int ChangeOrderOfOutcomesWithAddAndRemove(const VRK_stringArray& ids,
                                            const VRK_intArray& map) override;
  int GetNumberOfDiscreteStates() const override { return outcomeIds_.GetSize(); }
  void FillConversionData(VRK_conversionData& data) override;

  // Hooks of the subclasses, called after the identifiers changed.
  virtual bool IsOutcomeSetFixed() const { return false; }
  // True for definitions whose outcomes must keep identifiers: the blank
  // identifiers of interval outcomes are refused.
  virtual bool NeedsOutcomeIds() const { return false; }
  virtual const char* GetDefaultOutcomePrefix() const { return "State"; }
  virtual int InsertOutcomeInTable(int position) { return 0; }
  virtual int RemoveOutcomeFromTable(int position) { return 0; }
  virtual int ReorderOutcomesInTable(const VRK_intArray& permutation) { return 0; }
  // Whether reordering the outcomes only relabels them: every entry of the
  // table follows its outcome, so the node's beliefs and implied findings
  // may follow too. A definition whose table changes with the order answers
  // false, and a reordering then counts as a table change.
  virtual bool ReorderingRelabelsOnly() const { return true; }
  // The own outcomes replaced in one step (see RemappedParentTable): the
  // table, computed into `table` and then taken (TakeRemappedTable), ends as
  // the hooks above, called one edit at a time, would leave it. Definitions
  // that follow only one edit at a time answer false, -51.
  virtual bool RemapsOutcomesInTableAtOnce() const { return false; }
  virtual int RemappedOutcomeTable(const VRK_intArray& from, VRK_matrix& table) const { return -51; }
  // Rebuilds the table for a new outcome count.
  virtual int ResetOutcomesInTable() = 0;

  // The first outcome identifier is not empty (intervals may blank them).
  bool HasOutcomeIds() const;
  bool HasOutcomeInfo() const { return HasOutcomeIds(); }
  // The matrix has the shape of this node's table.
  bool FitsMatrix(const VRK_matrix& matrix) const;
  int ChangeNumberOfOutcomesStepwise(int count);
  // Whether ChangeOrderOfOutcomesWithAddAndRemove puts a new outcome list in
  // place in one step, from[k] being the old outcome that new outcome k
  // continues, or -1: every part that follows the outcomes can take it at
  // once (outcome_remap.cpp). Where not, the edits go one by one, each
  // costing as much as the tables it changes.
  bool CanRemapOutcomesAtOnce(const VRK_intArray& from) const;
  int ReplaceOutcomeIds(const VRK_idArray& ids);

  // ---- Outcome information -----------------------------------------------
  const VRK_outcomeInfoSet* GetOutcomeInfos() const { return outcomeInfos_; }
  VRK_outcomeInfoSet& EnsureOutcomeInfo();
  int GetDefaultOutcome() const;
  int SetDefaultOutcome(int index);
  bool IsFaultOutcome(int index) const;
  // The serial of the outcome's record (VRK_outcomeInfo::serial), which
  // follows the outcome wherever edits move it; 0 when it has no record.
  unsigned long long GetOutcomeSerial(int index) const;
  int SetFaultOutcome(int index, bool fault);
  const char* GetOutcomeDescription(int index) const;
  const char* GetOutcomeLabel(int index) const;
  const char* GetOutcomeFix(int index) const;
  int SetOutcomeDescription(int index, const char* text);
  int SetOutcomeLabel(int index, const char* text);
  int SetOutcomeFix(int index, const char* text);
  const VRK_documentation* GetOutcomeDocumentation(int index) const;
  int SetOutcomeDocumentation(int index, const VRK_documentation* documentation);

  // ---- Discretization ----------------------------------------------------
  // The stored bounds or point values, null when none are stored.
  const VRK_doubleArray* GetDiscretization() const { return discretization_; }
  bool HasIntervals() const;
  bool HasPointValues() const;
  int SetIntervals(const VRK_doubleArray& bounds, bool clearIds);
  int SetIntervals(const std::vector<double>& bounds, bool clearIds);
  int RemoveIntervals();
  int GetIntervals(VRK_doubleArray& out) const;
  int GetIntervals(std::vector<double>& out) const;
  int GetInterval(int index, double& lower, double& upper) const;
  int SetPointValues(const VRK_doubleArray& values);
  int SetPointValues(const std::vector<double>& values);
  int RemovePointValues();
  int GetPointValues(VRK_doubleArray& out) const;
  int GetPointValues(std::vector<double>& out) const;
  int GetPointValue(int index, double& value) const;
  double GetOutcomeValue(int index) const;
  int FindPointValue(double x) const;
  int FindInterval(double x) const;
  int GetMeanOf(const VRK_matrix& probabilities, double& mean) const;
  int GetStdDevOf(const VRK_matrix& probabilities, double& stdDev) const;

 protected:
  // Replaces every outcome identifier by the default one of its position.
  void RestoreDefaultOutcomeIds();
  // Outcomes known only by their intervals have blank identifiers; once one
  // of them is named, the others get default identifiers, since a mix of
  // blank and named outcomes is no valid outcome list (no file could hold it).
  void NameBlankOutcomesIfMixed();
  // Tells the network that the intervals or point values changed (or that
  // the outcome count no longer matches them), so stored numeric evidence
  // that no longer fits goes.
  void NoteDiscretizationChanged();
  VRK_idArray& OutcomeIds() { return outcomeIds_; }
  // The two identifiers of a new definition: "State0", "State1", or
  // "Choice0", "Choice1" for a decision.
  static const VRK_idArray& DefaultOutcomeIds(bool decision);

 private:
  // The discrete value of the node, null when the node is not (yet) in its
  // network or its value is of another kind.
  static VRK_discVal* DiscreteValueOf(VRK_network* network, int handle);
  int FollowInsertion(int position);
  int FollowRemoval(int position);
  // The node's value loses the outcome; true when that takes its virtual
  // evidence away (the likelihoods left were all 0), which the node's
  // ancestors saw as well as its descendants.
  bool RemoveOutcomeFromValue(int position);
  int FollowReordering(const VRK_intArray& permutation);
  // The new outcome list of ChangeOrderOfOutcomesWithAddAndRemove (ids, and
  // the old outcome each continues, or -1) put in place in one step
  // (outcome_remap.cpp).
  int RemapOutcomesAtOnce(const VRK_stringArray& ids, const VRK_intArray& from);
  // What the network hears of those edits, in the order the edits one by
  // one would tell it (cost tables and saved cases follow them).
  void NotifyOutcomeEditsOneByOne(const VRK_intArray& from);
  int SetText(int index, const char* text, int which);
  // -51 for an edit of a qualitative node's fixed outcomes, logged.
  int RefuseFixedOutcomes(const char* action) const;
  // -42, logged, where giving the node `count` outcomes would make its
  // table and its children's beyond the memory the system can still give;
  // asked before anything changes (network/table_bytes.h). 0 otherwise.
  int RefuseOutcomesBeyondMemory(int count, const char* action) const;
  // "it has <n> outcomes (indices 0..<n-1>)".
  static std::string OutcomeCountText(int count);
  int StoreIntervals(const double* bounds, int count, bool clearIds);

  VRK_idArray outcomeIds_;
  VRK_doubleArray* discretization_ = nullptr;
  VRK_outcomeInfoSet* outcomeInfos_ = nullptr;
};

#endif
