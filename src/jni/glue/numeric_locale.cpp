#include "jni/glue/numeric_locale.h"

#include <locale.h>

NumericLocaleGuard::NumericLocaleGuard() noexcept {
  // The copy keeps every other category of the thread's locale; it can only
  // fail when memory runs out, and then the engine's own number text, which
  // never depends on the locale, is left to do the work alone.
  locale_t base = duplocale(uselocale(static_cast<locale_t>(0)));
  if (base == static_cast<locale_t>(0)) return;
  locale_t numericC = newlocale(LC_NUMERIC_MASK, "C", base);
  if (numericC == static_cast<locale_t>(0)) {
    freelocale(base);
    return;
  }
  previous_ = uselocale(numericC);
  numericC_ = numericC;
}

NumericLocaleGuard::~NumericLocaleGuard() {
  if (!numericC_) return;
  uselocale(static_cast<locale_t>(previous_));
  freelocale(static_cast<locale_t>(numericC_));
}
