#include "inference/clique_potential.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include "foundation/checked_math.h"
#include "foundation/large_block.h"
#include "foundation/memory_budget.h"
#include "inference/run_sum.h"

int64_t VRK_cliquePotential::CountEntries(const int* sizes, int count) {
  int64_t n = 1;
  for (int k = 0; k < count; k++) VRK_ptrDiffMulThrowOnOverflow(n, sizes[k]);
  return n;
}

void VRK_cliquePotential::SetDimensions(const int* sizes, int count) {
  int64_t n = CountEntries(sizes, count);
  if (capacity_ < n) {
    // Refuse sizes whose byte count would not fit before asking for them,
    // and large tables beyond the memory the system can give (the kernel
    // would grant them and kill the process while they are filled).
    if (n > static_cast<int64_t>(INT64_MAX / sizeof(double))) throw std::bad_alloc();
    VRK_checkBlock(n * static_cast<int64_t>(sizeof(double)));
    VRK_largeBlock block = VRK_allocateLarge(static_cast<size_t>(n) * sizeof(double));
    Free();
    values_ = static_cast<double*>(block.data);
    capacity_ = static_cast<int64_t>(block.bytes / sizeof(double));  // all of a rounded mapping
    mapped_ = block.mapped;
  } else if (capacity_ == 0) {
    Free();  // only an empty size gets here; attached storage is never reused
  }
  size_ = n;
}

void VRK_cliquePotential::Attach(double* storage, int64_t count) {
  Free();
  values_ = storage;
  size_ = count;
}

void VRK_cliquePotential::Free() {
  if (capacity_ > 0) {
    VRK_largeBlock block;
    block.data = values_;
    block.bytes = static_cast<size_t>(capacity_) * sizeof(double);
    block.mapped = mapped_;
    VRK_freeLarge(block);
  }
  values_ = nullptr;
  size_ = 0;
  capacity_ = 0;
  mapped_ = false;
}

void VRK_cliquePotential::Swap(VRK_cliquePotential& other) {
  std::swap(values_, other.values_);
  std::swap(size_, other.size_);
  std::swap(capacity_, other.capacity_);
  std::swap(mapped_, other.mapped_);
}

double VRK_cliquePotential::Sum() const { return VRK_sumRun(values_, size_); }

void VRK_cliquePotential::Fill(double value) {
  for (int64_t i = 0; i < size_; i++) values_[i] = value;
}

void VRK_cliquePotential::Scale(double factor) {
  for (int64_t i = 0; i < size_; i++) values_[i] *= factor;
}
