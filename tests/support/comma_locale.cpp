#include "support/comma_locale.h"

#include <langinfo.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace tarsk_test {

namespace {

bool HasDecimalComma(locale_t locale) {
  const char* radix = nl_langinfo_l(RADIXCHAR, locale);
  return radix != nullptr && std::strcmp(radix, ",") == 0;
}

// A numbers-only locale compiled by localedef in a scratch folder (null when
// that is not possible).
locale_t MadeCommaLocale() {
  char folderTemplate[] = "/tmp/tarsk-comma-XXXXXX";
  const char* folder = mkdtemp(folderTemplate);
  if (folder == nullptr) return static_cast<locale_t>(0);
  const std::string source = std::string(folder) + "/comma.src";
  if (FILE* f = std::fopen(source.c_str(), "w")) {
    std::fputs("LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\nEND LC_NUMERIC\n", f);
    std::fclose(f);
  }
  // Warnings about the categories the source leaves out make localedef exit
  // with 1; the locale is written all the same.
  const std::string command =
      "localedef -c -i " + source + " -f ANSI_X3.4-1968 " + folder + "/comma >/dev/null 2>&1";
  locale_t comma = static_cast<locale_t>(0);
  if (std::system(command.c_str()) != -1) {
    // Taken through the process locale for a moment: newlocale keeps the
    // search path it builds from LOCPATH (a leak the sanitizer reports),
    // setlocale frees it. The locale data stays mapped once loaded.
    const std::string previous = setlocale(LC_NUMERIC, nullptr);
    const char* oldPath = std::getenv("LOCPATH");
    const std::string savedPath = oldPath != nullptr ? oldPath : "";
    setenv("LOCPATH", folder, 1);
    if (setlocale(LC_NUMERIC, "comma") != nullptr) {
      comma = duplocale(LC_GLOBAL_LOCALE);
      setlocale(LC_NUMERIC, previous.c_str());
    }
    if (oldPath != nullptr)
      setenv("LOCPATH", savedPath.c_str(), 1);
    else
      unsetenv("LOCPATH");
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return comma;
}

}  // namespace

CommaLocale::CommaLocale() {
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8"}) {
    locale_t candidate = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
    if (candidate == static_cast<locale_t>(0)) continue;
    if (HasDecimalComma(candidate)) {
      locale_ = candidate;
      why_ = name;
      return;
    }
    freelocale(candidate);
  }
  locale_t made = MadeCommaLocale();
  if (made != static_cast<locale_t>(0) && HasDecimalComma(made)) {
    locale_ = made;
    why_ = "a numbers-only locale made with localedef";
    return;
  }
  if (made != static_cast<locale_t>(0)) freelocale(made);
  why_ =
      "No locale with a decimal comma is installed (de_DE.UTF-8, fr_FR.UTF-8, nl_NL.UTF-8) and localedef could "
      "not make one: numbers under a caller's decimal-comma locale are not tested";
}

CommaLocale::~CommaLocale() {
  if (Ready()) freelocale(locale_);
}

CommaLocale::Scope::Scope(const CommaLocale& comma)
    : previous_(comma.Ready() ? uselocale(comma.locale_) : static_cast<locale_t>(0)) {}

CommaLocale::Scope::~Scope() {
  if (previous_ != static_cast<locale_t>(0)) uselocale(previous_);
}

}  // namespace tarsk_test
