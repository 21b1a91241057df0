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
  if (fstat(fd, &opened) != 0 || S_ISDIR(opened.st_mode)) {
    int err = S_ISDIR(opened.st_mode) ? EISDIR : errno;
    close(fd);
    errno = err;
    return nullptr;
  }
  // A pipe's first byte tells a writer from none without waiting: none
  // gives the end of the input at once, a writer that has written nothing
  // yet EAGAIN. A byte read is put back for the caller.
  int first = EOF;
  if (S_ISFIFO(opened.st_mode)) {
    unsigned char byte;
    ssize_t got = read(fd, &byte, 1);
    if (got == 0) {
      close(fd);
      errno = ENODATA;
      return nullptr;
    }
    if (got == 1) first = byte;
  }
  int flags = fcntl(fd, F_GETFL);
  if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  FILE* file = fdopen(fd, mode);
  if (file == nullptr) {
    int err = errno;
    close(fd);
    errno = err;
    return nullptr;
  }
  if (first != EOF) ungetc(first, file);
  return file;
}

const char* VRK_openErrorText(int err) {
  if (err == ENODATA) return "it is a named pipe that no process writes, and a read does not wait for one";
  return std::strerror(err);
}
