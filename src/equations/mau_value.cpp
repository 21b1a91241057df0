/*
 * Computes a MAU node's table of utilities, one item per configuration of the nodes that index it.
 * Compute walks the table with a cursor; for each item it reads the matching utility of every
 * utility parent, using GetParentCoordinates to translate the coordinates, and finds the decision
 * configuration from the coordinates or from evidence. EvaluateCell then combines the utilities by
 * weights or by an expression. The table always ends in a dimension of size 1, which the
 * constructors and ClearIndexingParents set up. The parents' values must be computed before
 * Compute runs, since it reads their tables as they stand.
 */
#include "equations/mau_value.h"

#include <limits>
#include <memory>
#include <vector>

#include "equations/expression.h"
#include "equations/expression_matrix.h"
#include "equations/mau_def.h"
#include "foundation/double_array.h"
#include "foundation/matrix_cursor.h"
#include "foundation/number_text.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A decision parent of the MAU node: where its outcome comes from.
struct DecisionSource {
  int handle;
  int indexing;  // position among this value's indexing parents, -1: evidence
};

}  // namespace

VRK_mauExpectedUtility::VRK_mauExpectedUtility(VRK_network* network, int handle) : VRK_nodeVal(network, handle) {
  table_.AddDimension(1);
}

VRK_mauExpectedUtility::VRK_mauExpectedUtility(const VRK_savedEvidence& saved) : VRK_nodeVal(saved) {
  table_.AddDimension(1);
}

VRK_mauExpectedUtility::VRK_mauExpectedUtility(const VRK_mauExpectedUtility& other, VRK_network* network)
    : VRK_nodeVal(other, network), table_(other.table_) {}

VRK_mauExpectedUtility::~VRK_mauExpectedUtility() = default;

VRK_nodeVal* VRK_mauExpectedUtility::Clone(VRK_network* network) const {
  return new VRK_mauExpectedUtility(*this, network);
}

void VRK_mauExpectedUtility::ClearIndexingParents() {
  VRK_nodeVal::ClearIndexingParents();
  table_.CleanUp();
  table_.AddDimension(1);
}

// The result follows the parent's own order of indexing parents, not this value's. If the parent
// is indexed by (D2, D1) and this value by (D1, D2), coordinates (1, 0) become (0, 1). On false,
// out may hold a partial result.
bool VRK_mauExpectedUtility::GetParentCoordinates(int parent, const VRK_intArray& coordinates,
                                                  VRK_intArray& out) const {
  out.Flush();
  const VRK_nodeVal* value = GetValueOf(parent);
  if (value == nullptr) return false;
  const VRK_intArray& theirs = value->GetIndexingParents();
  const VRK_intArray& ours = GetIndexingParents();
  for (int j = 0; j < theirs.GetSize(); j++) {
    int position = ours.FindPosition(theirs[j]);
    if (position < 0) return false;
    out.Add(coordinates[position]);
  }
  return true;
}

double VRK_mauExpectedUtility::EvaluateCell(const VRK_doubleArray& utilities, int cell) const {
  int n = utilities.GetSize();
  // Checked before any arithmetic, so that the undefined marker is passed on and not weighted as
  // if it were a number.
  for (int k = 0; k < n; k++)
    if (utilities[k] == VRK_UNDEFINED_VALUE) return VRK_UNDEFINED_VALUE;
  const VRK_mau* def = static_cast<const VRK_mau*>(GetNodeDefinition());
  const VRK_expressionMatrix* expressions = def->GetExpressionMatrix();
  if (expressions == nullptr) {
    if (n == 0) return 0.0;
    // The utility parents are the last dimension of the weights, so the n weights of one
    // configuration lie side by side from cell on. Weights 0.3 and 0.7 with utilities 10 and 20
    // give 3 + 14 = 17.
    const VRK_matrix& weights = *def->GetDefinitionMatrix();
    if (cell < 0 || cell + n > weights.GetSize()) return kNaN;
    double sum = 0.0;
    for (int k = 0; k < n; k++) sum += weights[cell + k] * utilities[k];
    return sum;
  }
  if (cell < 0 || cell >= expressions->GetNumberOfCells() || expressions->GetCell(cell) == nullptr) return kNaN;
  // Assigning the variables changes the tree, so the work is done on a clone and the definition's
  // expression stays as it was.
  std::unique_ptr<VRK_expression> clone(expressions->GetCell(cell)->Clone());
  VRK_intArray parents;
  def->GetUtilityParents(parents);
  for (int k = 0; k < parents.GetSize() && k < n; k++) clone->AssignVariable(def->GetIdOf(parents[k]), utilities[k]);
  // The sign of the root is kept apart from what Evaluate returns and has to be multiplied in.
  return clone->Evaluate(nullptr) * clone->GetSign();
}

