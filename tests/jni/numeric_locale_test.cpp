/*
 * Checks that a guard makes number formatting and parsing use a decimal point in the current
 * thread, and puts the thread's earlier locale back when its scope ends. The fixture first gives
 * the thread a decimal comma, without which the change could not be seen. The last test needs no
 * such locale and watches the process-wide setting instead.
 */
#include "jni/glue/numeric_locale.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "support/comma_locale.h"

namespace numeric_locale_test {

namespace {

std::string Format(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", x);
  return text;
}

// Runs the test body in this thread under a numeric locale with a decimal
// comma, when the machine can give one.
class GermanThreadLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping here leaves scope_ null, which TearDown's reset accepts.
    if (!comma_.Ready()) GTEST_SKIP() << comma_.Why();
    scope_ = std::make_unique<tarsk_test::CommaLocale::Scope>(comma_);
    // uselocale with a zero argument reports the thread's locale without changing it.
    german_ = uselocale(static_cast<locale_t>(0));
  }
  void TearDown() override { scope_.reset(); }
  tarsk_test::CommaLocale comma_;
  // Declared after comma_, which it refers to, so it is destroyed first.
  std::unique_ptr<tarsk_test::CommaLocale::Scope> scope_;
  locale_t german_ = static_cast<locale_t>(0);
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
    // The inner guard returns to the outer guard's locale, not to the comma.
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
  // Copied, since a later setlocale call may overwrite the text it returned.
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

}  // namespace numeric_locale_test
