/*
 * Estimates posteriors by drawing nodes parents first from importance tables and weighting each
 * sample by how far those tables differ from the real ones. Setup reads the sub-network through
 * the adapter, Prepare lays out flat pools that share one offset per node, and RefreshDrawTables
 * derives the draw tables from the importance tables. Draw then fills the shared outcomes_ array
 * and yields a weight, AddScaled sums it into weights_, and WritePosteriors normalizes the sums
 * and hands them to the adapter. ResetPosteriors must come before a sampling pass, which only adds
 * to the sums.
 */
#include "inference/importance_sampler.h"

#include <algorithm>

#include "foundation/rand_gen.h"
#include "foundation/scale_by_sum.h"
#include "inference/cumulative_rows.h"
#include "inference/subnet_adapter.h"

// ---- Node record ------------------------------------------------------------------

VRK_samplerNode::VRK_samplerNode(int n) : outcomeCount(n) { posterior.SetSize(n); }

// Gives 0 for a node without parents, whose pi message buffers then have no entries.
int VRK_samplerNode::LargestParentOutcomeCount() const {
  int largest = 0;
  for (int j = 0; j < parentCount; j++) largest = std::max(largest, parentOutcomeCounts[j]);
  return largest;
}

// Picks the first outcome whose running sum reaches a uniform number. A row 0.2, 0.5, 0.3 has sums
// 0.2, 0.7, 1.0, so u = 0.6 gives outcome 1.
int VRK_importanceSampler::DrawFromImportance(const DrawNode& d, int r, double& weightRatio) const {
  double u = generator_->Uniform01();
  // With u = 0 the first outcome would be picked even if its entry is 0, because its running sum
  // of 0 already reaches u.
  if (u == 0)
    u = 1e-11;
  else if (u == 1)
    u = 0.99999999999;
  int n = d.outcomes;
  const double* c = cumulative_.data() + d.table + r;
  int k;
  // Both branches find the same k. Bisection needs sums that never decrease, hence the flag, and
  // is kept for rows of more than eight outcomes.
  if (d.searchable && n > 8) {
    k = static_cast<int>(std::lower_bound(c, c + n, u) - c);
  } else {
    k = 0;
    while (k < n && !(c[k] >= u)) k++;
  }
  if (k == n) {
    // The row sums to less than u: the last outcome it can give.
    const double* q = importance_.data() + d.table + r;
    // Entries of 0 at the end are passed over, since they must not be drawn: for a row 0.6, 0.3, 0
    // and u = 0.95, k goes from 2 back to 1.
    k = n - 1;
    while (k > 0 && q[k] == 0) k--;
  }
  weightRatio = ratio_[static_cast<size_t>(d.table + r + k)];
  return k;
}

namespace {

// Node i's part of a pool shaped like the tables.
std::vector<double> TablePart(const std::vector<double>& pool, int64_t table, const VRK_matrix* cpt) {
  if (table < 0 || cpt == nullptr) return {};
  const double* c = pool.data() + table;
  return std::vector<double>(c, c + cpt->GetSize());
}

}  // namespace

std::vector<double> VRK_importanceSampler::Counts(int i) const {
  return TablePart(counts_, draw_[static_cast<size_t>(i)].table, Node(i).cpt);
}

std::vector<double> VRK_importanceSampler::Squares(int i) const {
  return TablePart(squares_, draw_[static_cast<size_t>(i)].table, Node(i).cpt);
}

// ---- Life cycle -------------------------------------------------------------------

VRK_importanceSampler::~VRK_importanceSampler() {}

