// Evaluation speed of a bound expression: about 20 nodes evaluated per call
// (arithmetic, a comparison, a conditional and two built-in functions), as
// the equation sampler evaluates node equations once per sample. Also counts
// heap allocations, which evaluation must not make.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "equations/eval_context.h"
#include "equations/expression.h"
#include "foundation/rand_gen.h"

namespace {

std::atomic<long> g_allocations(0);

// (a*2.5 + b/3 - c) > 1 ? Sqrt(a*a + b*b) : Max(a, b, c)*0.5 + 1: 28 nodes,
// of which 20 (the condition and one branch) are evaluated per call.
const char* const kText = "(a * 2.5 + b / 3 - c) > 1 ? Sqrt(a * a + b * b) : Max(a, b, c) * 0.5 + 1";

void BM_EvaluateBoundExpression(benchmark::State& state) {
  std::unique_ptr<VRK_expression> tree(VRK_expression::Parse(kText, nullptr, nullptr, nullptr, nullptr));
  VRK_evalContext context(0);
  VRK_randGen generator(1);
  context.SetGenerator(&generator);
  int a = context.AddVariable("a"), b = context.AddVariable("b"), c = context.AddVariable("c");
  tree->Bind(context);
  context.SetVariableValue(b, 2);
  context.SetVariableValue(c, 0.5);
  double x = 0;
  long before = g_allocations.load();
  for (auto _ : state) {
    // Alternate between the two branches.
    x = x > 1 ? 0.1 : 1.9;
    context.SetVariableValue(a, x);
    benchmark::DoNotOptimize(tree->EvaluateSigned(&context));
  }
  long allocations = g_allocations.load() - before;
  state.SetItemsProcessed(state.iterations());
  state.counters["allocs_per_eval"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_EvaluateBoundExpression);

}  // namespace

// Counts every allocation of the program so that the loop above can show it
// allocates nothing. The pair below allocates with malloc and frees with free,
// which the compiler cannot see match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

BENCHMARK_MAIN();
