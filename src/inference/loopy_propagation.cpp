// Pearl's message passing on any sub-network, singly connected or not:
// synchronous iterations in which every node reads the messages its
// neighbours sent in the previous iteration. Loopy belief propagation
// (algorithm code 9) takes the beliefs after the network's propagation
// length of iterations as the posteriors; EPIS sampling (Epis) builds its
// importance tables from the lambda messages.
#include <algorithm>

#include "foundation/scale_by_sum.h"
#include "inference/importance_sampler.h"
#include "inference/product_range.h"
#include "inference/subnet_adapter.h"
#include "network/algorithm_settings.h"

namespace {

// Scales the first `count` entries to sum 1, or makes them uniform when
// their sum is not positive.
void NormalizeRow(double* row, int count) {
  double s = 0;
  for (int k = 0; k < count; k++) s += row[k];
  if (s > 0) {
    VRK_scaleBySum(row, count, s);
  } else {
    for (int k = 0; k < count; k++) row[k] = 1.0 / count;
  }
}

// Copies into existing storage, so `to` must already hold at least from.GetSize() entries.
void CopyItems(VRK_matrix& to, const VRK_matrix& from) {
  const double* a = from.GetItems().Items();
  double* b = to.GetItems().Items();
  std::copy(a, a + from.GetSize(), b);
}

}  // namespace

// Messages and products start at 1, the neutral factor, so a neighbour that sends nothing leaves
// the node's results unchanged. The beliefs start at 0 because NodeStep overwrites them.
void VRK_samplerNode::InitMessages() {
  lambdaIn.FillWith(1.0);
  lambdaNext.FillWith(1.0);
  piIn.FillWith(1.0);
  piNext.FillWith(1.0);
  parentProduct.Fill(1.0);
  lambda.Fill(1.0);
  pi.Fill(1.0);
  importanceLambda.Fill(1.0);
  belief.Fill(0.0);
  lastBelief.Fill(0.0);
  // With evidence 1 among three outcomes this gives 0, 1, 0; without evidence it gives 1, 1, 1.
  for (int m = 0; m < outcomeCount; m++)
    evidenceVector[m] = !IsObserved() || m == evidence ? 1.0 : 0.0;
}

void VRK_samplerNode::NormalizeMessages() {
  if (parentCount > 0) {
    // The rows share one width, but parent j uses only its first parentOutcomeCounts[j] entries;
    // summing the rest would distort the scale.
    int width = piIn.GetSizeOfDimension(1);
    double* rows = piIn.GetItems().Items();
    for (int j = 0; j < parentCount; j++) NormalizeRow(rows + j * width, parentOutcomeCounts[j]);
  }
  if (childCount > 0 && outcomeCount > 0) {
    double* rows = lambdaIn.GetItems().Items();
    for (int k = 0; k < childCount; k++) NormalizeRow(rows + k * outcomeCount, outcomeCount);
  }
}

void VRK_importanceSampler::StartRun() {
  ClearCounts();
  ResetPosteriors();
  size_t largest = 0;
  for (auto& x : nodes_) {
    x->InitMessages();
    largest = std::max(largest, static_cast<size_t>(x->outcomeCount));
  }
  // One buffer serves every node in turn, so it needs the largest outcome count.
  scratch_.assign(largest, 0.0);
}

