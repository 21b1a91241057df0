// Reading data files with very many columns: an identifier line of 100,000
// and of 1,000,000 columns followed by three records (ints, a missing cell
// and a text state in every tenth column). Each new column is checked
// against the identifiers before it, so the read must stay linear in the
// number of columns; the goal is a million columns in under two seconds.
//
// WideFirstRead is the program's first read (run alone, in a fresh
// process: --benchmark_filter=WideFirstRead); WideRead is the same read
// repeated, warm.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "learning/data/dataset.h"

#include "temp_files.h"

namespace {

tarsk_bench::TempFiles files("wide");

const std::string& WideFile(int columns) {
  return files.Get(columns, [columns](FILE* out) {
    for (int c = 0; c < columns; c++) std::fprintf(out, "%scolumn_%d", c > 0 ? "," : "", c);
    std::fputc('\n', out);
    for (int r = 0; r < 3; r++) {
      for (int c = 0; c < columns; c++) {
        if (c > 0) std::fputc(',', out);
        if ((c + r) % 7 == 0)
          std::fputc('*', out);
        else if (c % 10 == 9)
          std::fputs(r == 1 ? "high" : "low", out);
        else
          std::fprintf(out, "%d", (c + r) % 4);
      }
      std::fputc('\n', out);
    }
  });
}

void Read(benchmark::State& state) {
  int columns = static_cast<int>(state.range(0));
  const std::string& path = WideFile(columns);
  for (auto _ : state) {
    VRK_dataset data;
    std::string error;
    if (data.ReadFile(path.c_str(), nullptr, &error) != 0) state.SkipWithError(error.c_str());
    if (data.GetNumberOfVariables() != columns || data.GetNumberOfRecords() != 3)
      state.SkipWithError("the file did not read whole");
    benchmark::DoNotOptimize(data.FindVariable("column_" + std::to_string(columns - 1)));
  }
  state.counters["columns"] = columns;
}

void BM_WideFirstRead(benchmark::State& state) { Read(state); }
BENCHMARK(BM_WideFirstRead)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_WideRead(benchmark::State& state) { Read(state); }
BENCHMARK(BM_WideRead)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
