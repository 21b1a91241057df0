#include "inference/underflow_ledger.h"

#include <atomic>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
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

// The verdict counts are for tests, which ask for them first: an update
// with a loss then pays one shared increment, and otherwise only reads
// this flag, which no update writes.
std::atomic<bool> counting{false};
std::atomic<uint64_t> keptRuns{0}, paidRuns{0}, stoppedRuns{0};

thread_local bool earlyStopAllowed = false;
thread_local bool earlyStopTaken = false;
}  // namespace

VRK_earlyHarmStop::VRK_earlyHarmStop(bool allowed)
    : allowedBefore_(earlyStopAllowed), takenBefore_(earlyStopTaken) {
  earlyStopAllowed = allowed;
  earlyStopTaken = false;
}

VRK_earlyHarmStop::~VRK_earlyHarmStop() {
  earlyStopAllowed = allowedBefore_;
  earlyStopTaken = takenBefore_;
}

bool VRK_earlyHarmStop::Taken() const { return earlyStopTaken; }
bool VRK_earlyHarmStop::Allowed() { return earlyStopAllowed; }
void VRK_earlyHarmStop::NoteTaken() {
  earlyStopTaken = true;
  if (counting.load(std::memory_order_relaxed)) stoppedRuns.fetch_add(1, std::memory_order_relaxed);
}

void VRK_countUnderflowVerdicts() { counting.store(true, std::memory_order_relaxed); }

VRK_underflowVerdicts VRK_underflowLedgerVerdicts() {
  VRK_underflowVerdicts v;
  v.kept = keptRuns.load(std::memory_order_relaxed);
  v.paid = paidRuns.load(std::memory_order_relaxed);
  v.stopped = stoppedRuns.load(std::memory_order_relaxed);
  return v;
}

void VRK_underflowLedger::Start() {
  before_ = std::fetestexcept(FE_UNDERFLOW) != 0;
  std::feclearexcept(FE_UNDERFLOW);
  losses_.clear();
  summed_ = static_cast<size_t>(-1);
  unbounded_ = false;
  active_ = true;
}

void VRK_underflowLedger::StrayUnderflow() {
  std::fprintf(stderr,
               "tarsk: an underflow was left uncharged when a stretch of the ledger began: the work after the "
               "last Account needs its own\n");
  std::abort();
}

bool VRK_underflowLedger::Account(long double operations, int64_t exponent) {
  if (!active_ || !Raised()) return false;
  if (!losses_.empty() && losses_.back().exponent == exponent)
    losses_.back().operations += operations;
  else
    losses_.push_back(Loss{operations, exponent});
  summed_ = static_cast<size_t>(-1);
  std::feclearexcept(FE_UNDERFLOW);
  return true;
}

long double VRK_underflowLedger::KeepFloor(int64_t exponent, long double growth) const {
  const long double infinity = std::numeric_limits<long double>::infinity();
  if (!(growth < infinity)) return infinity;
  // Exponents are sums of per-table scalings, far within these bounds in
  // any tree that fits in memory; beyond them nothing is kept.
  constexpr int64_t kFar = int64_t{1} << 60;
  if (exponent < -kFar || exponent > kFar) return infinity;
  // The sum over the losses is kept between calls, as the operations times
  // 2^(loss exponent - top) with `top` the largest loss exponent: an answer
  // per node weighed against thousands of losses would otherwise cost their
  // product.
  if (summed_ != losses_.size()) {
    summed_ = losses_.size();
    far_ = false;
    top_ = losses_.empty() ? 0 : losses_.front().exponent;
    for (const Loss& loss : losses_) {
      if (loss.exponent < -kFar || loss.exponent > kFar) far_ = true;
      top_ = std::max(top_, loss.exponent);
    }
    sum_ = 0;
    for (const Loss& loss : losses_) {
      const int64_t below = loss.exponent - top_;
      if (below >= kNegligible) sum_ += std::ldexp(loss.operations, static_cast<int>(below));
    }
  }
  if (far_) return infinity;
  if (losses_.empty()) return 0;
  // The loss in units of 2^exponent, with the margin: the sum times
  // 2^(top - exponent - 1074 + 60).
  const int64_t shift = top_ - exponent + kSubnormalStep + kKeepMargin;
  if (shift > kHopeless) return infinity;
  if (shift < kNegligible) return 0;
  const long double bound = std::ldexp(sum_, static_cast<int>(shift)) * growth;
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
  if (Lost() && counting.load(std::memory_order_relaxed))
    (harmful ? paidRuns : keptRuns).fetch_add(1, std::memory_order_relaxed);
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
