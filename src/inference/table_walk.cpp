#include "inference/table_walk.h"

#if defined(__x86_64__)
#include <emmintrin.h>
// The walk is built twice, for processors with AVX2 and for any other, and
// the loader picks one: the block loops then move four entries at a time
// where the processor can. Only the instruction set differs (no fused
// multiply-add), so both give the same numbers to the last bit.
#define TARSK_WALK_VARIANTS __attribute__((target_clones("avx2", "default")))
#else
#define TARSK_WALK_VARIANTS
#endif

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "inference/run_sum.h"

namespace {

const int64_t kMaxBlock = 512;
const int64_t kMinRun = 4;
const int kMaxDims = 64;

enum Kind { kOffsets = 0, kSameEntry = 1, kAlongEntries = 2 };

// The block loops are built into each processor variant of the walk (see
// Run), so they must be inlined there rather than called in their generic
// form.
#define TARSK_WALK_INLINE inline __attribute__((always_inline))
#define TARSK_WALK_LAMBDA __attribute__((always_inline))

// offsets[j] for the j-th entry of a block made of dimensions 0 .. count-1.
void BlockOffsets(const int* sizes, const int64_t* strides, int count, int64_t* offsets) {
  offsets[0] = 0;
  int64_t filled = 1;
  for (int k = 0; k < count; k++) {
    for (int64_t t = 1; t < sizes[k]; t++) {
      int64_t shift = t * strides[k];
      int64_t* to = offsets + t * filled;
      for (int64_t j = 0; j < filled; j++) to[j] = offsets[j] + shift;
    }
    filled *= sizes[k];
  }
}

// Works out how a small table moves through a block of `inner` dimensions;
// `space` has room for 3 * block entries. Answers the entries used.
int64_t MakePlan(const int* sizes, const int64_t* strides, int inner, int64_t block, bool target,
                 int64_t* space, VRK_walkPlan& plan) {
  // The innermost run: leading dimensions that continue each other's walk.
  int64_t length = 1, stride = -1;
  int m = 0;
  for (; m < inner; m++) {
    if (sizes[m] == 1) continue;
    if (stride < 0) {
      stride = strides[m];
      length = sizes[m];
    } else if (strides[m] == stride * length) {
      length *= sizes[m];
    } else {
      break;
    }
  }
  if (stride < 0) stride = 0;
  if ((stride == 0 || stride == 1) && (length >= kMinRun || length == block)) {
    plan.kind = stride == 0 ? kSameEntry : kAlongEntries;
    plan.runLength = length;
    plan.runs = block / length;
    plan.offsets = space;
    BlockOffsets(sizes + m, strides + m, inner - m, space);
    return plan.runs;
  }
  plan.kind = kOffsets;
  plan.offsets = space;
  if (!target) {
    BlockOffsets(sizes, strides, inner, space);
    return block;
  }
  // Group the block's entries by the target entry they add into.
  int keptSizes[kMaxDims], skipSizes[kMaxDims];
  int64_t keptStrides[kMaxDims], keptLarge[kMaxDims], skipLarge[kMaxDims];
  int kept = 0, skipped = 0;
  int64_t largeStride = 1;
  plan.groups = 1;
  plan.groupSize = 1;
  for (int k = 0; k < inner; k++) {
    if (strides[k] != 0) {
      keptSizes[kept] = sizes[k];
      keptStrides[kept] = strides[k];
      keptLarge[kept++] = largeStride;
      plan.groups *= sizes[k];
    } else {
      skipSizes[skipped] = sizes[k];
      skipLarge[skipped++] = largeStride;
      plan.groupSize *= sizes[k];
    }
    largeStride *= sizes[k];
  }
  plan.groupStart = space + plan.groups;
  plan.member = space + 2 * plan.groups;
  BlockOffsets(keptSizes, keptStrides, kept, plan.offsets);
  BlockOffsets(keptSizes, keptLarge, kept, plan.groupStart);
  BlockOffsets(skipSizes, skipLarge, skipped, plan.member);
  return 2 * plan.groups + plan.groupSize;
}

// The run loops, for a run length fixed at compile time (N > 0) or not.
// Restricted pointers spare the compiler its overlap checks, which would cost
// more than a short run.
template <int N>
TARSK_WALK_INLINE void SameRuns(double* __restrict b, const double* __restrict s,
                                const int64_t* offsets, int64_t runs, int64_t length, bool assign) {
  int64_t n = N > 0 ? N : length;
  for (int64_t r = 0; r < runs; r++) {
    double v = s[offsets[r]];
    double* __restrict to = b + r * n;
    if (assign)
      for (int64_t j = 0; j < n; j++) to[j] = v;
    else
      for (int64_t j = 0; j < n; j++) to[j] *= v;
  }
}

template <int N>
TARSK_WALK_INLINE void AlongRuns(double* __restrict b, const double* __restrict s,
                                 const int64_t* offsets, int64_t runs, int64_t length,
                                 bool assign) {
  int64_t n = N > 0 ? N : length;
  for (int64_t r = 0; r < runs; r++) {
    const double* __restrict from = s + offsets[r];
    double* __restrict to = b + r * n;
    if (assign)
      for (int64_t j = 0; j < n; j++) to[j] = from[j];
    else
      for (int64_t j = 0; j < n; j++) to[j] *= from[j];
  }
}

template <int N>
TARSK_WALK_INLINE void SumRuns(const double* __restrict b, double* __restrict at,
                               const int64_t* offsets, int64_t runs, int64_t length) {
  int64_t n = N > 0 ? N : length;
  for (int64_t r = 0; r < runs; r++) at[offsets[r]] += VRK_sumRun(b + r * n, n);
}

template <int N>
TARSK_WALK_INLINE void AddRuns(const double* __restrict b, double* __restrict at,
                               const int64_t* offsets, int64_t runs, int64_t length) {
  int64_t n = N > 0 ? N : length;
  for (int64_t r = 0; r < runs; r++) {
    double* __restrict to = at + offsets[r];
    const double* __restrict from = b + r * n;
    for (int64_t j = 0; j < n; j++) to[j] += from[j];
  }
}

// Calls run(k) with k a compile-time run length for the short runs that
// are common (outcome counts), so their loops are unrolled whole, and with
// 0 (the length known at run time) for the others.
template <typename Run>
TARSK_WALK_INLINE void WithRunLength(int64_t n, Run&& run) {
  switch (n) {
    case 4: run(std::integral_constant<int, 4>()); break;
    case 5: run(std::integral_constant<int, 5>()); break;
    case 6: run(std::integral_constant<int, 6>()); break;
    case 7: run(std::integral_constant<int, 7>()); break;
    case 8: run(std::integral_constant<int, 8>()); break;
    default: run(std::integral_constant<int, 0>()); break;
  }
}

// b = s (first factor) or b *= s over one block.
TARSK_WALK_INLINE void ApplyFactor(double* b, int64_t block, const double* s,
                                   const VRK_walkPlan& plan, bool assign) {
  int64_t n = plan.runLength, runs = plan.runs;
  const int64_t* o = plan.offsets;
  if (plan.kind == kSameEntry) {
    WithRunLength(n, [&](auto k) TARSK_WALK_LAMBDA { SameRuns<decltype(k)::value>(b, s, o, runs, n, assign); });
  } else if (plan.kind == kAlongEntries) {
    WithRunLength(n, [&](auto k) TARSK_WALK_LAMBDA { AlongRuns<decltype(k)::value>(b, s, o, runs, n, assign); });
  } else {
    if (assign)
      for (int64_t j = 0; j < block; j++) b[j] = s[o[j]];
    else
      for (int64_t j = 0; j < block; j++) b[j] *= s[o[j]];
  }
}

// at += the block's entries, each into its target entry.
TARSK_WALK_INLINE void AddBlock(const double* b, const VRK_walkPlan& plan, double* at) {
  int64_t n = plan.runLength, runs = plan.runs;
  if (plan.kind == kSameEntry) {
    WithRunLength(n, [&](auto k) TARSK_WALK_LAMBDA { SumRuns<decltype(k)::value>(b, at, plan.offsets, runs, n); });
    return;
  }
  if (plan.kind == kAlongEntries) {
    WithRunLength(n, [&](auto k) TARSK_WALK_LAMBDA { AddRuns<decltype(k)::value>(b, at, plan.offsets, runs, n); });
    return;
  }
  const int64_t* target = plan.offsets;
  const int64_t* start = plan.groupStart;
  const int64_t* member = plan.member;
  if (plan.groupSize < 4) {
    // Few entries per target entry: add member by member; the target entries
    // within one sweep are all different, so no addition waits on another.
    for (int64_t t = 0; t < plan.groupSize; t++) {
      const double* base = b + member[t];
      for (int64_t g = 0; g < plan.groups; g++) at[target[g]] += base[start[g]];
    }
    return;
  }
  for (int64_t g = 0; g < plan.groups; g++) {
    const double* base = b + start[g];
    double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    int64_t t = 0;
    for (; t + 4 <= plan.groupSize; t += 4) {
      s0 += base[member[t]];
      s1 += base[member[t + 1]];
      s2 += base[member[t + 2]];
      s3 += base[member[t + 3]];
    }
    for (; t < plan.groupSize; t++) s0 += base[member[t]];
    at[target[g]] += (s0 + s1) + (s2 + s3);
  }
}

// Copies a block to `to` with stores that bypass the caches: pairs where
// `to` is 16-byte aligned, single entries at the ends.
TARSK_WALK_INLINE void StreamBlock(double* to, const double* from, int64_t n) {
#if !defined(__x86_64__)
  std::memcpy(to, from, static_cast<size_t>(n) * sizeof(double));
#else
  int64_t j = 0;
  if ((reinterpret_cast<uintptr_t>(to) & 15) != 0 && n > 0) {
    long long bits;
    std::memcpy(&bits, from, sizeof bits);
    _mm_stream_si64(reinterpret_cast<long long*>(to), bits);
    j = 1;
  }
  for (; j + 2 <= n; j += 2) _mm_stream_pd(to + j, _mm_loadu_pd(from + j));
  if (j < n) {
    long long bits;
    std::memcpy(&bits, from + j, sizeof bits);
    _mm_stream_si64(reinterpret_cast<long long*>(to + j), bits);
  }
#endif
}

// The walk itself, built once per processor variant (see TARSK_WALK_VARIANTS;
// a function of this file alone, which every compiler can build so).
TARSK_WALK_VARIANTS void Walk(double* large, const int* sizes, int dimCount,
                              const VRK_walkFactor* factors, int factorCount, bool multiplyInto,
                              const VRK_walkTarget* targets, int targetCount,
                              VRK_tableWalk::Store store, std::vector<int64_t>& work_,
                              std::vector<VRK_walkPlan>& plans_, std::vector<int64_t>& position_,
                              std::vector<double>& scratch_) {
  // Block: the innermost dimensions whose product stays within kMaxBlock
  // (at least the first one).
  int inner = 0;
  int64_t block = 1;
  while (inner < dimCount && (inner == 0 || block * sizes[inner] <= kMaxBlock))
    block *= sizes[inner++];
  int64_t total = block;
  for (int k = inner; k < dimCount; k++) total *= sizes[k];

  int maps = factorCount + targetCount;
  work_.resize(static_cast<size_t>(3 * block * std::max(maps, 1)));
  plans_.resize(static_cast<size_t>(maps));
  position_.resize(static_cast<size_t>(maps));
  int64_t* space = work_.data();
  for (int f = 0; f < maps; f++) {
    bool target = f >= factorCount;
    const int64_t* strides = target ? targets[f - factorCount].strides : factors[f].strides;
    space += MakePlan(sizes, strides, inner, block, target, space, plans_[static_cast<size_t>(f)]);
    position_[static_cast<size_t>(f)] = target ? targets[f - factorCount].start : factors[f].start;
  }
  int64_t counters[kMaxDims];
  for (int k = inner; k < dimCount; k++) counters[k] = 0;

  double* scratch = nullptr;
  if (store != VRK_tableWalk::kStore) {
    scratch_.resize(static_cast<size_t>(block));
    scratch = scratch_.data();
  }
  for (int64_t i = 0; i < total; i += block) {
    double* b = scratch;
    if (store == VRK_tableWalk::kStore) {
      b = large + i;
    } else if (multiplyInto) {
      std::memcpy(scratch, large + i, static_cast<size_t>(block) * sizeof(double));
    }
    if (factorCount == 0 && !multiplyInto)
      for (int64_t j = 0; j < block; j++) b[j] = 1.0;
    for (int f = 0; f < factorCount; f++)
      ApplyFactor(b, block, factors[f].values + position_[static_cast<size_t>(f)],
                  plans_[static_cast<size_t>(f)], f == 0 && !multiplyInto);
    for (int t = 0; t < targetCount; t++)
      AddBlock(b, plans_[static_cast<size_t>(factorCount + t)],
               targets[t].values + position_[static_cast<size_t>(factorCount + t)]);
    if (store == VRK_tableWalk::kStream) StreamBlock(large + i, b, block);
    // Advance the outer odometer and every small table's position.
    for (int k = inner; k < dimCount; k++) {
      bool carry = ++counters[k] == sizes[k];
      int64_t step = 1;
      if (carry) {
        counters[k] = 0;
        step = 1 - sizes[k];
      }
      for (int f = 0; f < factorCount; f++)
        position_[static_cast<size_t>(f)] += step * factors[f].strides[k];
      for (int t = 0; t < targetCount; t++)
        position_[static_cast<size_t>(factorCount + t)] += step * targets[t].strides[k];
      if (!carry) break;
    }
  }
#if defined(__x86_64__)
  // Streamed stores are ordered with later ones only after a fence.
  if (store == VRK_tableWalk::kStream) _mm_sfence();
#endif
}

}  // namespace

void VRK_tableWalk::Run(double* large, const int* sizes, int dimCount, const VRK_walkFactor* factors,
                        int factorCount, bool multiplyInto, const VRK_walkTarget* targets,
                        int targetCount, Store store) {
  Walk(large, sizes, dimCount, factors, factorCount, multiplyInto, targets, targetCount, store, work_,
       plans_, position_, scratch_);
}
