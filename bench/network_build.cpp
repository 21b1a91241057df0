// Building large networks through the public operations, the way a program
// that creates a model node by node does: every AddNode tests the identifier,
// every AddArc tests for a cycle and runs relevance reasoning. Also the
// lookups by identifier that every call naming a node pays.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "foundation/rand_gen.h"
#include "network/network.h"
#include "network/node.h"

#include "random_parents.h"

namespace {

using tarsk_bench::IdOf;

void Build(VRK_network& net, int n) { tarsk_bench::BuildThreeParentNetwork(net, n, false); }

// Default settings: identifier test, cycle test and relevance reasoning on.
void BM_BuildThroughApi(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    VRK_network net;
    Build(net, n);
    benchmark::DoNotOptimize(net.GetNumberOfNodes());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildThroughApi)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The same with relevance reasoning switched off: identifier and cycle tests.
void BM_BuildThroughApiNoRelevance(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    VRK_network net;
    net.SetRelevanceOn(false);
    Build(net, n);
    benchmark::DoNotOptimize(net.GetNumberOfNodes());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildThroughApiNoRelevance)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);

// One node that is a parent of every other node (a common cause), added
// node by node; also deleting the hub, which takes every arc away.
void BM_BuildAndDeleteHub(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    VRK_network net;
    int hub = net.AddNode(VRK_nodeDef::kCpt, "hub");
    for (int i = 1; i < n; i++) net.AddArc(hub, net.AddNode(VRK_nodeDef::kCpt, IdOf(i).c_str()));
    net.DeleteNode(hub);
    benchmark::DoNotOptimize(net.GetNumberOfNodes());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildAndDeleteHub)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Nodes only: the identifier test of AddNode.
void BM_AddNodes(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    VRK_network net;
    for (int i = 0; i < n; i++) net.AddNode(VRK_nodeDef::kCpt, IdOf(i).c_str());
    benchmark::DoNotOptimize(net.GetNumberOfNodes());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AddNodes)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

// One lookup by identifier in a network of n nodes.
void BM_FindNode(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  VRK_network net;
  net.SetReadFlags(VRK_network::kReading | VRK_network::kNoIdTest);
  std::vector<std::string> ids;
  for (int i = 0; i < n; i++) {
    ids.push_back(IdOf(i));
    net.AddNode(VRK_nodeDef::kCpt, ids.back().c_str());
  }
  net.FinishRead(VRK_network::kDefaultRelevanceOptions);
  VRK_randGen gen(5);
  for (auto _ : state) {
    const std::string& id = ids[static_cast<size_t>(gen.UniformInt(n))];
    benchmark::DoNotOptimize(net.FindNode(id.c_str()));
  }
}
BENCHMARK(BM_FindNode)->Arg(1000)->Arg(20000)->Unit(benchmark::kNanosecond);

// Renaming every node of a network of n nodes once (and back).
void BM_RenameNodes(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  VRK_network net;
  for (int i = 0; i < n; i++) net.AddNode(VRK_nodeDef::kCpt, IdOf(i).c_str());
  std::vector<std::string> renamed;
  for (int i = 0; i < n; i++) renamed.push_back("renamed" + std::to_string(i));
  for (auto _ : state) {
    for (int i = 0; i < n; i++) net.GetNode(i)->Header().SetId(renamed[i].c_str());
    for (int i = 0; i < n; i++) net.GetNode(i)->Header().SetId(IdOf(i).c_str());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_RenameNodes)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The arc that would close a cycle around a chain of n nodes: refused after
// a search of the chain.
void BM_RefuseCycleOnChain(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  VRK_network net;
  net.SetRelevanceOn(false);
  for (int i = 0; i < n; i++) {
    int h = net.AddNode(VRK_nodeDef::kCpt, IdOf(i).c_str());
    if (i > 0) net.AddArc(h - 1, h);
  }
  for (auto _ : state) benchmark::DoNotOptimize(net.AddArc(n - 1, 0));
}
BENCHMARK(BM_RefuseCycleOnChain)->Arg(1000)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
