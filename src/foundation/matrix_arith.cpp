// Element-wise arithmetic, row scaling, item and row copies of VRK_matrix.
#include <cstring>

#include "foundation/matrix.h"

int VRK_matrix::MultiplyBy(double factor) {
  double* p = items_.Items();
  int n = items_.GetSize();
  for (int i = 0; i < n; i++) p[i] *= factor;
  return 0;
}

int VRK_matrix::AddToAll(double value) {
  double* p = items_.Items();
  int n = items_.GetSize();
  for (int i = 0; i < n; i++) p[i] += value;
  return 0;
}

// The vector may be longer than a row; its surplus items are ignored, while a shorter one is
// refused before any item changes. Row {2, 3} with vector {10, 100} becomes {20, 300}.
int VRK_matrix::MultiplyRowsBy(const VRK_doubleArray& vector) {
  int n = LastSize();
  if (vector.GetSize() < n) return -2;
  int count = items_.GetSize();
  double* p = items_.Items();
  const double* v = vector.Items();
  for (int start = 0; start < count; start += n) {
    double* row = p + start;
    for (int i = 0; i < n; i++) row[i] *= v[i];
  }
  return 0;
}

// The target must already have the shape of both operands, since it is not resized here. Either
// operand may be this matrix itself, because position i is read before it is written and never
// needed again.
int VRK_matrix::Add(const VRK_matrix& a, const VRK_matrix& b) {
  if (!SameDimensions(a) || !SameDimensions(b)) return -2;
  double* p = items_.Items();
  const double* x = a.items_.Items();
  const double* y = b.items_.Items();
  int n = items_.GetSize();
  for (int i = 0; i < n; i++) p[i] = x[i] + y[i];
  return 0;
}

int VRK_matrix::Add(const VRK_matrix& a) {
  if (!SameDimensions(a)) return -2;
  double* p = items_.Items();
  const double* x = a.items_.Items();
  int n = items_.GetSize();
  for (int i = 0; i < n; i++) p[i] += x[i];
  return 0;
}

int VRK_matrix::Subtract(const VRK_matrix& a, const VRK_matrix& b) {
  if (!SameDimensions(a) || !SameDimensions(b)) return -2;
  double* p = items_.Items();
  const double* x = a.items_.Items();
  const double* y = b.items_.Items();
  int n = items_.GetSize();
  for (int i = 0; i < n; i++) p[i] = x[i] - y[i];
  return 0;
}

// Positions and count are flat item numbers, so a range may cross row ends. Both ranges are
// checked before the copy, and a refusal leaves the target as it was.
int VRK_matrix::CopyItems(const VRK_matrix& other, int sourceStart, int targetStart, int count) {
  if (count < 0) return -3;
  // Bounds in 64 bits: start + count must not wrap around.
  if (sourceStart < 0 || static_cast<long long>(sourceStart) + count > other.items_.GetSize()) return -2;
  if (targetStart < 0 || static_cast<long long>(targetStart) + count > items_.GetSize()) return -2;
  // memmove, because other may be this matrix and the two ranges may then overlap.
  if (count > 0)
    std::memmove(items_.Items() + targetStart, other.items_.Items() + sourceStart,
                 sizeof(double) * static_cast<size_t>(count));
  return 0;
}

int VRK_matrix::CopyRows(const VRK_matrix& other, int sourceRow, int targetRow, int rowCount) {
  int n = LastSize();
  // Only the row lengths must agree; the other dimensions may differ. With rows of 3, copying 2
  // rows from row 4 becomes 6 items from item 12.
  if (other.LastSize() != n) return -19;
  long long src = static_cast<long long>(sourceRow) * n;
  long long dst = static_cast<long long>(targetRow) * n;
  long long cnt = static_cast<long long>(rowCount) * n;
  if (cnt < 0) return -3;
  // Products past the int range cannot name items of any table.
  if (src < 0 || src > 0x7fffffff || dst < 0 || dst > 0x7fffffff || cnt > 0x7fffffff) return -2;
  return CopyItems(other, static_cast<int>(src), static_cast<int>(dst), static_cast<int>(cnt));
}

int VRK_matrix::SetRowIndicator(int row, int column) {
  int n = LastSize();
  // The test for n == 0 comes first because it guards the division that counts the rows.
  if (n == 0 || row < 0 || row >= items_.GetSize() / n) return -2;
  double* p = items_.Items() + static_cast<size_t>(row) * n;
  // Column 1 in a row of 3 gives 0, 1, 0; a column outside the row leaves every item 0.
  for (int i = 0; i < n; i++) p[i] = i == column ? 1.0 : 0.0;
  return 0;
}