void VRK_importanceSampler::Setup(VRK_subnetAdapter* adapter) {
  adapter_ = adapter;
  generator_ = adapter->GetGenerator();
  count_ = adapter->GetNodeCount();
  // Sorting precedes every read by position below, since Draw relies on parents having lower
  // positions than their children.
  adapter->SortNodes();
  nodes_.clear();
  nodes_.reserve(static_cast<size_t>(count_));
  outcomes_.assign(static_cast<size_t>(count_), -1);
  for (int i = 0; i < count_; i++)
    nodes_.emplace_back(new VRK_samplerNode(adapter->GetOutcomeCount(i)));
  for (int i = 0; i < count_; i++) {
    VRK_samplerNode& x = Node(i);
    x.cpt = adapter->GetPotential(i);
    adapter->GetParents(i, x.parentPositions);
    adapter->GetChildren(i, x.childPositions);
    x.parentCount = x.parentPositions.GetSize();
    x.childCount = x.childPositions.GetSize();
    // The cpt's dimensions are the parents' outcome counts.
    x.parentOutcomeCounts.SetSize(x.parentCount);
    for (int j = 0; j < x.parentCount; j++)
      x.parentOutcomeCounts[j] = x.cpt != nullptr ? x.cpt->GetSizeOfDimension(j) : 0;
    int e = adapter->GetEvidence(i);
    if (e >= 0) {
      x.evidence = e;
      outcomes_[static_cast<size_t>(i)] = e;
    }
  }
  // Evidence ancestors. A walk may stop at a node already flagged: all its
  // ancestors are flagged too (an observed node's own flag is cleared only
  // before any of its descendants is walked from), so the result is that of
  // walking every path, without its cost on networks with many paths.
  std::vector<int> stack;
  // In a chain A, B, C with B and C observed, the walk from B flags A and then clears B. The walk
  // from C flags B again and stops at A, so A and B end up flagged and C does not.
  for (int i = 0; i < count_; i++) {
    VRK_samplerNode& observed = Node(i);
    if (!observed.IsObserved()) continue;
    observed.evidenceAncestor = true;
    stack.assign(1, i);
    while (!stack.empty()) {
      const VRK_samplerNode& x = Node(stack.back());
      stack.pop_back();
      for (int j = 0; j < x.parentCount; j++) {
        int p = x.parentPositions[j];
        if (p < 0 || Node(p).evidenceAncestor) continue;
        Node(p).evidenceAncestor = true;
        stack.push_back(p);
      }
    }
    observed.evidenceAncestor = false;
  }
}

// Needs Setup first, as it sizes everything from the node records. Each node's offsets are the
// running totals before its own sizes are added, so the parts of a pool lie end to end in node
// order.
void VRK_importanceSampler::Prepare(bool sampling) {
  links_.clear();
  rows_.assign(static_cast<size_t>(count_), 0);
  draw_.clear();
  learners_.clear();
  int64_t tables = 0, weights = 0;
  for (int i = 0; i < count_; i++) {
    VRK_samplerNode& x = Node(i);
    int n = x.outcomeCount, p = x.parentCount, c = x.childCount;
    int64_t table = -1;
    if (x.cpt != nullptr && sampling) {
      x.importance.reset(new VRK_matrix(*x.cpt));
      table = tables;
      tables += x.cpt->GetSize();
    }
    x.importanceLambda.SetSize(n);
    x.lambda.SetSize(n);
    x.evidenceVector.SetSize(n);
    x.pi.SetSize(n);
    x.lastBelief.SetSize(n);
    x.belief.SetSize(n);
    x.parentStrides.SetSize(p + 1);
    // Strides are built from the last parent, which varies fastest. With parents of 2 and 3
    // outcomes and n = 4, parentStrides is 6, 3, 1 and rowStrides is 12, 4; parent outcomes 1 and
    // 2 then give a row start of 12 + 8 = 20 in a table of 24 entries.
    x.parentStrides[p] = 1;
    for (int j = p - 1; j >= 0; j--)
      x.parentStrides[j] = x.parentStrides[j + 1] * x.parentOutcomeCounts[j];
    x.rowStrides.SetSize(p);
    for (int j = 0; j < p; j++) x.rowStrides[j] = x.parentStrides[j + 1] * n;
    int messageSizes[2] = {c, n};
    x.lambdaIn.Setup(messageSizes, 2);
    x.lambdaNext.Setup(messageSizes, 2);
    int piSizes[2] = {p, x.LargestParentOutcomeCount()};
    x.piIn.Setup(piSizes, 2);
    x.piNext.Setup(piSizes, 2);
    x.parentProduct.SetSize(x.Configurations());
    // The link start is taken before this node's links are appended.
    draw_.push_back(DrawNode{x.evidence, n, p, static_cast<int>(links_.size()), table, weights, false});
    weights += n;
    // The p positions come first and the p strides after them; Draw finds the stride of parent j
    // at link[p + j].
    for (int j = 0; j < p; j++) links_.push_back(x.parentPositions[j]);
    for (int j = 0; j < p; j++) links_.push_back(x.rowStrides[j]);
    if (!x.IsObserved() && x.evidenceAncestor && table >= 0) learners_.push_back(i);
  }
  if (!sampling) return;
  cumulative_.assign(static_cast<size_t>(tables), 0.0);
  ratio_.assign(static_cast<size_t>(tables), 0.0);
  importance_.assign(static_cast<size_t>(tables), 0.0);
  counts_.assign(static_cast<size_t>(tables), 0.0);
  squares_.clear();
  weights_.assign(static_cast<size_t>(weights), 0.0);
  // An observed node's factor is its table's entry at the evidence.
  for (int i = 0; i < count_; i++) {
    const VRK_samplerNode& x = Node(i);
    const DrawNode& d = draw_[static_cast<size_t>(i)];
    // This copy is made once, as RefreshDrawTables leaves observed nodes alone.
    if (!x.IsObserved() || d.table < 0) continue;
    const double* p = x.cpt->GetItems().Items();
    std::copy(p, p + x.cpt->GetSize(), ratio_.begin() + d.table);
  }
  RefreshDrawTables();
}

