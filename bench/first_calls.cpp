// The first call of a process beside the same call in a warm loop, for calls
// whose cost grows with their input: each case is built untimed, then one
// call is timed. BM_First/<case> runs it as the only call of a fresh process
// (this program again, with --first <case>: nothing before it has touched
// the allocator, the caches or the library's lazily built tables), and
// BM_Warm/<case> in this process, after one untimed call of the same case.
// Both give the wall time of the call as the benchmark's time and its
// processor time as cpu_ms.
//
// The cases, two sizes each:
//   implied_outcome/m   setEvidence(P, 0) where P's finding implies one of
//                       its child's m outcomes
//   implied_update/m    an update after that finding, relevance off
//   decision_order/n    GetDecisionOrder on a chain of n decisions, each with
//                       a root parent and a chance child that the next
//                       decision sees
//   loopy/<network>     an update by loopy propagation (code 9) of a shared
//                       reference network with its evidence set "a"
//   cooper/k            Cooper's solve of k decisions of 6 choices in a
//                       chain, one utility over all of them (6^k cells)
//   pc_limit/n          PC with a 1 s limit on n independent binary columns
//                       of 30 records
//   tan/n               TAN (class c0) on n such columns, no limit
//   pattern_empty/n     Pattern.makeNetwork of a pattern of n variables and
//                       no edge
//   voi_nodes/n         every node of a chain of n added to a
//                       value-of-information request, then removed
//   barren/n            an update whose only target has n binary children,
//                       one observed, the rest barren
// A warm repeat of an update starts from values made invalid; the other
// cases are built again for each warm call.
//
// Calls that allocate and free large blocks on every run have two warm
// figures: glibc may hand such blocks back to the system after each run and
// fault them in again on the next, or keep them once its heap has grown.
// Loopy propagation made the samplers' importance arrays, of the size of
// all the tables, on every update (diabetes: 80-130 ms an update, about 10
// ms with the blocks kept); it makes them no more (6.5 ms warm, 17 ms as a
// process's first call). Which figure a warm loop meets depends on what the
// process did before; MALLOC_TRIM_THRESHOLD_ and MALLOC_MMAP_THRESHOLD_
// raised give the second. Filter one case per process
// (--benchmark_filter=BM_Warm/<case>/) to compare warm figures.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "decision/value_of_info.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/int_array.h"
#include "learning/data/dataset.h"
#include "learning/structure/pattern.h"
#include "learning/structure/pc.h"
#include "learning/structure/tan.h"
#include "network/network.h"
#include "network/node.h"

#include "child_run.h"
#include "seconds.h"
#include "shared_networks.h"

