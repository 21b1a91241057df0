/*
 * Recomputes scores, tables and test statistics by plain counting and exhaustive search, favouring
 * directness over speed. The family score and the counted table share one counting helper and its
 * row layout, while the mutual information and the G-squared test count for themselves. Records
 * with a missing cell among the variables involved are left out of each count. The G-squared
 * statistic is turned into a p-value by the chi-square tail, and the spanning tree search stands
 * alone, working on weights given by the caller.
 */
#include "support/structure_score_oracle.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace tarsk_test {

namespace {

// Counts of the family's complete records: index of the parents'
// configuration (first parent slowest) times r plus the child's state.
std::vector<long> FamilyCounts(const CountedRecords& data, int child, const std::vector<int>& parents, long& q) {
  // Without parents q stays 1, so the table is a single row. With parents of 2 and 3 states in
  // states 1 and 2, and a binary child in state 1, j = 1 * 3 + 2 = 5 and the count goes to 5 * 2 +
  // 1 = 11, the last of 12.
  q = 1;
  for (int p : parents) q *= data.states[p];
  int r = data.states[child];
  std::vector<long> counts(static_cast<size_t>(q * r), 0);
  for (int rec = 0; rec < data.Records(); rec++) {
    long j = 0;
    bool complete = data.cells[child][rec] >= 0;
    for (int p : parents) {
      complete = complete && data.cells[p][rec] >= 0;
      j = j * data.states[p] + data.cells[p][rec];
    }
    // A missing cell is -1 and spoils j, so the index may be used only when the whole family is
    // present.
    if (complete) counts[static_cast<size_t>(j * r + data.cells[child][rec])]++;
  }
  return counts;
}

}  // namespace

double BdeuFamilyScore(const CountedRecords& data, int child, const std::vector<int>& parents, double ess,
                       double linkProbability) {
  long q = 0;
  std::vector<long> counts = FamilyCounts(data, child, parents, q);
  int r = data.states[child];
  // Each row's prior counts add up to ess / q. With ess 1, a binary child, no parents and counts
  // (1, 0), alpha is 0.5 and the likelihood part comes to ln 0.5.
  long double alpha = static_cast<long double>(ess) / (static_cast<long double>(r) * q);
  long double sum = 0;
  for (long j = 0; j < q; j++) {
    long nj = 0;
    for (int k = 0; k < r; k++) {
      long n = counts[static_cast<size_t>(j * r + k)];
      nj += n;
      sum += std::lgamma(alpha + n) - std::lgamma(alpha);
    }
    // A row that no record reaches adds nothing, since nj = 0 makes both terms equal.
    sum += std::lgamma(alpha * r) - std::lgamma(alpha * r + nj);
  }
  int n = static_cast<int>(data.states.size());
  double k = static_cast<double>(parents.size());
  // The link probability must lie strictly between 0 and 1, or a logarithm becomes infinite.
  return static_cast<double>(sum) + k * std::log(linkProbability) + (n - 1 - k) * std::log(1 - linkProbability);
}

std::vector<double> CountedTable(const CountedRecords& data, int child, const std::vector<int>& parents) {
  long q = 0;
  std::vector<long> counts = FamilyCounts(data, child, parents, q);
  int r = data.states[child];
  std::vector<double> table(counts.size());
  for (long j = 0; j < q; j++) {
    bool zero = false;
    long nj = 0;
    for (int k = 0; k < r; k++) {
      zero = zero || counts[static_cast<size_t>(j * r + k)] == 0;
      nj += counts[static_cast<size_t>(j * r + k)];
    }
    for (int k = 0; k < r; k++) {
      double c = static_cast<double>(counts[static_cast<size_t>(j * r + k)]);
      // Counts (2, 0) give 2.5 / 3 and 0.5 / 3, and an empty binary row gives 0.5 twice. The plain
      // division cannot meet nj = 0, because it is used only when every count in the row is
      // positive.
      table[static_cast<size_t>(j * r + k)] = zero ? (c + 1.0 / r) / (nj + 1.0) : c / nj;
    }
  }
  return table;
}

double ConditionalMutualInformationBits(const CountedRecords& data, int x, int y, int c) {
  std::map<int, long> nc;
  std::map<std::pair<int, int>, long> nxc, nyc;
  std::map<std::vector<int>, long> nxyc;
  long total = 0;
  for (int rec = 0; rec < data.Records(); rec++) {
    int a = data.cells[x][rec], b = data.cells[y][rec], k = data.cells[c][rec];
    if (a < 0 || b < 0 || k < 0) continue;
    nc[k]++;
    nxc[{a, k}]++;
    nyc[{b, k}]++;
    nxyc[{a, b, k}]++;
    total++;
  }
  long double sum = 0;
  for (const auto& cell : nxyc) {
    int a = cell.first[0], b = cell.first[1], k = cell.first[2];
    long double n = cell.second;
    // Weighting by the count instead of its share is what makes the result N times the
    // information. Four records with one c and x = y, split two and two, give 2 * log2(2 * 4 / (2
    // * 2)) twice, which is 4 bits. The map holds only cells that occurred, so the logarithm never
    // sees zero.
    sum += n * std::log2(n * nc[k] / (static_cast<long double>(nxc[{a, k}]) * nyc[{b, k}]));
  }
  (void)total;
  return static_cast<double>(sum);
}

