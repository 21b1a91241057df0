// Noisy-adder: its settings, how they follow the edits of the network, and
// the two combination functions.
#include "definitions/noisy_adder.h"

#include <cfloat>
#include <cmath>

#include "definitions/permute_entries.h"
#include "network/update_scope.h"

// Expands a compact parameter matrix, with one row per parent outcome, a last row for the leak and
// one column per outcome of the node, into the full conditional table. Three settings have to stay
// aligned with that matrix: parentStates_ has one entry per parent, weights_ has one more for the
// leak, and distinguishedState_ names a column. The overrides for edits of parents and outcomes
// pair each change of the matrix with the matching shift of these settings. CalculateCpt refuses
// with -2 when the sizes disagree; otherwise it walks the parent configurations and hands each to
// Average or SingleFault. The temporal accessors apply the same operations to another adder,
// looked up by order.
VRK_noisyAdder::VRK_noisyAdder(VRK_network* network, int handle)
    : VRK_ciDef(network, handle), distinguishedState_(GetNumberOfOutcomes() - 1) {
  for (int p = 0; p < GetNumberOfParents(); p++) {
    parentStates_.Add(GetParentOutcomeCount(p) - 1);
    weights_.Add(1.0);
  }
  weights_.Add(1.0);
  // Has to follow the loop: FixedRow gives -1 for a parent without an entry in parentStates_, so
  // an earlier call would fix no row.
  FixDistinguishedRows();
}

VRK_noisyAdder::VRK_noisyAdder(const VRK_conversionData& data)
    : VRK_ciDef(data), distinguishedState_(GetNumberOfOutcomes() - 1) {
  // The table of the old definition is not used; the rows start uniform.
  for (int p = 0; p < GetNumberOfParents(); p++) {
    // As in the other constructor, the last outcome is the default distinguished state: a parent
    // with 3 outcomes gets state 2.
    parentStates_.Add(GetParentOutcomeCount(p) - 1);
    weights_.Add(1.0);
  }
  weights_.Add(1.0);
}

VRK_noisyAdder::VRK_noisyAdder(const VRK_noisyAdder& other, VRK_network* network)
    : VRK_ciDef(other, network),
      distinguishedState_(other.distinguishedState_),
      parentStates_(other.parentStates_),
      weights_(other.weights_),
      function_(other.function_) {}

VRK_noisyAdder::~VRK_noisyAdder() = default;

VRK_nodeDef* VRK_noisyAdder::Clone(VRK_network* network) const {
  return new VRK_noisyAdder(*this, network);
}

int VRK_noisyAdder::CopyParameters(VRK_nodeDef& destination) const {
  if (&destination == this) return 0;
  int status = VRK_ciDef::CopyParameters(destination);
  if (status != 0) return status;
  // The cast checks nothing at run time, so the destination must be a noisy-adder by the time this
  // line is reached; that is why a nonzero status from the base returns first.
  VRK_noisyAdder& target = static_cast<VRK_noisyAdder&>(destination);
  target.function_ = function_;
  target.distinguishedState_ = distinguishedState_;
  target.weights_ = weights_;
  target.parentStates_ = parentStates_;
  return 0;
}

// ---- Fixed rows -----------------------------------------------------------------

bool VRK_noisyAdder::IsDistinguishedItem(int index) const {
  int columns = GetParameters().GetSizeOfDimension(1);
  if (index < 0 || columns < 1) return false;
  // Items are stored row by row: with 3 columns, item 7 lies in row 2. The row is never negative
  // here, so it cannot match the -1 that FixedRow gives for a parent without a fixed row.
  int row = index / columns;
  for (int p = 0; p < GetNumberOfParents(); p++)
    if (row == FixedRow(p)) return true;
  return false;
}

// Lists the rows in ascending order, the leak row last. With parents of 3 and 2 outcomes in
// distinguished states 2 and 1, the blocks are rows 0-2 and 3-4 and the result is 0, 1, 3, 5. A
// parent that has no entry in parentStates_ yet has its whole block listed.
void VRK_noisyAdder::GetFreeRows(std::vector<int>& rows) const {
  rows.clear();
  int offset = 0;
  for (int p = 0; p < GetNumberOfParents(); p++) {
    int count = GetParentOutcomeCount(p);
    for (int k = 0; k < count; k++)
      if (p >= parentStates_.GetSize() || k != parentStates_[p]) rows.push_back(offset + k);
    if (count > 0) offset += count;
  }
  rows.push_back(GetParameters().GetSizeOfDimension(0) - 1);
}

