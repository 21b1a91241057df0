// Reading files padded with what the reader does not know, against the same
// files with the padding's bytes as white space (what the tokenizer or the
// parser has to scan anyway):
//   - a Netica node holding `lines` statements `foo = 1;` (a word the
//     reader does not know: passed over and counted, one warning for the
//     node's block; the read succeeds);
//   - a native XML document whose root holds `elements` unknown elements
//     nested in one another: a warning for the outermost, the others
//     skipped; up to the reader's bound on such nesting (10,000) the read
//     succeeds, deeper it is refused once the bound is passed.
// The cost of each should stay near the plain file's: linear in the
// padding, with a heap that does not grow with it (the XML parser's own
// memory, which holds every open element, is not counted: run under
// /usr/bin/time -f %M for the process's peak).
//
// Counters: Padding, the unknown statements or elements read (0 for the
// white space); PeakOverRead, the most heap the read held at once;
// HeldAfterRead, the heap the network holds once the read is done;
// FirstReadMs, the first read of the case (the first call in a fresh
// process when the filter picks this one case alone).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "network/network.h"

#include "bench_support.h"
#include "temp_files.h"
#include "two_node_document.h"

namespace {

std::string NeticaText(long lines, bool unknown) {
  const std::string line = "\tfoo = 1;\n";
  std::string padding;
  padding.reserve(static_cast<size_t>(lines) * line.size());
  for (long k = 0; k < lines; k++) padding += unknown ? line : std::string(line.size() - 1, ' ') + "\n";
  return "// ~->[DNET-1]->~\n\nbnet Padded {\nnode A {\n\tkind = NATURE;\n\tdiscrete = TRUE;\n"
         "\tchance = CHANCE;\n\tstates = (a0, a1);\n\tparents = ();\n" +
         padding + "\tprobs = (0.25, 0.75);\n\t};\n};\n";
}

std::string XmlText(long elements, bool unknown) {
  std::string padding;
  padding.reserve(static_cast<size_t>(elements) * 13);
  for (long k = 0; k < elements; k++) padding += unknown ? "<junk>" : "      ";
  for (long k = 0; k < elements; k++) padding += unknown ? "</junk>" : "       ";
  return tarsk_bench::TwoNodeDocumentWith(padding, false);
}

// Reads the file (or, for an empty path, the text) once per iteration.
void Read(benchmark::State& state, const std::string& path, const std::string& text, bool mustSucceed) {
  double held = 0, peak = 0, first = -1;
  for (auto _ : state) {
    VRK_network net;
    const long long before = tarsk_bench::liveBytes.load();
    tarsk_bench::HeapPeak readPeak;
    auto t0 = std::chrono::steady_clock::now();
    const int status = path.empty() ? net.ReadString(text.c_str()) : net.ReadFile(path.c_str());
    const double seconds = tarsk_bench::Seconds(t0);
    state.SetIterationTime(seconds);
    if (first < 0) first = 1e3 * seconds;
    if (mustSucceed && status != 0) {
      state.SkipWithError("the file was refused");
      return;
    }
    held = static_cast<double>(tarsk_bench::liveBytes.load() - before);
    peak = static_cast<double>(readPeak.Bytes());
  }
  state.counters["PeakOverRead"] = peak;
  state.counters["HeldAfterRead"] = held;
  state.counters["FirstReadMs"] = first;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_NeticaUnknownStatements(benchmark::State& state) {
  const long lines = state.range(0);
  const bool unknown = state.range(1) != 0;
  const std::string text = NeticaText(lines, unknown);
  const std::string path = tarsk_bench::ScratchPrefix() + std::to_string(getpid()) + "_unknown.dne";
  std::ofstream(path, std::ios::trunc) << text;
  Read(state, path, text, true);
  std::remove(path.c_str());
  state.counters["Padding"] = unknown ? static_cast<double>(lines) : 0;
}

void BM_XmlNestedUnknownElements(benchmark::State& state) {
  const long elements = state.range(0);
  const bool unknown = state.range(1) != 0;
  const std::string text = XmlText(elements, unknown);
  Read(state, std::string(), text, !unknown || elements <= 10000);
  state.counters["Padding"] = unknown ? static_cast<double>(elements) : 0;
}

}  // namespace

BENCHMARK(BM_NeticaUnknownStatements)
    ->ArgNames({"lines", "unknown"})
    ->Args({2000000, 1})
    ->Args({2000000, 0})
    ->Args({200000, 1})
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_XmlNestedUnknownElements)
    ->ArgNames({"elements", "unknown"})
    ->Args({1000000, 1})
    ->Args({1000000, 0})
    ->Args({10000, 1})
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
