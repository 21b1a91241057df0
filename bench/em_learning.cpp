// EM on the alarm network: 10,000 records drawn from the network itself
// (seeded), a fifth of the values removed at random, learned to convergence
// from a random start. FirstLearn is the first learn of the program, before
// any warm loop.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "foundation/matrix.h"
#include "learning/data/data_match.h"
#include "learning/data/dataset.h"
#include "learning/data/em.h"
#include "network/network.h"
#include "network/node.h"

namespace {

// The network serves twice: records are drawn from it, and each learn starts from a copy of it.
struct Problem {
  VRK_network generating;
  VRK_dataset data;
  std::vector<VRK_dataMatch> matches;
};

// Forward sampling, parents before children.
const Problem& AlarmProblem() {
  // Built on the first call and kept for the life of the process, so both benchmarks learn from
  // the same records. Learn calls this before its timing loop, which keeps the sampling out of the
  // measured time.
  static Problem* problem = nullptr;
  if (problem != nullptr) return *problem;
  problem = new Problem();
  VRK_network& net = problem->generating;
  net.ReadFile((std::string(TARSK_BENCH_DATA) + "/alarm.xvrk").c_str());
  std::vector<int> order;
  std::vector<char> placed(static_cast<size_t>(net.GetSlotCount()), 0);
  // Each pass places the nodes whose parents are all placed, including those placed earlier in the
  // same pass. An acyclic network yields at least one node per pass, so the loop ends.
  while (static_cast<int>(order.size()) < net.GetNumberOfNodes()) {
    for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
      if (placed[static_cast<size_t>(h)]) continue;
      bool ready = true;
      const VRK_intArray& parents = net.GetNode(h)->Parents();
      for (int k = 0; k < parents.GetSize(); k++) ready = ready && placed[static_cast<size_t>(parents[k])];
      if (!ready) continue;
      placed[static_cast<size_t>(h)] = 1;
      order.push_back(h);
    }
  }
  VRK_dataset& data = problem->data;
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) data.AddIntVariable(net.GetNode(h)->GetId());
  const int records = 10000;
  data.SetNumberOfRecords(records);
  std::mt19937 rng(2024);
  std::uniform_real_distribution<double> u(0, 1);
  std::vector<int> x(static_cast<size_t>(net.GetSlotCount()));
  for (int r = 0; r < records; r++) {
    for (int h : order) {
      VRK_node* node = net.GetNode(h);
      const VRK_matrix* table = node->GetDefinition()->GetExpandedDefinition();
      int n = table->GetSizeOfDimension(table->GetNumberOfDimensions() - 1);
      // Offset of the table row chosen by the parents' drawn outcomes; the node's own outcomes are
      // the last dimension. With strides 6 and 2 and parent outcomes 1 and 2, the row starts at
      // 10.
      int index = 0;
      for (int k = 0; k < node->Parents().GetSize(); k++)
        index += x[static_cast<size_t>(node->Parents()[k])] * table->GetStrides()[k];
      double draw = u(rng), sum = 0;
      int o = 0;
      // The last outcome is never tested and takes what remains, so rounding in the sum cannot
      // push o past the row. For a row 0.2, 0.5, 0.3 and a draw of 0.65, the sums 0.2 and 0.7 give
      // o = 1.
      for (; o < n - 1; o++) {
        sum += table->GetItem(index + o);
        if (draw < sum) break;
      }
      x[static_cast<size_t>(h)] = o;
    }
    // v follows the node order in which the columns were added, not the sampling order.
    int v = 0;
    for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h), v++)
      if (u(rng) >= 0.2) data.SetInt(v, r, x[static_cast<size_t>(h)]);
  }
  std::string error;
  data.MatchNetwork(net, problem->matches, error);
  return *problem;
}

void Learn(benchmark::State& state) {
  const Problem& problem = AlarmProblem();
  double score = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Learning goes into a fresh copy, leaving the shared problem unchanged.
    VRK_network net(problem.generating);
    state.ResumeTiming();
    VRK_em em;
    em.seed = 1;
    if (em.Learn(problem.data, net, problem.matches, {}, &score, nullptr) != 0) state.SkipWithError("EM failed");
  }
  state.counters["log_likelihood"] = score;
}

void BM_FirstLearn(benchmark::State& state) { Learn(state); }
BENCHMARK(BM_FirstLearn)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_AlarmEm10000(benchmark::State& state) { Learn(state); }
BENCHMARK(BM_AlarmEm10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
