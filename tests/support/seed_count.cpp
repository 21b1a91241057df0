#include "support/seed_count.h"

#include <climits>
#include <cstdlib>

namespace tarsk_test {

namespace {

// A positive whole number held by `name`, or 0 when unset or not one.
long PositiveFrom(const char* name) {
  if (name == nullptr) return 0;
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return 0;
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  return *end == '\0' && value > 0 ? value : 0;
}

}  // namespace

int SeedCount(int committed, const char* ownEnv) {
  long own = PositiveFrom(ownEnv);
  if (own > 0) return own > INT_MAX ? INT_MAX : static_cast<int>(own);
  long factor = PositiveFrom("TARSK_WIDE_SEEDS");
  if (factor <= 0 || committed <= 0) return committed;
  long long wide = static_cast<long long>(committed) * factor;
  return wide > INT_MAX ? INT_MAX : static_cast<int>(wide);
}

}  // namespace tarsk_test
