// The independence test of the PC learner: G-squared with degrees of
// freedom reduced for empty margins on discrete data, Fisher's z on partial
// correlations for continuous data.
#include <algorithm>
#include <cmath>

#include "learning/structure/count_cache.h"
#include "learning/structure/count_tree.h"
#include "learning/structure/pattern.h"
#include "learning/structure/pc.h"

namespace {

// Natural logarithm of the gamma function for a > 0, by a Lanczos series. VRK_chiSquareTail
// subtracts it inside an exponent, so a large df does not overflow as the gamma function itself
// would.
double LogGamma(double a) {
  double t = a + 5.5 - (a + 0.5) * std::log(a + 5.5);
  double s = 1.000000000190015 + 76.18009172947146 / (a + 1) - 86.50532032941678 / (a + 2) +
             24.01409824083091 / (a + 3) - 1.231739572450155 / (a + 4) + 0.001208650973866179 / (a + 5) -
             0.000005395239384953 / (a + 6);
  return std::log(2.5066282746310007 * s / a) - t;
}

}  // namespace

// Below z = a + 1 a power series gives the lower tail, which is subtracted from 1; from there on a
// continued fraction gives the upper tail directly. For df = 2 and x = 2, a = z = 1: the series 1
// + 1/2 + 1/6 + ... = 1.718, times exp(-1), is 0.632, and the result is 0.368.
double VRK_chiSquareTail(double df, double x) {
  double a = df / 2, z = x / 2;
  if (z < 0 || a <= 0) return -1;
  if (z < a + 1) {
    if (z <= 0) return 1;
    double term = 1 / a, sum = term, b = a;
    for (int k = 0; k < 100; k++) {
      b += 1;
      term *= z / b;
      sum += term;
      if (std::fabs(term) < std::fabs(sum) * 3e-7) return 1 - sum * std::exp(a * std::log(z) - z - LogGamma(a));
    }
    return 1;
  }
  // Modified Lentz method: h is multiplied by c * d until that factor is 1 to within 3e-7. The
  // 1e30 and 1e-30 values replace vanishing denominators.
  double b = z + 1 - a, c = 1e30, d = 1 / b, h = d;
  for (int i = 1; i <= 100; i++) {
    double an = -i * (i - a);
    b += 2;
    double dn = an * d + b, cn = an / c + b;
    if (std::fabs(dn) >= 1e-30) {
      d = 1 / dn;
      c = std::fabs(cn) < 1e-30 ? 1e-30 : cn;
    } else {
      if (std::fabs(cn) < 1e-30) break;
      d = 1e30;
      c = cn;
    }
    double delta = c * d;
    h *= delta;
    if (std::fabs(delta - 1) < 3e-7) break;
  }
  return std::exp(a * std::log(z) - z - LogGamma(a)) * h;
}

// Scales the z-transform of r to a standard normal and takes both tails by a polynomial
// approximation. For r = 0.2, 103 records and an empty set, z = 0.2027 * 10 = 2.03 and p is about
// 0.043. With fewer than conditioningSize + 3 records the root is NaN and so is the result;
// TestIndependence's comparisons then reject it.
double VRK_fisherZPValue(double r, int records, int conditioningSize) {
  double z = std::fabs(0.5 * std::log((1 + r) / (1 - r)) * std::sqrt(double(records - conditioningSize - 3)));
  if (z > 6) return 0;
  double t = 1 / (1 + 0.2316419 * z);
  double phi = 1 - 0.3989423 * std::exp(-z * z / 2) * t *
                       (0.31938153 + t * (-0.356563782 + t * (1.781477937 + t * (-1.821255978 + 1.330274429 * t))));
  return 2 * (1 - phi);
}

// Depth-first walk from v, entered from u, that marks in onPath the nodes found to lead to t. A
// node entered before answers with its mark so far, which ends the recursion on cycles.
bool VRK_pc::MarkConnectingNodes(const VRK_pattern& pattern, int v, int t, int u, std::vector<char>& visited,
                                 std::vector<char>& onPath) {
  if (visited[v]) return onPath[v] != 0;
  visited[v] = 1;
  // The walk stops at a neighbour of t, so nodes behind it may stay unvisited; TestIndependence
  // therefore keeps unvisited candidates too.
  if (pattern.GetEdge(v, t) != 0) {
    onPath[v] = 1;
    return true;
  }
  bool any = false;
  // There is no early exit after a hit: the other neighbours need their marks as well.
  for (int i = 0; i < pattern.GetSize(); i++)
    if (i != u && pattern.GetEdge(v, i) != 0 && MarkConnectingNodes(pattern, i, t, v, visited, onPath)) {
      onPath[v] = 1;
      any = true;
    }
  return any;
}

