/*
 * Gathers four running sums over the samples and compares them as base-2 logarithms, where
 * products and squares of extreme weights become additions and doublings. Add feeds the sums. The
 * queries test weights_ first, because an empty sum's logarithm is minus infinity and the share
 * formulas would yield NaN.
 */
#include "inference/learning_stage.h"

#include <cmath>
#include <limits>

void VRK_scaledSum::Add(const VRK_scaledWeight& w) {
  if (w.IsZero()) return;
  int shift = 0;
  double mantissa = std::frexp(w.mantissa, &shift);
  int exponent = w.exponent + shift;
  if (empty_) {
    empty_ = false;
    sum_ = mantissa;
    exponent_ = exponent;
  } else if (exponent <= exponent_) {
    // The smaller power is shifted to the larger: 0.5 x 2^3 plus 0.75 x 2^1 gives 0.5 + 0.1875 =
    // 0.6875, times 2^3 is 5.5.
    sum_ += std::ldexp(mantissa, exponent - exponent_);
  } else {
    sum_ = std::ldexp(sum_, exponent_ - exponent) + mantissa;
    exponent_ = exponent;
  }
}

double VRK_scaledSum::Log2() const {
  return empty_ ? -std::numeric_limits<double>::infinity() : std::log2(sum_) + exponent_;
}

void VRK_learningStage::Add(const VRK_scaledWeight& ratio, const VRK_scaledWeight& evidence) {
  samples_++;
  if (ratio.IsZero()) return;
  ratios_.Add(ratio);
  // From here on only useful samples count; the ratio is already in ratios_.
  if (evidence.IsZero()) return;
  VRK_scaledWeight w = ratio.Times(evidence);
  weights_.Add(w);
  squares_.Add(w.Times(w));
  cross_.Add(w.Times(evidence));
}

double VRK_learningStage::EffectiveSamples() const {
  if (weights_.IsEmpty()) return 0;
  return std::exp2(2 * weights_.Log2() - squares_.Log2());
}

double VRK_learningStage::EffectiveShare() const {
  if (weights_.IsEmpty()) return 0;
  return std::exp2(2 * weights_.Log2() - squares_.Log2() - std::log2(static_cast<double>(samples_)));
}

double VRK_learningStage::OwnRowsShare() const {
  if (weights_.IsEmpty()) return 0;
  return std::exp2(2 * weights_.Log2() - ratios_.Log2() - cross_.Log2());
}

bool VRK_learningStage::TablesBeatOwnRows() const {
  if (weights_.IsEmpty()) return true;
  // Own rows drawn from are a tie, up to the rounding of the logarithms.
  return ratios_.Log2() + cross_.Log2() >=
         std::log2(static_cast<double>(samples_)) + squares_.Log2() - 1e-9;
}
