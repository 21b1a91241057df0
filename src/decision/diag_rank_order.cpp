#include "decision/diag_rank_order.h"

#include <algorithm>
#include <cmath>

#include "foundation/number_text.h"

namespace VRK_diagRankOrder {

namespace {

// Ordinary numbers first, then the not-available marker, then NaN.
int Class(double x) {
  if (std::isnan(x)) return 2;
  if (x == VRK_NOT_AVAILABLE) return 1;
  return 0;
}

bool Tied(double a, double b) {
  double scale = std::max({1.0, std::fabs(a), std::fabs(b)});
  return std::fabs(a - b) <= kTieTolerance * scale;
}

}  // namespace

// A tolerance is no ordering by itself (ties would not be transitive), so
// the values are sorted exactly first and runs of neighbours within the
// tolerance of each other then take back their list order.
std::vector<int> Order(const std::vector<double>& values) {
  std::vector<int> order(values.size());
  for (size_t i = 0; i < order.size(); i++) order[i] = static_cast<int>(i);
  auto at = [&values](int i) { return values[static_cast<size_t>(i)]; };
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    int ca = Class(at(a)), cb = Class(at(b));
    if (ca != cb) return ca < cb;
    if (ca == 0 && at(a) != at(b)) return at(a) > at(b);
    return a < b;
  });
  size_t start = 0;
  for (size_t i = 1; i <= order.size(); i++) {
    bool sameRun = i < order.size() && Class(at(order[i])) == 0 && Class(at(order[start])) == 0 &&
                   Tied(at(order[i - 1]), at(order[i]));
    if (sameRun) continue;
    std::sort(order.begin() + static_cast<long>(start), order.begin() + static_cast<long>(i));
    start = i;
  }
  return order;
}

}  // namespace VRK_diagRankOrder
