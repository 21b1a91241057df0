/*
 * Holds what an equation node currently knows about its number: evidence, raw samples with
 * statistics, or a table of interval probabilities. A sampling run goes through ResetSamples and
 * ends in FinishSampling, which decides whether the result is valid; SetEvidence instead checks
 * the number, stores it and rewrites the value so that it shows the evidence. The statistics are a
 * cache behind statisticsCurrent_, recomputed by the const getters when samples or slice counts
 * have changed. The moment queries answer from evidence first, then from the samples, then from
 * the interval table.
 */
#include "equations/equation_value.h"

#include <cmath>
#include <limits>
#include <string>

#include "definitions/saved_evidence.h"
#include "definitions/value_state.h"
#include "equations/equation_def.h"
#include "foundation/discretized_stats.h"
#include "foundation/double_array.h"
#include "foundation/logger.h"
#include "foundation/number_text.h"
#include "network/network.h"
#include "network/node.h"
#include "network/update_scope.h"

namespace {

// Stands for a statistic with no finite sample behind it; FinishSampling relies on it being
// non-finite to detect a failed run.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Running mean and sum of squared deviations (Welford) of the finite values.
struct Moments {
  long long count = 0;
  double mean = 0.0;
  double squares = 0.0;
  double minimum = 0.0;
  double maximum = 0.0;

  // Samples 2, 4, 9 give means 2, 3, 5 and squares 0, 2, 26, so StdDev returns the root of 26 / 2
  // = 13. NaN and infinite samples are skipped and do not raise count.
  void Add(double x) {
    if (!std::isfinite(x)) return;
    count++;
    if (count == 1) {
      // The first finite sample seeds the extremes; otherwise their initial 0.0 would pass for a
      // minimum or maximum that no sample had.
      mean = minimum = maximum = x;
      return;
    }
    double next = mean + (x - mean) / static_cast<double>(count);
    // Needs the old mean and the new one, so it must run before mean is overwritten.
    squares += (x - mean) * (x - next);
    mean = next;
    if (x < minimum) minimum = x;
    if (x > maximum) maximum = x;
  }
  double Mean() const { return count > 0 ? mean : kNaN; }
  // Divides by count - 1; a lone sample gets 0 because that divisor would be zero.
  double StdDev() const {
    if (count == 0) return kNaN;
    return count == 1 ? 0.0 : std::sqrt(squares / static_cast<double>(count - 1));
  }
};

}  // namespace

VRK_equationEvaluation::VRK_equationEvaluation(VRK_network* network, int handle) : VRK_nodeVal(network, handle) {}

// Only evidence saved as a number is taken over; with any other kind this body sets neither the
// flag nor evidence_.
VRK_equationEvaluation::VRK_equationEvaluation(const VRK_savedEvidence& saved) : VRK_nodeVal(saved) {
  if (saved.kind == VRK_savedEvidence::kValue) {
    InitFlags(kEvidence);
    evidence_ = saved.value;
  }
}

// The cached statistics travel together with statisticsCurrent_, so the copy neither recomputes
// current figures nor mistakes stale ones for current.
VRK_equationEvaluation::VRK_equationEvaluation(const VRK_equationEvaluation& other, VRK_network* network)
    : VRK_nodeVal(other, network),
      evidence_(other.evidence_),
      samples_(other.samples_),
      sliceCounts_(other.sliceCounts_),
      mean_(other.mean_),
      stdDev_(other.stdDev_),
      minimum_(other.minimum_),
      maximum_(other.maximum_),
      sliceMeans_(other.sliceMeans_),
      sliceStdDevs_(other.sliceStdDevs_),
      statisticsCurrent_(other.statisticsCurrent_),
      discretized_(other.discretized_) {}

VRK_equationEvaluation::~VRK_equationEvaluation() = default;

VRK_nodeVal* VRK_equationEvaluation::Clone(VRK_network* network) const {
  return new VRK_equationEvaluation(*this, network);
}

// ---- Evidence -------------------------------------------------------------------

