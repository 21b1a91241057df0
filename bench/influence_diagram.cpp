// Cooper's influence-diagram solver on a chain of k binary decisions, k = 2
// to 8: X1 is a fair coin; decision Di observes Xi; X(i+1) follows Xi and
// Di (it keeps Xi's outcome with chance 0.8, or 0.6 after the second
// choice); the utility U depends on every decision and on Xk. Given the
// later observations the utility does not depend on X1 .. X(k-1), but each
// Xi tells Di what its choice does to X(i+1), which the utility depends on
// through Xk: every Xi and Di is a scenario node, and a solve evaluates
// 2^(2k) complete scenarios, with one run of the exact Bayesian-network
// algorithm for each configuration but Dk's (the utility is read from its
// table, and Dk acts on nothing else), and one marginal run per
// configuration before each Xi.
//
// Counters of BM_CooperChain:
//   scenarios       runs with every scenario node but Dk instantiated
//   us_per_scenario solve time / scenarios
//   first_scenario_B heap bytes the first complete scenario leaves for the
//                   rest of the solve (the working structures the first
//                   update of the working copy makes once, a few hundred
//                   bytes whatever k)
//   growth_B        heap bytes the solver keeps per scenario after the
//                   first, during the enumeration (goal: 0; the value tables
//                   are sized before it starts). Over repeated solves the
//                   heap stays bounded: bench_repeated_update_memory
//
// BM_BestPolicyRefusal/n: the best-policy algorithm asked to solve a chain
// of n chance nodes, a finding on the first, whose last is the unobserved
// parent of the decision: the update is refused. With relevance reasoning on
// the network holds every finding its evidence implies, and the check of the
// decision's parents reads them there instead of copying the network to
// derive them (time per refused update).
//
// BM_CooperWideChain/k: Cooper's solver on a chain of k decisions of six
// choices each (each decision knows the one before it) and one utility
// over all of them: 6^k complete scenarios, one cell each of the utility's
// table and of the last decision's policy (time per solve, and per cell of
// that table: the goal is a cost that grows with the table, not with its
// square).
//
// BM_DecisionOrder/kind/n: the decision order of n decisions (kind 0) in a
// chain where each decision Di has a root parent Ri and causes Xi, which is
// seen before D(i+1); (kind 1) of one decision with n root parents; (kind
// 2) of one decision whose n parents form a chain. Every decision's parents
// are ordered by ancestry, then identifier; the cost should grow with the
// nodes and arcs (time per order).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench_support.h"
#include "decision/cooper_solver.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"

