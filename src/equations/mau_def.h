// VRK_mau: the definition of a multi-attribute utility (MAU) node. It turns
// the utilities of its utility parents (utility and MAU nodes) into one
// utility, separately for every configuration of its decision parents:
// either as a weighted sum (weights mode: one weight per decision
// configuration and utility parent) or as an expression over the utility
// parents' identifiers (expression mode, one expression per decision
// configuration). The weights table keeps its shape in both modes: one
// dimension per decision parent, then one of the utility parents when there
// is at least one.
//
// mau_def.cpp holds the life cycle and the parent edits, mau_expressions.cpp
// the installation of expressions.
#ifndef TARSK_EQUATIONS_MAU_DEF_H
#define TARSK_EQUATIONS_MAU_DEF_H

#include <memory>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "foundation/matrix.h"

class VRK_expressionMatrix;

class VRK_mau : public VRK_nodeDef {
 public:
  VRK_mau(VRK_network* network, int handle);
  // A node changed into a MAU node keeps its (allowed) parents; the weights
  // take the shape those parents give them.
  explicit VRK_mau(const VRK_conversionData& data);
  VRK_mau(const VRK_mau& other, VRK_network* network);
  ~VRK_mau() override;

  // ---- The definition interface ------------------------------------------
  VRK_nodeDef* Clone(VRK_network* network) const override;
  VRK_nodeVal* CreateValue() const override;
  VRK_nodeVal* CreateValue(const VRK_savedEvidence& saved) const override;
  int GetType() const override { return kMau; }
  const char* GetTypeName() const override { return "MAU"; }
  // -2 for a parent that is not a utility, decision or MAU node.
  int AddParent(int parent) override;
  int RemoveParent(int parent) override;
  int AddParentOutcome(int parent, int position) override;
  int RemoveParentOutcome(int parent, int position) override;
  int ChangeOrderOfParentOutcomes(int parent, const VRK_intArray& permutation) override;
  int ChangeOrderOfParents(const VRK_intArray& permutation) override;
  void ParentIdChanged(int parent, const char* oldId, const char* newId) override;
  // errorPosition receives the failing cell's index.
  int CheckExternalFunctions(const VRK_extFunctionContainer* functions, int& errorPosition,
                             std::string& errorText) override;
  int SetExternalFunctions(const VRK_extFunctionContainer* functions) override;
  void FillConversionData(VRK_conversionData& data) override {}
  const VRK_matrix* GetDefinitionMatrix() const override { return &weights_; }
  VRK_matrix* GetDefinitionMatrixForChange() override { return &weights_; }

  // ---- Parents -----------------------------------------------------------------
  // Decision parents (type 17) and the others, each in parent order.
  void GetDecisionParents(VRK_intArray& out) const;
  void GetUtilityParents(VRK_intArray& out) const;

  // ---- Expressions (mau_expressions.cpp) ----------------------------------------
  // Null in weights mode.
  const VRK_expressionMatrix* GetExpressionMatrix() const { return expressions_.get(); }
  // The cells' texts; -51 in weights mode.
  int GetExpressions(std::vector<std::string>& texts) const;
  // Parses and installs one text per cell; an empty list returns to weights
  // mode. The utility parents become the nodes the texts name.
  int SetExpressions(const std::vector<std::string>& texts, std::string* error);
  // The utility of one decision configuration (its flat index, the last
  // decision parent fastest) as constant + the sum of coefficient k times
  // the utility of utility parent k, in parent order: the weights, or an
  // expression of sums and differences of utilities scaled by constants
  // (the built-in Sum among the sums).
  // False for an expression of another form (mau_affine.cpp).
  bool AffineCell(int cell, double& constant, std::vector<double>& coefficients) const;
  // Sizes m for the current decision parents, every cell the constant 0.
  void PrepareExpressionMatrix(VRK_expressionMatrix& m) const;
  // Checks and installs a copy of m (null: weights mode). -2 wrong shape, -1
  // a cell names what it may not or draws random numbers, or the code of an
  // arc edit that failed; nothing changes on a failure.
  int SetExpressionMatrix(const VRK_expressionMatrix* m, std::string* error);

 private:
  // Position of the parent among the decision parents (or among the others)
  // of the list, -1 when it is not one.
  static int PositionAmong(const VRK_nodeDef& def, const VRK_intArray& parents, int parent, bool decision,
                           int* count);
  // The reshaping AddParent does, with the parent list as it stands after
  // the parent was appended (the conversion replays it over prefixes).
  int InsertParent(int parent, const VRK_intArray& parents);
  // Removes the arcs of utility parents no expression names.
  void PruneUnusedParents();

  VRK_matrix weights_;
  std::unique_ptr<VRK_expressionMatrix> expressions_;
};

#endif
