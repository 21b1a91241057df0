#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <string>

#include "foundation/number_text.h"
#include "support/comma_locale.h"
#include "support/double_bits.h"

namespace number_text_test {

namespace {

using tarsk_test::Bits;
using tarsk_test::FromBits;

std::string Format8(double x) {
  char buf[VRK_DOUBLE8_TEXT_SIZE];
  EXPECT_EQ(VRK_formatDouble8(buf, x), 0);
  return buf;
}

struct Marker {
  double value;
  uint64_t bits;
  const char* written;
  const char* alias;
};

// Bit patterns and spellings as the file formats define them; the values are
// rebuilt from their bits so that the constants are checked, not restated.
const Marker kMarkers[] = {
    {VRK_UNDEFINED_VALUE, 0x0020000000000000ull, "0.0E-2", "UNDEF."},
    {VRK_ILLEGAL_VALUE, 0x0028000000000000ull, "0.0E-3", "ILLEGAL"},
    {VRK_NOT_AVAILABLE, 0x0030000000000000ull, "0.0E-4", "NA"},
};

TEST(NumberText, MarkerValuesHaveTheirBitPatterns) {
  for (const Marker& m : kMarkers) EXPECT_EQ(Bits(m.value), m.bits) << m.written;
  EXPECT_EQ(VRK_UNDEFINED_VALUE, std::ldexp(1.0, -1021));
  EXPECT_EQ(VRK_ILLEGAL_VALUE, 3 * std::ldexp(1.0, -1022));
  EXPECT_EQ(VRK_NOT_AVAILABLE, std::ldexp(1.0, -1020));
}

TEST(NumberText, MarkersRoundTripBitForBit) {
  for (const Marker& m : kMarkers) {
    SCOPED_TRACE(m.written);
    const double value = FromBits(m.bits);
    EXPECT_TRUE(VRK_isMarkerValue(value));
    EXPECT_STREQ(VRK_markerText(value), m.written);
    const std::string text = Format8(value);
    EXPECT_EQ(text, m.written);
    for (const char* spelling : {text.c_str(), m.alias}) {
      double back = 1.0;
      EXPECT_EQ(VRK_parseSpecialDouble(spelling, back), 0);
      EXPECT_EQ(Bits(back), m.bits);
    }
    std::string appended = "v=";
    VRK_appendDouble8(appended, value);
    EXPECT_EQ(appended, std::string("v=") + m.written);
    // The neighbouring doubles are ordinary numbers.
    EXPECT_FALSE(VRK_isMarkerValue(std::nextafter(value, 0.0)));
    EXPECT_FALSE(VRK_isMarkerValue(std::nextafter(value, 1.0)));
    EXPECT_FALSE(VRK_isMarkerValue(-value));
    EXPECT_EQ(Format8(-value), "-0.00000000");
  }
}

TEST(NumberText, FormatDouble8) {
  struct Case {
    double x;
    const char* text;
  };
  const Case cases[] = {
      {0.5, "0.50000000"},
      {-1.25, "-1.25000000"},
      {0.0, "0.00000000"},
      {-0.0, "-0.00000000"},
      {1e-9, "0.00000000"},
      {2.0 / 3.0, "0.66666667"},
      {1.0 / 256, "0.00390625"},
      {1e20, "100000000000000000000.00000000"},
      {HUGE_VAL, "inf"},
      {-HUGE_VAL, "-inf"},
  };
  for (const Case& c : cases) EXPECT_EQ(Format8(c.x), c.text) << c.x;

  // The longest text of all fits the documented buffer exactly.
  const std::string longest = Format8(-DBL_MAX);
  EXPECT_EQ(longest.size(), 319u);
  EXPECT_EQ(longest.substr(0, 20), "-1797693134862315708");
  EXPECT_EQ(longest.substr(longest.size() - 9), ".00000000");
}

TEST(NumberText, FormatDouble8RefusesATooSmallBuffer) {
  char small[11];
  EXPECT_EQ(VRK_formatDouble8(small, sizeof small, 0.5), 0);  // "0.50000000" + NUL fits
  EXPECT_STREQ(small, "0.50000000");
  EXPECT_EQ(VRK_formatDouble8(small, 10, 0.5), -2);
  EXPECT_STREQ(small, "");
  char tiny[7];
  EXPECT_EQ(VRK_formatDouble8(tiny, sizeof tiny, VRK_NOT_AVAILABLE), 0);
  EXPECT_EQ(VRK_formatDouble8(tiny, 6, VRK_NOT_AVAILABLE), -2);
  EXPECT_EQ(VRK_formatDouble8(nullptr, 0, 1.0), -2);
  char big[64];
  EXPECT_EQ(VRK_formatDouble8(big, sizeof big, 1e100), -2);
  EXPECT_STREQ(big, "");
}

TEST(NumberText, DyadicValuesRoundTripThroughEightDecimals) {
  // k/256 needs at most eight decimals, so the text is exact.
  for (int k = -1024; k <= 1024; k++) {
    const double x = k / 256.0;
    double back = 99;
    ASSERT_EQ(VRK_parseSpecialDouble(Format8(x).c_str(), back), 0);
    EXPECT_EQ(Bits(back), Bits(x)) << k;
  }
}

TEST(NumberText, ParseSpecialDouble) {
  struct Case {
    const char* text;
    int status;
    double value;
  };
  const Case cases[] = {
      {"NA", 0, VRK_NOT_AVAILABLE},
      {"na", -2, 0.0},  // no marker (case matters) and no number
      {"ILLEGAL", 0, VRK_ILLEGAL_VALUE},
      {"UNDEF", -2, 0.0},
      {"0.0E-2 ", 0, 0.0},  // not the whole text: read as the number 0
      {"0.0E-5", 0, 0.0},
      {"12ab", 0, 12.0},
      {"  3.5", 0, 3.5},
      {"-2.25e2", 0, -225.0},
      {"0x10", 0, 16.0},
      {"", -2, 0.0},
      {"   ", -2, 0.0},
      {"abc", -2, 0.0},
      {"1,5", 0, 1.0},  // a comma is never a decimal separator
  };
  for (const Case& c : cases) {
    double out = 42;
    EXPECT_EQ(VRK_parseSpecialDouble(c.text, out), c.status) << '"' << c.text << '"';
    EXPECT_EQ(Bits(out), Bits(c.value)) << '"' << c.text << '"';
  }
  double out = 42;
  EXPECT_EQ(VRK_parseSpecialDouble(nullptr, out), -2);
  EXPECT_TRUE(VRK_parseSpecialDouble("nan", out) == 0 && std::isnan(out));
}

TEST(NumberText, FullPrecisionRoundTripInTheCLocale) {
  const double values[] = {0.1, 1.0 / 3, M_PI, -2.5e-300, DBL_MAX, DBL_MIN, 4.9406564584124654e-324,
                           VRK_UNDEFINED_VALUE, VRK_ILLEGAL_VALUE, VRK_NOT_AVAILABLE, 123456789.125};
  for (double x : values) {
    char buf[64];
    ASSERT_GT(VRK_snprintfC(buf, sizeof buf, "%.17g", x), 0);
    char* end = nullptr;
    const double back = VRK_strtod(buf, &end);
    EXPECT_EQ(*end, '\0') << buf;
    EXPECT_EQ(Bits(back), Bits(x)) << buf;
  }
}

// VRK_parseInt takes only a text that is wholly an int; VRK_parseLeadingInt
// takes the number an integer token of the text formats starts with ("1E5"
// is 1). Both refuse a number outside the int range rather than wrap it.
TEST(NumberText, ParseInt) {
  struct Case {
    const char* text;
    int whole;    // status of VRK_parseInt
    int leading;  // status of VRK_parseLeadingInt
    int value;    // of both
  };
  const Case cases[] = {
      {"42", 0, 0, 42},
      {" 42", 0, 0, 42},
      {"\t-17", 0, 0, -17},
      {"+5", 0, 0, 5},
      {"42 ", -2, 0, 42},
      {"4x", -2, 0, 4},
      {"7.5", -2, 0, 7},
      {"1E5", -2, 0, 1},
      {"", 0, 0, 0},
      {" ", -2, 0, 0},
      {"-", -2, 0, 0},
      {"x", -2, 0, 0},
      {"0x10", -2, 0, 0},
      {"2147483647", 0, 0, INT_MAX},
      {"-2147483648", 0, 0, INT_MIN},
      {"-2147483648E3", -2, 0, INT_MIN},
      {"2147483648", -2, -2, INT_MAX},
      {"-2147483649", -2, -2, INT_MIN},
      {"99999999999999999999", -2, -2, INT_MAX},
      {"99999999999999999999E-30", -2, -2, INT_MAX},
  };
  for (const Case& c : cases) {
    int out = 1234;
    EXPECT_EQ(VRK_parseInt(c.text, out), c.whole) << '"' << c.text << '"';
    EXPECT_EQ(out, c.value) << '"' << c.text << '"';
    out = 1234;
    EXPECT_EQ(VRK_parseLeadingInt(c.text, out), c.leading) << '"' << c.text << '"';
    EXPECT_EQ(out, c.value) << '"' << c.text << '"';
  }
  int out = 1234;
  EXPECT_EQ(VRK_parseInt(nullptr, out), -2);
  EXPECT_EQ(VRK_parseLeadingInt(nullptr, out), -2);
}

TEST(NumberText, IntegerText) {
  struct Case {
    int n;
    const char* text;
  };
  const Case cases[] = {{0, "0"}, {-1, "-1"}, {907, "907"},
                        {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
  for (const Case& c : cases) {
    char buf[VRK_INT_TEXT_SIZE];
    EXPECT_EQ(VRK_intToText(c.n, buf), 0);
    EXPECT_STREQ(buf, c.text);
    char buf2[VRK_INT_TEXT_SIZE];
    EXPECT_EQ(VRK_sprintInt(c.n, buf2), static_cast<int>(std::strlen(c.text)));
    EXPECT_STREQ(buf2, c.text);
    std::string s = "n=";
    VRK_appendInt(s, c.n);
    EXPECT_EQ(s, std::string("n=") + c.text);
  }
}

TEST(NumberText, AppendDoubleUsesShortestGeneralForm) {
  struct Case {
    double x;
    const char* text;
  };
  const Case cases[] = {
      {0.1, "0.1"},      {-2.5, "-2.5"},       {0.0, "0"},          {100000, "100000"},
      {1e6, "1e+06"},    {1e-5, "1e-05"},      {123456789.0, "1.23457e+08"},
      {HUGE_VAL, "inf"}, {VRK_NOT_AVAILABLE, "8.9003e-308"},
  };
  for (const Case& c : cases) {
    std::string s = "[";
    VRK_appendDouble(s, c.x);
    EXPECT_EQ(s, std::string("[") + c.text) << c.text;
  }
}

std::string Shortest(double x) {
  char buf[VRK_SHORTEST_TEXT_SIZE];
  const int n = VRK_formatShortest(buf, x);
  EXPECT_EQ(n, static_cast<int>(std::strlen(buf)));
  return buf;
}

// The texts by hand: the fewest significant digits that name the double,
// written as "%.16g" would place them.
TEST(NumberText, ShortestTextOfAwkwardNumbers) {
  struct Case {
    double x;
    const char* text;
  };
  const Case cases[] = {
      {3e-9, "3e-09"},
      {1e-12, "1e-12"},
      {5e-324, "5e-324"},  // the smallest subnormal; "%.15g" needs 15 digits
      {0.1 + 0.2, "0.30000000000000004"},
      {0.123456789, "0.123456789"},
      {1.0 / 3, "0.3333333333333333"},
      {2.0 / 3, "0.6666666666666666"},
      {0.1, "0.1"},
      {0.0001, "0.0001"},
      {0.00001234, "1.234e-05"},
      {100, "100"},
      {-2.5, "-2.5"},
      {12345678.9, "12345678.9"},
      {1e15, "1000000000000000"},
      {1e16, "1e+16"},
      {12345678901234568.0, "12345678901234568"},
      {1.2345678901234568e17, "1.2345678901234568e+17"},
      {DBL_MAX, "1.7976931348623157e+308"},
      {-DBL_MIN, "-2.2250738585072014e-308"},
      {0.0, "0"},
      {-0.0, "-0"},
      {VRK_quietNaN(), "nan"},
      {-VRK_quietNaN(), "nan"},
      {HUGE_VAL, "inf"},
      {-HUGE_VAL, "-inf"},
  };
  for (const Case& c : cases) EXPECT_EQ(Shortest(c.x), c.text) << c.text;
  std::string appended = "x=";
  VRK_appendShortest(appended, 0.30000000000000004);
  EXPECT_EQ(appended, "x=0.30000000000000004");
}

// Against the C library, over doubles of every magnitude: the text reads
// back bit for bit and is never longer than the first of "%.15g", "%.16g"
// and "%.17g" that reads back.
TEST(NumberText, ShortestTextReadsBackAndIsNeverLongerThanPrintf) {
  uint64_t state = 88172645463325252ull;
  for (int i = 0; i < 50000; i++) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    const double x = FromBits(state);
    if (std::isnan(x) || std::isinf(x)) continue;
    const std::string text = Shortest(x);
    char* end = nullptr;
    const double back = std::strtod(text.c_str(), &end);
    ASSERT_EQ(*end, '\0') << text;
    ASSERT_EQ(Bits(back), Bits(x)) << text;
    char printed[40];
    for (int digits = 15; digits <= 17; digits++) {
      std::snprintf(printed, sizeof printed, "%.*g", digits, x);
      if (std::strtod(printed, nullptr) == x) break;
    }
    ASSERT_LE(text.size(), std::strlen(printed)) << text << " " << printed;
  }
}

// Floats (data-set cells): the text read as a double and rounded to a float
// gives the float back, over floats of every magnitude, with no more
// significant digits than the first of "%.6g" .. "%.9g" that does.
TEST(NumberText, ShortestFloatTextReadsBackAsTheSameFloat) {
  char buf[VRK_SHORTEST_TEXT_SIZE];
  const struct {
    float x;
    const char* text;
  } cases[] = {{0.1f, "0.1"}, {123456.7f, "123456.7"}, {1e-9f, "1e-09"}, {16777216.0f, "16777216"},
               {-0.25f, "-0.25"}, {3.4028235e38f, "3.4028235e+38"},
               // Floats near 1234567 lie 0.125 apart: 1234567.2 is nearer to
               // 1234567.25 (0.05) than to 1234567.125 (0.075).
               {1234567.25f, "1234567.2"}};
  for (const auto& c : cases) {
    VRK_formatShortestFloat(buf, c.x);
    EXPECT_STREQ(buf, c.text);
  }
  uint32_t state = 2463534242u;
  for (int i = 0; i < 50000; i++) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    float x;
    std::memcpy(&x, &state, sizeof x);
    if (!std::isfinite(x)) continue;
    const int n = VRK_formatShortestFloat(buf, x);
    ASSERT_EQ(static_cast<float>(std::strtod(buf, nullptr)), x) << buf;
    char printed[40];
    // Significant digits: the mantissa without sign, point and leading
    // zeros, and without the trailing zeros of a whole number.
    std::string digits(buf, static_cast<size_t>(n));
    digits = digits.substr(0, digits.find('e'));
    const bool whole = digits.find('.') == std::string::npos;
    digits.erase(std::remove_if(digits.begin(), digits.end(), [](char ch) { return ch == '-' || ch == '.'; }),
                 digits.end());
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    if (whole) digits.erase(digits.find_last_not_of('0') + 1);
    int needed = 6;
    while (needed < 9 && (std::snprintf(printed, sizeof printed, "%.*g", needed, static_cast<double>(x)),
                          static_cast<float>(std::strtod(printed, nullptr)) != x))
      needed++;
    ASSERT_LE(static_cast<int>(digits.size()), needed) << buf;
  }
}

// The text formats write markers by their names and every other value as
// the shortest text.
TEST(NumberText, NumbersOfTheTextFormats) {
  char buf[VRK_SHORTEST_TEXT_SIZE];
  for (const Marker& m : kMarkers) {
    EXPECT_EQ(VRK_formatNumber(buf, FromBits(m.bits)), static_cast<int>(std::strlen(m.written)));
    EXPECT_STREQ(buf, m.written);
    // A neighbour is no marker, and reads back exactly.
    const double near = std::nextafter(FromBits(m.bits), 1.0);
    VRK_formatNumber(buf, near);
    EXPECT_EQ(Bits(std::strtod(buf, nullptr)), Bits(near)) << buf;
  }
  VRK_formatNumber(buf, 3e-9);
  EXPECT_STREQ(buf, "3e-09");
}

TEST(NumberText, NaNAndInfinity) {
  EXPECT_EQ(Bits(VRK_quietNaN()), 0x7FF8000000000000ull);
  EXPECT_EQ(Bits(VRK_infinity()), 0x7FF0000000000000ull);
}

// Restores the process locale however the test ends.
class ProcessLocale {
 public:
  ProcessLocale() : saved_(std::setlocale(LC_ALL, nullptr)) {}
  ~ProcessLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
  bool Use(const char* name) { return std::setlocale(LC_ALL, name) != nullptr; }

