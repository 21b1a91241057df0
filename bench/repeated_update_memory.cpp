// Whether the heap stays bounded over many updates of the same network: a
// program that keeps one network open for hours sets evidence, updates and
// clears evidence again and again, or solves the same influence diagram
// after every change, and must not hold a little more after each round.
//
// Every case runs 1,000 rounds first (caches, pools and first-use tables
// settle), then `rounds` more (the argument), reading the heap the C library
// hands out (malloc and operator new alike, mallinfo2) at the start and
// after every tenth of the rounds. Counters:
//   growth_B_per_round  (heap after the last round - heap after the warm-up)
//                       / rounds: 0 when memory is bounded
//   rising_tenths       tenths after which the heap held more than at every
//                       reading before: 10 is steady growth, a few are
//                       noise of the allocator
//   held_kB             heap held after the warm-up, for scale
//
// Cases:
//   diagram/0   an influence diagram (a chain of three decisions, each seeing
//               the chance node before it) solved by Cooper's algorithm, a
//               finding on the first chance node set and cleared in turn
//   diagram/1   the same solved by the best-policy algorithm
//   asia/<code> the chest-clinic network updated by each exact algorithm
//               (0 clustering, 2 polytree, 10 the clique engine, 11 and 12
//               relevance decompositions; for the polytree the arc smoke ->
//               bronc is taken away, which leaves no loop): each round sets a finding on one
//               node and another on the next (in turn over the nodes),
//               updates, then clears one finding, updates, and clears all;
//               the third argument 1 makes lung the one target (the update
//               then leaves out what lung's answer does not rest on)
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"

namespace {

long long HeapInUse() {
  struct mallinfo2 info = mallinfo2();
  return static_cast<long long>(info.uordblks + info.hblkhd);
}

// X1 -> D1 -> X2 -> D2 -> X3 -> D3, each Xi also a parent of X(i+1), and a
// utility on the last chance node and every decision.
void BuildDiagram(VRK_network& net) {
  const int k = 3;
  std::vector<int> decisions;
  int x = net.AddNode(VRK_nodeDef::kCpt, "X1");
  net.GetNode(x)->GetDefinition()->SetDefinition(std::vector<double>{0.3, 0.7});
  for (int i = 1; i <= k; i++) {
    int d = net.AddNode(VRK_nodeDef::kDecision, ("D" + std::to_string(i)).c_str());
    net.AddArc(x, d);
    decisions.push_back(d);
    int next = net.AddNode(VRK_nodeDef::kCpt, ("X" + std::to_string(i + 1)).c_str());
    net.AddArc(x, next);
    net.AddArc(d, next);
    net.GetNode(next)->GetDefinition()->SetDefinition(std::vector<double>{0.8, 0.2, 0.6, 0.4, 0.2, 0.8, 0.4, 0.6});
    x = next;
  }
  int u = net.AddNode(VRK_nodeDef::kUtility, "U");
  for (int d : decisions) net.AddArc(d, u);
  net.AddArc(x, u);
  std::vector<double> table(static_cast<size_t>(1) << (k + 1));
  for (size_t cell = 0; cell < table.size(); cell++) table[cell] = static_cast<double>((cell * 7) % 11);
  net.GetNode(u)->GetDefinition()->SetDefinition(table);
}

struct Round {
  VRK_network net;
  std::vector<int> nodes;
  bool diagram = false;
  long long count = 0;

  // One round; false when an update failed.
  bool Run() {
    bool ok = true;
    if (diagram) {
      VRK_nodeVal* first = net.GetNode(nodes[0])->GetValue();
      if (count % 2 == 0) first->SetEvidence(static_cast<int>(count / 2 % 2));
      ok = net.UpdateBeliefs() == 0;
      if (count % 2 == 1) first->ClearEvidence();
    } else {
      int n = static_cast<int>(nodes.size());
      int a = nodes[static_cast<size_t>(count % n)], b = nodes[static_cast<size_t>((count + 1) % n)];
      net.GetNode(a)->GetValue()->SetEvidence(0);
      net.GetNode(b)->GetValue()->SetEvidence(1);
      ok = net.UpdateBeliefs() == 0;
      net.GetNode(a)->GetValue()->ClearEvidence();
      ok = ok && net.UpdateBeliefs() == 0;
      net.ClearAllEvidence();
    }
    count++;
    return ok;
  }
};

void Measure(benchmark::State& state, Round& round) {
  const long long rounds = state.range(1);
  for (auto _ : state) {
    for (int i = 0; i < 1000; i++)
      if (!round.Run()) {
        state.SkipWithError(round.net.GetLogger()->GetLastErrorMessage());
        return;
      }
    long long start = HeapInUse(), highest = start;
    int rising = 0;
    for (int tenth = 0; tenth < 10; tenth++) {
      for (long long i = 0; i < rounds / 10; i++) round.Run();
      long long now = HeapInUse();
      if (now > highest) {
        rising++;
        highest = now;
      }
    }
    long long end = HeapInUse();
    state.counters["growth_B_per_round"] = static_cast<double>(end - start) / static_cast<double>(rounds);
    state.counters["rising_tenths"] = rising;
    state.counters["held_kB"] = static_cast<double>(start) / 1024.0;
  }
}

void BM_Diagram(benchmark::State& state) {
  Round round;
  BuildDiagram(round.net);
  round.net.SetDefaultIDAlgorithm(static_cast<unsigned>(state.range(0)));
  round.nodes.push_back(round.net.FindNode("X1"));
  round.diagram = true;
  Measure(state, round);
}
BENCHMARK(BM_Diagram)->ArgsProduct({{0, 1}, {100000}})->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Asia(benchmark::State& state) {
  Round round;
  if (round.net.ReadFile((std::string(TARSK_BENCH_DATA) + "/asia.xvrk").c_str()) != 0) {
    state.SkipWithError("asia.xvrk not read");
    return;
  }
  round.net.SetDefaultBNAlgorithm(static_cast<unsigned>(state.range(0)));
  // The polytree algorithm needs a singly connected network: without the
  // arc smoke -> bronc the one loop of the network is open.
  if (state.range(0) == 2) round.net.RemoveArc(round.net.FindNode("smoke"), round.net.FindNode("bronc"));
  for (int h = round.net.GetFirstNode(); h >= 0; h = round.net.GetNextNode(h)) round.nodes.push_back(h);
  if (state.range(2) != 0) round.net.SetTarget(round.net.FindNode("lung"), true);
  Measure(state, round);
}
BENCHMARK(BM_Asia)->ArgsProduct({{0, 2, 10, 11, 12}, {100000}, {0, 1}})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
