// The parameter matrix of the canonical definitions and how it follows the
// edits of the network: parents added, removed and reordered, the node's own
// outcomes inserted, removed, reordered and reset.
#include "definitions/ci_def.h"

#include <cstring>

#include "definitions/conversion_data.h"
#include "definitions/table_entries.h"
#include "foundation/rand_gen.h"
#include "network/network.h"
#include "network/update_scope.h"

namespace {

// A copy of the two-dimensional matrix with count rows of the value inserted
// before row at.
void InsertRows(VRK_matrix& m, int at, int count, double value) {
  // Whole rows can be moved as blocks because a row's items are contiguous. Inserting 2 rows at
  // row 2 of a 3 x 2 matrix copies 4 items, writes 4 new ones and copies the last 2. The caller
  // must keep at within 0 .. rows, or the copy lengths go wrong.
  int rows = m.GetSizeOfDimension(0), columns = m.GetSizeOfDimension(1);
  int sizes[2] = {rows + count, columns};
  VRK_matrix grown;
  grown.Setup(sizes, 2);
  const double* src = m.GetItems().Items();
  double* dst = grown.GetItems().Items();
  size_t before = static_cast<size_t>(at) * columns;
  size_t inserted = static_cast<size_t>(count) * columns;
  size_t after = static_cast<size_t>(rows - at) * columns;
  std::memcpy(dst, src, sizeof(double) * before);
  for (size_t i = 0; i < inserted; i++) dst[before + i] = value;
  std::memcpy(dst + before + inserted, src + before, sizeof(double) * after);
  m = grown;
}

// Drops rows at .. at + count - 1 of the two-dimensional matrix.
void RemoveRows(VRK_matrix& m, int at, int count) {
  // The mirror of InsertRows: the items before the gap and those after it are copied together. The
  // range at .. at + count - 1 must lie inside the matrix, since nothing here checks it.
  int rows = m.GetSizeOfDimension(0), columns = m.GetSizeOfDimension(1);
  int sizes[2] = {rows - count, columns};
  VRK_matrix shrunk;
  shrunk.Setup(sizes, 2);
  const double* src = m.GetItems().Items();
  double* dst = shrunk.GetItems().Items();
  size_t before = static_cast<size_t>(at) * columns;
  size_t removed = static_cast<size_t>(count) * columns;
  size_t after = static_cast<size_t>(rows - at - count) * columns;
  std::memcpy(dst, src, sizeof(double) * before);
  std::memcpy(dst + before, src + before + removed, sizeof(double) * after);
  m = shrunk;
}

}  // namespace

VRK_ciDef::VRK_ciDef(VRK_network* network, int handle)
    : VRK_lazyDef(network, handle, DefaultOutcomeIds(false)) {
  SetupParameters(CountParameterRows());
}

VRK_ciDef::VRK_ciDef(const VRK_conversionData& data) : VRK_lazyDef(data) {
  SetupParameters(CountParameterRows());
}

VRK_ciDef::VRK_ciDef(const VRK_ciDef& other, VRK_network* network)
    : VRK_lazyDef(other, network), parameters_(other.parameters_) {}

VRK_ciDef::~VRK_ciDef() = default;

// ---- Layout ---------------------------------------------------------------

int VRK_ciDef::SetupParameters(int rows) {
  // Needs the outcome identifiers in place, as their number gives the columns. Every row starts
  // uniform, the leak row included; with no parents the leak row is the only one.
  int n = GetNumberOfOutcomes();
  int sizes[2] = {rows, n};
  int status = parameters_.SetupChecked(sizes, 2);
  if (status != 0) return status;
  parameters_.FillWith(1.0 / n);
  return 0;
}

int VRK_ciDef::GetNumberOfParents() const { return GetParents().GetSize(); }

int VRK_ciDef::GetParentOutcomeCount(int position) const {
  const VRK_intArray& parents = GetParents();
  if (position < 0 || position >= parents.GetSize()) return -2;
  // The count is asked of the parent's definition on each call, so row offsets follow the parents'
  // present state counts, not those at the time the matrix was built.
  const VRK_nodeDef* def = GetDefinitionOf(parents[position]);
  return def != nullptr ? def->GetNumberOfDiscreteStates() : -2;
}

int VRK_ciDef::GetParentRowOffset(int position) const {
  if (position < 0 || position > GetNumberOfParents()) return -2;
  int offset = 0;
  // Sums the blocks before the position only, so the result does not depend on the state count of
  // the parent at the position itself. Parents with 3 and 2 states give offsets 0 and 3, and 5 for
  // the leak row. A parent without a positive count takes no rows.
  for (int i = 0; i < position; i++) {
    int n = GetParentOutcomeCount(i);
    if (n > 0) offset += n;
  }
  return offset;
}

