// Sample weights of the learning samplers (self-importance and adaptive
// importance sampling) kept as a mantissa and a power of two. A weight is a
// product of one factor per node, and on networks of many thousands of
// nodes such a product leaves the range of a double although every factor
// is modest; as a mantissa and an exponent it keeps every bit.
//
// The sums a sampler builds from its weights live on one scale, 2^reference:
// 1 when the first useful sample is an ordinary double, else that sample's
// power of two; the scale rises when a sample would come out too large for
// it; a rise hands back the factor by which every sum
// already made must be multiplied. Weights far below the scale vanish from
// the sums, as they would from any sum that holds a weight 2^900 times
// theirs.
#ifndef TARSK_INFERENCE_SCALED_WEIGHT_H
#define TARSK_INFERENCE_SCALED_WEIGHT_H

#include <cmath>

struct VRK_scaledWeight {
  double mantissa = 1;
  int exponent = 0;  // the weight is mantissa x 2^exponent

  // The mantissa is brought back near 1 only when it leaves [2^-400, 2^400]:
  // between two such steps the multiplications are those of a plain double.
  void Multiply(double factor) {
    mantissa *= factor;
    if (!(mantissa >= 0x1p-400 && mantissa <= 0x1p400) && mantissa != 0) Normalize();
  }
  bool IsZero() const { return mantissa == 0; }
  // The product of this weight and another.
  VRK_scaledWeight Times(const VRK_scaledWeight& other) const {
    VRK_scaledWeight p = *this;
    p.exponent += other.exponent;
    p.Multiply(other.mantissa);
    return p;
  }
  void Normalize() {
    int shift = 0;
    mantissa = std::frexp(mantissa, &shift);
    exponent += shift;
  }
};

class VRK_weightScale {
 public:
  // The weight on the current scale. When it would lie more than 2^400 above
  // the scale, the scale rises to the weight first and `rescale` receives
  // the factor (a power of two below 1) by which every sum of weights made
  // so far must be multiplied, and its square for sums of squared weights;
  // otherwise `rescale` is 1.
  double Place(VRK_scaledWeight w, double& rescale) {
    rescale = 1;
    if (w.mantissa == 0) return 0;
    w.Normalize();
    if (!started_) {
      // Ordinary weights are summed as they are.
      started_ = true;
      reference_ = w.exponent >= -400 && w.exponent <= 400 ? 0 : w.exponent;
    } else if (w.exponent - reference_ > 400) {
      rescale = std::ldexp(1.0, reference_ - w.exponent);
      reference_ = w.exponent;
    }
    return std::ldexp(w.mantissa, w.exponent - reference_);
  }

 private:
  bool started_ = false;
  int reference_ = 0;
};

#endif
