#include "foundation/system_calls.h"

time_t VRK_time(time_t* out) { return time(out); }

clock_t VRK_clock() { return clock(); }

FILE* VRK_fopen(const char* path, const char* mode) {
  if (!path || !mode) return nullptr;
  return fopen(path, mode);
}