int VRK_noisyAdder::FixedRow(int p) const {
  if (p >= parentStates_.GetSize()) return -1;
  int state = parentStates_[p];
  // States set through the unchecked temporal setter may name no outcome.
  if (state < 0 || state >= GetParentOutcomeCount(p)) return -1;
  int row = GetParentRowOffset(p) + state;
  // The last row belongs to the leak, so a row of a parent's block must lie before it; with 6 rows
  // the highest one accepted is 4.
  return row < GetParameters().GetSizeOfDimension(0) - 1 ? row : -1;
}

void VRK_noisyAdder::FixDistinguishedRows() {
  for (int p = 0; p < GetNumberOfParents(); p++) {
    int row = FixedRow(p);
    if (row >= 0) SetDeterministicRow(row, distinguishedState_);
  }
}

// ---- Parents --------------------------------------------------------------------------

int VRK_noisyAdder::AddParent(int parent) {
  int status = VRK_ciDef::AddParent(parent);
  if (status != 0) return status;
  // The position and outcome count can be asked for only once the base has added the parent. The
  // settings are inserted at that same position, so the entries of later parents move up with
  // them.
  int position = FindParent(parent);
  parentStates_.Insert(position, GetParentOutcomeCount(position) - 1);
  // The leak weight keeps its value and stays last.
  weights_.Insert(position, 1.0);
  return 0;
}

int VRK_noisyAdder::RemoveParent(int parent) {
  // Looked up before the base call, since afterwards the parent is no longer in the list and the
  // entries to delete could not be found.
  int position = FindParent(parent);
  int status = VRK_ciDef::RemoveParent(parent);
  if (status != 0) return status;
  parentStates_.Delete(position);
  // Keeps the last weight, the leak's, from being deleted as if it were a parent's: with 2 parents
  // there are 3 weights, and only positions 0 and 1 pass.
  if (position < weights_.GetSize() - 1) weights_.Delete(position);
  return 0;
}

int VRK_noisyAdder::ChangeOrderOfParents(const VRK_intArray& permutation) {
  int parents = GetNumberOfParents();
  // The sizes of both lists are checked before the rows move, because the lists are permuted only
  // afterwards; a mismatch found then would leave rows and settings in different orders.
  if (permutation.GetSize() != parents || !permutation.IsPermutation() ||
      parentStates_.GetSize() != parents || weights_.GetSize() != parents + 1)
    return -2;
  int status = ReorderParentBlocks(permutation);
  if (status != 0) return status;
  // The leak weight stays last.
  VRK_permuteLeading(parentStates_, permutation);
  VRK_permuteLeading(weights_, permutation);
  return 0;
}

int VRK_noisyAdder::AddParentOutcome(int parent, int position) {
  int p = FindParent(parent);
  if (p < 0) return p;
  if (p >= parentStates_.GetSize() || position < 0 || position >= GetParentOutcomeCount(p))
    return -2;
  int status = InsertParentOutcomeRow(p, position, false);
  if (status != 0) return status;
  // Until its parameters are set, the new outcome acts like the
  // distinguished state.
  SetDeterministicRow(GetParentRowOffset(p) + position, distinguishedState_);
  // An insertion at or below the state pushes the distinguished outcome up by one: state 2 becomes
  // 3 for an insertion at 1 and also at 2, while one at 3 leaves it alone.
  if (parentStates_[p] >= position) parentStates_[p]++;
  return 0;
}

int VRK_noisyAdder::RemoveParentOutcome(int parent, int position) {
  int p = FindParent(parent);
  if (p < 0) return p;
  if (p >= parentStates_.GetSize()) return -2;
  int status = RemoveParentOutcomeRow(p, position);
  if (status != 0) return status;
  int& state = parentStates_[p];
  if (position == state) {
    state = 0;
    // Runs after the row has been removed, so the block's first row is already that of the new
    // outcome 0, even when the outcome removed was 0 itself.
    SetDeterministicRow(GetParentRowOffset(p), distinguishedState_);
  } else if (position < state) {
    // The distinguished outcome itself stays and only its index drops: state 2 becomes 1 when
    // outcome 0 goes.
    state--;
  }
  return 0;
}

bool VRK_noisyAdder::RemovalChangesOtherParentRows(int parent, int position) const {
  // Outcome 0 takes the distinguished outcome's place and loses its
  // parameters.
  int p = FindParent(parent);
  // The same test by which RemoveParentOutcome picks its replacement case. It is meaningful only
  // before the removal, which changes the stored state.
  return p >= 0 && p < parentStates_.GetSize() && parentStates_[p] == position;
}

