// Cost of the check that every probability table holds distributions, which
// runs before each belief update: a first scan of every table, and the
// check of tables already found sound, which the definitions remember. The
// update itself on the same network is the yardstick.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "definitions/node_def.h"
#include "network/network.h"
#include "network/node.h"

namespace {

std::unique_ptr<VRK_network> Load(const std::string& name) {
  std::unique_ptr<VRK_network> net(new VRK_network());
  if (net->ReadFile((std::string(TARSK_BENCH_DATA) + "/" + name + ".xvrk").c_str()) != 0) net.reset();
  return net;
}

// Every table scanned: each definition forgets its verdict first, as a
// change of its table makes it do.
void BM_FirstCheck(benchmark::State& state, const std::string& name) {
  std::unique_ptr<VRK_network> net = Load(name);
  if (!net) return state.SkipWithError("cannot read the network");
  for (auto _ : state) {
    state.PauseTiming();
    for (int h = net->GetFirstNode(); h >= 0; h = net->GetNextNode(h)) {
      VRK_matrix* table = nullptr;
      net->GetNode(h)->GetDefinition()->GetDefinitionForChange(table);
    }
    state.ResumeTiming();
    benchmark::DoNotOptimize(net->CheckProbabilityTables());
  }
}

void BM_CheckedBefore(benchmark::State& state, const std::string& name) {
  std::unique_ptr<VRK_network> net = Load(name);
  if (!net) return state.SkipWithError("cannot read the network");
  net->CheckProbabilityTables();
  for (auto _ : state) benchmark::DoNotOptimize(net->CheckProbabilityTables());
}

void BM_UpdateBeliefs(benchmark::State& state, const std::string& name) {
  std::unique_ptr<VRK_network> net = Load(name);
  if (!net) return state.SkipWithError("cannot read the network");
  for (auto _ : state) {
    net->InvalidateValues();
    benchmark::DoNotOptimize(net->UpdateBeliefs());
  }
}

}  // namespace

BENCHMARK_CAPTURE(BM_FirstCheck, hepar2, std::string("hepar2"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CheckedBefore, hepar2, std::string("hepar2"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_UpdateBeliefs, hepar2, std::string("hepar2"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FirstCheck, win95pts, std::string("win95pts"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CheckedBefore, win95pts, std::string("win95pts"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_UpdateBeliefs, win95pts, std::string("win95pts"))->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
