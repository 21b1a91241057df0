#include "inference/learning_stage.h"

#include <cmath>
#include <limits>

void VRK_logSum::Add(double log2Value) {
  if (empty_) {
    empty_ = false;
    top_ = log2Value;
    sum_ = 1;
  } else if (log2Value <= top_) {
    sum_ += std::exp2(log2Value - top_);
  } else {
    sum_ = sum_ * std::exp2(top_ - log2Value) + 1;
    top_ = log2Value;
  }
}

double VRK_logSum::Log2() const {
  return empty_ ? -std::numeric_limits<double>::infinity() : top_ + std::log2(sum_);
}

double VRK_log2(const VRK_scaledWeight& w) { return std::log2(w.mantissa) + w.exponent; }

void VRK_learningStage::Add(const VRK_scaledWeight& ratio, const VRK_scaledWeight& evidence) {
  samples_++;
  if (ratio.IsZero()) return;
  double r = VRK_log2(ratio);
  ratios_.Add(r);
  if (evidence.IsZero()) return;
  double l = VRK_log2(evidence);
  weights_.Add(r + l);
  squares_.Add(2 * (r + l));
  cross_.Add(r + 2 * l);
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
