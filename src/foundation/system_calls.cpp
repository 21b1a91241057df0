#include "foundation/system_calls.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>

time_t VRK_time(time_t* out) { return time(out); }

clock_t VRK_clock() { return clock(); }

double VRK_steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

FILE* VRK_fopen(const char* path, const char* mode) {
  if (!path || !mode) {
    errno = ENOENT;
    return nullptr;
  }
  FILE* file = fopen(path, mode);
  struct stat opened;
  if (file != nullptr && mode[0] == 'r' && fstat(fileno(file), &opened) == 0 && S_ISDIR(opened.st_mode)) {
    fclose(file);
    errno = EISDIR;
    return nullptr;
  }
  return file;
}
