// Cost of the network edits that run on every change: arc addition with its
// cycle test, evidence with relevance reasoning and deterministic
// propagation, and the cached orders.
#include <benchmark/benchmark.h>

#include <string>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/rand_gen.h"
#include "network/network.h"
#include "network/node.h"

#include "random_parents.h"

namespace {

// A random network of n two-state nodes, each with up to three parents among
// the 20 nodes before it.
void BuildRandom(VRK_network& net, int n, bool cycleTest) {
  VRK_randGen gen(17);
  // A file read skips the cycle test and relevance reasoning.
  if (!cycleTest) {
    net.SetReadFlags(VRK_network::kReading | VRK_network::kNoCycleTest);
    net.SetRelevanceOptions(0);
  }
  for (int i = 0; i < n; i++) {
    int h = net.AddNode(18, ("n" + std::to_string(i)).c_str());
    for (int p : tarsk_bench::UpToThreeParentsAmongTwenty(i, gen)) net.AddArc(p, h);
    net.GetNode(h)->GetDefinition()->Randomize(gen);
  }
  net.FinishRead(0, VRK_network::kDefaultRelevanceOptions);
}

void BM_BuildWithCycleTest(benchmark::State& state) {
  for (auto _ : state) {
    VRK_network net;
    BuildRandom(net, static_cast<int>(state.range(0)), true);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BuildWithCycleTest)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_BuildAsAFileRead(benchmark::State& state) {
  for (auto _ : state) {
    VRK_network net;
    BuildRandom(net, static_cast<int>(state.range(0)), false);
  }
}
BENCHMARK(BM_BuildAsAFileRead)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

// One evidence change and its withdrawal, each with a full relevance pass.
void BM_EvidenceSetAndCleared(benchmark::State& state) {
  VRK_network net;
  int n = static_cast<int>(state.range(0));
  BuildRandom(net, n, false);
  VRK_randGen gen(3);
  for (auto _ : state) {
    VRK_nodeVal* value = net.GetNode(static_cast<int>(gen.UniformInt(n)))->GetValue();
    value->SetEvidence(0);
    value->ClearEvidence();
  }
}
BENCHMARK(BM_EvidenceSetAndCleared)->Arg(1000)->Arg(16000)->Unit(benchmark::kMicrosecond);

void BM_PartialOrder(benchmark::State& state) {
  VRK_network net;
  BuildRandom(net, static_cast<int>(state.range(0)), false);
  for (auto _ : state) {
    net.InvalidatePartialOrder();
    benchmark::DoNotOptimize(net.GetPartialOrder().GetSize());
  }
}
BENCHMARK(BM_PartialOrder)->Arg(16000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
