#include "support/comma_locale.h"

#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "support/temp_files.h"

namespace tarsk_test {

namespace {

bool HasDecimalComma(locale_t locale) {
  const char* radix = nl_langinfo_l(RADIXCHAR, locale);
  return radix != nullptr && std::strcmp(radix, ",") == 0;
}

// The numbers of a locale source that copies everything else from POSIX:
// localedef compiles it in a few milliseconds with the ASCII character map.
const char kSource[] =
    "comment_char %\n"
    "escape_char /\n"
    "LC_CTYPE\ncopy \"POSIX\"\nEND LC_CTYPE\n"
    "LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"<U002E>\"\ngrouping 3;3\nEND LC_NUMERIC\n";

// Makes the locale tarsk_comma in folder and loads it; null when localedef
// is missing or fails.
locale_t MakeCommaLocale(const std::string& folder) {
  mkdir(folder.c_str(), 0700);
  const std::string source = folder + "/comma.src";
  std::ofstream(source) << kSource;
  // localedef warns about the categories left out (and answers 1) but writes
  // the locale all the same.
  const std::string command = "localedef -c -i '" + source + "' -f ANSI_X3.4-1968 '" + folder +
                              "/tarsk_comma' >/dev/null 2>&1";
  if (std::system(command.c_str()) == -1) return static_cast<locale_t>(0);
  const char* old = std::getenv("LOCPATH");
  const std::string saved = old != nullptr ? old : "";
  setenv("LOCPATH", folder.c_str(), 1);
  locale_t made = newlocale(LC_NUMERIC_MASK, "tarsk_comma", static_cast<locale_t>(0));
  if (old != nullptr)
    setenv("LOCPATH", saved.c_str(), 1);
  else
    unsetenv("LOCPATH");
  return made;
}

}  // namespace

CommaLocale::CommaLocale() {
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8",
                           "es_ES.UTF-8", "it_IT.UTF-8", "ru_RU.UTF-8"}) {
    locale_t candidate = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
    if (candidate == static_cast<locale_t>(0)) continue;
    if (HasDecimalComma(candidate)) {
      locale_ = candidate;
      why_ = name;
      return;
    }
    freelocale(candidate);
  }
  // The compiled locale stays mapped once loaded: its folder can go.
  const std::string folder = TempFilePath("comma_locale");
  locale_t made = MakeCommaLocale(folder);
  std::system(("rm -rf '" + folder + "'").c_str());
  if (made != static_cast<locale_t>(0) && HasDecimalComma(made)) {
    locale_ = made;
    why_ = "tarsk_comma (made with localedef)";
    return;
  }
  if (made != static_cast<locale_t>(0)) freelocale(made);
  why_ =
      "No locale with a decimal comma is installed (de_DE.UTF-8, fr_FR.UTF-8, nl_NL.UTF-8, ...) and localedef "
      "could not make one: the engine's numbers under a caller's decimal-comma locale are not tested";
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
