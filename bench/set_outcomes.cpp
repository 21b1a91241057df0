// Replacing a node's whole outcome list in one call, as Network.setOutcomes
// does (ChangeOrderOfOutcomesWithAddAndRemove: new identifiers and, for each,
// the old outcome it continues or -1 for a new one). The cost must grow with
// the number of outcomes, not with its square: a list of a million outcomes
// is read from a file in seconds and must be set as fast.
//
// Cases, each on a CPT node of two outcomes (state0, state1) or of `size`
// outcomes (s0, s1, ...):
//   grow          two outcomes become `size`: the first two kept, the rest new
//   fresh         two outcomes become `size` new ones (every old one goes)
//   reverse       `size` outcomes kept in reverse order, renamed
//   shrink        `size` outcomes, every other one dropped
//   grow_child    grow, on a node with a child of two outcomes (the child's
//                 table gains a row per new outcome)
//   grow_parent   grow, on a node with a parent of two outcomes (its table
//                 has two rows)
//   grow_observed grow, on a node observed at its first outcome (kept)
//   grow_likelihoods
//                 grow, on a node with likelihoods: the edits go one by one
//                 (the likelihoods follow each), so this case costs the
//                 square of the outcomes
//
// BM_First/<case> times the call as the first in a fresh process (the
// program runs itself with --first); BM_Warm/<case> repeats it here on a
// node built afresh each time. The size is the number of outcomes
// (--size=N, 20,000 by default).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "child_run.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/id_array.h"
#include "foundation/int_array.h"
#include "foundation/string_array.h"
#include "network/network.h"
#include "network/node.h"
#include "seconds.h"

namespace {

int size = 20000;

struct Case {
  std::string name;
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const char* name : {"grow", "fresh", "reverse", "shrink", "grow_child", "grow_parent", "grow_observed",
                           "grow_likelihoods"})
    cases.push_back({name});
  return cases;
}

const std::vector<Case>& AllCases() {
  static const std::vector<Case> cases = Cases();
  return cases;
}

const Case* Find(const std::string& name) { return tarsk_bench::FindCase(AllCases(), name); }

// The node the case edits, in a network of its own, and the identifiers and
// map of the call.
struct Work {
  VRK_network net;
  int node = -1;
  VRK_stringArray ids;
  VRK_intArray map;
};

bool Prepare(const Case& c, Work& w) {
  const bool large = c.name == "reverse" || c.name == "shrink";
  w.node = w.net.AddNode(VRK_nodeDef::kCpt, "big");
  if (large) {
    VRK_idArray ids;
    for (int i = 0; i < size; i++) ids.Add(("s" + std::to_string(i)).c_str());
    if (w.net.GetNode(w.node)->GetDefinition()->SetNumberOfOutcomes(ids) != 0) return false;
  }
  if (c.name == "grow_child") {
    int child = w.net.AddNode(VRK_nodeDef::kCpt, "child");
    if (w.net.AddArc(w.node, child) != 0) return false;
  }
  if (c.name == "grow_parent") {
    int parent = w.net.AddNode(VRK_nodeDef::kCpt, "parent");
    if (w.net.AddArc(parent, w.node) != 0) return false;
  }
  if (c.name == "grow_observed" && w.net.GetNode(w.node)->GetValue()->SetEvidence(0) != 0) return false;
  if (c.name == "grow_likelihoods" && w.net.GetNode(w.node)->GetValue()->SetVirtualEvidence({0.3, 0.6}) != 0)
    return false;
  if (c.name == "reverse") {
    for (int i = 0; i < size; i++) {
      w.ids.Add(("r" + std::to_string(i)).c_str());
      w.map.Add(size - 1 - i);
    }
  } else if (c.name == "shrink") {
    for (int i = 0; i < size; i += 2) {
      w.ids.Add(("s" + std::to_string(i)).c_str());
      w.map.Add(i);
    }
  } else {
    const bool fresh = c.name == "fresh";
    for (int i = 0; i < size; i++) {
      w.ids.Add(("n" + std::to_string(i)).c_str());
      w.map.Add(!fresh && i < 2 ? i : -1);
    }
  }
  return true;
}

// The call; false when it failed or left another count of outcomes.
bool Run(Work& w, double& seconds) {
  VRK_nodeDef* def = w.net.GetNode(w.node)->GetDefinition();
  auto t0 = std::chrono::steady_clock::now();
  int status = def->ChangeOrderOfOutcomesWithAddAndRemove(w.ids, w.map);
  seconds = tarsk_bench::Seconds(t0);
  return status == 0 && def->GetNumberOfOutcomes() == w.ids.GetSize();
}

int RunFirst(const std::string& name) {
  const Case* c = Find(name);
  if (c == nullptr) return 2;
  Work w;
  if (!Prepare(*c, w)) return 3;
  double seconds = 0;
  if (!Run(w, seconds)) return 4;
  std::printf("%.9g\n", seconds);
  return 0;
}

void BM_First(benchmark::State& state, const Case* c) {
  tarsk_bench::TimeFirstCalls(state, c->name, {"--size=" + std::to_string(size)});
  state.counters["outcomes"] = size;
}

void BM_Warm(benchmark::State& state, const Case* c) {
  {
    // Once untimed, so that the timed calls find the allocator warm.
    Work w;
    double seconds = 0;
    if (!Prepare(*c, w) || !Run(w, seconds)) {
      state.SkipWithError(("the case failed: " + c->name).c_str());
      return;
    }
  }
  for (auto _ : state) {
    Work w;
    double seconds = 0;
    if (!Prepare(*c, w) || !Run(w, seconds)) {
      state.SkipWithError(("the case failed: " + c->name).c_str());
      break;
    }
    state.SetIterationTime(seconds);
  }
  state.counters["outcomes"] = size;
}

void Register() { tarsk_bench::RegisterEveryCase(AllCases(), BM_First, BM_Warm); }

}  // namespace

// Own options (--size=N and the child mode --first <case>), the rest to the
// benchmark library.
int main(int argc, char** argv) {
  return tarsk_bench::MainWithFirstCalls(
      argc, argv, {{"--size=", [](const char* v) { size = std::max(4, std::atoi(v)); }}}, RunFirst, Register);
}
