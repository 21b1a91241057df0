// The one road by which the engine replaces a file: the bytes go to a
// temporary file in the target's folder, which is flushed, synced and renamed
// over the target only once everything was written. A write that fails part
// way (full disk, file-size limit, an error of the caller) removes the
// temporary file and leaves the old target byte for byte.
//
//   VRK_safeFileOutput out;
//   FILE* f = out.Open(path);          // nullptr: out.Error() says why
//   ... fwrite / fprintf to f ...
//   if (!out.Commit()) report(out.Error());
//   // leaving the scope without Commit() removes the temporary file
//
// A target that exists and is a character device (/dev/null, /dev/full)
// cannot be replaced: it is written in place. Any other target that is not a
// regular file is refused, named for what it is: a named pipe (whose open
// would wait for a reader), a socket, a block device or a folder.
// A symbolic link is followed, so that the file it names is replaced (or
// made, in the folder it points into) and the link stays; a link into a
// folder that does not exist is refused as a missing folder is.
#ifndef TARSK_FOUNDATION_SAFE_FILE_OUTPUT_H
#define TARSK_FOUNDATION_SAFE_FILE_OUTPUT_H

#include <cstdio>
#include <string>

struct stat;

class VRK_logger;

class VRK_safeFileOutput {
 public:
  VRK_safeFileOutput() = default;
  // Abort()s an output that was opened and not committed.
  ~VRK_safeFileOutput();
  VRK_safeFileOutput(const VRK_safeFileOutput&) = delete;
  VRK_safeFileOutput& operator=(const VRK_safeFileOutput&) = delete;

  // Starts replacing path (aborting an output still open). The stream is
  // owned by this object: never fclose it. nullptr on failure.
  FILE* Open(const char* path);
  FILE* Stream() const { return stream_; }
  bool IsOpen() const { return stream_ != nullptr; }

  // Flushes, syncs and closes the stream and renames the temporary file over
  // the target. False, with the target untouched, when any of it failed or a
  // write error was met on the stream before.
  bool Commit();
  // Drops what was written: closes and removes the temporary file.
  void Abort();
  // A writer that saw a write fail hands errno here: Commit then fails and
  // names that reason (the stream itself keeps only that an error happened).
  void NoteWriteError(int err) {
    if (writeErrno_ == 0) writeErrno_ = err;
  }

  // After a failed Open or Commit, or an Abort after a noted write error:
  // "<path>: <system's reason>".
  const std::string& Error() const { return error_; }
  const std::string& Path() const { return path_; }

 private:
  bool Fail(const char* what, int err);
  // error_ = "<path>: <reason>".
  void FailAs(const std::string& reason);
  FILE* OpenInPlace(const struct stat& st);
  void FailToReplace(int tempErrno);

  FILE* stream_ = nullptr;
  std::string path_;    // as the caller gave it
  std::string target_;  // the file replaced (a link resolved)
  std::string temp_;    // empty when written in place
  std::string error_;
  int writeErrno_ = 0;
};

// Opens a file to append to, as a log is written: a regular file (made when
// missing, with the permissions fopen gives), a character device (/dev/null,
// a terminal) or a pipe that a process reads (a named pipe with a reader, or
// the program's output sent through a pipe: /dev/stdout, /proc/self/fd/N).
// A pipe that no process reads is refused at once, saying so, where its open
// would wait for a reader; a socket, a block device or a folder is refused
// at once, named as Open names it. A device that takes no bytes (/dev/full)
// is refused too, with the reason its first write gives. nullptr on failure,
// with why "<path>: <reason>".
FILE* VRK_openForAppending(const char* path, std::string& why);

// The messages of the network writers, logged and returned in one step.
// -103 "Cannot create the file <reason>": reason is Error() after a failed
// Open.
int VRK_logCannotCreate(VRK_logger& log, const std::string& reason);
// The same text for the writers that hand their message back.
std::string VRK_cannotCreateText(const std::string& reason);
// -101 "Could not write <reason>; the file was left as it was": a write that
// failed part way replaced nothing. reason is Error() of the output, or the
// path when the output gave none.
int VRK_logLeftAsItWas(VRK_logger& log, const std::string& reason, const char* path);
// The same text for the writers that hand their message back.
std::string VRK_leftAsItWasText(const std::string& reason, const char* path);

// Every writer of a file answers alike: -103 when the file cannot be made
// (a failed Open: no such folder, a folder in its place, a name too long),
// -101 when writing it failed part way (a full disk, a file-size limit).
constexpr int kCannotCreateCode = -103;
constexpr int kLeftAsItWasCode = -101;

#endif