double ChiSquareUpperTail(double df, double x) {
  long double a = df / 2, z = x / 2;
  if (z <= 0) return 1;
  // This is z^a e^-z / Gamma(a), taken through logarithms so that large a or z does not overflow
  // on the way. Both branches multiply by it; the series converges quickly for z below a + 1, the
  // fraction above.
  long double front = std::exp(a * std::log(z) - z - std::lgamma(a));
  if (z < a + 1) {
    // P(a, z) by its series, Q = 1 - P.
    long double term = 1 / a, sum = term;
    for (int k = 1; k < 100000 && std::fabs(term) > std::fabs(sum) * 1e-18L; k++) {
      term *= z / (a + k);
      sum += term;
    }
    return static_cast<double>(1 - sum * front);
  }
  // Q(a, z) by its continued fraction (modified Lentz).
  long double tiny = 1e-300L, b = z + 1 - a, c = 1 / tiny, d = 1 / b, h = d;
  for (int i = 1; i < 100000; i++) {
    long double an = -i * (i - a);
    b += 2;
    d = an * d + b;
    if (std::fabs(d) < tiny) d = tiny;
    c = b + an / c;
    if (std::fabs(c) < tiny) c = tiny;
    d = 1 / d;
    long double delta = d * c;
    h *= delta;
    if (std::fabs(delta - 1) < 1e-18L) break;
  }
  return static_cast<double>(front * h);
}

double GSquaredPValue(const CountedRecords& data, int x, int y, const std::vector<int>& S) {
  int X = data.states[x], Y = data.states[y];
  long C = 1;
  for (int v : S) C *= data.states[v];
  // Counts by the configuration s of S (first member slowest), then x, y.
  std::vector<long> nxyS(static_cast<size_t>(C * X * Y), 0);
  for (int rec = 0; rec < data.Records(); rec++) {
    int a = data.cells[x][rec], b = data.cells[y][rec];
    bool complete = a >= 0 && b >= 0;
    long s = 0;
    for (int v : S) {
      complete = complete && data.cells[v][rec] >= 0;
      s = s * data.states[v] + data.cells[v][rec];
    }
    if (complete) nxyS[static_cast<size_t>((s * X + a) * Y + b)]++;
  }
  long double g2 = 0;
  for (long s = 0; s < C; s++) {
    std::vector<long> nx(static_cast<size_t>(X), 0), ny(static_cast<size_t>(Y), 0);
    long ns = 0;
    for (int a = 0; a < X; a++)
      for (int b = 0; b < Y; b++) {
        long n = nxyS[static_cast<size_t>((s * X + a) * Y + b)];
        nx[a] += n;
        ny[b] += n;
        ns += n;
      }
    for (int a = 0; a < X; a++)
      for (int b = 0; b < Y; b++) {
        long double n = nxyS[static_cast<size_t>((s * X + a) * Y + b)];
        if (n > 0) g2 += 2 * n * std::log(n * ns / (static_cast<long double>(nx[a]) * ny[b]));
      }
  }
  // Configurations of S that no record reaches still count here, though they add nothing to g2. A
  // variable with a single state gives zero degrees of freedom and g2 = 0, for which the tail
  // answers 1.
  double df = (X - 1.0) * (Y - 1.0) * static_cast<double>(C);
  // Rounding can leave the sum slightly below zero, hence the clamp.
  return ChiSquareUpperTail(df, static_cast<double>(std::max(g2, 0.0L)));
}

double BestSpanningTreeWeight(int m, const std::vector<std::vector<double>>& weight) {
  if (m < 2) return 0;
  auto w = [&](int a, int b) { return a < b ? weight[a][b] : weight[b][a]; };
  if (m == 2) return w(0, 1);
  // Every labelled tree is the decoding of one Pruefer sequence.
  std::vector<int> code(static_cast<size_t>(m - 2), 0);
  double best = -HUGE_VAL;
  for (;;) {
    // A vertex has one more edge than its appearances in the code. For m = 4 and code (3, 3) the
    // degrees are 1, 1, 1, 3: leaf 0 joins 3, then leaf 1 joins 3, and the remaining pair 2 and 3
    // closes the star.
    std::vector<int> degree(static_cast<size_t>(m), 1);
    for (int v : code) degree[v]++;
    double total = 0;
    for (int v : code) {
      int leaf = 0;
      while (degree[leaf] != 1) leaf++;
      total += w(leaf, v);
      degree[leaf]--;
      degree[v]--;
    }
    int u = -1, v = -1;
    for (int k = 0; k < m; k++)
      if (degree[k] == 1) (u < 0 ? u : v) = k;
    total += w(u, v);
    best = std::max(best, total);
    // Counts the code up like an odometer in base m, first digit fastest; when every digit wraps
    // to 0, all codes have been tried.
    size_t i = 0;
    for (; i < code.size(); i++) {
      if (++code[i] < m) break;
      code[i] = 0;
    }
    if (i == code.size()) break;
  }
  return best;
}

}  // namespace tarsk_test
