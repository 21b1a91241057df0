// Naming the columns of a data file without a header line, whose columns
// have no identifiers: every learner makes one node per column, each named
// x, x_1, x_2, ... (the next free suffix of the one repaired base), and
// matching the same file again to that network works the names out once
// more. Both must stay linear in the number of columns.
//
// Three records of 0/1 cells in 10,000 and 20,000 columns:
//   BM_MakeNodes: the network's nodes made from the columns
//     (CreateNetworkNodes, as every structure learner starts);
//   BM_Match: a fresh read of the file matched to that network;
//   BM_FirstMakeNodesAndMatch: both once, the program's first call: run it
//     alone, in a fresh process (--benchmark_filter=First), once per size.
// The file is read outside the timed part.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "learning/data/data_file.h"
#include "learning/data/data_match.h"
#include "learning/data/dataset.h"
#include "network/network.h"

#include "temp_files.h"

namespace {

tarsk_bench::TempFiles files("columns");

const std::string& HeaderlessFile(int columns) {
  return files.Get(columns, [columns](FILE* out) {
    for (int r = 0; r < 3; r++) {
      for (int c = 0; c < columns; c++) std::fprintf(out, "%s%d", c > 0 ? "," : "", (c + r) % 2);
      std::fputc('\n', out);
    }
  });
}

bool Read(benchmark::State& state, int columns, VRK_dataset& data) {
  VRK_datasetParseParams params;
  params.hasHeader = false;
  std::string error;
  if (data.ReadFile(HeaderlessFile(columns).c_str(), &params, &error) != 0) {
    state.SkipWithError(error.c_str());
    return false;
  }
  if (data.GetNumberOfVariables() != columns) {
    state.SkipWithError("the file did not read whole");
    return false;
  }
  return true;
}

bool Match(benchmark::State& state, VRK_dataset& data, const VRK_network& net, int columns) {
  std::vector<VRK_dataMatch> matches;
  std::string error;
  if (data.MatchNetwork(net, matches, error) != 0) {
    state.SkipWithError(error.c_str());
    return false;
  }
  if (static_cast<int>(matches.size()) != columns) {
    state.SkipWithError("a column was left unmatched");
    return false;
  }
  return true;
}

void BM_MakeNodes(benchmark::State& state) {
  int columns = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    VRK_dataset data;
    bool read = Read(state, columns, data);
    VRK_network net;
    state.ResumeTiming();
    if (!read) break;
    data.CreateNetworkNodes(net);
    if (net.GetNumberOfNodes() != columns) state.SkipWithError("a node is missing");
  }
  state.counters["columns"] = columns;
}
BENCHMARK(BM_MakeNodes)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_Match(benchmark::State& state) {
  int columns = static_cast<int>(state.range(0));
  VRK_network net;
  {
    VRK_dataset learned;
    if (!Read(state, columns, learned)) return;
    learned.CreateNetworkNodes(net);
  }
  for (auto _ : state) {
    state.PauseTiming();
    VRK_dataset data;
    bool read = Read(state, columns, data);
    state.ResumeTiming();
    if (!read || !Match(state, data, net, columns)) break;
  }
  state.counters["columns"] = columns;
}
BENCHMARK(BM_Match)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_FirstMakeNodesAndMatch(benchmark::State& state) {
  int columns = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    VRK_dataset learned, data;
    bool read = Read(state, columns, learned) && Read(state, columns, data);
    VRK_network net;
    state.ResumeTiming();
    if (!read) break;
    learned.CreateNetworkNodes(net);
    if (!Match(state, data, net, columns)) break;
  }
  state.counters["columns"] = columns;
}
BENCHMARK(BM_FirstMakeNodesAndMatch)->Arg(10000)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
