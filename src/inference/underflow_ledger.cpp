#include "inference/underflow_ledger.h"

#include <atomic>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <limits>

#include "foundation/matrix.h"

namespace {

// The smallest step of a subnormal double is 2^-1074, the most a rounding
// below the normal range can move a result.
constexpr int kSubnormalStep = -1074;
// An answer keeps its digits when the bound is below 2^-60 of it.
constexpr int kKeepMargin = 60;
// Beyond these powers of two a long double holds nothing: a loss whose unit
// lies lower adds nothing to the bound, one whose unit lies higher keeps
// nothing.
constexpr int64_t kNegligible = -16000;
constexpr int64_t kHopeless = 16000;

std::atomic<uint64_t> keptRuns{0}, paidRuns{0};

}  // namespace

VRK_underflowVerdicts VRK_underflowLedgerVerdicts() {
  VRK_underflowVerdicts v;
  v.kept = keptRuns.load(std::memory_order_relaxed);
  v.paid = paidRuns.load(std::memory_order_relaxed);
  return v;
}

void VRK_underflowLedger::Start() {
  before_ = std::fetestexcept(FE_UNDERFLOW) != 0;
  std::feclearexcept(FE_UNDERFLOW);
  losses_.clear();
  unbounded_ = false;
  active_ = true;
}

bool VRK_underflowLedger::Account(long double operations, int64_t exponent) {
  if (!active_ || !Raised()) return false;
  losses_.push_back(Loss{operations, exponent});
  std::feclearexcept(FE_UNDERFLOW);
  return true;
}

long double VRK_underflowLedger::KeepFloor(int64_t exponent, long double growth) const {
  const long double infinity = std::numeric_limits<long double>::infinity();
  if (!(growth < infinity)) return infinity;
  long double bound = 0;
  for (const Loss& loss : losses_) {
    // The loss in units of 2^exponent, with the margin: operations times
    // 2^(loss exponent - exponent - 1074 + 60).
    // Exponents are sums of per-table scalings, far within these bounds in
    // any tree that fits in memory; beyond them nothing is kept.
    constexpr int64_t kFar = int64_t{1} << 60;
    if (loss.exponent < -kFar || loss.exponent > kFar || exponent < -kFar || exponent > kFar) return infinity;
    const int64_t shift = loss.exponent - exponent + kSubnormalStep + kKeepMargin;
    if (shift > kHopeless) return infinity;
    if (shift < kNegligible) continue;
    bound += std::ldexp(loss.operations, static_cast<int>(shift));
  }
  bound *= growth;
  return std::isfinite(bound) ? bound : infinity;
}

bool VRK_underflowLedger::AllAbove(const double* entries, int64_t count, long double floor) {
  for (int64_t j = 0; j < count; j++)
    if (!(static_cast<long double>(entries[j]) >= floor) || !(entries[j] >= DBL_MIN)) return false;
  return true;
}

void VRK_underflowLedger::Finish(bool harmful) {
  if (!active_) return;
  active_ = false;
  if (Lost()) (harmful ? paidRuns : keptRuns).fetch_add(1, std::memory_order_relaxed);
  if (before_ || (harmful && Lost())) std::feraiseexcept(FE_UNDERFLOW);
}

long double VRK_potentialGrowth(const std::vector<const VRK_matrix*>& potentials, const std::vector<int>& states) {
  const long double infinity = std::numeric_limits<long double>::infinity();
  long double growth = 1;
  for (size_t i = 0; i < potentials.size() && i < states.size(); i++) {
    const VRK_matrix* pot = potentials[i];
    long double most = 0;
    if (pot == nullptr) {
      most = states[i];
    } else {
      const int dims = pot->GetNumberOfDimensions();
      const int64_t size = pot->GetSize();
      const int64_t row = dims > 0 ? pot->GetDimensions().Items()[dims - 1] : 1;
      const double* items = pot->GetItems().Items();
      for (int64_t start = 0; row > 0 && start < size; start += row) {
        long double sum = 0, largest = 0;
        for (int64_t k = start; k < start + row && k < size; k++) {
          const double v = items[k];
          if (!(v >= 0)) return infinity;  // negative or not a number
          sum += v;
          if (v > largest) largest = v;
        }
        const long double bound = states[i] == 1 ? largest : sum;
        if (bound > most) most = bound;
      }
    }
    if (most > 1) growth *= most;
    if (!(growth < infinity)) return infinity;
  }
  return growth;
}
