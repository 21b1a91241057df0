#include "foundation/safe_file_output.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/logger.h"

namespace {

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a path names once every symbolic link on its last step is
// followed: path itself when it is no link. A link whose file is not there
// yet names where that file is to be made, which must be in a folder that
// exists: 0, or the reason it cannot be made (ENOENT for a missing folder,
// as for a path that is no link; ELOOP for links without end).
int FollowLinks(const std::string& path, std::string& file) {
  file = path;
  // As many links as the system follows in one path.
  for (int hops = 0; hops < 40; hops++) {
    struct stat st;
    if (lstat(file.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      if (file == path) return 0;
      struct stat folder;
      if (stat(FolderOf(file).c_str(), &folder) != 0) return errno;
      return S_ISDIR(folder.st_mode) ? 0 : ENOTDIR;
    }
    std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
    ssize_t n = readlink(file.c_str(), &link[0], link.size());
    if (n < 0) return errno;
    if (static_cast<size_t>(n) >= link.size()) return ENAMETOOLONG;
    link.resize(static_cast<size_t>(n));
    file = link[0] == '/' ? link : FolderOf(file) + "/" + link;
  }
  return ELOOP;
}

// What a file that is neither a regular file nor a character device is, for
// the message that refuses it; nullptr for those two.
const char* RefusedKind(mode_t mode) {
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISREG(mode) || S_ISCHR(mode) || S_ISDIR(mode)) return nullptr;
  return "no regular file";
}

// Opens the path for writing without waiting (a named pipe would hold the
// call in open() until some reader came; opened so, one with no reader fails
// at once with ENXIO) and checks what was opened, so that a pipe, socket or
// block device put in place since an earlier check is refused too; a pipe
// is kept where pipeTaken. The descriptor, set to wait as writes do; -1
// with `err` (the system's reason) or `kind` (RefusedKind's words) set.
int OpenWithoutWaiting(const std::string& path, int flags, mode_t mode, bool pipeTaken, struct stat& opened,
                       int& err, const char*& kind) {
  err = 0;
  kind = nullptr;
  int fd = open(path.c_str(), flags | O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
  if (fd < 0) {
    err = errno;
    return -1;
  }
  if (fstat(fd, &opened) != 0) {
    err = errno;
    close(fd);
    return -1;
  }
  if ((kind = RefusedKind(opened.st_mode)) != nullptr && !(pipeTaken && S_ISFIFO(opened.st_mode))) {
    close(fd);
    return -1;
  }
  kind = nullptr;
  int current = fcntl(fd, F_GETFL);
  if (current >= 0) fcntl(fd, F_SETFL, current & ~O_NONBLOCK);
  return fd;
}

// A new file gets the permissions fopen would have given it (0666 less the
// process's umask); a replaced one keeps its own.
mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

VRK_safeFileOutput::~VRK_safeFileOutput() { Abort(); }

bool VRK_safeFileOutput::Fail(const char* what, int err) {
  error_ = path_;
  if (what && *what) error_ += std::string(": ") + what;
  error_ += std::string(": ") + strerror(err);
  return false;
}

FILE* VRK_safeFileOutput::Open(const char* path) {
  Abort();
  error_.clear();
  writeErrno_ = 0;
  path_ = path ? path : "";
  target_ = path_;
  temp_.clear();
  if (path_.empty()) {
    Fail(nullptr, ENOENT);
    return nullptr;
  }
  struct stat st;
  bool exists = stat(path_.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) {
    // A name too long for its folder, a folder on the way that is a file, a
    // loop of links: the target can never be made. The temporary file,
    // whose name is cut to fit, would be written in full and fail only at
    // the rename, as if the disk had filled.
    Fail(nullptr, errno);
    return nullptr;
  }
  if (!exists) {
    // A link to a file not made yet is written through, as one to a file
    // that exists is: the file is made where the link points and the link
    // stays. Renaming over the link would replace it with the file; a link
    // into a folder that does not exist is refused as that folder is.
    int err = FollowLinks(path_, target_);
    if (err != 0) {
      Fail(nullptr, err);
      return nullptr;
    }
  }
  if (exists && !S_ISREG(st.st_mode)) return OpenInPlace(st);
  struct stat lst;
  if (exists && lstat(path_.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
    char resolved[PATH_MAX];
    if (realpath(path_.c_str(), resolved) != nullptr) target_ = resolved;
  }
  if (exists && access(target_.c_str(), W_OK) != 0) {
    // Renaming would replace a file the caller may not write.
    Fail(nullptr, errno);
    return nullptr;
  }
  // The name stays within the 255 bytes a folder entry may have.
  std::string pattern = FolderOf(target_) + "/." + BaseOf(target_).substr(0, 200) + ".tmpXXXXXX";
  std::string buffer = pattern;
  int fd = mkstemp(&buffer[0]);
  if (fd < 0) {
    if (exists)
      FailToReplace(errno);
    else
      Fail(nullptr, errno);
    return nullptr;
  }
  temp_ = buffer;
  if (fchmod(fd, exists ? (st.st_mode & 07777) : NewFileMode()) != 0) {
    // Not fatal: the content is what matters; a later rename still works.
  }
  stream_ = fdopen(fd, "w");
  if (!stream_) {
    int err = errno;
    close(fd);
    unlink(temp_.c_str());
    temp_.clear();
    Fail(nullptr, err);
    return nullptr;
  }
  return stream_;
}

FILE* VRK_safeFileOutput::OpenInPlace(const struct stat& st) {
  // A named pipe would hold the calling thread in open() until some reader
  // came, and what a socket or block device is written with is no file the
  // engine can read back. A folder is refused with the system's reason.
  if (S_ISDIR(st.st_mode)) {
    Fail(nullptr, EISDIR);
    return nullptr;
  }
  if (const char* kind = RefusedKind(st.st_mode)) {
    FailAs(std::string("it is ") + kind + ", and only a regular file is written");
    return nullptr;
  }
  // A character device (/dev/null, /dev/full, a terminal): there is nothing
  // to keep and nothing to rename, so it is written in place, opened
  // without waiting.
  struct stat opened;
  int err;
  const char* kind;
  int fd = OpenWithoutWaiting(path_, 0, 0, false, opened, err, kind);
  if (fd < 0) {
    if (kind != nullptr)
      FailAs(std::string("it is ") + kind + ", and only a regular file is written");
    else
      Fail(nullptr, err);
    return nullptr;
  }
  stream_ = fdopen(fd, "w");
  if (!stream_) {
    int err = errno;
    close(fd);
    Fail(nullptr, err);
  }
  return stream_;
}

void VRK_safeFileOutput::FailToReplace(int tempErrno) {
  // The temporary file could not be made beside a target that exists. Where
  // the target itself cannot be written, that is the reason to give (a file
  // of the system, such as /proc/self/status, whose folder takes no new
  // file); where it could be, the folder is what stands in the way.
  int fd = open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    Fail(nullptr, errno);
    return;
  }
  close(fd);
  FailAs("it cannot be replaced, as no file can be made beside it in " + FolderOf(target_) + ": " +
         strerror(tempErrno));
}

void VRK_safeFileOutput::FailAs(const std::string& reason) { error_ = path_ + ": " + reason; }

bool VRK_safeFileOutput::Commit() {
  if (!stream_) {
    if (error_.empty()) Fail(nullptr, EBADF);
    return false;
  }
  FILE* stream = stream_;
  stream_ = nullptr;
  // A write error met earlier still fails the output, with its first cause.
  errno = 0;
  bool bad = fflush(stream) != 0 || ferror(stream) || writeErrno_ != 0;
  int err = bad ? (writeErrno_ ? writeErrno_ : (errno ? errno : EIO)) : 0;
  if (err == 0 && !temp_.empty() && fdatasync(fileno(stream)) != 0) err = errno;
  if (fclose(stream) != 0 && err == 0) err = errno ? errno : EIO;
  if (err == 0 && !temp_.empty() && rename(temp_.c_str(), target_.c_str()) != 0) err = errno;
  if (err != 0) {
    if (!temp_.empty()) unlink(temp_.c_str());
    temp_.clear();
    return Fail(nullptr, err);
  }
  temp_.clear();
  // The folder is not synced: after a crash it holds the old file or the new
  // one, both whole, and syncing it would double the cost of every write.
  return true;
}

void VRK_safeFileOutput::Abort() {
  if (stream_ && writeErrno_ != 0) Fail(nullptr, writeErrno_);
  if (stream_) {
    fclose(stream_);
    stream_ = nullptr;
  }
  if (!temp_.empty()) {
    unlink(temp_.c_str());
    temp_.clear();
  }
}

FILE* VRK_openForAppending(const char* path, std::string& why) {
  const std::string name = path != nullptr ? path : "";
  const std::string refusal = ", and only a regular file, a character device or a pipe is written";
  const char* noReader = ": it is a pipe with no reader, and a log does not wait for one";
  struct stat st;
  bool isPipe = false;
  if (!name.empty() && stat(name.c_str(), &st) == 0) {
    isPipe = S_ISFIFO(st.st_mode);
    const char* kind = RefusedKind(st.st_mode);
    if (kind != nullptr && !isPipe) {
      why = name + ": it is " + kind + refusal;
      return nullptr;
    }
  }
  // Opened without waiting: a pipe that some process reads (the program's
  // own output sent through a pipe, as /dev/stdout or /proc/self/fd/1, or a
  // named pipe a reader holds) takes the log, and one that nobody reads is
  // refused at once instead of holding the caller in open() until a reader
  // came. A socket or block device put in place since the check above is
  // refused by what was opened.
  struct stat opened;
  int err;
  const char* kind;
  int fd = OpenWithoutWaiting(name, O_APPEND | O_CREAT, 0666, true, opened, err, kind);
  if (fd < 0) {
    if (kind != nullptr)
      why = name + ": it is " + kind + refusal;
    else if (isPipe && err == ENXIO)
      why = name + noReader;
    else
      why = name + ": " + strerror(err);
    return nullptr;
  }
  // An unnamed pipe (/proc/self/fd/N) opens without a reader; poll tells,
  // and its writes would only fail.
  if (S_ISFIFO(opened.st_mode)) {
    pollfd probe{fd, POLLOUT, 0};
    if (poll(&probe, 1, 0) == 1 && (probe.revents & POLLERR) != 0) {
      close(fd);
      why = name + noReader;
      return nullptr;
    }
  }
  // A write of no bytes changes no file, and a device that takes none
  // (/dev/full) answers it with its reason.
  if (S_ISCHR(opened.st_mode) && write(fd, "", 0) < 0) {
    err = errno;
    close(fd);
    why = name + ": " + strerror(err);
    return nullptr;
  }
  FILE* stream = fdopen(fd, "a");
  if (stream == nullptr) {
    why = name + ": " + strerror(errno);
    close(fd);
  }
  return stream;
}

std::string VRK_cannotCreateText(const std::string& reason) { return "Cannot create the file " + reason; }

int VRK_logCannotCreate(VRK_logger& log, const std::string& reason) {
  return log.Error(kCannotCreateCode, VRK_cannotCreateText(reason).c_str());
}

std::string VRK_leftAsItWasText(const std::string& reason, const char* path) {
  return "Could not write " + (reason.empty() && path != nullptr ? std::string(path) : reason) +
         "; the file was left as it was";
}

int VRK_logLeftAsItWas(VRK_logger& log, const std::string& reason, const char* path) {
  return log.Error(kLeftAsItWasCode, VRK_leftAsItWasText(reason, path).c_str());
}
