// VRK_qualDef: abstract base of the qualitative definitions (DeMorgan and
// CAST). Their nodes have the fixed outcomes "True" (index 0) and "False"
// (index 1), and so do their parents, which are of the same type. The table
// has no cells of its own to edit: it is computed row by row from the
// probability of True that the derived class gives for each configuration of
// the parents.
#ifndef TARSK_DEFINITIONS_QUAL_DEF_H
#define TARSK_DEFINITIONS_QUAL_DEF_H

#include "definitions/lazy_def.h"

class VRK_qualDef : public VRK_lazyDef {
 public:
  static constexpr int kTrue = 0;
  static constexpr int kFalse = 1;

  VRK_qualDef(VRK_network* network, int handle);
  explicit VRK_qualDef(const VRK_conversionData& data);
  VRK_qualDef(const VRK_qualDef& other, VRK_network* network);
  ~VRK_qualDef() override;

  // No table to read or write: the generic table setters answer -51.
  const VRK_matrix* GetDefinitionMatrix() const override { return nullptr; }
  VRK_matrix* GetDefinitionMatrixForChange() override { return nullptr; }
  bool IsOutcomeSetFixed() const override { return true; }
  // The outcomes are True and False by name, which the native XML writes
  // whatever the list holds: blank identifiers are refused.
  bool NeedsOutcomeIds() const override { return true; }
  int ResetOutcomesInTable() override { return 0; }
  int CalculateCpt() override;

  // The probability of True for the parents' outcomes (one coordinate per
  // parent, 0 meaning True; further coordinates are ignored).
  virtual double CalculateProbability(const VRK_intArray& coordinates) const = 0;

  // The process-wide outcome list "True", "False" of every qualitative node.
  static const VRK_idArray& FixedOutcomeIds();

 protected:
  // The position of the parent, or -2; used by the structure edits.
  int ParentPosition(int parent) const { return FindParent(parent); }
};

#endif
