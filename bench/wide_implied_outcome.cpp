// A finding that implies one of many outcomes of a child. P is binary; its
// child C has m outcomes, with the rows (0, ..., 0, 1) under P = 0 and
// (1, 0, ..., 0) under P = 1, so that P = 0 implies C's last outcome. Finding
// that outcome should cost one pass over the m entries of the row, not one
// pass per outcome tested (m^2). Cases, each at m = 2,500 and 20,000:
//
//   set_finding        P = 0 set with relevance reasoning on: deterministic
//                      propagation implies C's outcome
//   update_relevance_off
//                      relevance reasoning off and P = 0 set: the update
//                      builds its sub-networks, which find C's outcome
//                      again, on every update
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"

#include "seconds.h"

namespace {

// P and its child C of m outcomes; false when a step is refused.
bool Build(VRK_network& net, int m, int& p) {
  p = net.AddNode(VRK_nodeDef::kCpt, "P");
  int c = net.AddNode(VRK_nodeDef::kCpt, "C");
  if (p < 0 || c < 0 || net.GetNode(c)->GetDefinition()->SetNumberOfOutcomes(m) != 0 || net.AddArc(p, c) != 0)
    return false;
  std::vector<double> table(2 * static_cast<size_t>(m), 0.0);
  table[static_cast<size_t>(m) - 1] = 1.0;
  table[static_cast<size_t>(m)] = 1.0;
  return net.GetNode(c)->GetDefinition()->SetDefinition(table) == 0;
}

void BM_SetFinding(benchmark::State& state) {
  int m = static_cast<int>(state.range(0));
  for (auto _ : state) {
    VRK_network net;
    int p = -1;
    if (!Build(net, m, p)) {
      state.SkipWithError("the network could not be built");
      return;
    }
    auto t0 = std::chrono::steady_clock::now();
    int status = net.GetNode(p)->GetValue()->SetEvidence(0);
    state.SetIterationTime(tarsk_bench::Seconds(t0));
    if (status != 0) {
      state.SkipWithError("the finding was refused");
      return;
    }
  }
}

void BM_UpdateRelevanceOff(benchmark::State& state) {
  int m = static_cast<int>(state.range(0));
  VRK_network net;
  int p = -1;
  if (!Build(net, m, p)) {
    state.SkipWithError("the network could not be built");
    return;
  }
  net.SetRelevanceOn(false);
  if (net.GetNode(p)->GetValue()->SetEvidence(0) != 0) {
    state.SkipWithError("the finding was refused");
    return;
  }
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    int status = net.UpdateBeliefs();
    state.SetIterationTime(tarsk_bench::Seconds(t0));
    if (status != 0) {
      state.SkipWithError("the update failed");
      return;
    }
  }
}

BENCHMARK(BM_SetFinding)->Name("set_finding")->Arg(2500)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateRelevanceOff)
    ->Name("update_relevance_off")
    ->Arg(2500)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
