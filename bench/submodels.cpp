// Reading and writing networks of many submodels, in the two formats that
// hold them (the native XML format and the native text format), and
// deleting every submodel one by one. Each submodel holds one node; the
// submodels stand either all under the main one (flat) or as a tree in
// which every submodel has up to eight children (tree). Every submodel is
// looked up by its identifier when it is made (identifiers must be unique)
// and when a file names its parent, the writers walk each submodel's
// children and nodes, and a deletion moves the submodel's nodes and
// children to its parent: all of it must stay linear (or n log n) in the
// number of submodels. The deletions (delete/flat, delete/tree) take the
// submodels in creation order, so that in the tree each one's children move
// up before they are deleted in turn.
//
// BM_First/<case> times the case's first call in a fresh process (the
// program runs itself with --first); BM_Warm/<case> repeats it here. The
// size is the number of submodels (--size=N, 10,000 by default).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "child_run.h"
#include "network/network.h"
#include "network/node.h"
#include "network/submodel_set.h"
#include "seconds.h"
#include "temp_files.h"

namespace {

int size = 10000;

struct Case {
  std::string name;
  const char* extension;  // null for the deletions
  bool tree;
  bool write;  // else read (or delete)
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const char* extension : {"xvrk", "vrk"})
    for (bool tree : {false, true})
      for (bool write : {false, true})
        cases.push_back({std::string(write ? "write" : "read") + "/" + extension + (tree ? "/tree" : "/flat"),
                         extension, tree, write});
  for (bool tree : {false, true}) cases.push_back({std::string("delete/") + (tree ? "tree" : "flat"), nullptr, tree, false});
  return cases;
}

const std::vector<Case>& AllCases() {
  static const std::vector<Case> cases = Cases();
  return cases;
}

const Case* Find(const std::string& name) { return tarsk_bench::FindCase(AllCases(), name); }

// count submodels, each holding one node; in a tree submodel k lies in
// submodel (k - 1) / 8, else under the main one.
void Build(VRK_network& net, int count, bool tree) {
  VRK_submodelSet& set = *net.GetSubmodelSet();
  std::vector<int> handles;
  handles.reserve(static_cast<size_t>(count));
  for (int k = 0; k < count; k++) {
    const int parent = tree && k > 0 ? handles[static_cast<size_t>((k - 1) / 8)] : VRK_submodelSet::kMain;
    const std::string id = "S" + std::to_string(k);
    handles.push_back(set.CreateSubmodel(parent, id.c_str()));
    const int node = net.AddNode(18, ("N" + std::to_string(k)).c_str());
    net.GetNode(node)->SetSubmodel(handles.back());
  }
}

std::string PathOf(const Case& c) {
  return tarsk_bench::ScratchPrefix() + "submodels_" + std::to_string(getpid()) + "." + (c.extension != nullptr ? c.extension : "none");
}

// Prepares what the case works on: the network to write or whose submodels
// go, or the file to read (written by the engine).
bool Prepare(const Case& c, VRK_network& net) {
  Build(net, size, c.tree);
  if (c.write || c.extension == nullptr) return true;
  return net.WriteFile(PathOf(c).c_str()) == 0;
}

// Every submodel but the main one deleted, in creation order; false when a
// deletion failed or a node was not left in the main submodel.
bool DeleteAll(VRK_network& net, double& seconds) {
  VRK_submodelSet& set = *net.GetSubmodelSet();
  std::vector<int> handles;
  for (int h = set.GetNextSubmodel(set.GetFirstSubmodel()); h >= 0; h = set.GetNextSubmodel(h)) handles.push_back(h);
  auto t0 = std::chrono::steady_clock::now();
  for (int h : handles)
    if (set.DeleteSubmodel(h) != 0) return false;
  seconds = tarsk_bench::Seconds(t0);
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h))
    if (net.GetNode(h)->GetSubmodel() != VRK_submodelSet::kMain) return false;
  return set.GetSubmodelCount() == 1;
}

