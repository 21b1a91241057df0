// The annealed explanation of every node without evidence (AnnealedMPE) on
// reference networks with their evidence set "a", under the default tuning
// and a fixed seed. Each node step of the search is one belief update of a
// copy of the network with one target; a temperature step sweeps every node
// searched, and so does each sweep of the final climb. alarm (37 nodes, 33
// searched), pathfinder (109 nodes, 94 searched; there the climb improves on
// the annealing's best) and andes (223 nodes, 201 searched). Under loopy
// propagation (insurance, alarm, hailfinder and andes), whose beliefs can favour a
// state the rest rules out, each move is checked by one more update of
// every node.
//
// BM_First/<network> times the search in a fresh process (the program runs
// itself with --first; reading the network is not timed); BM_Warm/<network>
// repeats it here. Counters: searched (nodes searched) and log10_score (the
// logarithm of the probability, given the evidence, of the configuration
// found: higher is better).
//
// The networks are read from the folder named by TARSK_NETWORKS, by default
// ../shared/networks beside the project; a network that cannot be read is
// skipped with a message.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "child_run.h"
#include "network/network.h"
#include "seconds.h"
#include "shared_networks.h"

namespace {

struct Case {
  std::string name;
  std::string stem;  // the network's file stem
  int code;          // the belief update that steers the search
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {{"alarm", "alarm", 0},
                                          {"pathfinder", "pathfinder", 0},
                                          {"andes", "andes", 0},
                                          {"insurance_loopy", "insurance", 9},
                                          {"alarm_loopy", "alarm", 9},
                                          {"hailfinder_loopy", "hailfinder", 9},
                                          {"andes_loopy", "andes", 9}};
  return cases;
}

bool Prepare(const Case& c, VRK_network& net) {
  const std::string stem = tarsk_bench::NetworkFolder() + "/" + c.stem;
  if (net.ReadFile((stem + ".xvrk").c_str()) != 0 || !tarsk_bench::ReadEvidence(net, stem + ".evidence-a.txt"))
    return false;
  net.SetDefaultBNAlgorithm(static_cast<unsigned>(c.code));
  return true;
}

struct Outcome {
  double seconds = 0;
  double score = 0;
  int searched = 0;
};

bool Search(VRK_network& net, Outcome& out) {
  std::vector<std::pair<int, int>> result;
  double probEvidence = 0;
  auto t0 = std::chrono::steady_clock::now();
  const int status = net.AnnealedMPE(result, &out.score, &probEvidence, 1, nullptr);
  out.seconds = tarsk_bench::Seconds(t0);
  out.searched = static_cast<int>(result.size());
  return status == 0 && out.score > 0;
}

void Report(benchmark::State& state, const Outcome& out) {
  state.counters["searched"] = out.searched;
  state.counters["log10_score"] = std::log10(out.score);
}

int RunFirst(const std::string& name) {
  const Case* c = tarsk_bench::FindCase(Cases(), name);
  if (c == nullptr) return 2;
  VRK_network net;
  if (!Prepare(*c, net)) return 3;
  Outcome out;
  if (!Search(net, out)) return 4;
  std::printf("%.9g %.17g %d\n", out.seconds, out.score, out.searched);
  return 0;
}

void BM_First(benchmark::State& state, const Case* c) {
  Outcome out;
  for (auto _ : state) {
    std::string text;
    if (!tarsk_bench::RunSelf({"--first", c->name}, &text) ||
        !(std::istringstream(text) >> out.seconds >> out.score >> out.searched)) {
      state.SkipWithError(("the network could not be read or searched: " + c->name).c_str());
      return;
    }
    state.SetIterationTime(out.seconds);
  }
  Report(state, out);
}

void BM_Warm(benchmark::State& state, const Case* c) {
  VRK_network net;
  if (!Prepare(*c, net)) {
    state.SkipWithError(("the network could not be read: " + c->name).c_str());
    return;
  }
  Outcome out;
  for (auto _ : state) {
    if (!Search(net, out)) {
      state.SkipWithError(("the search failed: " + c->name).c_str());
      break;
    }
    state.SetIterationTime(out.seconds);
  }
  Report(state, out);
}

void Register() {
  for (const Case& c : Cases()) tarsk_bench::RegisterFirstAndWarm(c.name, BM_First, BM_Warm, &c);
}

}  // namespace

// The child mode --first <network>; the rest to the benchmark library.
int main(int argc, char** argv) {
  return tarsk_bench::MainWithFirstCalls(argc, argv, {}, RunFirst, Register);
}