int VRK_equationEvaluation::GetContEvidence(double& value) const {
  if (!HasEvidence()) return -2;
  value = evidence_;
  return 0;
}

// A child's discretized CPT can be sampled with a parent held at its evidence, so it is stale once
// that evidence changes. This handles only nodes without parents; for others it returns without
// dropping anything.
void VRK_equationEvaluation::DropChildCptsOfRoot() const {
  const VRK_node* node = GetNetwork()->GetNode(GetHandle());
  if (node == nullptr || node->Parents().GetSize() > 0) return;
  VRK_nodeDef* def = node->GetDefinition();
  if (def != nullptr && def->GetType() == VRK_nodeDef::kEquation) static_cast<VRK_equation*>(def)->DropChildrenCpts();
}

// A discretized node answers through its intervals: a number beyond their
// span would silently count as the interval at that end (or, beyond the
// bounds of a function that cannot reach it, as a possible value), so it is
// refused as for a chance node with intervals. A node without intervals
// takes any finite number: the sampler uses it as it is.
int VRK_equationEvaluation::CheckContEvidence(double value) const {
  const char* id = GetNodeDefinition()->GetNodeId();
  if (!std::isfinite(value))
    return GetNetwork()->GetLogger()->ErrorF(-4, "Evidence for node '%s' is %g: it must be a finite number",
                                             id != nullptr ? id : "", value);
  const VRK_nodeDef* def = GetNodeDefinition();
  if (def->GetType() != VRK_nodeDef::kEquation) return 0;
  std::vector<double> bounds;
  static_cast<const VRK_equation*>(def)->GetDiscBounds(bounds);
  // Fewer than two bounds means there are no intervals to check against. Both ends are accepted:
  // with bounds 0, 5, 10 the number 10 passes and FindInterval puts it into the last interval,
  // while 10.5 is refused.
  if (bounds.size() < 2 || (value >= bounds.front() && value <= bounds.back())) return 0;
  std::string text = "The number ";
  VRK_appendShortest(text, value);
  text += " lies outside the intervals of node '" + std::string(id != nullptr ? id : "") + "', which span ";
  VRK_appendShortest(text, bounds.front());
  text += " to ";
  VRK_appendShortest(text, bounds.back());
  return GetNetwork()->GetLogger()->Error(-2, text.c_str());
}

// A value with evidence is valid at once, and belief updating leaves it
// alone (an observed node's value is its evidence), so what it holds must
// be the evidence itself: the indicator of the evidence's interval where it
// holds interval probabilities, else the single value. Tables with a row
// per slice belong to the dynamic update.
void VRK_equationEvaluation::ShowEvidence() {
  const VRK_nodeDef* def = GetNodeDefinition();
  if (IsPlateNode() || def == nullptr || def->GetType() != VRK_nodeDef::kEquation) return;
  const VRK_equation* equation = static_cast<const VRK_equation*>(def);
  int n = equation->GetNumberOfIntervals();
  // Only a table with one dimension is turned into an indicator; in other cases the value becomes
  // the single number below.
  if (HasDiscretizedValue() && discretized_.GetNumberOfDimensions() == 1 && n > 0) {
    // The table is rebuilt to the present interval count instead of being refilled. With four
    // intervals and evidence in interval 2 it becomes 0, 0, 1, 0.
    discretized_.CleanUp();
    discretized_.AddDimension(n);
    discretized_.FillWith(0.0);
    discretized_[equation->FindInterval(evidence_)] = 1.0;
    return;
  }
  SetSingleValue(evidence_);
}

