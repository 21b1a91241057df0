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
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "foundation/logger.h"
#include "network/network.h"

#include "bench_support.h"

namespace {

// A two-node network whose root element holds `elements` empty unknown
// elements (or as many bytes of white space).
std::string Document(long elements, bool unknown) {
  VRK_network net;
  int a = net.AddNode(18, "A");
  int b = net.AddNode(18, "B");
  net.AddArc(a, b, 0);
  std::string text;
  net.WriteString(text);
  size_t rootEnd = text.find('>', text.find("<tarsk"));
  const std::string element = "<junk/>";
  std::string padding;
  padding.reserve(static_cast<size_t>(elements) * element.size());
  for (long k = 0; k < elements; k++) padding += unknown ? element : std::string(element.size(), ' ');
  text.insert(rootEnd + 1, padding);
  return text;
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

}  // namespace

BENCHMARK(BM_ReadUnknownElements)
    ->ArgNames({"elements", "unknown"})
    ->Args({2000000, 1})
    ->Args({2000000, 0})
    ->Args({20000, 1})
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
