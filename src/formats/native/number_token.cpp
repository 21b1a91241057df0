#include "formats/native/number_token.h"

#include <charconv>
#include <cstdint>
#include <cstring>

#include "formats/native/token.h"
#include "foundation/number_text.h"

namespace {

// Every power of ten up to 1e22 is exact in a double.
const double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                               1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr uint64_t kMaxExactInteger = uint64_t{1} << 53;
// Longer texts go straight to from_chars, which takes eight digits at a time
// and is quicker than this digit loop on the 17 digits of a shortest
// round-trip text.
constexpr int kShortNumber = 10;

// Decimal texts "[-]digits[.digits][(e|E)[+|-]digits]" whose digits make an
// integer of at most 2^53 and whose power of ten is at most 22 either way:
// the integer and the power are exact doubles, so the one multiplication or
// division rounds correctly and gives the double the full conversion gives.
// False for everything else (too many digits, large exponents, other forms).
bool SmallDecimalValue(const char* p, const char* end, double& out) {
  const bool negative = p < end && *p == '-';
  if (negative) ++p;
  uint64_t mantissa = 0;
  int digits = 0;  // significant digits in the mantissa
  int scale = 0;   // digits after the point
  bool any = false;
  for (; p < end && *p >= '0' && *p <= '9'; ++p) {
    any = true;
    if (mantissa != 0 || *p != '0') ++digits;
    mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
    if (digits > 16) return false;
  }
  if (p < end && *p == '.') {
    for (++p; p < end && *p >= '0' && *p <= '9'; ++p) {
      any = true;
      if (mantissa != 0 || *p != '0') ++digits;
      mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
      ++scale;
      if (digits > 16 || scale > 40) return false;
    }
  }
  if (!any || mantissa > kMaxExactInteger) return false;
  int exponent = 0;
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    bool minus = false;
    if (p < end && (*p == '+' || *p == '-')) minus = *p++ == '-';
    if (p == end) return false;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
      exponent = exponent * 10 + (*p - '0');
      if (exponent > 1000) return false;
    }
    if (minus) exponent = -exponent;
  }
  if (p != end) return false;
  const int power = exponent - scale;
  double value = static_cast<double>(mantissa);
  if (power >= 0 && power <= 22)
    value *= kPowersOfTen[power];
  else if (power < 0 && power >= -22)
    value /= kPowersOfTen[-power];
  else
    return false;
  out = negative ? -value : value;
  return true;
}

}  // namespace

double VRK_numberTokenValue(const char* text, int length) {
  double value = 0;
  // Marker spellings begin "0.0E-"; they and anything from_chars does not
  // take whole (a leading '+') go the general way.
  if (length > 0 && !(length >= 5 && std::strncmp(text, "0.0E-", 5) == 0)) {
    if (length <= kShortNumber && SmallDecimalValue(text, text + length, value)) return value;
    auto result = std::from_chars(text, text + length, value);
    if (result.ec == std::errc() && result.ptr == text + length) return value;
  }
  VRK_parseSpecialDouble(text, value);
  return value;
}

bool VRK_isPointEndedNumber(const VRK_token& token) {
  if (token.kind != VRK_token::kPoint || token.text == nullptr || token.length < 2) return false;
  int i = token.text[0] == '-' || token.text[0] == '+' ? 1 : 0;
  const int last = token.length - 1;
  if (token.text[last] != '.' || i == last) return false;
  for (; i < last; i++)
    if (token.text[i] < '0' || token.text[i] > '9') return false;
  return true;
}