// Computes node i's lambda, pi and belief from its incoming messages, then writes outgoing ones
// into the neighbours' lambdaNext and piNext. As no neighbour's incoming message is touched, the
// order of nodes within an iteration does not matter. parentProduct must be all 1 on entry. A
// belief summing to 0 returns -26 in loopy propagation, while with epis it becomes uniform and the
// step goes on.
int VRK_importanceSampler::NodeStep(int i, bool epis) {
  VRK_samplerNode& x = Node(i);
  int n = x.outcomeCount, p = x.parentCount, c = x.childCount;
  x.NormalizeMessages();
  const double* lambdaIn = x.lambdaIn.GetItems().Items();
  for (int m = 0; m < n; m++) x.lambda[m] = x.evidenceVector[m];
  // An observed node keeps its evidence vector as lambda, so its children's messages cannot change
  // it.
  if (!x.IsObserved())
    for (int k = 0; k < c; k++) VRK_multiplyInRange(x.lambda.Items(), lambdaIn + k * n, n);

  const double* cpt = x.cpt->GetItems().Items();
  int configs = x.Configurations();
  int piWidth = p > 0 ? x.piIn.GetSizeOfDimension(1) : 0;
  const double* piIn = x.piIn.GetItems().Items();
  double* product = x.parentProduct.Items();
  if (p > 0) {
    for (int j = 0; j < p; j++) {
      // Parent j's outcome e fills runs of `block` rows, repeated every `period` rows. With
      // strides 6, 3, 1 for parents of 2 and 3 outcomes, outcome 1 of the first covers rows 3 to
      // 5, and outcome 2 of the second covers rows 2 and 5.
      int block = x.parentStrides[j + 1], period = x.parentStrides[j];
      for (int e = 0; e < x.parentOutcomeCounts[j]; e++) {
        double message = piIn[j * piWidth + e];
        for (int start = e * block; start < configs; start += period)
          for (int r = start; r < start + block; r++) product[r] *= message;
      }
    }
    for (int m = 0; m < n; m++) x.pi[m] = 0;
    for (int r = 0; r < configs; r++)
      for (int m = 0; m < n; m++) x.pi[m] += product[r] * cpt[r * n + m];
  } else {
    for (int m = 0; m < n; m++) x.pi[m] = cpt[m];
  }

  double s = 0;
  for (int m = 0; m < n; m++) {
    x.belief[m] = x.pi[m] * x.lambda[m];
    s += x.belief[m];
  }
  // This test must precede the scaling below, which would otherwise divide by a zero sum.
  if (!epis && (n < 1 || s == 0)) return -26;
  if (s > 0 || !epis) {
    VRK_scaleBySum(x.belief.Items(), n, s);
  } else {
    for (int m = 0; m < n; m++) x.belief[m] = 1.0 / n;
  }

  // Lambda messages to the unobserved parents: the parent's own pi message
  // is divided out of the configuration products.
  double* inner = scratch_.data();
  for (int j = 0; j < p; j++) {
    int position = x.parentPositions[j];
    if (position < 0) continue;
    VRK_samplerNode& parent = Node(position);
    if (parent.IsObserved()) continue;
    // Messages are stored by the receiver, so the sender looks up its own place among the parent's
    // children to find the row to write.
    int k = parent.childPositions.FindPosition(i);
    if (k < 0) continue;
    int block = x.parentStrides[j + 1], period = x.parentStrides[j];
    double* out = parent.lambdaNext.GetItems().Items() + k * parent.outcomeCount;
    for (int I = 0; I < x.parentOutcomeCounts[j]; I++) {
      double own = piIn[j * piWidth + I];
      // A zero factor cannot be divided out of the products, so this entry is sent as 0.
      if (own == 0) {
        out[I] = 0;
        continue;
      }
      for (int m = 0; m < n; m++) inner[m] = 0;
      for (int start = I * block; start < configs; start += period)
        for (int r = start; r < start + block; r++)
          for (int m = 0; m < n; m++) inner[m] += product[r] / own * cpt[r * n + m];
      double message = 0;
      for (int m = 0; m < n; m++) message += x.lambda[m] * inner[m];
      out[I] = message;
    }
  }

  // Pi messages to the children: the child's own lambda message is divided
  // out of this node's lambda.
  for (int k = 0; k < c; k++) {
    int position = x.childPositions[k];
    if (position < 0) continue;
    VRK_samplerNode& child = Node(position);
    int l = child.parentPositions.FindPosition(i);
    if (l < 0) continue;
    double* out = child.piNext.GetItems().Items() + l * child.piNext.GetSizeOfDimension(1);
    // For pi 0.6 and a lambda of 0.1 that includes this child's 0.5, the child gets 0.06 / 0.5 =
    // 0.12. The row need not sum to 1, since the receiver normalizes it in its next step.
    for (int m = 0; m < n; m++) {
      double from = lambdaIn[k * n + m];
      out[m] = from != 0 ? x.pi[m] * x.lambda[m] / from : 0;
    }
  }
  return 0;
}

// Runs every node's step before delivering any message. A failing step returns at once, with the
// new messages undelivered and lastBelief still holding the previous iteration's values.
int VRK_importanceSampler::Iterate(bool epis) {
  for (int i = 0; i < count_; i++) {
    int status = NodeStep(i, epis);
    if (status < 0) return status;
  }
  for (auto& x : nodes_) {
    CopyItems(x->lambdaIn, x->lambdaNext);
    // Rows that no neighbour writes in the next iteration, such as those an observed parent would
    // receive, must read as neutral rather than keep an old message.
    x->lambdaNext.FillWith(1.0);
    CopyItems(x->piIn, x->piNext);
    x->piNext.FillWith(1.0);
    // NodeStep multiplies into this product in place, so leftovers would compound from one
    // iteration to the next.
    x->parentProduct.Fill(1.0);
    std::copy(x->belief.Items(), x->belief.Items() + x->outcomeCount, x->lastBelief.Items());
    x->belief.Fill(0.0);
  }
  return 0;
}

int VRK_importanceSampler::RunLoopyPropagation() {
  StartRun();
  // At least one iteration is needed, because lastBelief is all 0 until Iterate has filled it.
  int iterations = std::max(1, adapter_->GetEpisParams()->proplen);
  for (int t = 0; t < iterations; t++) {
    int status = Iterate(false);
    // On failure no posterior is handed to the adapter, although StartRun has already reset them.
    if (status < 0) return status;
  }
  for (int i = 0; i < count_; i++) {
    VRK_samplerNode& x = Node(i);
    // The result is read from lastBelief because Iterate clears belief after saving it.
    for (int m = 0; m < x.outcomeCount; m++) x.posterior[m] = x.lastBelief[m];
    double s = 0;
    for (int m = 0; m < x.outcomeCount; m++) s += x.posterior[m];
    if (s > 0) VRK_scaleBySum(x.posterior.Items(), x.outcomeCount, s);
    adapter_->SetPosterior(i, x.posterior);
  }
  return 0;
}
