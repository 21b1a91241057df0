// Statistics of a continuous quantity known only through a discretization:
// ascending bounds b0 <= ... <= bn (n intervals [bi, b(i+1)), zero widths
// allowed, only b0 and bn may be infinite) and optional interval
// probabilities (1/n each when absent). An unbounded end interval is modelled
// as a half-normal tail from its finite bound outwards whose density at that
// bound equals the neighbouring interval's density.
#ifndef TARSK_FOUNDATION_DISCRETIZED_STATS_H
#define TARSK_FOUNDATION_DISCRETIZED_STATS_H

#include "foundation/double_array.h"

class VRK_randGen;

// The interval of m bounds that holds x: the first i with b(i) < b(i+1) and
// x < b(i+1), or with b(i) = b(i+1) = x (a zero-width interval holds exactly
// its bound); x equal to the last bound belongs to the last interval m - 2.
// -3 when m < 2; -2 when x lies outside [b0, b(m-1)] or is NaN.
int VRK_findInterval(const double* bounds, int m, double x);

// Half-normal tail of the unbounded first (i = 0) or last (i = n - 1) of n
// intervals: its spread, its finite bound and its direction (+1 upwards, -1
// downwards). A lone interval (n < 2) has no neighbour to match: its sigma is
// NaN.
void VRK_tailParams(int i, int n, const double* bounds, const double* probabilities, double* sigma,
                    double* anchor, int* direction);

// Mean of the discretized distribution: interval midpoints, tail means for
// unbounded ends. 0 for n <= 0. Intervals of probability 0 contribute nothing.
double VRK_discretizedMean(int n, const double* bounds, const double* probabilities);
// Its standard deviation; 0 for n <= 0 (and never NaN from rounding when the
// spread is 0).
double VRK_discretizedStdDev(int n, const double* bounds, const double* probabilities);

// Draws inside one interval of a discretization: uniform between finite
// bounds, from the half-normal tail otherwise.
class VRK_intervalSampler {
 public:
  VRK_intervalSampler();
  // Interval i of the count - 1 intervals that the bounds delimit.
  void Init(int i, const double* bounds, int count, const double* probabilities);
  void Init(int i, const VRK_doubleArray& bounds, const double* probabilities) {
    Init(i, bounds.Items(), bounds.GetSize(), probabilities);
  }
  double Sample(VRK_randGen& generator) const;

  double lo;
  double hi;
  bool unbounded;
  double sigma;
  int direction;
  double anchor;
};

#endif
