// Validation curves of one outcome of one class node: the ROC curve with the
// area under it, the calibration curve by bins with the Hosmer-Lemeshow
// statistic, and the calibration curve by moving average. A record is
// positive when its recorded value is the outcome.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "learning/data/dataset.h"
#include "learning/data/setting_ranges.h"
#include "learning/data/validator.h"
#include "network/network.h"

// Builds the curves from one ascending ordering of the records by stored posterior, so a run must
// have filled the results first. SortRecordsByPosterior resolves the handle to a class position
// and a data column, then hands back the ordering and the index of its first evaluated record. The
// three curve methods pass on its nonzero codes and otherwise walk from that index to the end,
// reading posteriors and recorded outcomes again by record number. The validator's own state stays
// unchanged, so the curves can be requested in any order.
int VRK_validator::SortRecordsByPosterior(int handle, int outcome, int& position, int& column, int& first,
                                          std::vector<int>& order) const {
  position = FindClassNode(handle);
  if (position < 0) return RefuseResult(handle, -30);
  column = ColumnOf(handle);
  if (column < 0 || column >= data_.GetNumberOfVariables()) return RefuseResult(handle, -2);
  int n = data_.GetNumberOfRecords();
  // NaN and infinities sort with the records not evaluated.
  std::vector<double> key(static_cast<size_t>(n));
  for (int r = 0; r < n; r++) {
    double p = Posterior(position, r, outcome);
    // A NaN key would break the strict weak ordering that stable_sort requires; -1 is also what
    // Posterior gives outside the results.
    key[static_cast<size_t>(r)] = std::isfinite(p) ? p : -1.0;
  }
  order.resize(static_cast<size_t>(n));
  for (int r = 0; r < n; r++) order[static_cast<size_t>(r)] = r;
  // Being stable, the sort leaves equal posteriors in record order, which decides who falls on
  // which side when a bin border cuts through a tie.
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return key[static_cast<size_t>(a)] < key[static_cast<size_t>(b)]; });
  first = 0;
  while (first < n && key[static_cast<size_t>(order[static_cast<size_t>(first)])] < 0) first++;
  return first < n ? 0 : RefuseResult(handle, -3);
}

int VRK_validator::GetROC(int handle, int outcome, std::vector<Point>& points, std::vector<double>& thresholds,
                          double& area) const {
  int p, column, first;
  std::vector<int> order;
  int status = SortRecordsByPosterior(handle, outcome, p, column, first, order);
  if (status != 0) return status;
  points.clear();
  thresholds.clear();
  // The records the last run evaluated, those the counts use: a record whose
  // evidence is impossible has no posterior and takes no part, as it takes
  // none in the confusion matrix (no score of -1 that every threshold passes
  // over).
  std::vector<double> positive, negative;
  // Both lists inherit the ascending order, which the merging loop below relies on.
  for (size_t i = static_cast<size_t>(first); i < order.size(); i++) {
    int r = order[i];
    int v = RecordedOutcome(column, r);
    if (v < 0) continue;
    (v == outcome ? positive : negative).push_back(Posterior(p, r, outcome));
  }
  double perPositive = 1.0 / static_cast<double>(positive.size());
  double perNegative = 1.0 / static_cast<double>(negative.size());
  size_t ip = 0, in = 0;
  // Lies below every evaluated posterior, so the first pass skips nothing and its point counts all
  // records as called positive.
  double t = -1.0;
  // Each pass drops the scores up to t and records the shares still called positive. Positives
  // {0.4, 0.9} and negatives {0.1, 0.4} give (1, 1) at 0.1, (0.5, 1) at 0.4 and (0, 0.5) at 0.9.
  // Taking ties from both lists in one pass makes the result independent of their order.
  for (;;) {
    while (ip < positive.size() && positive[ip] <= t) ip++;
    while (in < negative.size() && negative[in] <= t) in++;
    bool morePositive = ip < positive.size(), moreNegative = in < negative.size();
    if (!morePositive && !moreNegative) break;
    double next = !morePositive   ? negative[in]
                  : !moreNegative ? positive[ip]
                                  : std::min(positive[ip], negative[in]);
    points.push_back({static_cast<double>(negative.size() - in) * perNegative,
                      static_cast<double>(positive.size() - ip) * perPositive});
    thresholds.push_back(next);
    t = next;
  }
  // The first share can miss 1.0 by rounding, as 49 * (1.0 / 49) does, or be NaN when there are no
  // negatives (0 times infinity); the negated comparison catches both.
  if (!points.empty() && !(points.front().first == 1.0)) {
    points.insert(points.begin(), {1.0, 1.0});
    thresholds.insert(thresholds.begin(), 0.0);
  }
  points.push_back({0.0, 0.0});
  thresholds.push_back(1.0);
  area = 0;
  for (size_t i = 1; i < points.size(); i++) {
    double x1 = points[i - 1].first, y1 = points[i - 1].second, x2 = points[i].first, y2 = points[i].second;
    // Trapezoid between neighbouring points: the lower height plus half the rise. The example
    // above gives 0.5 * 1 + 0.5 * 0.75 = 0.875, a tie counting as half a win.
    area += std::fabs(x2 - x1) * (std::min(y1, y2) + std::fabs(y2 - y1) * 0.5);
  }
  return 0;
}

