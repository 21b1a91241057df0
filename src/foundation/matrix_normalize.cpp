// Row normalization of VRK_matrix. Each row is summed from its first item to
// its last, starting from 0, and then left alone (sum exactly 1), made
// uniform (sum exactly 0) or multiplied by the reciprocal of its sum.
#include "foundation/matrix.h"

namespace {

double SumForward(const double* p, int n) {
  double s = 0.0;
  for (int i = 0; i < n; i++) s += p[i];
  return s;
}

void ApplyRule(double* p, int n, double sum, double inverse, double uniform) {
  if (sum == 1.0) return;
  if (sum == 0.0) {
    for (int i = 0; i < n; i++) p[i] = uniform;
    return;
  }
  for (int i = 0; i < n; i++) p[i] *= inverse;
}

// Rows are handled in groups: the group's sums run as independent chains
// (each row still summed in its own order), and the reciprocals are taken
// together, which keeps the division off the per-row critical path.
const int kGroup = 8;

void NormalizeGroup(double* q, int n, double uniform) {
  double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0, s4 = 0.0, s5 = 0.0, s6 = 0.0, s7 = 0.0;
  const double *q0 = q, *q1 = q + n, *q2 = q1 + n, *q3 = q2 + n;
  const double *q4 = q3 + n, *q5 = q4 + n, *q6 = q5 + n, *q7 = q6 + n;
  for (int i = 0; i < n; i++) {
    s0 += q0[i];
    s1 += q1[i];
    s2 += q2[i];
    s3 += q3[i];
    s4 += q4[i];
    s5 += q5[i];
    s6 += q6[i];
    s7 += q7[i];
  }
  double sum[kGroup] = {s0, s1, s2, s3, s4, s5, s6, s7};
  double inverse[kGroup];
  for (int k = 0; k < kGroup; k++) inverse[k] = 1.0 / sum[k];
  for (int k = 0; k < kGroup; k++) ApplyRule(q + k * n, n, sum[k], inverse[k], uniform);
}

}  // namespace

int VRK_matrix::Normalize() {
  int n = LastSize();
  int count = items_.GetSize();
  if (n <= 0 || count == 0) return 0;
  int rows = count / n;
  double uniform = 1.0 / n;
  double* p = items_.Items();
  int r = 0;
  for (; r + kGroup <= rows; r += kGroup) NormalizeGroup(p + static_cast<size_t>(r) * n, n, uniform);
  for (; r < rows; r++) {
    double* q = p + static_cast<size_t>(r) * n;
    double sum = SumForward(q, n);
    ApplyRule(q, n, sum, 1.0 / sum, uniform);
  }
  return 0;
}

int VRK_matrix::RowStart(int index) const { return index - index % LastSize(); }

double VRK_matrix::RowSum(int start) const { return SumForward(items_.Items() + start, LastSize()); }

void VRK_matrix::NormalizeRowAt(int start) {
  int n = LastSize();
  double sum = RowSum(start);
  ApplyRule(items_.Items() + start, n, sum, 1.0 / sum, 1.0 / n);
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