 private:
  std::string saved_;
};

TEST(NumberText, TheProcessLocaleChangesNothing) {
  ProcessLocale locale;
  bool found = false;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"})
    if ((found = locale.Use(name))) break;
  if (!found) GTEST_SKIP() << "no locale with a decimal comma is installed";
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 0.5);
  ASSERT_STREQ(probe, "0,5") << "the chosen locale does not use a decimal comma";
  ASSERT_EQ(std::strtod("0,5", nullptr), 0.5);

  EXPECT_EQ(Format8(0.5), "0.50000000");
  EXPECT_EQ(Format8(-1234.125), "-1234.12500000");
  EXPECT_EQ(Format8(VRK_ILLEGAL_VALUE), "0.0E-3");

  std::string s;
  VRK_appendDouble(s, 2.5);
  EXPECT_EQ(s, "2.5");

  double out = 0;
  EXPECT_EQ(VRK_parseSpecialDouble("0.75", out), 0);
  EXPECT_EQ(out, 0.75);
  EXPECT_EQ(VRK_parseSpecialDouble("0,75", out), 0);
  EXPECT_EQ(out, 0.0);  // the comma ends the number
  EXPECT_EQ(VRK_parseSpecialDouble("NA", out), 0);
  EXPECT_EQ(Bits(out), 0x0030000000000000ull);

