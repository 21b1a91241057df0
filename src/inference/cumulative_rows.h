// Running sums of table rows, from which a sampler draws an outcome with one
// uniform number: the rows are summed once per table instead of once per
// draw, in the same order of additions, so every draw comes out the same.
#ifndef TARSK_INFERENCE_CUMULATIVE_ROWS_H
#define TARSK_INFERENCE_CUMULATIVE_ROWS_H

// Running sums c[k] = p[0] + ... + p[k] of every row of n entries, in that
// order of additions; answers whether no row decreases anywhere.
bool VRK_cumulateRows(const double* items, int size, int n, double* cumulative);

// The draw rule: the first k with u < c[k]; the last outcome when none.
inline int VRK_drawFromCumulative(const double* c, int n, double u, bool searchable) {
  int last = n - 1;
  if (searchable && n > 8) {
    int lo = 0, hi = last;  // the answer lies in [lo, hi]
    while (lo < hi) {
      int mid = (lo + hi) >> 1;
      if (u < c[mid])
        hi = mid;
      else
        lo = mid + 1;
    }
    return lo;
  }
  int k = 0;
  while (k < last && !(u < c[k])) k++;
  return k;
}

#endif
