// Junction-tree update (triangulation, tables, collect, distribute, marginals)
// on generated networks, next to the memory bound it is judged against: a
// copy of as many bytes as all clique and separator tables hold, four times.
// Counters of BM_Update:
//   entries    clique + separator table entries
//   bound_ms   the four copies, measured in the same run
//   ratio      update time / bound (goal: at most 3)
//   build_pct  triangulation and clique construction, share of the update
//   minfill    table entries of this triangulation / of a min-fill one
//   peak_x     peak heap bytes during the update / table bytes (goal: <= 2)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "foundation/int_array.h"
#include "foundation/logger.h"
#include "foundation/matrix.h"
#include "inference/jointree.h"
#include "inference/jointree_adapter.h"

#include "bench_support.h"

namespace {

using tarsk_bench::CopyBound;
using tarsk_bench::Seconds;

// ---- A sub-network of plain tables -------------------------------------------------

struct Node {
  int outcomes;
  std::vector<int> parents;
  VRK_matrix table;
  // The observed outcome's index, from 0 to outcomes - 1, or -1 when nothing is observed, as
  // Observe sets it.
  int evidence = -1;
  std::vector<double> belief;
};

// Adapter that lets VRK_jointree work on a plain vector of nodes. A node's index serves as its
// handle and as its number in the parent lists. GetPotential and GetBeliefTable hand out pointers
// into the vector, so the nodes must not be added to or removed while a tree may still use those
// pointers.
class BenchSubnet : public VRK_jointreeAdapter {
 public:
  std::vector<Node> nodes;
  int heuristic = 0;
  VRK_logger logger;

  int GetNodeCount() const override { return static_cast<int>(nodes.size()); }
  int GetOutcomeCount(int i) const override { return nodes[static_cast<size_t>(i)].outcomes; }
  int GetEvidence(int i) const override { return nodes[static_cast<size_t>(i)].evidence; }
  // The parents come out in stored order, which must stay the order of the table's leading
  // dimensions as FillTables lays them out.
  void GetParents(int i, VRK_intArray& ps) const override {
    ps.Flush();
    for (int p : nodes[static_cast<size_t>(i)].parents) ps.Add(p);
  }
  const VRK_matrix* GetPotential(int i) const override { return &nodes[static_cast<size_t>(i)].table; }
  int GetHandle(int i) const override { return i; }
  bool IsWanted(int) const override { return true; }
  int GetTriangulationHeuristic() const override { return heuristic; }
  double* GetBeliefTable(int i) override { return nodes[static_cast<size_t>(i)].belief.data(); }
  void SetBeliefValid(int) override {}

