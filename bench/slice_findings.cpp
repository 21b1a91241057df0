// Findings of a dynamic network set slice by slice with relevance reasoning
// on: a network whose tables hold an entry of 0 has each finding tested
// against every slice on the unrolled network; one without such an entry
// is spared the test. Four hidden chains with temporal self-arcs, four
// observed children each (20 plate nodes), a finding on every observed node
// of every slice.
//
// BM_SliceFindings/<slices>/<zero>: the time to set all findings; the
// counter per_finding is that time per finding.
//
// BM_DeterministicRowFindings/<case>/<slices>/<relevance>: the networks of
// deterministic_rows.h, whose temporal tables hold a deterministic row:
// case 0 x -> x with a finding in every other slice, case 1 three chained
// plate nodes with a finding in every slice; relevance 1 on (each finding
// checked against the other slices), 0 off (nothing checked).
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

void BM_SliceFindings(benchmark::State& state) {
  const int slices = static_cast<int>(state.range(0));
  const bool zero = state.range(1) != 0;
  int findings = 0;
  for (auto _ : state) {
    state.PauseTiming();
    VRK_network net;
    std::vector<int> observed;
    plate_chains::Build(net, slices, zero, observed);
    state.ResumeTiming();
    findings = 0;
    for (int s = 0; s < slices; s++)
      for (size_t k = 0; k < observed.size(); k++) {
        // Outcome 1 of the node whose row has a 0 there would be refused.
        int outcome = static_cast<int>((s * 3 + k) % 2);
        if (zero && k == 0) outcome = 0;
        if (net.GetNode(observed[k])->GetValue()->SetTemporalEvidence(s, outcome) != 0)
          state.SkipWithError("a finding was refused");
        findings++;
      }
  }
  state.counters["per_finding"] = benchmark::Counter(static_cast<double>(state.iterations()) * findings,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_SliceFindings)
    ->Args({40, 0})
    ->Args({400, 0})
    ->Args({40, 1})
    ->Args({400, 1})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

void BM_DeterministicRowFindings(benchmark::State& state) {
  const bool three = state.range(0) != 0;
  const int slices = static_cast<int>(state.range(1));
  int findings = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<VRK_network> owned(new VRK_network());
    VRK_network& net = *owned;
    net.SetRelevanceOn(state.range(2) != 0);
    const int node = three ? deterministic_rows::ThreeChain(net, slices) : deterministic_rows::SelfChain(net, slices);
    state.ResumeTiming();
    findings = deterministic_rows::SetFindings(net, node, slices, three ? 1 : 2);
    if (findings < 0) state.SkipWithError("a finding was refused");
    state.PauseTiming();
    // The network goes outside the timing: its copies are not what is timed.
    owned.reset();
    state.ResumeTiming();
  }
  state.counters["per_finding"] = benchmark::Counter(static_cast<double>(state.iterations()) * findings,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_DeterministicRowFindings)
    ->Args({0, 1200, 1})
    ->Args({0, 12000, 1})
    ->Args({0, 12000, 0})
    ->Args({1, 1000, 1})
    ->Args({1, 10000, 1})
    ->Args({1, 10000, 0})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

}  // namespace
BENCHMARK_MAIN();
