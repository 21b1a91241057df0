// Correlations and cached partial correlations of continuous data.
#include "learning/structure/count_cache.h"

#include <cmath>
#include <new>

#include "learning/data/dataset.h"

// Computes the full correlation matrix once, then answers partial correlations by recursion on the
// conditioning list, storing each result. Fill must run first: it sizes both the matrix and the
// cache that the lookups index without checks.
void VRK_countCache::Fill(const VRK_dataset& data) {
  corr_.clear();
  partial_.clear();
  budget_ = 2048;
  entryTotal_ = 0;
  nvars_ = data.GetNumberOfVariables();
  records_ = data.GetNumberOfRecords();
  for (int v = 0; v < nvars_; v++)
    if (data.IsDiscrete(v)) return;
  corr_.assign(static_cast<size_t>(nvars_), std::vector<double>(static_cast<size_t>(nvars_), 0.0));
  int N = records_;
  for (int i = 0; i < nvars_; i++) {
    corr_[i][i] = 1;
    for (int j = i + 1; j < nvars_; j++) {
      if (N <= 0) continue;
      // The means start at the first record, hence the loop from 2. Values 1 and 3 give a
      // deviation of 2, a sum of 0.5 * 4 = 2 and a variance of 1.
      double mi = data.Float(i, 0), mj = data.Float(j, 0);
      double co = 0, si = 0, sj = 0;
      // The numerically stable one-pass update of means and co-moments.
      for (int m = 2; m <= N; m++) {
        double dx = data.Float(i, m - 1) - mi;
        double dy = data.Float(j, m - 1) - mj;
        mi += dx / m;
        mj += dy / m;
        double c = double(m - 1) / m;
        co += c * dx * dy;
        si += c * dx * dx;
        sj += c * dy * dy;
      }
      double r = (co / N) / (std::sqrt(si / N) * std::sqrt(sj / N));
      corr_[i][j] = corr_[j][i] = r;
    }
  }
  Reset();
}

void VRK_countCache::Reset() {
  entryTotal_ = 0;
  partial_.assign(static_cast<size_t>(nvars_),
                  std::vector<std::map<std::vector<int>, double>>(static_cast<size_t>(nvars_)));
}

double VRK_countCache::GetPartialCorrelation(int x, int y, const std::vector<int>& s) {
  if (s.empty()) return corr_[x][y];
  auto found = partial_[x][y].find(s);
  if (found != partial_[x][y].end()) return found->second;
  // The value is symmetric in x and y, so an entry stored under either order serves both. The
  // order of s does matter to the key.
  found = partial_[y][x].find(s);
  if (found != partial_[y][x].end()) return found->second;
  int z = s.back();
  std::vector<int> prefix(s.begin(), s.end() - 1);
  double rxy = GetPartialCorrelation(x, y, prefix);
  double rxz = GetPartialCorrelation(x, z, prefix);
  double ryz = GetPartialCorrelation(y, z, prefix);
  // With rxy 0.5, rxz 0.6 and ryz 0.5 this is 0.2 / sqrt(0.75 * 0.64), about 0.29.
  double rho = (rxy - rxz * ryz) / std::sqrt((1 - ryz * ryz) * (1 - rxz * rxz));
  try {
    partial_[x][y][s] = rho;
    entryTotal_ += 16 + 4 * static_cast<int64_t>(s.size());
    // Dropping the cache also drops the entry just stored; rho is a local copy and is still
    // returned.
    if (GetMemoryUsage() > budget_) Reset();
  } catch (const std::bad_alloc&) {
    Reset();
  }
  return rho;
}
