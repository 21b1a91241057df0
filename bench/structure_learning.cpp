// Structure learning on published samples: Bayesian search (one restart) and
// PC on the 10,000-record alarm sample, and on the largest sample of each
// network of the minobs-anc collection, each with the structural Hamming
// distance of its result from the standard network (both turned into
// patterns first: a missing or extra edge counts 1, an edge of another
// orientation 1; "skeleton" counts only the missing and extra edges).
// "first_call_s" is the first learn of the program on that data, before the
// timed warm loop.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "learning/data/data_file.h"
#include "learning/data/dataset.h"
#include "learning/structure/bayesian_search.h"
#include "learning/structure/pattern.h"
#include "learning/structure/pc.h"
#include "learning/structure/pc_orientation.h"
#include "foundation/logger.h"
#include "network/network.h"
#include "network/node.h"

#include "seconds.h"

namespace {

const std::string kShared = std::string(TARSK_BENCH_DATA) + "/../../../shared";

struct Problem {
  VRK_dataset data;
  VRK_pattern truth;  // the standard network's pattern over the data's columns
  bool ok = false;
};

// A DAG (marks 2/0) into its pattern: the skeleton with the v-structures as
// arcs, the rest oriented by propagation.
VRK_pattern PatternOfDag(const VRK_pattern& dag) {
  int n = dag.GetSize();
  VRK_pattern p;
  p.SetSize(n);
  for (int a = 0; a < n; a++)
    for (int b = 0; b < n; b++)
      if (dag.GetEdge(a, b) == 2) p.SetEdge(a, b, 1), p.SetEdge(b, a, 1);
  for (int c = 0; c < n; c++)
    for (int a = 0; a < n; a++)
      for (int b = a + 1; b < n; b++)
        if (dag.GetEdge(a, c) == 2 && dag.GetEdge(b, c) == 2 && !dag.Adjacent(a, b)) {
          p.SetEdge(a, c, 2), p.SetEdge(c, a, 0);
          p.SetEdge(b, c, 2), p.SetEdge(c, b, 0);
        }
  PcPropagate(p, nullptr);
  return p;
}

// Pairs adjacent in one and not in the other.
int SkeletonDistance(const VRK_pattern& x, const VRK_pattern& y) {
  int n = x.GetSize(), d = 0;
  for (int a = 0; a < n; a++)
    for (int b = a + 1; b < n; b++) d += x.Adjacent(a, b) != y.Adjacent(a, b);
  return d;
}

int Distance(const VRK_pattern& x, const VRK_pattern& y) {
  int n = x.GetSize(), d = 0;
  auto kind = [](const VRK_pattern& p, int a, int b) {
    int ab = p.GetEdge(a, b), ba = p.GetEdge(b, a);
    if (ab == 0 && ba == 0) return 0;
    if (ab == 2 && ba == 0) return 1;
    if (ba == 2 && ab == 0) return 2;
    return 3;  // undirected or two-way
  };
  for (int a = 0; a < n; a++)
    for (int b = a + 1; b < n; b++) d += kind(x, a, b) != kind(y, a, b);
  return d;
}

// The arcs of a network whose nodes are the data's columns in order.
VRK_pattern DagOfLearned(const VRK_network& net, int n) {
  VRK_pattern p;
  p.SetSize(n);
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    const VRK_intArray& parents = net.GetNode(h)->Parents();
    for (int k = 0; k < parents.GetSize(); k++) p.SetEdge(parents[k], h, 2);
  }
  return p;
}

const Problem& Load(const std::string& csv, const std::string& network) {
  static std::map<std::string, std::unique_ptr<Problem>> cache;
  std::unique_ptr<Problem>& slot = cache[csv];
  if (slot) return *slot;
  slot.reset(new Problem());
  Problem& problem = *slot;
  std::string error;
  VRK_datasetParseParams params;
  if (problem.data.ReadFile((kShared + "/data/" + csv).c_str(), &params, &error) != 0) return problem;
  VRK_network truth;
  if (truth.ReadFile((kShared + "/networks/" + network + ".xvrk").c_str()) != 0) return problem;
  int n = problem.data.GetNumberOfVariables();
  std::vector<int> column(static_cast<size_t>(truth.GetSlotCount()), -1);
  for (int v = 0; v < n; v++) {
    int h = truth.FindNode(problem.data.GetVariableId(v).c_str());
    if (h < 0) return problem;
    column[h] = v;
  }
  VRK_pattern dag;
  dag.SetSize(n);
  for (int h = truth.GetFirstNode(); h >= 0; h = truth.GetNextNode(h)) {
    const VRK_intArray& parents = truth.GetNode(h)->Parents();
    for (int k = 0; k < parents.GetSize(); k++) dag.SetEdge(column[parents[k]], column[h], 2);
  }
  problem.truth = PatternOfDag(dag);
  problem.ok = true;
  return problem;
}

