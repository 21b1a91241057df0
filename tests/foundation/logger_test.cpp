#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

#include "foundation/logger.h"
#include "support/child_process.h"
#include "support/self_assign.h"
#include "support/temp_files.h"

namespace logger_test {

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string TempPath(const char* name) {
  return std::string(::testing::TempDir()) + name;
}

TEST(Logger, DefaultTexts) {
  const struct {
    int code;
    const char* text;
  } cases[] = {
      {-1, "GENERAL ERROR"},       {-2, "OUT OF RANGE"},      {-3, "NO ITEM"},
      {-4, "INVALID VALUE"},       {-5, "NO USEFUL SAMPLES"}, {-19, "WRONG NUM STATES"},
      {-30, "ILLEGAL IDENTIFIER"}, {-32, "DUPLICATED IDENTIFIER"},
      {-42, "OUT OF MEMORY"},      {-51, "WRONG NODE TYPE"},  {-100, "FILE READ ERROR"},
      {-101, "FILE WRITE ERROR"},  {-102, "END OF FILE"},     {-103, "FILE I/O FAILED"},
      {-111, "NO MORE TOKENS"},    {-126, "LEXICAL ERROR"},   {-127, "SYNTAX ERROR"},
      {-128, "UNEXPECTED EOF"},    {-7, "UNKNOWN ERROR CODE"}, {-43, "UNKNOWN ERROR CODE"},
  };
  VRK_logger log;
  for (const auto& c : cases) {
    EXPECT_EQ(log.Error(c.code, nullptr), c.code);
    EXPECT_EQ(log.GetLastError(), c.code);
    EXPECT_STREQ(log.GetLastErrorMessage(), c.text) << c.code;
  }
  EXPECT_EQ(log.Log(0, nullptr), 0);
  EXPECT_STREQ(log.GetLastErrorMessage(), "NO ERROR");
}

TEST(Logger, CodeZeroRecordsNothing) {
  VRK_logger log;
  EXPECT_EQ(log.Error(0, "ignored"), 0);
  EXPECT_EQ(log.ErrorF(0, "ignored %d", 5), 0);
  EXPECT_EQ(log.GetNumberOfErrors(), 0);
  EXPECT_EQ(log.GetLastError(), 0);
  EXPECT_STREQ(log.GetLastErrorMessage(), "NO ERRORS SO FAR");
  EXPECT_EQ(log.GetError(0), 0);
  EXPECT_STREQ(log.GetErrorMessage(0), "");
  EXPECT_STREQ(log.GetErrorMessage(-1), "");
}

TEST(Logger, PrefixAndFormatting) {
  VRK_logger log;
  EXPECT_EQ(log.Error(-100, "bad token", "(line 7) : "), -100);
  EXPECT_STREQ(log.GetErrorMessage(0), "(line 7) : bad token");
  EXPECT_EQ(log.ErrorF(-2, "node %s has %d parents", "A", 3), -2);
  EXPECT_STREQ(log.GetErrorMessage(1), "node A has 3 parents");
  EXPECT_EQ(log.GetError(1), -2);
  log.Flush();
  EXPECT_EQ(log.GetNumberOfErrors(), 0);

  // Long texts are cut, never written past the buffer.
  std::string longText(5000, 'a');
  log.Error(-1, longText.c_str(), "pre: ");
  EXPECT_EQ(std::string(log.GetErrorMessage(0)).size(), 2041u);
  log.ErrorF(-1, "%s", longText.c_str());
  EXPECT_EQ(std::string(log.GetErrorMessage(1)).size(), 2041u);
}

TEST(Logger, RedirectToLogger) {
  VRK_logger source, target;
  source.Redirect(&target);
  EXPECT_EQ(source.Error(-2, "moved"), -2);
  EXPECT_EQ(source.GetNumberOfErrors(), 0);
  ASSERT_EQ(target.GetNumberOfErrors(), 1);
  EXPECT_EQ(target.GetError(0), -2);
  EXPECT_STREQ(target.GetErrorMessage(0), "moved");
  // The entry is not kept by the source, but it was logged there: a caller
  // that asks whether an operation logged anything sees it.
  EXPECT_EQ(source.GetNumberLogged(), 1);
  EXPECT_EQ(target.GetNumberLogged(), 1);
  // Forwarded, not lost: the target holds it.
  EXPECT_EQ(source.GetNumberForwarded(), 1);
  EXPECT_EQ(source.GetNumberOfDropped(), 0);
  EXPECT_EQ(target.GetNumberForwarded(), 0);
  // Far more entries than a log keeps are all forwarded, none dropped; a
  // copy keeps the counts, Flush clears them.
  for (int i = 0; i < VRK_logger::kMaxKept + 5; i++) source.Error(-1, "more");
  EXPECT_EQ(source.GetNumberForwarded(), VRK_logger::kMaxKept + 6);
  EXPECT_EQ(source.GetNumberOfDropped(), 0);
  EXPECT_EQ(source.GetNumberLogged(), VRK_logger::kMaxKept + 6);
  EXPECT_EQ(target.GetNumberOfDropped(), 6);
  EXPECT_EQ(VRK_logger(source).GetNumberForwarded(), VRK_logger::kMaxKept + 6);
  source.Flush();
  EXPECT_EQ(source.GetNumberForwarded(), 0);
  EXPECT_EQ(source.GetNumberLogged(), 0);

  // Redirecting to itself keeps the current redirect.
  VRK_loggerRedirect* before = source.GetRedirect();
  source.Redirect(&source);
  EXPECT_EQ(source.GetRedirect(), before);
  source.Error(-3, nullptr);
  EXPECT_STREQ(target.GetLastErrorMessage(), "NO ITEM");
}

TEST(Logger, FileRedirectFormats) {
  std::string path = TempPath("logger_redirect.txt");
  std::remove(path.c_str());
  {
    VRK_logger log;
    ASSERT_EQ(log.RedirectToFile(path.c_str(), nullptr), 0);
    log.Error(-30, "bad id");
    log.Error(-2, nullptr);
    EXPECT_EQ(log.GetNumberOfErrors(), 0);
  }
  EXPECT_EQ(ReadAll(path), "-30: bad id\n-2: OUT OF RANGE\n");

  // The format is copied: the caller's buffer may change afterwards.
  char format[32] = "[%d] %s|";
  {
    VRK_logger log;
    ASSERT_EQ(log.RedirectToFile(path.c_str(), format), 0);
    format[0] = 'X';
    log.Error(-5, "x");
  }
  EXPECT_EQ(ReadAll(path), "-30: bad id\n-2: OUT OF RANGE\n[-5] x|");
  std::remove(path.c_str());
}

// A redirected log is read while the program runs (or after it died): each
// entry is in the file as soon as it is logged, not when the Logger goes.
TEST(Logger, FileRedirectWritesEachEntryAtOnce) {
  std::string path = TempPath("logger_at_once.txt");
  std::remove(path.c_str());
  VRK_logger log;
  ASSERT_EQ(log.RedirectToFile(path.c_str(), nullptr), 0);
  log.Error(-30, "first");
  EXPECT_EQ(ReadAll(path), "-30: first\n");
  VRK_logger copy(log);  // shares the stream
  copy.Error(-2, "second");
  EXPECT_EQ(ReadAll(path), "-30: first\n-2: second\n");
  std::remove(path.c_str());
}

// Within a batch (one file read, say) the entries reach the file together,
// in order, when the outermost batch ends: one write for a read that warns
// of each of its nodes. A batch that fills its bytes writes as it goes; a
// redirect replaced meanwhile writes what it held; the Logger's own entries
// are kept as ever.
TEST(Logger, ABatchWritesItsEntriesTogetherWhenItEnds) {
  std::string path = TempPath("logger_batch.txt");
  std::remove(path.c_str());
  VRK_logger log;
  ASSERT_EQ(log.RedirectToFile(path.c_str(), "%d| %s\n"), 0);
  {
    VRK_logBatch outer(log);
    log.Error(-100, "first");
    {
      VRK_logBatch inner(log);
      log.Error(-2, "second");
    }
    EXPECT_EQ(ReadAll(path), "");
    log.Error(-3, "third");
  }
  EXPECT_EQ(ReadAll(path), "-100| first\n-2| second\n-3| third\n");
  log.Error(-4, "at once");
  EXPECT_EQ(ReadAll(path), "-100| first\n-2| second\n-3| third\n-4| at once\n");
  std::remove(path.c_str());

  // A flood fills the batch: what it held is written, and the rest follows.
  const std::string flood = TempPath("logger_batch_flood.txt");
  std::remove(flood.c_str());
  VRK_logger flooded;
  ASSERT_EQ(flooded.RedirectToFile(flood.c_str(), nullptr), 0);
  const size_t count = VRK_loggerFileRedirect::kBatchBytes / 100 + 10;
  {
    VRK_logBatch batch(flooded);
    const std::string line(100, 'w');
    for (size_t i = 0; i < count; i++) flooded.Error(-100, line.c_str());
    EXPECT_GE(ReadAll(flood).size(), VRK_loggerFileRedirect::kBatchBytes);
  }
  EXPECT_EQ(ReadAll(flood).size(), count * 107);  // "-100: ", the line, "\n"
  std::remove(flood.c_str());

  // A redirect replaced within the batch writes what it held.
  const std::string first = TempPath("logger_batch_first.txt"), other = TempPath("logger_batch_other.txt");
  std::remove(first.c_str());
  std::remove(other.c_str());
  VRK_logger moved;
  ASSERT_EQ(moved.RedirectToFile(first.c_str(), nullptr), 0);
  {
    VRK_logBatch batch(moved);
    moved.Error(-5, "before");
    ASSERT_EQ(moved.RedirectToFile(other.c_str(), nullptr), 0);
    EXPECT_EQ(ReadAll(first), "-5: before\n");
    moved.Error(-6, "after");
    EXPECT_EQ(ReadAll(other), "-6: after\n");
  }
  std::remove(first.c_str());
  std::remove(other.c_str());

  // Without a redirect the Logger keeps each entry.
  VRK_logger kept;
  {
    VRK_logBatch batch(kept);
    kept.Error(-7, "kept");
    EXPECT_EQ(kept.GetNumberOfErrors(), 1);
  }
}

TEST(Logger, RedirectIntoMissingDirectoryKeepsOldRedirect) {
  VRK_logger log, target;
  log.Redirect(&target);
  VRK_loggerRedirect* before = log.GetRedirect();
  EXPECT_EQ(log.RedirectToFile("/nonexistent-dir-xyz/log.txt", nullptr), -103);
  EXPECT_EQ(log.GetRedirect(), before);
  // The failure itself goes where the messages went, with path and reason.
  ASSERT_EQ(target.GetNumberOfErrors(), 1);
  EXPECT_EQ(std::string(target.GetErrorMessage(0)),
            "Cannot open the log file /nonexistent-dir-xyz/log.txt: No such file or directory");
  log.Error(-1, "still here");
  EXPECT_EQ(target.GetNumberOfErrors(), 2);
  // A null path removes the redirect.
  EXPECT_EQ(log.RedirectToFile(nullptr, nullptr), 0);
  EXPECT_EQ(log.GetRedirect(), nullptr);
  log.Error(-1, "kept");
  EXPECT_EQ(log.GetNumberOfErrors(), 1);
}

// Redirecting to no Logger ends the redirection, as SetRedirect(nullptr)
// does, from every kind of redirect: the next entry is kept, where a
// forward to null crashed.
TEST(Logger, RedirectToNoLoggerEndsTheRedirection) {
  std::string path = TempPath("logger_ended.txt");
  std::remove(path.c_str());
  VRK_logger target;
  VRK_loggerLoggerRedirect shared(&target);
  const char* kinds[] = {"none", "a Logger", "a file", "a shared redirect"};
  for (const char* kind : kinds) {
    VRK_logger log;
    std::string k = kind;
    if (k == "a Logger") log.Redirect(&target);
    if (k == "a file") {
      ASSERT_EQ(log.RedirectToFile(path.c_str(), nullptr), 0);
    }
    if (k == "a shared redirect") log.SetRedirect(&shared);
    log.Redirect(nullptr);
    EXPECT_EQ(log.GetRedirect(), nullptr) << kind;
    EXPECT_FALSE(log.OwnsRedirect()) << kind;
    EXPECT_EQ(log.Error(-2, "after"), -2) << kind;
    ASSERT_EQ(log.GetNumberOfErrors(), 1) << kind;
    EXPECT_STREQ(log.GetErrorMessage(0), "after") << kind;
  }
  EXPECT_EQ(target.GetNumberOfErrors(), 0);
  EXPECT_EQ(ReadAll(path), "");
  std::remove(path.c_str());
}

// A redirect set aside comes back exactly as it was, whatever the Logger
// was sent to meanwhile and however the scope ends: none, a forward to a
// Logger, a file (still the same stream, which the Logger still owns), a
// redirect the Logger does not own.
TEST(Logger, RedirectSetAsideComesBackExactly) {
  std::string path = TempPath("logger_kept.txt");
  std::remove(path.c_str());
  VRK_logger target, capture;
  VRK_loggerLoggerRedirect shared(&target);
  const char* kinds[] = {"none", "a Logger", "a file", "a shared redirect"};
  for (bool thrown : {false, true}) {
    for (const char* kind : kinds) {
      std::string k = kind;
      std::string where = k + (thrown ? ", left by an exception" : "");
      VRK_logger log;
      if (k == "a Logger") log.Redirect(&target);
      if (k == "a file") {
      ASSERT_EQ(log.RedirectToFile(path.c_str(), nullptr), 0);
    }
      if (k == "a shared redirect") log.SetRedirect(&shared);
      VRK_loggerRedirect* before = log.GetRedirect();
      bool owned = log.OwnsRedirect();
      try {
        VRK_redirectKeeper keeper(log);
        EXPECT_EQ(log.GetRedirect(), nullptr) << where;
        log.Redirect(&capture);
        log.Error(-1, "captured");
        // Sent elsewhere again, and to nothing: the kept one stays kept.
        log.Redirect(&target);
        log.Redirect(nullptr);
        if (thrown) throw std::runtime_error("run failed");
      } catch (const std::runtime_error&) {
      }
      EXPECT_EQ(log.GetRedirect(), before) << where;
      EXPECT_EQ(log.OwnsRedirect(), owned) << where;
      target.Flush();
      log.Error(-2, "after");
      if (k == "none") {
        EXPECT_EQ(log.GetNumberOfErrors(), 1) << where;
      } else if (k == "a file") {
        EXPECT_EQ(ReadAll(path), "-2: after\n") << where;
        std::remove(path.c_str());
      } else {
        ASSERT_EQ(target.GetNumberOfErrors(), 1) << where;
        EXPECT_STREQ(target.GetErrorMessage(0), "after") << where;
      }
    }
  }
  EXPECT_EQ(capture.GetNumberOfErrors(), 8);
  std::remove(path.c_str());
}

TEST(Logger, CopiesShareAnOwnedStreamSafely) {
  std::string path = TempPath("logger_copy.txt");
  std::remove(path.c_str());
  {
    VRK_logger* original = new VRK_logger;
    ASSERT_EQ(original->RedirectToFile(path.c_str(), nullptr), 0);
    original->Error(-1, "one");
    VRK_logger copy(*original);
    delete original;  // the copy's stream must stay open
    copy.Error(-1, "two");
    VRK_logger assigned;
    assigned = copy;
    assigned.Error(-1, "three");
  }
  EXPECT_EQ(ReadAll(path), "-1: one\n-1: two\n-1: three\n");
  std::remove(path.c_str());
}

TEST(Logger, CopyOfSharedRedirectDoesNotDeleteIt) {
  VRK_logger target;
  VRK_loggerLoggerRedirect redirect(&target);
  {
    VRK_logger log;
    log.SetRedirect(&redirect);
    VRK_logger copy(log);
    EXPECT_EQ(copy.GetRedirect(), &redirect);
    EXPECT_FALSE(copy.OwnsRedirect());
    copy.Error(-4, nullptr);
  }
  redirect.Log(-1, "alive");  // still usable after both loggers are gone
  EXPECT_EQ(target.GetNumberOfErrors(), 2);
  EXPECT_STREQ(target.GetErrorMessage(0), "INVALID VALUE");
}

TEST(Logger, CopyKeepsEntries) {
  VRK_logger log;
  log.Error(-2, "a");
  log.Error(-3, "b");
  VRK_logger copy(log);
  log.Flush();
  ASSERT_EQ(copy.GetNumberOfErrors(), 2);
  EXPECT_STREQ(copy.GetErrorMessage(1), "b");
  tarsk_test::AssignToItself(copy);
  EXPECT_EQ(copy.GetNumberOfErrors(), 2);
}

// A log that is told far more than it keeps holds the first entries and the
// latest one, and counts the rest; a copy keeps the count, Flush clears it.
TEST(Logger, KeepsABoundedNumberOfEntriesAndCountsTheRest) {
  const int kept = VRK_logger::kMaxKept;
  const struct {
    int logged;
    int expectKept;
    long long expectDropped;
  } cases[] = {{kept - 1, kept - 1, 0}, {kept, kept, 0}, {kept + 1, kept, 1}, {3 * kept + 7, kept, 2 * kept + 7}};
  for (const auto& c : cases) {
    VRK_logger log;
    for (int i = 0; i < c.logged; i++) log.Error(-(i % 7) - 1, ("entry " + std::to_string(i)).c_str());
    SCOPED_TRACE(c.logged);
    ASSERT_EQ(log.GetNumberOfErrors(), c.expectKept);
    EXPECT_EQ(log.GetNumberOfDropped(), c.expectDropped);
    EXPECT_EQ(log.GetNumberLogged(), c.logged);
    EXPECT_STREQ(log.GetErrorMessage(0), "entry 0");
    EXPECT_STREQ(log.GetErrorMessage(c.expectKept - 2), ("entry " + std::to_string(c.expectKept - 2)).c_str());
    EXPECT_STREQ(log.GetLastErrorMessage(), ("entry " + std::to_string(c.logged - 1)).c_str());
    EXPECT_EQ(log.GetLastError(), -((c.logged - 1) % 7) - 1);
    VRK_logger copy(log);
    EXPECT_EQ(copy.GetNumberLogged(), c.logged);
    log.Flush();
    EXPECT_EQ(log.GetNumberLogged(), 0);
    log.Error(-4, "after");
    EXPECT_EQ(log.GetNumberOfErrors(), 1);
    EXPECT_STREQ(log.GetErrorMessage(0), "after");
  }
}

// Redirects a log kept in a Logger to path in a child process, which must
// answer within a few seconds: 0 when the redirect was refused -103 with
// exactly that message and the Logger still keeps its entries, -1 when it
// had to be stopped (it waited).
int RefusedInChild(const std::string& path, const std::string& message) {
  tarsk_test::ChildOutcome child = tarsk_test::RunInChild([&] {
    alarm(10);
    VRK_logger log;
    if (log.RedirectToFile(path.c_str(), nullptr) != -103) return 1;
    if (log.GetRedirect() != nullptr) return 2;
    if (log.GetNumberOfErrors() != 1 || message != log.GetErrorMessage(0)) return 3;
    log.Error(-4, "kept");
    return log.GetNumberOfErrors() == 2 ? 0 : 4;
  });
  return child.exited ? child.status : -1;
}

// A log file is opened as the file writers open one: a named pipe that no
// process reads held the caller in open() until a reader came (and the
// network's lock with it), a socket, a block device or a folder takes no
// log, and /dev/full takes no byte, so every message would be lost. Each is
// refused at once, naming what it is; the pipe and the socket stay as they
// were.
TEST(Logger, ARedirectToAnUnreadPipeSocketFolderOrFullDeviceIsRefusedAtOnce) {
  const std::string folder = TempFilePath("log_targets");
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  const std::string kinds = ", and only a regular file, a character device or a pipe is written";
  const std::string unread = ": it is a pipe with no reader, and a log does not wait for one";
  const std::string pipe = folder + "/pipe.log";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(RefusedInChild(pipe, "Cannot open the log file " + pipe + unread), 0);
  struct stat st;
  ASSERT_EQ(lstat(pipe.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  const std::string link = folder + "/link.log";
  ASSERT_EQ(symlink(pipe.c_str(), link.c_str()), 0);
  EXPECT_EQ(RefusedInChild(link, "Cannot open the log file " + link + unread), 0);
  // The write end of an unnamed pipe whose read end is closed, named by the
  // process's descriptor, is no better.
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  close(ends[0]);
  const std::string unreadEnd = "/proc/self/fd/" + std::to_string(ends[1]);
  if (access("/proc/self/fd", F_OK) == 0) {
    EXPECT_EQ(RefusedInChild(unreadEnd, "Cannot open the log file " + unreadEnd + unread), 0);
  }
  close(ends[1]);

  const std::string socketPath = folder + "/socket.log";
  sockaddr_un address{};
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  EXPECT_EQ(RefusedInChild(socketPath, "Cannot open the log file " + socketPath + ": it is a socket" + kinds), 0);
  ASSERT_EQ(lstat(socketPath.c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  close(fd);

  EXPECT_EQ(RefusedInChild(folder, "Cannot open the log file " + folder + ": " + std::strerror(EISDIR)), 0);
  if (access("/dev/full", W_OK) == 0) {
    EXPECT_EQ(RefusedInChild("/dev/full", std::string("Cannot open the log file /dev/full: ") + std::strerror(ENOSPC)),
              0);
  }
  // A character device that takes what it is given is a log as before.
  {
    VRK_logger log;
    EXPECT_EQ(log.RedirectToFile("/dev/null", nullptr), 0);
    log.Error(-4, "gone");
    EXPECT_EQ(log.GetNumberOfErrors(), 0);
  }
  for (const std::string& made : {link, pipe, socketPath}) EXPECT_EQ(unlink(made.c_str()), 0) << made;
  EXPECT_EQ(rmdir(folder.c_str()), 0);
}

// Everything a pipe's read end yields until every write end is closed.
std::string ReadToEnd(int fd) {
  std::string got;
  char buffer[4096];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      got.append(buffer, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      return got;
    }
  }
}

// A pipe that a process reads is a log like a file: a named pipe a reader
// holds, and the program's own output sent through a pipe (/dev/stdout is
// /proc/self/fd/1) were refused as pipes whose open would wait. Each entry
// reaches the reader, in the format given. Run in a child that must answer
// within seconds, so that an open or write that waits fails the test.
TEST(Logger, APipeThatAProcessReadsTakesTheLog) {
  const std::string folder = TempFilePath("log_pipes");
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  const std::string named = folder + "/read.pipe";
  ASSERT_EQ(mkfifo(named.c_str(), 0600), 0);
  const std::string expected = "[-3] first\n[-4] second\n";
  tarsk_test::ChildOutcome child = tarsk_test::RunInChild([&] {
    alarm(10);
    // The reader holds the pipe open before the log is redirected to it,
    // and reads in a process of its own until the log lets go of it.
    int reader = open(named.c_str(), O_RDONLY | O_NONBLOCK);
    if (reader < 0) return 1;
    int flags = fcntl(reader, F_GETFL);
    if (flags < 0 || fcntl(reader, F_SETFL, flags & ~O_NONBLOCK) != 0) return 2;
    // A pipe that no process writes reads as ended: the reader starts
    // once the log holds the pipe, told so through a pipe of its own.
    int go[2];
    if (::pipe(go) != 0) return 3;
    pid_t readerProcess = fork();
    if (readerProcess < 0) return 3;
    if (readerProcess == 0) {
      close(go[1]);
      char byte;
      if (read(go[0], &byte, 1) != 1) _exit(2);
      _exit(ReadToEnd(reader) == expected ? 0 : 1);
    }
    close(go[0]);
    {
      VRK_logger log;
      int refused = log.RedirectToFile(named.c_str(), "[%d] %s\n");
      // The log now holds the pipe; this process's read end goes, so that
      // the reader's end alone is left.
      close(reader);
      const bool told = write(go[1], "g", 1) == 1;
      close(go[1]);
      if (refused != 0 || !told) return 4;
      log.Error(-3, "first");
      log.Error(-4, "second");
      if (log.GetNumberOfErrors() != 0 || log.GetNumberForwarded() != 2) return 5;
    }
    int status = 0;
    if (waitpid(readerProcess, &status, 0) != readerProcess) return 6;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 7;
  });
  EXPECT_TRUE(child.exited) << "the redirect to a named pipe with a reader waited";
  EXPECT_EQ(child.status, 0);

  // An unnamed pipe, as the program's output is when it is sent through
  // one, named by the process's descriptor.
  if (access("/proc/self/fd", F_OK) == 0) {
    child = tarsk_test::RunInChild([&] {
      alarm(10);
      int ends[2];
      if (::pipe(ends) != 0) return 1;
      const std::string path = "/proc/self/fd/" + std::to_string(ends[1]);
      {
        VRK_logger log;
        if (log.RedirectToFile(path.c_str(), "[%d] %s\n") != 0) return 2;
        log.Error(-3, "first");
        log.Error(-4, "second");
      }
      close(ends[1]);
      return ReadToEnd(ends[0]) == expected ? 0 : 3;
    });
    EXPECT_TRUE(child.exited) << "the redirect to /proc/self/fd/N of a pipe waited";
    EXPECT_EQ(child.status, 0);
  }
  EXPECT_EQ(unlink(named.c_str()), 0);
  EXPECT_EQ(rmdir(folder.c_str()), 0);
}

// A pipe whose reader goes away once the log is redirected to it raised
// SIGPIPE at the next entry, which ends a process that left the signal as
// it was: the entry goes to standard error instead, after the line that
// names the log and the reason, as for a full file system.
TEST(Logger, APipeWhoseReaderHasGoneSendsTheEntriesToStandardError) {
  if (access("/proc/self/fd", F_OK) != 0) GTEST_SKIP() << "no /proc/self/fd";
  const std::string errors = TempFilePath("log_gone_reader.txt");
  tarsk_test::ChildOutcome child = tarsk_test::RunInChild([&] {
    alarm(10);
    signal(SIGPIPE, SIG_DFL);
    int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (err < 0 || dup2(err, 2) != 2) return 1;
    int ends[2];
    if (::pipe(ends) != 0) return 2;
    const std::string path = "/proc/self/fd/" + std::to_string(ends[1]);
    VRK_logger log;
    if (log.RedirectToFile(path.c_str(), "[%d] %s\n") != 0) return 3;
    close(ends[0]);
    log.Error(-3, "after the reader went");
    return 0;
  });
  EXPECT_TRUE(child.exited) << "ended by signal " << child.signal;
  EXPECT_EQ(child.status, 0);
  const std::string text = ReadAll(errors);
  EXPECT_NE(text.find("could not be written (" + std::string(std::strerror(EPIPE)) + ")"), std::string::npos)
      << text;
  EXPECT_NE(text.find("[-3] after the reader went\n"), std::string::npos) << text;
  std::remove(errors.c_str());
}

// A log file that stops taking bytes (here at a file-size limit, as at a
// full file system) lost every later message without a word: each goes to
// standard error instead, after one line that names the file and the
// reason, and the file keeps what it took.
TEST(Logger, MessagesALogFileCannotTakeGoToStandardErrorWithTheReason) {
  const std::string path = TempFilePath("log_full.txt");
  std::remove(path.c_str());
  const std::string first = "-3: the first message\n";
  int captured[2];
  ASSERT_EQ(::pipe(captured), 0);
  tarsk_test::ChildOutcome child = tarsk_test::RunInChild([&] {
    alarm(10);
    close(captured[0]);
    if (dup2(captured[1], 2) < 0) return 1;
    tarsk_test::LimitFileSize(static_cast<long>(first.size()));
    VRK_logger log;
    if (log.RedirectToFile(path.c_str(), nullptr) != 0) return 2;
    log.Error(-3, "the first message");
    log.Error(-4, "the second message");
    log.Error(-5, "the third message");
    return log.GetNumberOfErrors() == 0 ? 0 : 3;
  });
  close(captured[1]);
  std::string err;
  char buffer[512];
  for (ssize_t n; (n = read(captured[0], buffer, sizeof buffer)) > 0;) err.append(buffer, static_cast<size_t>(n));
  close(captured[0]);
  ASSERT_TRUE(child.exited);
  EXPECT_EQ(child.status, 0);
  EXPECT_EQ(ReadAll(path), first);
  EXPECT_EQ(err, "TARSK: the log file " + path + " could not be written (" + std::strerror(EFBIG) +
                     "); its messages go to standard error until it takes them again\n"
                     "-4: the second message\n-5: the third message\n");
  std::remove(path.c_str());
}

TEST(Logger, LegacyLogWarnsOnce) {
  VRK_logger& a = VRK_errorH();
  VRK_logger& b = VRK_errorH();
  EXPECT_EQ(&a, &b);
  EXPECT_GE(a.GetNumberOfErrors(), 1);
  EXPECT_EQ(a.GetError(0), -1);
  EXPECT_STREQ(a.GetErrorMessage(0), "VRK_errorH is obsolete, use VRK_network::Logger instead");
}

// The table of error codes in the Java documentation of the package tarsk
// (one row "<tr><td>code</td><td>name</td>...") names each code as the
// Logger does, "(none)" for a code recorded only with its own message, and
// leaves out no code the Logger has a name for.
TEST(Logger, JavaDocumentationNamesEveryCodeAsTheLoggerDoes) {
  std::string page = ReadAll(std::string(TARSK_TEST_DATA) + "/../../java/src/tarsk/package-info.java");
  ASSERT_FALSE(page.empty());
  std::set<int> documented;
  const std::string row = "<tr><td>";
  for (size_t at = page.find(row); at != std::string::npos; at = page.find(row, at + 1)) {
    size_t codeEnd = page.find("</td><td>", at);
    size_t nameEnd = page.find("</td>", codeEnd + 9);
    ASSERT_NE(nameEnd, std::string::npos);
    int code = std::stoi(page.substr(at + row.size(), codeEnd - at - row.size()));
    std::string name = page.substr(codeEnd + 9, nameEnd - codeEnd - 9);
    EXPECT_TRUE(documented.insert(code).second) << code << " is documented twice";
    EXPECT_EQ(name == "(none)" ? std::string("UNKNOWN ERROR CODE") : name, VRK_logger::DefaultText(code))
        << "code " << code;
  }
  EXPECT_GT(documented.size(), 20u);
  for (int code = -1000; code <= 0; code++) {
    if (std::string(VRK_logger::DefaultText(code)) != "UNKNOWN ERROR CODE") {
      EXPECT_EQ(documented.count(code), 1u) << "code " << code << " (" << VRK_logger::DefaultText(code) << ")";
    }
  }
}

}  // namespace

}  // namespace logger_test
