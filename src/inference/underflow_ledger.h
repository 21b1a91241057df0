// What the underflows of one propagation could have taken from its answers,
// so that a junction tree, clique engine or polytree whose doubles
// underflowed where no answer can feel it keeps its answer instead of paying
// the extended range (wide_propagation.h).
//
// Why a bound exists. A result below the smallest normal double is rounded
// with an error of at most 2^-1074 in the units of the table it is written
// to (sums of such results are exact; a result at or above that size keeps
// a double's relative rounding, which every answer has anyway). The tree's
// collected tables are products and sums of the network's potentials and of
// each other, so the probability of evidence and every joint P(x, e) is
// multilinear in each intermediate entry, and the weight of one entry, the
// rest exact, is the sum over the variables not yet fixed of the product of
// the factors still to come. Every variable summed there brings its own
// potential, whose rows (its outcomes, its parents fixed) sum to at most 1
// in a network; so the weight is at most 1 in the true units, or at most
// the product over the potentials of their largest row sum where some row
// sums to more (likelihoods above 1). The answers therefore move by at most
// that product times the sum, over the underflowing operations, of 2^-1074
// in the true units of each.
//
// The way back divides every clique by its old separator message. Where
// such a message entry is 0, its clique's entries under it are exact zeros
// (a product with a factor 0 raises nothing) and the loss is the message's
// own, counted where it was made. Where the entry is subnormal, its relative
// error is not small, and the quotient can carry a loss far beyond its
// size: no bound is given (MarkUnbounded), and the caller pays the extended
// range.
//
// An answer is kept when every entry it reads is at least 2^60 times the
// bound: its relative error is then below 2^-60, under a double's rounding.
// A zero entry is never kept (the true value could be a positive number the
// answer must show), nor is any answer of a run the ledger could not bound.
//
// Use: Start, then Account after each stretch of work whose results are in
// one known unit (StretchStarts where each begins), then Finish with the
// verdict; Finish raises the processor's
// underflow flag again where the loss was not shown harmless (or where it
// was raised before Start), so that the enclosing watch
// (foundation/underflow_watch.h) sees exactly the losses that matter.
// Overflow and invalid operations are never touched.
#ifndef TARSK_INFERENCE_UNDERFLOW_LEDGER_H
#define TARSK_INFERENCE_UNDERFLOW_LEDGER_H

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <vector>
#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

// Debug and sanitizer builds check that the stretches of a run charge every
// underflow (VRK_underflowLedger::StretchStarts).
#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__)
#define TARSK_LEDGER_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define TARSK_LEDGER_CHECKS 1
#endif
#endif

class VRK_matrix;

class VRK_underflowLedger {
 public:
  VRK_underflowLedger() = default;
  // A run never finished (its owner failed half-way) leaves its loss, and
  // the flag it found, to the caller's watch.
  ~VRK_underflowLedger() {
    if (active_) Finish(true);
  }
  VRK_underflowLedger(const VRK_underflowLedger&) = delete;
  VRK_underflowLedger& operator=(const VRK_underflowLedger&) = delete;

  // Begins a run: remembers whether the underflow flag was raised, then
  // clears it.
  void Start();
  // Whether the processor's underflow flag is raised. Doubles on x86-64 are
  // computed in SSE registers, whose flags one register holds: reading it is
  // cheaper than asking for the x87 flags too, and the tables hold no long
  // double.
  static bool Raised() {
#if defined(__x86_64__)
    return (_mm_getcsr() & _MM_EXCEPT_UNDERFLOW) != 0;
#else
    return std::fetestexcept(FE_UNDERFLOW) != 0;
#endif
  }
  // Whether a run is going on (Account does nothing outside one, so that
  // callers that use the tree's steps without a verdict keep the flag).
  bool Active() const { return active_; }
  // After a stretch of work of at most `operations` rounded results, each in
  // units of 2^exponent (the true value is the stored one times that):
  // whether it underflowed; if it did, the loss is recorded and the flag
  // cleared. The answer is true only inside a run.
  bool Account(long double operations, int64_t exponent);
  // Where a stretch of work begins: the flag must be clear. Account
  // charges a raised flag to the stretch that ends, at its unit; an
  // underflow of work done between two stretches would be charged to the
  // next one, whose unit may lie far below the one that work was in, and
  // the bound would be too low. Debug and sanitizer builds end the process
  // there with a message; others check nothing.
  void StretchStarts() const {
#ifdef TARSK_LEDGER_CHECKS
    if (active_ && Raised()) StrayUnderflow();
#endif
  }
  // A loss that no bound covers (a subnormal divisor).
  void MarkUnbounded() { unbounded_ = true; }
  bool Unbounded() const { return unbounded_; }
  // Whether the run recorded any loss.
  bool Lost() const { return !losses_.empty() || unbounded_; }
  // The least entry an answer stored in units of 2^exponent may read and be
  // kept (see above), given the potentials' growth (VRK_potentialGrowth):
  // infinity where nothing can be kept. An unbounded loss is the caller's to
  // weigh (it only matters to answers read after a division).
  long double KeepFloor(int64_t exponent, long double growth) const;
  // Whether every entry of an answer is at least `floor` (KeepFloor) and a
  // normal double; false for a zero, a subnormal entry or NaN.
  static bool AllAbove(const double* entries, int64_t count, long double floor);
  // Ends the run: the flag is raised again where it was raised before Start
  // or where `harmful` (the caller found an answer below the floor, or gave
  // up on a verdict) and a loss was recorded.
  void Finish(bool harmful);

