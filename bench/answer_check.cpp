// What the last look at an update's answers costs (a value that is no finite
// number fails the update, VRK_network::RefuseNonFiniteAnswers): one pass
// over the entries of every valid value, beside the update it ends, on munin
// and link with their evidence set "a", one thread.
//
//   BM_FreshUpdate     an update from scratch (the values made invalid first)
//   BM_RepeatedUpdate  an update asked again with nothing changed, which the
//                      memo of the last exact answer gives at once: the
//                      cheapest update the look can end
//   BM_AnswerCheck     the look alone, after an update; its counter
//                      "entries" is the number of entries it reads
//
// Measured on the shared 8-core machine at a load of 21 to 24, pinned to one
// core (taskset -c 5), medians of five repetitions, processor time; before:
// the last landed state, built from the same source without BM_AnswerCheck,
// two rounds side by side:
//
//                      munin                       link
//   BM_AnswerCheck     0.014-0.020 ms (5,651       0.009-0.010 ms (1,833
//                      entries)                    entries)
//   BM_FreshUpdate     before 3.98-4.30 ms,        before 20.4-20.5 ms,
//                      after 4.10-4.20 ms          after 19.3-21.2 ms
//   BM_RepeatedUpdate  before 0.361-0.368 ms,      before 0.142-0.147 ms,
//                      after 0.384-0.400 ms        after 0.156 ms
//
// The look is 0.5% of a fresh update of munin and 0.05% of one of link,
// within the noise of the load; an update the memo answers, which costs
// little else, pays 0.02 ms more. Its time goes to reaching each value's
// table (a node's few entries lie apart in memory) and to settling the
// relevance reasoning before each validity is read.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"

#include "shared_networks.h"

namespace {

using tarsk_bench::NetworkFolder;
using tarsk_bench::ReadEvidence;

std::unique_ptr<VRK_network> Load(benchmark::State& state, const std::string& name) {
  std::unique_ptr<VRK_network> net(new VRK_network());
  const std::string base = NetworkFolder() + "/" + name;
  if (net->ReadFile((base + ".xvrk").c_str()) != 0 || !ReadEvidence(*net, base + ".evidence-a.txt") ||
      net->UpdateBeliefs() != 0) {
    state.SkipWithError(("cannot read or update " + name + " from " + NetworkFolder()).c_str());
    return nullptr;
  }
  return net;
}

void BM_FreshUpdate(benchmark::State& state, const std::string& name) {
  std::unique_ptr<VRK_network> net = Load(state, name);
  if (!net) return;
  for (auto _ : state) {
    net->InvalidateValues();
    if (net->UpdateBeliefs() != 0) state.SkipWithError("the update failed");
  }
}

void BM_RepeatedUpdate(benchmark::State& state, const std::string& name) {
  std::unique_ptr<VRK_network> net = Load(state, name);
  if (!net) return;
  for (auto _ : state)
    if (net->UpdateBeliefs() != 0) state.SkipWithError("the update failed");
}

void BM_AnswerCheck(benchmark::State& state, const std::string& name) {
  std::unique_ptr<VRK_network> net = Load(state, name);
  if (!net) return;
  for (auto _ : state)
    if (net->RefuseNonFiniteAnswers(false) != 0) state.SkipWithError("an answer is no finite number");
  double entries = 0;
  for (int h = net->GetFirstNode(); h >= 0; h = net->GetNextNode(h))
    if (net->GetNode(h)->GetValue()->IsValid()) entries += net->GetNode(h)->GetValue()->GetMatrix()->GetSize();
  state.counters["entries"] = entries;
}

void Register() {
  for (const char* name : {"munin", "link"}) {
    const std::string suffix = std::string("/") + name + "/evidence";
    benchmark::RegisterBenchmark(("BM_FreshUpdate" + suffix).c_str(),
                                 [name](benchmark::State& s) { BM_FreshUpdate(s, name); })
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark(("BM_RepeatedUpdate" + suffix).c_str(),
                                 [name](benchmark::State& s) { BM_RepeatedUpdate(s, name); })
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark(("BM_AnswerCheck" + suffix).c_str(),
                                 [name](benchmark::State& s) { BM_AnswerCheck(s, name); })
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime();
  }
}

// Registered before the benchmark library's main reads its options.
const bool kRegistered = (Register(), true);

}  // namespace

BENCHMARK_MAIN();
