// Noisy-MAX: the strength orders of the parents, how they and the parameter
// rows follow the parents' edits, and the expansion into the conditional
// table.
#include "definitions/noisy_max.h"

#include "definitions/permute_entries.h"
#include "network/update_scope.h"

// Keeps one strength order per parent in strengths_, parallel to that parent's block of rows in
// the parameter matrix, and turns both into the conditional table. The row offsets are not stored:
// they are summed from the order lengths on each call, so an order of the wrong length would shift
// every block after it. The edits of parents and of their outcomes therefore change the rows
// first, through the base class, and touch the order only once that has succeeded. Whatever row
// ends up last in a block is then set to the fixed row. CalculateCpt combines the orders, the
// offsets and a cumulated copy of the rows.
VRK_noisyMAX::VRK_noisyMAX(VRK_network* network, int handle) : VRK_ciDef(network, handle) {
  // A new node has no parents; a definition made for a node that has some
  // starts with identity orders and fixed rows in place.
  for (int p = 0; p < GetNumberOfParents(); p++) {
    VRK_intArray order;
    order.SetIdentity(GetParentOutcomeCount(p));
    strengths_.push_back(order);
  }
  FixDistinguishedRows();
}

VRK_noisyMAX::VRK_noisyMAX(const VRK_noisyMAX& other, VRK_network* network)
    : VRK_ciDef(other, network), strengths_(other.strengths_) {}

VRK_noisyMAX::~VRK_noisyMAX() = default;

VRK_nodeDef* VRK_noisyMAX::Clone(VRK_network* network) const {
  return new VRK_noisyMAX(*this, network);
}

int VRK_noisyMAX::CopyParameters(VRK_nodeDef& destination) const {
  if (&destination == this) return 0;
  // The base class copies first, and a refusal there leaves the destination's orders alone. The
  // cast below is unchecked, so the destination must be a noisy-MAX.
  int status = VRK_ciDef::CopyParameters(destination);
  if (status != 0) return status;
  static_cast<VRK_noisyMAX&>(destination).strengths_ = strengths_;
  return 0;
}

// ---- Layout -------------------------------------------------------------------

void VRK_noisyMAX::GetRowOffsets(VRK_intArray& out) const {
  // Orders of lengths 3 and 2 give offsets 0 and 3; the leak row then follows both blocks as row
  // 5.
  out.SetSize(static_cast<int>(strengths_.size()));
  int offset = 0;
  for (size_t p = 0; p < strengths_.size(); p++) {
    out[static_cast<int>(p)] = offset;
    offset += strengths_[p].GetSize();
  }
}

// With orders of lengths 3 and 2 the result is rows 0, 1, 3 and 5: the last row of each block (2
// and 4) is fixed and left out, and the leak row closes the list.
void VRK_noisyMAX::GetFreeRows(std::vector<int>& rows) const {
  rows.clear();
  int offset = 0;
  for (const VRK_intArray& order : strengths_) {
    for (int j = 0; j + 1 < order.GetSize(); j++) rows.push_back(offset + j);
    offset += order.GetSize();
  }
  rows.push_back(GetParameters().GetSizeOfDimension(0) - 1);
}

void VRK_noisyMAX::FixDistinguishedRows() {
  const VRK_matrix& parameters = GetParameters();
  int rows = parameters.GetSizeOfDimension(0), columns = parameters.GetSizeOfDimension(1);
  // A single row is the leak row alone, which is free, so there is nothing to fix.
  if (rows < 2) return;
  for (int r = 0; r < rows; r++)
    if (IsDistinguishedItem(parameters, r * columns)) SetDeterministicRow(r, -1);
}

// ---- Parents ----------------------------------------------------------------------

int VRK_noisyMAX::AddParent(int parent) {
  // Room is made before the base class changes anything: if this allocation fails, the parents and
  // rows are untouched, and the insert below needs no reallocation.
  strengths_.reserve(strengths_.size() + 1);
  int status = VRK_ciDef::AddParent(parent);
  if (status != 0) return status;
  // The position is asked for after the base class has placed the parent, and the order goes in at
  // that index so that strengths_ stays parallel to the parents.
  int position = FindParent(parent);
  VRK_intArray order;
  order.SetIdentity(GetParentOutcomeCount(position));
  strengths_.insert(strengths_.begin() + position, order);
  return 0;
}

int VRK_noisyMAX::RemoveParent(int parent) {
  // The position has to be looked up now, as the parent can no longer be found once the base class
  // has removed it.
  int position = FindParent(parent);
  int status = VRK_ciDef::RemoveParent(parent);
  if (status != 0) return status;
  if (position < static_cast<int>(strengths_.size()))
    strengths_.erase(strengths_.begin() + position);
  return 0;
}