using tarsk_bench::Seconds;

// A learner answers the pattern of its result, or false with its refusal.
using Learner = std::function<bool(const VRK_dataset&, VRK_pattern&, std::string&)>;

void Run(benchmark::State& state, const std::string& csv, const std::string& network, const Learner& learner) {
  const Problem& problem = Load(csv, network);
  if (!problem.ok) return state.SkipWithError(("cannot read " + csv + " or " + network).c_str());
  int distance = -1, skeleton = -1;
  std::string refusal;
  auto learn = [&] {
    VRK_pattern learned;
    if (!learner(problem.data, learned, refusal)) return false;
    distance = Distance(learned, problem.truth);
    skeleton = SkeletonDistance(learned, problem.truth);
    return true;
  };
  auto start = std::chrono::steady_clock::now();
  // A refusal (barley's samples hold a constant column) is reported.
  if (!learn()) return state.SkipWithError(("refused: " + refusal).c_str());
  state.counters["first_call_s"] = Seconds(start);
  for (auto _ : state) learn();
  state.counters["distance"] = distance;
  state.counters["skeleton"] = skeleton;
}

bool BayesianSearchWith(int priorSampleSize, const VRK_dataset& data, VRK_pattern& learned, std::string& refusal) {
  VRK_bayesianSearch bs;
  bs.priorSampleSize = priorSampleSize;
  bs.iterationCount = 1;
  bs.randSeed = 1;
  bs.layout = false;
  VRK_network net;
  if (bs.Learn(data, net, nullptr, nullptr, nullptr, nullptr, nullptr) != 0) {
    refusal = net.GetLogger()->GetLastErrorMessage();
    return false;
  }
  learned = PatternOfDag(DagOfLearned(net, data.GetNumberOfVariables()));
  return true;
}

// The learner's defaults (equivalent sample size 50), and an equivalent
// sample size of 1, which adds far fewer arcs.
bool BayesianSearchOneRestart(const VRK_dataset& data, VRK_pattern& learned, std::string& refusal) {
  return BayesianSearchWith(VRK_bayesianSearch().priorSampleSize, data, learned, refusal);
}
bool BayesianSearchEss1(const VRK_dataset& data, VRK_pattern& learned, std::string& refusal) {
  return BayesianSearchWith(1, data, learned, refusal);
}

bool PcDefault(const VRK_dataset& data, VRK_pattern& learned, std::string& refusal) {
  return VRK_pc::Learn(VRK_pc(), data, learned, nullptr, &refusal) == 0;
}

// The alarm sample first (the goal: each learner under 0.2 s; published
// anchors at 10,000 records: hill climbing 0.42 s at distance 24, PC-stable
// 0.46 s at distance 14), then the largest sample of each network.
const std::vector<std::pair<std::string, std::string>> kSamples = {
    {"agrum/alarm.csv", "alarm"},
    {"minobs-anc/alarm_4000_1.csv", "alarm"},
    {"minobs-anc/asia_1000_1.csv", "asia"},
    {"minobs-anc/barley_8000_1.csv", "barley"},
    {"minobs-anc/cancer_1000_1.csv", "cancer"},
    {"minobs-anc/child_2000_1.csv", "child"},
    {"minobs-anc/earthquake_1000_1.csv", "earthquake"},
    {"minobs-anc/insurance_2000_1.csv", "insurance"},
    {"minobs-anc/mildew_8000_1.csv", "mildew"},
};

int Register() {
  for (const auto& sample : kSamples) {
    benchmark::RegisterBenchmark(("BayesianSearch/" + sample.first).c_str(), Run, sample.first, sample.second,
                                 Learner(BayesianSearchOneRestart))
        ->Unit(benchmark::kMillisecond);
    if (sample.first.find("alarm") != std::string::npos)
      benchmark::RegisterBenchmark(("BayesianSearchEss1/" + sample.first).c_str(), Run, sample.first, sample.second,
                                   Learner(BayesianSearchEss1))
          ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("PC/" + sample.first).c_str(), Run, sample.first, sample.second,
                                 Learner(PcDefault))
        ->Unit(benchmark::kMillisecond);
  }
  return 0;
}
const int kRegistered = Register();

}  // namespace

BENCHMARK_MAIN();
