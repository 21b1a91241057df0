#include "jni/glue/numeric_locale.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <stdexcept>
#include <string>

namespace numeric_locale_test {

namespace {

std::string Format(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", x);
  return text;
}

// A numeric locale with a decimal comma: the machine's German one, else one
// compiled for the test by localedef from a numbers-only source (null when
// neither is possible).
locale_t CommaLocale() {
  locale_t german = newlocale(LC_NUMERIC_MASK, "de_DE.UTF-8", static_cast<locale_t>(0));
  if (german != static_cast<locale_t>(0)) return german;
  char dirTemplate[] = "/tmp/tarsk-comma-XXXXXX";
  const char* dir = mkdtemp(dirTemplate);
  if (!dir) return static_cast<locale_t>(0);
  std::string source = std::string(dir) + "/comma.src";
  if (FILE* f = std::fopen(source.c_str(), "w")) {
    std::fputs("LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\nEND LC_NUMERIC\n", f);
    std::fclose(f);
  }
  // Warnings about the categories the source leaves out make localedef exit with 1.
  std::string command = "localedef -c -i " + source + " -f ANSI_X3.4-1968 " + dir + "/comma >/dev/null 2>&1";
  locale_t comma = static_cast<locale_t>(0);
  if (std::system(command.c_str()) != -1) {
    // Taken through the process locale for a moment: newlocale keeps the
    // search path it builds from LOCPATH (a leak the sanitizer reports),
    // setlocale frees it.
    std::string previous = setlocale(LC_NUMERIC, nullptr);
    setenv("LOCPATH", dir, 1);
    if (setlocale(LC_NUMERIC, "comma")) {
      comma = duplocale(LC_GLOBAL_LOCALE);
      setlocale(LC_NUMERIC, previous.c_str());
    }
    unsetenv("LOCPATH");
  }
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return comma;
}

// Runs the test body in this thread under a numeric locale with a decimal
// comma, when the machine can give one.
class GermanThreadLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    german_ = CommaLocale();
    if (german_ == static_cast<locale_t>(0)) GTEST_SKIP() << "no locale with a decimal comma on this machine";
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

}  // namespace numeric_locale_test