 protected:
  VRK_logger* GetLogger() const override { return const_cast<VRK_logger*>(&logger); }
  const char* GetIdentifier(int) const override { return "x"; }
};

// Gives each node a random conditional table and a zeroed belief buffer. It needs the complete
// node list, because the dimensions come from the parents' outcome counts. The node's own outcomes
// form the last dimension, so a distribution is a run of adjacent items: parents of 2 and 3
// outcomes and a node of 2 give sizes 2, 3, 2, hence 12 items in 6 rows.
void FillTables(BenchSubnet& net, std::mt19937& rng) {
  // The lower limit of 0.01 keeps each row total above zero for the division below and leaves no
  // zero entries, so no choice of evidence is impossible.
  std::uniform_real_distribution<double> u(0.01, 1.0);
  for (Node& n : net.nodes) {
    VRK_intArray sizes;
    for (int p : n.parents) sizes.Add(net.nodes[static_cast<size_t>(p)].outcomes);
    sizes.Add(n.outcomes);
    n.table.Setup(sizes.Items(), sizes.GetSize());
    double* items = n.table.GetItems().Items();
    for (int r = 0; r < n.table.GetSize(); r += n.outcomes) {
      double total = 0;
      for (int j = 0; j < n.outcomes; j++) total += items[r + j] = u(rng);
      for (int j = 0; j < n.outcomes; j++) items[r + j] /= total;
    }
    n.belief.assign(static_cast<size_t>(n.outcomes), 0.0);
  }
}

// rows x cols grid, each node a child of its upper and left neighbours.
void Grid(BenchSubnet& net, int rows, int cols, int outcomes) {
  for (int r = 0; r < rows; r++)
    for (int c = 0; c < cols; c++) {
      Node n;
      n.outcomes = outcomes;
      // Nodes are numbered row by row, so parents have smaller indexes and no cycle can arise.
      // With 10 columns, the node at row 2, column 3 is 23 and its parents are 13 and 22.
      if (r > 0) n.parents.push_back((r - 1) * cols + c);
      if (c > 0) n.parents.push_back(r * cols + c - 1);
      net.nodes.push_back(std::move(n));
    }
}

// Random DAG: node i takes 2 to 4 parents among the `window` nodes before it,
// outcomes 2 to maxOutcomes.
void RandomDag(BenchSubnet& net, std::mt19937& rng, int count, int window, int maxOutcomes) {
  for (int i = 0; i < count; i++) {
    Node n;
    n.outcomes = std::uniform_int_distribution<int>(2, maxOutcomes)(rng);
    // The first nodes have fewer predecessors than the draw may ask for: node 0 gets no parents
    // and node 1 gets one. Since parents must be distinct, the loop below ends only if the window
    // is at least 4; the smallest in kNetworks is 6.
    int want = std::min(i, std::uniform_int_distribution<int>(2, 4)(rng));
    while (static_cast<int>(n.parents.size()) < want) {
      // For node 10 and a window of 6 the draw is 0 to 5, giving parents 9 down to 4. Node 0 never
      // gets here, where the upper limit would be -1.
      int p = i - 1 - std::uniform_int_distribution<int>(0, std::min(i, window) - 1)(rng);
      if (std::find(n.parents.begin(), n.parents.end(), p) == n.parents.end()) n.parents.push_back(p);
    }
    net.nodes.push_back(std::move(n));
  }
}

// Observes each node with probability share, at a uniformly drawn outcome. A share of 0 clears all
// evidence, as no draw is below 0.
void Observe(BenchSubnet& net, std::mt19937& rng, double share) {
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (Node& n : net.nodes)
    n.evidence = u(rng) < share ? std::uniform_int_distribution<int>(0, n.outcomes - 1)(rng) : -1;
}

struct NetworkKind {
  const char* name;
  int kind;  // 0 grid, 1 random DAG
  // Rows and columns for a grid, node count and window for a DAG; outcomes is the exact count in a
  // grid but the maximum in a DAG.
  int a, b, outcomes;
};

const NetworkKind kNetworks[] = {
    {"grid10x10_bin", 0, 10, 10, 2},   {"grid16x16_bin", 0, 16, 16, 2},
    {"grid8x8_ter", 0, 8, 8, 3},       {"grid40x5_ter", 0, 40, 5, 3},
    {"dag300_w12", 1, 300, 12, 3},     {"dag500_w10", 1, 500, 10, 3},
    {"dag2000_w8", 1, 2000, 8, 3},     {"dag20000_w6", 1, 20000, 6, 2},
};

void Make(BenchSubnet& net, const NetworkKind& kind, double evidence) {
  // The fixed seed gives BM_Update and BM_CopyBound the same network for the same arguments.
  // Evidence is drawn last, so structure and tables do not depend on its share.
  std::mt19937 rng(12345);
  if (kind.kind == 0)
    Grid(net, kind.a, kind.b, kind.outcomes);
  else
    RandomDag(net, rng, kind.a, kind.b, kind.outcomes);
  FillTables(net, rng);
  Observe(net, rng, evidence);
}

// Counts the table entries under the given heuristic by building a tree without propagating, or
// returns -1 when triangulation fails. The tree reads the heuristic through the adapter, hence the
// temporary change to the network.
int64_t TableEntries(BenchSubnet& net, int heuristic) {
  int saved = net.heuristic;
  net.heuristic = heuristic;
  VRK_jointree tree(&net);
  int64_t entries = -1;
  if (tree.Triangulate(-1)) {
    tree.BuildCliques();
    tree.InitCliques();
    entries = tree.GetTableEntryCount();
  }
  net.heuristic = saved;
  return entries;
}

void BM_Update(benchmark::State& state) {
  const NetworkKind& kind = kNetworks[state.range(0)];
  double evidence = state.range(1) / 100.0;
  BenchSubnet net;
  Make(net, kind, evidence);
  int64_t entries = TableEntries(net, 0);
  if (entries < 0) {
    state.SkipWithError("does not triangulate");
    return;
  }
  double buildSeconds = 0, updateSeconds = 0;
  long long peak = 0;
  int runs = 0;
  for (auto _ : state) {
    // Declared ahead of the tree and read before the tree is destroyed, so the peak is taken while
    // the tree exists.
    tarsk_bench::HeapPeak heap;
    auto t0 = std::chrono::steady_clock::now();
    VRK_jointree tree(&net);
    if (!tree.Triangulate(-1)) {
      state.SkipWithError("does not triangulate");
      return;
    }
    tree.BuildCliques();
    // Both sums start from t0, so the build time is contained in the update time and build_pct is
    // a true share.
    buildSeconds += Seconds(t0);
    tree.InitCliques();
    tree.CollectEvidence();
    tree.SelectMarginals(nullptr);
    tree.DistributeEvidence();
    tree.ExtractMarginals(nullptr);
    tree.FreeTables();
    updateSeconds += Seconds(t0);
    peak = std::max(peak, heap.Bytes());
    runs++;
  }
  // Entries are doubles of 8 bytes.
  double bound = CopyBound(entries * 8);
  double perUpdate = updateSeconds / runs;
  state.SetLabel(std::string(kind.name) + (evidence > 0 ? " +10% evidence" : ""));
  state.counters["entries"] = static_cast<double>(entries);
  state.counters["bound_ms"] = bound * 1e3;
  state.counters["ratio"] = perUpdate / bound;
  state.counters["build_pct"] = 100.0 * buildSeconds / updateSeconds;
  // Built after the timed loop, so this second triangulation adds nothing to the update times. A
  // failure, -1, is reported as 0; a value of 1.2 means 20% more entries than min-fill needs.
  int64_t minFill = TableEntries(net, 2);
  state.counters["minfill"] = minFill > 0 ? static_cast<double>(entries) / minFill : 0.0;
  state.counters["peak_x"] = static_cast<double>(peak) / (static_cast<double>(entries) * 8);
}

void BM_CopyBound(benchmark::State& state) {
  const NetworkKind& kind = kNetworks[state.range(0)];
  BenchSubnet net;
  Make(net, kind, state.range(1) / 100.0);
  int64_t entries = TableEntries(net, 0);
  // A failed count of -1 becomes one entry, 8 bytes, instead of wrapping to a huge size.
  size_t bytes = static_cast<size_t>(std::max<int64_t>(entries, 1) * 8);
  std::vector<char> from(bytes, 1), to(bytes, 0);
  for (auto _ : state) tarsk_bench::CopyFourTimes(from, to);
  state.SetLabel(kind.name);
}

// Registers each network without evidence and with 10 percent; the benchmarks read the pair as
// range(0) and range(1).
void Networks(benchmark::internal::Benchmark* b) {
  for (int i = 0; i < static_cast<int>(sizeof(kNetworks) / sizeof(kNetworks[0])); i++)
    for (int evidence : {0, 10}) b->Args({i, evidence});
}

BENCHMARK(BM_Update)->Apply(Networks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyBound)->Apply(Networks)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
