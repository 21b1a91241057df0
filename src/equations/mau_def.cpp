/*
 * Keeps a node's weight table, and its optional matrix of expressions, in step with changes to its
 * parents. The weights have one dimension per decision parent, in parent order, followed by a last
 * dimension with one entry per utility parent. The expression matrix has the decision dimensions
 * only, since its cells name the utility parents by id. Parent edits use PositionAmong to find a
 * parent's place within its own kind, then change both tables to match.
 */
#include "equations/mau_def.h"

#include <set>

#include "definitions/table_entries.h"
#include "equations/expression.h"
#include "equations/expression_matrix.h"
#include "equations/mau_value.h"
#include "equations/mau_var_visitor.h"
#include "equations/variable_substitution.h"
#include "network/network.h"

namespace {

bool IsDecision(const VRK_nodeDef* def) { return def != nullptr && VRK_nodeDef::IsDecisionType(def->GetType()); }

bool IsUtilityKind(const VRK_nodeDef* def) { return def != nullptr && VRK_nodeDef::IsUtilityType(def->GetType()); }

}  // namespace

VRK_mau::VRK_mau(VRK_network* network, int handle) : VRK_nodeDef(network, handle) {}

// The network keeps the node's decision, utility and MAU parents across the
// type change; replaying their additions gives the weights the shape the
// value reads them with.
VRK_mau::VRK_mau(const VRK_conversionData& data) : VRK_nodeDef(data) {
  VRK_intArray parents(GetParents());
  VRK_intArray prefix;
  // Each parent is inserted against the prefix reached so far. One that InsertParent refuses
  // leaves the prefix again, so later positions still match the weights.
  for (int i = 0; i < parents.GetSize(); i++) {
    prefix.Add(parents[i]);
    if (InsertParent(parents[i], prefix) != 0) prefix.Delete(prefix.GetSize() - 1);
  }
}

VRK_mau::VRK_mau(const VRK_mau& other, VRK_network* network)
    : VRK_nodeDef(other, network),
      weights_(other.weights_),
      expressions_(other.expressions_ ? new VRK_expressionMatrix(*other.expressions_) : nullptr) {}

VRK_mau::~VRK_mau() = default;

VRK_nodeDef* VRK_mau::Clone(VRK_network* network) const { return new VRK_mau(*this, network); }

VRK_nodeVal* VRK_mau::CreateValue() const { return new VRK_mauExpectedUtility(GetNetwork(), GetHandle()); }

VRK_nodeVal* VRK_mau::CreateValue(const VRK_savedEvidence& saved) const { return new VRK_mauExpectedUtility(saved); }

// ---- Parents ----------------------------------------------------------------------

void VRK_mau::GetDecisionParents(VRK_intArray& out) const {
  out.Flush();
  const VRK_intArray& parents = GetParents();
  for (int i = 0; i < parents.GetSize(); i++)
    if (IsDecision(GetDefinitionOf(parents[i]))) out.Add(parents[i]);
}

// Takes every parent that is not a decision, even one without a definition, which InsertParent
// would refuse.
void VRK_mau::GetUtilityParents(VRK_intArray& out) const {
  out.Flush();
  const VRK_intArray& parents = GetParents();
  for (int i = 0; i < parents.GetSize(); i++)
    if (!IsDecision(GetDefinitionOf(parents[i]))) out.Add(parents[i]);
}

// The position counts only parents of the requested kind and is -1 when parent is not among them.
// With parents D1, U1, D2, U2 and decision false, U2 gives position 1 and count 2.
int VRK_mau::PositionAmong(const VRK_nodeDef& def, const VRK_intArray& parents, int parent, bool decision,
                           int* count) {
  int position = -1, n = 0;
  for (int i = 0; i < parents.GetSize(); i++) {
    if (IsDecision(def.GetDefinitionOf(parents[i])) != decision) continue;
    if (parents[i] == parent) position = n;
    n++;
  }
  if (count != nullptr) *count = n;
  return position;
}

