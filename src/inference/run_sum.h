// The sum of a run of consecutive table entries, the inner loop of every
// marginal the junction tree takes.
#ifndef TARSK_INFERENCE_RUN_SUM_H
#define TARSK_INFERENCE_RUN_SUM_H

#include <cstdint>

// Four partial sums, so that no addition waits on the one before it; the
// order of additions depends on n alone, so a sum comes out the same on
// every run.
inline double VRK_sumRun(const double* x, int64_t n) {
  double a0 = 0, a1 = 0, a2 = 0, a3 = 0;
  int64_t i = 0;
  for (; i + 4 <= n; i += 4) {
    a0 += x[i];
    a1 += x[i + 1];
    a2 += x[i + 2];
    a3 += x[i + 3];
  }
  for (; i < n; i++) a0 += x[i];
  return (a0 + a1) + (a2 + a3);
}

#endif
