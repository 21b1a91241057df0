// VRK_rangeFraction: where a number lies in a range [lo, hi] of finite
// doubles, as the fraction (x - lo) / (hi - lo) of its width. The
// influence-diagram solvers map utilities onto [0, 1] with it.
//
// Where the width has a normal reciprocal the fraction is the difference
// times that reciprocal, as it always was. Elsewhere the difference is
// divided by the width: two ends a subnormal apart (a width at or below
// 2^-1024) have an infinite reciprocal, which would make every fraction
// infinite or NaN, and a width above 2^1022 a subnormal one, which has lost
// digits of its own. Ends such as -1e308 and 1e308 have a width beyond the
// largest double, whose differences would overflow: they are taken in
// halves, which are exact but for subnormal ends, whose lost half unit is
// nothing beside such a width.
#ifndef TARSK_FOUNDATION_RANGE_FRACTION_H
#define TARSK_FOUNDATION_RANGE_FRACTION_H

#include <cfloat>
#include <cmath>

#include "foundation/scale_by_sum.h"

class VRK_rangeFraction {
 public:
  // lo < hi, both finite.
  VRK_rangeFraction(double lo, double hi) : lo_(lo), width_(hi - lo), halves_(std::isinf(width_)) {
    if (halves_) width_ = hi * 0.5 - lo * 0.5;
    reciprocal_ = VRK_reciprocalOfSum(width_);
    divide_ = std::isinf(reciprocal_) || reciprocal_ < DBL_MIN;
  }

  // For lo <= x <= hi, in [0, 1].
  double operator()(double x) const { return Scaled(halves_ ? x * 0.5 - lo_ * 0.5 : x - lo_); }
  // A difference of two numbers of the range (infinite where it overflowed)
  // as a share of the width.
  double Share(double difference) const { return Scaled(halves_ ? difference * 0.5 : difference); }

 private:
  double Scaled(double difference) const { return divide_ ? difference / width_ : difference * reciprocal_; }

  double lo_;
  double width_;
  bool halves_;
  double reciprocal_ = 0.0;
  bool divide_ = false;
};

#endif
