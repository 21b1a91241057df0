// A locale whose decimal separator is a comma, in which a C++ caller that
// never chose the "C" locale may run the engine: its reading and writing of
// files must not change there.
//
//   tarsk_test::CommaLocale comma;
//   if (!comma.Ready()) GTEST_SKIP() << comma.Why();
//   { tarsk_test::CommaLocale::Scope scope(comma); ... }  // this thread only
#ifndef TARSK_TESTS_SUPPORT_COMMA_LOCALE_H
#define TARSK_TESTS_SUPPORT_COMMA_LOCALE_H

#include <locale.h>

#include <string>

namespace tarsk_test {

class CommaLocale {
 public:
  // An installed locale with a decimal comma (de_DE.UTF-8 and others), or,
  // where none is installed, one made with localedef in a scratch folder.
  CommaLocale();
  ~CommaLocale();
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;

  bool Ready() const { return locale_ != static_cast<locale_t>(0); }
  // Which locale it is, or why there is none.
  const std::string& Why() const { return why_; }

  // The calling thread uses the locale (its numbers and all) until the end of
  // the scope.
  class Scope {
   public:
    explicit Scope(const CommaLocale& comma);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    locale_t previous_;
  };

 private:
  locale_t locale_ = static_cast<locale_t>(0);
  std::string why_;
};

}  // namespace tarsk_test

#endif
