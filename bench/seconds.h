// The wall-clock seconds since a moment, as every benchmark times its own
// runs (manual time).
#ifndef TARSK_BENCH_SECONDS_H
#define TARSK_BENCH_SECONDS_H

#include <chrono>

namespace tarsk_bench {

inline double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace tarsk_bench

#endif
