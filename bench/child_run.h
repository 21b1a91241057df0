// Runs this benchmark program again, in a process of its own, and collects
// what it writes to standard output: a "first call" is only a first call in a
// fresh process, whose memory and caches nothing earlier has touched.
#ifndef TARSK_BENCH_CHILD_RUN_H
#define TARSK_BENCH_CHILD_RUN_H

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "seconds.h"

namespace tarsk_bench {

// args are the arguments after the program's own name. True when the child
// ran and exited with 0; out receives its standard output either way.
inline bool RunSelf(std::vector<std::string> args, std::string* out) {
  args.insert(args.begin(), "/proc/self/exe");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  int fds[2];
  if (pipe(fds) != 0) return false;
  pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(fds[1]);
  char buffer[256];
  ssize_t got;
  while ((got = read(fds[0], buffer, sizeof buffer)) > 0) out->append(buffer, static_cast<size_t>(got));
  close(fds[0]);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The case of that name in a program's list of cases; null when none.
template <class Case>
const Case* FindCase(const std::vector<Case>& cases, const std::string& name) {
  for (const Case& c : cases)
    if (c.name == name) return &c;
  return nullptr;
}

// Runs the benchmark library on the arguments a program left to it (the
// program's name first), with the cases that registerCases registers: the
// main of a program with options of its own. 1 for an argument the library
// does not know either.
inline int RunBenchmarks(std::vector<char*>& arguments, void (*registerCases)()) {
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
  registerCases();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// Registers a case twice: BM_First/<name>, one iteration whose time the
// function sets from fresh processes (RunSelf), and BM_Warm/<name>, three
// iterations timed in this process. Both report milliseconds of manual time.
template <class Function, class Argument>
void RegisterFirstAndWarm(const std::string& name, Function first, Function warm, Argument argument) {
  benchmark::RegisterBenchmark(("BM_First/" + name).c_str(), first, argument)
      ->UseManualTime()
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("BM_Warm/" + name).c_str(), warm, argument)
      ->UseManualTime()
      ->Iterations(3)
      ->Unit(benchmark::kMillisecond);
}

}  // namespace tarsk_bench

#endif
