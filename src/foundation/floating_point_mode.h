// The floating-point mode the engine computes in, whatever mode its caller
// left on the thread.
//
// The processor's SSE control register decides how doubles are rounded,
// which exceptions trap, and whether results below the smallest normal
// double are flushed to zero (FTZ) and such inputs read as zero (DAZ). A
// library built with -ffast-math and loaded into the same process sets FTZ
// and DAZ when it loads, and every later call on that thread then computes
// with them. The engine's answers rest on the standard mode: the underflow
// ledger bounds each rounded subnormal result by 2^-1074 (a flush loses up
// to 2^-1022), a table entry of 1e-320 is a probability, not 0, the
// extended range is entered on the flags the standard mode raises, and an
// unmasked exception would end the process. An entry point of the engine
// therefore sets the standard mode for its call (round to nearest, every
// exception masked, neither FTZ nor DAZ) and gives the caller's mode back
// on return, leaving the exception flags as the call left them.
//
// It costs one read of the register, and two writes only where the caller's
// mode was not the standard one. Scopes nest: an inner one finds the
// standard mode and does nothing.
#ifndef TARSK_FOUNDATION_FLOATING_POINT_MODE_H
#define TARSK_FOUNDATION_FLOATING_POINT_MODE_H

#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

class VRK_floatingPointMode {
 public:
  VRK_floatingPointMode() noexcept {
#if defined(__x86_64__)
    const unsigned int csr = _mm_getcsr();
    if ((csr & kControl) != kStandard) {
      saved_ = csr & kControl;
      changed_ = true;
      _mm_setcsr((csr & ~kControl) | kStandard);
    }
#endif
  }
  ~VRK_floatingPointMode() {
#if defined(__x86_64__)
    if (changed_) _mm_setcsr((_mm_getcsr() & ~kControl) | saved_);
#endif
  }
  VRK_floatingPointMode(const VRK_floatingPointMode&) = delete;
  VRK_floatingPointMode& operator=(const VRK_floatingPointMode&) = delete;

  // The control bits of the register (DAZ, the exception masks, the
  // rounding mode, FTZ); the six below are the exception flags.
  static constexpr unsigned int kControl = 0xffc0;
  // Every exception masked, rounding to nearest, no FTZ, no DAZ.
  static constexpr unsigned int kStandard = 0x1f80;

 private:
  unsigned int saved_ = 0;
  bool changed_ = false;
};

#endif