int VRK_noisyAdder::ChangeOrderOfParentOutcomes(int parent, const VRK_intArray& permutation) {
  int p = FindParent(parent);
  if (p < 0) return p;
  if (p >= parentStates_.GetSize()) return -2;
  int count = GetParentOutcomeCount(p);
  if (permutation.GetSize() != count || !permutation.IsPermutation()) return -2;
  InvalidateCpt();
  int offset = GetParentRowOffset(p);
  VRK_intArray rows;
  // Starts from the identity so that only this parent's block moves. With 6 rows, offset 3, count
  // 2 and permutation (1, 0), the row order becomes 0, 1, 2, 4, 3, 5.
  rows.SetIdentity(GetParameters().GetSizeOfDimension(0));
  if (offset + count > rows.GetSize()) return -2;
  for (int i = 0; i < count; i++) rows[offset + i] = offset + permutation[i];
  int status = Parameters().ReorderDimensionEntries(0, rows);
  if (status != 0) return status;
  // Entry i of the permutation names the old outcome that lands at i, so the new state is the
  // position holding the old one: with (2, 0, 1), state 2 becomes 0. Done only after the rows have
  // moved, so a refusal keeps the state.
  parentStates_[p] = permutation.FindPosition(parentStates_[p]);
  return 0;
}

// ---- Own outcomes ------------------------------------------------------------------------

int VRK_noisyAdder::InsertOutcomeInTable(int position) {
  // The column index moves with its outcome: state 2 becomes 3 when an outcome is inserted at 0, 1
  // or 2.
  if (distinguishedState_ >= position) distinguishedState_++;
  return VRK_ciDef::InsertOutcomeInTable(position);
}

int VRK_noisyAdder::RemoveOutcomeFromTable(int position) {
  // Removing a lower outcome shifts the index down, so state 2 becomes 1 when outcome 0 goes.
  // Removing the distinguished outcome itself passes the role to the last outcome by the count the
  // node reports at this moment. A removal above it changes nothing.
  if (position < distinguishedState_)
    distinguishedState_--;
  else if (position == distinguishedState_)
    distinguishedState_ = GetNumberOfOutcomes() - 1;
  return VRK_ciDef::RemoveOutcomeFromTable(position);
}

int VRK_noisyAdder::ReorderOutcomesInTable(const VRK_intArray& permutation) {
  // Searches for the old index, so it must come before distinguishedState_ is overwritten. A list
  // that is not a permutation leaves the state as it was.
  int state = permutation.FindPosition(distinguishedState_);
  if (state >= 0 && permutation.IsPermutation()) distinguishedState_ = state;
  int status = VRK_ciDef::ReorderOutcomesInTable(permutation);
  // The fixed rows follow the distinguished state to its new column.
  FixDistinguishedRows();
  return status;
}

int VRK_noisyAdder::ResetOutcomesInTable() {
  // Back to the constructor's default. The parent states and weights depend on the parents only
  // and are kept.
  distinguishedState_ = GetNumberOfOutcomes() - 1;
  return VRK_ciDef::ResetOutcomesInTable();
}

// ---- Settings --------------------------------------------------------------------------------

int VRK_noisyAdder::SetDistinguishedState(int state) {
  if (state == distinguishedState_) return 0;
  if (state < 0 || state >= GetNumberOfOutcomes()) return -2;
  InvalidateCpt();
  VRK_matrix& parameters = Parameters();
  int columns = parameters.GetSizeOfDimension(1);
  for (int p = 0; p < GetNumberOfParents(); p++) {
    int row = FixedRow(p);
    if (row < 0) continue;
    // Moves the single 1.0 of a fixed row to the new column: with 3 outcomes, going from state 2
    // to 0 turns (0, 0, 1) into (1, 0, 0). The old column is found through distinguishedState_, so
    // the member may change only after the loop.
    parameters[row * columns + distinguishedState_] = 0.0;
    parameters[row * columns + state] = 1.0;
  }
  distinguishedState_ = state;
  NotifyParametersChanged();
  return 0;
}

int VRK_noisyAdder::SetParentDistinguishedState(int position, int state) {
  if (position < 0 || position >= GetNumberOfParents() || position >= parentStates_.GetSize() ||
      state < 0 || state >= GetParentOutcomeCount(position))
    return -2;
  if (state == parentStates_[position]) return 0;
  InvalidateCpt();
  // Overwrites whatever parameters the new state's row held. The former state's row keeps its
  // deterministic content but is now a free row that the expansion reads, so that outcome pulls
  // toward the distinguished state until its parameters are set.
  SetDeterministicRow(GetParentRowOffset(position) + state, distinguishedState_);
  parentStates_[position] = state;
  NotifyParametersChanged();
  return 0;
}

