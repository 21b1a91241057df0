// Refusing a small file that gives one node 64 parents. Every text format
// names a node's parents before its table; a reader that added the arcs one
// by one would build the node's table anew at every one, up to the size at
// which memory runs out (before the check: 11 s and 0.8 GB for a 2 KB Hugin
// file). Each file here is a network of 65 binary nodes written by the
// engine, in which the last node's single parent is replaced by all 64
// others; the read must fail, and fail at about the cost of reading the
// same network with one parent (the "Sound" variant of each format). The
// native XML document is the counterpart that checked its tables already.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "definitions/node_def.h"
#include "network/network.h"
#include "network/node.h"
#include "temp_files.h"

namespace {

constexpr int kParents = 64;

std::string Scratch(const std::string& extension) {
  return tarsk_bench::ScratchPrefix() + std::to_string(getpid()) + "_hostile." + extension;
}

// How each format writes the one parent of C, and how it lists all of them:
// the names with a separator, or the whole text once per parent.
struct Format {
  const char* extension;
  const char* one;        // the written text that names P0 as C's parent
  const char* separator;  // between the names of a list; null: repeat one
};

const Format kFormats[] = {
    {"net", "potential (C | P0)", " "},     {"dsc", "probability (C | P0)", " "},
    {"dne", "parents = (P0);", ", "},        {"vrk", "PARENTS = (P0);", ", "},
    {"bif", "<GIVEN>P0</GIVEN>", nullptr},  {"xvrk", "<parents>P0</parents>", " "},
};

std::string WithParent(const std::string& text, const std::string& name) {
  std::string out = text;
  out.replace(out.find("P0"), 2, name);
  return out;
}

// The network written in the format; with hostile, C's parent list holds
// all 64 others. Empty when the writer's text was not as expected.
std::string WriteFile(const Format& format, bool hostile) {
  VRK_network net;
  for (int i = 0; i < kParents; i++) net.AddNode(18, ("P" + std::to_string(i)).c_str());
  int child = net.AddNode(18, "C");
  net.AddArc(net.FindNode("P0"), child);
  const std::string path = Scratch(format.extension);
  if (net.WriteFile(path.c_str()) != 0) return std::string();
  std::ifstream in(path);
  std::stringstream all;
  all << in.rdbuf();
  std::string text = all.str();
  if (hostile) {
    const std::string one = format.one;
    size_t at = text.find(one);
    if (at == std::string::npos) return std::string();
    std::string list;
    for (int i = 0; i < kParents; i++) {
      const std::string name = "P" + std::to_string(i);
      if (format.separator == nullptr) {
        list += WithParent(one, name);
      } else {
        list += (i > 0 ? format.separator : "") + name;
      }
    }
    text.replace(at, one.size(), format.separator == nullptr ? list : WithParent(one, list));
  }
  std::ofstream(path, std::ios::trunc) << text;
  return path;
}

void Read(benchmark::State& state, const Format& format, bool hostile) {
  const std::string path = WriteFile(format, hostile);
  if (path.empty()) {
    state.SkipWithError("the written file is not as expected");
    return;
  }
  int status = 0;
  for (auto _ : state) {
    VRK_network net;
    status = net.ReadFile(path.c_str());
    benchmark::DoNotOptimize(status);
  }
  std::remove(path.c_str());
  if ((status != 0) != hostile) state.SkipWithError(hostile ? "the hostile file was read" : "the sound file failed");
}

void BM_ReadHostile(benchmark::State& state) { Read(state, kFormats[state.range(0)], true); }
void BM_ReadSound(benchmark::State& state) { Read(state, kFormats[state.range(0)], false); }

// Argument: 0 net, 1 dsc, 2 dne, 3 vrk, 4 bif, 5 xvrk.
BENCHMARK(BM_ReadHostile)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSound)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
