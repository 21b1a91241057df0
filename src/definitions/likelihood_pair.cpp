#include "definitions/likelihood_pair.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <limits>

#include "definitions/permute_entries.h"
#include "foundation/scale_by_sum.h"

namespace {

// Scales the entries to sum 1 unless they do already but for the rounding
// of their sum (one unit in the last place per entry): entries read back
// scaled and set again then stay as they are to the last bit.
void ScaleToOne(std::vector<double>& v) {
  double sum = 0;
  for (double x : v) sum += x;
  if (std::fabs(sum - 1) <= static_cast<double>(v.size()) * DBL_EPSILON) return;
  VRK_scaleBySum(v.data(), static_cast<int>(v.size()), sum);
}

}  // namespace

void VRK_likelihoodPair::Set(const double* values, size_t count) {
  std::vector<double> scaled(values, values + count);
  ScaleToOne(scaled);
  std::vector<double> given(values, values + count);
  scaled_.swap(scaled);
  given_.swap(given);
  set_ = true;
}

void VRK_likelihoodPair::SetAsRead(const std::vector<double>& scaled, const std::vector<double>& given) {
  std::vector<double> s(scaled);
  std::vector<double> g(given.size() == scaled.size() ? given : scaled);
  scaled_.swap(s);
  given_.swap(g);
  set_ = true;
}

void VRK_likelihoodPair::Clear() {
  set_ = false;
  scaled_.clear();
  given_.clear();
}

void VRK_likelihoodPair::Propagated(std::vector<double>& out, double& divisor) const {
  divisor = 1;
  bool lost = false;
  for (size_t i = 0; i < scaled_.size() && !lost; i++)
    lost = given_[i] > 0 && scaled_[i] < std::numeric_limits<double>::min();
  if (!lost) {
    out = scaled_;
    return;
  }
  // A product with an entry the scaling made subnormal, or 0, would carry
  // only its few bits: the entries as set are exact, and a propagation
  // needs them only up to a common factor, which the probability of the
  // evidence divides out.
  out = given_;
  divisor = 0;
  for (double x : out) divisor += x;
}

bool VRK_likelihoodPair::IsZeroAt(int outcome) const {
  return outcome >= 0 && static_cast<size_t>(outcome) < given_.size() && given_[static_cast<size_t>(outcome)] == 0;
}

void VRK_likelihoodPair::InsertOutcome(size_t position) {
  if (position > scaled_.size()) return;
  scaled_.insert(scaled_.begin() + static_cast<std::ptrdiff_t>(position), 0.0);
  given_.insert(given_.begin() + static_cast<std::ptrdiff_t>(position), 0.0);
}

bool VRK_likelihoodPair::RemoveOutcome(size_t position) {
  if (position >= scaled_.size()) return set_;
  // The rest of those as set are the likelihoods from here on, scaled to
  // sum 1 again: the scaled ones could hold a positive entry the scaling
  // took to 0, and evidence they still allow would read as impossible.
  std::vector<double> rest(given_);
  rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(position));
  double sum = 0;
  for (double x : rest) sum += x;
  if (sum == 0) {
    Clear();
    return false;
  }
  Set(rest.data(), rest.size());
  return true;
}

void VRK_likelihoodPair::Permute(const VRK_intArray& permutation) {
  if (permutation.GetSize() != static_cast<int>(scaled_.size())) return;
  VRK_permuteLeading(scaled_, permutation);
  VRK_permuteLeading(given_, permutation);
}
