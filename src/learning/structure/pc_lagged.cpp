// PC for time-lagged continuous data: per series the number of lags kept,
// and a pattern over the kept (series, lag) copies whose arcs run from the
// lagged copies outward.
#include <algorithm>

#include "foundation/progress.h"
#include "learning/data/dataset.h"
#include "learning/structure/count_cache.h"
#include "learning/structure/pattern.h"
#include "learning/structure/pc.h"
#include "learning/structure/pc_orientation.h"

namespace {

// The continuous test of a pair at level V, both ways from level 1 on,
// without untestable flags; true with the separating set when independent.
bool IndependentEitherWay(const VRK_pc& options, VRK_countCache& cache, VRK_pattern& pattern, int V, int x, int y,
                          std::vector<int>& sepset) {
  double p1 = 0, p2 = 0, cmi = 0;
  std::vector<int> S1, S2;
  // Left empty, which makes TestIndependence skip its untestable marks.
  VRK_pc::Flags none;
  VRK_pc::TestIndependence(pattern, &cache, V, options.excludedVariables, x, y, options.significance, p1, S1, nullptr,
                           false, cmi, none);
  if (V >= 1)
    VRK_pc::TestIndependence(pattern, &cache, V, options.excludedVariables, y, x, options.significance, p2, S2,
                             nullptr, false, cmi, none);
  if (!(p1 > 0 || p2 > 0)) return false;
  sepset = p1 > p2 ? S1 : S2;
  return true;
}

}  // namespace

// Removes edges from the given pattern in place, so later pairs of the same level already see
// fewer neighbours and the result can depend on column order. Level 0 runs whatever maxAdjacency
// is. The pattern must have as many nodes as the cache has variables.
int VRK_pc::SearchAdjacencies(const VRK_pc& options, VRK_countCache& cache, VRK_pattern& pattern, SepSets& sepsets) {
  int n = pattern.GetSize();
  for (int V = 0; V == 0 || (V < n - 1 && V <= options.maxAdjacency); V++)
    for (int X = 0; X < n; X++)
      for (int Y = X + 1; Y < n; Y++) {
        std::vector<int> S;
        if (pattern.Adjacent(X, Y) && IndependentEitherWay(options, cache, pattern, V, X, Y, S)) {
          pattern.SetEdge(X, Y, 0);
          pattern.SetEdge(Y, X, 0);
          sepsets.Set(X, Y, S);
        }
      }
  return 0;
}

