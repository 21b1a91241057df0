// Reading and writing delimited text data files: a generated file of about
// 100 MB (int, float and text columns, some values missing), the refusal of
// /dev/zero, and the published samples of the project's shared folder when
// it is there.
//
// Counters: bytes_per_second is the file's size over the time of one read
// (or write). FirstRead is the first read of the program, before any warm
// loop.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <dirent.h>
#include <unistd.h>
#include <random>
#include <string>
#include <vector>

#include "learning/data/data_file.h"
#include "learning/data/dataset.h"
#include "temp_files.h"

namespace {

const char* const kStates[] = {"NORMAL", "LOW", "HIGH", "ZERO", "ONESIDED", "ESOPHAGEAL"};

// 24 int columns, 6 float columns and 6 text columns, comma-separated.
const std::string& GeneratedFile() {
  static std::string path;
  if (!path.empty()) return path;
  path = tarsk_bench::ScratchPrefix() + "data_" + std::to_string(getpid()) + ".csv";
  FILE* out = std::fopen(path.c_str(), "w");
  std::mt19937 rng(1);
  std::uniform_int_distribution<int> state(0, 3), text(0, 5), percent(0, 99);
  std::normal_distribution<double> value(50, 20);
  for (int c = 0; c < 36; c++) std::fprintf(out, "%sV%d", c > 0 ? "," : "", c);
  std::fputc('\n', out);
  long long bytes = 0;
  while (bytes < 100LL * 1000 * 1000) {
    std::string line;
    char cell[32];
    for (int c = 0; c < 36; c++) {
      if (c > 0) line += ',';
      if (percent(rng) < 5) {
        line += '*';
      } else if (c < 24) {
        line += static_cast<char>('0' + state(rng));
      } else if (c < 30) {
        std::snprintf(cell, sizeof cell, "%g", value(rng));
        line += cell;
      } else {
        line += kStates[text(rng)];
      }
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), out);
    bytes += static_cast<long long>(line.size());
  }
  std::fclose(out);
  return path;
}

long long FileSize(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return 0;
  std::fseek(f, 0, SEEK_END);
  long long size = std::ftell(f);
  std::fclose(f);
  return size;
}

void Read(benchmark::State& state, const std::string& path) {
  long long size = FileSize(path);
  for (auto _ : state) {
    VRK_dataset data;
    std::string error;
    if (data.ReadFile(path.c_str(), nullptr, &error) != 0) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(data.GetNumberOfRecords());
  }
  state.SetBytesProcessed(state.iterations() * size);
}

void BM_FirstRead(benchmark::State& state) { Read(state, GeneratedFile()); }
BENCHMARK(BM_FirstRead)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Read100MB(benchmark::State& state) { Read(state, GeneratedFile()); }
BENCHMARK(BM_Read100MB)->Unit(benchmark::kMillisecond);

void BM_Write100MB(benchmark::State& state) {
  VRK_dataset data;
  std::string error;
  data.ReadFile(GeneratedFile().c_str(), nullptr, &error);
  std::string path = GeneratedFile() + ".out";
  for (auto _ : state)
    if (data.WriteFile(path.c_str(), nullptr, &error) != 0) state.SkipWithError(error.c_str());
  state.SetBytesProcessed(state.iterations() * FileSize(path));
  std::remove(path.c_str());
}
BENCHMARK(BM_Write100MB)->Unit(benchmark::kMillisecond);

// An input of NUL bytes without end (/dev/zero read as a data file) is
// refused at its first chunk: the time of that refusal, which must not grow
// with the input.
// (RefuseEndlessNulsFirst, run alone, is the first read of its program.)
void BM_RefuseEndlessNuls(benchmark::State& state) {
  for (auto _ : state) {
    VRK_dataset data;
    std::string error;
    if (data.ReadFile("/dev/zero", nullptr, &error) != -103) state.SkipWithError("/dev/zero was not refused");
  }
}
BENCHMARK(BM_RefuseEndlessNuls)->Name("BM_RefuseEndlessNulsFirst")->Iterations(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefuseEndlessNuls)->Unit(benchmark::kMicrosecond);

// Every published sample reads (the one with a quoted field running over
// several lines is refused, as it must be).
void BM_SharedSamples(benchmark::State& state) {
  std::string root = std::string(TARSK_BENCH_DATA) + "/../../../shared/data/";
  std::vector<std::string> files;
  std::vector<std::string> folders;
  if (DIR* top = opendir(root.c_str())) {
    while (dirent* entry = readdir(top))
      if (entry->d_name[0] != '.') folders.push_back(root + entry->d_name + "/");
    closedir(top);
  }
  for (const std::string& folder : folders) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) continue;
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".csv") == 0) files.push_back(folder + name);
    }
    closedir(dir);
  }
  if (files.empty()) {
    state.SkipWithError("the shared data folder is not there");
    return;
  }
  long long bytes = 0;
  for (auto _ : state) {
    for (const std::string& file : files) {
      VRK_dataset data;
      std::string error;
      bool malformed = file.find("withguill") != std::string::npos;
      if ((data.ReadFile(file.c_str(), nullptr, &error) == 0) == malformed) {
        state.SkipWithError((file + ": " + error).c_str());
        return;
      }
      bytes += FileSize(file);
    }
  }
  state.SetBytesProcessed(bytes);
  state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_SharedSamples)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::remove(GeneratedFile().c_str());
  return 0;
}
