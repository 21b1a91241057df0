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
  static const char* const kFormats[] = {"%.15g", "%.16g", "%.17g"};
  char buffer[40];
  for (const char* format : kFormats) {
    VRK_snprintfC(buffer, sizeof buffer, format, x);
    if (VRK_strtod(buffer, nullptr) == x) break;
  }
  out += buffer;
}
