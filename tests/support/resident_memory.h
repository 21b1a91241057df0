// The memory of this process that is resident now, as /proc/self/statm
// tells it (-1 where it cannot be read). Header only: the benchmarks use it
// too.
#ifndef TARSK_TESTS_SUPPORT_RESIDENT_MEMORY_H
#define TARSK_TESTS_SUPPORT_RESIDENT_MEMORY_H

#include <unistd.h>

#include <cstdio>

namespace tarsk_test {

inline long ResidentBytes() {
  long pages = 0, resident = 0;
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (f == nullptr) return -1;
  const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
  std::fclose(f);
  return read == 2 ? resident * sysconf(_SC_PAGESIZE) : -1;
}

}  // namespace tarsk_test

#endif
