// Throughput of the random generator's hot samplers and of the small dense
// solves behind metalog fits.
#include "foundation/rand_gen.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "foundation/dense_matrix.h"
#include "foundation/metalog.h"

namespace {

// The generator is seeded once, before the timed loop, so runs draw the same sequence and its
// construction is not measured; the other samplers below do likewise.
void BM_Next32(benchmark::State& state) {
  VRK_randGen g(1);
  for (auto _ : state) benchmark::DoNotOptimize(g.Next32());
}
BENCHMARK(BM_Next32);

void BM_Uniform01(benchmark::State& state) {
  VRK_randGen g(1);
  for (auto _ : state) benchmark::DoNotOptimize(g.Uniform01());
}
BENCHMARK(BM_Uniform01);

void BM_Normal(benchmark::State& state) {
  VRK_randGen g(1);
  for (auto _ : state) benchmark::DoNotOptimize(g.Normal(0, 1));
}
BENCHMARK(BM_Normal);

void BM_Gamma(benchmark::State& state) {
  VRK_randGen g(1);
  // Benchmark arguments are integers, so the shape comes in tenths: 5 gives 0.5, the one case
  // below 1, and 25 gives 2.5.
  double shape = state.range(0) / 10.0;
  for (auto _ : state) benchmark::DoNotOptimize(g.Gamma(shape, 1));
}
BENCHMARK(BM_Gamma)->Arg(5)->Arg(30)->Arg(25)->Arg(70);

void BM_TruncNormal(benchmark::State& state) {
  VRK_randGen g(1);
  for (auto _ : state) benchmark::DoNotOptimize(g.TruncNormal(0, 1, 2, 4));
}
BENCHMARK(BM_TruncNormal);

void BM_Poisson(benchmark::State& state) {
  VRK_randGen g(1);
  double lambda = static_cast<double>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(g.Poisson(lambda));
}
BENCHMARK(BM_Poisson)->Arg(4)->Arg(500)->Arg(5000);

void BM_Invert(benchmark::State& state) {
  uint32_t n = static_cast<uint32_t>(state.range(0));
  VRK_denseMatrix a(n, n);
  // The diagonal n + 1 exceeds the sum of the other n - 1 entries, each at most 1 in size (n = 4:
  // 5 against 3), so the matrix is never singular.
  for (uint32_t i = 0; i < n; i++)
    for (uint32_t j = 0; j < n; j++) a[i][j] = i == j ? n + 1.0 : std::sin(i * n + j);
  for (auto _ : state) {
    // A fresh copy gives each inversion the same input; the copying is timed too.
    VRK_denseMatrix m(a);
    benchmark::DoNotOptimize(m.Invert());
  }
}
BENCHMARK(BM_Invert)->Arg(4)->Arg(16)->Arg(64);

void BM_MetalogFit(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  const int k = 6;
  std::vector<double> x(n), y(n), out(k);
  for (int i = 0; i < n; i++) {
    // Stays strictly between 0 and 1, so the logarithm below is finite: n = 6 runs from about 0.04
    // to 0.89.
    y[i] = std::pow((i + 0.5) / n, 1.3);
    x[i] = std::log(y[i] / (1 - y[i])) + 0.3 * y[i];
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(VRK_metalog::Fit(n, x.data(), y.data(), k, out.data(), NAN, NAN, -1));
}
BENCHMARK(BM_MetalogFit)->Arg(6)->Arg(100)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