namespace {

void AddArcOrDie(VRK_network& net, int parent, int child) {
  if (net.AddArc(parent, child) != 0) std::abort();
}

// The chain of k decisions; the handles of the decisions.
std::vector<int> BuildChain(VRK_network& net, int k) {
  std::vector<int> decisions;
  int x = net.AddNode(VRK_nodeDef::kCpt, "X1");
  net.GetNode(x)->GetDefinition()->SetDefinition(std::vector<double>{0.5, 0.5});
  for (int i = 1; i <= k; i++) {
    int d = net.AddNode(VRK_nodeDef::kDecision, ("D" + std::to_string(i)).c_str());
    AddArcOrDie(net, x, d);
    decisions.push_back(d);
    if (i == k) break;
    int next = net.AddNode(VRK_nodeDef::kCpt, ("X" + std::to_string(i + 1)).c_str());
    AddArcOrDie(net, x, next);
    AddArcOrDie(net, d, next);
    // Order (X, D, next).
    net.GetNode(next)->GetDefinition()->SetDefinition(
        std::vector<double>{0.8, 0.2, 0.6, 0.4, 0.2, 0.8, 0.4, 0.6});
    x = next;
  }
  int u = net.AddNode(VRK_nodeDef::kUtility, "U");
  for (int d : decisions) AddArcOrDie(net, d, u);
  AddArcOrDie(net, x, u);
  // A reward for matching the last observation with the last decision and
  // a small cost for every first choice.
  std::vector<double> table(static_cast<size_t>(1) << (k + 1));
  for (size_t cell = 0; cell < table.size(); cell++) {
    int xk = static_cast<int>(cell & 1), dk = static_cast<int>((cell >> 1) & 1);
    double value = xk == dk ? 10.0 : 0.0;
    for (int i = 0; i < k; i++)
      if (((cell >> (i + 1)) & 1) == 0) value -= 1.0;
    table[cell] = value;
  }
  net.GetNode(u)->GetDefinition()->SetDefinition(table);
  return decisions;
}

// Watches the heap at the first, the second and the last complete scenario.
class HeapWatcher : public VRK_CooperSolver {
 public:
  void OnBeforeEvaluation(bool marginalOnly) override {
    if (marginalOnly) return;
    long long now = tarsk_bench::liveBytes.load();
    if (scenarios == 0) first = now;
    if (scenarios == 1) second = now;
    last = now;
    scenarios++;
  }
  long long scenarios = 0, first = 0, second = 0, last = 0;
};

void BM_CooperChain(benchmark::State& state) {
  int k = static_cast<int>(state.range(0));
  VRK_network net;
  BuildChain(net, k);
  // The first solve adds the arcs of the assumed order, which stay.
  if (net.UpdateBeliefs() != 0) state.SkipWithError("the solve failed");
  HeapWatcher watcher;
  net.ResetValuesForSolving();
  watcher.Solve(net);
  for (auto _ : state) {
    int status = net.UpdateBeliefs();
    benchmark::DoNotOptimize(status);
  }
  double scenarios = static_cast<double>(watcher.scenarios);
  state.counters["scenarios"] = scenarios;
  state.counters["us_per_scenario"] =
      benchmark::Counter(scenarios * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["first_scenario_B"] = scenarios > 1 ? static_cast<double>(watcher.second - watcher.first) : 0;
  state.counters["growth_B"] = scenarios > 2 ? static_cast<double>(watcher.last - watcher.second) / (scenarios - 2) : 0;
}

void BM_BestPolicyRefusal(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  VRK_network net;
  int previous = -1;
  for (int i = 0; i < n; i++) {
    int x = net.AddNode(VRK_nodeDef::kCpt, ("X" + std::to_string(i)).c_str());
    if (previous >= 0) {
      AddArcOrDie(net, previous, x);
      net.GetNode(x)->GetDefinition()->SetDefinition(std::vector<double>{0.9, 0.1, 0.2, 0.8});
    }
    previous = x;
  }
  int d = net.AddNode(VRK_nodeDef::kDecision, "D");
  AddArcOrDie(net, previous, d);
  int u = net.AddNode(VRK_nodeDef::kUtility, "U");
  AddArcOrDie(net, previous, u);
  AddArcOrDie(net, d, u);
  net.GetNode(u)->GetDefinition()->SetDefinition(std::vector<double>{10, 0, 0, 10});
  net.SetAutoUpdate(false);
  net.GetNode(net.FindNode("X0"))->GetValue()->SetEvidence(0);
  net.SetDefaultIDAlgorithm(1);
  for (auto _ : state) {
    int status = net.UpdateBeliefs();
    if (status != -2) state.SkipWithError("the update was not refused");
    net.GetLogger()->Flush();
  }
}

void BM_CooperWideChain(benchmark::State& state) {
  int k = static_cast<int>(state.range(0));
  VRK_network net;
  net.SetAutoUpdate(false);
  std::vector<int> decisions;
  for (int i = 0; i < k; i++) {
    int d = net.AddNode(VRK_nodeDef::kDecision, ("D" + std::to_string(i + 1)).c_str());
    net.GetNode(d)->GetDefinition()->SetNumberOfOutcomes(6);
    if (!decisions.empty()) AddArcOrDie(net, decisions.back(), d);
    decisions.push_back(d);
  }
  int u = net.AddNode(VRK_nodeDef::kUtility, "U");
  for (int d : decisions) AddArcOrDie(net, d, u);
  // A utility that no two configurations share, largest at one of them.
  std::vector<double> table;
  for (size_t cell = 0, n = static_cast<size_t>(std::pow(6.0, k)); cell < n; cell++)
    table.push_back(static_cast<double>((cell * 7919) % 1000003));
  if (net.GetNode(u)->GetDefinition()->SetDefinition(table) != 0) state.SkipWithError("the utility table was refused");
  for (auto _ : state) {
    int status = net.UpdateBeliefs();
    if (status != 0) state.SkipWithError("the solve failed");
  }
  state.counters["cells"] = static_cast<double>(table.size());
  state.counters["ns_per_cell"] =
      benchmark::Counter(static_cast<double>(table.size()) * 1e-9,
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_DecisionOrder(benchmark::State& state) {
  int kind = static_cast<int>(state.range(0)), n = static_cast<int>(state.range(1));
  VRK_network net;
  net.SetAutoUpdate(false);
  std::vector<int> roots;
  for (int i = 0; i < n; i++) roots.push_back(net.AddNode(VRK_nodeDef::kCpt, ("R" + std::to_string(i)).c_str()));
  int last = kind == 0 ? -1 : net.AddNode(VRK_nodeDef::kDecision, "D");
  for (int i = 0; i < n; i++) {
    if (kind == 0) {
      int d = net.AddNode(VRK_nodeDef::kDecision, ("D" + std::to_string(i)).c_str());
      AddArcOrDie(net, roots[static_cast<size_t>(i)], d);
      if (last >= 0) AddArcOrDie(net, last, d);
      last = net.AddNode(VRK_nodeDef::kCpt, ("X" + std::to_string(i)).c_str());
      AddArcOrDie(net, d, last);
    } else {
      if (kind == 2 && i > 0) AddArcOrDie(net, roots[static_cast<size_t>(i - 1)], roots[static_cast<size_t>(i)]);
      AddArcOrDie(net, roots[static_cast<size_t>(i)], last);
    }
  }
  net.GetPartialOrder();
  VRK_intArray order;
  for (auto _ : state) {
    net.GetDecisionOrder(order);
    benchmark::DoNotOptimize(order.GetSize());
  }
}

}  // namespace

BENCHMARK(BM_CooperWideChain)->DenseRange(4, 8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecisionOrder)
    ->ArgsProduct({{0, 1, 2}, {2000, 8000, 32000}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CooperChain)->DenseRange(2, 8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BestPolicyRefusal)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
