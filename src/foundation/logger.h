// The error log every network owns: (code, message) pairs, or a redirect that
// receives each pair instead. Engine operations fail with
//   return net->GetLogger()->Error(code, text);
// so that logging and returning are one step. Every entry, kept or forwarded,
// also reaches the open VRK_logCapture of the thread (log_capture.h), from
// which the Java binding builds the exception of a failed call.
#ifndef TARSK_FOUNDATION_LOGGER_H
#define TARSK_FOUNDATION_LOGGER_H

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class VRK_logger;

// Receives the entries of a Logger that forwards instead of collecting.
class VRK_loggerRedirect {
 public:
  virtual ~VRK_loggerRedirect() = default;
  virtual void Log(int code, const char* text) = 0;
  virtual VRK_loggerRedirect* Clone() const = 0;
  // Between the two (they nest), the entries of one operation may be
  // handed on together when it ends (see VRK_logBatch); by default each
  // goes on at once.
  virtual void BeginBatch() {}
  virtual void EndBatch() {}
};

// Forwards every entry to another Logger (not owned).
class VRK_loggerLoggerRedirect : public VRK_loggerRedirect {
 public:
  explicit VRK_loggerLoggerRedirect(VRK_logger* target) : target_(target) {}
  void Log(int code, const char* text) override;
  VRK_loggerRedirect* Clone() const override { return new VRK_loggerLoggerRedirect(target_); }
  VRK_logger* GetTarget() const { return target_; }

 private:
  VRK_logger* target_;
};

// Prints every entry to a C stream with a printf format taking (int, string),
// flushed at once, so that the file holds each message as soon as it is
// logged. A stream the redirect owns is shared by its clones and closed once,
// when the last of them goes; the format is copied so the caller's text may
// go away.
//
// An entry that a log file of its own (path given) cannot take (a full file
// system, a file-size limit, a pipe whose reader has gone) is not lost: it
// goes to standard error, after a line that names the file and the system's
// reason, once for each run of failed writes. The file is tried again with
// the next entry. A pipe whose reader has gone fails the write and does not
// end the process with SIGPIPE.
//
// Within a batch the entries are gathered and written together when the
// batch ends (or when they fill kBatchBytes): a file read that warns of each
// of its nodes makes one write, not one per warning, each of which costs
// more than the warning itself.
class VRK_loggerFileRedirect : public VRK_loggerRedirect {
 public:
  static constexpr size_t kBatchBytes = 1 << 16;

  VRK_loggerFileRedirect(FILE* stream, const char* format, bool ownsStream, const char* path = nullptr);
  // Writes what a batch still holds.
  ~VRK_loggerFileRedirect() override;
  VRK_loggerFileRedirect(const VRK_loggerFileRedirect& other);
  VRK_loggerFileRedirect& operator=(const VRK_loggerFileRedirect&) = delete;
  void Log(int code, const char* text) override;
  VRK_loggerRedirect* Clone() const override { return new VRK_loggerFileRedirect(*this); }
  void BeginBatch() override { batchDepth_++; }
  void EndBatch() override;
  FILE* GetStream() const { return stream_.get(); }
  bool OwnsStream() const { return ownsStream_; }

 private:
  std::shared_ptr<FILE> stream_;
  std::string format_;
  bool hasFormat_;
  bool ownsStream_;
  std::string path_;     // the log file's path; empty for a stream of the caller
  bool isPipe_ = false;   // a log file of its own that is a pipe
  bool failing_ = false;  // the last entry could not be written to the file
  // The entries of the open batches, formatted, not yet written.
  int batchDepth_ = 0;
  std::string pending_;
  // Writes the formatted entries to the stream at once, or, where the log
  // file of its own cannot take them, to standard error.
  void Write(const std::string& entries);
};

class VRK_logger {
 public:
  // Longest recorded text built from a prefix or a printf format.
  static const int kMaxText = 2041;
  // Entries kept at most: the first kMaxKept - 1 and the latest, so that the
  // last error stays readable; the others are only counted (a hostile file
  // can make a reader warn millions of times). Redirected entries are not
  // kept, so this bounds nothing there.
  static const int kMaxKept = 1000;

  VRK_logger() = default;
  VRK_logger(const VRK_logger& other);
  VRK_logger& operator=(const VRK_logger& other);
  ~VRK_logger();

