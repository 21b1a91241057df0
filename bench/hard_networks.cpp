// Exact answers on networks that are hard or long for exact updating, and
// adaptive importance sampling on long chains; one thread, default settings
// unless said otherwise (see generated_networks.h for the networks).
//
//   decomposition_chain/100000        relevance decomposition (code 11) on a
//                                     binary chain of 100,000 nodes (goal:
//                                     under 3 s)
//   decomposition_chain_evidence/100000  the same with every tenth node
//                                     observed
//   default_factor60                  60 binary variables and 195 observed
//                                     factor nodes whose cliques add up to
//                                     2.82 x 10^8 entries, just above the
//                                     default clique-weight limit: code 0
//                                     falls back to the decomposition (goal:
//                                     exact, under 60 s)
//   default_grid20                    a 20 x 20 grid of binary variables with
//                                     an observed child per unary and per
//                                     pairwise factor (1,560 nodes, 8.6 x 10^8
//                                     entries), code 0
//   adaptive_chain/N                  adaptive importance sampling (code 7,
//                                     1,000 samples after its 2,500 training
//                                     samples) on a binary chain of N nodes
//                                     whose last node is observed; its cost
//                                     per sample should grow linearly with N
//                                     (counter ns_per_node_sample)
//   weighting_chain/N                 likelihood weighting (code 3) on the
//                                     same chain, its cheap counterpart (goal:
//                                     adaptive_chain within 5 times its
//                                     time; with 25,000 training samples it
//                                     was 23 times, 148 s against 6.3 s at
//                                     100,000 nodes; with 2,500 about 4
//                                     times in CPU time on a loaded machine)
//
// Each case is measured twice: BM_First/<case> runs it in new processes
// (this program again with --first <case>), each building the network and
// timing its first update, page faults included; its time is the median of
// --first-runs=N processes (default 3), counter first_min_s the fastest.
// BM_Warm/<case> builds the network once in this process, updates it once
// untimed and then times further updates.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "generated_networks.h"
#include "child_run.h"

namespace {

struct Case {
  std::string name;
  unsigned code;
  std::function<void(VRK_network&)> build;
  double nodeSamples;  // nodes times samples drawn, for the samplers
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  cases.push_back({"decomposition_chain/100000", 11, [](VRK_network& n) { tarsk_bench::MakeChain(n, 100000); }, 0});
  cases.push_back(
      {"decomposition_chain_evidence/100000", 11, [](VRK_network& n) { tarsk_bench::MakeChain(n, 100000, 10); }, 0});
  cases.push_back(
      {"default_factor60", 0, [](VRK_network& n) { tarsk_bench::MakeFactorNetwork(n, 60, 195, 60, 6); }, 0});
  cases.push_back({"default_grid20", 0, [](VRK_network& n) { tarsk_bench::MakeFactorGrid(n, 20); }, 0});
  for (int nodes : {5000, 20000, 100000})
    for (unsigned code : {7u, 3u})
      cases.push_back({(code == 7 ? "adaptive_chain/" : "weighting_chain/") + std::to_string(nodes), code,
                       [nodes](VRK_network& n) {
                         tarsk_bench::MakeChain(n, nodes, nodes);  // the last node observed
                         n.SetNumberOfSamples(1000);
                         n.SetRandSeed(3);
                       },
                       static_cast<double>(nodes) * ((code == 7 ? 2500 : 0) + 1000)});
  return cases;
}

const Case* Find(const std::string& name) {
  static const std::vector<Case> cases = Cases();
  return tarsk_bench::FindCase(cases, name);
}

using tarsk_bench::Seconds;

int firstRuns = 3;

// The child's side: builds the network, prints the seconds of its first
// update.
int RunFirst(const std::string& name) {
  const Case* c = Find(name);
  if (c == nullptr) return 2;
  VRK_network net;
  c->build(net);
  net.SetDefaultBNAlgorithm(c->code);
  auto t0 = std::chrono::steady_clock::now();
  if (net.UpdateBeliefs() != 0) return 3;
  std::printf("%.9g\n", Seconds(t0));
  return 0;
}

bool RunChild(const std::string& name, double* seconds) {
  std::string out;
  if (!tarsk_bench::RunSelf({"--first", name}, &out)) return false;
  std::istringstream in(out);
  return static_cast<bool>(in >> *seconds);
}

void BM_First(benchmark::State& state, const Case* c) {
  std::vector<double> times;
  for (auto _ : state) {
    for (int run = 0; run < firstRuns; run++) {
      double seconds;
      if (!RunChild(c->name, &seconds)) {
        state.SkipWithError(("the first update failed for " + c->name).c_str());
        return;
      }
      times.push_back(seconds);
    }
    std::sort(times.begin(), times.end());
    state.SetIterationTime(times[times.size() / 2]);
  }
  if (times.empty()) return;
  state.counters["first_min_s"] = times.front();
  if (c->nodeSamples > 0) state.counters["ns_per_node_sample"] = times[times.size() / 2] * 1e9 / c->nodeSamples;
}

void BM_Warm(benchmark::State& state, const Case* c) {
  VRK_network net;
  c->build(net);
  net.SetDefaultBNAlgorithm(c->code);
  if (net.UpdateBeliefs() != 0) {
    state.SkipWithError(("the update failed for " + c->name).c_str());
    return;
  }
  double best = 1e30;
  for (auto _ : state) {
    net.InvalidateValues();
    auto t0 = std::chrono::steady_clock::now();
    int status = net.UpdateBeliefs();
    double seconds = Seconds(t0);
    best = std::min(best, seconds);
    state.SetIterationTime(seconds);
    if (status != 0) {
      state.SkipWithError(("the update failed for " + c->name).c_str());
      return;
    }
  }
  state.counters["warm_min_s"] = best;
  if (c->nodeSamples > 0) state.counters["ns_per_node_sample"] = best * 1e9 / c->nodeSamples;
}

void Register() {
  for (const char* name :
       {"decomposition_chain/100000", "decomposition_chain_evidence/100000", "default_factor60", "default_grid20",
        "adaptive_chain/5000", "adaptive_chain/20000", "adaptive_chain/100000", "weighting_chain/5000",
        "weighting_chain/20000", "weighting_chain/100000"}) {
    tarsk_bench::RegisterFirstAndWarm(name, BM_First, BM_Warm, Find(name));
  }
}

}  // namespace

// Own options (--first-runs=N and the child mode --first <case>), the rest to
// the benchmark library.
int main(int argc, char** argv) {
  return tarsk_bench::MainWithFirstCalls(
      argc, argv, {{"--first-runs=", [](const char* v) { firstRuns = std::max(1, std::atoi(v)); }}}, RunFirst,
      Register);
}
