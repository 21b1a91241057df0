// Products of probabilities that must not round a positive answer to 0: the
// probability of evidence is 0 exactly when the evidence is impossible, and
// callers refuse impossible evidence on that 0. A product of positive
// factors too small for a double is the smallest positive double instead.
#ifndef TARSK_FOUNDATION_POSITIVE_PRODUCT_H
#define TARSK_FOUNDATION_POSITIVE_PRODUCT_H

#include <limits>

// a x b; the smallest positive double where both are positive and the
// product underflows.
inline double VRK_positiveProduct(double a, double b) {
  const double p = a * b;
  return p == 0 && a > 0 && b > 0 ? std::numeric_limits<double>::denorm_min() : p;
}

// A positive value scaled down to 0 by the arithmetic of a scaled sum is
// the smallest positive double instead.
inline double VRK_keepPositive(double exact, double rounded) {
  return rounded == 0 && exact > 0 ? std::numeric_limits<double>::denorm_min() : rounded;
}

#endif
