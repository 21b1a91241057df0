// Both influence-diagram solvers on a diagram whose one decision sits
// beside a long chain: D of two choices, a chain X1 -> ... -> XN of binary
// chance nodes with XN observed, and U(D, XN). The only scenario node is D,
// so a solve should cost about what a belief update of the chain costs,
// whatever N: a cost that grows with the square of the chain is a fault.
//
// BM_ChainUpdate/N          one belief update of the chain alone (no
//                           decision, no utility): the yardstick
// BM_CooperBesideChain/N    Cooper's solver, the evidence possible
// BM_BestPolicyBesideChain/N the best-policy solver, the evidence possible
// BM_RefusedBesideChain/N/a the solver a (0 Cooper's, 1 best policy) with
//                           the evidence made impossible (a likelihood of
//                           (0, 1) on X1, whose table gives it outcome 0
//                           surely): the refusal comes before the costly
//                           work and costs no more than one pass over the
//                           network
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"

namespace {

void AddArcOrDie(VRK_network& net, int parent, int child) {
  if (net.AddArc(parent, child) != 0) std::abort();
}

// The chain (and, with `diagram`, the decision and the utility), XN
// observed in outcome 1. X1 has outcome 0 surely when `certainRoot`.
void Build(VRK_network& net, int n, bool diagram, bool certainRoot) {
  net.SetAutoUpdate(false);
  int previous = -1;
  for (int i = 1; i <= n; i++) {
    int x = net.AddNode(VRK_nodeDef::kCpt, ("X" + std::to_string(i)).c_str());
    if (previous >= 0) {
      AddArcOrDie(net, previous, x);
      net.GetNode(x)->GetDefinition()->SetDefinition(std::vector<double>{0.9, 0.1, 0.2, 0.8});
    } else {
      net.GetNode(x)->GetDefinition()->SetDefinition(
          certainRoot ? std::vector<double>{1, 0} : std::vector<double>{0.5, 0.5});
    }
    previous = x;
  }
  if (net.GetNode(previous)->GetValue()->SetEvidence(1) != 0) std::abort();
  if (!diagram) return;
  int d = net.AddNode(VRK_nodeDef::kDecision, "D");
  int u = net.AddNode(VRK_nodeDef::kUtility, "U");
  AddArcOrDie(net, d, u);
  AddArcOrDie(net, previous, u);
  net.GetNode(u)->GetDefinition()->SetDefinition(std::vector<double>{10, 0, 0, 10});
}

void BM_ChainUpdate(benchmark::State& state) {
  VRK_network net;
  Build(net, static_cast<int>(state.range(0)), false, false);
  for (auto _ : state) {
    net.InvalidateValues();
    if (net.UpdateBeliefs() != 0) state.SkipWithError("the update failed");
  }
}

void Solve(benchmark::State& state, int algorithm) {
  VRK_network net;
  Build(net, static_cast<int>(state.range(0)), true, false);
  net.SetDefaultIDAlgorithm(algorithm);
  for (auto _ : state) {
    net.InvalidateValues();
    if (net.UpdateBeliefs() != 0) state.SkipWithError("the solve failed");
  }
}

void BM_CooperBesideChain(benchmark::State& state) { Solve(state, 0); }
void BM_BestPolicyBesideChain(benchmark::State& state) { Solve(state, 1); }

void BM_RefusedBesideChain(benchmark::State& state) {
  VRK_network net;
  Build(net, static_cast<int>(state.range(0)), true, true);
  net.SetDefaultIDAlgorithm(static_cast<int>(state.range(1)));
  if (net.GetNode(net.FindNode("X1"))->GetValue()->SetVirtualEvidence(std::vector<double>{0, 1}) != 0)
    state.SkipWithError("the likelihoods were refused");
  for (auto _ : state) {
    net.InvalidateValues();
    if (net.UpdateBeliefs() != -43) state.SkipWithError("the solve was not refused -43");
    net.GetLogger()->Flush();
  }
}

}  // namespace

BENCHMARK(BM_ChainUpdate)->Arg(4000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CooperBesideChain)->Arg(4000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BestPolicyBesideChain)->Arg(4000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefusedBesideChain)->ArgsProduct({{4000, 8000, 16000}, {0, 1}})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
