// Findings of a dynamic network set slice by slice with relevance reasoning
// on: a network whose tables hold an entry of 0 has each finding tested
// against every slice on the unrolled network; one without such an entry
// is spared the test. Four hidden chains with temporal self-arcs, four
// observed children each (20 plate nodes), a finding on every observed node
// of every slice.
//
// BM_SliceFindings/<slices>/<zero>: the time to set all findings; the
// counter per_finding is that time per finding.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"

namespace {

const int kChains = 4;
const int kObserved = 4;

std::vector<double> Table(int rows, double bias, bool zero) {
  std::vector<double> out;
  for (int r = 0; r < rows; r++) {
    double p = 0.2 + 0.6 * ((r * 7 + static_cast<int>(bias * 10)) % 5) / 4.0;
    if (zero && r == 0) p = 1.0;
    out.push_back(p);
    out.push_back(1 - p);
  }
  return out;
}

void Build(VRK_network& net, int slices, bool zero, std::vector<int>& observed) {
  std::vector<int> hidden;
  for (int c = 0; c < kChains; c++) {
    int h = net.AddNode(VRK_nodeDef::kCpt, ("H" + std::to_string(c)).c_str());
    if (c > 0) net.AddArc(hidden.back(), h);
    net.GetNode(h)->GetDefinition()->SetDefinition(Table(c > 0 ? 2 : 1, c, false));
    hidden.push_back(h);
    for (int k = 0; k < kObserved; k++) {
      int o = net.AddNode(VRK_nodeDef::kCpt, ("O" + std::to_string(c) + "_" + std::to_string(k)).c_str());
      net.AddArc(h, o);
      net.GetNode(o)->GetDefinition()->SetDefinition(Table(2, k + c, zero && c == 0 && k == 0));
      observed.push_back(o);
    }
  }
  for (int o : observed) net.SetTemporalType(o, 3);
  for (int i = kChains - 1; i >= 0; i--) net.SetTemporalType(hidden[i], 3);
  net.SetNumberOfSlices(slices);
  for (int c = 0; c < kChains; c++) {
    net.AddTemporalArc(hidden[c], hidden[c], 1);
    net.GetNode(hidden[c])->GetDefinition()->SetTemporalDefinition(1, Table(c > 0 ? 4 : 2, c + 1, false));
  }
}

void BM_SliceFindings(benchmark::State& state) {
  const int slices = static_cast<int>(state.range(0));
  const bool zero = state.range(1) != 0;
  int findings = 0;
  for (auto _ : state) {
    state.PauseTiming();
    VRK_network net;
    std::vector<int> observed;
    Build(net, slices, zero, observed);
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

}  // namespace
BENCHMARK_MAIN();