int VRK_ciDef::CountParameterRows() const { return GetParentRowOffset(GetNumberOfParents()) + 1; }

bool VRK_ciDef::IsParameterMatrixConsistent(int position) const {
  if (parameters_.GetNumberOfDimensions() != 2 ||
      parameters_.GetSizeOfDimension(1) != GetNumberOfOutcomes())
    return false;
  // For an equation parent the row count is not compared; the matching column count is enough.
  if (position >= 0 && position < GetNumberOfParents()) {
    const VRK_nodeDef* def = GetDefinitionOf(GetParents()[position]);
    if (def != nullptr && def->GetType() == kEquation) return true;
  }
  return parameters_.GetSizeOfDimension(0) == CountParameterRows();
}

bool VRK_ciDef::IsDistinguishedItem(const VRK_matrix& matrix, int index) const {
  int dims = matrix.GetNumberOfDimensions();
  if (dims == 0 || index < 0 || index >= matrix.GetSize()) return false;
  // The index test above has ruled out an empty matrix, so the column count is not 0 here.
  int columns = matrix.GetSizeOfDimension(dims - 1);
  int rows = matrix.GetSize() / columns;
  int row = index / columns;
  int parents = GetNumberOfParents();
  if (parents == 0 || row == rows - 1) return false;
  // The row just above the leak row ends the last parent's block. With parents of 3 and 2 states
  // the matrix has 6 rows, and rows 2 and 4 are the distinguished ones; in two columns, item 5
  // lies in row 2.
  if (row == rows - 2) return true;
  // The last row of each parent's block; the offsets are summed on the way
  // rather than each summed again from the first parent.
  int end = 0;
  for (int i = 0; i < parents; i++) {
    int n = GetParentOutcomeCount(i);
    if (n > 0) end += n;
    if (row == end - 1) return true;
  }
  return false;
}

// ---- Parents ----------------------------------------------------------------

int VRK_ciDef::AddParent(int parent) {
  int position = FindParent(parent);
  if (position < 0) return position;
  int n = GetParentOutcomeCount(position);
  // A parent without states would leave its block without a fixed row.
  if (n < 1) return n < 0 ? n : -2;
  // The new parent is already listed but does not disturb this offset, which counts only the
  // blocks before it. For a parent appended last it is the index of the leak row, so the block
  // goes in above that row.
  int at = GetParentRowOffset(position);
  int rows = parameters_.GetSizeOfDimension(0);
  if (at > rows - 1) return -2;
  InvalidateCpt();
  InsertRows(parameters_, at, n, 0.0);
  // The new rows sum to 0 and so become uniform.
  parameters_.Normalize();
  // Must follow the normalization, which has just made this row uniform like the rest of the
  // block.
  SetDeterministicRow(at + n - 1, -1);
  return 0;
}

int VRK_ciDef::RemoveParent(int parent) {
  int position = FindParent(parent);
  if (position < 0) return position;
  int n = GetParentOutcomeCount(position);
  int at = GetParentRowOffset(position);
  InvalidateCpt();
  // The bound keeps the leak row out of the removed range.
  if (n > 0 && at + n <= parameters_.GetSizeOfDimension(0) - 1) RemoveRows(parameters_, at, n);
  return 0;
}

int VRK_ciDef::ReorderParentBlocks(const VRK_intArray& permutation) {
  int parents = GetNumberOfParents();
  if (permutation.GetSize() != parents || !permutation.IsPermutation()) return -2;
  // The parent list is already in the new order: new position i holds the
  // parent whose block was at old position permutation[i].
  VRK_intArray oldCount, oldOffset;
  oldCount.SetSize(parents);
  oldOffset.SetSize(parents);
  // Counts are read in the new order and filed under the old positions. For old blocks of 3 and 2
  // rows and the permutation 1, 0, new position 0 has 2 states, so oldCount[1] is 2 and
  // oldCount[0] is 3, and the old offsets come out as 0 and 3.
  for (int i = 0; i < parents; i++) {
    int n = GetParentOutcomeCount(i);
    oldCount[permutation[i]] = n > 0 ? n : 0;
  }
  int total = 0;
  for (int j = 0; j < parents; j++) {
    oldOffset[j] = total;
    total += oldCount[j];
  }
  int rows = parameters_.GetSizeOfDimension(0);
  // The blocks and the leak row must account for the whole matrix, or the old offsets would point
  // at the wrong rows. This is tested before anything changes.
  if (total != rows - 1) return -2;
  InvalidateCpt();
  // Starting from a full copy keeps the leak row in place, as the loop writes only the parent
  // blocks. Reading from parameters_ and writing to the copy means that no block is overwritten
  // before it has been moved. In the example above, old rows 3 and 4 go to 0 and 1, and old rows 0
  // to 2 go to 2 to 4.
  VRK_matrix reordered(parameters_);
  int target = 0;
  for (int i = 0; i < parents; i++) {
    int j = permutation[i];
    reordered.CopyRows(parameters_, oldOffset[j], target, oldCount[j]);
    target += oldCount[j];
  }
  parameters_ = reordered;
  return 0;
}

