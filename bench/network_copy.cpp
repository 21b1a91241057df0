// Cost of a whole-network copy. Algorithms that work on a private copy pay it
// once per call, and every file read pays it for the network it replaces
// (the copy that puts the network back when the read fails), so it must stay
// small next to building the same network.
#include <benchmark/benchmark.h>

#include <string>

#include "definitions/node_def.h"
#include "foundation/rand_gen.h"
#include "network/case.h"
#include "network/case_library.h"
#include "network/network.h"
#include "network/node.h"

#include "random_parents.h"

namespace {

// n three-state nodes, each with up to three parents among the 20 nodes
// before it, random tables, and ten saved cases.
void BuildRandom(VRK_network& net, int n) {
  VRK_randGen gen(29);
  net.SetReadFlags(VRK_network::kReading | VRK_network::kNoCycleTest);
  net.SetRelevanceOptions(0);
  for (int i = 0; i < n; i++) {
    int h = net.AddNode(18, ("n" + std::to_string(i)).c_str());
    net.GetNode(h)->GetDefinition()->AddOutcome("third");
    for (int p : tarsk_bench::UpToThreeParentsAmongTwenty(i, gen)) net.AddArc(p, h);
    net.GetNode(h)->GetDefinition()->Randomize(gen);
  }
  for (int c = 0; c < 10; c++) {
    VRK_case* kase = net.GetCaseLibrary()->AddCase("case" + std::to_string(c));
    for (int i = c; i < n; i += 10) kase->SetEvidence(i, i % 3);
  }
  net.FinishRead(VRK_network::kDefaultRelevanceOptions);
}

void BM_CopyNetwork(benchmark::State& state) {
  VRK_network source;
  BuildRandom(source, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    VRK_network copy(source, 0);
    benchmark::DoNotOptimize(copy.GetNumberOfNodes());
  }
}
BENCHMARK(BM_CopyNetwork)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_BuildNetwork(benchmark::State& state) {
  for (auto _ : state) {
    VRK_network net;
    BuildRandom(net, static_cast<int>(state.range(0)));
  }
}
BENCHMARK(BM_BuildNetwork)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