int VRK_equationEvaluation::SetEvidence(double value) {
  // The check comes first, so a refused number leaves the evidence and the value as they were.
  int checked = CheckContEvidence(value);
  if (checked != 0) return checked;
  if (HasEvidence() && evidence_ == value) return 0;
  // Both objects live until the function returns, so the edits and the closing relevance call all
  // happen within them.
  VRK_updateScope scope(GetNetwork(), true);
  VRK_evidenceChange change(GetNetwork(), VRK_network::kOnEvidenceSet, GetHandle());
  NoteChange(true);
  evidence_ = value;
  // A number set here replaces a propagated one, and ClearPropagatedEvidence must no longer be
  // able to remove it.
  RemoveFlags(kPropagated);
  AddFlags(kEvidence);
  DropChildCptsOfRoot();
  // Reads evidence_, so the new number has to be stored by now. It marks the value valid only when
  // it goes through SetSingleValue, hence the separate MarkValid after it.
  ShowEvidence();
  MarkValid();
  return GetNetwork()->RelevanceOnEvidenceSet(GetHandle());
}

int VRK_equationEvaluation::ClearEvidence() {
  if (!HasEvidence()) return -2;
  VRK_updateScope scope(GetNetwork(), true);
  VRK_evidenceChange change(GetNetwork(), VRK_network::kOnEvidenceCleared, GetHandle());
  DropChildCptsOfRoot();
  // The number itself stays in evidence_; the flags decide whether it counts. The value is then
  // invalid, since what it held described the evidence.
  RemoveFlags(kEvidence | kPropagated);
  MarkInvalid();
  return GetNetwork()->RelevanceOnEvidenceCleared(GetHandle());
}

// Propagated evidence carries both flags: kEvidence makes it count as an observation, and
// kPropagated lets ClearPropagatedEvidence refuse, with -2, to remove a number that SetEvidence
// stored.
int VRK_equationEvaluation::SetPropagatedEvidence(double value) {
  NoteChange(true);
  AddFlags(kEvidence | kPropagated);
  evidence_ = value;
  ShowEvidence();
  MarkValid();
  return GetNetwork()->OnPropagatedEvidenceSet(GetHandle());
}

int VRK_equationEvaluation::ClearPropagatedEvidence() {
  if (!(EvidenceFlags() & kPropagated)) return -2;
  RemoveFlags(kEvidence | kPropagated);
  MarkInvalid();
  return GetNetwork()->OnPropagatedEvidenceCleared(GetHandle());
}

void VRK_equationEvaluation::SaveState(VRK_valueState& state) const {
  VRK_nodeVal::SaveState(state);
  if (state.full) state.number = evidence_;
}

void VRK_equationEvaluation::RestoreState(VRK_valueState& state) {
  // Taken before the base class gets the state, which it receives by non-const reference and may
  // therefore alter.
  if (state.full) evidence_ = state.number;
  VRK_nodeVal::RestoreState(state);
}

void VRK_equationEvaluation::SaveEvidence(VRK_savedEvidence& saved) const {
  // Without evidence the record is left untouched, so the caller's initial kind stands.
  if (!HasEvidence()) return;
  saved.kind = VRK_savedEvidence::kValue;
  saved.value = evidence_;
}

// This value type can only restore a number, so every other kind is reduced to none and the
// outcome index is reset.
void VRK_equationEvaluation::KeepSavedEvidence(VRK_savedEvidence& saved) const {
  if (saved.kind != VRK_savedEvidence::kValue) saved.kind = VRK_savedEvidence::kNone;
  saved.outcome = -1;
}

// Only numeric evidence on a plate node is accepted: an outcome or virtual list gives -51, an
// empty value list -3, and a negative slice index -2.
int VRK_equationEvaluation::CheckTemporalEvidenceLists(const VRK_sliceOutcomeList& outcomes,
                                                       const VRK_sliceValueList& values,
                                                       const VRK_sliceVirtualList& virtuals) const {
  if (!IsPlateNode() || !outcomes.empty() || !virtuals.empty()) return -51;
  if (values.empty()) return -3;
  for (const auto& entry : values)
    if (entry.first < 0) return -2;
  return 0;
}

// ---- Samples ----------------------------------------------------------------------

void VRK_equationEvaluation::ResetSamples(int n) {
  discretized_.CleanUp();
  samples_.clear();
  if (n > 0) samples_.reserve(static_cast<size_t>(n));
  statisticsCurrent_ = false;
  MarkInvalid();
  sliceCounts_.clear();
}

