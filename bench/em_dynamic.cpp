// EM over a dynamic network: a hidden-Markov chain (rain with a self-arc of
// order 1 and an umbrella child) learned from the slice columns of seeded
// sequences, the rain seen in 70 % of the slices. Batch EM to convergence
// from a random start, and one pass of online EM (each record unrolled on
// its own). FirstLearn is the first learn of the program.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "learning/data/data_match.h"
#include "learning/data/dataset.h"
#include "learning/data/em.h"
#include "network/network.h"
#include "network/node.h"

namespace {

constexpr int kSequences = 10000;
constexpr int kSlices = 10;

struct Problem {
  VRK_network net;
  VRK_dataset data;
  std::vector<VRK_dataMatch> matches;
};

const Problem& ChainProblem() {
  static Problem* problem = nullptr;
  if (problem != nullptr) return *problem;
  problem = new Problem();
  VRK_network& net = problem->net;
  int rain = net.AddNode(18, "Rain");
  int umbrella = net.AddNode(18, "Umbrella");
  net.AddArc(rain, umbrella);
  net.SetTemporalType(umbrella, 3);
  net.SetTemporalType(rain, 3);
  net.SetNumberOfSlices(kSlices);
  net.AddTemporalArc(rain, rain, 1);
  const double prior[2] = {0.3, 0.7}, step[4] = {0.8, 0.2, 0.35, 0.65}, seen[4] = {0.85, 0.15, 0.25, 0.75};
  VRK_dataset& data = problem->data;
  for (const char* id : {"Rain", "Umbrella"})
    for (int s = 0; s < kSlices; s++)
      data.AddIntVariable(s == 0 ? std::string(id) : std::string(id) + "_" + std::to_string(s));
  data.SetNumberOfRecords(kSequences);
  std::mt19937 rng(2024);
  std::uniform_real_distribution<double> u(0, 1);
  for (int r = 0; r < kSequences; r++) {
    int x = u(rng) < prior[0] ? 0 : 1;
    for (int s = 0; s < kSlices; s++) {
      if (s > 0) x = u(rng) < step[x * 2] ? 0 : 1;
      int y = u(rng) < seen[x * 2] ? 0 : 1;
      if (u(rng) < 0.7) data.SetInt(s, r, x);
      data.SetInt(kSlices + s, r, y);
    }
  }
  std::string error;
  data.MatchNetwork(net, problem->matches, error);
  return *problem;
}

void Learn(benchmark::State& state, bool online) {
  const Problem& problem = ChainProblem();
  double score = 0;
  for (auto _ : state) {
    state.PauseTiming();
    VRK_network net(problem.net);
    state.ResumeTiming();
    VRK_em em;
    em.seed = 1;
    int status = online ? em.LearnTemporal(problem.data, net, problem.matches, {}, &score, nullptr)
                        : em.Learn(problem.data, net, problem.matches, {}, &score, nullptr);
    if (status != 0) state.SkipWithError("EM failed");
  }
  state.counters["log_likelihood"] = score;
}

void BM_FirstLearn(benchmark::State& state) { Learn(state, false); }
BENCHMARK(BM_FirstLearn)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ChainEm(benchmark::State& state) { Learn(state, false); }
BENCHMARK(BM_ChainEm)->Unit(benchmark::kMillisecond);

void BM_ChainOnlineEm(benchmark::State& state) { Learn(state, true); }
BENCHMARK(BM_ChainOnlineEm)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