 private:
  struct Loss {
    long double operations;
    int64_t exponent;
  };
  [[noreturn]] static void StrayUnderflow();
  std::vector<Loss> losses_;
  // KeepFloor's sum over the losses, for the losses_.size() it was made for.
  mutable size_t summed_ = static_cast<size_t>(-1);
  mutable long double sum_ = 0;
  mutable int64_t top_ = 0;
  mutable bool far_ = false;
  bool active_ = false;
  bool before_ = false;
  bool unbounded_ = false;
};

// A table's unit 2^u (its true values are the stored ones times it), kept
// as m x 2^e with m within [1, 2): the units of long chains of scaled
// messages multiply without a logarithm taken for each, and charged to the
// ledger in whole powers of two, rounded the safe way.
class VRK_tableUnit {
 public:
  // The unit of a product: the units multiplied.
  VRK_tableUnit& operator+=(const VRK_tableUnit& other) {
    m_ *= other.m_;
    e_ += other.e_;
    Settle();
    return *this;
  }
  friend VRK_tableUnit operator+(VRK_tableUnit a, const VRK_tableUnit& b) { return a += b; }
  // The unit of a quotient: the units divided.
  VRK_tableUnit& operator-=(const VRK_tableUnit& other) {
    m_ /= other.m_;
    e_ -= other.e_;
    if (m_ < 1) {
      m_ *= 2;
      e_ -= 1;
    }
    return *this;
  }
  friend VRK_tableUnit operator-(VRK_tableUnit a, const VRK_tableUnit& b) { return a -= b; }
  // The entries were divided by `divisor` (positive and finite).
  void Divided(double divisor) {
    if (divisor >= DBL_MIN) {
      // A normal double's power of two and fraction, read from its bits.
      uint64_t bits = 0;
      std::memcpy(&bits, &divisor, sizeof bits);
      e_ += static_cast<int64_t>((bits >> 52) & 0x7ff) - 1023;
      bits = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1023} << 52);
      double fraction = 0;  // within [1, 2)
      std::memcpy(&fraction, &bits, sizeof fraction);
      m_ *= fraction;
    } else {
      int exponent = 0;
      const double fraction = std::frexp(divisor, &exponent);  // within [0.5, 1)
      m_ *= 2 * fraction;
      e_ += exponent - 1;
    }
    Settle();
  }
  // A positive double as a unit (the value it stands for).
  static VRK_tableUnit Of(double value) {
    VRK_tableUnit unit;
    unit.Divided(value);
    return unit;
  }
  // The fraction within [1, 2) beside the whole power Floor().
  double Fraction() const { return m_; }
  // The entries were divided by 2^shift.
  void Shifted(int shift) { e_ += shift; }
  VRK_tableUnit ShiftedBy(int shift) const {
    VRK_tableUnit unit = *this;
    unit.Shifted(shift);
    return unit;
  }
  // Whole powers of two at or above, and at or below, the unit.
  int64_t Ceil() const { return m_ > 1 ? e_ + 1 : e_; }
  int64_t Floor() const { return e_; }
  bool operator<(const VRK_tableUnit& other) const { return e_ < other.e_ || (e_ == other.e_ && m_ < other.m_); }

 private:
  void Settle() {
    if (m_ >= 2) {
      m_ *= 0.5;
      e_ += 1;
    }
  }
  double m_ = 1;
  int64_t e_ = 0;
};

// Whether a run may stop as soon as one answer shows its loss harmful, on
// this thread. The answer is then the extended range's, and what the run
// would still compute is thrown away unread: the exact update's watch
// allows it (wide_propagation.h), and runs the update again in full, as
// before, where the extended range does not answer. The verdict cannot
// change by stopping: the floor only rises as losses are added, so an
// answer below it early stays below it. Scopes nest; each restores what it
// found.
class VRK_earlyHarmStop {
 public:
  explicit VRK_earlyHarmStop(bool allowed);
  ~VRK_earlyHarmStop();
  VRK_earlyHarmStop(const VRK_earlyHarmStop&) = delete;
  VRK_earlyHarmStop& operator=(const VRK_earlyHarmStop&) = delete;
  // Whether a run stopped early inside this scope.
  bool Taken() const;
  static bool Allowed();
  // Called by the run that stops.
  static void NoteTaken();

 private:
  bool allowedBefore_;
  bool takenBefore_;
};

// How many runs with a loss ended kept (every answer beyond the bound) and
// how many left their loss to the extended range (and how many of those
// stopped early), in this process since VRK_countUnderflowVerdicts: what
// tests read to know which side of the rule their cases fell on. Nothing
// is counted before (an update then writes no shared counter).
struct VRK_underflowVerdicts {
  uint64_t kept = 0;
  uint64_t paid = 0;
  // Of the runs that paid, those that stopped at the first harmful answer
  // (VRK_earlyHarmStop).
  uint64_t stopped = 0;
};
VRK_underflowVerdicts VRK_underflowLedgerVerdicts();
void VRK_countUnderflowVerdicts();

// The product, over the potentials (null: a potential of ones, whose rows
// sum to its outcome count), of the largest sum of one row over the node's
// own outcomes (the last dimension), at least 1 each: the most a variable
// summed away can multiply an entry's weight by. `states` gives each node's
// outcome count, 1 where it is observed (its row is then one entry, and the
// largest entry of any row bounds it). Infinity where an entry is negative
// or not a number.
long double VRK_potentialGrowth(const std::vector<const VRK_matrix*>& potentials, const std::vector<int>& states);

#endif
