// Construction, shape, equality, indexing and item access of VRK_matrix.
#include "foundation/matrix.h"

#include <cstring>

#include "foundation/matrix_layout.h"

// Keeps a table's sizes, strides and flat items in step, and converts between a flat index and
// coordinates. Setup builds the new shape in local arrays and swaps it in, while the item setters
// overwrite values only and answer -4 when the count or shape differs. Index conversion and the
// odometer steps rely on the strides and sizes that Setup or Install left behind, so the three
// arrays must change together.
VRK_matrix::VRK_matrix(const VRK_intArray& sizes) {
  for (int i = 0; i < sizes.GetSize(); i++)
    if (sizes[i] <= 0) return;
  Setup(sizes.Items(), sizes.GetSize());
}

void VRK_matrix::Setup(const int* sizes, int count) {
  if (count <= 0) {
    CleanUp();
    return;
  }
  // A table without items has no use and would divide by zero in the
  // reshaping arithmetic, so a size below 1 leaves the matrix empty.
  for (int i = 0; i < count; i++)
    if (sizes[i] < 1) {
      CleanUp();
      return;
    }
  // Everything that can throw (overflow, allocation) happens before the
  // matrix changes. The sizes are copied first: they may be our own.
  VRK_intArray newDims;
  newDims.SetSize(count);
  std::memcpy(newDims.Items(), sizes, sizeof(int) * static_cast<size_t>(count));
  VRK_intArray newStrides;
  int total = VRK_computeStrides(newDims, newStrides);
  VRK_doubleArray fresh;
  // Storage that is already large enough is reused, so a fresh array is allocated only when the
  // total exceeds the capacity.
  bool grow = total > items_.GetCapacity();
  if (grow) fresh.SetSize(total);

  dims_.Swap(newDims);
  strides_.Swap(newStrides);
  if (grow)
    items_.Swap(fresh);
  else
    items_.SetSize(total);
  // Reused storage still holds the previous table's numbers, so the zeros are written in both
  // cases.
  FillWith(0.0);
}

// Unlike Setup, which empties the matrix on a size below 1, this refuses with -2 and leaves the
// old table in place. A count of 0 passes and empties it.
int VRK_matrix::SetupChecked(const int* sizes, int count) {
  if (count < 0) return -2;
  for (int i = 0; i < count; i++)
    if (sizes[i] <= 0) return -2;
  Setup(sizes, count);
  return 0;
}

void VRK_matrix::CleanUp() {
  dims_.Flush();
  strides_.Flush();
  items_.Flush();
}

void VRK_matrix::RecomputeStrides() {
  if (dims_.GetSize() == 0) {
    strides_.Flush();
    return;
  }
  VRK_computeStrides(dims_, strides_);
}

void VRK_matrix::Install(VRK_intArray& dims, VRK_intArray& strides, VRK_doubleArray& items) {
  dims_.Swap(dims);
  strides_.Swap(strides);
  items_.Swap(items);
}

bool VRK_matrix::operator==(const VRK_matrix& other) const {
  return dims_ == other.dims_ && items_ == other.items_;
}

int VRK_matrix::IndexToCoordinates(int index, VRK_intArray& coords) const {
  if (index < 0 || index >= items_.GetSize()) return -2;
  int n = dims_.GetSize();
  coords.SetSize(n);
  // Each stride divides off one coordinate and the remainder moves on: with sizes 2, 3, 4 (strides
  // 12, 4, 1), index 17 gives 1 rest 5, then 1 rest 1, so (1, 1, 1).
  for (int i = 0; i < n - 1; i++) {
    coords[i] = index / strides_[i];
    index %= strides_[i];
  }
  coords[n - 1] = index;
  return 0;
}

bool VRK_matrix::IsValidCoordinates(const VRK_intArray& coords) const {
  int n = dims_.GetSize();
  // A longer list is accepted and its extra entries are ignored.
  if (coords.GetSize() < n) return false;
  for (int i = 0; i < n; i++)
    if (coords[i] < 0 || coords[i] >= dims_[i]) return false;
  return true;
}

void VRK_matrix::FillWith(double value) {
  double* p = items_.Items();
  int n = items_.GetSize();
  for (int i = 0; i < n; i++) p[i] = value;
}

int VRK_matrix::SetItems(const VRK_doubleArray& items) {
  if (items.GetSize() != items_.GetSize()) return -4;
  if (&items != &items_) SetItemsRaw(items.Items());
  return 0;
}

int VRK_matrix::SetItemsFromVector(const std::vector<double>& items) {
  if (items.size() != static_cast<size_t>(items_.GetSize())) return -4;
  SetItemsRaw(items.data());
  return 0;
}

void VRK_matrix::SetItemsRaw(const double* items) {
  if (items_.GetSize() > 0 && items != items_.Items())
    std::memmove(items_.Items(), items, sizeof(double) * static_cast<size_t>(items_.GetSize()));
}

int VRK_matrix::CopyFrom(const VRK_matrix& other) {
  if (!SameDimensions(other)) return -4;
  if (&other != this) SetItemsRaw(other.items_.Items());
  return 0;
}

int VRK_matrix::NextCoordinates(VRK_intArray& coords, const VRK_matrix& m) {
  int n = m.dims_.GetSize();
  for (int d = n - 1; d >= 0; d--) {
    // A coordinate at its end is passed over, and reset only once one further left can step: with
    // sizes 2, 3, (0, 2) becomes (1, 0).
    if (coords[d] >= m.dims_[d] - 1) continue;
    coords[d]++;
    for (int k = d + 1; k < n; k++) coords[k] = 0;
    return 0;
  }
  return -2;
}

int VRK_matrix::PrevCoordinates(VRK_intArray& coords, const VRK_matrix& m) {
  int n = m.dims_.GetSize();
  for (int d = n - 1; d >= 0; d--) {
    if (coords[d] <= 0) continue;
    coords[d]--;
    // Borrowing sets the later coordinates to their last positions: with sizes 2, 3, (1, 0)
    // becomes (0, 2).
    for (int k = d + 1; k < n; k++) coords[k] = m.dims_[k] - 1;
    return 0;
  }
  return -2;
}