  int Log(int code, const char* text, const char* prefix = nullptr);
  int Error(int code, const char* text = nullptr, const char* prefix = nullptr);
  int ErrorF(int code, const char* format, ...) __attribute__((format(printf, 3, 4)));
  int ErrorV(int code, const char* format, va_list args);

  // The entries kept (at most kMaxKept).
  int GetNumberOfErrors() const { return static_cast<int>(codes_.size()); }
  // Entries recorded since the last Flush that are lost: beyond kMaxKept,
  // replaced in the last place by a later one. An entry handed to a
  // redirect is not lost and is not counted here.
  long long GetNumberOfDropped() const { return dropped_; }
  // Entries since the last Flush handed to a redirect instead of kept.
  long long GetNumberForwarded() const { return forwarded_; }
  // Entries recorded since the last Flush, kept, dropped or forwarded: grows
  // with every entry, so callers can tell whether an operation logged
  // anything.
  long long GetNumberLogged() const { return static_cast<long long>(codes_.size()) + dropped_ + forwarded_; }
  int GetLastError() const { return codes_.empty() ? 0 : codes_.back(); }
  const char* GetLastErrorMessage() const;
  int GetError(int index) const;
  const char* GetErrorMessage(int index) const;
  void Flush();

  // Forwards every later entry to `target` (not owned); null ends the
  // redirection, as SetRedirect(nullptr) does, and entries are kept here
  // again. A Logger redirected to itself keeps its redirect.
  void Redirect(VRK_logger* target);
  // path names the file an owned stream writes to, for the line that says
  // it takes no more entries (VRK_loggerFileRedirect).
  void RedirectToStream(FILE* stream, const char* format, bool ownsStream, const char* path = nullptr);
  // Appends every later entry to the file. A file that cannot be opened, a
  // pipe that no process reads (whose open would wait for a reader), a
  // destination that is no regular file, character device or pipe (a
  // socket, a block device), or one that takes no bytes (/dev/full), is
  // refused -103 and the redirect in force stays; a null path ends the
  // redirection. A pipe a process reads takes the entries, each write
  // waiting while the pipe is full.
  int RedirectToFile(const char* path, const char* format);
  void SetRedirect(VRK_loggerRedirect* redirect);
  VRK_loggerRedirect* GetRedirect() const { return redirect_; }
  bool OwnsRedirect() const { return ownsRedirect_; }

  // The text recorded for a code logged without a message.
  static const char* DefaultText(int code);

 private:
  friend class VRK_redirectKeeper;
  friend class VRK_logBatch;
  void DropRedirect();
  void CopyRedirect(const VRK_logger& other);

  std::vector<int> codes_;
  std::vector<std::string> messages_;
  long long dropped_ = 0;
  long long forwarded_ = 0;
  VRK_loggerRedirect* redirect_ = nullptr;
  bool ownsRedirect_ = false;
};

// The entries a Logger forwards to a redirect while one lives are handed on
// together when the outermost ends (VRK_loggerRedirect::BeginBatch): the
// messages of one operation, such as a file read, reach a log file in one
// write. Entries kept by the Logger itself are kept as ever.
class VRK_logBatch {
 public:
  explicit VRK_logBatch(VRK_logger& logger);
  ~VRK_logBatch();
  VRK_logBatch(const VRK_logBatch&) = delete;
  VRK_logBatch& operator=(const VRK_logBatch&) = delete;

 private:
  VRK_logger& logger_;
  VRK_loggerRedirect* redirect_;  // the one the batch began on, while it is the Logger's
};

// Sets a Logger's redirect aside (none, to a Logger, to a file) for the
// life of the scope, whatever the Logger is sent to meanwhile, and puts
// exactly that one back when the scope ends, also when it is left by an
// exception. A file redirect goes on writing to the same stream.
class VRK_redirectKeeper {
 public:
  explicit VRK_redirectKeeper(VRK_logger& logger);
  ~VRK_redirectKeeper();
  VRK_redirectKeeper(const VRK_redirectKeeper&) = delete;
  VRK_redirectKeeper& operator=(const VRK_redirectKeeper&) = delete;

 private:
  VRK_logger& logger_;
  VRK_loggerRedirect* kept_;
  bool owned_;
};

// Process-wide log kept for old callers; the engine itself never uses it.
VRK_logger& VRK_errorH();

#endif
