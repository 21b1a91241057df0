#include "formats/other/number_token.h"

#include <charconv>
#include <cstring>

#include "foundation/number_text.h"

double VRK_numberTokenValue(const char* text, int length) {
  double value = 0;
  // Marker spellings begin "0.0E-"; they and anything from_chars does not
  // take whole (a leading '+') go the general way.
  if (length > 0 && !(length >= 5 && std::strncmp(text, "0.0E-", 5) == 0)) {
    auto result = std::from_chars(text, text + length, value);
    if (result.ec == std::errc() && result.ptr == text + length) return value;
  }
  VRK_parseSpecialDouble(text, value);
  return value;
}
