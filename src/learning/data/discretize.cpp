// Interval edges by hierarchical merging, uniform width and uniform count.
#include "learning/data/discretize.h"

#include <algorithm>

// Starts with one group per distinct value, then repeatedly joins the two neighbours whose means
// lie closest until n groups remain. The input must be ascending and n at least 1;
// DiscretizeValues sorts first and has already refused n below 2. For 1, 2, 4, 8 and n = 2, the
// gaps 1, 2, 4 join 1 with 2 (mean 1.5), then the gaps 2.5 and 4 join 4 to them, which leaves
// sizes 3 and 1.
int MergeValueGroups(const std::vector<double>& sorted, std::vector<int>& groupSizes, int n) {
  std::vector<double> sums;
  groupSizes.clear();
  for (size_t i = 0; i < sorted.size(); i++) {
    if (i > 0 && sorted[i] == sorted[i - 1]) {
      groupSizes.back()++;
      sums.back() += sorted[i];
    } else {
      groupSizes.push_back(1);
      sums.push_back(sorted[i]);
    }
  }
  if (static_cast<int>(groupSizes.size()) < n) return -2;
  while (static_cast<int>(groupSizes.size()) > n) {
    size_t best = 0;
    double bestGap = 0;
    for (size_t g = 0; g + 1 < groupSizes.size(); g++) {
      double gap = sums[g + 1] / groupSizes[g + 1] - sums[g] / groupSizes[g];
      // The strict comparison lets the lowest pair win a tie.
      if (g == 0 || gap < bestGap) {
        best = g;
        bestGap = gap;
      }
    }
    // Sizes and sums are kept in step, so the joined group's mean is weighted by its number of
    // values, repeats included.
    groupSizes[best] += groupSizes[best + 1];
    sums[best] += sums[best + 1];
    groupSizes.erase(groupSizes.begin() + static_cast<long>(best) + 1);
    sums.erase(sums.begin() + static_cast<long>(best) + 1);
  }
  return 0;
}

// Finds the n - 1 edges by the chosen method, then numbers the values against them. Every refusal
// returns before either output is touched; on success the edges are appended, while the interval
// numbers replace what the vector held.
int DiscretizeValues(const DiscretizeInput& values, int method, int n, std::vector<double>* edges,
                     std::vector<int>* intervals) {
  size_t count = values.Size();
  // Also guards the min_element and max_element calls below, whose results could not be
  // dereferenced for an empty list.
  if (count < 2) return -3;
  if (n < 2) return -19;
  std::vector<double> found;
  switch (method) {
    case UniformWidth: {
      double width;
      double low, high;
      if (values.isFloat) {
        float lo = *std::min_element(values.floats.begin(), values.floats.end());
        float hi = *std::max_element(values.floats.begin(), values.floats.end());
        if (lo == hi) return -2;
        width = static_cast<double>(hi - lo) / n;
        low = lo;
        high = hi;
      } else {
        int lo = *std::min_element(values.ints.begin(), values.ints.end());
        int hi = *std::max_element(values.ints.begin(), values.ints.end());
        if (lo == hi) return -2;
        // The difference in the values' own type, as 32-bit arithmetic gives it.
        width = static_cast<double>(static_cast<int>(static_cast<unsigned>(hi) - static_cast<unsigned>(lo))) / n;
        low = lo;
        high = hi;
      }
      (void)high;
      // From 0 to 10 with n = 4 the width is 2.5 and the edges are 2.5, 5 and 7.5; the maximum
      // itself is no edge.
      for (int k = 1; k < n; k++) found.push_back(low + k * width);
      break;
    }
    case UniformCount: {
      std::vector<double> sorted(count);
      for (size_t i = 0; i < count; i++) sorted[i] = values.At(i);
      std::sort(sorted.begin(), sorted.end());
      if (sorted.front() == sorted.back()) return -2;
      // Ten values and n = 4 take the sorted positions 2, 5 and 7. Repeated values can give equal
      // edges, and the interval between two equal edges stays empty.
      for (int k = 1; k < n; k++) found.push_back(sorted[static_cast<size_t>(k) * count / static_cast<size_t>(n)]);
      break;
    }
    case Hierarchical: {
      std::vector<double> sorted(count);
      for (size_t i = 0; i < count; i++) sorted[i] = values.At(i);
      std::sort(sorted.begin(), sorted.end());
      std::vector<int> sizes;
      if (MergeValueGroups(sorted, sizes, n) != 0) return -2;
      size_t at = 0;
      for (size_t g = 0; g + 1 < sizes.size(); g++) {
        at += static_cast<size_t>(sizes[g]);
        // The edge is the midpoint between the last value of one group and the first of the next:
        // sizes 3 and 1 over 1, 2, 4, 8 give 6.
        found.push_back((sorted[at - 1] + sorted[at]) * 0.5);
      }
      break;
    }
    default:
      return -30;
  }
  if (intervals != nullptr) {
    intervals->resize(count);
    // The first edge above the value. Edges that never descend are searched
    // by halving, so that millions of intervals do not cost a scan per
    // value; others (an int width that overflowed, a NaN edge) are scanned.
    bool ascending = true;
    for (size_t j = 0; j + 1 < found.size() && ascending; j++) ascending = found[j] <= found[j + 1];
    for (size_t i = 0; i < count; i++) {
      double x = values.At(i);
      int k = 0;
      // A value equal to an edge belongs to the interval above it. Writing the test as a negation
      // also sends a NaN here, and so to the last interval.
      if (!(x < found[0])) {
        k = n - 1;
        if (ascending) {
          // A NaN value is below no edge: upper_bound passes them all.
          auto above = std::upper_bound(found.begin() + 1, found.begin() + (n - 1), x);
          // Finding no edge above x keeps the last interval, n - 1, set beforehand; with n = 2 the
          // searched range is empty.
          if (above != found.begin() + (n - 1)) k = static_cast<int>(above - found.begin());
        } else {
          for (int j = 1; j <= n - 2; j++)
            if (x < found[static_cast<size_t>(j)]) {
              k = j;
              break;
            }
        }
      }
      (*intervals)[i] = k;
    }
  }
  if (edges != nullptr) edges->insert(edges->end(), found.begin(), found.end());
  return 0;
}
