// The memory an exact update in extended range leaves behind, beside the
// same updates in doubles, and what the updates cost.
//
// BM_MuninLeaveOneOut/<scaled>: munin1 with its evidence set "a" (19
// findings, tests/data); with `scaled` 1 every observed outcome's entries
// of each observed node's table are multiplied by 1e-310 (the rest of each
// row rescaled to sum 1); with 0 the network as read. Then 12 updates, the
// k-th with every finding but the k-th: scaled, their evidence has a
// probability below 1e-5500, and 11 of them are answered in extended
// range. Each iteration runs in a process of its own (this program again,
// with --case), as the spare blocks and the heap of one process carry
// over into the next case. Counters:
//   rss_start_MB   resident memory after the network was read
//   rss_open_MB    resident memory after the 12 updates, network open
//   rss_peak_MB    the most resident memory of the process
//   rss_closed_MB  resident memory after the network was destroyed
//   ms_per_update  the wall time of an update (the benchmark's time is the
//                  12 updates' wall time)
//
// Measured on a shared 8-core machine at a load of 15 to 25, four rounds
// of three processes each, run in turn with the state before, where the
// network kept every block the pass took and left it as a spare block when
// closed:
//                  ms_per_update  rss_open_MB  rss_peak_MB  rss_closed_MB
//   scaled before  417-563        2028         2028         1808
//   scaled after   263-358        46.6-46.8    945          38.5-38.8
//   plain before   25-35          45           45           37
//   plain after    25-31          45           45           37
// The pass needs its room (up to 0.9 GB) only while it runs: the update
// that leaves out finding 11 takes a block of 896 MB, finding 2's 67 MB,
// where the ordinary update's is 5 to 19 MB. Mapped afresh each time, the
// blocks cost less than before, when each new one came on top of those kept
// and the kernel had to gather huge pages for it. The parity networks of
// bench_underflow_cost, whose extended-range tables are less than twice the
// ordinary update's, keep both blocks as before (BM_ParityLayers eps 1e-200,
// least and most of five alternating runs at that load: 30 layers 4.19-6.00
// ms before, 4.34-6.94 after; 45 layers 6.25-10.4 before, 6.43-9.86 after).
#include <benchmark/benchmark.h>


#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "child_run.h"
#include "network/network.h"
#include "seconds.h"
#include "support/resident_memory.h"
#include "support/scaled_findings.h"

namespace {

constexpr int kUpdates = 12;
constexpr double kScale = 1e-310;

double ResidentMB() { return static_cast<double>(tarsk_test::ResidentBytes()) / 1048576.0; }

double PeakMB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, 6, "VmHWM:") == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return -1;
}

// Runs the case in this process and prints its figures: the updates' wall
// seconds, then the resident megabytes at the start, open, at the peak and
// closed. Non-zero when the network could not be read or an update failed.
int RunCase(bool scaled) {
  const std::string stem = std::string(TARSK_BENCH_DATA) + "/munin1";
  std::unique_ptr<VRK_network> net(new VRK_network());
  std::vector<std::pair<int, int>> findings;
  if (net->ReadFile((stem + ".xvrk").c_str()) != 0 ||
      (findings = tarsk_test::ReadFindings(*net, stem + ".evidence-a.txt")).empty()) {
    std::fprintf(stderr, "cannot read munin1 from %s\n", TARSK_BENCH_DATA);
    return 1;
  }
  if (scaled)
    for (const auto& f : findings)
      if (!tarsk_test::ScaleOutcome(*net, f.first, f.second, kScale)) {
        std::fprintf(stderr, "cannot scale the table of node %d\n", f.first);
        return 1;
      }
  const double start = ResidentMB();
  const auto t0 = std::chrono::steady_clock::now();
  for (int left = 0; left < kUpdates; left++) {
    tarsk_test::SetFindingsBut(*net, findings, left);
    const int status = net->UpdateBeliefs();
    if (status != 0) {
      std::fprintf(stderr, "update %d answered %d\n", left, status);
      return 1;
    }
  }
  const double seconds = tarsk_bench::Seconds(t0);
  const double open = ResidentMB();
  net.reset();
  std::printf("%.6f %.1f %.1f %.1f %.1f\n", seconds, start, open, PeakMB(), ResidentMB());
  return 0;
}

void BM_MuninLeaveOneOut(benchmark::State& state) {
  double figures[5] = {0, 0, 0, 0, 0};
  for (auto _ : state) {
    std::string out;
    if (!tarsk_bench::RunSelf({"--case", state.range(0) != 0 ? "scaled" : "plain"}, &out)) {
      state.SkipWithError("the case failed");
      return;
    }
    std::istringstream printed(out);
    double row[5];
    for (double& v : row) printed >> v;
    if (!printed) {
      state.SkipWithError("the case printed no figures");
      return;
    }
    for (int i = 0; i < 5; i++) figures[i] += row[i];
    state.SetIterationTime(row[0]);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ms_per_update"] = figures[0] / n * 1e3 / kUpdates;
  state.counters["rss_start_MB"] = figures[1] / n;
  state.counters["rss_open_MB"] = figures[2] / n;
  state.counters["rss_peak_MB"] = figures[3] / n;
  state.counters["rss_closed_MB"] = figures[4] / n;
}
BENCHMARK(BM_MuninLeaveOneOut)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("scaled")
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--case") == 0) return RunCase(std::strcmp(argv[2], "scaled") == 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
