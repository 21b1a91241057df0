// Adaptive importance sampling (algorithm code 7), after Cheng and Druzdzel
// (2000), "AIS-BN: An adaptive importance sampling algorithm for evidential
// reasoning in large Bayesian networks", JAIR 13. The importance tables of
// the evidence ancestors start from a heuristic adjustment of their tables
// (small probabilities raised to a threshold, parents of observed nodes
// uniform over their possible outcomes), learn from training samples (as
// many as the sample count, 2,500 to 25,000; none without evidence)
// in ten stages of a shrinking learning rate, and the network's sample count
// of samples is then drawn from them.
//
// Learning: a sample of weight w = P(x, e) / Q(x) adds w to the counts entry
// of every learning node at the sample's family, so that a counts row, once
// normalized, estimates P(x_i | pa(X_i), e), the importance row that makes
// the weights constant where the posterior factors along the network; and w^2
// to the squares entry, which gives the row's effective number of samples.
// At the end of each stage but the last the tables are revised, and the
// counts start afresh:
// - When the stage's tables drew worse than the nodes' own rows would have
//   (learning_stage.h), every row goes back to its own row.
// - Otherwise a stage whose samples count for little (an effective share
//   below kExploreBelow) moves every row some sample reached towards its
//   estimate by the learning rate: the test of a row cannot pass on so few
//   samples, and tables shaped by the few that count are what finds more.
// - Any other stage moves only the rows whose samples show that the evidence
//   changed them (changed_rows.h); the rest go back to their own rows. Where
//   the evidence leaves a row's conditional as it is, as on most of a long
//   chain of ancestors of one finding, a learned row would differ from the
//   own row by sampling noise alone, and thousands of such rows spread the
//   weights until one sample carries them all.
// Each stage measures the tables that drew it; the last measures the last
// revision's. The samples are drawn from the last stage's tables unless an
// earlier stage's, or the own rows by the stages' estimates, drew clearly
// better (twice the effective share).
//
// A row reached by few samples of a stage is estimated from those few: the
// outcomes they showed take nearly all its mass and the others shrink by the
// learning rate at every stage, to a small share of their probability. A
// sample that later shows such an outcome then outweighs thousands of
// others and the estimate rests on a handful of samples. Each revised row is
// therefore kept a mixture with a tenth of the node's own row (a defensive
// mixture): in a revised row no outcome's importance falls below a tenth of
// its probability, so the row can raise a sample's weight at most tenfold.
//
// Weights are kept as a mantissa and a power of two (scaled_weight.h): a
// sample of a network of many thousands of nodes multiplies that many
// factors.
#include "inference/importance_sampler.h"

#include <algorithm>
#include <cstdint>

#include "inference/changed_rows.h"
#include "inference/subnet_adapter.h"

namespace {

// Training: ten stages of as many samples in all as the sample count, but
// no fewer than 2,500 and no more than 25,000. Training samples cost what
// the counted ones cost, and a fixed 25,000 made a small sample count many
// times as dear as likelihood weighting's (figures in the benchmark notes
// of bench/samplers.cpp); so the training grows with the samples it serves,
// and stages of 250 samples still measure their tables.
const int kStages = 10;
const int kLeastTraining = 2500;
const int kMostTraining = 25000;
// The published schedule 0.4 (0.14 / 0.4)^(k / 10) for stages k = 0 .. 9,
// whose step is 0.9003 (the nine revisions take its first nine rates).
const double kInitialLearningRate = 0.4;
const double kLearningRateDecay = 0.9;
// Share of the node's own row in every revised importance row.
const double kOwnRowShare = 0.1;
const int kManyOutcomes = 20;
// A stage whose effective share of samples is below this learns every row
// it reached.
const double kExploreBelow = 0.25;

// Threshold below which the heuristic start raises probabilities.
double StartThreshold(int outcomes) {
  if (outcomes <= 5) return 0.1;
  if (outcomes <= 8) return 0.04;
  return 0.0025;
}

}  // namespace

