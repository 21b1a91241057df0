// Cost of computing the tables of the canonical and qualitative definitions
// from their parameters, and of fitting noisy-MAX parameters to a table when
// a node's type changes: a small family, and a large table (binary parents,
// four outcomes) where the fit's bound on the cells its trials expand ends
// the search. The large fit is also timed as the first call of a fresh
// process (BM_First/NoisyMaxFitOfALargeTable/<parents>: this program again
// with --first-fit <parents>).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "definitions/demorgan.h"
#include "definitions/noisy_adder.h"
#include "definitions/noisy_max.h"
#include "foundation/double_array.h"
#include "foundation/rand_gen.h"
#include "network/network.h"
#include "network/node.h"

#include "child_run.h"
#include "seconds.h"

namespace {

// A node of the type with n parents of the same outcome count; the
// parameters are random.
int BuildFamily(VRK_network& net, int type, int parentType, int n, int outcomes) {
  VRK_randGen gen(7);
  int x = net.AddNode(type, "x");
  if (type != VRK_nodeDef::kDemorgan)
    net.GetNode(x)->GetDefinition()->SetNumberOfOutcomes(outcomes);
  for (int i = 0; i < n; i++) {
    int p = net.AddNode(parentType, ("p" + std::to_string(i)).c_str());
    if (parentType != VRK_nodeDef::kDemorgan)
      net.GetNode(p)->GetDefinition()->SetNumberOfOutcomes(outcomes);
    net.AddArc(p, x);
  }
  if (type != VRK_nodeDef::kDemorgan) net.GetNode(x)->GetDefinition()->Randomize(gen);
  return x;
}

void Expand(benchmark::State& state, int type, int parentType) {
  VRK_network net;
  int n = static_cast<int>(state.range(0));
  int x = BuildFamily(net, type, parentType, n, 3);
  VRK_lazyDef* def = static_cast<VRK_lazyDef*>(net.GetNode(x)->GetDefinition());
  for (auto _ : state) {
    def->InvalidateCpt();
    benchmark::DoNotOptimize(def->GetExpandedDefinition());
  }
  state.SetItemsProcessed(state.iterations() * def->GetCpt().GetSize());
}

void BM_NoisyMaxExpansion(benchmark::State& state) {
  Expand(state, VRK_nodeDef::kNoisyMax, VRK_nodeDef::kCpt);
}
BENCHMARK(BM_NoisyMaxExpansion)->Arg(4)->Arg(8)->Arg(12)->Unit(benchmark::kMicrosecond);

void BM_NoisyAdderExpansion(benchmark::State& state) {
  Expand(state, VRK_nodeDef::kNoisyAdder, VRK_nodeDef::kCpt);
}
BENCHMARK(BM_NoisyAdderExpansion)->Arg(4)->Arg(8)->Arg(12)->Unit(benchmark::kMicrosecond);

void BM_DeMorganExpansion(benchmark::State& state) {
  Expand(state, VRK_nodeDef::kDemorgan, VRK_nodeDef::kDemorgan);
}
BENCHMARK(BM_DeMorganExpansion)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);

// A random CPT over n three-outcome parents becomes a noisy-MAX.
void BM_NoisyMaxFitToATable(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    VRK_network net;
    int x = BuildFamily(net, VRK_nodeDef::kCpt, VRK_nodeDef::kCpt, n, 3);
    state.ResumeTiming();
    net.GetNode(x)->ChangeType(VRK_nodeDef::kNoisyMax);
  }
}
BENCHMARK(BM_NoisyMaxFitToATable)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// A chance node of four outcomes with n binary parents and a random table.
int BuildLargeTable(VRK_network& net, int n) {
  VRK_randGen gen(11);
  int x = net.AddNode(VRK_nodeDef::kCpt, "x");
  net.GetNode(x)->GetDefinition()->SetNumberOfOutcomes(4);
  for (int i = 0; i < n; i++) net.AddArc(net.AddNode(VRK_nodeDef::kCpt, ("p" + std::to_string(i)).c_str()), x);
  net.GetNode(x)->GetDefinition()->Randomize(gen);
  return x;
}

// Seconds of the type change on a fresh network; negative when it failed.
double TimeLargeFit(int n) {
  VRK_network net;
  int x = BuildLargeTable(net, n);
  auto t0 = std::chrono::steady_clock::now();
  int status = net.GetNode(x)->ChangeType(VRK_nodeDef::kNoisyMax);
  double seconds = tarsk_bench::Seconds(t0);
  return status == 0 ? seconds : -1;
}

void BM_NoisyMaxFitOfALargeTable(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    double seconds = TimeLargeFit(n);
    if (seconds < 0) {
      state.SkipWithError("the type change failed");
      return;
    }
    state.SetIterationTime(seconds);
  }
}

void BM_FirstNoisyMaxFitOfALargeTable(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::string out;
    double seconds = -1;
    bool ran = tarsk_bench::RunSelf({"--first-fit", std::to_string(n)}, &out);
    std::istringstream in(out);
    if (!ran || !(in >> seconds) || seconds < 0) {
      state.SkipWithError("the first call failed");
      return;
    }
    state.SetIterationTime(seconds);
  }
}

void Register() {
  for (int n : {15, 19}) {
    benchmark::RegisterBenchmark("BM_NoisyMaxFitOfALargeTable", BM_NoisyMaxFitOfALargeTable)
        ->Arg(n)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_First/NoisyMaxFitOfALargeTable", BM_FirstNoisyMaxFitOfALargeTable)
        ->Arg(n)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace

// --first-fit <parents>: the child's side of a first call, which prints the
// seconds of the type change; anything else goes to the benchmark library.
int main(int argc, char** argv) {
  std::vector<char*> rest = {argv[0]};
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--first-fit") == 0 && i + 1 < argc) {
      double seconds = TimeLargeFit(std::atoi(argv[i + 1]));
      if (seconds < 0) return 2;
      std::printf("%.9g\n", seconds);
      return 0;
    }
    rest.push_back(argv[i]);
  }
  return tarsk_bench::RunBenchmarks(rest, Register);
}
