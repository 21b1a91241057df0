// Speed of the equation-network sampler: a chain of 50 linear-Gaussian
// equation nodes, x1 = Normal(0, 1) and x(i+1) = 0.9 * x(i) + Normal(0.5, 1),
// sampled 100,000 times per update. Reports node samples per second (50
// nodes times the sample count, per second of updating).
#include <benchmark/benchmark.h>

#include <string>

#include "equations/equation_def.h"
#include "network/network.h"
#include "network/node.h"

namespace {

void BuildChain(VRK_network& net, int nodes) {
  for (int i = 1; i <= nodes; i++) {
    std::string id = "x" + std::to_string(i);
    std::string text = i == 1 ? id + " = Normal(0, 1)"
                              : id + " = 0.9 * x" + std::to_string(i - 1) + " + Normal(0.5, 1)";
    int h = net.AddNode(VRK_nodeDef::kEquation, id.c_str());
    static_cast<VRK_equation*>(net.GetNode(h)->GetDefinition())->SetEquation(text, nullptr, nullptr);
  }
}

void BM_SampleLinearGaussianChain(benchmark::State& state) {
  const int nodes = 50;
  const int samples = static_cast<int>(state.range(0));
  VRK_network net;
  BuildChain(net, nodes);
  net.SetNumberOfSamples(samples);
  net.SetRandSeed(1);
  for (auto _ : state) {
    if (net.UpdateBeliefs() != 0) state.SkipWithError("update failed");
  }
  state.counters["node_samples_per_s"] =
      benchmark::Counter(static_cast<double>(nodes) * samples, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SampleLinearGaussianChain)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