int VRK_importanceSampler::RunAdaptive() {
  learningRate_ = kInitialLearningRate;
  ClearCounts();
  ResetPosteriors();
  HeuristicStart();
  bestTables_.clear();
  bestShare_ = lastShare_ = ownShares_ = 0;
  ownStages_ = 0;
  // Without evidence no node learns: every table stays the own one.
  int stage = learners_.empty() ? 0 : TrainingSamples(adapter_->GetNumberOfSamples()) / kStages;
  int training = stage * kStages;
  for (int s = 1; s <= training; s++) {
    Learn(DrawScaledSample());
    if (s % stage != 0) continue;
    KeepIfBest();
    // The last stage measures the tables of the last revision.
    if (s < training) ReviseAll();
  }
  UseBestTables();
  return SampleWithFallback();
}

// Tables learned from few useful samples can lead every sample into a
// region where the evidence is impossible: a revised row keeps a tenth of
// the node's own row, but over a hundred learning nodes that leaves the
// configurations likelihood weighting finds a chance of 10^-100. When no
// sample drawn from the chosen tables is useful, the samples are drawn
// again from the nodes' own tables, as likelihood weighting draws them.
int VRK_importanceSampler::SampleWithFallback() {
  int status = SampleAndWriteScaled();
  if (status == 0 || learners_.empty()) return status;
  UseOwnTables();
  ResetPosteriors();
  return SampleAndWriteScaled();
}

void VRK_importanceSampler::UseOwnTables() {
  for (int i : learners_) {
    const VRK_matrix& own = *Node(i).cpt;
    std::copy(own.GetItems().Items(), own.GetItems().Items() + own.GetSize(),
              Node(i).importance->GetItems().Items());
  }
}

int VRK_importanceSampler::TrainingSamples(int sampleCount) {
  return std::min(kMostTraining, std::max(kLeastTraining, sampleCount));
}

void VRK_importanceSampler::KeepIfBest() {
  lastShare_ = stage_.EffectiveShare();
  if (stage_.EffectiveSamples() == 0) return;
  ownShares_ += stage_.OwnRowsShare();
  ownStages_++;
  if (lastShare_ <= bestShare_) return;
  bestShare_ = lastShare_;
  bestTables_ = importance_;
}

// The last stage's tables draw the samples unless an earlier stage's drew
// clearly better (twice the effective share), and those unless the own
// rows would have, by the stages' estimates; closer shares differ by the
// noise of their measure, and the later tables have learned longest.
void VRK_importanceSampler::UseBestTables() {
  const double kClearly = 2;
  double share = lastShare_;
  const double* tables = nullptr;
  if (bestShare_ > kClearly * share) {
    share = bestShare_;
    tables = bestTables_.data();
  }
  bool own = ownStages_ > 0 && ownShares_ / ownStages_ > kClearly * share;
  if (!own && tables == nullptr) return;
  for (int i : learners_) {
    VRK_samplerNode& x = Node(i);
    const double* from =
        own ? x.cpt->GetItems().Items() : tables + draw_[static_cast<size_t>(i)].table;
    std::copy(from, from + x.cpt->GetSize(), x.importance->GetItems().Items());
  }
}

// Parents of observed nodes start uniform over the outcomes their rows allow,
// overriding the first pass.
void VRK_importanceSampler::HeuristicStart() {
  for (int i = 0; i < count_; i++)
    if (!Node(i).IsObserved()) InitImportance(i, false);
  for (int i = 0; i < count_; i++) {
    const VRK_samplerNode& x = Node(i);
    if (!x.IsObserved()) continue;
    for (int j = 0; j < x.parentCount; j++)
      if (x.parentPositions[j] >= 0) InitImportance(x.parentPositions[j], true);
  }
  RefreshDrawTables();
}

