// Whether a stretch of floating-point work rounded a result below the
// smallest normal double.
//
// The processor raises its underflow flag exactly when an operation's result
// is below the smallest normal double and not exact: a product of positive
// factors rounded to 0 or to a subnormal number, a quotient likewise. A
// product with a factor 0 is exact and raises nothing, so work that ends
// with the flag clear lost no positive entry to the range of doubles: its
// zeros are the zeros of its inputs.
//
// The watch clears the flag when it starts and raises it again when it ends
// if it was raised before, so that an enclosing watch still sees what
// happened before and within it.
#ifndef TARSK_FOUNDATION_UNDERFLOW_WATCH_H
#define TARSK_FOUNDATION_UNDERFLOW_WATCH_H

#include <cfenv>

class VRK_underflowWatch {
 public:
  VRK_underflowWatch() : before_(std::fetestexcept(FE_UNDERFLOW) != 0) { std::feclearexcept(FE_UNDERFLOW); }
  ~VRK_underflowWatch() {
    if (before_) std::feraiseexcept(FE_UNDERFLOW);
  }
  VRK_underflowWatch(const VRK_underflowWatch&) = delete;
  VRK_underflowWatch& operator=(const VRK_underflowWatch&) = delete;

  // Whether a result underflowed since the watch started.
  bool Underflowed() const { return std::fetestexcept(FE_UNDERFLOW) != 0; }

 private:
  bool before_;
};

#endif
