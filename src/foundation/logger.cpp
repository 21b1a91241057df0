#include "foundation/logger.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <pthread.h>
#include <sys/stat.h>

#include "foundation/log_capture.h"
#include "foundation/safe_file_output.h"

namespace {

struct CodeText {
  int code;
  const char* text;
};

const CodeText kDefaultTexts[] = {
    {0, "NO ERROR"},          {-1, "GENERAL ERROR"},
    {-2, "OUT OF RANGE"},     {-3, "NO ITEM"},
    {-4, "INVALID VALUE"},    {-5, "NO USEFUL SAMPLES"},
    {-19, "WRONG NUM STATES"}, {-30, "ILLEGAL IDENTIFIER"},
    {-32, "DUPLICATED IDENTIFIER"}, {-42, "OUT OF MEMORY"},
    {-51, "WRONG NODE TYPE"}, {-100, "FILE READ ERROR"},
    {-101, "FILE WRITE ERROR"}, {-102, "END OF FILE"},
    {-103, "FILE I/O FAILED"}, {-111, "NO MORE TOKENS"},
    {-126, "LEXICAL ERROR"},  {-127, "SYNTAX ERROR"},
    {-128, "UNEXPECTED EOF"},
};

void CloseUnlessStd(FILE* f) {
  if (f) fclose(f);
}

// Holds SIGPIPE back from the calling thread for the life of the scope: a
// write to a pipe whose reader has gone then fails with EPIPE, as a full
// disk fails, where the signal would end the whole process. A SIGPIPE that
// such a write raised is taken off the thread before the mask is put back;
// one that was pending before is left alone.
class PipeSignalHeld {
 public:
  PipeSignalHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    pendingBefore_ = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    held_ = pthread_sigmask(SIG_BLOCK, &pipe_, &old_) == 0;
  }
  ~PipeSignalHeld() {
    if (!held_) return;
    sigset_t pending;
    if (!pendingBefore_ && sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1) {
      const timespec none{0, 0};
      sigtimedwait(&pipe_, nullptr, &none);
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  PipeSignalHeld(const PipeSignalHeld&) = delete;
  PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

 private:
  sigset_t pipe_;
  sigset_t old_;
  bool pendingBefore_ = false;
  bool held_ = false;
};

bool IsPipe(FILE* stream) {
  struct stat st;
  return stream != nullptr && fstat(fileno(stream), &st) == 0 && S_ISFIFO(st.st_mode);
}

}  // namespace

const char* VRK_logger::DefaultText(int code) {
  for (const CodeText& c : kDefaultTexts)
    if (c.code == code) return c.text;
  return "UNKNOWN ERROR CODE";
}

void VRK_loggerLoggerRedirect::Log(int code, const char* text) { target_->Error(code, text, nullptr); }

VRK_loggerFileRedirect::VRK_loggerFileRedirect(FILE* stream, const char* format, bool ownsStream, const char* path)
    : stream_(ownsStream ? std::shared_ptr<FILE>(stream, CloseUnlessStd)
                         : std::shared_ptr<FILE>(stream, [](FILE*) {})),
      format_(format ? format : ""),
      hasFormat_(format != nullptr),
      ownsStream_(ownsStream),
      path_(ownsStream && path != nullptr ? path : ""),
      isPipe_(!path_.empty() && IsPipe(stream)) {}

VRK_loggerFileRedirect::VRK_loggerFileRedirect(const VRK_loggerFileRedirect& other)
    : stream_(other.stream_),
      format_(other.format_),
      hasFormat_(other.hasFormat_),
      ownsStream_(other.ownsStream_),
      path_(other.path_),
      isPipe_(other.isPipe_),
      failing_(other.failing_) {}

VRK_loggerFileRedirect::~VRK_loggerFileRedirect() {
  if (!pending_.empty()) Write(pending_);
}

void VRK_loggerFileRedirect::Log(int code, const char* text) {
  if (!stream_) return;
  const char* format = hasFormat_ ? format_.c_str() : "%d: %s\n";
  if (batchDepth_ > 0) {
    // The caller's format takes an int and then a string.
    const size_t at = pending_.size();
    const int length = snprintf(nullptr, 0, format, code, text);
    if (length > 0) {
      pending_.resize(at + static_cast<size_t>(length) + 1);
      snprintf(&pending_[at], static_cast<size_t>(length) + 1, format, code, text);
      pending_.resize(at + static_cast<size_t>(length));
    }
    if (pending_.size() >= kBatchBytes) {
      Write(pending_);
      pending_.clear();
    }
    return;
  }
  const int length = snprintf(nullptr, 0, format, code, text);
  if (length <= 0) return;
  std::string entry(static_cast<size_t>(length) + 1, '\0');
  snprintf(&entry[0], entry.size(), format, code, text);
  entry.resize(static_cast<size_t>(length));
  Write(entry);
}

void VRK_loggerFileRedirect::EndBatch() {
  if (batchDepth_ == 0 || --batchDepth_ > 0 || pending_.empty()) return;
  Write(pending_);
  pending_.clear();
  // The room of a long batch goes back: a log that once held a flood of
  // warnings must not hold it for the network's life.
  if (pending_.capacity() > kBatchBytes) pending_.shrink_to_fit();
}

void VRK_loggerFileRedirect::Write(const std::string& entries) {
  FILE* stream = stream_.get();
  // Each entry (or batch of entries) reaches the file at once: a log read
  // while the program runs, or after it died, must hold every message
  // logged so far.
  errno = 0;
  bool written;
  if (isPipe_) {
    int err;
    {
      PipeSignalHeld held;
      written = fwrite(entries.data(), 1, entries.size(), stream) == entries.size();
      if (fflush(stream) != 0) written = false;
      err = errno;
    }
    errno = err;
  } else {
    written = fwrite(entries.data(), 1, entries.size(), stream) == entries.size();
    if (fflush(stream) != 0) written = false;
  }
  if (written || path_.empty()) {
    failing_ = false;
    return;
  }
  // A file that takes no more bytes (a full file system, a size limit)
  // would lose every message without a word: each one goes to standard
  // error instead, after a line that says why. The stream's error is
  // cleared, so that the next entry tries the file again.
  int err = errno != 0 ? errno : EIO;
  clearerr(stream);
  if (!failing_)
    fprintf(stderr,
            "TARSK: the log file %s could not be written (%s); its messages go to standard error until it "
            "takes them again\n",
            path_.c_str(), strerror(err));
  failing_ = true;
  fwrite(entries.data(), 1, entries.size(), stderr);
  fflush(stderr);
}

VRK_logger::VRK_logger(const VRK_logger& other)
    : codes_(other.codes_), messages_(other.messages_), dropped_(other.dropped_), forwarded_(other.forwarded_) {
  CopyRedirect(other);
}

VRK_logger& VRK_logger::operator=(const VRK_logger& other) {
  if (this == &other) return *this;
  codes_ = other.codes_;
  messages_ = other.messages_;
  dropped_ = other.dropped_;
  forwarded_ = other.forwarded_;
  DropRedirect();
  CopyRedirect(other);
  return *this;
}

VRK_logger::~VRK_logger() { DropRedirect(); }

void VRK_logger::CopyRedirect(const VRK_logger& other) {
  ownsRedirect_ = other.ownsRedirect_;
  if (other.redirect_ && other.ownsRedirect_)
    redirect_ = other.redirect_->Clone();
  else
    redirect_ = other.redirect_;
}

void VRK_logger::DropRedirect() {
  if (ownsRedirect_) delete redirect_;
  redirect_ = nullptr;
  ownsRedirect_ = false;
}

int VRK_logger::Log(int code, const char* text, const char* prefix) {
  if (!text) text = DefaultText(code);
  std::string joined;
  if (prefix) {
    joined = prefix;
    joined += text;
    if (joined.size() > static_cast<size_t>(kMaxText)) joined.resize(kMaxText);
    text = joined.c_str();
  }
  VRK_logCapture::Note(code, text);
  if (redirect_) {
    VRK_logCapture::Forwarding forwarding;
    redirect_->Log(code, text);
    // Not kept here, but logged: callers that ask whether an operation
    // logged anything must see it.
    forwarded_++;
    return code;
  }
  if (codes_.size() >= static_cast<size_t>(kMaxKept)) {
    // The last slot holds the latest entry; the one it held is counted.
    codes_.back() = code;
    messages_.back() = text;
    dropped_++;
    return code;
  }
  codes_.push_back(code);
  messages_.emplace_back(text);
  return code;
}

int VRK_logger::Error(int code, const char* text, const char* prefix) {
  if (code == 0) return 0;
  return Log(code, text, prefix);
}

int VRK_logger::ErrorF(int code, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int r = ErrorV(code, format, args);
  va_end(args);
  return r;
}

int VRK_logger::ErrorV(int code, const char* format, va_list args) {
  char buffer[kMaxText + 1];
  vsnprintf(buffer, sizeof buffer, format, args);
  return Error(code, buffer, nullptr);
}

const char* VRK_logger::GetLastErrorMessage() const {
  return messages_.empty() ? "NO ERRORS SO FAR" : messages_.back().c_str();
}

int VRK_logger::GetError(int index) const {
  if (index < 0 || index >= GetNumberOfErrors()) return 0;
  return codes_[index];
}

const char* VRK_logger::GetErrorMessage(int index) const {
  if (index < 0 || index >= GetNumberOfErrors()) return "";
  return messages_[index].c_str();
}

void VRK_logger::Flush() {
  codes_.clear();
  messages_.clear();
  // The kept messages' memory goes back too: a log that once held many long
  // messages must not hold their room for the network's life.
  codes_.shrink_to_fit();
  messages_.shrink_to_fit();
  dropped_ = 0;
  forwarded_ = 0;
}

void VRK_logger::Redirect(VRK_logger* target) {
  if (target == this) return;
  DropRedirect();
  // A redirect to no Logger would crash at the next entry.
  if (target == nullptr) return;
  redirect_ = new VRK_loggerLoggerRedirect(target);
  ownsRedirect_ = true;
}

void VRK_logger::RedirectToStream(FILE* stream, const char* format, bool ownsStream, const char* path) {
  DropRedirect();
  if (!stream) return;
  redirect_ = new VRK_loggerFileRedirect(stream, format, ownsStream, path);
  ownsRedirect_ = true;
}

int VRK_logger::RedirectToFile(const char* path, const char* format) {
  if (!path) {
    DropRedirect();
    return 0;
  }
  // Opened as the file writers open a file: a named pipe would hold the
  // caller (and the network's lock) in open() until a reader came.
  std::string why;
  FILE* f = VRK_openForAppending(path, why);
  if (!f) return Error(-103, ("Cannot open the log file " + why).c_str());
  // Unbuffered: an entry the file cannot take leaves nothing behind in the
  // stream to be written again with the next one.
  setvbuf(f, nullptr, _IONBF, 0);
  RedirectToStream(f, format, true, path);
  return 0;
}

void VRK_logger::SetRedirect(VRK_loggerRedirect* redirect) {
  DropRedirect();
  redirect_ = redirect;
  ownsRedirect_ = false;
}

VRK_logBatch::VRK_logBatch(VRK_logger& logger) : logger_(logger), redirect_(logger.redirect_) {
  if (redirect_ != nullptr) redirect_->BeginBatch();
}

VRK_logBatch::~VRK_logBatch() {
  // A redirect replaced meanwhile wrote what it held as it went.
  if (redirect_ != nullptr && logger_.redirect_ == redirect_) redirect_->EndBatch();
}

VRK_redirectKeeper::VRK_redirectKeeper(VRK_logger& logger)
    : logger_(logger), kept_(logger.redirect_), owned_(logger.ownsRedirect_) {
  // Taken out, not dropped: the Logger no longer deletes it.
  logger_.redirect_ = nullptr;
  logger_.ownsRedirect_ = false;
}

VRK_redirectKeeper::~VRK_redirectKeeper() {
  logger_.DropRedirect();
  logger_.redirect_ = kept_;
  logger_.ownsRedirect_ = owned_;
}

VRK_logger& VRK_errorH() {
  static VRK_logger* legacy = [] {
    static VRK_logger log;
    log.Error(-1, "VRK_errorH is obsolete, use VRK_network::Logger instead");
    return &log;
  }();
  return *legacy;
}