// parents must already contain parent, since its place there decides where the tables grow;
// otherwise the result is -2.
int VRK_mau::InsertParent(int parent, const VRK_intArray& parents) {
  const VRK_nodeDef* def = GetDefinitionOf(parent);
  if (IsUtilityKind(def)) {
    int count = 0;
    int k = PositionAmong(*this, parents, parent, false, &count);
    if (k < 0) return -2;
    // The count includes the new parent, so 1 means there was no utility dimension yet.
    if (count == 1) {
      int status = weights_.AddDimension(1);
      if (status != 0) return status;
      weights_.FillWith(1.0);
    } else {
      int last = weights_.GetNumberOfDimensions() - 1;
      int status = weights_.AppendEntry(last);
      if (status == 0) status = weights_.InsertEntry(last, k, 1.0);
      if (status != 0) return status;
    }
    if (expressions_) {
      const char* id = GetIdOf(parent);
      for (int i = 0; i < expressions_->GetNumberOfCells(); i++) {
        VRK_expression** cell = expressions_->GetCellOwner(i);
        *cell = VRK_expression::AddTerm(*cell, id, nullptr);
      }
    }
    return 0;
  }
  if (!IsDecision(def)) return -2;
  int count = 0;
  int d = PositionAmong(*this, parents, parent, true, &count);
  int n = def->GetNumberOfOutcomes();
  if (d < 0) return -2;
  int status = weights_.InsertDimension(d, n);
  if (status != 0) return status;
  // A single dimension is the one just inserted: there is no utility parent and no earlier
  // decision.
  if (weights_.GetNumberOfDimensions() == 1) weights_.FillWith(1.0);
  if (!expressions_) return 0;
  // The first decision spreads the single expression over its outcomes: 3 outcomes give 3 cells
  // with the same expression. The copy is taken before SetDimensions reshapes the matrix that owns
  // the original.
  if (count == 1) {
    VRK_expression* former = expressions_->GetCell(0);
    std::unique_ptr<VRK_expression> copy(former != nullptr ? former->Clone() : nullptr);
    VRK_intArray dims;
    dims.Add(n);
    expressions_->SetDimensions(dims);
    if (copy) expressions_->Fill(*copy);
    return 0;
  }
  return expressions_->Remap([d, n](VRK_matrix& m) { return m.InsertDimension(d, n); });
}

int VRK_mau::AddParent(int parent) { return InsertParent(parent, GetParents()); }

// Positions come from GetParents(), so parent must still be listed there; if it is not, nothing
// changes and the result is 0.
int VRK_mau::RemoveParent(int parent) {
  const VRK_nodeDef* def = GetDefinitionOf(parent);
  const VRK_intArray& parents = GetParents();
  int count = 0;
  if (IsDecision(def)) {
    int d = PositionAmong(*this, parents, parent, true, &count);
    if (d < 0) return 0;
    weights_.RemoveDimension(d);
    if (!expressions_) return 0;
    // The cells for outcome 0 of the removed decision survive. With one decision that is cell 0,
    // cloned before the reshaping and then put back.
    if (count == 1) {
      VRK_expression* first = expressions_->GetCell(0);
      VRK_expression* kept = first != nullptr ? first->Clone() : nullptr;
      expressions_->SetDimensions(VRK_intArray());
      expressions_->SetCell(0, kept);
    } else {
      expressions_->Remap([d](VRK_matrix& m) { return m.FixDimension(d, 0); });
    }
    // The dropped cells may have held the last mention of a utility parent.
    PruneUnusedParents();
    return 0;
  }
  int k = PositionAmong(*this, parents, parent, false, &count);
  if (k < 0) return 0;
  int last = weights_.GetNumberOfDimensions() - 1;
  // The only utility parent takes the whole last dimension with it; otherwise just its entry goes.
  if (count == 1) {
    weights_.RemoveDimension(last);
  } else {
    VRK_removeTableEntry(weights_, last, k);
  }
  if (expressions_) {
    // The user's expressions stay; the removed parent's utility reads 0, so a
    // sum simply loses that term.
    const char* id = GetIdOf(parent);
    for (int i = 0; i < expressions_->GetNumberOfCells(); i++)
      VRK_substituteVariable(expressions_->GetCellOwner(i), id, 0.0);
  }
  return 0;
}

// Only decision outcomes shape the tables, so for a utility parent nothing changes. In each table
// the insert runs only if the append succeeded.
int VRK_mau::AddParentOutcome(int parent, int position) {
  int d = PositionAmong(*this, GetParents(), parent, true, nullptr);
  if (d < 0) return 0;
  if (weights_.AppendEntry(d) == 0) weights_.InsertEntry(d, position, 1.0);
  if (expressions_ && expressions_->Remap([d](VRK_matrix& m) { return m.AppendEntry(d); }) == 0)
    expressions_->Remap([d, position](VRK_matrix& m) { return m.InsertEntry(d, position, 0.0); });
  return 0;
}

int VRK_mau::RemoveParentOutcome(int parent, int position) {
  int d = PositionAmong(*this, GetParents(), parent, true, nullptr);
  if (d >= 0) {
    VRK_removeTableEntry(weights_, d, position);
    if (expressions_)
      expressions_->Remap([d, position](VRK_matrix& m) { return VRK_removeTableEntry(m, d, position); });
  }
  if (expressions_) PruneUnusedParents();
  return 0;
}

