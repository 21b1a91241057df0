/*
 * Walks both texts in step to the first difference that counts, comparing digit runs without
 * converting them, so long ones cannot overflow.
 */
#include "network/id_order.h"

#include <cctype>
#include <cstring>

int VRK_compareIds(const char* a, const char* b) {
  const char *p = a, *q = b;
  while (*p != 0 && *q != 0) {
    bool digits = std::isdigit(static_cast<unsigned char>(*p)) && std::isdigit(static_cast<unsigned char>(*q));
    if (!digits) {
      if (*p != *q) return static_cast<unsigned char>(*p) < static_cast<unsigned char>(*q) ? -1 : 1;
      p++, q++;
      continue;
    }
    while (*p == '0') p++;
    while (*q == '0') q++;
    const char *endP = p, *endQ = q;
    while (std::isdigit(static_cast<unsigned char>(*endP))) endP++;
    while (std::isdigit(static_cast<unsigned char>(*endQ))) endQ++;
    // With leading zeros skipped, the longer run is larger: D2 against D10 answers -1.
    if (endP - p != endQ - q) return endP - p < endQ - q ? -1 : 1;
    for (; p < endP; p++, q++)
      if (*p != *q) return *p < *q ? -1 : 1;
  }
  if (*p != 0 || *q != 0) return *p == 0 ? -1 : 1;
  // D02 and D2 get here; only identical texts give 0.
  return std::strcmp(a, b);
}
