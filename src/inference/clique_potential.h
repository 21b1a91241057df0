// VRK_cliquePotential: the table of a clique or separator. Its dimensions are
// nodes of the sub-network, the first varying fastest (the opposite of
// VRK_matrix); the owner keeps the node order, the table only its entries.
// The entries either live in storage the table owns (grown only when a larger
// size is asked for; a large one mapped so it can have huge pages, see
// VRK_allocateLarge) or in a block the junction tree hands out.
#ifndef TARSK_INFERENCE_CLIQUE_POTENTIAL_H
#define TARSK_INFERENCE_CLIQUE_POTENTIAL_H

#include <cstdint>

class VRK_cliquePotential {
 public:
  VRK_cliquePotential() = default;
  ~VRK_cliquePotential() { Free(); }
  VRK_cliquePotential(const VRK_cliquePotential&) = delete;
  VRK_cliquePotential& operator=(const VRK_cliquePotential&) = delete;

  // Product of the sizes; throws std::overflow_error
  // ("VRK_ptrDiffMulThrowOnOverflow") when it does not fit 64 bits.
  static int64_t CountEntries(const int* sizes, int count);

  // Sizes the table over the dimensions into storage it owns; the values are
  // not set. A table that already owns enough room keeps its buffer. Throws
  // std::bad_alloc when the entries cannot be allocated.
  void SetDimensions(const int* sizes, int count);
  // Uses `count` entries at `storage`, which someone else owns.
  void Attach(double* storage, int64_t count);
  // Forgets the entries (freeing owned storage).
  void Free();
  void Swap(VRK_cliquePotential& other);

  bool IsSized() const { return values_ != nullptr; }
  double* Values() { return values_; }
  const double* Values() const { return values_; }
  int64_t Size() const { return size_; }
  double Sum() const;
  void Fill(double value);
  void Scale(double factor);

 private:
  double* values_ = nullptr;
  int64_t size_ = 0;
  int64_t capacity_ = 0;  // entries owned; 0 when the storage is attached
  bool mapped_ = false;   // owned storage mapped from the kernel
};

#endif