int VRK_noisyMAX::ChangeOrderOfParents(const VRK_intArray& permutation) {
  if (permutation.GetSize() != static_cast<int>(strengths_.size()) || !permutation.IsPermutation())
    return -2;
  // The row blocks move first; if that is refused, the orders still describe the old layout.
  int status = ReorderParentBlocks(permutation);
  if (status != 0) return status;
  VRK_permuteLeading(strengths_, permutation);
  return 0;
}

int VRK_noisyMAX::AddParentOutcome(int parent, int position) {
  int p = FindParent(parent);
  if (p < 0) return p;
  if (p >= static_cast<int>(strengths_.size())) return -2;
  VRK_intArray& order = strengths_[p];
  int length = order.GetSize();
  if (position < 0 || position > length) return -2;
  // The new outcome takes a uniform row just before the row of the outcome
  // it displaces; a new last outcome becomes the distinguished state.
  int q = order.FindPosition(position);
  int status =
      q >= 0 ? InsertParentOutcomeRow(p, q, true) : InsertParentOutcomeRow(p, length, false);
  if (status != 0) return status;
  if (q < 0) q = length;
  // Outcomes at or above the new index move up by one before the new entry goes in, or it would be
  // raised as well. Adding outcome 1 to the order {2, 0, 1} finds q = 2, renumbers to {3, 0, 2}
  // and ends as {3, 0, 1, 2}.
  for (int j = 0; j < length; j++)
    if (order[j] >= position) order[j]++;
  order.Insert(q, position);
  return 0;
}

int VRK_noisyMAX::RemoveParentOutcome(int parent, int position) {
  int p = FindParent(parent);
  if (p < 0) return p;
  if (p >= static_cast<int>(strengths_.size())) return -2;
  VRK_intArray& order = strengths_[p];
  int q = order.FindPosition(position);
  // An index outside the parent's outcomes does not occur in the order, so this also refuses a
  // position out of range.
  if (q < 0) return -2;
  int status = RemoveParentOutcomeRow(p, q);
  if (status != 0) return status;
  order.Delete(q);
  // Closes the gap in the numbering: removing outcome 1 from {3, 0, 1, 2} leaves {3, 0, 2}, which
  // becomes {2, 0, 1}.
  for (int j = 0; j < order.GetSize(); j++)
    if (order[j] > position) order[j]--;
  // When the distinguished outcome went, the outcome now last takes its
  // place and loses its parameters.
  if (order.GetSize() > 0) {
    // Done whichever outcome went: if the distinguished one stayed, its row already holds these
    // values and nothing changes.
    VRK_intArray offsets;
    GetRowOffsets(offsets);
    SetDeterministicRow(offsets[p] + order.GetSize() - 1, -1);
  }
  return 0;
}

bool VRK_noisyMAX::RemovalChangesOtherParentRows(int parent, int position) const {
  // The distinguished outcome is last in the strength order; when it goes,
  // the outcome before it loses its parameters.
  int p = FindParent(parent);
  if (p < 0 || p >= static_cast<int>(strengths_.size())) return false;
  const VRK_intArray& order = strengths_[p];
  // It is the place in the order that counts, not the index: with {2, 0, 1} only the removal of
  // outcome 1 gives true. A lone outcome has none before it, hence the length test.
  return order.GetSize() > 1 && order[order.GetSize() - 1] == position;
}

int VRK_noisyMAX::ChangeOrderOfParentOutcomes(int parent, const VRK_intArray& permutation) {
  int p = FindParent(parent);
  if (p < 0) return p;
  if (p >= static_cast<int>(strengths_.size())) return -2;
  VRK_intArray& order = strengths_[p];
  if (permutation.GetSize() != order.GetSize() || !permutation.IsPermutation()) return -2;
  InvalidateCpt();
  // Every outcome keeps its row and its strength position; only its index
  // changes.
  VRK_intArray newIndex;
  newIndex.SetSize(permutation.GetSize());
  // permutation[i] is the old index of the outcome that ends up at i, so the inverse is needed to
  // renumber the order. With permutation {1, 2, 0}, newIndex is {2, 0, 1} and the order {2, 0, 1}
  // becomes {1, 2, 0}.
  for (int i = 0; i < permutation.GetSize(); i++) newIndex[permutation[i]] = i;
  for (int j = 0; j < order.GetSize(); j++) order[j] = newIndex[order[j]];
  return 0;
}

int VRK_noisyMAX::IsParentRelevant(int position, bool& relevant, double) {
  if (position < 0 || position >= static_cast<int>(strengths_.size())) return -2;
  VRK_intArray offsets;
  GetRowOffsets(offsets);
  const VRK_matrix& parameters = GetParameters();
  int columns = parameters.GetSizeOfDimension(1);
  relevant = false;
  for (int j = 0; j < BlockLength(position); j++) {
    // Only the last item of each row is read, which is enough because a row sums to 1. The
    // comparison is exact, so 0.999 makes the parent relevant, and so does an item beyond the end
    // of the matrix.
    int last = (offsets[position] + j) * columns + columns - 1;
    if (last >= parameters.GetSize() || parameters[last] != 1.0) {
      relevant = true;
      break;
    }
  }
  return 0;
}

