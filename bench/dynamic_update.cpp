// The belief update of a dynamic network: 20 plate nodes (four hidden chains,
// each with a temporal self-arc of order 1 and a parent in the chain before
// it, and four observed children per chain) unrolled over S slices and
// updated with evidence on every observed node of every slice.
//
// Counters of BM_DynamicUpdate:
//   per_slice      update time / S (goal: at 1,000 slices within 1.5 times
//                  that at 100, i.e. linear in the slice count)
// and the time of S = 1,000 itself (goal: under 1 s on one core); S = 4,000
// shows the trend beyond.
//
// BM_DeterministicRowUpdate/<case>/<slices>/<relevance>/<code>: the update
// after the findings of deterministic_rows.h were set (case 0 x -> x, a
// finding in every even slice; case 1 three chained plate nodes, a finding
// in every slice; case 2 x -> x, a finding in every odd slice, each of
// which implies x = 1 in the slice before it), relevance on (1, each
// finding checked as it was set) or off (0), by the default code (0) or the
// clique engine (10); each timed update is the first after its findings.
// After findings checked as they were set, the update runs on the unrolled
// copy they were tested on: it pays no unrolling, and costs less than the
// update of the same findings with relevance reasoning off.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"
#include "deterministic_rows.h"
#include "plate_chains.h"

namespace {

// The dynamic network with evidence in every slice; its observed nodes.
void Build(VRK_network& net, int slices, std::vector<int>& observed) {
  plate_chains::Build(net, slices, false, observed);
  for (int s = 0; s < slices; s++)
    for (size_t k = 0; k < observed.size(); k++)
      net.GetNode(observed[k])->GetValue()->SetTemporalEvidence(s, static_cast<int>((s * 3 + k) % 2));
}

void BM_DynamicUpdate(benchmark::State& state) {
  int slices = static_cast<int>(state.range(0));
  VRK_network net;
  std::vector<int> observed;
  Build(net, slices, observed);
  for (auto _ : state) {
    if (net.UpdateBeliefs() != 0) state.SkipWithError("the update failed");
  }
  // Seconds per slice (shown with its unit).
  state.counters["per_slice"] = benchmark::Counter(static_cast<double>(state.iterations()) * slices,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_DynamicUpdate)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DeterministicRowUpdate(benchmark::State& state) {
  const bool three = state.range(0) == 1;
  const int first = state.range(0) == 2 ? 1 : 0;
  const int slices = static_cast<int>(state.range(1));
  for (auto _ : state) {
    // Each update is the first after its findings, as a caller meets it.
    state.PauseTiming();
    std::unique_ptr<VRK_network> owned(new VRK_network());
    VRK_network& net = *owned;
    net.SetRelevanceOn(state.range(2) != 0);
    net.SetDefaultBNAlgorithm(static_cast<unsigned>(state.range(3)));
    const int node =
        three ? deterministic_rows::ThreeChain(net, slices) : deterministic_rows::SelfChain(net, slices);
    if (deterministic_rows::SetFindings(net, node, slices, three ? 1 : 2, first) < 0)
      state.SkipWithError("a finding was refused");
    state.ResumeTiming();
    if (net.UpdateBeliefs() != 0) state.SkipWithError("the update failed");
    state.PauseTiming();
    owned.reset();
    state.ResumeTiming();
  }
}

BENCHMARK(BM_DeterministicRowUpdate)
    ->Args({0, 1200, 1, 0})
    ->Args({0, 12000, 1, 0})
    ->Args({0, 12000, 0, 0})
    ->Args({0, 12000, 1, 10})
    ->Args({0, 12000, 0, 10})
    ->Args({1, 1000, 1, 0})
    ->Args({1, 10000, 1, 0})
    ->Args({1, 10000, 0, 0})
    ->Args({2, 12000, 1, 0})
    ->Args({2, 12000, 0, 0})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
