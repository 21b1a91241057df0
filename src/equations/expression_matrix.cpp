/*
 * Keeps a flat array of owned expressions in step with its dimensions and strides. SetDimensions
 * is the one place that sizes the array, and assignment and Remap both prepare their new cells
 * aside, let it set the sizes, and then swap the cells in. A cell may be null, and copies keep it
 * null.
 */
#include "equations/expression_matrix.h"

#include "equations/expression.h"
#include "foundation/matrix.h"

VRK_expressionMatrix::VRK_expressionMatrix() {
  VRK_intArray one;
  SetDimensions(one);
}

VRK_expressionMatrix::VRK_expressionMatrix(const VRK_expressionMatrix& other) { *this = other; }

VRK_expressionMatrix& VRK_expressionMatrix::operator=(const VRK_expressionMatrix& other) {
  if (this == &other) return *this;
  // The clones are made before anything here is cleared. After Clear, SetDimensions fills the list
  // with nulls, which the swap trades for the clones.
  std::vector<VRK_expression*> copies;
  copies.reserve(other.cells_.size());
  for (const VRK_expression* cell : other.cells_) copies.push_back(cell != nullptr ? cell->Clone() : nullptr);
  Clear();
  SetDimensions(other.dims_);
  cells_.swap(copies);
  return *this;
}

VRK_expressionMatrix::~VRK_expressionMatrix() { Clear(); }

void VRK_expressionMatrix::Clear() {
  for (VRK_expression* cell : cells_) delete cell;
  cells_.clear();
}

void VRK_expressionMatrix::SetCell(int i, VRK_expression* expression) {
  VRK_expression*& cell = cells_[static_cast<size_t>(i)];
  // Storing the pointer a cell already holds must not delete it.
  if (cell != expression) delete cell;
  cell = expression;
}

void VRK_expressionMatrix::SetDimensions(const VRK_intArray& dims) {
  dims_ = dims;
  if (dims_.GetSize() == 0) dims_.Add(1);
  int n = dims_.GetSize();
  strides_.SetSize(n);
  int count = 1;
  // Runs from the last dimension, whose stride is 1. Dimensions [2,3,4] give strides [12,4,1] and
  // 24 cells.
  for (int i = n - 1; i >= 0; i--) {
    strides_[i] = count;
    count *= dims_[i];
  }
  // Surplus cells are deleted before resize drops their pointers. Kept cells keep their flat
  // index, not their configuration.
  for (size_t i = static_cast<size_t>(count); i < cells_.size(); i++) delete cells_[i];
  cells_.resize(static_cast<size_t>(count), nullptr);
}

void VRK_expressionMatrix::Fill(const VRK_expression& expression) {
  for (size_t i = 0; i < cells_.size(); i++) SetCell(static_cast<int>(i), expression.Clone());
}

int VRK_expressionMatrix::Remap(const std::function<int(VRK_matrix&)>& op) {
  VRK_matrix indices(dims_);
  for (int i = 0; i < indices.GetSize(); i++) indices[i] = i;
  int status = op(indices);
  if (status != 0) return status;
  // A reshaping that leaves no cell (the last dimension fixed) is not a
  // remapping; callers rebuild the matrix themselves then.
  if (indices.GetSize() == 0) return -2;
  std::vector<bool> used(cells_.size(), false);
  std::vector<VRK_expression*> remapped(static_cast<size_t>(indices.GetSize()), nullptr);
  for (int j = 0; j < indices.GetSize(); j++) {
    // The item is used as an index unchecked, so op may rearrange, repeat or drop items but must
    // not invent values.
    size_t old = static_cast<size_t>(indices[j]);
    VRK_expression* cell = cells_[old];
    if (!used[old]) {
      used[old] = true;
      remapped[static_cast<size_t>(j)] = cell;
    } else {
      remapped[static_cast<size_t>(j)] = cell != nullptr ? cell->Clone() : nullptr;
    }
  }
  for (size_t i = 0; i < cells_.size(); i++)
    if (!used[i]) delete cells_[i];
  // Emptied without deleting, since the moved cells now belong to remapped. Otherwise
  // SetDimensions would delete those beyond a smaller count.
  cells_.clear();
  VRK_intArray dims(indices.GetDimensions());
  SetDimensions(dims);
  cells_.swap(remapped);
  return 0;
}
