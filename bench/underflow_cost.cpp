// What exact updating pays for products below the smallest normal double,
// beside the ordinary update of the same network.
//
// BM_Parity/<eps>/<update|probEvidence>: 30 layers of 8 binary nodes; node w
// of layer l has the parents w and w + 1 (mod 8) of layer l - 1 and the table
// (1 - eps, eps) where its parents' parity is even, (eps, 1 - eps) where it
// is odd; layer 0 holds uniform roots; the whole last layer is observed at
// outcome 1. P(e) = 8 eps and the smallest posterior is eps: with eps =
// 1e-30 or less the doubles' products underflow, yet nothing an answer
// needs lies below a double. eps = 1e-12 is the ordinary update.
// BM_Parity10: 30 layers of 10 with eps = 1e-40 and one finding (the first
// node of the last layer at outcome 1).
// BM_ParityLayers/<layers>/<eps>: the update of 30 or 45 layers of 8 at eps
// 1e-12 (ordinary) or 1e-200 (pays the extended range at both sizes).
//
// BM_Star/<outcome>: a root (0.5, 0.5) with 400 children (0.01, 0.99 |
// 0.001, 0.999), all observed at outcome 0 (P(e) about 1e-800, which the
// extended range must answer) or all at outcome 1 (the ordinary update).
//
// BM_OneTinyEntry/<network>/<entry>: link or munin with the second-largest
// entry of the last node's first row made 1e-40 or 1e-300 (the largest
// keeps the row's sum), "none" the network as read; without evidence.
//
// The doubles of every case but eps = 1e-12, outcome 1 and "none" underflow.
// The junction tree (the default algorithm) bounds what they lost
// (inference/underflow_ledger.h) and keeps its answer where every answer
// lies far above that bound; elsewhere the update is answered again in
// extended range (wide_propagation.h).
// Measured (processor time, one core of a shared 8-core machine, two rounds
// run in turn with the state before: every underflow paid the extended
// range; after: the bound decides):
//   parity 30 x 8     update                  probEvidence (before / after)
//     eps 1e-12       1.35-1.42 / 1.60-1.82 ms  0.90-0.93 / 0.91-1.08 ms
//     eps 1e-30       11.6-13.6 / 1.76-1.98 ms  6.7-8.7 / 0.95-1.07 ms
//     eps 1e-40       11.2-13.0 / 1.76-1.83 ms  8.2-9.1 / 0.94-0.97 ms
//     eps 1e-200      15.3-17.2 / 17.6-20.1 ms  8.4-10.4 / 1.24-1.29 ms
//   (eps 1e-200: the update still pays, and must: the doubles' answer, kept,
//   reads some posteriors of about 1e-199 as 0. Its top cliques hold entries
//   whose weight in the answers is near 1 beside others whose weight is near
//   P(e), 1e-200, and a table of doubles cannot hold both.)
//   Later, with the extended-range tables kept between updates and computed
//   eight entries at a time (AVX-512F), sums folded level by level and
//   repeated stretches of products gathered once, on a quiet machine, four
//   rounds run in turn with the state before: parity eps 1e-200 update
//   7.48-7.76 / 3.61-3.66 ms against eps 1e-12 1.39-1.42 / 1.40-1.48 ms;
//   of its 3.6 ms, about 1.5 is the extended-range pass and 2.1 the
//   doubles' update, which takes about 0.7 ms more than at eps 1e-12 (its
//   products fall below the normal doubles) before the pass is known to be
//   needed.
//   Later again, with the junction tree stopping at the first answer its
//   loss harms (about a quarter of the way through its distribution here):
//   the update's time over the ordinary update's, each pair measured in one
//   process, six processes run in turn with the state before, under the
//   machine's load of the day (ordinary update 2.1-2.6 ms): 30 layers
//   2.08-2.41 against 2.28-2.81 before, 45 layers 2.31-2.59 against
//   2.64-2.96. At a quiet hour, the least of 300 updates in a program of
//   its own: 30 layers 3.30-3.49 ms against 1.67-1.75 ms ordinary (2.0),
//   and 2.67-2.78 against 1.29-1.31 ms (2.1) with the C library told to
//   keep its heap between updates; of the latter, the doubles' stopped
//   run takes about 1.4 ms and the extended-range pass 1.3 ms.
//   parity 30 x 10, one finding: update 47-48 / 47-54 ms; probEvidence
//     1152-1240 / 61-64 ms
//   star, outcome 0   1.34-1.46 / 0.55 ms; outcome 1 0.27-0.32 / 0.30 ms
//     (its root's posterior, about 1e-400, is positive and must read the
//     smallest double: the doubles' 0 cannot stand, and the star pays; the
//     pass now builds its tree in time linear in the root's 400 leaves).
//     On the same core under a heavier load: parity eps 1e-30 18.6-21.9 /
//     2.48-2.69 ms against eps 1e-12 2.21-2.49 ms.
//   link and munin with one entry of 1e-40 or 1e-300 placed so: no
//   underflow, the ordinary update's time before and after (link 46-63 ms,
//   munin 35-40 ms).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"
#include "shared_networks.h"