// Grows a pattern over the kind-2 columns one lag at a time, testing after each step how many lags
// a series keeps, then orients the edges and copies the kept columns into a compact pattern.
// Returns before lags is assigned leave the caller's lags and pattern unchanged; a later
// cancellation leaves them partly finished.
int VRK_pc::LearnLagged(const VRK_pc& options, const VRK_dataset& data, int T, std::vector<std::vector<int>>& lags,
                        VRK_pattern& pattern, VRK_dataset* output, VRK_progress* progress) {
  if (!options.CheckSettings().empty()) return -4;
  // An empty data set has no first record to correlate from.
  if (T < 0 || data.GetNumberOfRecords() == 0) return -1;
  int cols = data.GetNumberOfVariables();
  // Each lag holds s kind-1 columns followed by s kind-2 columns. With 12 columns and T = 1, s is
  // 3, and series 0 at lag 1 has its kind-2 column at 3 + 6 + 0 = 9.
  int s = (cols / (T + 1)) / 2;
  auto tick = [&] { return progress == nullptr || progress->Tick(nullptr, -1.0); };
  auto col = [&](int series, int lag, int kind) { return GetLaggedColumn(s, series, lag, kind); };
  std::vector<int> kept(static_cast<size_t>(s), T);
  VRK_countCache cache;
  cache.Fill(data);
  if (options.memoryLimit != 0) cache.SetMemoryBudget(options.memoryLimit);
  VRK_pattern work;
  work.SetSize(cols);
  SepSets sepsets;
  auto join = [&](int a, int c, int mark) {
    work.SetEdge(a, c, mark);
    work.SetEdge(c, a, mark);
  };
  // Only the copies at lag L are joined anew, so edges removed between smaller lags in earlier
  // rounds stay removed.
  for (int L = 0; L <= T; L++) {
    for (int i = 0; i < s; i++) {
      if (kept[i] < L) continue;
      int a = col(i, L, 2);
      for (int m = 0; m < s; m++)
        for (int k = 0; k <= std::min(L, kept[m]); k++) {
          int c = col(m, k, 2);
          if (c != a) join(a, c, 1);
        }
    }
    if (!tick()) return -99;
    SearchAdjacencies(options, cache, work, sepsets);
    if (!tick()) return -99;
    for (int i = 0; i < s; i++) {
      if (kept[i] <= 0) continue;
      for (int j = 1;; j++) {
        int k1 = col(i, j - 1, 1), k2 = col(i, j - 1, 2);
        // The kind-1 column has an edge only during this test, so a nonempty separating set can
        // come only from the neighbours of k2. The set is not recorded in sepsets.
        join(k1, k2, 1);
        for (int V = 0; V <= options.maxAdjacency; V++) {
          std::vector<int> S;
          if (IndependentEitherWay(options, cache, work, V, k1, k2, S)) {
            // At L = 0 a separated pair sets kept to 0 and cuts the series' copies from lag 1 on;
            // the series then takes no part in later rounds.
            kept[i] = L;
            for (int lag = j; lag <= T; lag++) {
              int c = col(i, lag, 2);
              for (int l = 0; l < cols; l++) join(c, l, 0);
            }
            break;
          }
        }
        join(k1, k2, 0);
        if (!(j <= L && j < kept[i])) break;
      }
    }
  }
  // Edges between two copies that both lie below their series' kept lag go first. The next loop
  // can then point each remaining edge out of such a copy without meeting one claimed from both
  // ends.
  for (int i = 0; i < s; i++)
    for (int m = 0; m < s; m++) {
      if (kept[i] <= 0 || kept[m] <= 0) continue;
      for (int j = 0; j < kept[i]; j++)
        for (int h = 0; h < kept[m]; h++) join(col(i, j, 2), col(m, h, 2), 0);
    }
  if (!tick()) return -99;
  for (int i = 0; i < s; i++)
    for (int j = 0; j < kept[i]; j++) {
      int c = col(i, j, 2);
      for (int l = 0; l < cols; l++)
        if (work.GetEdge(c, l) == 1) {
          work.SetEdge(c, l, 2);
          work.SetEdge(l, c, 0);
        }
    }
  if (!tick()) return -99;
  // No progress is passed: this call is outside the try block below, where PcCancelled becomes
  // -99.
  PcOrientColliders(work, sepsets, nullptr);
  if (!tick()) return -99;
  lags.assign(static_cast<size_t>(s), {});
  std::vector<int> source;  // output index -> kind-2 column
  // With s = 2 and kept {1, 0}, source becomes {2, 6, 3} and lags {{0, 1}, {2}}.
  for (int i = 0; i < s; i++)
    for (int lag = 0; lag <= kept[i]; lag++) {
      lags[i].push_back(static_cast<int>(source.size()));
      source.push_back(col(i, lag, 2));
    }
  int out = static_cast<int>(source.size());
  pattern = VRK_pattern();
  pattern.SetSize(out);
  for (int a = 0; a < out; a++)
    for (int b = 0; b < out; b++)
      if (a != b) pattern.SetEdge(a, b, work.GetEdge(source[a], source[b]));
  if (output != nullptr) {
    for (int k = 0; k < out; k++) {
      const std::string& id = data.GetVariableId(source[k]);
      output->AddFloatVariable(id.size() < 3 ? id : id.substr(0, id.size() - 3));
    }
    output->SetNumberOfRecords(data.GetNumberOfRecords());
    // The new variables are taken to be the last ones, so that columns already in output are not
    // overwritten.
    int first = output->GetNumberOfVariables() - out;
    for (int k = 0; k < out && first >= 0; k++)
      for (int r = 0; r < data.GetNumberOfRecords(); r++) output->SetFloat(first + k, r, data.Float(source[k], r));
  }
  if (!tick()) return -99;
  PcBreakCycles(pattern, true);
  try {
    PcPropagate(pattern, progress);
  } catch (const PcCancelled&) {
    return -99;
  }
  return 0;
}
