// Throughput of the table kernels that inference and learning lean on:
// marginalization, product-and-sum and row normalization, on tables of 2^10
// to 2^24 doubles laid out like conditional probability tables (dimensions
// of 4 positions, a leading 2 where the count needs it). Every benchmark
// reports the bytes of the table it reads per second; a plain memcpy of the
// same bytes runs in the same program as the reference bandwidth.
//
// Operations that rewrite their table in place are timed by hand around the
// operation alone, after the table has been restored from a pristine copy.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "foundation/double_array.h"
#include "foundation/int_array.h"
#include "foundation/matrix.h"

namespace {

// Sizes for 2^p items ending in a dimension of `last` (a power of 2)
// positions: the rest in dimensions of 4, preceded by a 2 when needed.
VRK_intArray ShapeFor(int items, int last = 4) {
  int p = 0, q = 0;
  while ((1 << p) < items) p++;
  while ((1 << q) < last) q++;
  VRK_intArray sizes;
  int rest = p - q;
  if (rest % 2) sizes.Add(2);
  for (int k = 0; k < rest / 2; k++) sizes.Add(4);
  sizes.Add(last);
  return sizes;
}

VRK_matrix RandomTable(int items, unsigned seed, int last = 4) {
  VRK_matrix m(ShapeFor(items, last));
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (int i = 0; i < m.GetSize(); i++) m.Subscript(i) = u(rng);
  return m;
}

void SetBytes(benchmark::State& state, int items) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * items * static_cast<int64_t>(sizeof(double)));
}

template <class Fn>
double TimeIt(Fn fn) {
  auto t0 = std::chrono::steady_clock::now();
  fn();
  auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(t1 - t0).count();
}

void BM_Memcpy(benchmark::State& state) {
  int items = static_cast<int>(state.range(0));
  std::vector<double> src(items, 0.5), dst(items, 0.0);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), sizeof(double) * items);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  SetBytes(state, items);
}

// Which dimension to sum out: 0 the first, 1 the middle one, 2 the last.
int PickDimension(const VRK_matrix& m, int which) {
  int n = m.GetNumberOfDimensions();
  return which == 0 ? 0 : which == 1 ? n / 2 : n - 1;
}

void BM_Marginalize(benchmark::State& state) {
  int items = static_cast<int>(state.range(0));
  VRK_matrix m = RandomTable(items, 1);
  int d = PickDimension(m, static_cast<int>(state.range(1)));
  VRK_doubleArray weights;
  for (int k = 0; k < m.GetSizeOfDimension(d); k++) weights.Add(0.125 * (k + 1));
  VRK_matrix out;
  for (auto _ : state) {
    m.Marginalize(d, weights, out);
    benchmark::DoNotOptimize(out.GetItems().Items());
    benchmark::ClobberMemory();
  }
  SetBytes(state, items);
}

// The product-and-sum of a belief-weighting step: the table times a smaller
// table over some of its dimensions, summed over one of them.
//   0: sum over the last dimension, other over the last two
//   1: sum over the first dimension, other over the first and the last
//   2: sum over the middle dimension, other over it alone
void BM_MultiplyAndSumOut(benchmark::State& state) {
  int items = static_cast<int>(state.range(0));
  int which = static_cast<int>(state.range(1));
  const VRK_matrix pristine = RandomTable(items, 2);
  int n = pristine.GetNumberOfDimensions();
  int d;
  VRK_intArray map;
  if (which == 0) {
    d = n - 1;
    map.Add(n - 2);
    map.Add(n - 1);
  } else if (which == 1) {
    d = 0;
    map.Add(0);
    map.Add(n - 1);
  } else {
    d = n / 2;
    map.Add(d);
  }
  VRK_intArray otherSizes;
  for (int i = 0; i < map.GetSize(); i++) otherSizes.Add(pristine.GetSizeOfDimension(map[i]));
  VRK_matrix other(otherSizes);
  for (int i = 0; i < other.GetSize(); i++) other.Subscript(i) = 1.0 / (i + 1);

  VRK_matrix m;
  for (auto _ : state) {
    m = pristine;
    state.SetIterationTime(TimeIt([&] { m.MultiplyAndSumOut(d, other, map); }));
    benchmark::DoNotOptimize(m.GetItems().Items());
  }
  SetBytes(state, items);
}

// Normalization of rows that need scaling (restored before every run), and
// of rows that already sum to exactly 1, which are only read. Rows of 4
// items unless a third argument gives another length.
void BM_Normalize(benchmark::State& state) {
  int items = static_cast<int>(state.range(0));
  bool already = state.range(1) != 0;
  int row = static_cast<int>(state.range(2));
  VRK_matrix m = RandomTable(items, 3, row);
  if (already) {
    const double quarters[4] = {0.125, 0.375, 0.25, 0.25};
    for (int i = 0; i < items; i++) m.Subscript(i) = quarters[i % 4] * 4.0 / row;
    for (auto _ : state) {
      m.Normalize();
      benchmark::DoNotOptimize(m.GetItems().Items());
      benchmark::ClobberMemory();
    }
  } else {
    const VRK_matrix pristine = m;
    for (auto _ : state) {
      m.SetItemsRaw(pristine.GetItems().Items());
      state.SetIterationTime(TimeIt([&] { m.Normalize(); }));
      benchmark::DoNotOptimize(m.GetItems().Items());
    }
  }
  SetBytes(state, items);
}

const int64_t kMin = 1 << 10, kMax = 1 << 24;

BENCHMARK(BM_Memcpy)->RangeMultiplier(4)->Range(kMin, kMax);
BENCHMARK(BM_Marginalize)
    ->ArgNames({"items", "dim"})
    ->ArgsProduct({benchmark::CreateRange(kMin, kMax, 4), {0, 1, 2}});
BENCHMARK(BM_MultiplyAndSumOut)
    ->ArgNames({"items", "case"})
    ->ArgsProduct({benchmark::CreateRange(kMin, kMax, 4), {0, 1, 2}})
    ->UseManualTime();
BENCHMARK(BM_Normalize)
    ->ArgNames({"items", "already", "row"})
    ->ArgsProduct({benchmark::CreateRange(kMin, kMax, 4), {0}, {4, 256}})
    ->UseManualTime();
BENCHMARK(BM_Normalize)
    ->ArgNames({"items", "already", "row"})
    ->ArgsProduct({benchmark::CreateRange(kMin, kMax, 4), {1}, {4}});

}  // namespace

BENCHMARK_MAIN();
