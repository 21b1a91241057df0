/*
 * Stores a matrix as one block of doubles reached through a table of row pointers, and does
 * elimination, products and transposes on those rows. The mode decides what Clear frees, so the
 * size, the table and the mode change together, in Allocate, Attach, Swap and Clear. Invert and
 * Determinant reduce a working copy column by column, with RepairPivot called before each division
 * by a pivot. Multiply and Transpose build their result in a separate matrix and hand it over at
 * the end.
 */
#include "foundation/dense_matrix.h"

#include <cstddef>
#include <cstring>
#include <limits>
#include <utility>

VRK_denseMatrix::VRK_denseMatrix()
    : rows_(0), columns_(0), rowTable_(nullptr), mode_(kOwnsNothing) {}

// Delegating to the default constructor first makes the object complete and empty, so its
// destructor still runs if the allocation throws.
VRK_denseMatrix::VRK_denseMatrix(uint32_t rows, uint32_t columns) : VRK_denseMatrix() {
  Allocate(rows, columns);
}

VRK_denseMatrix::VRK_denseMatrix(const VRK_denseMatrix& other) : VRK_denseMatrix() {
  Assign(other);
}

VRK_denseMatrix& VRK_denseMatrix::operator=(const VRK_denseMatrix& other) {
  if (this != &other && Assign(other) != 0) {
    // A view of a caller's block of another size cannot take the items;
    // as a value the matrix takes its own block instead.
    Allocate(other.rows_, other.columns_);
    Assign(other);
  }
  return *this;
}

VRK_denseMatrix::~VRK_denseMatrix() { Clear(); }

void VRK_denseMatrix::Clear() {
  // Row 0 points at the start of the block, so the block has to go before the table that leads to
  // it. Code that reorders row pointers would break this.
  if (mode_ == kOwnsAll) delete[] rowTable_[0];
  if (mode_ != kOwnsNothing) delete[] rowTable_;
  rows_ = 0;
  columns_ = 0;
  rowTable_ = nullptr;
  mode_ = kOwnsNothing;
}

void VRK_denseMatrix::Allocate(uint32_t rows, uint32_t columns) {
  // The old contents go first, and the members are set only once both allocations have succeeded;
  // a throw in between leaves the empty matrix.
  Clear();
  if (rows == 0 || columns == 0) return;
  size_t count = static_cast<size_t>(rows) * columns;
  double** table = new double*[rows];
  double* block;
  try {
    block = new double[count]();
  } catch (...) {
    delete[] table;
    throw;
  }
  for (uint32_t i = 0; i < rows; i++) table[i] = block + static_cast<size_t>(i) * columns;
  rows_ = rows;
  columns_ = columns;
  rowTable_ = table;
  mode_ = kOwnsAll;
}

void VRK_denseMatrix::Attach(uint32_t rows, uint32_t columns, double* block) {
  Clear();
  if (rows == 0 || columns == 0 || block == nullptr) return;
  double** table = new double*[rows];
  for (uint32_t i = 0; i < rows; i++) table[i] = block + static_cast<size_t>(i) * columns;
  rows_ = rows;
  columns_ = columns;
  rowTable_ = table;
  mode_ = kOwnsRowTable;
}

int VRK_denseMatrix::Assign(const VRK_denseMatrix& other) {
  if (this == &other) return 0;
  if (rows_ != other.rows_ || columns_ != other.columns_) {
    // Rows over a caller's block cannot be resized; refusing here, before anything is touched, is
    // what lets callers fall back to an own block.
    if (mode_ == kOwnsRowTable) return -2;
    Allocate(other.rows_, other.columns_);
  }
  for (uint32_t i = 0; i < rows_; i++)
    std::memcpy(rowTable_[i], other.rowTable_[i], sizeof(double) * columns_);
  return 0;
}

void VRK_denseMatrix::Swap(VRK_denseMatrix& other) {
  std::swap(rows_, other.rows_);
  std::swap(columns_, other.columns_);
  std::swap(rowTable_, other.rowTable_);
  std::swap(mode_, other.mode_);
}