void VRK_importanceSampler::ReleaseTables() {
  for (auto& x : nodes_) {
    x->importance.reset();
    x->lambdaIn.CleanUp();
    x->lambdaNext.CleanUp();
    x->piIn.CleanUp();
    x->piNext.CleanUp();
  }
  // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
  // Sampling again needs a new Prepare.
  std::vector<double>().swap(cumulative_);
  std::vector<double>().swap(ratio_);
  std::vector<double>().swap(importance_);
  std::vector<double>().swap(counts_);
  std::vector<double>().swap(squares_);
  std::vector<double>().swap(weights_);
}

// Must run after any change to an importance table, or samples would be drawn from one table and
// weighted by another.
void VRK_importanceSampler::RefreshDrawTables() {
  for (int i = 0; i < count_; i++) {
    const VRK_samplerNode& x = Node(i);
    DrawNode& d = draw_[static_cast<size_t>(i)];
    if (x.IsObserved() || d.table < 0 || x.importance == nullptr) continue;
    int size = x.importance->GetSize();
    const double* q = x.importance->GetItems().Items();
    const double* p = x.cpt->GetItems().Items();
    double* ratios = ratio_.data() + d.table;
    d.searchable = VRK_cumulateRows(q, size, d.outcomes, cumulative_.data() + d.table);
    // A table entry of 0.1 drawn with probability 0.4 gets the factor 0.25. Where q is 0 the
    // quotient is infinite or NaN, but in a row of nonnegative entries with a positive sum such an
    // outcome is not drawn.
    for (int e = 0; e < size; e++) ratios[e] = p[e] / q[e];
    std::copy(q, q + size, importance_.begin() + d.table);
  }
}

// ---- Sampling ---------------------------------------------------------------------

void VRK_importanceSampler::ResetPosteriors() {
  for (auto& x : nodes_) {
    x->posterior.Fill(0.0);
    // An observed node's posterior is settled here: AddToPosteriors skips it, and WritePosteriors
    // finds a sum of 1.
    if (x->IsObserved() && x->evidence < x->outcomeCount) x->posterior[x->evidence] = 1.0;
  }
  std::fill(weights_.begin(), weights_.end(), 0.0);
}

void VRK_importanceSampler::ClearCounts() {
  std::fill(counts_.begin(), counts_.end(), 0.0);
  std::fill(squares_.begin(), squares_.end(), 0.0);
}

