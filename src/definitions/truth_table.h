// VRK_truthTable: the table of a deterministic node, a CPT whose rows hold a
// single 1.0. Its own operations and the outcome edits of the node and of
// its parents keep the rows deterministic; the generic table setters store
// whatever they are given.
#ifndef TARSK_DEFINITIONS_TRUTH_TABLE_H
#define TARSK_DEFINITIONS_TRUTH_TABLE_H

#include "definitions/cpt.h"

class VRK_truthTable : public VRK_cpt {
 public:
  VRK_truthTable(VRK_network* network, int handle);
  explicit VRK_truthTable(const VRK_conversionData& data);
  VRK_truthTable(const VRK_truthTable& other, VRK_network* network);
  ~VRK_truthTable() override;

  VRK_nodeDef* Clone(VRK_network* network) const override;
  int GetType() const override { return kTruthTable; }
  const char* GetTypeName() const override { return "TRUTHTABLE"; }
  int MakeUniform() override { return -51; }
  int Randomize(VRK_randGen& generator) override;
  // The rows of a new parent outcome name the first outcome, as the rows of
  // a new truth table do (a CPT makes them uniform, which no truth table
  // row can be).
  int AddParentOutcome(int parent, int position) override;
  // A row that named the removed outcome names the first outcome left (a
  // CPT's row just loses the outcome's share, which would leave a truth
  // table row of zeros).
  int RemoveOutcomeFromTable(int position) override;
  // The same rules for a whole list: the rows of new parent outcomes name
  // the first outcome; a row whose outcomes named are all gone names the
  // outcome that comes first once the removals are done (the first kept
  // outcome, or the first new one when none is kept), wherever the
  // reordering puts it.
  int RemappedParentTable(int parent, const VRK_intArray& from, VRK_matrix& table) const override;
  int RemappedOutcomeTable(const VRK_intArray& from, VRK_matrix& table) const override;
  // A new outcome list or count keeps each row's outcome by its place; a
  // row whose outcome is gone names the first outcome, as a removal leaves
  // it, so that changing the count and removing the last outcomes agree.
  int ResetOutcomesInTable() override;
  // The native XML document names each row's resulting state by its
  // identifier, so a truth table never has blank outcome identifiers.
  bool NeedsOutcomeIds() const override { return true; }

 private:
  // Each row keeps 1.0 on its first largest item and 0.0 elsewhere.
  void MakeDeterministic();
};

#endif