namespace {

// row += factor * source over n items.
void AddScaledRow(double* row, const double* source, double factor, uint32_t n) {
  for (uint32_t c = 0; c < n; c++) row[c] += factor * source[c];
}

void AddRow(double* row, const double* source, uint32_t n) {
  for (uint32_t c = 0; c < n; c++) row[c] += source[c];
}

// When the pivot a[i][i] is 0, adds the first later row with a non-zero entry
// in column i to row i (in the companion matrix r too, when given). Adding a
// row keeps the determinant, unlike exchanging rows. False when no later row
// can repair the pivot.
bool RepairPivot(VRK_denseMatrix& a, VRK_denseMatrix* r, uint32_t i) {
  uint32_t n = a.GetRows();
  if (a[i][i] != 0) return true;
  for (uint32_t k = i + 1; k < n; k++) {
    if (a[k][i] != 0) {
      AddRow(a[i], a[k], a.GetColumns());
      // The companion must take the same row operation, or it would no longer turn into the
      // inverse.
      if (r) AddRow((*r)[i], (*r)[k], r->GetColumns());
      return true;
    }
  }
  return false;
}

}  // namespace

int VRK_denseMatrix::Invert() {
  if (rows_ != columns_) return -2;
  uint32_t n = rows_;
  if (n == 0) return 0;
  // The copy is reduced to the identity while this matrix, restarted as the identity, takes the
  // same row operations and so ends as the inverse.
  VRK_denseMatrix a(*this);
  for (uint32_t i = 0; i < n; i++)
    for (uint32_t j = 0; j < n; j++) rowTable_[i][j] = i == j ? 1.0 : 0.0;
  bool singular = false;
  for (uint32_t i = 0; i < n; i++) {
    if (!RepairPivot(a, this, i)) singular = true;
    double* ai = a[i];
    double* ri = rowTable_[i];
    // An unrepaired zero pivot gives a non-finite factor here; the loop goes on regardless and the
    // result is reported as -3 at the end.
    double e = 1 / ai[i];
    for (uint32_t c = 0; c < n; c++) {
      ai[c] *= e;
      ri[c] *= e;
    }
    for (uint32_t j = 0; j < n; j++) {
      if (j == i) continue;
      // Read before the row is changed, since the next call clears this very entry and the
      // companion row needs the same factor.
      double f = a[j][i];
      AddScaledRow(a[j], ai, -f, n);
      AddScaledRow(rowTable_[j], ri, -f, n);
    }
  }
  return singular ? -3 : 0;
}

double VRK_denseMatrix::Determinant() const {
  if (rows_ != columns_) return std::numeric_limits<double>::quiet_NaN();
  uint32_t n = rows_;
  if (n == 0) return 1;
  VRK_denseMatrix a(*this);
  // For rows (0, 2) and (3, 4), the repair makes row 0 (3, 6), so det is 3; scaling to (1, 2) and
  // subtracting 3 times it leaves (0, -2) in row 1, and det ends as -6.
  double det = 1;
  for (uint32_t i = 0; i < n; i++) {
    if (!RepairPivot(a, nullptr, i)) return 0;
    double* ai = a[i];
    det *= ai[i];
    if (det == 0) return 0;
    double e = 1 / ai[i];
    for (uint32_t c = 0; c < n; c++) ai[c] *= e;
    for (uint32_t j = 0; j < n; j++) {
      if (j == i) continue;
      AddScaledRow(a[j], ai, -a[j][i], n);
    }
  }
  return det;
}

int VRK_denseMatrix::Multiply(const VRK_denseMatrix& a, const VRK_denseMatrix& b,
                              VRK_denseMatrix& out) {
  if (a.columns_ != b.rows_) return -2;
  // Built apart from out, which may be a or b and is still being read.
  VRK_denseMatrix product(a.rows_, b.columns_);
  for (uint32_t i = 0; i < a.rows_; i++) {
    double* row = product.rowTable_[i];
    for (uint32_t k = 0; k < a.columns_; k++)
      AddScaledRow(row, b.rowTable_[k], a.rowTable_[i][k], b.columns_);
  }
  // Only a view of the right size is written through; in the other cases out takes over the new
  // block, and what it held is freed when product goes out of scope.
  if (out.mode_ == kOwnsRowTable && out.Assign(product) == 0) return 0;
  out.Swap(product);
  return 0;
}

void VRK_denseMatrix::Transpose(const VRK_denseMatrix& a, VRK_denseMatrix& out) {
  VRK_denseMatrix t(a.columns_, a.rows_);
  for (uint32_t i = 0; i < a.rows_; i++)
    for (uint32_t j = 0; j < a.columns_; j++) t.rowTable_[j][i] = a.rowTable_[i][j];
  if (out.mode_ == kOwnsRowTable && out.Assign(t) == 0) return;
  out.Swap(t);
}
