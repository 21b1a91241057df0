// Pattern.makeNetwork on wide patterns: the cost grows with the pattern's
// square of marks, read a few times, and with its nodes and edges, never
// with a walk over the square for every pair. Three shapes of n variables
// (binary columns, 30 records): no edge at all; a chain of arcs
// 0 -> 1 -> ... (a DAG, taken as it is); an undirected chain 0 - 1 - ...
// with an undirected chord every tenth variable, which must be oriented
// first. "seconds" is the wall time of makeNetwork alone (the pattern and
// the data are laid out before the clock starts); "arcs" what the network
// got.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "learning/data/dataset.h"
#include "learning/structure/pattern.h"
#include "network/network.h"
#include "network/node.h"

#include "seconds.h"

namespace {

VRK_dataset Columns(int n) {
  VRK_dataset data;
  for (int c = 0; c < n; c++) data.AddIntVariable("c" + std::to_string(c));
  data.SetNumberOfRecords(30);
  for (int c = 0; c < n; c++)
    for (int r = 0; r < 30; r++) data.SetInt(c, r, (r + c) % 2);
  return data;
}

enum Shape { kEmpty, kArcChain, kUndirectedChain };

VRK_pattern Make(int n, Shape shape) {
  VRK_pattern p;
  p.SetSize(n);
  for (int i = 0; i + 1 < n && shape != kEmpty; i++) {
    p.SetEdge(i, i + 1, shape == kArcChain ? 2 : 1);
    if (shape == kUndirectedChain) p.SetEdge(i + 1, i, 1);
    if (shape == kUndirectedChain && i % 10 == 0 && i + 2 < n) {
      p.SetEdge(i, i + 2, 1);
      p.SetEdge(i + 2, i, 1);
    }
  }
  return p;
}

void MakeNetwork(benchmark::State& state, Shape shape) {
  int n = static_cast<int>(state.range(0));
  VRK_dataset data = Columns(n);
  double seconds = 0;
  int arcs = 0;
  for (auto _ : state) {
    VRK_pattern p = Make(n, shape);
    VRK_network net;
    auto start = std::chrono::steady_clock::now();
    bool made = p.MakeNetwork(data, net);
    seconds = tarsk_bench::Seconds(start);
    state.SetIterationTime(seconds);
    if (!made) state.SkipWithError("makeNetwork refused the pattern");
    arcs = 0;
    for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) arcs += net.GetNode(h)->Parents().GetSize();
  }
  state.counters["seconds"] = seconds;
  state.counters["arcs"] = arcs;
}

void Empty(benchmark::State& state) { MakeNetwork(state, kEmpty); }
void ArcChain(benchmark::State& state) { MakeNetwork(state, kArcChain); }
void UndirectedChain(benchmark::State& state) { MakeNetwork(state, kUndirectedChain); }

BENCHMARK(Empty)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ArcChain)->Arg(1000)->Arg(2000)->Arg(4000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(UndirectedChain)->Arg(1000)->Arg(2000)->Arg(4000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
