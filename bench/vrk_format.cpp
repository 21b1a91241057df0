// Writing and reading whole networks in the native text format.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "foundation/id_array.h"
#include "network/network.h"
#include "network/node.h"
#include "temp_files.h"

namespace {

// Nodes of three outcomes, each with the two nodes before it as parents.
void Build(VRK_network& net, int nodes) {
  // Three ids give every node three outcomes, so a node with two parents has a table of 3 * 3 * 3
  // = 27 entries.
  VRK_idArray ids;
  for (const char* id : {"low", "mid", "high"}) ids.Add(id);
  for (int n = 0; n < nodes; n++) {
    int h = net.AddNode(VRK_nodeDef::kCpt, ("Node" + std::to_string(n)).c_str());
    net.GetNode(h)->GetDefinition()->SetNumberOfOutcomes(ids);
    net.GetNode(h)->Header().SetComment("A comment long enough to be wrapped once by the writer of text files.");
    // Loop indices serve as parent handles, so net must come in empty, with handles counting up
    // from 0. Node 0 gets no parent, node 1 only node 0, node 5 gets 3 and 4.
    for (int p = n - 2; p < n; p++)
      if (p >= 0) net.AddArc(p, h);
  }
}

// The process id keeps concurrent runs apart; within one process both benchmarks share this path.
std::string TempPath() { return tarsk_bench::ScratchPrefix() + "vrk_" + std::to_string(getpid()) + ".vrk"; }

void BM_WriteVrk(benchmark::State& state) {
  VRK_network net;
  Build(net, static_cast<int>(state.range(0)));
  const std::string path = TempPath();
  for (auto _ : state) benchmark::DoNotOptimize(net.WriteFile(path.c_str()));
  remove(path.c_str());
  // Items are nodes, so the reported rate is nodes per second, comparable across sizes.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteVrk)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ReadVrk(benchmark::State& state) {
  const std::string path = TempPath();
  {
    // Scoped so that the source network is gone before the timed loop starts.
    VRK_network net;
    Build(net, static_cast<int>(state.range(0)));
    net.WriteFile(path.c_str());
  }
  for (auto _ : state) {
    // Each read needs an empty network; constructing and destroying it is timed too.
    VRK_network net;
    benchmark::DoNotOptimize(net.ReadFile(path.c_str()));
  }
  remove(path.c_str());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadVrk)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