void VRK_importanceSampler::InitImportance(int i, bool uniform) {
  VRK_samplerNode& x = Node(i);
  if (!x.evidenceAncestor || x.cpt == nullptr) return;
  int n = x.outcomeCount;
  if (n < 1) return;
  bool flat = uniform || n > kManyOutcomes;
  double t = StartThreshold(n);
  const double* p = x.cpt->GetItems().Items();
  double* q = x.importance->GetItems().Items();
  int size = x.cpt->GetSize();
  for (int start = 0; start + n <= size; start += n) {
    const double* row = p + start;
    double* out = q + start;
    int z = 0, a = 0;
    for (int k = 0; k < n; k++) {
      if (row[k] != 0) z++;
      if (row[k] > row[a]) a = k;
    }
    if (flat) {
      for (int k = 0; k < n; k++) out[k] = row[k] != 0 ? 1.0 / z : 0.0;
      continue;
    }
    double d = 0;
    for (int k = 0; k < n; k++) {
      if (row[k] > 0 && row[k] < t) {
        out[k] = t;
        d += t - row[k];
      } else {
        out[k] = row[k];
      }
    }
    out[a] -= d;
  }
}

double VRK_importanceSampler::Learn(const ScaledSample& sample) {
  if (squares_.size() != counts_.size()) {
    // The first sample of a run: the squares, and the margin of the test
    // of each row by the number of rows that learn.
    squares_.assign(counts_.size(), 0.0);
    double rows = 0;
    for (int i : learners_) rows += Node(i).Configurations();
    rowMargin_ = VRK_rowTestMargin(rows);
  }
  stage_.Add(sample.ratio, sample.evidence);
  double rescale;
  double w = stageScale_.Place(sample.Weight(), rescale);
  if (rescale != 1) {
    for (double& c : counts_) c *= rescale;
    for (double& c : squares_) c *= rescale * rescale;
  }
  if (!(w > 0)) return w;
  const int* rows = rows_.data();
  const int* outcomes = outcomes_.data();
  for (int i : learners_) {
    size_t e = static_cast<size_t>(draw_[static_cast<size_t>(i)].table + rows[i] + outcomes[i]);
    counts_[e] += w;
    squares_[e] += w * w;
  }
  return w;
}

void VRK_importanceSampler::ReviseAll() {
  if (!stage_.TablesBeatOwnRows()) {
    // The stage's tables drew worse than the nodes' own rows would have:
    // every row starts again from the own row.
    UseOwnTables();
  } else {
    bool exploring = stage_.EffectiveShare() < kExploreBelow;
    for (int i : learners_) ReviseTable(i, exploring);
  }
  ClearCounts();
  stage_.Clear();
  stageScale_ = VRK_weightScale();
  learningRate_ *= kLearningRateDecay;
  RefreshDrawTables();
}

void VRK_importanceSampler::ReviseTable(int i, bool everyRow) {
  VRK_samplerNode& x = Node(i);
  int64_t table = draw_[static_cast<size_t>(i)].table;
  if (table < 0 || x.importance == nullptr) return;
  int n = x.outcomeCount;
  int size = x.importance->GetSize();
  double* q = x.importance->GetItems().Items();
  const double* p = x.cpt->GetItems().Items();
  const double* c = counts_.data() + table;
  const double* c2 = squares_.data() + table;
  double rate = learningRate_;
  for (int start = 0; n > 0 && start + n <= size; start += n) {
    double s = 0;
    for (int k = 0; k < n; k++) s += c[start + k];
    if (s == 0) continue;
    if (!everyRow && !VRK_evidenceChangedRow(c + start, c2 + start, p + start, n, rowMargin_)) {
      std::copy(p + start, p + start + n, q + start);
      continue;
    }
    for (int k = 0; k < n; k++) {
      double learned = (1 - rate) * q[start + k] + rate * c[start + k] / s;
      q[start + k] = (1 - kOwnRowShare) * learned + kOwnRowShare * p[start + k];
    }
  }
}
