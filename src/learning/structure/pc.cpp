// The PC learner: data checks, adjacency search and orientation.
#include "learning/structure/pc.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "foundation/progress.h"
#include "learning/data/dataset.h"
#include "learning/structure/count_cache.h"
#include "learning/structure/count_tree.h"
#include "learning/structure/learner_checks.h"
#include "learning/structure/pattern.h"
#include "learning/structure/pc_orientation.h"
#include "learning/structure/time_limit.h"

namespace {

struct Cancelled {};

void Tick(VRK_progress* progress) {
  if (progress != nullptr && !progress->Tick(nullptr, -1.0)) throw Cancelled();
}

// The first failing check's message, empty when the data are accepted.
std::string CheckData(const VRK_dataset& data) {
  int N = data.GetNumberOfRecords(), n = data.GetNumberOfVariables();
  if (N <= 2) return "PC: too few data points";
  if (n <= 1) return "PC: too few variables";
  bool discrete = false, continuous = false;
  for (int v = 0; v < n; v++) (data.IsDiscrete(v) ? discrete : continuous) = true;
  if (discrete && continuous) return "PC: a mix of continuous and discrete variables is not allowed";
  auto value = [&](int v, int r) { return data.IsDiscrete(v) ? double(data.Int(v, r)) : double(data.Float(v, r)); };
  std::vector<char> varies(static_cast<size_t>(n), 0);
  int open = n;
  for (int r = 1; r < N && open > 0; r++)
    for (int v = 0; v < n; v++)
      if (!varies[v] && !(value(v, r) == value(v, 0))) {
        varies[v] = 1;
        open--;
      }
  // A NaN first cell equals nothing, so its variable is never constant.
  std::string constant;
  for (int v = 0; v < n; v++)
    if (!varies[v] && value(v, 0) == value(v, 0)) constant += " " + data.GetVariableId(v);
  if (!constant.empty()) return "PC: constant not allowed:" + constant;
  for (int r = 0; r < N; r++)
    for (int v = 0; v < n; v++) {
      bool missing = data.IsDiscrete(v) ? data.Int(v, r) == data.GetMissingInt(v)
                                        : data.IsMissingFloat(v, r, data.GetMissingFloat(v));
      // The first missing cell, so that it can be found in the file.
      if (missing)
        return "PC: missing values not allowed; variable: " + data.GetVariableId(v) + ", record: " + std::to_string(r) +
               ". " + kMissingValuesAdvice;
    }
  // The count tree indexes its tables by the cells.
  for (int v = 0; v < n; v++)
    if (HasCellOutsideStates(data, v, true))
      return "PC: values outside the states not allowed; variable: " + data.GetVariableId(v);
  return "";
}

}  // namespace

std::string VRK_pc::CheckSettings() const {
  return VRK_settingRange::FirstRefusal({{&kMaxAdjacencyRange, maxAdjacency},
                                         {&kMaxSearchTimeRange, maxSearchTime},
                                         {&kSignificanceRange, significance}});
}

