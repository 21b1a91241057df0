// Loopy belief propagation (algorithm code 9) beside the exact update (code
// 0) on reference networks of growing size with their evidence set "a":
// alarm (37 nodes), pathfinder (109), munin1 (186, whose exact trees are
// large), diabetes (413). Before it passes messages, loopy propagation makes
// sure the evidence of each piece is possible (the messages of a loop can
// settle on beliefs that impossible evidence has none of); that check must
// cost little beside the messages themselves.
//
// BM_Update/<network>/code<c> times whole updates without targets, each from
// values made invalid. BM_Check/<network> times the check of the pieces
// alone (the relevant sub-networks built as loopy propagation builds them,
// and VRK_checkPieceEvidence on each piece of more than one node); its
// counters, taken outside the timing:
//   pieces      pieces of more than one node
//   by_search   pieces the search over the zeros of the tables settles
//   by_tree     pieces left to the exact junction tree
//
// Measured (processor time, medians of five repetitions, pinned to one
// core of a shared 8-core machine at a load of 15 to 20, two rounds; before:
// every piece that the tables alone did not show possible was checked by
// its junction tree):
//   munin1    check 9.1-10.8 ms before, 0.17 ms after (settled by the
//             search); loopy update 10.4-13.8 ms before, 0.85-0.91 ms after;
//             exact update 8.1-13.7 ms
//   diabetes  check 5.1-5.2 ms before, 3.3 ms after; loopy update 89-104 ms
//             before, 67-82 ms after; exact 10.0-12.4 ms. Most of the rest
//             was not the messages: each update made the samplers'
//             importance tables and arrays, the size of all the tables,
//             which message passing never reads, and the allocator handed
//             them back and faulted them in again every time. Made no
//             more: 45.8 -> 6.5 ms per loopy update (exact 9.5-9.8 ms),
//             measured side by side under the same load
//   pathfinder check 0.25-0.33 ms before, 0.19 ms after; alarm 0.003 ms
//             both (its loopy updates vary too much between runs to compare)
// The search's default budget is sixteen readings of every table of the
// piece; on these networks with their evidence it has needed at most two,
// with no dead end: munin1 1.5, diabetes 2.0, pathfinder 0.4 readings.
//
// The networks are read from the folder named by TARSK_NETWORKS, by default
// ../shared/networks beside the project; a network that cannot be read is
// skipped with a message.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "inference/piece_evidence.h"
#include "inference/piece_possibility.h"
#include "inference/subnet.h"
#include "inference/subnet_builder.h"
#include "network/network.h"
#include "shared_networks.h"

namespace {

const char* const kNetworks[] = {"alarm", "pathfinder", "munin1", "diabetes"};

VRK_network* Load(const std::string& name) {
  static std::map<std::string, std::unique_ptr<VRK_network>> cache;
  auto found = cache.find(name);
  if (found != cache.end()) return found->second.get();
  std::unique_ptr<VRK_network> net(new VRK_network());
  const std::string stem = tarsk_bench::NetworkFolder() + "/" + name;
  if (net->ReadFile((stem + ".xvrk").c_str()) != 0 ||
      !tarsk_bench::ReadEvidence(*net, stem + ".evidence-a.txt"))
    net.reset();
  return (cache[name] = std::move(net)).get();
}

void BM_Update(benchmark::State& state, std::string name, int code) {
  VRK_network* net = Load(name);
  if (net == nullptr) {
    state.SkipWithError(("the network could not be read: " + name).c_str());
    return;
  }
  net->SetDefaultBNAlgorithm(code);
  for (auto _ : state) {
    net->InvalidateValues();
    if (net->UpdateBeliefs() != 0) {
      state.SkipWithError("update failed");
      break;
    }
  }
}

void BM_Check(benchmark::State& state, std::string name) {
  VRK_network* net = Load(name);
  if (net == nullptr) {
    state.SkipWithError(("the network could not be read: " + name).c_str());
    return;
  }
  const int mode = VRK_subnetBuilder::kAbsorbRoots | VRK_subnetBuilder::kImpliedEvidence;
  for (auto _ : state) {
    VRK_subnetList* list = net->BuildRelevantSubnets(mode);
    for (int i = 0; list != nullptr && i < list->GetSize(); i++)
      if ((*list)[i]->GetSize() > 1 && VRK_checkPieceEvidence((*list)[i], 0, nullptr) == VRK_pieceEvidence::kUnchecked) {
        state.SkipWithError("a piece could not be checked");
        break;
      }
    DeleteSubnetList(&list);
  }
  // Which way the pieces were settled, outside the timing.
  int pieces = 0, bySearch = 0;
  VRK_subnetList* list = net->BuildRelevantSubnets(mode);
  for (int i = 0; list != nullptr && i < list->GetSize(); i++) {
    if ((*list)[i]->GetSize() < 2) continue;
    pieces++;
    if (VRK_searchPieceEvidence((*list)[i]) != VRK_pieceEvidence::kUnchecked) bySearch++;
  }
  DeleteSubnetList(&list);
  state.counters["pieces"] = pieces;
  state.counters["by_search"] = bySearch;
  state.counters["by_tree"] = pieces - bySearch;
}

void Register() {
  for (const char* name : kNetworks) {
    for (int code : {0, 9})
      benchmark::RegisterBenchmark(("BM_Update/" + std::string(name) + "/code" + std::to_string(code)).c_str(),
                                   BM_Update, std::string(name), code)
          ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_Check/" + std::string(name)).c_str(), BM_Check, std::string(name))
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Register();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