// Leaves the sample in outcomes_ and its row starts in rows_. After an early stop the later nodes
// still hold values of an earlier sample, so the outcomes may be used only when the weight is
// positive.
template <class Ratio, class Evidence>
void VRK_importanceSampler::Draw(Ratio& ratio, Evidence& evidence) {
  int* outcomes = outcomes_.data();
  int* rows = rows_.data();
  const int* links = links_.data();
  const DrawNode* draw = draw_.data();
  const double* ratios = ratio_.data();
  for (int i = 0; i < count_; i++) {
    const DrawNode& d = draw[i];
    const int* link = links + d.linkStart;
    int p = d.parentCount;
    int r = 0;
    // Parents have been drawn earlier in this same pass, or hold the evidence that Setup stored.
    for (int j = 0; j < p; j++) r += outcomes[link[j]] * link[p + j];
    rows[i] = r;
    if (d.table < 0) {
      // No table (the build gives every node one): nothing to draw from.
      if (d.evidence < 0) outcomes[i] = 0;
    } else if (d.evidence < 0) {
      double factor;
      outcomes[i] = DrawFromImportance(d, r, factor);
      ratio.Multiply(factor);
    } else {
      // Evidence is not drawn; it contributes its probability given the parents' outcomes, so 0.3
      // there multiplies the weight by 0.3.
      evidence.Multiply(ratios[d.table + r + d.evidence]);
    }
    if (ratio.IsZero() || evidence.IsZero()) return;
  }
}

VRK_scaledWeight VRK_importanceSampler::ScaledSample::Weight() const { return ratio.Times(evidence); }

VRK_importanceSampler::ScaledSample VRK_importanceSampler::DrawScaledSample() {
  ScaledSample sample;
  Draw(sample.ratio, sample.evidence);
  return sample;
}

void VRK_importanceSampler::AddToPosteriors(double w) {
  // Written this way to turn away NaN as well as 0, which also keeps out samples that Draw broke
  // off.
  if (!(w > 0)) return;
  const int* outcomes = outcomes_.data();
  double* weights = weights_.data();
  const DrawNode* draw = draw_.data();
  for (int i = 0; i < count_; i++)
    if (draw[i].evidence < 0) weights[draw[i].weights + outcomes[i]] += w;
}

void VRK_importanceSampler::AddScaled(VRK_weightScale& scale, const VRK_scaledWeight& weight) {
  double rescale;
  double w = scale.Place(weight, rescale);
  // When the scale moves, the earlier sums must follow before the new weight joins them: with
  // rescale 0.5 a sum of 6 becomes 3, and the ratios between samples stay the same.
  if (rescale != 1)
    for (double& sum : weights_) sum *= rescale;
  AddToPosteriors(w);
}

// The weight is kept as a mantissa and a power of two, multiplied in the
// order of a plain double: weights in a double's range come out as they
// would in one, and the products of many findings, far below the smallest
// double, keep their ratios.
int VRK_importanceSampler::SampleAndWrite() {
  ClearCounts();
  RefreshDrawTables();
  VRK_weightScale scale;
  int samples = adapter_->GetNumberOfSamples();
  for (int s = 0; s < samples; s++) {
    VRK_scaledWeight w;
    // One object takes both roles, so the factors are multiplied strictly in node order.
    Draw(w, w);
    AddScaled(scale, w);
  }
  return WritePosteriors();
}

int VRK_importanceSampler::SampleAndWriteScaled() {
  ClearCounts();
  RefreshDrawTables();
  VRK_weightScale scale;
  int samples = adapter_->GetNumberOfSamples();
  // Here the ratios and the evidence factors are multiplied up separately and joined only at the
  // end, so rounding can differ from SampleAndWrite.
  for (int s = 0; s < samples; s++) AddScaled(scale, DrawScaledSample().Weight());
  return WritePosteriors();
}

int VRK_importanceSampler::WritePosteriors() {
  for (int i = 0; i < count_; i++) {
    VRK_samplerNode& x = Node(i);
    const DrawNode& d = draw_[static_cast<size_t>(i)];
    if (!x.IsObserved())
      for (int k = 0; k < x.posterior.GetSize(); k++) x.posterior[k] += weights_[static_cast<size_t>(d.weights + k)];
    // Summed weights of 3 and 1 give s = 4 and posteriors of 0.75 and 0.25. The common scale of
    // the weights cancels out in this division, so it need not be undone.
    double s = 0;
    for (int k = 0; k < x.posterior.GetSize(); k++) s += x.posterior[k];
    // Every sample of positive weight reaches every node, so a node without
    // weight means that no sample had any. Its value stays invalid.
    if (!(s > 0)) return -5;
    VRK_scaleBySum(x.posterior.Items(), x.posterior.GetSize(), s);
    adapter_->SetPosterior(i, x.posterior);
  }
  return 0;
}