int VRK_pc::Learn(const VRK_pc& options, const VRK_dataset& data, VRK_pattern& pattern, VRK_progress* progress,
                  std::string* errorText) {
  std::string setting = options.CheckSettings();
  if (!setting.empty()) {
    if (errorText != nullptr) *errorText = "PC: " + setting;
    return -4;
  }
  std::string refusal = CheckData(data);
  if (!refusal.empty()) {
    if (errorText != nullptr) *errorText = refusal;
    return -1;
  }
  std::string contradiction = options.bkKnowledge.FindContradiction(data);
  if (!contradiction.empty()) {
    if (errorText != nullptr) *errorText = "PC: background knowledge: " + contradiction;
    return -2;
  }
  try {
    Tick(progress);
    int n = data.GetNumberOfVariables();
    pattern = VRK_pattern();
    pattern.SetSize(n);
    for (int i = 0; i < n; i++)
      for (int j = 0; j < n; j++)
        if (i != j) pattern.SetEdge(i, j, 1);
    Tick(progress);
    bool discrete = data.IsDiscrete(0);
    std::unique_ptr<VRK_countTree> tree;
    std::unique_ptr<VRK_countCache> cache;
    int levelLimit = options.maxAdjacency;
    if (discrete) {
      tree.reset(new VRK_countTree(&data));
      if (options.memoryLimit != 0) tree->SetMemoryLimit(options.memoryLimit);
      levelLimit = static_cast<int>(std::log2(0.2 * tree->GetNumberOfRecords()) - 2);
    } else {
      cache.reset(new VRK_countCache());
      cache->Fill(data);
      if (options.memoryLimit != 0) cache->SetMemoryBudget(options.memoryLimit);
    }
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; i++) order[i] = i;
    SepSets sepsets;
    // The mutual information of each pair is read only at the levels after
    // the first: a search that stops at level 0 (below 40 records, say)
    // keeps none, and so lays out no square of it.
    bool laterLevels = 1 < n - 1 && 1 <= options.maxAdjacency && 1 <= levelLimit;
    std::vector<std::vector<double>> mi(laterLevels ? static_cast<size_t>(n) : 0,
                                        std::vector<double>(laterLevels ? static_cast<size_t>(n) : 0, 0.0));
    std::vector<double> infoSum(static_cast<size_t>(n), 0.0);
    std::vector<int> degree(static_cast<size_t>(n), n - 1);
    Flags untestable(static_cast<size_t>(n), std::vector<char>(static_cast<size_t>(n), 0));
    VRK_timeLimit limit(options.maxSearchTime);
    bool timedOut = false;
    for (int V = 0; !timedOut; V++) {
      for (int i = 0; i < n && !timedOut; i++)
        for (int j = i + 1; j < n && !timedOut; j++) {
          int X = order[i], Y = order[j];
          if (!pattern.Adjacent(X, Y) || !(V < degree[X] || V < degree[Y])) continue;
          double p1 = 0, p2 = 0, mi1 = 0, mi2 = 0;
          std::vector<int> S1, S2;
          if (!untestable[X][Y])
            TestIndependence(pattern, cache.get(), V, options.excludedVariables, X, Y, options.significance, p1, S1,
                             tree.get(), discrete, mi1, untestable);
          if (V >= 1 && !untestable[Y][X])
            TestIndependence(pattern, cache.get(), V, options.excludedVariables, Y, X, options.significance, p2, S2,
                             tree.get(), discrete, mi2, untestable);
          double miMax = mi2 > mi1 ? mi2 : mi1;
          if (p1 > 0 || p2 > 0) {
            const std::vector<int>& S = p1 > p2 ? S1 : S2;
            pattern.SetEdge(X, Y, 0);
            pattern.SetEdge(Y, X, 0);
            sepsets.Set(X, Y, S);
            degree[X]--;
            degree[Y]--;
            if (V >= 1) {
              infoSum[X] -= mi[X][Y];
              infoSum[Y] -= mi[X][Y];
              mi[X][Y] = mi[Y][X] = 0;
            }
          } else if (V == 0) {
            if (laterLevels) mi[X][Y] = mi[Y][X] = miMax;
            infoSum[X] += miMax;
            infoSum[Y] += miMax;
          }
          if (limit.Passed()) timedOut = true;
          Tick(progress);
        }
      if (discrete) std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return infoSum[a] < infoSum[b]; });
      if (!(V + 1 < n - 1 && V + 1 <= options.maxAdjacency && V + 1 <= levelLimit)) break;
    }
    tree.reset();
    cache.reset();

    // Orientation. Knowledge integers are columns; pairs outside the data
    // set constrain nothing.
    // Every pair the knowledge sets is locked against the later steps.
    const VRK_bkKnowledge& bk = options.bkKnowledge;
    auto inside = [n](int index) { return index >= 0 && index < n; };
    PcLocks locks;
    if (!bk.IsEmpty()) locks.assign(static_cast<size_t>(n), std::vector<char>(static_cast<size_t>(n), 0));
    auto lock = [&](int a, int b) { locks[a][b] = locks[b][a] = 1; };
    for (const auto& arc : bk.forcedArcs)
      if (inside(arc.first) && inside(arc.second) && arc.first != arc.second) {
        pattern.SetEdge(arc.first, arc.second, 2);
        pattern.SetEdge(arc.second, arc.first, 0);
        lock(arc.first, arc.second);
      }
    for (const auto& arc : bk.forbiddenArcs)
      if (inside(arc.first) && inside(arc.second) && arc.first != arc.second) {
        int from = arc.second, to = arc.first;  // the way left open
        pattern.SetEdge(arc.first, arc.second, 0);
        // The other way stays open: an edge becomes that arc, an arc the
        // other way stays (also when it was forced). Where the arcs the
        // knowledge has fixed so far already lead from its head to its
        // tail, that arc would close a cycle, and no structure honouring
        // the knowledge has the edge: it goes.
        if (pattern.GetEdge(from, to) == 1) pattern.SetEdge(from, to, pattern.HasDirectedPath(to, from) ? 0 : 2);
        lock(arc.first, arc.second);
      }
    // A column's tier is that of its first pair, as the contradiction
    // check and the score-based learners read it.
    std::vector<int> T = bk.TiersOf(n);
    bool tiers = !bk.tierAssignments.empty();
    if (tiers)
      for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
          if (i != j && T[i] < T[j] && pattern.Adjacent(i, j) && !locks[i][j]) {
            // The edge between two tiers points to the later one, whatever
            // the colliders would make of it.
            pattern.SetEdge(i, j, 2);
            pattern.SetEdge(j, i, 0);
            lock(i, j);
          }
    // Orientation looks at the limit too: a search cut short leaves many
    // edges, and a limit must not buy a longer call. What the time leaves
    // unoriented stays undirected, which claims no direction.
    PcOrientColliders(pattern, sepsets, progress, locks, &limit);
    if (tiers)
      for (int b = 0; b < n; b++)
        for (int c = 0; c < n; c++)
          if (b != c && pattern.GetEdge(b, c) == 2 && T[c] < T[b]) pattern.SetEdge(b, c, 0);
    PcBreakCycles(pattern, false, locks);
    PcPropagate(pattern, progress, &limit);
  } catch (const Cancelled&) {
    return -99;
  } catch (const PcCancelled&) {
    return -99;
  } catch (const VRK_countTreeFull& full) {
    if (errorText != nullptr) *errorText = "PC: " + full.Text();
    return -42;
  }
  return 0;
}
