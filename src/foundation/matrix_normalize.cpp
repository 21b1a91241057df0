// Row normalization of VRK_matrix. Each row is summed from its first item to
// its last, starting from 0, and then left alone (sum 1, exactly or within
// the caller's tolerance), made uniform (sum exactly 0) or multiplied by the
// reciprocal of its sum.
#include "foundation/matrix.h"
#include "foundation/scale_by_sum.h"

#include <cmath>

namespace {

double SumForward(const double* p, int n) {
  double s = 0.0;
  for (int i = 0; i < n; i++) s += p[i];
  return s;
}

void ApplyRule(double* p, int n, double sum, double inverse, double uniform, double tolerance) {
  if (std::fabs(sum - 1.0) <= tolerance) return;
  if (sum == 0.0) {
    for (int i = 0; i < n; i++) p[i] = uniform;
    return;
  }
  VRK_scaleBySum(p, p, n, sum, inverse);
}

// Rows are handled in groups: the group's sums run as independent chains
// (each row still summed in its own order), and the reciprocals are taken
// together, which keeps the division off the per-row critical path. kN > 0
// fixes the row length at compile time for the common short rows, so that
// the loops unroll completely; 0 takes it from n.
template <int kN, int kRows>
void NormalizeGroup(double* q, int n, double uniform, double tolerance) {
  if (kN > 0) n = kN;
  double sum[kRows];
  for (int k = 0; k < kRows; k++) sum[k] = 0.0;
  for (int i = 0; i < n; i++)
    for (int k = 0; k < kRows; k++) sum[k] += q[k * n + i];
  double inverse[kRows];
  for (int k = 0; k < kRows; k++) inverse[k] = VRK_reciprocalOfSum(sum[k]);
  for (int k = 0; k < kRows; k++) ApplyRule(q + k * n, n, sum[k], inverse[k], uniform, tolerance);
}

template <int kN>
void NormalizeRows(double* p, int rows, int n, double uniform, double tolerance) {
  int r = 0;
  for (; r + 8 <= rows; r += 8) NormalizeGroup<kN, 8>(p + static_cast<size_t>(r) * n, n, uniform, tolerance);
  if (r + 4 <= rows) {
    NormalizeGroup<kN, 4>(p + static_cast<size_t>(r) * n, n, uniform, tolerance);
    r += 4;
  }
  if (r + 2 <= rows) {
    NormalizeGroup<kN, 2>(p + static_cast<size_t>(r) * n, n, uniform, tolerance);
    r += 2;
  }
  if (r < rows) NormalizeGroup<kN, 1>(p + static_cast<size_t>(r) * n, n, uniform, tolerance);
}

}  // namespace

int VRK_matrix::Normalize(double tolerance) {
  int n = LastSize();
  int count = items_.GetSize();
  if (n <= 0 || count == 0) return 0;
  int rows = count / n;
  double uniform = 1.0 / n;
  double* p = items_.Items();
  switch (n) {
    case 2: NormalizeRows<2>(p, rows, n, uniform, tolerance); break;
    case 3: NormalizeRows<3>(p, rows, n, uniform, tolerance); break;
    case 4: NormalizeRows<4>(p, rows, n, uniform, tolerance); break;
    default: NormalizeRows<0>(p, rows, n, uniform, tolerance); break;
  }
  return 0;
}

bool VRK_matrix::IsRowOfWeightsToScale(int start, double tolerance) const {
  const double* p = items_.Items() + start;
  for (int i = 0; i < LastSize(); i++)
    if (!std::isfinite(p[i]) || p[i] < 0) return false;
  return std::fabs(RowSum(start) - 1.0) > tolerance;
}

void VRK_matrix::NormalizeWeights(double tolerance) {
  int n = LastSize();
  if (n <= 0) return;
  for (int start = 0; start + n <= items_.GetSize(); start += n)
    if (IsRowOfWeightsToScale(start, tolerance)) NormalizeRowAt(start);
}

bool VRK_matrix::HasWeightsToNormalize(double tolerance) const {
  int n = LastSize();
  if (n <= 0) return false;
  for (int start = 0; start + n <= items_.GetSize(); start += n)
    if (IsRowOfWeightsToScale(start, tolerance)) return true;
  return false;
}

int VRK_matrix::RowStart(int index) const { return index - index % LastSize(); }

double VRK_matrix::RowSum(int start) const { return SumForward(items_.Items() + start, LastSize()); }

void VRK_matrix::NormalizeRowAt(int start) {
  int n = LastSize();
  double sum = RowSum(start);
  ApplyRule(items_.Items() + start, n, sum, 1.0 / sum, 1.0 / n, 0.0);
}

int VRK_matrix::NormalizeRow(VRK_intArray& coords) {
  int n = dims_.GetSize();
  if (n == 0 || !IsValidCoordinates(coords)) return -2;
  coords[n - 1] = 0;
  NormalizeRowAt(CoordinatesToIndex(coords));
  return 0;
}

int VRK_matrix::NormalizeRow(int index) {
  if (index < 0 || index >= items_.GetSize()) return -2;
  NormalizeRowAt(RowStart(index));
  return 0;
}

int VRK_matrix::IsRowNormalized(VRK_intArray& coords) const {
  int n = dims_.GetSize();
  if (n == 0 || !IsValidCoordinates(coords)) return -2;
  coords[n - 1] = 0;
  return RowSum(CoordinatesToIndex(coords)) == 1.0 ? 1 : 0;
}

int VRK_matrix::IsRowNormalized(int index) const {
  if (index < 0 || index >= items_.GetSize()) return -2;
  return RowSum(RowStart(index)) == 1.0 ? 1 : 0;
}

int VRK_matrix::ComplementItem(VRK_intArray& coords) {
  int n = dims_.GetSize();
  if (n == 0 || !IsValidCoordinates(coords)) return -2;
  int index = CoordinatesToIndex(coords);
  coords[n - 1] = 0;
  return ComplementItem(index);
}

int VRK_matrix::ComplementItem(int index) {
  if (index < 0 || index >= items_.GetSize()) return -2;
  double& item = items_[index];
  item = 1.0 - (RowSum(RowStart(index)) - item);
  return 0;
}