int VRK_validator::GetCalibrationCurveB(int handle, int outcome, int bins, std::vector<Point>& points,
                                        double& statistic) const {
  static constexpr VRK_settingRange kBins = VRK_settingRange::AtLeast("getCalibrationCurveB", "the number of bins", 1);
  std::string refusal = kBins.RefusalSentence(bins);
  if (!refusal.empty()) return network_.GetLogger()->Error(-4, refusal.c_str());
  int p, column, first;
  std::vector<int> order;
  int status = SortRecordsByPosterior(handle, outcome, p, column, first, order);
  if (status != 0) return status;
  int evaluated = static_cast<int>(order.size()) - first;
  // A bin needs a first and a last record: never more bins than records.
  int b = std::min(bins, evaluated);
  points.assign(static_cast<size_t>(b > 0 ? 2 * b : 0), Point(0.0, 0.0));
  statistic = 0;
  for (int k = 0; k < b; k++) {
    // Bins differ in size by at most one record: 10 records in 3 bins start at offsets 0, 3 and 6
    // and hold 3, 3 and 4. The product is formed in long long because k * evaluated can exceed
    // int.
    int s = first + static_cast<int>(static_cast<long long>(k) * evaluated / b);
    int e = first + static_cast<int>(static_cast<long long>(k + 1) * evaluated / b) - 1;
    int m = e - s + 1;
    double observed = 0, expected = 0;
    for (int i = s; i <= e; i++) {
      int r = order[static_cast<size_t>(i)];
      if (RecordedOutcome(column, r) == outcome) observed++;
      expected += Posterior(p, r, outcome);
    }
    double frequency = observed / m;
    points[static_cast<size_t>(2 * k)] = {Posterior(p, order[static_cast<size_t>(s)], outcome), frequency};
    points[static_cast<size_t>(2 * k + 1)] = {Posterior(p, order[static_cast<size_t>(e)], outcome), frequency};
    // The divisor is m * q * (1 - q) with q the bin's mean posterior. Four records with expected 1
    // and observed 2 add 1 / (1 * 0.75), about 1.33.
    statistic += (expected - observed) * (expected - observed) / (expected * (1 - expected / m));
  }
  return 0;
}

int VRK_validator::GetCalibrationCurveMA(int handle, int outcome, int window, std::vector<Point>& points) const {
  // The window reaches this many groups of equal posteriors on either side.
  static constexpr VRK_settingRange kWindow =
      VRK_settingRange::AtLeast("getCalibrationCurveMA", "the window size", 0);
  std::string refusal = kWindow.RefusalSentence(window);
  if (!refusal.empty()) return network_.GetLogger()->Error(-4, refusal.c_str());
  int p, column, first;
  std::vector<int> order;
  int status = SortRecordsByPosterior(handle, outcome, p, column, first, order);
  if (status != 0) return status;
  // Groups of consecutive records with equal posteriors.
  std::vector<double> value;
  std::vector<int> count, positives;
  for (size_t i = static_cast<size_t>(first); i < order.size(); i++) {
    int r = order[i];
    double q = Posterior(p, r, outcome);
    // Equal posteriors are adjacent after the sort, so comparing with the last group is enough.
    if (value.empty() || !(q == value.back())) {
      value.push_back(q);
      count.push_back(0);
      positives.push_back(0);
    }
    count.back()++;
    if (RecordedOutcome(column, r) == outcome) positives.back()++;
  }
  int groups = static_cast<int>(value.size());
  // Running sums make each window two subtractions.
  std::vector<double> hitsBefore(static_cast<size_t>(groups) + 1, 0.0), totalBefore(hitsBefore);
  for (size_t g = 0; g < static_cast<size_t>(groups); g++) {
    hitsBefore[g + 1] = hitsBefore[g] + positives[g];
    totalBefore[g + 1] = totalBefore[g] + count[g];
  }
  points.resize(static_cast<size_t>(groups));
  for (int j = 0; j < groups; j++) {
    // Widened before the window is applied, since j + window could overflow int for a very large
    // window.
    long long lo = std::max<long long>(static_cast<long long>(j) - window, 0);
    long long hi = std::min<long long>(static_cast<long long>(j) + window, groups - 1);
    double y = std::numeric_limits<double>::quiet_NaN();
    // Records are pooled, not group frequencies averaged: counts {2, 1, 3} with positives {0, 1,
    // 3} and window 1 give the first group (0 + 1) / (2 + 1). Each group holds at least one
    // record, so the divisor is positive.
    if (hi >= lo)
      y = (hitsBefore[static_cast<size_t>(hi) + 1] - hitsBefore[static_cast<size_t>(lo)]) /
          (totalBefore[static_cast<size_t>(hi) + 1] - totalBefore[static_cast<size_t>(lo)]);
    points[static_cast<size_t>(j)] = {value[static_cast<size_t>(j)], y};
  }
  return 0;
}
