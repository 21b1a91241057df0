// Cost of computing the tables of the canonical and qualitative definitions
// from their parameters, and of fitting noisy-MAX parameters to a table when
// a node's type changes.
#include <benchmark/benchmark.h>

#include <string>

#include "definitions/demorgan.h"
#include "definitions/noisy_adder.h"
#include "definitions/noisy_max.h"
#include "foundation/double_array.h"
#include "foundation/rand_gen.h"
#include "network/network.h"
#include "network/node.h"

namespace {

// A node of the type with n parents of the same outcome count; the
// parameters are random.
int BuildFamily(VRK_network& net, int type, int parentType, int n, int outcomes) {
  VRK_randGen gen(7);
  int x = net.AddNode(type, "x");
  if (type != VRK_nodeDef::kDemorgan)
    net.GetNode(x)->GetDefinition()->SetNumberOfOutcomes(outcomes);
  for (int i = 0; i < n; i++) {
    int p = net.AddNode(parentType, ("p" + std::to_string(i)).c_str());
    if (parentType != VRK_nodeDef::kDemorgan)
      net.GetNode(p)->GetDefinition()->SetNumberOfOutcomes(outcomes);
    net.AddArc(p, x);
  }
  if (type != VRK_nodeDef::kDemorgan) net.GetNode(x)->GetDefinition()->Randomize(gen);
  return x;
}

void Expand(benchmark::State& state, int type, int parentType) {
  VRK_network net;
  int n = static_cast<int>(state.range(0));
  int x = BuildFamily(net, type, parentType, n, 3);
  VRK_lazyDef* def = static_cast<VRK_lazyDef*>(net.GetNode(x)->GetDefinition());
  for (auto _ : state) {
    def->InvalidateCpt();
    benchmark::DoNotOptimize(def->GetExpandedDefinition());
  }
  state.SetItemsProcessed(state.iterations() * def->GetCpt().GetSize());
}

void BM_NoisyMaxExpansion(benchmark::State& state) {
  Expand(state, VRK_nodeDef::kNoisyMax, VRK_nodeDef::kCpt);
}
BENCHMARK(BM_NoisyMaxExpansion)->Arg(4)->Arg(8)->Arg(12)->Unit(benchmark::kMicrosecond);

void BM_NoisyAdderExpansion(benchmark::State& state) {
  Expand(state, VRK_nodeDef::kNoisyAdder, VRK_nodeDef::kCpt);
}
BENCHMARK(BM_NoisyAdderExpansion)->Arg(4)->Arg(8)->Arg(12)->Unit(benchmark::kMicrosecond);

void BM_DeMorganExpansion(benchmark::State& state) {
  Expand(state, VRK_nodeDef::kDemorgan, VRK_nodeDef::kDemorgan);
}
BENCHMARK(BM_DeMorganExpansion)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);

// A random CPT over n three-outcome parents becomes a noisy-MAX.
void BM_NoisyMaxFitToATable(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    VRK_network net;
    int x = BuildFamily(net, VRK_nodeDef::kCpt, VRK_nodeDef::kCpt, n, 3);
    state.ResumeTiming();
    net.GetNode(x)->ChangeType(VRK_nodeDef::kNoisyMax);
  }
}
BENCHMARK(BM_NoisyMaxFitToATable)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