int VRK_noisyAdder::SetParentWeight(int index, double weight) {
  // An index equal to the parent count is allowed and means the leak. A NaN weight is refused too,
  // because its comparison with 0 is false.
  if (index < 0 || index > GetNumberOfParents() || index >= weights_.GetSize() || !IsValidWeight(weight))
    return -2;
  InvalidateCpt();
  weights_[index] = weight;
  NotifyParametersChanged();
  return 0;
}

int VRK_noisyAdder::SetFunction(int code) {
  // An unknown code would leave nothing to compute the table with.
  if (code != kAverage && code != kSingleFault) return -2;
  InvalidateCpt();
  function_ = code;
  NotifyParametersChanged();
  return 0;
}

// ---- Expansion ------------------------------------------------------------------------------

void VRK_noisyAdder::Average(const VRK_intArray& x, const VRK_intArray& offsets,
                             double* out) const {
  const VRK_matrix& parameters = GetParameters();
  int m = parameters.GetSizeOfDimension(1), rows = parameters.GetSizeOfDimension(0);
  int parents = x.GetSize();
  const double* items = parameters.GetItems().Items();
  const double* leak = items + static_cast<size_t>(rows - 1) * m;
  // Weights near the largest double would overflow their sum, and
  // subnormal ones lose their digits in the products: the weights that take
  // part are scaled first so that the largest lies in [0.5, 1). Each weight
  // is scaled by itself (ldexp), never through a factor 2^-exponent, which
  // is infinite when the largest weight is subnormal (exponent below
  // -1022). Scaling by a power of two is exact wherever the scaled weight
  // stays normal, so every column is the one the unscaled weights give
  // wherever they neither overflow nor underflow; a weight that scales into
  // the subnormals loses at most 2^-1075, which moves the column (divided
  // by a sum of at least 0.5) by at most 2^-1074 per weight.
  double largest = weights_[parents];
  // Parents in their distinguished state are left out of the maximum as well as the sum. An idle
  // parent with weight 1e308 would otherwise scale a leak weight of 1e-300 to 0, and with no other
  // parent active the result would be 0/0.
  for (int p = 0; p < parents; p++)
    if (x[p] != parentStates_[p] && weights_[p] > largest) largest = weights_[p];
  int exponent = 0;
  std::frexp(largest, &exponent);
  // With parent weights 1 and 3 both active and leak weight 1, the largest is 3 = 0.75 * 2^2, so
  // the exponent is 2. The scaled weights are 0.25, 0.75 and 0.25 with sum 1.25, and the shares
  // come out as 0.2, 0.6 and 0.2, just as from the unscaled ones.
  double wLeak = std::ldexp(weights_[parents], -exponent);
  double w = wLeak;
  for (int j = 0; j < m; j++) out[j] = wLeak * leak[j];
  for (int p = 0; p < parents; p++) {
    if (x[p] == parentStates_[p]) continue;
    // The cast makes the product a size_t, so a large matrix does not overflow int.
    const double* row = items + static_cast<size_t>(offsets[p] + x[p]) * m;
    const double weight = std::ldexp(weights_[p], -exponent);
    w += weight;
    for (int j = 0; j < m; j++) out[j] += weight * row[j];
  }
  for (int j = 0; j < m; j++) out[j] /= w;
}

void VRK_noisyAdder::SingleFault(const VRK_intArray& x, const VRK_intArray& offsets,
                                 double* out) const {
  const VRK_matrix& parameters = GetParameters();
  int m = parameters.GetSizeOfDimension(1), rows = parameters.GetSizeOfDimension(0);
  int active = -1, count = 0;
  for (int p = 0; p < x.GetSize(); p++)
    if (x[p] != parentStates_[p]) {
      active = p;
      count++;
    }
  // The weights play no part in this mode. With offsets 0 and 3 and distinguished states 2 and 1,
  // configuration (2, 0) has only the second parent active and takes row 3; (0, 0) has two active
  // parents and takes the leak row. The value of active counts only when exactly one parent was
  // found.
  int row = count == 1 ? offsets[active] + x[active] : rows - 1;
  const double* from = parameters.GetItems().Items() + static_cast<size_t>(row) * m;
  for (int j = 0; j < m; j++) out[j] = from[j];
}

