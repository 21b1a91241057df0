// Reading and writing the native XML format on a large model: 5,000 nodes
// with 4 outcomes and 3 parents each (about 1.3 million table entries), and
// the reference networks of the project's shared folder when it is there.
//
// Counters: bytes_per_second is the document's size over the time of one
// read or write; PeakOverNetwork is the most heap a read held at once over
// the heap the network holds when the read is done (counted by this
// program's own operator new).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "foundation/rand_gen.h"
#include "network/network.h"
#include "network/node.h"

#include "random_parents.h"

// ---- Heap accounting ----------------------------------------------------------

#include "shared_networks.h"
#include "temp_files.h"

namespace {
size_t g_current = 0;
size_t g_peak = 0;
}  // namespace

void* operator new(size_t size) {
  void* p = malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  g_current += malloc_usable_size(p);
  if (g_current > g_peak) g_peak = g_current;
  return p;
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* p) noexcept {
  if (p == nullptr) return;
  g_current -= malloc_usable_size(p);
  free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, size_t) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete(p); }

namespace {

int ReadInto(VRK_network& net, const std::string& text) { return net.ReadString(text.c_str()); }

std::string WriteOut(VRK_network& net) {
  std::string text;
  net.WriteString(text);
  return text;
}

// n nodes of 4 outcomes; node i has the 3 parents i-1, and two drawn among
// the 50 nodes before it (fewer for the first three); random tables.
void BuildLarge(VRK_network& net, int n) {
  VRK_randGen gen(5);
  net.SetReadFlags(VRK_network::kReading | VRK_network::kNoCycleTest | VRK_network::kNoIdTest);
  int options = net.GetRelevanceOptions();
  net.SetRelevanceOptions(0);
  for (int i = 0; i < n; i++) {
    int h = net.AddNode(VRK_nodeDef::kCpt, ("node" + std::to_string(i)).c_str());
    net.GetNode(h)->GetDefinition()->SetNumberOfOutcomes(4);
    for (int p : tarsk_bench::ThreeParentsAmongFifty(i, gen)) net.AddArc(p, h);
    net.GetNode(h)->GetDefinition()->Randomize(gen);
  }
  net.FinishRead(0, options);
}

VRK_network& Large() {
  static VRK_network* net = [] {
    VRK_network* n = new VRK_network();
    BuildLarge(*n, 5000);
    return n;
  }();
  return *net;
}

void BM_Write5000(benchmark::State& state) {
  VRK_network& net = Large();
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text = WriteOut(net);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
  state.counters["DocumentMB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_Write5000)->Unit(benchmark::kMillisecond);

void BM_WriteFile5000(benchmark::State& state) {
  VRK_network& net = Large();
  std::string path = tarsk_bench::ScratchPrefix() + "xvrk_" + std::to_string(getpid()) + ".xvrk";
  size_t bytes = WriteOut(net).size();
  for (auto _ : state)
    if (net.WriteFile(path.c_str()) != 0) state.SkipWithError("write failed");
  std::remove(path.c_str());
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_WriteFile5000)->Unit(benchmark::kMillisecond);

void BM_Read5000(benchmark::State& state) {
  std::string text = WriteOut(Large());
  double ratio = 0;
  for (auto _ : state) {
    size_t before = g_current;
    g_peak = g_current;
    VRK_network* net = new VRK_network();
    if (ReadInto(*net, text) != 0) state.SkipWithError("read failed");
    size_t held = g_current - before;
    ratio = static_cast<double>(g_peak - before) / static_cast<double>(held);
    state.PauseTiming();
    delete net;
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(text.size()) * state.iterations());
  state.counters["PeakOverNetwork"] = ratio;
}
BENCHMARK(BM_Read5000)->Unit(benchmark::kMillisecond);

// The 24 reference networks of the project's shared folder, when it is
// there; a network that does not load stops its benchmark with an error.
void BM_ReadShared(benchmark::State& state, const std::string& name) {
  std::string path = tarsk_bench::NetworkFolder() + "/" + name + ".xvrk";
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    state.SkipWithError("network file not found");
    return;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string text = buffer.str();
  for (auto _ : state) {
    VRK_network net;
    if (ReadInto(net, text) != 0) state.SkipWithError(net.GetLogger()->GetLastErrorMessage());
  }
  state.SetBytesProcessed(static_cast<int64_t>(text.size()) * state.iterations());
}

const int kSharedRegistered = [] {
  for (const char* name :
       {"asia", "cancer", "earthquake", "survey", "sachs", "child", "insurance", "alarm",
        "water", "mildew", "hailfinder", "hepar2", "win95pts", "barley", "pathfinder", "andes",
        "pigs", "diabetes", "munin", "munin1", "munin2", "munin3", "munin4", "link"})
    benchmark::RegisterBenchmark((std::string("BM_ReadShared/") + name).c_str(), BM_ReadShared,
                                 std::string(name))
        ->Unit(benchmark::kMillisecond);
  return 0;
}();

}  // namespace

BENCHMARK_MAIN();
