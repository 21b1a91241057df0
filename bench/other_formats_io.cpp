// Reading and writing the largest networks in other tools' formats: munin1
// and link as Hugin net files (written from the reference networks of the
// project's shared folder, beside the project), and a generated network of
// 5,000 nodes as a Netica file. The goal is at least 50 MB/s reading. The
// "First" variants read once, the first read of the process.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "foundation/rand_gen.h"
#include "network/network.h"
#include "network/node.h"

#include "shared_networks.h"
#include "temp_files.h"

namespace {

std::string Scratch(const std::string& name) { return tarsk_bench::ScratchPrefix() + std::to_string(getpid()) + "_" + name; }

long long FileSize(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return 0;
  std::fseek(f, 0, SEEK_END);
  long long size = std::ftell(f);
  std::fclose(f);
  return size;
}

// A network of n nodes with three outcomes each and up to three parents
// among the 20 nodes before it; random tables.
void BuildGenerated(VRK_network& net, int n) {
  VRK_randGen gen(11);
  std::vector<int> handles;
  for (int i = 0; i < n; i++) {
    int h = net.AddNode(18, ("n" + std::to_string(i)).c_str());
    net.GetNode(h)->GetDefinition()->SetNumberOfOutcomes(3);
    int parents = i == 0 ? 0 : static_cast<int>(gen.UniformInt(std::min(i, 3) + 1));
    for (int k = 0; k < parents; k++) {
      int back = 1 + static_cast<int>(gen.UniformInt(std::min(i, 20)));
      net.AddArc(handles[i - back], h);
    }
    net.GetNode(h)->GetDefinition()->Randomize(gen);
    handles.push_back(h);
  }
}

// The file of the network in the format, written once per process; "" when
// the reference network is not beside the project.
const std::string& FileOf(const std::string& network, const std::string& extension) {
  static std::map<std::string, std::string> files;
  std::string key = network + "." + extension;
  auto found = files.find(key);
  if (found != files.end()) return found->second;
  VRK_network net;
  if (network == "generated5000") {
    BuildGenerated(net, 5000);
  } else {
    std::string source = tarsk_bench::NetworkFolder() + "/" + network + ".xvrk";
    if (net.ReadFile(source.c_str()) != 0) return files[key] = "";
  }
  std::string path = Scratch(key);
  return files[key] = net.WriteFile(path.c_str()) == 0 ? path : "";
}

void Read(benchmark::State& state, const std::string& network, const std::string& extension) {
  const std::string& path = FileOf(network, extension);
  if (path.empty()) {
    state.SkipWithError("the shared networks are not beside the project");
    return;
  }
  for (auto _ : state) {
    VRK_network net;
    if (net.ReadFile(path.c_str()) != 0) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(net.GetNumberOfNodes());
  }
  state.SetBytesProcessed(state.iterations() * FileSize(path));
}

void Write(benchmark::State& state, const std::string& network, const std::string& extension) {
  const std::string& path = FileOf(network, extension);
  if (path.empty()) {
    state.SkipWithError("the shared networks are not beside the project");
    return;
  }
  VRK_network net;
  net.ReadFile(path.c_str());
  std::string out = Scratch("out." + extension);
  for (auto _ : state)
    if (net.WriteFile(out.c_str()) != 0) state.SkipWithError("write failed");
  state.SetBytesProcessed(state.iterations() * FileSize(out));
  std::remove(out.c_str());
}

void BM_FirstReadHuginMunin1(benchmark::State& state) { Read(state, "munin1", "net"); }
BENCHMARK(BM_FirstReadHuginMunin1)->Iterations(1)->Unit(benchmark::kMillisecond);
void BM_ReadHuginMunin1(benchmark::State& state) { Read(state, "munin1", "net"); }
BENCHMARK(BM_ReadHuginMunin1)->Unit(benchmark::kMillisecond);
void BM_ReadHuginLink(benchmark::State& state) { Read(state, "link", "net"); }
BENCHMARK(BM_ReadHuginLink)->Unit(benchmark::kMillisecond);
void BM_WriteHuginMunin1(benchmark::State& state) { Write(state, "munin1", "net"); }
BENCHMARK(BM_WriteHuginMunin1)->Unit(benchmark::kMillisecond);
void BM_WriteHuginLink(benchmark::State& state) { Write(state, "link", "net"); }
BENCHMARK(BM_WriteHuginLink)->Unit(benchmark::kMillisecond);
void BM_FirstReadNetica5000(benchmark::State& state) { Read(state, "generated5000", "dne"); }
BENCHMARK(BM_FirstReadNetica5000)->Iterations(1)->Unit(benchmark::kMillisecond);
void BM_ReadNetica5000(benchmark::State& state) { Read(state, "generated5000", "dne"); }
BENCHMARK(BM_ReadNetica5000)->Unit(benchmark::kMillisecond);
void BM_WriteNetica5000(benchmark::State& state) { Write(state, "generated5000", "dne"); }
BENCHMARK(BM_WriteNetica5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
