// What the junction-tree benchmark programs share: a count of the heap the
// program holds, a stopwatch, and the memory bound an update is judged
// against (four copies of as many bytes as its tables hold).
//
// The heap count replaces the global operator new and delete, so this header
// goes into the one source file of a benchmark program and nowhere else.
#ifndef TARSK_BENCH_BENCH_SUPPORT_H
#define TARSK_BENCH_BENCH_SUPPORT_H

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "seconds.h"

// ---- Heap accounting ------------------------------------------------------------

namespace tarsk_bench {

// Bytes the program holds on the heap now, and the most it has held since
// the last HeapPeak began.
inline std::atomic<long long> liveBytes{0}, peakBytes{0};

// The most heap held above what was held when it began, while it lives.
class HeapPeak {
 public:
  HeapPeak() : base_(liveBytes.load()) { peakBytes.store(base_); }
  long long Bytes() const { return peakBytes.load() - base_; }

 private:
  long long base_;
};

}  // namespace tarsk_bench

// Each block carries its size in 16 bytes in front of it (16 keeps the
// alignment malloc gives).
void* operator new(size_t n) {
  void* p = std::malloc(n + 16);
  if (p == nullptr) throw std::bad_alloc();
  *static_cast<size_t*>(p) = n;
  long long now = tarsk_bench::liveBytes += static_cast<long long>(n);
  long long peak = tarsk_bench::peakBytes.load();
  while (now > peak && !tarsk_bench::peakBytes.compare_exchange_weak(peak, now)) {
  }
  return static_cast<char*>(p) + 16;
}
void* operator new[](size_t n) { return operator new(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept {
  try {
    return operator new(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept {
  if (p == nullptr) return;
  char* base = static_cast<char*>(p) - 16;
  tarsk_bench::liveBytes -= static_cast<long long>(*reinterpret_cast<size_t*>(base));
  std::free(base);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, size_t) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { operator delete(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { operator delete(p); }

// ---- Time and the memory bound --------------------------------------------------

namespace tarsk_bench {

// Four copies between two buffers of the same size, back and forth, so that
// each copy reads what the one before wrote.
inline void CopyFourTimes(std::vector<char>& a, std::vector<char>& b) {
  for (int k = 0; k < 4; k++) {
    std::memcpy(k % 2 ? a.data() : b.data(), k % 2 ? b.data() : a.data(), a.size());
    benchmark::ClobberMemory();
  }
}

// Seconds of four copies of `bytes` (at least one), best of several rounds.
inline double CopyBound(int64_t bytes) {
  std::vector<char> from(static_cast<size_t>(std::max<int64_t>(bytes, 1)), 1);
  std::vector<char> to(from.size(), 0);
  double best = 1e30;
  for (int round = 0; round < 7; round++) {
    auto t0 = std::chrono::steady_clock::now();
    CopyFourTimes(from, to);
    best = std::min(best, Seconds(t0));
  }
  return best;
}

}  // namespace tarsk_bench

#endif
