// The noisy-MAX combination of a parameter matrix into a conditional table.
// The parameters are held as rows over the node's outcomes; summed from the
// end, row entry k is the probability that the cause alone leaves the node at
// outcome k or higher. Independent causes multiply these sums, and the table
// is read back as differences of the products.
#include <vector>

#include "foundation/matrix.h"

namespace {

double Positive(double x) { return x > 0.0 ? x : 0.0; }

}  // namespace

void VRK_matrix::MakeCumulativeFromEnd() {
  int m = LastSize();
  if (m == 0) return;
  double* p = items_.Items();
  for (int start = 0; start + m <= items_.GetSize(); start += m) {
    double* row = p + start;
    for (int k = m - 2; k >= 0; k--) row[k] = Positive(row[k] + row[k + 1]);
  }
}

void VRK_matrix::UndoCumulativeFromEnd() {
  int m = LastSize();
  if (m == 0) return;
  double* p = items_.Items();
  for (int start = 0; start + m <= items_.GetSize(); start += m) {
    double* row = p + start;
    // Ascending, so that row[k + 1] still holds its sum when row[k] is made.
    for (int k = 0; k < m - 1; k++) row[k] = Positive(row[k] - row[k + 1]);
  }
}

int VRK_matrix::CombineNoisyMax(const std::vector<VRK_intArray>& orders,
                                const VRK_intArray& offsets, VRK_matrix& out) const {
  if (dims_.GetSize() != 2) return -2;
  int rows = dims_[0], m = dims_[1];
  int parents = static_cast<int>(orders.size());
  if (offsets.GetSize() < parents) return -2;
  VRK_intArray sizes;
  for (int p = 0; p < parents; p++) {
    int length = orders[p].GetSize();
    // Every block must lie before the leak row.
    if (length < 1 || !orders[p].IsPermutation() || offsets[p] < 0 ||
        static_cast<long long>(offsets[p]) + length > rows - 1)
      return -2;
    sizes.Add(length);
  }
  sizes.Add(m);

  VRK_matrix result;
  result.Setup(sizes.Items(), sizes.GetSize());
  const double* c = items_.Items();
  // partial[l] is the product of the leak row and the rows of parents
  // 0 .. l-1 at their current positions; stepping the odometer recomputes
  // only the levels from the parent that moved on.
  std::vector<double> partial(static_cast<size_t>(parents + 1) * m);
  std::vector<int> position(static_cast<size_t>(parents), 0);
  const double* leak = c + static_cast<size_t>(rows - 1) * m;
  for (int k = 0; k < m; k++) partial[k] = leak[k];
  int from = 0;
  double* dst = result.items_.Items();
  for (;;) {
    for (int l = from; l < parents; l++) {
      const double* row = c + static_cast<size_t>(offsets[l] + position[l]) * m;
      const double* below = &partial[static_cast<size_t>(l) * m];
      double* level = &partial[static_cast<size_t>(l + 1) * m];
      for (int k = 0; k < m; k++) level[k] = below[k] * row[k];
    }
    const double* q = &partial[static_cast<size_t>(parents) * m];
    for (int k = 0; k < m - 1; k++) dst[k] = Positive(q[k] - q[k + 1]);
    dst[m - 1] = q[m - 1];
    dst += m;
    int p = parents - 1;
    while (p >= 0 && ++position[p] == sizes[p]) position[p--] = 0;
    if (p < 0) break;
    from = p;
  }

  // The blocks run in strength order; the table runs in outcome order.
  for (int p = 0; p < parents; p++) {
    const VRK_intArray& order = orders[p];
    if (order.IsIdentity()) continue;
    VRK_intArray inverse;
    inverse.SetSize(order.GetSize());
    for (int j = 0; j < order.GetSize(); j++) inverse[order[j]] = j;
    result.ReorderDimensionEntries(p, inverse);
  }
  out.Install(result.dims_, result.strides_, result.items_);
  return 0;
}