int VRK_equationEvaluation::FinishSampling() {
  ComputeStatistics();
  // One finite sample is enough: NaN and 3 give mean 3 and a valid value, while NaN alone gives a
  // NaN mean and -5.
  if (std::isfinite(mean_)) {
    MarkValid();
    return 0;
  }
  MarkInvalid();
  return -5;
}

void VRK_equationEvaluation::SetSingleValue(double x) {
  samples_.clear();
  sliceCounts_.clear();
  discretized_.CleanUp();
  mean_ = minimum_ = maximum_ = x;
  stdDev_ = 0.0;
  sliceMeans_.clear();
  sliceStdDevs_.clear();
  // Must be set because samples_ is now empty: a recomputation would replace the number just
  // stored with NaN.
  statisticsCurrent_ = true;
  MarkValid();
}

void VRK_equationEvaluation::SetSamples(const std::vector<double>& samples) {
  discretized_.CleanUp();
  statisticsCurrent_ = false;
  samples_ = samples;
  MarkValid();
}

// The counts cut samples_ into consecutive runs: with 2 and 3, samples 0 and 1 belong to slice 0
// and samples 2 to 4 to slice 1. The slice statistics depend on them, so the cache is marked
// stale.
void VRK_equationEvaluation::SetSliceSampleCounts(const std::vector<int>& counts) {
  sliceCounts_ = counts;
  statisticsCurrent_ = false;
}

// Copies the samples and their statistics, current or not; the interval table, the evidence and
// the validity are not included.
void VRK_equationEvaluation::KeepSampled(Sampled& out) const {
  out.samples = samples_;
  out.sliceCounts = sliceCounts_;
  out.mean = mean_;
  out.stdDev = stdDev_;
  out.minimum = minimum_;
  out.maximum = maximum_;
  out.sliceMeans = sliceMeans_;
  out.sliceStdDevs = sliceStdDevs_;
  out.statisticsCurrent = statisticsCurrent_;
}

// Swaps the vectors to avoid copying them, which leaves the replaced ones in kept; a kept record
// can therefore be put back only once.
void VRK_equationEvaluation::PutBackSampled(Sampled& kept) {
  samples_.swap(kept.samples);
  sliceCounts_.swap(kept.sliceCounts);
  mean_ = kept.mean;
  stdDev_ = kept.stdDev;
  minimum_ = kept.minimum;
  maximum_ = kept.maximum;
  sliceMeans_.swap(kept.sliceMeans);
  sliceStdDevs_.swap(kept.sliceStdDevs);
  statisticsCurrent_ = kept.statisticsCurrent;
}

int VRK_equationEvaluation::GetSingleValue(double& out) const {
  if (HasEvidence()) return GetContEvidence(out);
  if (!IsValid() || HasDiscretizedValue()) return -4;
  // Zero spread means the node holds one number. A NaN spread compares unequal to zero and is
  // refused too.
  if (stdDev_ != 0.0) return -4;
  out = mean_;
  return 0;
}

// ---- Statistics ---------------------------------------------------------------------

void VRK_equationEvaluation::ComputeStatistics() const {
  Moments all;
  for (double x : samples_) all.Add(x);
  mean_ = all.Mean();
  stdDev_ = all.StdDev();
  minimum_ = all.count > 0 ? all.minimum : kNaN;
  maximum_ = all.count > 0 ? all.maximum : kNaN;
  size_t m = sliceCounts_.size();
  sliceMeans_.assign(m, kNaN);
  sliceStdDevs_.assign(m, kNaN);
  size_t next = 0;
  for (size_t j = 0; j < m; j++) {
    Moments slice;
    // Stops at the end of samples_ even when the counts promise more. Samples 1, 3, 5 with counts
    // 2 and 2 give slice means 2 and 5 and deviations of about 1.41 and 0. A non-finite sample
    // still uses up its place in the slice.
    for (int k = 0; k < sliceCounts_[j] && next < samples_.size(); k++) slice.Add(samples_[next++]);
    sliceMeans_[j] = slice.Mean();
    sliceStdDevs_[j] = slice.StdDev();
  }
  statisticsCurrent_ = true;
}