// ---- Strength orders -----------------------------------------------------------------

int VRK_noisyMAX::SetParentOutcomeStrengths(int position, const VRK_intArray& order) {
  if (position < 0 || position >= static_cast<int>(strengths_.size())) return -2;
  if (order.GetSize() != strengths_[position].GetSize()) return -2;
  if (!order.IsPermutation()) return -4;
  // Opened after the checks, so a refused call starts no update; it spans both the change and the
  // notification.
  VRK_updateScope scope(GetNetwork(), true);
  SetParentOutcomeStrengthsUnchecked(position, order);
  NotifyParametersChanged();
  return 0;
}

// Neither tests that the order is a permutation of the right length nor notifies, so both are up
// to the caller. A bad position is ignored, though the table has been invalidated by then.
void VRK_noisyMAX::SetParentOutcomeStrengthsUnchecked(int position, const VRK_intArray& order) {
  InvalidateCpt();
  if (position >= 0 && position < static_cast<int>(strengths_.size())) strengths_[position] = order;
}

int VRK_noisyMAX::ReorderParentOutcomeRows(int position, const VRK_intArray& permutation) {
  if (position < 0 || position >= static_cast<int>(strengths_.size())) return -2;
  VRK_intArray& order = strengths_[position];
  if (permutation.GetSize() != order.GetSize() || !permutation.IsPermutation()) return -2;
  VRK_intArray offsets;
  GetRowOffsets(offsets);
  int offset = offsets[position], length = order.GetSize();
  VRK_matrix& parameters = Parameters();
  // The block must end before the last row, or the move would overwrite the leak row.
  if (offset + length > parameters.GetSizeOfDimension(0) - 1) return -2;
  InvalidateCpt();
  // Rows are read from a copy because the targets overlap the sources: with {1, 0}, writing row 0
  // in place would lose it before row 1 could take it.
  VRK_matrix old(parameters);
  for (int i = 0; i < length; i++) parameters.CopyRows(old, offset + permutation[i], offset + i, 1);
  // With {0, 2, 1} the old fixed row becomes free row 1, still holding 0, ..., 0, 1, while the old
  // row 1 arrives last and loses its parameters.
  SetDeterministicRow(offset + length - 1, -1);
  order.Permute(permutation);
  NotifyParametersChanged();
  return 0;
}

int VRK_noisyMAX::GetTemporalParentOutcomeStrengths(int order,
                                                    std::vector<VRK_intArray>& out) const {
  const VRK_noisyMAX* def = dynamic_cast<const VRK_noisyMAX*>(GetPlateTemporalDefinition(order));
  if (def == nullptr) return -51;
  out = def->strengths_;
  return 0;
}

int VRK_noisyMAX::SetTemporalParentOutcomeStrengths(int order,
                                                    const std::vector<VRK_intArray>& orders) {
  VRK_noisyMAX* def = dynamic_cast<VRK_noisyMAX*>(GetPlateTemporalDefinitionForChange(order));
  if (def == nullptr) return -51;
  if (orders.size() != def->strengths_.size()) return -4;
  // All orders are checked before the first is stored, so a bad one leaves the whole set as it
  // was.
  for (size_t p = 0; p < orders.size(); p++)
    if (orders[p].GetSize() != def->strengths_[p].GetSize() || !orders[p].IsPermutation())
      return -4;
  def->strengths_ = orders;
  def->InvalidateCpt();
  return 0;
}

// ---- Expansion ---------------------------------------------------------------------

int VRK_noisyMAX::ComputeCpt(VRK_matrix& parameters, VRK_matrix& out) const {
  parameters.MakeCumulativeFromEnd();
  VRK_intArray offsets;
  GetRowOffsets(offsets);
  int status = parameters.CombineNoisyMax(strengths_, offsets, out);
  // Runs on a refusal too, so the caller's matrix is turned back either way. The round trip can
  // leave rounding in it.
  parameters.UndoCumulativeFromEnd();
  return status;
}

int VRK_noisyMAX::CalculateCpt() {
  // A cumulated copy, so that the stored parameters are never rounded.
  VRK_matrix cumulated(GetParameters());
  // Nothing is undone here, as the copy is dropped on return.
  cumulated.MakeCumulativeFromEnd();
  VRK_intArray offsets;
  GetRowOffsets(offsets);
  // The combination builds the table aside and swaps it in; on a refusal
  // the old table stays.
  return cumulated.CombineNoisyMax(strengths_, offsets, Cpt());
}
