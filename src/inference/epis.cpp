// EPIS sampling (algorithm code 8): a few iterations of loopy message passing
// give every node the lambda messages of its children; each importance row
// is the node's table row times those messages and the node's evidence
// vector, normalized; small probabilities of evidence ancestors are raised to
// a threshold chosen by the node's outcome count; then the network's sample
// count of weighted samples is drawn from these tables.
#include <algorithm>

#include "foundation/scale_by_sum.h"
#include "inference/importance_sampler.h"
#include "inference/product_range.h"
#include "inference/subnet_adapter.h"
#include "network/algorithm_settings.h"

int VRK_importanceSampler::RunEpis() {
  StartRun();
  const VRK_episParams& params = *adapter_->GetEpisParams();
  int iterations = std::min(adapter_->GetNetworkDepth(), params.proplen);
  for (int t = 0; t < iterations; t++) Iterate(true);
  for (auto& x : nodes_) {
    x->NormalizeMessages();
    int n = x->outcomeCount;
    const double* lambdaIn = x->lambdaIn.GetItems().Items();
    for (int m = 0; m < n; m++) x->importanceLambda[m] = x->evidenceVector[m];
    if (!x->IsObserved())
      for (int k = 0; k < x->childCount; k++) VRK_multiplyInRange(x->importanceLambda.Items(), lambdaIn + k * n, n);
  }
  for (auto& x : nodes_) {
    int n = x->outcomeCount;
    if (x->importance == nullptr || n < 1) continue;
    const double* p = x->cpt->GetItems().Items();
    double* q = x->importance->GetItems().Items();
    int size = x->importance->GetSize();
    for (int e = 0; e < size; e++) q[e] = p[e] * x->importanceLambda[e % n];
    for (int start = 0; start + n <= size; start += n) {
      double s = 0;
      for (int k = 0; k < n; k++) s += q[start + k];
      if (s > 0) {
        VRK_scaleBySum(q + start, n, s);
      } else {
        for (int k = 0; k < n; k++) q[start + k] = 1.0 / n;
      }
    }
  }
  for (int i = 0; i < count_; i++)
    if (!Node(i).IsObserved()) ApplyEpsilonCutoff(i);
  return SampleAndWrite();
}

namespace {

double Threshold(const VRK_episParams& params, int outcomes) {
  if (outcomes <= params.numstates1) return params.eps1;
  if (outcomes <= params.numstates2) return params.eps2;
  if (outcomes <= params.numstates3) return params.eps3;
  return params.eps4;
}

}  // namespace

// Entries below the threshold are raised to it and what they gained is taken
// in equal parts from the entries above it. When an entry above it holds less
// than its part, the row would get a negative probability; such a row is
// instead raised and then scaled to sum 1, which keeps every possible outcome
// possible and the row a distribution.
void VRK_importanceSampler::ApplyEpsilonCutoff(int i) {
  VRK_samplerNode& x = Node(i);
  if (!x.evidenceAncestor || x.importance == nullptr) return;
  int n = x.outcomeCount;
  double eps = Threshold(*adapter_->GetEpisParams(), n);
  double* q = x.importance->GetItems().Items();
  int size = x.importance->GetSize();
  for (int start = 0; n > 0 && start + n <= size; start += n) {
    double* row = q + start;
    int z = 0, raised = 0;
    double d = 0;
    for (int k = 0; k < n; k++) {
      if (row[k] != 0) z++;
      if (row[k] > 0 && row[k] < eps) {
        raised++;
        d += eps - row[k];
      }
    }
    d = d / (z - raised);
    bool negative = false;
    for (int k = 0; k < n; k++)
      if (row[k] > eps && row[k] - d < 0) negative = true;
    for (int k = 0; k < n; k++)
      if (row[k] > 0 && row[k] < eps) row[k] = eps;
    if (!negative) {
      for (int k = 0; k < n; k++)
        if (row[k] > eps) row[k] -= d;
      continue;
    }
    double s = 0;
    for (int k = 0; k < n; k++) s += row[k];
    VRK_scaleBySum(row, n, s);
  }
}
