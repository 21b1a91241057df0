#include "support/seed_count.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace tarsk_test {

namespace {

// A positive whole number held by `name`, or 0 when unset or not one.
long PositiveFrom(const char* name) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return 0;
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  return *end == '\0' && value > 0 ? value : 0;
}

}  // namespace

int SeedCount(int committed) {
  long factor = PositiveFrom("TARSK_WIDE_SEEDS");
  if (factor <= 0 || committed <= 0) return committed;
  // Compared before multiplying, so that no factor overflows the product.
  if (factor > INT_MAX / committed) return INT_MAX;
  return static_cast<int>(committed * factor);
}

int SeedBase(int count) {
  long base = PositiveFrom("TARSK_SEED_BASE");
  if (count < 0) count = 0;
  return static_cast<int>(std::min<long>(base, static_cast<long>(INT_MAX) - count));
}

}  // namespace tarsk_test
