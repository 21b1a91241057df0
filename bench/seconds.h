// The wall-clock seconds since a moment, as every benchmark times its own
// runs (manual time), and the processor seconds the program has used.
#ifndef TARSK_BENCH_SECONDS_H
#define TARSK_BENCH_SECONDS_H

#include <sys/resource.h>

#include <chrono>

namespace tarsk_bench {

inline double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

inline double CpuSeconds() {
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

}  // namespace tarsk_bench

#endif
