// The BDeu family score with its structure prior.
#include "learning/structure/family_score.h"

#include <algorithm>
#include <math.h>

#include <cmath>

#include "learning/structure/count_tree.h"

namespace {
// Families with this many cells or more are not counted.
constexpr int64_t kMaxCells = int64_t(1) << 24;
}  // namespace

VRK_bsFamilyScore::VRK_bsFamilyScore(int node, int nodeCount, std::set<int>& parents,
                                     const std::vector<int>* stateCounts, VRK_countTree* tree,
                                     double priorLinkProbability, double priorSampleSize)
    : nodeCount_(nodeCount),
      node_(node),
      stateCounts_(stateCounts),
      priorSampleSize_(priorSampleSize),
      priorLinkProbability_(priorLinkProbability),
      tree_(tree) {
  parents_.swap(parents);
  parents.clear();
  r_ = (*stateCounts_)[node_];
  q_ = 1;
  for (int p : parents_) q_ = std::min<int64_t>(q_ * (*stateCounts_)[p], kMaxCells);
  alpha_ = priorSampleSize_ / (static_cast<double>(r_) * static_cast<double>(q_));
}

int VRK_bsFamilyScore::GetConfiguration(std::vector<std::pair<int, int>>& out) const {
  out.clear();
  int own = 0;
  bool placed = false;
  for (int p : parents_) {
    if (!placed && node_ < p) {
      own = static_cast<int>(out.size());
      out.emplace_back(node_, 0);
      placed = true;
    }
    out.emplace_back(p, 0);
  }
  if (!placed) {
    own = static_cast<int>(out.size());
    out.emplace_back(node_, 0);
  }
  return own;
}

int64_t VRK_bsFamilyScore::GetCounts(std::vector<int>& out) {
  // The node's value fastest, then the parents in ascending order, as the
  // configuration list runs through the combinations.
  std::vector<int> vars{node_}, radix{r_};
  for (int p : parents_) {
    vars.push_back(p);
    radix.push_back((*stateCounts_)[p]);
  }
  tree_->GetTable(vars, radix, out);
  int64_t cells = static_cast<int64_t>(r_) * q_;
  std::vector<int> parentCounts(static_cast<size_t>(q_), 0);
  for (int64_t j = 0; j < q_; j++)
    for (int k = 0; k < r_; k++) parentCounts[j] += out[j * r_ + k];
  // Counts are never negative: the empty cells, most of a large table, go
  // first as they are and only the others need sorting.
  std::sort(std::partition(out.begin(), out.end(), [](int n) { return n == 0; }), out.end());
  std::sort(parentCounts.begin(), parentCounts.end());
  out.insert(out.end(), parentCounts.begin(), parentCounts.end());
  return cells;
}

namespace {

// Sum over sorted counts N of log Gamma(N + a) - log Gamma(a). Small counts
// as sums of logarithms, each count extending the running sum of the
// smaller one before it, four factors sharing one logarithm; a count past
// that range through the reentrant log-gamma function, whose cost does not
// grow with the count (the counts of a large data set run into thousands).
double SumLogGammaRatios(const int* counts, size_t size, double a) {
  constexpr int kDirect = 32;
  double total = 0, running = 0, lgammaA = 0;
  bool haveLgammaA = false;
  int x = 0;
  for (size_t k = 0; k < size; k++) {
    int n = counts[k];
    if (n == 0 && x == 0) continue;  // adds the running sum, still 0
    if (n > kDirect) {
      int sign;
      if (!haveLgammaA) lgammaA = lgamma_r(a, &sign), haveLgammaA = true;
      total += lgamma_r(n + a, &sign) - lgammaA;
      continue;
    }
    for (; x + 4 <= n; x += 4) running += std::log((x + a) * (x + 1 + a) * (x + 2 + a) * (x + 3 + a));
    for (; x < n; x++) running += std::log(x + a);
    total += running;
  }
  return total;
}

}  // namespace

double VRK_bsFamilyScore::LogMarginalLikelihood() {
  // A table too large to count (parent limits far above the defaults on
  // many-state data) scores as not a number, which no comparison of the
  // search lets win, instead of exhausting memory.
  if (static_cast<double>(r_) * static_cast<double>(q_) >= kMaxCells) return std::nan("");
  std::vector<int> counts;
  int64_t cells = GetCounts(counts);
  double cellSum = SumLogGammaRatios(counts.data(), static_cast<size_t>(cells), alpha_);
  double parentSum = SumLogGammaRatios(counts.data() + cells, static_cast<size_t>(q_), alpha_ * r_);
  return cellSum - parentSum;
}

double VRK_bsFamilyScore::Score() {
  if (!dirty_) return cachedScore_;
  double k = static_cast<double>(parents_.size());
  double p = priorLinkProbability_;
  cachedScore_ = LogMarginalLikelihood() + k * std::log(p) + (nodeCount_ - 1 - k) * std::log(1 - p);
  dirty_ = false;
  return cachedScore_;
}
