// Runs a piece of a test in a forked child, for what must not touch the test
// process itself: resource limits (file size, address space), a fault that
// may end the process, or a peak memory measurement.
#ifndef TARSK_TESTS_SUPPORT_CHILD_PROCESS_H
#define TARSK_TESTS_SUPPORT_CHILD_PROCESS_H

#include <functional>

namespace tarsk_test {

struct ChildOutcome {
  bool exited = false;  // false: killed by a signal (or fork failed)
  int status = -1;      // the child's exit status when it exited
  int signal = 0;       // the signal that ended it otherwise
  long peakRssKb = 0;   // the child's peak resident set size
  // The parent's resident set size when it forked, which the child starts
  // with: its peak less this is what the body took (the test process's own
  // pages, the address sanitizer's quarantine of freed blocks among them,
  // depend on the tests that ran before).
  long startRssKb = 0;
};

// Forks, runs body in the child and exits with its answer (only the low 8
// bits reach the parent: answer small numbers). The child must not use the
// test framework's assertions; it reports through its answer.
ChildOutcome RunInChild(const std::function<int()>& body);

// Limits the size of the files this process writes to bytes; writes beyond
// fail with EFBIG instead of raising SIGXFSZ. Meant for a child.
void LimitFileSize(long bytes);

// Limits the address space of this process to what it maps now plus extra
// bytes, so that memory the engine asks for beyond it is refused instead of
// taken from the machine. Meant for a child. False where such a limit cannot
// be used (the address sanitizer maps terabytes of shadow memory).
bool LimitAddressSpace(long long extraBytes);
// What the engine's refusals say is left under such a limit (memory_budget.h),
// after "only" and after "with".
constexpr const char kLeftUnderLimit[] = " of address space is left under the process's limit";
constexpr const char kLeftUnderLimitAfterWith[] = " of address space left under the process's limit";

}  // namespace tarsk_test

#endif
