/*
 * Allocates and copies a text together with its terminating NUL.
 */
#include "foundation/text_copy.h"

#include <cstring>

char* VRK_strdup(const char* text) {
  if (!text) return nullptr;
  size_t n = std::strlen(text) + 1;
  char* copy = new char[n];
  std::memcpy(copy, text, n);
  return copy;
}
