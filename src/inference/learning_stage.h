// What the learning samplers measure of the samples drawn from one set of
// importance tables: their effective number, and whether the tables drew
// them better than the nodes' own rows (likelihood weighting) would have.
//
// A sample drawn from the importance tables q has the weight w = r L, where
// r is the product of the ratios p / q of the unobserved nodes it drew (p
// their own rows) and L the product of the observed nodes' factors: L is
// the weight likelihood weighting would have given the same configuration.
// The second moment of likelihood weighting's weights, E_p[L^2], is
// E_q[r L^2] = E_q[w L], and its first moment E_p[L] = E_q[w], so both are
// measured on the samples at hand; E_q[r] = 1 normalizes them, as r weighs
// the samples into draws from the own rows. The tables' effective share of
// samples is (sum w)^2 / (N sum w^2), the own rows' (sum r L)^2 / (sum r
// sum r L^2); the tables beat the own rows when
// sum r x sum w L >= N x sum w^2.
// Where the tables spread the weights (learned rows off by noise, over
// thousands of nodes), a few samples of large r carry both sums of r and
// every square, and the test fails; where they draw close to the posterior,
// r is small exactly where L is large, and it holds.
//
// A sample that stopped at a weight of 0 counts with the ratio of the nodes
// it drew: the ratios of the nodes it did not draw average to 1.
//
// Every sum is kept as a double times a power of two, so weights far outside
// the range of a double compare as well as any.
#ifndef TARSK_INFERENCE_LEARNING_STAGE_H
#define TARSK_INFERENCE_LEARNING_STAGE_H

#include "inference/scaled_weight.h"

// A sum of scaled weights, kept as a double times a power of two: the
// largest power seen, so that every addition is a plain one after a shift.
class VRK_scaledSum {
 public:
  void Add(const VRK_scaledWeight& w);
  double Log2() const;  // -infinity while empty
  bool IsEmpty() const { return empty_; }

 private:
  bool empty_ = true;
  double sum_ = 0;
  int exponent_ = 0;  // the sum is sum_ x 2^exponent_
};

class VRK_learningStage {
 public:
  // One sample: the product of its ratios and of its evidence factors (0
  // when it weighs 0).
  void Add(const VRK_scaledWeight& ratio, const VRK_scaledWeight& evidence);
  void Clear() { *this = VRK_learningStage(); }

  int Samples() const { return samples_; }
  // (sum w)^2 / sum w^2; 0 without a useful sample.
  double EffectiveSamples() const;
  // The effective share of the samples, (sum w)^2 / (N sum w^2), and the
  // share the own rows would have had, (sum w)^2 / (sum r sum w L); both 0
  // without a useful sample.
  double EffectiveShare() const;
  double OwnRowsShare() const;
  // The test above; true while no sample was useful (nothing speaks against
  // the tables).
  bool TablesBeatOwnRows() const;

 private:
  int samples_ = 0;
  VRK_scaledSum ratios_, weights_, squares_, cross_;
};

#endif
