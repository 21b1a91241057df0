// Adaptive importance sampling (algorithm code 7): the importance tables of
// the evidence ancestors start from a heuristic adjustment of their tables
// (small probabilities raised to a threshold, parents of observed nodes
// uniform over their possible outcomes), learn from 25000 training samples
// in ten steps of a shrinking learning rate, and the network's sample count
// of samples is then drawn from them.
#include "inference/importance_sampler.h"

namespace {

const int kTrainingSamples = 25000;
const int kRevisionInterval = 2500;
const double kInitialLearningRate = 0.4;
const double kLearningRateDecay = 0.9;
const int kManyOutcomes = 20;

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
  for (int s = 1; s <= kTrainingSamples; s++) {
    AccumulateCounts(DrawSample());
    if (s % kRevisionInterval == 0) ReviseAll();
  }
  return SampleAndWrite();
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

void VRK_importanceSampler::AccumulateCounts(double w) {
  if (!(w > 0)) return;
  // Only the evidence ancestors' counts are ever read (ReviseAll).
  for (int i = 0; i < count_; i++) {
    VRK_samplerNode& x = Node(i);
    if (x.IsObserved() || !x.evidenceAncestor) continue;
    int e = rows_[static_cast<size_t>(i)] + outcomes_[static_cast<size_t>(i)];
    double v = w * x.importance->GetItem(e);
    x.counts->Subscript(e) += v * v;
  }
}

void VRK_importanceSampler::ReviseAll() {
  for (int i = 0; i < count_; i++)
    if (Node(i).evidenceAncestor) ReviseTable(i);
  learningRate_ *= kLearningRateDecay;
  RefreshDrawTables();
}

void VRK_importanceSampler::ReviseTable(int i) {
  VRK_samplerNode& x = Node(i);
  if (x.counts == nullptr) return;
  int n = x.outcomeCount;
  int size = x.counts->GetSize();
  double* q = x.importance->GetItems().Items();
  const double* c = x.counts->GetItems().Items();
  double rate = learningRate_;
  for (int start = 0; n > 0 && start + n <= size; start += n) {
    double s = 0;
    for (int k = 0; k < n; k++) s += c[start + k];
    if (s == 0) continue;
    for (int k = 0; k < n; k++) q[start + k] = (1 - rate) * q[start + k] + rate * c[start + k] / s;
  }
  x.counts->FillWith(0.0);
}
