/*
 * Keeps a coordinate list and a flat index together while moving through a table. Steps change the
 * coordinates first and then have the matrix derive the index, whereas GoTo starts from the index.
 * Locked dimensions are passed over by steps and resets.
 */
#include "foundation/matrix_cursor.h"

#include "foundation/matrix.h"

VRK_matrixCursor::VRK_matrixCursor(const VRK_matrix& m) {
  int n = m.GetNumberOfDimensions();
  coordinates_.SetSize(n);
  locks_.SetSize(n);
  // Locks are cleared before GoFirst, which reads them to decide which coordinates to reset.
  locks_.Fill(0);
  GoFirst();
}

void VRK_matrixCursor::GoFirst() {
  index_ = 0;
  for (int d = 0; d < coordinates_.GetSize(); d++)
    if (!locks_[d]) coordinates_[d] = 0;
}

void VRK_matrixCursor::GoLast(const VRK_matrix& m) {
  index_ = m.GetSize() - 1;
  for (int d = 0; d < coordinates_.GetSize(); d++)
    if (!locks_[d]) coordinates_[d] = m.GetSizeOfDimension(d) - 1;
}

int VRK_matrixCursor::GoTo(const VRK_matrix& m, int index) {
  int res = m.IndexToCoordinates(index, coordinates_);
  if (res == 0) index_ = index;
  return res;
}

int VRK_matrixCursor::SyncIndex(const VRK_matrix& m) {
  index_ = m.CoordinatesToIndex(coordinates_);
  if (index_ >= 0) return 0;
  GoFirst();
  return -2;
}

int VRK_matrixCursor::Next(const VRK_matrix& m) {
  int n = coordinates_.GetSize();
  // For sizes {2, 3}, (0, 2) steps to (1, 0); with the last dimension locked at 2, it steps to (1,
  // 2).
  for (int d = n - 1; d >= 0; d--) {
    if (locks_[d] || coordinates_[d] >= m.GetSizeOfDimension(d) - 1) continue;
    coordinates_[d]++;
    for (int k = d + 1; k < n; k++)
      if (!locks_[k]) coordinates_[k] = 0;
    index_ = m.CoordinatesToIndex(coordinates_);
    return 0;
  }
  return -2;
}

int VRK_matrixCursor::Previous(const VRK_matrix& m) {
  int n = coordinates_.GetSize();
  for (int d = n - 1; d >= 0; d--) {
    if (locks_[d] || coordinates_[d] <= 0) continue;
    coordinates_[d]--;
    for (int k = d + 1; k < n; k++)
      if (!locks_[k]) coordinates_[k] = m.GetSizeOfDimension(k) - 1;
    index_ = m.CoordinatesToIndex(coordinates_);
    return 0;
  }
  return -2;
}
