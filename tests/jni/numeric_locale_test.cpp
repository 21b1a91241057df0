#include "jni/glue/numeric_locale.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

std::string Format(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", x);
  return text;
}

// Runs the test body in this thread under a German numeric locale, when the
// machine has one.
class GermanThreadLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    german_ = newlocale(LC_NUMERIC_MASK, "de_DE.UTF-8", static_cast<locale_t>(0));
    if (german_ == static_cast<locale_t>(0)) GTEST_SKIP() << "no de_DE.UTF-8 locale on this machine";
    previous_ = uselocale(german_);
  }
  void TearDown() override {
    if (german_ == static_cast<locale_t>(0)) return;
    uselocale(previous_);
    freelocale(german_);
  }
  locale_t german_ = static_cast<locale_t>(0);
  locale_t previous_ = static_cast<locale_t>(0);
};

TEST_F(GermanThreadLocale, NumbersUseADecimalPointInsideAndTheLocaleReturnsAfter) {
  ASSERT_EQ(Format(0.5), "0,5");
  {
    NumericLocaleGuard guard;
    EXPECT_EQ(Format(0.5), "0.5");
    EXPECT_EQ(std::strtod("1.25", nullptr), 1.25);
    {
      NumericLocaleGuard inner;
      EXPECT_EQ(Format(2.5), "2.5");
    }
    EXPECT_EQ(Format(0.5), "0.5");
  }
  EXPECT_EQ(Format(0.5), "0,5");
  EXPECT_EQ(uselocale(static_cast<locale_t>(0)), german_);
}

TEST_F(GermanThreadLocale, LocaleReturnsWhenAnExceptionLeaves) {
  try {
    NumericLocaleGuard guard;
    throw std::runtime_error("read failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(Format(0.5), "0,5");
}

TEST(NumericLocaleGuard, ProcessLocaleIsLeftAlone) {
  std::string before = setlocale(LC_NUMERIC, nullptr);
  locale_t threadBefore = uselocale(static_cast<locale_t>(0));
  {
    NumericLocaleGuard guard;
    EXPECT_EQ(std::string(setlocale(LC_NUMERIC, nullptr)), before);
    EXPECT_EQ(Format(0.5), "0.5");
  }
  EXPECT_EQ(std::string(setlocale(LC_NUMERIC, nullptr)), before);
  EXPECT_EQ(uselocale(static_cast<locale_t>(0)), threadBefore);
}

}  // namespace
