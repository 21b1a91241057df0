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
// and VRK_checkPieceEvidence on each); its counters:
//   pieces      pieces of more than one node
//   by_search   pieces whose evidence a configuration of positive
//               probability showed possible, or the propagation of the
//               tables' zeros showed impossible
//   by_tree     pieces left to the exact junction tree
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
  int pieces = 0, bySearch = 0;
  for (auto _ : state) {
    VRK_subnetList* list =
        net->BuildRelevantSubnets(VRK_subnetBuilder::kAbsorbRoots | VRK_subnetBuilder::kImpliedEvidence);
    pieces = bySearch = 0;
    for (int i = 0; list != nullptr && i < list->GetSize(); i++) {
      VRK_subnet* piece = (*list)[i];
      if (piece->GetSize() < 2) continue;
      pieces++;
      if (VRK_checkPieceEvidence(piece, 0, nullptr) == VRK_pieceEvidence::kUnchecked) {
        state.SkipWithError("a piece could not be checked");
        break;
      }
      if (VRK_searchPieceEvidence(piece) != VRK_pieceEvidence::kUnchecked) bySearch++;
    }
    DeleteSubnetList(&list);
  }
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
