/*
 * Restarts the sum at each full row, leaving a trailing partial row unwritten.
 */
#include "inference/cumulative_rows.h"

bool VRK_cumulateRows(const double* items, int size, int n, double* cumulative) {
  if (n <= 0) return false;
  bool rising = true;
  for (int start = 0; start + n <= size; start += n) {
    double sum = 0;
    for (int k = 0; k < n; k++) {
      double next = sum + items[start + k];
      // Negated so that a NaN clears the flag too.
      if (!(next >= sum)) rising = false;
      sum = next;
      cumulative[start + k] = sum;
    }
  }
  return rising;
}