double VRK_equationEvaluation::GetSampleMean() const {
  if (!statisticsCurrent_) ComputeStatistics();
  return mean_;
}

double VRK_equationEvaluation::GetSampleStdDev() const {
  if (!statisticsCurrent_) ComputeStatistics();
  return stdDev_;
}

void VRK_equationEvaluation::GetSampleStats(double* mean, double* stdDev, double* minimum, double* maximum) const {
  if (!statisticsCurrent_) ComputeStatistics();
  if (mean != nullptr) *mean = mean_;
  if (stdDev != nullptr) *stdDev = stdDev_;
  if (minimum != nullptr) *minimum = minimum_;
  if (maximum != nullptr) *maximum = maximum_;
}

void VRK_equationEvaluation::GetSliceStatistics(std::vector<double>& means, std::vector<double>& stdDevs) const {
  if (!statisticsCurrent_) ComputeStatistics();
  means = sliceMeans_;
  stdDevs = sliceStdDevs_;
}

int VRK_equationEvaluation::DiscretizedMoments(const double* probabilities, double* mean, double* stdDev) const {
  const VRK_nodeDef* def = GetNodeDefinition();
  if (def == nullptr || def->GetType() != VRK_nodeDef::kEquation) return -4;
  std::vector<double> bounds;
  static_cast<const VRK_equation*>(def)->GetDiscBounds(bounds);
  // The list holds the lower bound plus one upper end per interval, so n intervals give n + 1
  // entries; an empty list gives -1 and is refused. The probabilities must hold at least n
  // entries.
  int n = static_cast<int>(bounds.size()) - 1;
  if (n < 1) return -4;
  if (mean != nullptr) *mean = VRK_discretizedMean(n, bounds.data(), probabilities);
  if (stdDev != nullptr) *stdDev = VRK_discretizedStdDev(n, bounds.data(), probabilities);
  return 0;
}

// An observed node's value is its evidence, whatever results of an earlier
// update the value still holds.
int VRK_equationEvaluation::ValueMoments(double* mean, double* stdDev) const {
  if (!IsValid()) return -4;
  if (HasEvidence()) {
    if (mean != nullptr) *mean = evidence_;
    if (stdDev != nullptr) *stdDev = 0.0;
    return 0;
  }
  if (!HasDiscretizedValue()) {
    if (mean != nullptr) *mean = GetSampleMean();
    if (stdDev != nullptr) *stdDev = GetSampleStdDev();
    return 0;
  }
  int n = GetNodeDefinition()->GetNumberOfDiscreteStates();
  // A table with fewer entries than the node has intervals would be read past its end.
  if (discretized_.GetSize() < n) return -4;
  return DiscretizedMoments(discretized_.GetItems().Items(), mean, stdDev);
}

int VRK_equationEvaluation::GetMean(double& mean) const { return ValueMoments(&mean, nullptr); }

int VRK_equationEvaluation::GetStdDev(double& stdDev) const { return ValueMoments(nullptr, &stdDev); }

// The last dimension runs over the intervals and everything before it is flattened into rows. A 3
// by 4 table has 12 items and 3 rows, and row 2 starts at item 8. An empty table returns 0 with
// the outputs untouched.
int VRK_equationEvaluation::GetDiscretizedMeanStdDev(double* means, double* stdDevs) const {
  int dims = discretized_.GetNumberOfDimensions();
  if (dims == 0) return 0;
  int n = discretized_.GetSizeOfDimension(dims - 1);
  int rows = discretized_.GetSize() / n;
  const double* items = discretized_.GetItems().Items();
  for (int r = 0; r < rows; r++)
    DiscretizedMoments(items + static_cast<size_t>(r) * static_cast<size_t>(n), means != nullptr ? means + r : nullptr,
                       stdDevs != nullptr ? stdDevs + r : nullptr);
  return 0;
}

