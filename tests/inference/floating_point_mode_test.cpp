// An update answers alike whatever floating-point mode its caller's thread is
// in: a library built with -ffast-math sets flush-to-zero and
// denormals-are-zero for the whole thread, which would flush the subnormal
// results the underflow ledger counts at 2^-1074 each (losing up to 2^-1022
// apiece) and read subnormal table entries as 0. The caller's mode is
// given back when the update returns.
#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "definitions/node_val.h"
#include "foundation/floating_point_mode.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"
#include "support/oracle_checks.h"

#if defined(__x86_64__)
#include <xmmintrin.h>

namespace floating_point_mode_test {

namespace {

constexpr unsigned int kFlushToZero = 0x8000;
constexpr unsigned int kDenormalsAreZero = 0x0040;
constexpr unsigned int kFlags = 0x003f;

// Runs `body` with the register set as a -ffast-math library leaves it
// (FTZ and DAZ on top of the standard mode, or `mode`), then puts the
// test's own mode back; answers the register as `body` left it.
template <class Body>
unsigned int UnderMode(unsigned int mode, Body body) {
  const unsigned int own = _mm_getcsr();
  _mm_setcsr(mode);
  body();
  const unsigned int after = _mm_getcsr();
  _mm_setcsr(own);
  return after;
}

const unsigned int kFastMath = VRK_floatingPointMode::kStandard | kFlushToZero | kDenormalsAreZero;

}  // namespace

// R (0.5, 0.5); E | R with P(E = 1 | r0) = 1e-151, P(E = 1 | r1) = 0.5;
// X | R with P(x0 | r0) = 1e-157, P(x0 | r1) = 1e-301; E = 1 observed. By
// hand, P(x0 | e) = (1e-151 x 1e-157 + 0.5 x 1e-301) / (1e-151 + 0.5)
// = 1e-301 (1 + 2e-7) / (1 + 2e-151) = 1.0000002e-301, the double
// 0x1.124e66f1aa9a2p-1000 (the table entries' exact values, rounded once).
// Its first term, 1e-308, is subnormal: flushed, the answer reads 1e-301.
TEST(FloatingPointMode, AnExactUpdateUnderFlushToZeroAnswersAsInTheStandardMode) {
  const double want = 0x1.124e66f1aa9a2p-1000;
  for (unsigned code : {0u, 2u, 10u, 11u, 12u}) {
    const std::string where = "code " + std::to_string(code);
    VRK_network net;
    const int r = tarsk_test::AddCpt(net, "R", 2, {}, {0.5, 0.5});
    const int e = tarsk_test::AddCpt(net, "E", 2, {r}, {1 - 1e-151, 1e-151, 0.5, 0.5});
    const int x = tarsk_test::AddCpt(net, "X", 2, {r}, {1e-157, 1 - 1e-157, 1e-301, 1 - 1e-301});
    ASSERT_EQ(net.GetNode(e)->GetValue()->SetEvidence(1), 0);
    int status = -1;
    const unsigned int after = UnderMode(kFastMath, [&] { status = tarsk_test::UpdateWithAlgorithm(net, code); });
    ASSERT_EQ(status, 0) << where << ": " << net.GetLogger()->GetLastErrorMessage();
    EXPECT_EQ(after & VRK_floatingPointMode::kControl, kFastMath & VRK_floatingPointMode::kControl)
        << where << ": the caller's mode was not given back";
    const std::vector<double> got = tarsk_test::ValueOf(net, x);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NEAR(got[0] / want, 1.0, 4 * DBL_EPSILON) << where << ": P(x0 | e) = " << got[0];
  }
}

// A subnormal table entry is a probability, not 0: R (0.5, 0.5), X | R with
// P(x0 | r0) = 0, P(x0 | r1) = 1e-310. Read as 0 (DAZ), x0 would have
// probability 0, impossible, and nothing would raise a flag. P(x0) is half
// the entry, 5e-311, a few steps of the smallest double either way; the
// probability of the evidence X = x0 is the same.
TEST(FloatingPointMode, ASubnormalEntryIsNotReadAsZeroUnderDenormalsAreZero) {
  const double half = 0.5 * 1e-310;
  for (unsigned code : {0u, 2u, 10u, 11u, 12u}) {
    const std::string where = "code " + std::to_string(code);
    VRK_network net;
    const int r = tarsk_test::AddCpt(net, "R", 2, {}, {0.5, 0.5});
    const int x = tarsk_test::AddCpt(net, "X", 2, {r}, {0, 1, 1e-310, 1 - 1e-310});
    int status = -1;
    UnderMode(kFastMath, [&] { status = tarsk_test::UpdateWithAlgorithm(net, code); });
    ASSERT_EQ(status, 0) << where << ": " << net.GetLogger()->GetLastErrorMessage();
    const std::vector<double> got = tarsk_test::ValueOf(net, x);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_GT(got[0], 0.0) << where;
    EXPECT_NEAR(got[0], half, 2 * DBL_TRUE_MIN) << where;
  }
  VRK_network net;
  const int r = tarsk_test::AddCpt(net, "R", 2, {}, {0.5, 0.5});
  const int x = tarsk_test::AddCpt(net, "X", 2, {r}, {0, 1, 1e-310, 1 - 1e-310});
  ASSERT_EQ(net.GetNode(x)->GetValue()->SetEvidence(0), 0);
  double pe = -1;
  int status = -1;
  UnderMode(kFastMath, [&] { status = net.ProbEvidence(&pe, false); });
  ASSERT_EQ(status, 0) << net.GetLogger()->GetLastErrorMessage();
  EXPECT_NEAR(pe, half, 2 * DBL_TRUE_MIN);
  EXPECT_GT(pe, 0.0);
}

// The scope sets the standard mode and gives back every control bit the
// caller had (a rounding mode and an unmasked exception too), keeping the
// exception flags the work raised; a nested scope changes nothing; in the
// standard mode the scope writes nothing.
TEST(FloatingPointMode, TheScopeGivesTheCallersModeBackAndKeepsTheFlagsRaised) {
  const unsigned int caller = (VRK_floatingPointMode::kStandard | kFlushToZero | kDenormalsAreZero | 0x6000) &
                              ~0x0800u;  // rounding toward zero, underflow unmasked
  unsigned int inside = 0, nested = 0;
  const unsigned int after = UnderMode(caller, [&] {
    VRK_floatingPointMode mode;
    inside = _mm_getcsr();
    {
      VRK_floatingPointMode again;
      nested = _mm_getcsr();
    }
    // An underflow, which the caller's mode would trap: masked here.
    volatile double tiny = 1e-300;
    volatile double product = tiny * tiny;
    (void)product;
  });
  EXPECT_EQ(inside & VRK_floatingPointMode::kControl, VRK_floatingPointMode::kStandard);
  EXPECT_EQ(nested & VRK_floatingPointMode::kControl, VRK_floatingPointMode::kStandard);
  EXPECT_EQ(after & VRK_floatingPointMode::kControl, caller & VRK_floatingPointMode::kControl);
  EXPECT_NE(after & kFlags & FE_UNDERFLOW, 0u) << "the underflow raised inside was dropped";
  const unsigned int standard = UnderMode(VRK_floatingPointMode::kStandard, [] { VRK_floatingPointMode mode; });
  EXPECT_EQ(standard, VRK_floatingPointMode::kStandard);
}

}  // namespace floating_point_mode_test

#endif
