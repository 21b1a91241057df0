// The messages one operation produced, whatever Logger they went to. Engine
// operations log into the Logger of the network they work on, of a private
// copy, or of a data set's helper network; a caller that must tell why an
// operation failed (the Java binding, when it raises the operation's error)
// opens a capture around the operation and reads back every entry logged on
// its thread meanwhile, also the entries of a redirected Logger, which keeps
// none of its own.
//
// Captures nest: each one sees the entries logged since it was opened. The
// outermost one holds the thread's buffer and empties it when it closes, so
// that a capture never shows the messages of an earlier operation.
#ifndef TARSK_FOUNDATION_LOG_CAPTURE_H
#define TARSK_FOUNDATION_LOG_CAPTURE_H

#include <cstddef>
#include <string>
#include <vector>

class VRK_logCapture {
 public:
  // Entries kept per thread: the first ones and, in the last place, the
  // latest; the others are only counted, so that an operation logging a
  // message per data record cannot exhaust memory, and still shows the error
  // it ends with.
  static constexpr std::size_t kMaxEntries = 1000;

  VRK_logCapture() noexcept;
  ~VRK_logCapture();
  VRK_logCapture(const VRK_logCapture&) = delete;
  VRK_logCapture& operator=(const VRK_logCapture&) = delete;

  // The capture opened last on this thread and not yet closed, or null.
  static const VRK_logCapture* Innermost() noexcept;

  // Called by the Logger once for each entry it records or forwards, with
  // its code. Entries that a redirect hands on to a further Logger are not
  // noted again.
  static void Note(int code, const char* text) noexcept;

  // While one lives, this thread's Loggers are passing an entry on to a
  // redirect: the entry was noted already.
  class Forwarding {
   public:
    Forwarding() noexcept;
    ~Forwarding();
    Forwarding(const Forwarding&) = delete;
    Forwarding& operator=(const Forwarding&) = delete;
  };

  // While one lives, nothing logged on this thread reaches the captures: a
  // caller that works out why an operation failed, by trying what may fail
  // again on a private copy, adds nothing to the reasons already logged.
  class Muted {
   public:
    Muted() noexcept;
    ~Muted();
    Muted(const Muted&) = delete;
    Muted& operator=(const Muted&) = delete;
  };

  // The texts logged since this capture was opened, in order, at most
  // kMaxEntries of them over all open captures.
  std::vector<std::string> Messages() const;
  // Their codes, in the same order.
  std::vector<int> Codes() const;
  // How many entries logged since this capture was opened were not kept.
  std::size_t Dropped() const;

 private:
  const VRK_logCapture* outer_;
  std::size_t firstKept_;   // index of this capture's first entry in the buffer
  std::size_t firstNoted_;  // entries noted on this thread before it was opened
};

#endif