// A table with two or more dimensions is read as one row per slice; otherwise the slice statistics
// of the samples are used. Out needs only SetSize and indexing, which lets both public overloads
// share this body.
template <class Out>
int VRK_equationEvaluation::TemporalMeanStdDev(Out& means, Out& stdDevs) const {
  int status = CheckTemporalValueValid();
  if (status != 0) return status;
  if (discretized_.GetNumberOfDimensions() >= 2) {
    int rows = discretized_.GetSizeOfDimension(0);
    // The moments are written through raw pointers, which Out does not promise, so they are
    // collected here and copied over afterwards.
    std::vector<double> m(static_cast<size_t>(rows)), s(static_cast<size_t>(rows));
    GetDiscretizedMeanStdDev(m.data(), s.data());
    // A slice observed by a number has that number for its mean, as the
    // node's own value and each slice copy of the unrolled network read
    // it: its row only shows the interval the number lies in.
    for (int r = 0; r < rows; r++) {
      double x;
      // A nonzero status means that the slice has no number of its own, so the moments from its
      // row stand.
      if (GetTemporalEvidence(r, x) != 0) continue;
      m[static_cast<size_t>(r)] = x;
      s[static_cast<size_t>(r)] = 0.0;
    }
    means.SetSize(rows);
    stdDevs.SetSize(rows);
    for (int r = 0; r < rows; r++) {
      means[r] = m[static_cast<size_t>(r)];
      stdDevs[r] = s[static_cast<size_t>(r)];
    }
    return 0;
  }
  if (!statisticsCurrent_) ComputeStatistics();
  // Without slice counts this is 0: both outputs become empty and the call still succeeds.
  int m = static_cast<int>(sliceMeans_.size());
  means.SetSize(m);
  stdDevs.SetSize(m);
  for (int j = 0; j < m; j++) {
    means[j] = sliceMeans_[static_cast<size_t>(j)];
    stdDevs[j] = sliceStdDevs_[static_cast<size_t>(j)];
  }
  return 0;
}

namespace {

// std::vector seen through the two operations the template needs.
struct VectorOut {
  // A reference, so resizing and writing reach the caller's vector directly.
  std::vector<double>& v;
  void SetSize(int n) { v.resize(static_cast<size_t>(n)); }
  double& operator[](int i) { return v[static_cast<size_t>(i)]; }
};

}  // namespace

int VRK_equationEvaluation::GetTemporalMeanStdDev(VRK_doubleArray& means, VRK_doubleArray& stdDevs) const {
  return TemporalMeanStdDev(means, stdDevs);
}

int VRK_equationEvaluation::GetTemporalMeanStdDev(std::vector<double>& means, std::vector<double>& stdDevs) const {
  VectorOut m{means}, s{stdDevs};
  return TemporalMeanStdDev(m, s);
}

// Counts finite samples in n equal bins, each closed at its upper edge. From 0 to 10 with five
// bins, 4 falls into bin 1 and not bin 2. Samples outside the range are counted in the nearest end
// bin, not dropped.
int VRK_equationEvaluation::GetHistogram(int n, std::vector<int>& counts, double low, double high) const {
  if (!IsValid() || HasDiscretizedValue()) return -4;
  // Written as a negation so that a NaN limit is refused as well.
  if (!(low < high)) return -2;
  if (n < 2) return -3;
  counts.assign(static_cast<size_t>(n), 0);
  double width = (high - low) / n;
  for (double x : samples_) {
    if (!std::isfinite(x)) continue;
    // The first bin whose upper edge low + (j + 1) * width reaches x; the
    // estimate from the division is corrected against that rule.
    double estimate = std::ceil((x - low) / width) - 1;
    // Clamped while still a double, because converting a number outside the range of int is
    // undefined. With width 2 from 0, x = 0 gives an estimate of -1 and lands in bin 0.
    int j = estimate < 0 ? 0 : (estimate > n - 1 ? n - 1 : static_cast<int>(estimate));
    while (j > 0 && low + j * width >= x) j--;
    while (j < n - 1 && low + (j + 1) * width < x) j++;
    counts[static_cast<size_t>(j)]++;
  }
  return 0;
}
