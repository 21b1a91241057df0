// The fast reading of number tokens must give exactly the double that the
// C library's correctly rounded conversion gives, for the short decimals it
// takes itself and for everything it hands on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "formats/native/number_token.h"
#include "foundation/number_text.h"
#include "support/double_bits.h"

namespace number_token_test {

namespace {

using tarsk_test::Bits;

void ExpectSameAsStrtod(const std::string& text) {
  const double want = std::strtod(text.c_str(), nullptr);
  const double have = VRK_numberTokenValue(text.c_str(), static_cast<int>(text.size()));
  EXPECT_EQ(Bits(have), Bits(want)) << text;
}

TEST(NumberToken, HandPickedTexts) {
  const char* texts[] = {"0", "-0", "-0.0", "1", "12.", "0.1", "0.2", "0.3", "1.5e3", "1E5", "2.5E-3", "-7.25",
                         "123456789012345", "1234567890123456", "12345678901234567", "9007199254740993",
                         "0.000001", "1e22", "1e23", "1e-22", "1e-23", "4.9e-324", "1e-400", "1.7976931348623157e308",
                         "0.10000000000000001", "0.333333333333333314829616256247", "100000000000000000000000",
                         "0.0000000000000000000000000000000000000000000001", "3.14159265358979323846"};
  for (const char* text : texts) ExpectSameAsStrtod(text);
}

// Table entries as writers print them: a few to seventeen significant
// digits, with and without exponents.
TEST(NumberToken, RandomTableEntries) {
  std::mt19937_64 gen(5);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::uniform_int_distribution<int> precision(1, 17);
  std::uniform_int_distribution<int> exponent(-30, 30);
  char buffer[64];
  for (int i = 0; i < 20000; i++) {
    const double x = unit(gen);
    const int p = precision(gen);
    std::snprintf(buffer, sizeof buffer, "%.*f", p, x);
    ExpectSameAsStrtod(buffer);
    std::snprintf(buffer, sizeof buffer, "%.*g", p, x);
    ExpectSameAsStrtod(buffer);
    std::snprintf(buffer, sizeof buffer, "-%.*fE%d", p, x, exponent(gen));
    ExpectSameAsStrtod(buffer);
  }
}

// The marker spellings keep their own values.
TEST(NumberToken, MarkerSpellingsGoTheGeneralWay) {
  for (const char* text : {"0.0E-2", "0.0E-3", "0.0E-4"}) {
    double want = 0;
    VRK_parseSpecialDouble(text, want);
    EXPECT_EQ(Bits(VRK_numberTokenValue(text, static_cast<int>(std::strlen(text)))), Bits(want)) << text;
    EXPECT_NE(Bits(want), Bits(0.0)) << text;
  }
}

}  // namespace

}  // namespace number_token_test
