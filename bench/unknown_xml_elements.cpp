// Reading a native XML document padded with empty elements the reader does
// not know (each one a warning), against the same document without them,
// read with the padding's bytes as white space (what the parser has to scan
// anyway). A network keeps a bounded number of log messages, so what a read
// leaves behind must not grow with the number of warnings.
//
// Counters: Elements, the unknown elements read; HeldAfterRead, the heap the
// network holds once the read is done (above what it held before);
// PeakOverRead, the most heap the read held at once; Warnings, the messages
// the network keeps; Counted, those it only counted.
//
// BM_FirstUnknownElements reads the document of that many unknown elements
// in a fresh process (this program again with --first <elements>), as a
// first call meets it; its counter cpu_s is the processor time of the read.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/logger.h"
#include "network/network.h"

#include "bench_support.h"
#include "child_run.h"
#include "two_node_document.h"

namespace {

// A two-node network whose root element holds `elements` empty unknown
// elements (or as many bytes of white space).
std::string Document(long elements, bool unknown) {
  const std::string element = "<junk/>";
  std::string padding;
  padding.reserve(static_cast<size_t>(elements) * element.size());
  for (long k = 0; k < elements; k++) padding += unknown ? element : std::string(element.size(), ' ');
  return tarsk_bench::TwoNodeDocumentWith(padding, false);
}

void BM_ReadUnknownElements(benchmark::State& state) {
  const long elements = state.range(0);
  const bool unknown = state.range(1) != 0;
  std::string text = Document(elements, unknown);
  double held = 0, peak = 0, kept = 0, counted = 0;
  for (auto _ : state) {
    VRK_network net;
    long long before = tarsk_bench::liveBytes.load();
    tarsk_bench::HeapPeak readPeak;
    auto t0 = std::chrono::steady_clock::now();
    int status = net.ReadString(text.c_str());
    state.SetIterationTime(tarsk_bench::Seconds(t0));
    if (status != 0) {
      state.SkipWithError("the document was refused");
      return;
    }
    held = static_cast<double>(tarsk_bench::liveBytes.load() - before);
    peak = static_cast<double>(readPeak.Bytes());
    kept = net.GetLogger()->GetNumberOfErrors();
    counted = static_cast<double>(net.GetLogger()->GetNumberOfDropped());
  }
  state.counters["Elements"] = unknown ? static_cast<double>(elements) : 0;
  state.counters["HeldAfterRead"] = held;
  state.counters["PeakOverRead"] = peak;
  state.counters["Warnings"] = kept;
  state.counters["Counted"] = counted;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

// The child's side: reads the document once and prints the wall and
// processor seconds and the number of messages the network keeps.
int RunFirst(long elements) {
  std::string text = Document(elements, true);
  VRK_network net;
  double cpu0 = tarsk_bench::CpuSeconds();
  auto t0 = std::chrono::steady_clock::now();
  if (net.ReadString(text.c_str()) != 0) return 3;
  double wall = tarsk_bench::Seconds(t0);
  std::printf("%.9g %.9g %d\n", wall, tarsk_bench::CpuSeconds() - cpu0, net.GetLogger()->GetNumberOfErrors());
  return 0;
}

void BM_FirstUnknownElements(benchmark::State& state) {
  double wall = 0, cpu = 0, kept = 0;
  for (auto _ : state) {
    std::string out;
    bool ran = tarsk_bench::RunSelf({"--first", std::to_string(state.range(0))}, &out);
    std::istringstream in(out);
    if (!ran || !(in >> wall >> cpu >> kept)) {
      state.SkipWithError("the document was refused");
      return;
    }
    state.SetIterationTime(wall);
  }
  state.counters["cpu_s"] = cpu;
  state.counters["Warnings"] = kept;
}

}  // namespace

BENCHMARK(BM_FirstUnknownElements)
    ->ArgName("elements")
    ->Arg(250000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ReadUnknownElements)
    ->ArgNames({"elements", "unknown"})
    ->Args({2000000, 1})
    ->Args({2000000, 0})
    ->Args({20000, 1})
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

// The child mode --first <elements>; everything else goes to the benchmark
// library.
int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--first") == 0) return RunFirst(std::atol(argv[2]));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
