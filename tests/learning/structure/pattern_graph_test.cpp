// The pattern's graph questions on random patterns, against answers worked
// out here by brute force: the cycle and DAG tests against reachability
// closed over every pair, the layers against the longest chain of arcs into
// each variable, and the orientation against what it promises (a DAG that
// keeps every arc, orients every edge, adds nothing, and makes no new
// collider where the consistent extension exists).
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "learning/data/dataset.h"
#include "learning/structure/pattern.h"
#include "network/network.h"
#include "network/node.h"
#include "sampled_data.h"
#include "support/seed_count.h"

namespace pattern_graph_test {

namespace {

using Matrix = std::vector<std::vector<char>>;

// Random marks of n variables: mostly the pairs a learner leaves (none,
// undirected, an arc either way, two-way), sometimes any pair of marks.
VRK_pattern RandomPattern(std::mt19937& rng, int n) {
  VRK_pattern p;
  p.SetSize(n);
  int kind = static_cast<int>(rng() % 4);
  std::vector<int> order(static_cast<size_t>(n));
  for (int i = 0; i < n; i++) order[static_cast<size_t>(i)] = i;
  std::shuffle(order.begin(), order.end(), rng);
  double density = (rng() % 60) / 100.0;
  std::uniform_real_distribution<double> unit(0, 1);
  for (int x = 0; x < n; x++)
    for (int y = x + 1; y < n; y++) {
      if (unit(rng) >= density) continue;
      int i = order[static_cast<size_t>(x)], j = order[static_cast<size_t>(y)];
      int m1 = 0, m2 = 0, r = static_cast<int>(rng() % 10);
      if (kind == 0) {  // arcs along a hidden order: a DAG
        m1 = 2;
      } else if (kind == 1) {  // undirected only
        m1 = m2 = 1;
      } else if (kind == 2) {  // a learner's marks
        if (r < 4) {
          m1 = m2 = 1;
        } else if (r < 7) {
          m1 = 2;
        } else if (r < 9) {
          m2 = 2;
        } else {
          m1 = m2 = 2;
        }
      } else {
        m1 = static_cast<int>(rng() % 3);
        m2 = static_cast<int>(rng() % 3);
      }
      p.SetEdge(i, j, m1);
      p.SetEdge(j, i, m2);
    }
  return p;
}

// reach[a][b]: a directed path leads from a to b along marks (r, i) = 2
// whose opposite is not 2, closed over every variable (Warshall).
Matrix Reach(const VRK_pattern& p) {
  int n = p.GetSize();
  Matrix reach(static_cast<size_t>(n), std::vector<char>(static_cast<size_t>(n), 0));
  for (int a = 0; a < n; a++)
    for (int b = 0; b < n; b++) reach[a][b] = a != b && p.GetEdge(a, b) == 2 && p.GetEdge(b, a) != 2;
  for (int k = 0; k < n; k++)
    for (int a = 0; a < n; a++)
      for (int b = 0; b < n; b++) reach[a][b] = reach[a][b] || (reach[a][k] && reach[k][b]);
  return reach;
}

bool CycleByReach(const VRK_pattern& p) {
  Matrix reach = Reach(p);
  for (int a = 0; a < p.GetSize(); a++)
    for (int b = 0; b < p.GetSize(); b++)
      if (a != b && reach[a][b] && reach[b][a]) return true;
  return false;
}

bool DagByMarks(const VRK_pattern& p) {
  for (int a = 0; a < p.GetSize(); a++)
    for (int b = a + 1; b < p.GetSize(); b++) {
      int x = p.GetEdge(a, b), y = p.GetEdge(b, a);
      if (x == 1 || y == 1 || (x == 2 && y == 2)) return false;
    }
  return !CycleByReach(p);
}

// The arcs of the longest chain into each variable, by trying every
// variable as the last step, n times over (arcs: any mark 2).
std::vector<int> LongestChains(const VRK_pattern& p) {
  int n = p.GetSize();
  std::vector<int> depth(static_cast<size_t>(n), 0);
  for (int round = 0; round < n; round++)
    for (int r = 0; r < n; r++)
      for (int i = 0; i < n; i++)
        if (r != i && p.GetEdge(r, i) == 2) depth[i] = std::max(depth[i], depth[r] + 1);
  return depth;
}

}  // namespace

TEST(PatternGraph, CycleAndDagTestsAgreeWithReachability) {
  int cycles = 0, dags = 0, runs = 0;
  for (int seed : tarsk_test::Seeds(400)) {
    std::mt19937 rng(static_cast<unsigned>(seed));
    VRK_pattern p = RandomPattern(rng, 1 + static_cast<int>(rng() % 12));
    bool cycle = CycleByReach(p);
    EXPECT_EQ(p.HasCycle(), cycle) << seed;
    EXPECT_EQ(p.IsDAG(), DagByMarks(p)) << seed;
    cycles += cycle;
    dags += p.IsDAG();
    runs++;
  }
  // Both answers were met.
  EXPECT_GT(cycles, 0);
  EXPECT_GT(dags, 0);
  EXPECT_LT(cycles, runs);
}

TEST(PatternGraph, LayersFollowTheLongestChainOfArcs) {
  for (int seed : tarsk_test::Seeds(200)) {
    std::mt19937 rng(static_cast<unsigned>(seed));
    VRK_pattern p = RandomPattern(rng, 1 + static_cast<int>(rng() % 12));
    // Layers are asked only of arcs without a cycle, two-way ones counted.
    bool twoWay = false;
    for (int a = 0; a < p.GetSize(); a++)
      for (int b = 0; b < p.GetSize(); b++) twoWay = twoWay || (a != b && p.GetEdge(a, b) == 2 && p.GetEdge(b, a) == 2);
    if (twoWay || p.HasCycle()) continue;
    std::vector<std::set<int>> layers;
    ComputeLayers(p, layers);
    std::vector<int> depth = LongestChains(p);
    std::vector<int> seen(static_cast<size_t>(p.GetSize()), 0);
    for (size_t k = 0; k < layers.size(); k++) {
      EXPECT_FALSE(layers[k].empty()) << seed << " layer " << k;
      for (int v : layers[k]) {
        EXPECT_EQ(depth[static_cast<size_t>(v)], static_cast<int>(k)) << seed << " variable " << v;
        seen[static_cast<size_t>(v)]++;
      }
    }
    for (int count : seen) EXPECT_EQ(count, 1) << seed;
  }
}

// What orientation promises, pattern by pattern: refused exactly when the
// one-way arcs hold a cycle; else a DAG with every one-way arc, every
// undirected edge and every two-way arc as an arc one way, and nothing else
// (lone marks and a 1 against a 2 stand for no edge). Where the consistent
// extension exists it makes no collider a -> c <- b of non-adjacent a, b
// that the pattern did not hold.
TEST(PatternGraph, OrientationKeepsWhatItPromises) {
  int oriented = 0, extended = 0;
  for (int seed : tarsk_test::Seeds(400)) {
    std::mt19937 rng(static_cast<unsigned>(seed));
    int n = 1 + static_cast<int>(rng() % 12);
    VRK_pattern p = RandomPattern(rng, n);
    VRK_pattern kept;  // the one-way arcs and undirected edges alone
    kept.SetSize(n);
    for (int a = 0; a < n; a++)
      for (int b = 0; b < n; b++) {
        int x = p.GetEdge(a, b), y = p.GetEdge(b, a);
        if (a != b && ((x == 2 && y == 0) || (x == 1 && y == 1))) kept.SetEdge(a, b, x);
      }
    VRK_pattern out;
    int status = OrientPatternToDag(p, out);
    if (p.IsDAG()) {
      ASSERT_EQ(status, 0) << seed;
      for (int a = 0; a < n; a++)
        for (int b = 0; b < n; b++) EXPECT_EQ(out.GetEdge(a, b), p.GetEdge(a, b)) << seed;
      continue;
    }
    EXPECT_EQ(status, CycleByReach(kept) ? -11 : 0) << seed;
    if (status != 0) continue;
    oriented++;
    EXPECT_TRUE(out.IsDAG()) << seed;
    for (int a = 0; a < n; a++)
      for (int b = a + 1; b < n; b++) {
        int x = p.GetEdge(a, b), y = p.GetEdge(b, a), ox = out.GetEdge(a, b), oy = out.GetEdge(b, a);
        bool edge = (x == 2 && y == 0) || (x == 0 && y == 2) || (x == 1 && y == 1) || (x == 2 && y == 2);
        if (!edge) {
          EXPECT_TRUE(ox == 0 && oy == 0) << seed << " pair " << a << " " << b;
          continue;
        }
        EXPECT_TRUE((ox == 2 && oy == 0) || (ox == 0 && oy == 2)) << seed << " pair " << a << " " << b;
        if (x == 2 && y == 0) {
          EXPECT_EQ(ox, 2) << seed;
        }
        if (x == 0 && y == 2) {
          EXPECT_EQ(oy, 2) << seed;
        }
      }
    VRK_pattern extension;
    if (!ExtendToDag(kept, extension)) continue;
    extended++;
    for (int c = 0; c < n; c++)
      for (int a = 0; a < n; a++)
        for (int b = a + 1; b < n; b++) {
          if (a == c || b == c || kept.Adjacent(a, b)) continue;
          if (extension.GetEdge(a, c) != 2 || extension.GetEdge(b, c) != 2) continue;
          EXPECT_TRUE(kept.GetEdge(a, c) == 2 && kept.GetEdge(b, c) == 2)
              << seed << ": new collider " << a << " -> " << c << " <- " << b;
        }
  }
  EXPECT_GT(oriented, 0);
  EXPECT_GT(extended, 0);
}

// A network made of a pattern has the oriented pattern's arcs, each node's
// parents in the order of the pairs (lower variable first).
TEST(PatternGraph, NetworkHoldsTheOrientedArcs) {
  for (int seed : tarsk_test::Seeds(60)) {
    std::mt19937 rng(static_cast<unsigned>(seed));
    int n = 1 + static_cast<int>(rng() % 10);
    VRK_pattern p = RandomPattern(rng, n);
    std::vector<std::vector<int>> columns(static_cast<size_t>(n), std::vector<int>{0, 1});
    std::vector<std::string> ids;
    for (int v = 0; v < n; v++) ids.push_back("v" + std::to_string(v));
    VRK_dataset data = tarsk_test::MakeDiscreteData(ids, columns);
    VRK_pattern oriented;
    int status = OrientPatternToDag(p, oriented);
    VRK_network net;
    ASSERT_EQ(p.MakeNetwork(data, net), status == 0) << seed;
    if (status != 0) continue;
    for (int v = 0; v < n; v++) {
      std::vector<int> expected;
      for (int u = 0; u < n; u++)
        if (oriented.GetEdge(u, v) == 2) expected.push_back(u);
      const VRK_intArray& parents = net.GetNode(v)->Parents();
      std::vector<int> got;
      for (int k = 0; k < parents.GetSize(); k++) got.push_back(parents[k]);
      EXPECT_EQ(got, expected) << seed << " node " << v;
      for (int u = 0; u < n; u++) EXPECT_EQ(p.GetEdge(u, v), oriented.GetEdge(u, v)) << seed;
    }
  }
}

}  // namespace pattern_graph_test
