// What a structure learner's time limit bounds: each learner looks at the
// clock only at its own checkpoints, so a call can last well past its limit.
// Wide random data (binary columns, 30 records, every cell an independent
// fair coin) under a limit of 1 s: the Bayesian search (one restart, one
// parent) looks after each restart, the first always running to its end;
// PC after each pair of its adjacency search, then orients what it kept;
// TAN after each of its steps, weighing every pair of columns being one.
// "seconds" is the wall time of one call in a fresh process (the first run
// of each size), which the limit reads and load stretches; "cpu_seconds"
// the processor time it took; "status" the learner's answer (TAN: -99 once
// its limit passed).
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <string>

#include "learning/data/dataset.h"
#include "learning/structure/bayesian_search.h"
#include "learning/structure/pattern.h"
#include "learning/structure/pc.h"
#include "learning/structure/tan.h"
#include "network/network.h"

#include "seconds.h"

namespace {

VRK_dataset CoinColumns(int columns) {
  VRK_dataset data;
  for (int c = 0; c < columns; c++) data.AddIntVariable("c" + std::to_string(c));
  data.SetNumberOfRecords(30);
  std::mt19937 rng(static_cast<unsigned>(columns));
  for (int c = 0; c < columns; c++)
    for (int r = 0; r < 30; r++) data.SetInt(c, r, static_cast<int>(rng() % 2));
  return data;
}

template <typename Learn>
void Timed(benchmark::State& state, Learn learn) {
  VRK_dataset data = CoinColumns(static_cast<int>(state.range(0)));
  int status = 0;
  double seconds = 0, cpu = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    double cpuStart = tarsk_bench::CpuSeconds();
    status = learn(data);
    seconds = tarsk_bench::Seconds(start);
    cpu = tarsk_bench::CpuSeconds() - cpuStart;
    state.SetIterationTime(seconds);
  }
  state.counters["seconds"] = seconds;
  state.counters["cpu_seconds"] = cpu;
  state.counters["status"] = status;
}

void BayesianSearchOneRestart(benchmark::State& state) {
  Timed(state, [](const VRK_dataset& data) {
    VRK_bayesianSearch bs;
    bs.iterationCount = 1;
    bs.maxParents = 1;
    bs.randSeed = 1;
    bs.maxSearchTime = 1;
    bs.layout = false;
    VRK_network net;
    return bs.Learn(data, net, nullptr, nullptr, nullptr, nullptr, nullptr);
  });
}

void Pc(benchmark::State& state) {
  Timed(state, [](const VRK_dataset& data) {
    VRK_pc pc;
    pc.maxSearchTime = 1;
    VRK_pattern pattern;
    return VRK_pc::Learn(pc, data, pattern, nullptr, nullptr);
  });
}

void Tan(benchmark::State& state) {
  Timed(state, [](const VRK_dataset& data) {
    VRK_tan tan;
    tan.classVariableId = "c0";
    tan.randSeed = 1;
    tan.maxSearchTime = 1;
    VRK_network net;
    return tan.Learn(data, net, nullptr, nullptr);
  });
}

BENCHMARK(BayesianSearchOneRestart)
    ->Arg(250)->Arg(500)->Arg(1000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(Pc)->Arg(250)->Arg(500)->Arg(1000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(Tan)->Arg(250)->Arg(500)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