int VRK_mau::ChangeOrderOfParentOutcomes(int parent, const VRK_intArray& permutation) {
  int d = PositionAmong(*this, GetParents(), parent, true, nullptr);
  if (d < 0) return 0;
  // The expressions follow only if the weights took the permutation, so both keep the same outcome
  // order.
  if (weights_.ReorderDimensionEntries(d, permutation) == 0 && expressions_)
    expressions_->Remap([d, &permutation](VRK_matrix& m) { return m.ReorderDimensionEntries(d, permutation); });
  return 0;
}

int VRK_mau::ChangeOrderOfParents(const VRK_intArray& permutation) {
  const VRK_intArray& current = GetParents();
  int n = current.GetSize();
  if (permutation.GetSize() != n) return 0;
  VRK_intArray former;
  former.SetSize(n);
  // GetParents() already holds the new order, and permutation[i] is the old position of the parent
  // now at i. If A, B, C became C, A, B, the permutation is 2, 0, 1 and this loop rebuilds A, B,
  // C.
  for (int i = 0; i < n; i++) former[permutation[i]] = current[i];
  VRK_intArray newDecisions, oldDecisions, newUtilities, oldUtilities;
  for (int i = 0; i < n; i++) {
    (IsDecision(GetDefinitionOf(current[i])) ? newDecisions : newUtilities).Add(current[i]);
    (IsDecision(GetDefinitionOf(former[i])) ? oldDecisions : oldUtilities).Add(former[i]);
  }
  int nd = newDecisions.GetSize(), nu = newUtilities.GetSize();
  if (nd > 0) {
    VRK_intArray order;
    for (int i = 0; i < nd; i++) order.Add(oldDecisions.FindPosition(newDecisions[i]));
    VRK_intArray full(order);
    // The utility dimension stays last: swapping two decisions gives 1, 0, 2.
    if (nu > 0) full.Add(nd);
    weights_.PermuteDimensions(full);
    if (expressions_) expressions_->Remap([&order](VRK_matrix& m) { return m.PermuteDimensions(order); });
  }
  // Utility parents are entries of the last dimension, so their order changes there; the
  // expressions find them by id and need no change.
  if (nu > 0) {
    VRK_intArray order;
    for (int i = 0; i < nu; i++) order.Add(oldUtilities.FindPosition(newUtilities[i]));
    weights_.ReorderDimensionEntries(weights_.GetNumberOfDimensions() - 1, order);
  }
  return 0;
}

// The weights go by position, so only the expressions need the new id.
void VRK_mau::ParentIdChanged(int, const char* oldId, const char* newId) {
  if (!expressions_ || oldId == nullptr || newId == nullptr) return;
  for (int i = 0; i < expressions_->GetNumberOfCells(); i++) {
    VRK_expression* cell = expressions_->GetCell(i);
    if (cell != nullptr) cell->RenameVariable(oldId, newId);
  }
}

// Removes the arc from each utility parent that no cell names; if every cell is null, that means
// all of them. Without expressions nothing is pruned, since the weights cover each utility parent.
void VRK_mau::PruneUnusedParents() {
  if (!expressions_) return;
  std::set<std::string> names;
  MauVarVisitor visitor(nullptr, &names);
  for (int i = 0; i < expressions_->GetNumberOfCells(); i++) {
    const VRK_expression* cell = expressions_->GetCell(i);
    if (cell != nullptr) cell->Traverse(visitor);
  }
  // A copy, so that removing arcs does not disturb the loop.
  VRK_intArray parents(GetParents());
  for (int i = 0; i < parents.GetSize(); i++) {
    if (IsDecision(GetDefinitionOf(parents[i]))) continue;
    if (names.count(GetIdOf(parents[i])) == 0) GetNetwork()->RemoveArc(parents[i], GetHandle(), 0);
  }
}

// ---- User-defined functions ------------------------------------------------------

int VRK_mau::CheckExternalFunctions(const VRK_extFunctionContainer* functions, int& errorPosition,
                                    std::string& errorText) {
  // Weights alone contain no calls. Otherwise the first failing cell ends the check, errorPosition
  // receives the index of the failing definition or -1, and functions with a random body are
  // refused.
  if (!expressions_) return 0;
  for (int i = 0; i < expressions_->GetNumberOfCells(); i++) {
    const VRK_expression* cell = expressions_->GetCell(i);
    if (cell != nullptr && !VRK_expression::CheckExtFunctions(functions, cell, false, &errorPosition, &errorText))
      return -2;
  }
  return 0;
}

int VRK_mau::SetExternalFunctions(const VRK_extFunctionContainer* functions) {
  if (!expressions_) return 0;
  for (int i = 0; i < expressions_->GetNumberOfCells(); i++)
    VRK_expression::PatchExtFunctions(functions, expressions_->GetCell(i));
  return 0;
}