namespace {

using tarsk_bench::NetworkFolder;

// Without relevance reasoning or per-arc checks while it is built.
void BuildQuietly(VRK_network& net, bool on) {
  net.SetReadFlags(on ? VRK_network::kReading | VRK_network::kNoCycleTest | VRK_network::kNoIdTest : 0);
  net.SetRelevanceOn(!on);
}

// The parity network of `width` nodes a layer; `observed` nodes of the last
// layer (from its first) observed at outcome 1.
void MakeParity(VRK_network& net, int layers, int width, double eps, int observed) {
  BuildQuietly(net, true);
  std::vector<int> above, here;
  for (int l = 0; l < layers; l++) {
    here.clear();
    for (int w = 0; w < width; w++) {
      const std::string id = "n" + std::to_string(l) + "_" + std::to_string(w);
      const int h = net.AddNode(18, id.c_str());
      net.GetNode(h)->GetDefinition()->SetNumberOfOutcomes(2);
      std::vector<double> table;
      if (l == 0) {
        table = {0.5, 0.5};
      } else {
        net.AddArc(above[static_cast<size_t>(w)], h);
        net.AddArc(above[static_cast<size_t>((w + 1) % width)], h);
        // Rows: parents (0, 0), (0, 1), (1, 0), (1, 1).
        table = {1 - eps, eps, eps, 1 - eps, eps, 1 - eps, 1 - eps, eps};
      }
      net.GetNode(h)->GetDefinition()->SetDefinition(table);
      here.push_back(h);
    }
    above = here;
  }
  for (int w = 0; w < observed; w++) net.GetNode(above[static_cast<size_t>(w)])->GetValue()->SetEvidence(1);
  BuildQuietly(net, false);
}

// Updates from scratch each iteration; the benchmark fails on a refusal.
void TimeUpdates(benchmark::State& state, VRK_network& net) {
  int status = 0;
  for (auto _ : state) {
    net.InvalidateValues();
    status = net.UpdateBeliefs();
    if (status != 0) break;
  }
  if (status != 0) state.SkipWithError(("update answered " + std::to_string(status)).c_str());
}

void TimeProbEvidence(benchmark::State& state, VRK_network& net) {
  int status = 0;
  double p = -1;
  for (auto _ : state) {
    status = net.ProbEvidence(&p, false);
    if (status != 0) break;
  }
  if (status != 0) state.SkipWithError(("probEvidence answered " + std::to_string(status)).c_str());
  state.counters["log10_pe"] = p > 0 ? std::log10(p) : 0;
}

const double kEps[] = {1e-12, 1e-30, 1e-40, 1e-200};

void BM_Parity(benchmark::State& state) {
  VRK_network net;
  MakeParity(net, 30, 8, kEps[state.range(0)], 8);
  if (state.range(1) == 0)
    TimeUpdates(state, net);
  else
    TimeProbEvidence(state, net);
}
BENCHMARK(BM_Parity)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->ArgNames({"eps", "probEvidence"})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// The paying parity update at two sizes beside the ordinary one: 30 or 45
// layers of 8, eps 1e-12 or 1e-200.
void BM_ParityLayers(benchmark::State& state) {
  VRK_network net;
  MakeParity(net, static_cast<int>(state.range(0)), 8, kEps[state.range(1)], 8);
  TimeUpdates(state, net);
}
BENCHMARK(BM_ParityLayers)
    ->ArgsProduct({{30, 45}, {0, 3}})
    ->ArgNames({"layers", "eps"})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

void BM_Parity10(benchmark::State& state) {
  VRK_network net;
  MakeParity(net, 30, 10, 1e-40, 1);
  if (state.range(0) == 0)
    TimeUpdates(state, net);
  else
    TimeProbEvidence(state, net);
}
BENCHMARK(BM_Parity10)->Arg(0)->Arg(1)->ArgName("probEvidence")->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// A root (0.5, 0.5) with 400 children (0.01, 0.99 | 0.001, 0.999), every
// child observed at `outcome`.
void MakeStar(VRK_network& net, int outcome) {
  BuildQuietly(net, true);
  const int root = net.AddNode(18, "r");
  net.GetNode(root)->GetDefinition()->SetNumberOfOutcomes(2);
  net.GetNode(root)->GetDefinition()->SetDefinition(std::vector<double>{0.5, 0.5});
  for (int i = 0; i < 400; i++) {
    const int h = net.AddNode(18, ("c" + std::to_string(i)).c_str());
    net.GetNode(h)->GetDefinition()->SetNumberOfOutcomes(2);
    net.AddArc(root, h);
    net.GetNode(h)->GetDefinition()->SetDefinition(std::vector<double>{0.01, 0.99, 0.001, 0.999});
    net.GetNode(h)->GetValue()->SetEvidence(outcome);
  }
  BuildQuietly(net, false);
}

void BM_Star(benchmark::State& state) {
  VRK_network net;
  MakeStar(net, static_cast<int>(state.range(0)));
  TimeUpdates(state, net);
}
BENCHMARK(BM_Star)->Arg(0)->Arg(1)->ArgName("outcome")->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The star and a chain under the polytree algorithm (code 2). The chain's
// third outcome has 1e-250 in every row, so its messages multiply 1e-250 by
// 1e-250 (which underflows) while every answer lies at 1e-250 or above:
// nothing an answer needs is lost. `tiny` 0 puts 1e-3 there instead, the
// ordinary update beside it.
void BM_PolytreeStar(benchmark::State& state) {
  VRK_network net;
  MakeStar(net, static_cast<int>(state.range(0)));
  net.SetDefaultBNAlgorithm(2);
  TimeUpdates(state, net);
}
BENCHMARK(BM_PolytreeStar)->Arg(0)->Arg(1)->ArgName("outcome")->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_PolytreeChain(benchmark::State& state) {
  const double rare = state.range(0) != 0 ? 1e-250 : 1e-3;
  VRK_network net;
  BuildQuietly(net, true);
  int previous = -1;
  for (int i = 0; i < 2000; i++) {
    const int h = net.AddNode(18, ("x" + std::to_string(i)).c_str());
    net.GetNode(h)->GetDefinition()->SetNumberOfOutcomes(3);
    std::vector<double> table;
    if (previous < 0) {
      table = {0.5, 0.5 - rare, rare};
    } else {
      net.AddArc(previous, h);
      table = {0.7, 0.3 - rare, rare, 0.2, 0.8 - rare, rare, 0.5, 0.5 - rare, rare};
    }
    net.GetNode(h)->GetDefinition()->SetDefinition(table);
    previous = h;
  }
  net.GetNode(previous)->GetValue()->SetEvidence(0);
  BuildQuietly(net, false);
  net.SetDefaultBNAlgorithm(2);
  TimeUpdates(state, net);
}
BENCHMARK(BM_PolytreeChain)->Arg(0)->Arg(1)->ArgName("tiny")->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_OneTinyEntry(benchmark::State& state, const std::string& name, double entry) {
  VRK_network net;
  if (net.ReadFile((NetworkFolder() + "/" + name + ".xvrk").c_str()) != 0) {
    state.SkipWithError(("cannot read " + name + " from " + NetworkFolder()).c_str());
    return;
  }
  if (entry > 0) {
    VRK_nodeDef* definition = net.GetNode(net.GetLastNode())->GetDefinition();
    const VRK_matrix* table = definition->GetDefinitionMatrix();
    std::vector<double> items;
    for (int k = 0; k < table->GetSize(); k++) items.push_back(table->GetItems()[k]);
    const int n = definition->GetNumberOfOutcomes();
    int largest = 0;
    for (int k = 1; k < n; k++)
      if (items[static_cast<size_t>(k)] > items[static_cast<size_t>(largest)]) largest = k;
    int second = largest == 0 ? 1 : 0;
    for (int k = 0; k < n; k++)
      if (k != largest && items[static_cast<size_t>(k)] > items[static_cast<size_t>(second)]) second = k;
    items[static_cast<size_t>(largest)] += items[static_cast<size_t>(second)] - entry;
    items[static_cast<size_t>(second)] = entry;
    if (definition->SetDefinition(items) != 0) {
      state.SkipWithError(("cannot place the entry in " + name).c_str());
      return;
    }
  }
  TimeUpdates(state, net);
}

void Register() {
  for (const char* name : {"link", "munin"})
    for (double entry : {0.0, 1e-40, 1e-300}) {
      const std::string label = entry == 0 ? "none" : entry == 1e-40 ? "1e-40" : "1e-300";
      benchmark::RegisterBenchmark(("BM_OneTinyEntry/" + std::string(name) + "/" + label).c_str(),
                                   [name, entry](benchmark::State& s) { BM_OneTinyEntry(s, name, entry); })
          ->Unit(benchmark::kMillisecond)
          ->MeasureProcessCPUTime();
    }
}

}  // namespace

int main(int argc, char** argv) {
  Register();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
