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

std::vector<double> Table(int rows, double bias) {
  std::vector<double> out;
  for (int r = 0; r < rows; r++) {
    double p = 0.2 + 0.6 * ((r * 7 + static_cast<int>(bias * 10)) % 5) / 4.0;
    out.push_back(p);
    out.push_back(1 - p);
  }
  return out;
}

void SetTable(VRK_network& net, int h, const std::vector<double>& items) {
  net.GetNode(h)->GetDefinition()->SetDefinition(items);
}

// The dynamic network with evidence in every slice; its observed nodes.
void Build(VRK_network& net, int slices, std::vector<int>& observed) {
  std::vector<int> hidden;
  for (int c = 0; c < kChains; c++) {
    int h = net.AddNode(VRK_nodeDef::kCpt, ("H" + std::to_string(c)).c_str());
    if (c > 0) net.AddArc(hidden.back(), h);
    SetTable(net, h, Table(c > 0 ? 2 : 1, c));
    hidden.push_back(h);
    for (int k = 0; k < kObserved; k++) {
      int o = net.AddNode(VRK_nodeDef::kCpt, ("O" + std::to_string(c) + "_" + std::to_string(k)).c_str());
      net.AddArc(h, o);
      SetTable(net, o, Table(2, k + c));
      observed.push_back(o);
    }
  }
  for (int o : observed) net.SetTemporalType(o, 3);
  for (int i = kChains - 1; i >= 0; i--) net.SetTemporalType(hidden[i], 3);
  net.SetNumberOfSlices(slices);
  for (int c = 0; c < kChains; c++) {
    net.AddTemporalArc(hidden[c], hidden[c], 1);
    net.GetNode(hidden[c])->GetDefinition()->SetTemporalDefinition(1, Table(c > 0 ? 4 : 2, c + 1));
  }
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

}  // namespace

BENCHMARK_MAIN();