int VRK_noisyAdder::CalculateCpt() {
  int parents = GetNumberOfParents();
  int m = GetNumberOfOutcomes();
  const VRK_matrix& parameters = GetParameters();
  if (function_ != kAverage && function_ != kSingleFault) return -2;
  // Average and SingleFault index the settings and rows without any checks of their own, so all
  // sizes are verified here. Nothing has been written yet, and a refusal leaves the table as it
  // was.
  if (parentStates_.GetSize() != parents || weights_.GetSize() != parents + 1 ||
      parameters.GetNumberOfDimensions() != 2 || parameters.GetSizeOfDimension(1) != m ||
      parameters.GetSizeOfDimension(0) != CountParameterRows())
    return -2;
  VRK_intArray sizes, offsets;
  for (int p = 0; p < parents; p++) {
    int n = GetParentOutcomeCount(p);
    if (n < 1) return -2;
    sizes.Add(n);
    offsets.Add(GetParentRowOffset(p));
  }
  // The node's own outcomes form the last dimension, so the distribution of one configuration is m
  // consecutive items.
  sizes.Add(m);
  // Every check is done: the table is filled in place.
  VRK_matrix& table = Cpt();
  table.Setup(sizes.Items(), sizes.GetSize());
  VRK_intArray x;
  x.SetSize(parents);
  x.Fill(0);
  double* out = table.GetItems().Items();
  // The body runs before the end test, so a node without parents still gets one distribution, its
  // leak row.
  for (;;) {
    if (function_ == kAverage)
      Average(x, offsets, out);
    else
      SingleFault(x, offsets, out);
    out += m;
    // Counts like an odometer with the last parent fastest, in step with out. For sizes 2 and 3,
    // (0, 2) wraps the last digit and carries to (1, 0); after (1, 2) every digit wraps, p reaches
    // -1 and the loop ends.
    int p = parents - 1;
    while (p >= 0 && ++x[p] == sizes[p]) x[p--] = 0;
    if (p < 0) break;
  }
  return 0;
}

// ---- Temporal definitions of plate nodes ------------------------------------------------------

VRK_noisyAdder* VRK_noisyAdder::FindTemporalAdder(int order) const {
  // The cast yields null both when there is no definition of that order and when it is of another
  // type, so the callers answer -51 in either case.
  return dynamic_cast<VRK_noisyAdder*>(GetPlateTemporalDefinition(order));
}

int VRK_noisyAdder::GetTemporalFunction(int order, int& code) const {
  const VRK_noisyAdder* def = FindTemporalAdder(order);
  if (def == nullptr) return -51;
  code = def->function_;
  return 0;
}

int VRK_noisyAdder::SetTemporalFunction(int order, int code) {
  VRK_noisyAdder* def = FindTemporalAdder(order);
  if (def == nullptr) return -51;
  // Goes through the temporal definition's own setter, so the code is checked there and it is that
  // definition's table that is invalidated, not this one's.
  return def->SetFunction(code);
}

int VRK_noisyAdder::GetTemporalDistinguishedState(int order) const {
  const VRK_noisyAdder* def = FindTemporalAdder(order);
  // State and error share the return value, so a caller has to test for a negative result before
  // using it as an index.
  return def != nullptr ? def->distinguishedState_ : -51;
}

int VRK_noisyAdder::SetTemporalDistinguishedState(int order, int state) {
  VRK_noisyAdder* def = FindTemporalAdder(order);
  if (def == nullptr) return -51;
  return def->SetDistinguishedState(state);
}

int VRK_noisyAdder::GetTemporalWeightsAndParentStates(int order, VRK_doubleArray& weights,
                                                      VRK_intArray& states) const {
  const VRK_noisyAdder* def = FindTemporalAdder(order);
  // On -51 neither output has been touched.
  if (def == nullptr) return -51;
  weights = def->weights_;
  states = def->parentStates_;
  return 0;
}

int VRK_noisyAdder::SetTemporalWeightsAndParentStates(int order, const VRK_doubleArray& weights,
                                                      const VRK_intArray& states) {
  VRK_noisyAdder* def = FindTemporalAdder(order);
  if (def == nullptr) return -51;
  // A list that does not fit the parents, or a weight the average cannot
  // use, would leave a table that cannot be computed.
  const int parents = def->GetNumberOfParents();
  // Both lists are judged whole before either is stored, so a refusal keeps the old pair together.
  // The weights need one entry more than the states, for the leak.
  if (weights.GetSize() != parents + 1 || states.GetSize() != parents) return -2;
  for (int i = 0; i < weights.GetSize(); i++)
    if (!IsValidWeight(weights[i])) return -2;
  def->InvalidateCpt();
  def->weights_ = weights;
  def->parentStates_ = states;
  return 0;
}
