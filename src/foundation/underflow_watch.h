// Whether a stretch of floating-point work left the range of doubles: a
// result rounded below the smallest normal double, beyond the largest, or
// undefined (NaN).
//
// The processor raises its underflow flag exactly when an operation's result
// is below the smallest normal double and not exact: a product of positive
// factors rounded to 0 or to a subnormal number, a quotient likewise. A
// product with a factor 0 is exact and raises nothing, so work that ends
// with the flag clear lost no positive entry to the range of doubles: its
// zeros are the zeros of its inputs. An exact product can still be
// subnormal, and a quotient by it (a table scaled by a subnormal sum) then
// overflows to infinity and the next product or difference gives NaN: the
// overflow and invalid-operation flags report that. Work that ends with all
// three clear kept every positive entry and every digit a double holds.
//
// The watch clears the flags when it starts and raises them again when it
// ends if they were raised before, so that an enclosing watch still sees
// what happened before and within it.
#ifndef TARSK_FOUNDATION_UNDERFLOW_WATCH_H
#define TARSK_FOUNDATION_UNDERFLOW_WATCH_H

#include <cfenv>

class VRK_underflowWatch {
 public:
  static constexpr int kWatched = FE_UNDERFLOW | FE_OVERFLOW | FE_INVALID;

  VRK_underflowWatch() : before_(std::fetestexcept(kWatched)) { std::feclearexcept(kWatched); }
  ~VRK_underflowWatch() {
    if (before_ != 0) std::feraiseexcept(before_);
  }
  VRK_underflowWatch(const VRK_underflowWatch&) = delete;
  VRK_underflowWatch& operator=(const VRK_underflowWatch&) = delete;

  // Whether a result underflowed, overflowed or was undefined since the
  // watch started.
  bool Underflowed() const { return std::fetestexcept(kWatched) != 0; }
  // Whether a result was beyond the largest double or undefined: an answer
  // the work gave may then hold infinities or NaN.
  bool LeftRangeUpwards() const { return std::fetestexcept(FE_OVERFLOW | FE_INVALID) != 0; }

 private:
  int before_;
};

#endif
