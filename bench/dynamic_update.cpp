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

#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"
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

}  // namespace

BENCHMARK_MAIN();
