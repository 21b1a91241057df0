/*
 * Appends a double as expression text, spelling NaN and infinities as expressions that evaluate to
 * them.
 */
#include "equations/expression_numbers.h"

#include <cmath>

#include "foundation/number_text.h"

void VRK_appendNumberExact(std::string& out, double x) {
  if (std::isnan(x)) {
    out += "(0/0)";
    return;
  }
  if (std::isinf(x)) {
    out += x < 0 ? "(-Inf())" : "Inf()";
    return;
  }
  VRK_appendShortest(out, x);
}