  char buf[64];
  VRK_snprintfC(buf, sizeof buf, "%.16g", 0.1);
  EXPECT_STREQ(buf, "0.1");
  EXPECT_EQ(Shortest(-1234.125), "-1234.125");
  EXPECT_EQ(Shortest(1e-5), "1e-05");
  EXPECT_EQ(VRK_strtod("1.5", nullptr), 1.5);

  // The calling code's own locale is back in force afterwards.
  std::snprintf(probe, sizeof probe, "%.1f", 0.5);
  EXPECT_STREQ(probe, "0,5");
}

// A thread may run in a locale of its own (uselocale); it is honoured the same
// way and handed back unchanged.
TEST(NumberText, AThreadLocaleChangesNothing) {
  tarsk_test::CommaLocale comma;
  if (!comma.Ready()) GTEST_SKIP() << comma.Why();
  locale_t before = uselocale(static_cast<locale_t>(0));
  {
    tarsk_test::CommaLocale::Scope scope(comma);
    locale_t mine = uselocale(static_cast<locale_t>(0));
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    ASSERT_STREQ(probe, "0,5") << comma.Why();
    EXPECT_EQ(Format8(0.25), "0.25000000");
    double out = 0;
    EXPECT_EQ(VRK_parseSpecialDouble("0.25", out), 0);
    EXPECT_EQ(out, 0.25);
    EXPECT_EQ(VRK_strtod("1.5", nullptr), 1.5);
    EXPECT_EQ(uselocale(static_cast<locale_t>(0)), mine);
  }
  EXPECT_EQ(uselocale(static_cast<locale_t>(0)), before);
}

}  // namespace

}  // namespace number_text_test
