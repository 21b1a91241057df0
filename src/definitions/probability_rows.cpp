/*
 * Reads a table as consecutive rows over its last dimension and stops at the first unusable one,
 * returning its row number and writing the reason into fault. Both checks return -1 and leave
 * fault untouched when no row is bad or the table is empty.
 */
#include "definitions/probability_rows.h"

#include <cmath>
#include <cstdio>

#include "foundation/matrix.h"

namespace {

std::string Number(double x) {
  char text[32];
  snprintf(text, sizeof text, "%.10g", x);
  return text;
}

}  // namespace

int FindNonFiniteRow(const VRK_matrix& table, std::string& fault) {
  int dims = table.GetNumberOfDimensions();
  int size = table.GetSize();
  int width = dims > 0 ? table.GetSizeOfDimension(dims - 1) : 1;
  if (size <= 0 || width <= 0) return -1;
  const double* items = table.GetItems().Items();
  for (int i = 0; i < size; i++) {
    if (std::isfinite(items[i])) continue;
    fault = std::isnan(items[i]) ? "holds a NaN entry" : "holds an infinite entry";
    // Integer division turns the item into its row: with width 3, item 7 lies in row 2.
    return i / width;
  }
  return -1;
}

int FindBadProbabilityRow(const VRK_matrix& table, std::string& fault) {
  int dims = table.GetNumberOfDimensions();
  int size = table.GetSize();
  if (dims < 1 || size <= 0) return -1;
  int width = table.GetSizeOfDimension(dims - 1);
  if (width <= 0) return -1;
  const double* items = table.GetItems().Items();
  for (int row = 0; row * width < size; row++) {
    const double* p = items + static_cast<size_t>(row) * width;
    double sum = 0;
    for (int j = 0; j < width; j++) {
      if (std::isnan(p[j])) {
        fault = "holds a NaN entry";
        return row;
      }
      if (std::isinf(p[j])) {
        fault = "holds an infinite entry";
        return row;
      }
      if (p[j] < 0) {
        fault = "holds the negative entry " + Number(p[j]);
        return row;
      }
      sum += p[j];
    }
    // The row 0.3, 0.699996 misses 1 by 4e-6 and passes; 0.3, 0.69 does not. Finite entries whose
    // sum overflows to infinity fail here too.
    if (!(std::fabs(sum - 1.0) <= kProbabilitySumTolerance)) {
      fault = "sums to " + Number(sum) + " instead of 1";
      return row;
    }
  }
  return -1;
}