// The case's operation; false when it failed or lost submodels.
bool Run(const Case& c, VRK_network& net, double& seconds) {
  if (c.extension == nullptr) return DeleteAll(net, seconds);
  const std::string path = PathOf(c);
  auto t0 = std::chrono::steady_clock::now();
  int status;
  if (c.write) {
    status = net.WriteFile(path.c_str());
  } else {
    VRK_network read;
    status = read.ReadFile(path.c_str());
    seconds = tarsk_bench::Seconds(t0);
    return status == 0 && read.GetSubmodelSet()->GetSubmodelCount() == size + 1;
  }
  seconds = tarsk_bench::Seconds(t0);
  return status == 0;
}

int RunFirst(const std::string& name) {
  const Case* c = Find(name);
  if (c == nullptr) return 2;
  VRK_network net;
  if (!Prepare(*c, net)) return 3;
  double seconds = 0;
  const bool ok = Run(*c, net, seconds);
  std::remove(PathOf(*c).c_str());
  if (!ok) return 4;
  std::printf("%.9g\n", seconds);
  return 0;
}

void BM_First(benchmark::State& state, const Case* c) {
  tarsk_bench::TimeFirstCalls(state, c->name, {"--size=" + std::to_string(size)});
  state.counters["submodels"] = size;
}

void BM_Warm(benchmark::State& state, const Case* c) {
  VRK_network net;
  if (!Prepare(*c, net)) {
    state.SkipWithError(("the file could not be written: " + c->name).c_str());
    return;
  }
  for (auto _ : state) {
    double seconds = 0;
    // A deletion leaves no submodels to delete: each one works on a network
    // of its own, built untimed.
    VRK_network fresh;
    if (c->extension == nullptr && !Prepare(*c, fresh)) {
      state.SkipWithError(("the network could not be built: " + c->name).c_str());
      break;
    }
    if (!Run(*c, c->extension == nullptr ? fresh : net, seconds)) {
      state.SkipWithError(("the case failed: " + c->name).c_str());
      break;
    }
    state.SetIterationTime(seconds);
  }
  std::remove(PathOf(*c).c_str());
  state.counters["submodels"] = size;
}

// A chain of submodels, each inside the one before, written in the native
// XML format: the document must grow in proportion to the submodels, not
// with the square of their depth (an indentation per level did). The
// argument is the number of submodels; the counter "bytes" is the size of
// the document written.
void BM_WriteNestedXml(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  VRK_network net;
  VRK_submodelSet& set = *net.GetSubmodelSet();
  int parent = VRK_submodelSet::kMain;
  for (int k = 0; k < count; k++) {
    parent = set.CreateSubmodel(parent, ("S" + std::to_string(k)).c_str());
    const int node = net.AddNode(18, ("N" + std::to_string(k)).c_str());
    net.GetNode(node)->SetSubmodel(parent);
  }
  const std::string path = tarsk_bench::ScratchPrefix() + "nested_" + std::to_string(getpid()) + ".xvrk";
  long bytes = 0;
  for (auto _ : state) {
    if (net.WriteFile(path.c_str()) != 0) {
      state.SkipWithError("the nested submodels could not be written");
      break;
    }
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f != nullptr) {
      std::fseek(f, 0, SEEK_END);
      bytes = std::ftell(f);
      std::fclose(f);
    }
  }
  std::remove(path.c_str());
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["bytes_per_submodel"] = static_cast<double>(bytes) / count;
}

void Register() {
  tarsk_bench::RegisterEveryCase(AllCases(), BM_First, BM_Warm);
  benchmark::RegisterBenchmark("BM_WriteNestedXml", BM_WriteNestedXml)
      ->Arg(2000)
      ->Arg(4000)
      ->Arg(8000)
      ->Unit(benchmark::kMillisecond);
}

}  // namespace

// Own options (--size=N and the child mode --first <case>), the rest to the
// benchmark library.
int main(int argc, char** argv) {
  return tarsk_bench::MainWithFirstCalls(
      argc, argv, {{"--size=", [](const char* v) { size = std::max(1, std::atoi(v)); }}}, RunFirst, Register);
}