double VRK_pc::TestDiscrete(VRK_countTree& tree, int x, int y, const std::vector<int>& S, double& cmi,
                            bool remember) {
  std::vector<int> list = S;
  list.insert(std::upper_bound(list.begin(), list.end(), x), x);
  list.insert(std::upper_bound(list.begin(), list.end(), y), y);
  int N = tree.GetNumberOfRecords();
  double cells = 1;
  for (int v : list) cells *= tree.GetStateCount(v);
  // Fewer than about five records per cell make the test unreliable: two binary variables have 4
  // cells and need at least 21 records. The check also keeps the tables below small, under N / 5
  // cells. cmi is left untouched on this return.
  if (5 * cells >= N) return -1;
  int X = tree.GetStateCount(x), Y = tree.GetStateCount(y);
  int64_t C = 1;
  for (int v : S) C *= tree.GetStateCount(v);
  // Per configuration of S: which values of x (of y) never occur with it.
  std::vector<char> zx(static_cast<size_t>(C * X), 0), zy(static_cast<size_t>(C * Y), 0);
  size_t k = list.size();
  // The whole table of the list at once, the first variable fastest as the
  // odometer below runs; the three margins each kept at the cell whose
  // summed-out values are 0.
  std::vector<int> radix(k);
  // With list {x, s, y} of 2, 3 and 2 states, strideX is 1, strideY 6 and stride 12. Cell 9 is
  // then x = 1, s = 1, y = 1; its atX0 is 8, its atY0 is 3, and its onlyS cell is 8 - 6 = 2.
  int strideX = 1, strideY = 1, stride = 1;
  for (size_t i = 0; i < k; i++) {
    radix[i] = tree.GetStateCount(list[i]);
    if (list[i] == x) strideX = stride;
    if (list[i] == y) strideY = stride;
    stride *= radix[i];
  }
  std::vector<int> table;
  tree.GetTable(list, radix, table, remember);
  std::vector<int> noY(table.size(), 0), noX(table.size(), 0), onlyS(table.size(), 0);
  for (int c = 0; c < stride; c++) {
    int atX0 = c - c / strideX % X * strideX, atY0 = c - c / strideY % Y * strideY;
    noY[atY0] += table[c];
    noX[atX0] += table[c];
    onlyS[atX0 - (c - atY0)] += table[c];
  }
  std::vector<int> values(k, 0);
  double H = 0;
  for (int c = 0;; c++) {
    int xv = 0, yv = 0;
    int64_t s = 0;
    for (size_t i = 0; i < k; i++) {
      int var = list[i];
      if (var == x)
        xv = values[i];
      else if (var == y)
        yv = values[i];
      else
        s = s * radix[i] + values[i];
    }
    int atX0 = c - xv * strideX, atY0 = c - yv * strideY;
    int nxyS = table[c];
    int nxS = noY[atY0];
    int nyS = noX[atX0];
    int nS = onlyS[atX0 - yv * strideY];
    if (nxS == 0) zx[s * X + xv] = 1;
    if (nyS == 0) zy[s * Y + yv] = 1;
    // Empty cells add nothing and would take the logarithm of 0; a filled cell has margins above
    // 0.
    if (nxyS > 0)
      H += nxyS * (std::log(double(nxyS)) + std::log(double(nS)) - (std::log(double(nxS)) + std::log(double(nyS))));
    size_t i = 0;
    for (; i < k; i++) {
      if (++values[i] < radix[i]) break;
      values[i] = 0;
    }
    if (i == k) break;
  }
  // G-squared is never negative; a sum of logarithms that should cancel
  // can come out a little below 0 where the counts are exactly
  // independent, which is a perfect fit, not a failed test.
  double G2 = std::max(0.0, 2 * H);
  // Dividing by 2 N ln 2 turns G-squared into conditional mutual information in bits.
  cmi = G2 / (2 * std::log(2.0) * N);
  double df = 0;
  int64_t m = 0;
  for (int64_t s = 0; s < C; s++) {
    int cx = 0, cy = 0;
    for (int v = 0; v < X; v++) cx += zx[s * X + v];
    for (int v = 0; v < Y; v++) cy += zy[s * Y + v];
    if (cx == 0 && cy == 0) continue;
    m++;
    // A configuration of S without records has cx = X and cy = Y, and (-1) * (-1) would add a
    // false degree of freedom.
    if (X - 1 - cx < 0) continue;
    df += double(X - 1 - cx) * double(Y - 1 - cy);
  }
  df += double(X - 1) * double(Y - 1) * double(C - m);
  // If x takes a single value in each configuration, df is 0 and G2 is 0. Raised to 1, df gives p
  // = 1; left at 0 it would give -1, the mark of a test not performed.
  if (df <= 0) df = 1;
  return VRK_chiSquareTail(df, G2);
}