namespace {

// What a case works on; each case uses the parts it needs.
struct Work {
  VRK_network net;
  VRK_dataset data;
  VRK_pattern pattern;
  std::vector<int> nodes;
};

struct Case {
  std::string name;
  std::function<bool(Work&)> prepare;  // untimed; false when the case cannot be built
  std::function<bool(Work&)> call;     // the timed call; false when it failed
  bool repeatOnSameWork;               // a warm repeat invalidates and calls again
};

std::string Id(const char* prefix, int i) { return prefix + std::to_string(i); }

bool Arc(VRK_network& net, int from, int to) { return net.AddArc(from, to) == 0; }

bool ImpliedOutcome(Work& w, int m) {
  int p = w.net.AddNode(VRK_nodeDef::kCpt, "P");
  int c = w.net.AddNode(VRK_nodeDef::kCpt, "C");
  if (p < 0 || c < 0 || w.net.GetNode(c)->GetDefinition()->SetNumberOfOutcomes(m) != 0 || !Arc(w.net, p, c))
    return false;
  std::vector<double> table(2 * static_cast<size_t>(m), 0.0);
  table[static_cast<size_t>(m) - 1] = 1.0;
  table[static_cast<size_t>(m)] = 1.0;
  w.nodes = {p};
  return w.net.GetNode(c)->GetDefinition()->SetDefinition(table) == 0;
}

// The same with relevance off and the finding set, for the update.
bool ImpliedOutcomeObserved(Work& w, int m) {
  if (!ImpliedOutcome(w, m)) return false;
  w.net.SetRelevanceOn(false);
  return w.net.GetNode(w.nodes[0])->GetValue()->SetEvidence(0) == 0;
}

bool DecisionChain(Work& w, int n) {
  w.net.SetAutoUpdate(false);
  int last = -1;
  for (int i = 0; i < n; i++) {
    int root = w.net.AddNode(VRK_nodeDef::kCpt, Id("R", i).c_str());
    int d = w.net.AddNode(VRK_nodeDef::kDecision, Id("D", i).c_str());
    if (!Arc(w.net, root, d) || (last >= 0 && !Arc(w.net, last, d))) return false;
    last = w.net.AddNode(VRK_nodeDef::kCpt, Id("X", i).c_str());
    if (!Arc(w.net, d, last)) return false;
  }
  return true;
}

bool SharedNetwork(Work& w, const std::string& name, int code) {
  const std::string stem = tarsk_bench::NetworkFolder() + "/" + name;
  if (w.net.ReadFile((stem + ".xvrk").c_str()) != 0 || !tarsk_bench::ReadEvidence(w.net, stem + ".evidence-a.txt"))
    return false;
  w.net.SetDefaultBNAlgorithm(code);
  return true;
}

bool CooperChain(Work& w, int k) {
  w.net.SetAutoUpdate(false);
  std::vector<int> decisions;
  for (int i = 0; i < k; i++) {
    int d = w.net.AddNode(VRK_nodeDef::kDecision, Id("D", i + 1).c_str());
    if (d < 0 || w.net.GetNode(d)->GetDefinition()->SetNumberOfOutcomes(6) != 0) return false;
    if (!decisions.empty() && !Arc(w.net, decisions.back(), d)) return false;
    decisions.push_back(d);
  }
  int u = w.net.AddNode(VRK_nodeDef::kUtility, "U");
  for (int d : decisions)
    if (!Arc(w.net, d, u)) return false;
  // A utility that no two configurations share.
  std::vector<double> table;
  for (size_t cell = 0, n = static_cast<size_t>(std::pow(6.0, k)); cell < n; cell++)
    table.push_back(static_cast<double>((cell * 7919) % 1000003));
  return w.net.GetNode(u)->GetDefinition()->SetDefinition(table) == 0;
}

// n binary columns of 30 records, every cell an independent fair coin.
bool CoinColumns(Work& w, int n) {
  for (int c = 0; c < n; c++) w.data.AddIntVariable(Id("c", c));
  w.data.SetNumberOfRecords(30);
  std::mt19937 rng(static_cast<unsigned>(n));
  for (int c = 0; c < n; c++)
    for (int r = 0; r < 30; r++) w.data.SetInt(c, r, static_cast<int>(rng() % 2));
  return true;
}

bool EmptyPattern(Work& w, int n) {
  CoinColumns(w, n);
  w.pattern.SetSize(n);
  return true;
}

// A decision D, a utility U(D, X0) and a chain X0 .. X(n-1).
bool VoiChain(Work& w, int n) {
  int d = w.net.AddNode(VRK_nodeDef::kDecision, "D");
  int u = w.net.AddNode(VRK_nodeDef::kUtility, "U");
  for (int i = 0; i < n; i++) {
    w.nodes.push_back(w.net.AddNode(VRK_nodeDef::kCpt, Id("X", i).c_str()));
    if (i > 0 && !Arc(w.net, w.nodes[i - 1], w.nodes[i])) return false;
  }
  return Arc(w.net, d, u) && Arc(w.net, w.nodes[0], u);
}

bool BarrenChildren(Work& w, int n) {
  int hub = w.net.AddNode(VRK_nodeDef::kCpt, "H");
  std::vector<int> children;
  for (int i = 0; i < n; i++) {
    int child = w.net.AddNode(VRK_nodeDef::kCpt, Id("C", i).c_str());
    if (!Arc(w.net, hub, child) ||
        w.net.GetNode(child)->GetDefinition()->SetDefinition(std::vector<double>{0.7, 0.3, 0.2, 0.8}) != 0)
      return false;
    children.push_back(child);
  }
  w.net.SetTarget(hub, true);
  return w.net.GetNode(children[static_cast<size_t>(n / 2)])->GetValue()->SetEvidence(0) == 0;
}

bool Update(Work& w) { return w.net.UpdateBeliefs() == 0; }

std::vector<Case> Cases() {
  std::vector<Case> cases;
  auto sized = [&cases](const char* name, std::vector<int> sizes, bool (*prepare)(Work&, int),
                        std::function<bool(Work&)> call, bool repeat) {
    for (int n : sizes)
      cases.push_back({std::string(name) + "/" + std::to_string(n), [prepare, n](Work& w) { return prepare(w, n); },
                       call, repeat});
  };
  sized("implied_outcome", {2500, 20000}, ImpliedOutcome,
        [](Work& w) { return w.net.GetNode(w.nodes[0])->GetValue()->SetEvidence(0) == 0; }, false);
  sized("implied_update", {2500, 20000}, ImpliedOutcomeObserved, Update, true);
  sized("decision_order", {4000, 8000}, DecisionChain, [](Work& w) {
    VRK_intArray order;
    return w.net.GetDecisionOrder(order) == 0 && order.GetSize() > 0;
  }, false);
  for (const char* name : {"munin1", "diabetes"})
    cases.push_back({std::string("loopy/") + name, [name](Work& w) { return SharedNetwork(w, name, 9); }, Update, true});
  sized("cooper", {7, 8}, CooperChain, Update, true);
  sized("pc_limit", {1000, 2000}, CoinColumns, [](Work& w) {
    VRK_pc pc;
    pc.maxSearchTime = 1;
    VRK_pattern pattern;
    return VRK_pc::Learn(pc, w.data, pattern, nullptr, nullptr) == 0;
  }, true);
  sized("tan", {500, 1000}, CoinColumns, [](Work& w) {
    VRK_tan tan;
    tan.classVariableId = "c0";
    tan.randSeed = 1;
    VRK_network net;
    return tan.Learn(w.data, net, nullptr, nullptr) == 0;
  }, true);
  sized("pattern_empty", {1000, 10000}, EmptyPattern, [](Work& w) {
    VRK_network net;
    return w.pattern.MakeNetwork(w.data, net);
  }, true);
  sized("voi_nodes", {4000, 8000}, VoiChain, [](Work& w) {
    VRK_valueOfInfo request(&w.net);
    for (int h : w.nodes)
      if (request.AddNode(h) != 0) return false;
    for (size_t i = w.nodes.size(); i-- > 0;)
      if (request.RemoveNode(w.nodes[i]) != 0) return false;
    return true;
  }, true);
  sized("barren", {16000, 32000}, BarrenChildren, Update, true);
  return cases;
}

const std::vector<Case>& AllCases() {
  static const std::vector<Case> cases = Cases();
  return cases;
}

// The wall and processor seconds of one call; false when it failed.
bool TimeCall(const Case& c, Work& w, double& seconds, double& cpu) {
  auto t0 = std::chrono::steady_clock::now();
  double cpu0 = tarsk_bench::CpuSeconds();
  bool ok = c.call(w);
  seconds = tarsk_bench::Seconds(t0);
  cpu = tarsk_bench::CpuSeconds() - cpu0;
  return ok;
}

// The child's side: builds the case, times its call, prints "wall cpu".
int RunFirst(const std::string& name) {
  const Case* c = tarsk_bench::FindCase(AllCases(), name);
  if (c == nullptr) return 2;
  std::unique_ptr<Work> w(new Work());
  if (!c->prepare(*w)) return 3;
  double seconds = 0, cpu = 0;
  if (!TimeCall(*c, *w, seconds, cpu)) return 4;
  std::printf("%.9g %.9g\n", seconds, cpu);
  return 0;
}

void BM_First(benchmark::State& state, const Case* c) { tarsk_bench::TimeFirstCalls(state, c->name, {}); }

void BM_Warm(benchmark::State& state, const Case* c) {
  std::unique_ptr<Work> w(new Work());
  double seconds = 0, cpu = 0, cpuSum = 0;
  if (!c->prepare(*w) || !TimeCall(*c, *w, seconds, cpu)) {
    state.SkipWithError(("the case failed: " + c->name).c_str());
    return;
  }
  for (auto _ : state) {
    if (c->repeatOnSameWork) {
      w->net.InvalidateValues();
    } else {
      w.reset(new Work());
      if (!c->prepare(*w)) {
        state.SkipWithError(("the case could not be built: " + c->name).c_str());
        break;
      }
    }
    if (!TimeCall(*c, *w, seconds, cpu)) {
      state.SkipWithError(("the case failed: " + c->name).c_str());
      break;
    }
    state.SetIterationTime(seconds);
    cpuSum += cpu;
  }
  state.counters["cpu_ms"] = benchmark::Counter(cpuSum * 1e3, benchmark::Counter::kAvgIterations);
}

void Register() { tarsk_bench::RegisterEveryCase(AllCases(), BM_First, BM_Warm); }

}  // namespace

int main(int argc, char** argv) { return tarsk_bench::MainWithFirstCalls(argc, argv, {}, RunFirst, Register); }
