// VRK_rangeFraction: where a number lies in a range [lo, hi] of finite
// doubles, as the fraction (x - lo) / (hi - lo) of its width. The
// influence-diagram solvers map utilities onto [0, 1] with it.
//
// Where the width has a finite reciprocal the fraction is the difference
// times that reciprocal, as it always was. Two ends a subnormal apart (a
// width at or below 2^-1024) have none: 1 / width would be infinite and
// every fraction infinite or NaN, so the difference is divided by the width
// instead (both are exact there, the difference of subnormals being exact).
// Ends such as -1e308 and 1e308 have a width beyond the largest double,
// whose reciprocal would be 0 and whose differences would overflow: they are
// taken in halves, which are exact but for subnormal ends, whose lost half
// unit is nothing beside such a width.
#ifndef TARSK_FOUNDATION_RANGE_FRACTION_H
#define TARSK_FOUNDATION_RANGE_FRACTION_H

#include <cmath>

#include "foundation/scale_by_sum.h"

class VRK_rangeFraction {
 public:
  // lo < hi, both finite.
  VRK_rangeFraction(double lo, double hi) : lo_(lo), width_(hi - lo), halves_(std::isinf(width_)) {
    if (halves_) width_ = hi * 0.5 - lo * 0.5;
    reciprocal_ = VRK_reciprocalOfSum(width_);
  }

  // For lo <= x <= hi, in [0, 1].
  double operator()(double x) const { return Scaled(halves_ ? x * 0.5 - lo_ * 0.5 : x - lo_); }
  // A difference of two numbers of the range (infinite where it overflowed)
  // as a share of the width.
  double Share(double difference) const { return Scaled(halves_ ? difference * 0.5 : difference); }

 private:
  double Scaled(double difference) const {
    return std::isinf(reciprocal_) ? difference / width_ : difference * reciprocal_;
  }

  double lo_;
  double width_;
  bool halves_;
  double reciprocal_ = 0.0;
};

#endif
