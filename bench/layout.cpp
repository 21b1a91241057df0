// Cost of the automatic layouts on large networks: the layering of a long
// chain (one layer per node) and of a wide random network, and the rings.
#include <benchmark/benchmark.h>

#include <string>

#include "foundation/rand_gen.h"
#include "network/network.h"

namespace {

// n nodes; a chain when window is 1, else each node has up to three parents
// among the window nodes before it.
void Build(VRK_network& net, int n, int window) {
  VRK_randGen gen(23);
  net.SetReadFlags(VRK_network::kReading | VRK_network::kNoCycleTest);
  net.SetRelevanceOptions(0);
  for (int i = 0; i < n; i++) {
    int h = net.AddNode(18, ("n" + std::to_string(i)).c_str());
    if (i == 0) continue;
    int parents = window == 1 ? 1 : 1 + static_cast<int>(gen.UniformInt(3));
    for (int k = 0; k < parents; k++) {
      int w = i < window ? i : window;
      net.AddArc(i - 1 - static_cast<int>(gen.UniformInt(static_cast<unsigned>(w))), h);
    }
  }
  net.FinishRead(0, VRK_network::kDefaultRelevanceOptions);
}

void BM_AutoLayoutChain(benchmark::State& state) {
  VRK_network net;
  Build(net, static_cast<int>(state.range(0)), 1);
  for (auto _ : state) net.AutoLayout(nullptr);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AutoLayoutChain)->Arg(1000)->Arg(20000);

void BM_AutoLayoutRandom(benchmark::State& state) {
  VRK_network net;
  Build(net, static_cast<int>(state.range(0)), 50);
  for (auto _ : state) net.AutoLayout(nullptr);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AutoLayoutRandom)->Arg(1000)->Arg(20000);

void BM_LayoutAroundNode(benchmark::State& state) {
  VRK_network net;
  Build(net, static_cast<int>(state.range(0)), 50);
  for (auto _ : state) net.LayoutAroundNode(0);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LayoutAroundNode)->Arg(1000)->Arg(20000);

}  // namespace

BENCHMARK_MAIN();
