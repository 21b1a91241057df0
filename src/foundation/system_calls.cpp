#include "foundation/system_calls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

time_t VRK_time(time_t* out) { return time(out); }

clock_t VRK_clock() { return clock(); }

double VRK_steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

namespace {

// What kind of file the mode is, as a message names it; null for a regular
// file or a folder.
const char* OtherKind(mode_t mode) {
  if (S_ISREG(mode) || S_ISDIR(mode)) return nullptr;
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  return "no regular file";
}

}  // namespace

FILE* VRK_fopen(const char* path, const char* mode) {
  if (!path || !mode) {
    errno = ENOENT;
    return nullptr;
  }
  if (mode[0] != 'r') return fopen(path, mode);
  // Opened without waiting: the open of a pipe that no process writes
  // would wait for a writer.
  const bool update = std::strchr(mode, '+') != nullptr;
  int fd = open(path, (update ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat opened;
  if (fstat(fd, &opened) != 0) {
    int err = errno;
    close(fd);
    errno = err;
    return nullptr;
  }
  if (!S_ISREG(opened.st_mode)) {
    close(fd);
    errno = S_ISDIR(opened.st_mode) ? EISDIR : EINVAL;
    return nullptr;
  }
  int flags = fcntl(fd, F_GETFL);
  if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  FILE* file = fdopen(fd, mode);
  if (file == nullptr) {
    int err = errno;
    close(fd);
    errno = err;
  }
  return file;
}

std::string VRK_notRegularFileText(const char* path) {
  struct stat info;
  if (path == nullptr || stat(path, &info) != 0) return std::string();
  const char* kind = OtherKind(info.st_mode);
  if (kind == nullptr) return std::string();
  return std::string("it is ") + kind + ", and only a regular file is read";
}
