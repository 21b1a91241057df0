// Reading a node that lists 200,000 outcomes, in every format the engine
// reads: the native XML and text formats and the formats of other tools.
// The goal is under one second per read; the cost of a read must grow with
// the number of outcomes, not with its square (every outcome identifier is
// checked against those before it). The files are written once per process
// by the engine's own writers (the KI knowledge base, which is only read, is
// made as text); "First" reads once, the first read of its format in the
// process, the other variant reads warm.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "definitions/node_def.h"
#include "foundation/id_array.h"
#include "network/network.h"
#include "network/node.h"
#include "temp_files.h"

namespace {

constexpr int kOutcomes = 200000;

std::string Scratch(const std::string& name) { return tarsk_bench::ScratchPrefix() + std::to_string(getpid()) + "_" + name; }

// A KI knowledge base with one standard node of n outcomes and its table.
std::string KiText(int n) {
  std::string text = "diagnostic network \"lists\"\nkb { }\nnodes {\n standard big {\n  type : discrete [ " +
                     std::to_string(n) + " ] = 3 D {\n";
  for (int i = 0; i < n; i++) text += "   standard s" + std::to_string(i) + " { NAME : \"s" + std::to_string(i) + "\"; }\n";
  text += "  };\n }\n}\nnetwork {\n standard big parent ( ) {\n  PROB : {\n   ( ) ; ";
  for (int i = 0; i < n; i++) text += i > 0 ? ", 0" : "1";
  text += " ;\n  }\n }\n}\n";
  return text;
}

// The file of the format, made once per process; "" when it cannot be made.
const std::string& FileOf(const std::string& extension) {
  static std::map<std::string, std::string> files;
  auto found = files.find(extension);
  if (found != files.end()) return found->second;
  std::string path = Scratch("lists." + extension);
  if (extension == "dxp") {
    std::ofstream(path) << KiText(kOutcomes);
    return files[extension] = path;
  }
  VRK_network net;
  int h = net.AddNode(VRK_nodeDef::kCpt, "big");
  VRK_idArray ids;
  for (int i = 0; i < kOutcomes; i++) ids.Add(("s" + std::to_string(i)).c_str());
  net.GetNode(h)->GetDefinition()->SetNumberOfOutcomes(ids);
  return files[extension] = net.WriteFile(path.c_str()) == 0 ? path : "";
}

void Read(benchmark::State& state, const std::string& extension) {
  const std::string& path = FileOf(extension);
  if (path.empty()) {
    state.SkipWithError("the file could not be written");
    return;
  }
  for (auto _ : state) {
    VRK_network net;
    if (net.ReadFile(path.c_str()) != 0) state.SkipWithError("read failed");
    int h = net.GetFirstNode();
    if (h < 0 || net.GetNode(h)->GetDefinition()->GetNumberOfOutcomes() != kOutcomes)
      state.SkipWithError("the outcomes did not all come back");
  }
  state.counters["outcomes"] = kOutcomes;
}

const int kRegistered = [] {
  for (const char* extension : {"xvrk", "vrk", "dne", "net", "dsc", "erg", "bif", "dxp"}) {
    benchmark::RegisterBenchmark((std::string("BM_FirstRead200000States/") + extension).c_str(), Read,
                                 std::string(extension))
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("BM_Read200000States/") + extension).c_str(), Read,
                                 std::string(extension))
        ->Unit(benchmark::kMillisecond);
  }
  return 0;
}();

void RemoveFiles() {
  for (const char* extension : {"xvrk", "vrk", "dne", "net", "dsc", "erg", "bif", "dxp"})
    std::remove(Scratch(std::string("lists.") + extension).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  RemoveFiles();
  return 0;
}