// Only neighbours of x supply the sets, so callers repeat the call with x and y swapped from level
// 1 on. pMax must start at 0: still 0 afterwards means that no set separated the pair.
void VRK_pc::TestIndependence(VRK_pattern& pattern, VRK_countCache* cache, int V, const std::vector<int>& excluded,
                              int x, int y, double significance, double& pMax, std::vector<int>& sepset,
                              VRK_countTree* tree, bool discrete, double& cmi, Flags& untestable) {
  // Level 0 has one conditioning set, the empty one, whatever the
  // neighbours: no walk over them (a walk per pair would make the level cost
  // the cube of the variables). Each pair is tested once there, so its
  // table is not worth remembering.
  if (V == 0) {
    std::vector<int> none;
    double p = discrete ? TestDiscrete(*tree, x, y, none, cmi, false)
                        : VRK_fisherZPValue(cache->GetPartialCorrelation(x, y, none), cache->GetNumberOfRecords(), 0);
    if (p > significance && p > pMax) {
      pMax = p;
      sepset = none;
    }
    // Written as a negation so that a NaN p counts as untestable along with -1.
    if (!untestable.empty() && !(p > -1)) untestable[x][y] = 1;
    return;
  }
  int n = discrete ? tree->GetNumberOfVariables() : cache->GetNumberOfVariables();
  std::vector<char> visited(static_cast<size_t>(n), 0), onPath(static_cast<size_t>(n), 0);
  if (V > 1) {
    bool joined = pattern.GetEdge(x, y) != 0;
    if (joined) {
      // With the edge in place the walk would stop at x itself and the filter below would keep all
      // candidates. It is restored as undirected, so callers must pass an undirected edge.
      pattern.SetEdge(x, y, 0);
      pattern.SetEdge(y, x, 0);
    }
    MarkConnectingNodes(pattern, x, y, x, visited, onPath);
    if (joined) {
      pattern.SetEdge(x, y, 1);
      pattern.SetEdge(y, x, 1);
    }
  }
  std::vector<int> L;
  for (int j = 0; j < n; j++) {
    if (j == x || j == y || pattern.GetEdge(x, j) != 1) continue;
    if (std::find(excluded.begin(), excluded.end(), j) != excluded.end()) continue;
    if (V > 1 && !(onPath[j] || !visited[j])) continue;
    L.push_back(j);
  }
  if (static_cast<int>(L.size()) < V) return;
  std::vector<int> pos(static_cast<size_t>(V));
  for (int i = 0; i < V; i++) pos[i] = i;
  bool nonePerformed = true;
  std::vector<int> S(static_cast<size_t>(V));
  // Runs through all V-subsets of L in lexicographic order, keeping the set with the highest p
  // rather than the first that separates. For four candidates and V = 2, positions {0, 3} are
  // followed by {1, 2}. L is ascending, so S is too, as TestDiscrete requires.
  for (;;) {
    for (int i = 0; i < V; i++) S[i] = L[pos[i]];
    double p = discrete ? TestDiscrete(*tree, x, y, S, cmi)
                        : VRK_fisherZPValue(cache->GetPartialCorrelation(x, y, S), cache->GetNumberOfRecords(), V);
    if (p > -1) nonePerformed = false;
    if (p > significance && p > pMax) {
      pMax = p;
      sepset = S;
    }
    int i = V - 1;
    while (i >= 0 && pos[i] == static_cast<int>(L.size()) - V + i) i--;
    if (i < 0) break;
    pos[i]++;
    for (int k = i + 1; k < V; k++) pos[k] = pos[k - 1] + 1;
  }
  // A larger set has at least as many cells, so discrete tests that all failed here would fail at
  // later levels too.
  if (!untestable.empty() && nonePerformed) untestable[x][y] = 1;
}