int VRK_mauExpectedUtility::Compute() {
  const VRK_mau* def = static_cast<const VRK_mau*>(GetNodeDefinition());
  const VRK_expressionMatrix* expressions = def->GetExpressionMatrix();
  const VRK_matrix& weights = *def->GetDefinitionMatrix();
  const VRK_intArray& parents = def->GetParents();
  std::vector<DecisionSource> decisions;
  VRK_intArray utilityParents;
  for (int i = 0; i < parents.GetSize(); i++) {
    const VRK_nodeDef* parentDef = GetDefinitionOf(parents[i]);
    if (parentDef != nullptr && parentDef->GetType() == VRK_nodeDef::kDecision) {
      decisions.push_back({parents[i], GetIndexingParents().FindPosition(parents[i])});
      continue;
    }
    int type = GetValueOf(parents[i])->GetType();
    if (type == kExpectedUtility || type == kMauExpectedUtility) utilityParents.Add(parents[i]);
  }
  int nd = static_cast<int>(decisions.size());
  int nu = utilityParents.GetSize();
  // The shape of the cells the decision outcomes address.
  const VRK_intArray& cellSizes = expressions != nullptr ? expressions->GetDimensions() : weights.GetDimensions();
  // Settled once for the whole table: if the shape doesn't fit the parents, every item becomes
  // NaN. Without decision parents an expression matrix still has one dimension. Without utility
  // parents the weights are never read, so their shape doesn't matter.
  bool shapeOk = expressions != nullptr ? (nd == 0 ? cellSizes.GetSize() == 1 : cellSizes.GetSize() == nd)
                                        : (nu == 0 || weights.GetNumberOfDimensions() == nd + 1);

  VRK_intArray decisionCoordinates;
  // One entry more than there are decisions: the last stays 0 and selects the first utility
  // parent's weight.
  decisionCoordinates.SetSize(nd + 1);
  decisionCoordinates.Fill(0);
  VRK_doubleArray utilities;
  VRK_intArray parentCoordinates;
  VRK_matrixCursor cursor(table_);
  cursor.GoFirst();
  do {
    const VRK_intArray& coordinates = cursor.GetCoordinates();
    bool ok = shapeOk;
    utilities.Flush();
    for (int k = 0; k < nu && ok; k++) {
      const VRK_matrix* table = GetValueOf(utilityParents[k])->GetMatrix();
      ok = GetParentCoordinates(utilityParents[k], coordinates, parentCoordinates);
      // A parent's table also ends in a dimension of size 1, which needs its own coordinate 0.
      parentCoordinates.Add(0);
      ok = ok && table != nullptr && parentCoordinates.GetSize() == table->GetNumberOfDimensions() &&
           table->IsValidCoordinates(parentCoordinates);
      if (ok) utilities.Add(table->GetItemAt(parentCoordinates));
    }
    int cell = 0;
    for (int k = 0; k < nd && ok; k++) {
      // A decision that indexes this value takes its outcome from the current coordinates;
      // otherwise its evidence is used, and a negative outcome makes the item NaN.
      int outcome = decisions[static_cast<size_t>(k)].indexing >= 0
                        ? coordinates[decisions[static_cast<size_t>(k)].indexing]
                        : GetValueOf(decisions[static_cast<size_t>(k)].handle)->GetEvidence();
      ok = outcome >= 0 && (expressions == nullptr && nu == 0 ? true : outcome < cellSizes[k]);
      decisionCoordinates[k] = outcome;
      // In a 2 by 3 expression matrix the strides are 3 and 1, so outcomes 1 and 2 lead to cell 1
      // * 3 + 2 * 1 = 5.
      if (expressions != nullptr) cell += outcome * expressions->GetStrides()[k];
    }
    // In weights mode the cell is the position of a first weight. With decisions of 2 and 3
    // outcomes and 2 utility parents, outcomes 1 and 2 give 1 * 6 + 2 * 2 + 0 = 10, so weights 10
    // and 11 are used.
    if (ok && expressions == nullptr && nu > 0) cell = weights.CoordinatesToIndex(decisionCoordinates);
    table_[cursor.GetIndex()] = ok ? EvaluateCell(utilities, cell) : kNaN;
  } while (cursor.Next(table_) == 0);
  return 0;
}
