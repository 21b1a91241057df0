// The memory check of exact updating against what an update really takes:
// the estimate the check makes before any table is allocated
// (VRK_jointree::EstimateMemory, the largest of the network's trees) beside
// the growth of the peak resident memory of a new process over one update
// (algorithm code 0, one thread).
//
// Each measurement runs in a process of its own (this program run again with
// --measure), which reads or generates the network, notes its resident
// memory, clears its peak (/proc/self/clear_refs), updates, and reads the
// peak again (VmHWM). The estimate is made afterwards, from the same trees.
//
// Networks: the reference networks from the folder named by the environment
// variable TARSK_NETWORKS (by default ../shared/networks beside the project),
// with no evidence and with the evidence set "a" of each; and generated ones
// whose trees are large (see generated_networks.h), updated without a
// clique-weight limit. Counters:
//   estimate_mb  the check's estimate
//   peak_mb      growth of the peak resident memory over the update
//   ratio        peak / estimate (goal: between 1/1.5 and 1.5 where the
//                estimate is 1 MB or more; below that the allocator's own
//                pages, some 0.2 MB, dominate)
//   weight       clique table entries of the trees (rebuilt ones included)
//   seconds      the update's time
// --benchmark_filter=Generated runs the generated networks alone.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "definitions/node_val.h"
#include "foundation/user_properties.h"
#include "inference/clustering.h"
#include "inference/jointree.h"
#include "inference/subnet.h"
#include "inference/subnet_jointree_adapter.h"
#include "network/network.h"
#include "network/node.h"

#include "generated_networks.h"
#include "child_run.h"
#include "shared_networks.h"

namespace {

using tarsk_bench::NetworkFolder;
using tarsk_bench::ReadEvidence;

// A "Name:  1234 kB" line of /proc/self/status, in bytes.
long long StatusBytes(const char* name) {
  std::ifstream in("/proc/self/status");
  std::string line;
  size_t n = std::strlen(name);
  while (std::getline(in, line))
    if (line.compare(0, n, name) == 0 && line.size() > n && line[n] == ':')
      return std::atoll(line.c_str() + n + 1) * 1024;
  return -1;
}

bool ResetPeak() {
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
  out.flush();
  return static_cast<bool>(out);
}


// The largest estimate among the trees of the update (they run one after
// another, each giving its tables back), and their weight.
void Estimate(VRK_network& net, int64_t* bytes, int64_t* weight) {
  *bytes = 0;
  *weight = 0;
  VRK_subnetList* list = nullptr;
  TryBuildRelevantSubnets(&list, &net, 7);
  for (int i = 0; list != nullptr && i < list->GetSize(); i++) {
    VRK_subnet* subnet = (*list)[i];
    if (subnet->GetSize() < 2) continue;
    VRK_subnetJointreeAdapter adapter(subnet, nullptr);
    std::unique_ptr<VRK_jointree> tree = TriangulateSubnet(adapter);
    if (!tree) continue;
    tree->BuildCliques();
    *bytes = std::max(*bytes, tree->EstimateMemory().Bytes());
    *weight += tree->GetTotalWeight();
  }
  DeleteSubnetList(&list);
}

bool MakeNetwork(VRK_network& net, const std::string& name, bool evidence) {
  if (name == "factor60") {
    tarsk_bench::MakeFactorNetwork(net, 60, 195, 60, 6);
  } else if (name == "grid20") {
    tarsk_bench::MakeFactorGrid(net, 20);
  } else if (name == "grid16") {
    tarsk_bench::MakeFactorGrid(net, 16);
  } else if (name == "chain100k") {
    tarsk_bench::MakeChain(net, 100000, evidence ? 10 : 0);
  } else {
    std::string base = NetworkFolder() + "/" + name;
    if (net.ReadFile((base + ".xvrk").c_str()) != 0) return false;
    if (evidence && !ReadEvidence(net, base + ".evidence-a.txt")) return false;
    return true;
  }
  // The generated trees are above the default limit; here they run whole.
  net.GetUserProperties().AddProperty("VRK_CLUSTERING_INITIAL_THRESHOLD", "-1");
  return true;
}

// The child's side: prints "estimate peak weight seconds".
int Measure(const std::string& name, bool evidence) {
  VRK_network net;
  if (!MakeNetwork(net, name, evidence)) return 2;
  long long before = StatusBytes("VmRSS");
  if (before < 0 || !ResetPeak()) return 4;
  auto t0 = std::chrono::steady_clock::now();
  if (net.UpdateBeliefs() != 0) return 3;
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  long long peak = StatusBytes("VmHWM") - before;
  int64_t bytes, weight;
  Estimate(net, &bytes, &weight);
  std::printf("%lld %lld %lld %.6f\n", static_cast<long long>(bytes), peak, static_cast<long long>(weight), seconds);
  return 0;
}

bool RunChild(const std::string& name, bool evidence, std::string* line) {
  return tarsk_bench::RunSelf({"--measure", name, evidence ? "1" : "0"}, line);
}

void BM_Estimate(benchmark::State& state, const std::string& name, bool evidence) {
  double estimate = 0, peak = 0, weight = 0, seconds = 0;
  for (auto _ : state) {
    std::string line;
    if (!RunChild(name, evidence, &line)) {
      state.SkipWithError(("the measuring process failed for " + name + " (networks from " + NetworkFolder() +
                           ")").c_str());
      return;
    }
    std::istringstream in(line);
    in >> estimate >> peak >> weight >> seconds;
    state.SetIterationTime(seconds);
  }
  state.counters["estimate_mb"] = estimate / (1 << 20);
  state.counters["peak_mb"] = peak / (1 << 20);
  state.counters["ratio"] = estimate > 0 ? peak / estimate : 0;
  state.counters["weight"] = weight;
  state.counters["seconds"] = seconds;
}

const char* kReference[] = {"asia",     "cancer",   "earthquake", "sachs",  "survey", "alarm",
                            "barley",   "child",    "insurance",  "mildew", "water",  "hailfinder",
                            "hepar2",   "win95pts", "pathfinder", "andes",  "diabetes", "pigs",
                            "link",     "munin",    "munin1",     "munin2", "munin3",   "munin4"};

void Register() {
  for (const char* name : kReference)
    for (bool evidence : {false, true})
      benchmark::RegisterBenchmark((std::string("BM_Estimate/") + name + (evidence ? "/evidence" : "/none")).c_str(),
                                   [name, evidence](benchmark::State& s) { BM_Estimate(s, name, evidence); })
          ->UseManualTime()
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
  // The factors of the grids and the factor network are observed children;
  // the chain is updated with and without every tenth node observed.
  const std::pair<const char*, bool> generated[] = {
      {"grid16", true}, {"factor60", true}, {"grid20", true}, {"chain100k", false}, {"chain100k", true}};
  for (const auto& g : generated) {
    std::string label = std::string("BM_Estimate/Generated/") + g.first +
                        (std::strcmp(g.first, "chain100k") == 0 ? (g.second ? "/evidence" : "/none") : "");
    const char* name = g.first;
    bool evidence = g.second;
    benchmark::RegisterBenchmark(label.c_str(), [name, evidence](benchmark::State& s) { BM_Estimate(s, name, evidence); })
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--measure") == 0)
    return Measure(argv[2], std::strcmp(argv[3], "1") == 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Register();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
