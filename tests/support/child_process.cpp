/*
 * Forks a child to run a body, waits for it, and reports its exit status or signal with its peak
 * memory. The two limit functions change the calling process, so calling them inside the body
 * confines their effect to the child.
 */
#include "support/child_process.h"

#include "support/sanitizer.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>


namespace tarsk_test {

namespace {

// A "Name:   1234 kB" line of /proc/self/status; 0 when absent.
long StatusKb(const char* name) {
  long kb = 0;
  if (FILE* f = fopen("/proc/self/status", "r")) {
    char line[256];
    size_t n = strlen(name);
    // The colon test keeps a name from matching a longer field that merely begins with it.
    while (fgets(line, sizeof line, f) != nullptr)
      if (strncmp(line, name, n) == 0 && line[n] == ':') sscanf(line + n + 1, "%ld", &kb);
    fclose(f);
  }
  return kb;
}

}  // namespace

ChildOutcome RunInChild(const std::function<int()>& body) {
  ChildOutcome outcome;
  outcome.startRssKb = StatusKb("VmRSS");
  fflush(nullptr);  // nothing buffered may be written twice
  pid_t pid = fork();
  if (pid < 0) return outcome;
  if (pid == 0) {
    int answer = body();
    // _exit skips the exit handlers inherited from the parent and does not flush stdio, so the
    // body must flush output it wants kept.
    _exit(answer);
  }
  int status = 0;
  struct rusage usage {};
  // wait4 gives the resource usage of this child alone; Linux counts ru_maxrss in kilobytes, like
  // VmRSS.
  if (wait4(pid, &status, 0, &usage) != pid) return outcome;
  outcome.peakRssKb = usage.ru_maxrss;
  if (WIFEXITED(status)) {
    outcome.exited = true;
    outcome.status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    outcome.signal = WTERMSIG(status);
  }
  return outcome;
}

void LimitFileSize(long bytes) {
  signal(SIGXFSZ, SIG_IGN);
  struct rlimit limit;
  limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(bytes);
  setrlimit(RLIMIT_FSIZE, &limit);
}

bool LimitAddressSpace(long long extraBytes) {
#if TARSK_TEST_ASAN
  (void)extraBytes;
  return false;
#else
  long long mappedKb = -1;
  if (FILE* f = fopen("/proc/self/status", "r")) {
    char line[256];
    while (fgets(line, sizeof line, f) != nullptr)
      if (strncmp(line, "VmSize:", 7) == 0) sscanf(line + 7, "%lld", &mappedKb);
    fclose(f);
  }
  if (mappedKb < 0) return false;
  struct rlimit limit;
  // Lowering the hard limit too means an unprivileged process cannot raise it again.
  limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(mappedKb * 1024 + extraBytes);
  return setrlimit(RLIMIT_AS, &limit) == 0;
#endif
}

}  // namespace tarsk_test