// ---- Rows -------------------------------------------------------------------

void VRK_ciDef::SetDeterministicRow(int row, int column) {
  if (column < 0) column = parameters_.GetSizeOfDimension(1) - 1;
  parameters_.SetRowIndicator(row, column);
}

int VRK_ciDef::InsertParentOutcomeRow(int position, int index, bool uniform) {
  // The offset depends only on the parents before this one, so it is the same whether or not this
  // parent's own state count has already changed.
  int offset = GetParentRowOffset(position);
  if (offset < 0) return offset;
  int row = offset + index;
  int rows = parameters_.GetSizeOfDimension(0);
  // Equality is allowed: a row inserted at the leak row's index lands above it and the leak stays
  // last. The index is not compared with the block's size, so the caller must keep it within the
  // block.
  if (index < 0 || row > rows - 1) return -2;
  InvalidateCpt();
  InsertRows(parameters_, row, 1, 0.0);
  int columns = parameters_.GetSizeOfDimension(1);
  if (uniform) {
    double* items = parameters_.GetItems().Items() + static_cast<size_t>(row) * columns;
    // The filler ignores its context, so none is passed.
    VRK_fillRowUniform(nullptr, items, columns);
  } else {
    SetDeterministicRow(row, -1);
  }
  return 0;
}

int VRK_ciDef::RemoveParentOutcomeRow(int position, int index) {
  int offset = GetParentRowOffset(position);
  if (offset < 0) return offset;
  int row = offset + index;
  // The leak row is never one of a parent's rows.
  if (index < 0 || row >= parameters_.GetSizeOfDimension(0) - 1) return -2;
  // Reached only with a row above the leak row; as on insertion, keeping the index inside the
  // parent's own block is left to the caller.
  InvalidateCpt();
  RemoveRows(parameters_, row, 1);
  return 0;
}

// ---- Own outcomes -------------------------------------------------------------

int VRK_ciDef::InsertOutcomeInTable(int position) {
  InvalidateCpt();
  // Dimension 1 holds the node's outcomes. The edit treats fixed and free rows alike, so the fixed
  // rows have to be rewritten afterwards.
  int status = VRK_insertTableEntry(parameters_, 1, position);
  if (status != 0) return status;
  FixDistinguishedRows();
  return 0;
}

int VRK_ciDef::RemoveOutcomeFromTable(int position) {
  InvalidateCpt();
  // The removed column may be the one that held the 1.0 of the fixed rows, which is why they are
  // rewritten once it is gone.
  int status = VRK_removeTableEntry(parameters_, 1, position);
  if (status != 0) return status;
  FixDistinguishedRows();
  return 0;
}

int VRK_ciDef::ReorderOutcomesInTable(const VRK_intArray& permutation) {
  InvalidateCpt();
  int columns = parameters_.GetSizeOfDimension(1);
  // A permutation that does not fit leaves the matrix as it was, and the call still returns 0.
  if (permutation.GetSize() != columns || !permutation.IsPermutation()) return 0;
  std::vector<int> rows;
  GetFreeRows(rows);
  std::vector<double> old(static_cast<size_t>(columns));
  // Only free rows move; the fixed rows keep their 1.0 in the same column whatever the outcome
  // order. New column q takes old column permutation[q]: the row 0.7, 0.2, 0.1 under 2, 0, 1
  // becomes 0.1, 0.7, 0.2. The copy in old is needed because the row is rewritten in place.
  for (int r : rows) {
    double* row = parameters_.GetItems().Items() + static_cast<size_t>(r) * columns;
    for (int q = 0; q < columns; q++) old[q] = row[q];
    for (int q = 0; q < columns; q++) row[q] = old[permutation[q]];
  }
  return 0;
}

