// The number of entries the extended-range kernels compute at once, as a
// test narrows it (vrk_wide::UseVectorWidth): the width a test found is
// restored when it ends, whether the processor's widest or one that
// TARSK_WIDE_WIDTH set for the whole program (test_main.cpp).
#ifndef TARSK_TEST_SUPPORT_WIDE_WIDTH_H
#define TARSK_TEST_SUPPORT_WIDE_WIDTH_H

#include "inference/wide_kernels.h"

namespace tarsk_test {

class WideWidthGuard {
 public:
  WideWidthGuard() : width_(vrk_wide::VectorWidth()) {}
  ~WideWidthGuard() { vrk_wide::UseVectorWidth(width_); }
  WideWidthGuard(const WideWidthGuard&) = delete;
  WideWidthGuard& operator=(const WideWidthGuard&) = delete;

 private:
  int width_;
};

// The widest width this processor runs: 1, 4 or 8.
inline int WidestWideWidth() {
  WideWidthGuard guard;
  vrk_wide::UseVectorWidth(8);
  return vrk_wide::VectorWidth();
}

}  // namespace tarsk_test

#endif
