// What a structure learner's time limit bounds, and what each learner costs
// without one. Wide random data (binary columns, 30 records, every cell an
// independent fair coin), each case run with a limit of 1 s and with none
// (the second argument): the Bayesian search (one restart, one parent)
// looks at the steady clock after each restart, the first always running to
// its end (with the default 20 restarts, the call ends with the first
// restart that ends past the limit); PC after each pair of its adjacency search and, orienting, after
// each variable (what it has not oriented by then stays undirected); TAN
// before each variable's pairs while it weighs them and after each of its
// other steps. A limit never makes a call longer than the same call without
// one. "seconds" is the wall time of one call in a fresh process (the first
// run of each size), which the limit reads and load stretches;
// "cpu_seconds" the processor time it took; "status" the learner's answer
// (TAN: -99 once its limit passed); "edges" the edges of PC's pattern.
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
  int limit = static_cast<int>(state.range(1));
  int status = 0;
  double seconds = 0, cpu = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    double cpuStart = tarsk_bench::CpuSeconds();
    status = learn(data, limit);
    seconds = tarsk_bench::Seconds(start);
    cpu = tarsk_bench::CpuSeconds() - cpuStart;
    state.SetIterationTime(seconds);
  }
  state.counters["seconds"] = seconds;
  state.counters["cpu_seconds"] = cpu;
  state.counters["status"] = status;
}

void BayesianSearchOneRestart(benchmark::State& state) {
  Timed(state, [](const VRK_dataset& data, int limit) {
    VRK_bayesianSearch bs;
    bs.iterationCount = 1;
    bs.maxParents = 1;
    bs.randSeed = 1;
    bs.maxSearchTime = limit;
    bs.layout = false;
    VRK_network net;
    return bs.Learn(data, net, nullptr, nullptr, nullptr, nullptr, nullptr);
  });
}

// The default 20 restarts, each far shorter than the limit: the call ends
// with the first restart that ends past it.
void BayesianSearchRestarts(benchmark::State& state) {
  Timed(state, [](const VRK_dataset& data, int limit) {
    VRK_bayesianSearch bs;
    bs.maxParents = 1;
    bs.randSeed = 1;
    bs.maxSearchTime = limit;
    bs.layout = false;
    VRK_network net;
    return bs.Learn(data, net, nullptr, nullptr, nullptr, nullptr, nullptr);
  });
}

void Pc(benchmark::State& state) {
  int edges = 0;
  Timed(state, [&edges](const VRK_dataset& data, int limit) {
    VRK_pc pc;
    pc.maxSearchTime = limit;
    VRK_pattern pattern;
    int status = VRK_pc::Learn(pc, data, pattern, nullptr, nullptr);
    edges = 0;
    for (int i = 0; i < pattern.GetSize(); i++)
      for (int j = 0; j < pattern.GetSize(); j++) edges += pattern.GetEdge(i, j) != 0 && (j > i || pattern.GetEdge(j, i) == 0);
    return status;
  });
  state.counters["edges"] = edges;
}

void Tan(benchmark::State& state) {
  Timed(state, [](const VRK_dataset& data, int limit) {
    VRK_tan tan;
    tan.classVariableId = "c0";
    tan.randSeed = 1;
    tan.maxSearchTime = limit;
    VRK_network net;
    return tan.Learn(data, net, nullptr, nullptr);
  });
}

BENCHMARK(BayesianSearchOneRestart)
    ->Args({250, 1})->Args({500, 1})->Args({500, 0})->Args({1000, 1})
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BayesianSearchRestarts)
    ->Args({300, 1})->Args({300, 0})->Args({600, 1})
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(Pc)
    ->Args({1000, 0})->Args({1000, 1})->Args({2000, 0})->Args({2000, 1})->Args({4000, 0})->Args({4000, 1})
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(Tan)
    ->Args({250, 0})->Args({500, 0})->Args({1000, 0})->Args({2000, 0})->Args({2000, 1})
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