int VRK_ciDef::ResetOutcomesInTable() {
  InvalidateCpt();
  int n = GetNumberOfOutcomes();
  // The outcome list must already have its new length. Resizing comes before the fill so that all
  // new columns are covered, and the fixed rows come last because the fill overwrites them too.
  parameters_.ResizeDimension(1, n);
  parameters_.FillWith(1.0 / n);
  FixDistinguishedRows();
  return 0;
}

// ---- Whole-matrix edits ---------------------------------------------------------

int VRK_ciDef::MakeUniform() {
  // The scope lives until the return, so the notification is sent while it is still open.
  VRK_updateScope scope(GetNetwork(), true);
  InvalidateCpt();
  std::vector<int> rows;
  GetFreeRows(rows);
  int columns = parameters_.GetSizeOfDimension(1);
  // Going through the free rows, not the whole matrix, leaves the distinguished rows
  // deterministic.
  for (int r : rows)
    VRK_fillRowUniform(nullptr, parameters_.GetItems().Items() + static_cast<size_t>(r) * columns,
                       columns);
  NotifyParametersChanged();
  return 0;
}

int VRK_ciDef::Randomize(VRK_randGen& generator) {
  VRK_updateScope scope(GetNetwork(), true);
  InvalidateCpt();
  std::vector<int> rows;
  GetFreeRows(rows);
  int columns = parameters_.GetSizeOfDimension(1);
  VRK_rowFillContext context = {this, &generator};
  // Each free row, the leak row among them, gets its own draw, in ascending row order, so the same
  // generator state gives the same matrix.
  for (int r : rows)
    VRK_fillRowRandom(&context, parameters_.GetItems().Items() + static_cast<size_t>(r) * columns,
                      columns);
  NotifyParametersChanged();
  return 0;
}

int VRK_ciDef::CopyParameters(VRK_nodeDef& destination) const {
  if (&destination == this) return 0;
  int status = VRK_lazyDef::CopyParameters(destination);
  if (status != 0) return status;
  // An unchecked cast: the destination must be a VRK_ciDef, and its matrix is replaced only after
  // the base copy succeeded.
  static_cast<VRK_ciDef&>(destination).parameters_ = parameters_;
  return 0;
}

VRK_matrix* VRK_ciDef::GetDefinitionMatrixForChange() {
  // The computed table is invalidated once, when the pointer is handed out. Writes made after the
  // table has been computed again need a new call, and the caller must send any change
  // notification itself.
  InvalidateCpt();
  return &parameters_;
}

int VRK_ciDef::SetParameters(const VRK_doubleArray& items) {
  InvalidateCpt();
  int status = parameters_.SetItems(items);
  // On failure no listener is told, though the computed table has already been invalidated.
  if (status != 0) return status;
  NotifyParametersChanged();
  return 0;
}

int VRK_ciDef::SetParameters(const VRK_matrix& parameters) {
  VRK_updateScope scope(GetNetwork(), true);
  InvalidateCpt();
  int status = parameters_.CopyFrom(parameters);
  if (status != 0) return status;
  NotifyParametersChanged();
  return 0;
}

// ---- Temporal definitions -----------------------------------------------------

VRK_ciDef* VRK_ciDef::FindTemporalCiDef(int order) const {
  // The result is null both when there is no definition for the order and when it is of another
  // kind, so the callers treat the two alike.
  return dynamic_cast<VRK_ciDef*>(GetPlateTemporalDefinition(order));
}

const VRK_matrix* VRK_ciDef::GetTemporalCiWeights(int order) const {
  const VRK_ciDef* def = FindTemporalCiDef(order);
  return def != nullptr ? &def->parameters_ : nullptr;
}

int VRK_ciDef::SetTemporalCiWeights(int order, const VRK_matrix& parameters) {
  VRK_ciDef* def = FindTemporalCiDef(order);
  if (def == nullptr) return -2;
  int status = def->SetParameters(parameters);
  // The scope object is the whole statement, so it is opened and closed at once, and only after a
  // successful change.
  if (status == 0) VRK_updateScope scope(GetNetwork(), true);
  return status;
}

// ---- Row fillers ------------------------------------------------------------------

void VRK_fillRowUniform(void*, double* row, int n) {
  for (int i = 0; i < n; i++) row[i] = 1.0 / n;
}

void VRK_fillRowRandom(void* context, double* row, int n) {
  // The context must point to a VRK_rowFillContext whose generator is set; neither pointer is
  // checked.
  static_cast<VRK_rowFillContext*>(context)->generator->RandomDistribution(n, row);
}
