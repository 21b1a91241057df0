/*
 * Keeps two weight lists parallel to the parent list plus one baseline, and turns a parent
 * configuration into the probability of True. Structural edits find the parent's position and
 * change both lists there, so the lists stay equally long and index i means the same parent in
 * each. CalculateProbability only reads this state. The edits and setters that change it call
 * InvalidateCpt, and the setters also announce the change through NotifyParametersChanged.
 */
#include "definitions/cast.h"

#include "definitions/permute_entries.h"

VRK_cast::VRK_cast(VRK_network* network, int handle) : VRK_qualDef(network, handle) {
  for (int i = 0; i < GetParents().GetSize(); i++) {
    positive_.Add(0.0);
    negative_.Add(0.0);
  }
}

VRK_cast::VRK_cast(const VRK_conversionData& data) : VRK_qualDef(data) {
  for (int i = 0; i < GetParents().GetSize(); i++) {
    positive_.Add(0.0);
    negative_.Add(0.0);
  }
}

VRK_cast::VRK_cast(const VRK_cast& other, VRK_network* network)
    : VRK_qualDef(other, network),
      positive_(other.positive_),
      negative_(other.negative_),
      baseline_(other.baseline_) {}

VRK_cast::~VRK_cast() = default;

VRK_nodeDef* VRK_cast::Clone(VRK_network* network) const { return new VRK_cast(*this, network); }

int VRK_cast::CopyParameters(VRK_nodeDef& destination) const {
  if (&destination == this) return 0;
  int status = VRK_lazyDef::CopyParameters(destination);
  if (status != 0) return status;
  // The cast is unchecked, so the destination must be a VRK_cast. Nothing of this class is written
  // unless the base copy returned 0.
  VRK_cast& target = static_cast<VRK_cast&>(destination);
  target.baseline_ = baseline_;
  target.positive_ = positive_;
  target.negative_ = negative_;
  return 0;
}

// ---- Structure -----------------------------------------------------------------

int VRK_cast::AddParent(int parent) {
  // The parent must already be in the parent list, because its position there is where the weights
  // go.
  int position = FindParent(parent);
  if (position < 0) return position;
  InvalidateCpt();
  positive_.Insert(position, 0.0);
  negative_.Insert(position, 0.0);
  return 0;
}

int VRK_cast::RemoveParent(int parent) {
  // The parent must still be listed, or its weights could not be located.
  int position = FindParent(parent);
  if (position < 0) return position;
  InvalidateCpt();
  positive_.Delete(position);
  negative_.Delete(position);
  return 0;
}

int VRK_cast::ChangeOrderOfParents(const VRK_intArray& permutation) {
  // Both lists are checked before either moves.
  if (permutation.GetSize() != positive_.GetSize() ||
      permutation.GetSize() != negative_.GetSize() || !permutation.IsPermutation())
    return -2;
  VRK_permuteLeading(positive_, permutation);
  VRK_permuteLeading(negative_, permutation);
  InvalidateCpt();
  return 0;
}

// ---- Probability of True -------------------------------------------------------------

double VRK_cast::CalculateProbability(const VRK_intArray& coordinates) const {
  int parents = GetParents().GetSize();
  // The loop covers only positions present in the coordinates and both lists; a parent beyond the
  // shortest has no influence.
  if (parents > coordinates.GetSize()) parents = coordinates.GetSize();
  if (parents > positive_.GetSize()) parents = positive_.GetSize();
  if (parents > negative_.GetSize()) parents = negative_.GetSize();
  double b = 1, c = 1;
  for (int i = 0; i < parents; i++) {
    double w = coordinates[i] == kTrue ? positive_[i] : negative_[i];
    // The sign of the weight picks the product, not the list it came from: a negative weight in
    // positive_ still pushes down.
    if (w < 0)
      c *= 1 + w;
    else
      b *= 1 - w;
  }
  double a;
  // Both products are 0 when weights 1 and -1 meet; the influences then cancel and the baseline
  // stands. Otherwise the larger product is the divisor, which is nonzero for weights in range.
  if (parents == 0 || b + c == 0)
    a = 0;
  else if (c > b)
    a = 1 - b / c;
  else
    a = c / b - 1;
  // A positive a moves the baseline toward 1, a negative one toward 0. With baseline 0.5 and
  // weights 0.5 and -0.2, b is 0.5, c is 0.8, a is 1 - 0.5 / 0.8 = 0.375 and the result is 0.6875.
  return a >= 0 ? baseline_ + (1 - baseline_) * a : (1 + a) * baseline_;
}

// ---- Parameters ------------------------------------------------------------------------

int VRK_cast::SetBaseline(double baseline) {
  // Written as a negated range test so that NaN, which fails both comparisons, is rejected too.
  if (!(baseline >= 0 && baseline <= 1)) return -4;
  baseline_ = baseline;
  InvalidateCpt();
  NotifyParametersChanged();
  return 0;
}

int VRK_cast::SetPositiveWeights(const VRK_doubleArray& weights) {
  if (weights.GetSize() != positive_.GetSize()) return -2;
  positive_ = weights;
  InvalidateCpt();
  NotifyParametersChanged();
  return 0;
}

int VRK_cast::SetNegativeWeights(const VRK_doubleArray& weights) {
  if (weights.GetSize() != positive_.GetSize()) return -2;
  negative_ = weights;
  InvalidateCpt();
  NotifyParametersChanged();
  return 0;
}

double VRK_cast::GetWeight(int index, bool positive) const {
  if (index < 0 || index >= positive_.GetSize()) return -1.0;
  const VRK_doubleArray& weights = positive ? positive_ : negative_;
  return index < weights.GetSize() ? weights[index] : -1.0;
}

int VRK_cast::SetWeight(int index, bool positive, double weight) {
  VRK_doubleArray& weights = positive ? positive_ : negative_;
  if (index < 0 || index >= positive_.GetSize() || index >= weights.GetSize()) return -2;
  if (!IsValidWeight(weight)) return -4;
  weights[index] = weight;
  InvalidateCpt();
  NotifyParametersChanged();
  return 0;
}
